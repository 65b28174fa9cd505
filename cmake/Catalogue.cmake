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

if(WIN32)
  set(RUGO_RUSSIAN_CATALOGUE_SOURCE ${PROJECT_BINARY_DIR}/generated/RussianCatalogue.cpp)
  add_custom_command(OUTPUT ${RUGO_RUSSIAN_CATALOGUE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DIN=${RUGO_RUSSIAN_MO} -DOUT=${RUGO_RUSSIAN_CATALOGUE_SOURCE}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${RUGO_RUSSIAN_MO} ${CMAKE_CURRENT_LIST_FILE}
    VERBATIM)
endif()

# make pot: po/rugo.pot from the sources, and po/ru.po brought up to date
# with it, for a translator.
find_program(RUGO_XGETTEXT xgettext NO_CMAKE_FIND_ROOT_PATH)
find_program(RUGO_MSGMERGE msgmerge NO_CMAKE_FIND_ROOT_PATH)
if(RUGO_XGETTEXT AND RUGO_MSGMERGE)
  add_custom_target(pot
    COMMAND ${RUGO_XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrLater
            --package-name=rugo --package-version=${PROJECT_VERSION} --no-location --sort-output
            "--copyright-holder=${RUGO_COPYRIGHT}" -o po/rugo.pot cli/*.cpp
    COMMAND ${RUGO_MSGMERGE} --quiet --update --backup=none --no-location --sort-output
            po/ru.po po/rugo.pot
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
endif()
