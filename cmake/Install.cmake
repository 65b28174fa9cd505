# Installation: the program looks for rugo.ini beside its executable, so the
# program, the terminal tool and the sample word file live together in one
# folder, with links to them in bin/.
include(GNUInstallDirs)

set(RUGO_INSTALL_APPDIR "lib/rugoplet" CACHE STRING
    "Folder (under the prefix) that holds rugoplet, rugo and rugo.ini")

install(TARGETS rugo RUNTIME DESTINATION ${RUGO_INSTALL_APPDIR})
install(FILES ${RUGO_SAMPLE_WORD_FILE} DESTINATION ${RUGO_INSTALL_APPDIR})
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
endif()
install(FILES ${PROJECT_SOURCE_DIR}/cli/rugo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Relative links, so that the installed tree can be moved as a whole.
foreach(program IN LISTS linked)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(RELATIVE_PATH target \"\${bin}\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${RUGO_INSTALL_APPDIR}/${program}\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing link: \${bin}/${program} -> \${target}\")")
endforeach()

# A Debian package: make package, or cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rugoplet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RUGO_AUTHOR_NAME} <${RUGO_AUTHOR_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "adults-only joke program that makes up crude Russian phrases")
set(CPACK_PACKAGE_DESCRIPTION
    "Ругоплет joins fragments picked at random from a word file into crude\n"
    "Russian phrases. It asks the user to confirm being 18 or older first.\n"
    "Also holds rugo, which makes the same phrases in a terminal and checks\n"
    "word files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(RUGO_BUILD_UI)
  # The font the windows are drawn for; not a library, so not found by
  # dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
endif()
include(CPack)

# bash completion for rugo, where bash-completion loads it on first use.
install(FILES ${PROJECT_SOURCE_DIR}/cli/rugo.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rugo)
