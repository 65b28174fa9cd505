# rugo's message catalogue: po/ru.po compiled by msgfmt into
# locale/ru/LC_MESSAGES/rugo.mo beside rugo in the build tree, where rugo
# finds it uninstalled, and installed under the prefix's locale folder. A
# Windows build carries the same .mo inside rugo.exe, as bytes of a generated
# source (Windows has no gettext).
# Run as a script (cmake -P), this file writes that source: -DIN= the .mo,
# -DOUT= the .cpp.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  file(WRITE "${OUT}" "// Made by cmake/Catalogue.cmake from po/ru.po.\n"
                      "#include \"cli/RussianCatalogue.h\"\n\n"
                      "namespace rugo {\nnamespace {\n\n"
                      "const unsigned char kBytes[] = {\n${bytes}\n};\n\n}  // namespace\n\n"
                      "std::span<const unsigned char> RussianCatalogue() { return kBytes; }\n\n"
                      "}  // namespace rugo\n")
  return()
endif()

find_program(RUGO_MSGFMT msgfmt NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(RUGO_RUSSIAN_PO ${PROJECT_SOURCE_DIR}/po/ru.po)
set(RUGO_RUSSIAN_MO ${PROJECT_BINARY_DIR}/cli/locale/ru/LC_MESSAGES/rugo.mo)
add_custom_command(OUTPUT ${RUGO_RUSSIAN_MO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/cli/locale/ru/LC_MESSAGES
  COMMAND ${RUGO_MSGFMT} --check -o ${RUGO_RUSSIAN_MO} ${RUGO_RUSSIAN_PO}
  DEPENDS ${RUGO_RUSSIAN_PO}
  VERBATIM)
add_custom_target(rugo_catalogue ALL DEPENDS ${RUGO_RUSSIAN_MO})

# The source of the .mo's bytes for rugo.exe, added to TARGET; called in the
# folder that defines TARGET, as a generated source must be.
set(RUGO_CATALOGUE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(rugo_add_russian_catalogue target)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/RussianCatalogue.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DIN=${RUGO_RUSSIAN_MO} -DOUT=${source} -P ${RUGO_CATALOGUE_SCRIPT}
    DEPENDS rugo_catalogue ${RUGO_RUSSIAN_MO} ${RUGO_CATALOGUE_SCRIPT}
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# make pot: po/rugo.pot from the sources, and po/ru.po brought up to date
# with it, for a translator.
find_program(RUGO_XGETTEXT xgettext NO_CMAKE_FIND_ROOT_PATH)
find_program(RUGO_MSGMERGE msgmerge NO_CMAKE_FIND_ROOT_PATH)
if(RUGO_XGETTEXT AND RUGO_MSGMERGE)
  file(GLOB rugo_sources RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/cli/*.cpp)
  string(REGEX REPLACE "^[0-9]+ " "" copyright_holder "${RUGO_COPYRIGHT}")
  add_custom_target(pot
    COMMAND ${RUGO_XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrLater
            --package-name=rugo --package-version=${PROJECT_VERSION} --no-location --sort-output
            "--copyright-holder=${copyright_holder}" -o po/rugo.pot ${rugo_sources}
    COMMAND ${RUGO_MSGMERGE} --quiet --update --backup=none --no-location --sort-output
            po/ru.po po/rugo.pot
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
endif()

# The Russian manuals, from the English ones and po/man/ru.po by po4a, in
# man/ru/ of the build folder; the build fails when a paragraph has no
# translation. make pot brings po/man/manuals.pot and po/man/ru.po up to date
# with the English manuals.
find_program(RUGO_PO4A po4a NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(RUGO_RUSSIAN_MANUALS ${PROJECT_BINARY_DIR}/man/ru/rugo.1 ${PROJECT_BINARY_DIR}/man/ru/rugoplet.1)
# po4a writes no manual that is not wholly translated: then the copy fails.
set(po4a_out ${PROJECT_BINARY_DIR}/po4a)
add_custom_command(OUTPUT ${RUGO_RUSSIAN_MANUALS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${po4a_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${po4a_out} ${PROJECT_BINARY_DIR}/man/ru
  COMMAND ${RUGO_PO4A} --quiet --no-update --srcdir ${PROJECT_SOURCE_DIR} --destdir ${po4a_out}
          po/man/po4a.cfg
  COMMAND ${CMAKE_COMMAND} -E copy ${po4a_out}/man/ru/rugo.1 ${po4a_out}/man/ru/rugoplet.1
          ${PROJECT_BINARY_DIR}/man/ru/
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS po/man/po4a.cfg po/man/ru.po cli/rugo.1 ui/rugoplet.1
  VERBATIM)
add_custom_target(russian_manuals ALL DEPENDS ${RUGO_RUSSIAN_MANUALS})
if(TARGET pot)
  add_custom_command(TARGET pot POST_BUILD
    COMMAND ${RUGO_PO4A} --no-translations po/man/po4a.cfg
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
endif()
