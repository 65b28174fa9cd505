# Installation: the programs look for rugo.ini beside their executable (when
# the user has none of their own in ~/.config/rugoplet), so the
# program and the terminal tool live together in one folder, with links to
# them in bin/. The word file there is a link to the configuration file
# etc/rugoplet/rugo.ini, which package upgrades leave alone once it is changed.
include(GNUInstallDirs)

# A symbolic link at LINK to TARGET, both absolute paths that may use
# ${CMAKE_INSTALL_PREFIX} and ${word_file_folder}, read when installing (cpack
# installs with a prefix of its own). The link is relative within one
# top-level folder, so that an installed tree can be moved as a whole, and
# absolute between two, as Debian has it.
function(rugo_install_link link target)
  set(code [=[
    set(link "@link@")
    set(target "@target@")
    get_filename_component(folder "${link}" DIRECTORY)
    string(REGEX MATCH "^/[^/]*" link_top "${link}")
    string(REGEX MATCH "^/[^/]*" target_top "${target}")
    if(link_top STREQUAL target_top)
      file(RELATIVE_PATH target "${folder}" "${target}")
    endif()
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
    file(CREATE_LINK "${target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
    message(STATUS "Installing link: $ENV{DESTDIR}${link} -> ${target}")
  ]=])
  string(CONFIGURE "${code}" code @ONLY)
  install(CODE "${code}")
endfunction()

# FILE compressed as Debian keeps manual pages and changelogs: gzip at its
# best, with no name or time stamp inside, installed into DESTINATION.
find_program(RUGO_GZIP gzip REQUIRED)
function(rugo_install_compressed file destination)
  get_filename_component(name ${file} NAME)
  string(MAKE_C_IDENTIFIER ${name} target)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
    COMMAND ${RUGO_GZIP} -9 -n -f ${copy}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(compressed_${target} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

set(appdir "\${CMAKE_INSTALL_PREFIX}/${RUGO_INSTALL_APPDIR}")
install(TARGETS rugo RUNTIME DESTINATION ${RUGO_INSTALL_APPDIR})
set(linked rugo)
if(RUGO_BUILD_UI)
  install(TARGETS rugoplet RUNTIME DESTINATION ${RUGO_INSTALL_APPDIR})
  list(APPEND linked rugoplet)
  set(resources ${PROJECT_SOURCE_DIR}/resources)
  install(FILES ${resources}/org.example.Rugoplet.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${resources}/org.example.Rugoplet.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${resources}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  rugo_install_compressed(${PROJECT_SOURCE_DIR}/ui/rugoplet.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()
rugo_install_compressed(${PROJECT_SOURCE_DIR}/cli/rugo.1 ${CMAKE_INSTALL_MANDIR}/man1)
# rugo's messages in Russian.
install(FILES ${RUGO_RUSSIAN_MO} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/ru/LC_MESSAGES)
foreach(program IN LISTS linked)
  # A stripped install (cpack's) also drops the compilers' notes, as Debian's
  # own packages do.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}${appdir}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
  rugo_install_link("\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}"
                    "${appdir}/${program}")
endforeach()

# The word file in the configuration folder of the prefix: /etc for /usr,
# PREFIX/etc for any other.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(word_file_folder /etc/rugoplet)
  else()
    set(word_file_folder \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/rugoplet\")
  endif()
  file(INSTALL DESTINATION \"\${word_file_folder}\" TYPE FILE FILES \"${RUGO_SAMPLE_WORD_FILE}\")")
rugo_install_link("${appdir}/rugo.ini" "\${word_file_folder}/rugo.ini")

# The licence and the changelog where Debian looks for them. The licence's
# terms as a field of the copyright file: each line indented by a blank, an
# empty line written as a full stop.
string(REPLACE "\n\n" "\n.\n" RUGO_LICENCE_DEBIAN_TEXT "${RUGO_LICENCE_TERMS}")
string(REPLACE "\n" "\n " RUGO_LICENCE_DEBIAN_TEXT " ${RUGO_LICENCE_DEBIAN_TEXT}")
set(debian ${PROJECT_SOURCE_DIR}/cmake/debian)
configure_file(${debian}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
rugo_install_compressed(${debian}/changelog ${CMAKE_INSTALL_DOCDIR})

# A Debian package: make package, or cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rugoplet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RUGO_AUTHOR_NAME} <${RUGO_AUTHOR_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "adults-only joke program that makes up crude Russian phrases")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Ругоплет joins fragments picked at random from a word file into crude"
  "Russian phrases. It asks the user to confirm being 18 or older first."
  "Also holds rugo, which makes the same phrases in a terminal and checks"
  "word files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian}/conffiles ${debian}/preinst ${debian}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(RUGO_BUILD_UI)
  # The font the windows are drawn for; not a library, so not found by
  # dpkg-shlibdeps. Qt's Russian translation of its own texts, which the
  # program loads: without it they are English.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()
# The same sources make the same package: its time stamps are those of the
# last commit unless SOURCE_DATE_EPOCH says otherwise, asked of git when cpack
# runs.
find_program(RUGO_GIT git)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND EXISTS \"${RUGO_GIT}\")
  execute_process(COMMAND \"${RUGO_GIT}\" -C \"${PROJECT_SOURCE_DIR}\" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(status EQUAL 0 AND epoch MATCHES \"^[0-9]+$\")
    set(ENV{SOURCE_DATE_EPOCH} \"\${epoch}\")
  endif()
endif()
")
include(CPack)

# bash completion for rugo, where bash-completion loads it on first use.
install(FILES ${PROJECT_SOURCE_DIR}/cli/rugo.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rugo)
