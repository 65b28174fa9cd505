# Installation: the program looks for rugo.ini beside its executable, so the
# program and the terminal tool live together in one folder, with links to
# them in bin/. The word file there is a link to the configuration file
# etc/rugoplet/rugo.ini, which package upgrades leave alone once it is changed.
# Stripping, compressing and the package's own files are debian/'s work.
include(GNUInstallDirs)

set(RUGO_INSTALL_APPDIR "lib/rugoplet" CACHE STRING
    "Folder (under the prefix) that holds rugoplet, rugo and rugo.ini")

# A symbolic link at LINK to TARGET, both absolute paths that may use
# ${CMAKE_INSTALL_PREFIX} and ${word_file_folder}, read when installing
# (cmake --install --prefix may name another prefix). The link is relative
# within one top-level folder, so that an installed tree can be moved as a
# whole, and absolute between two, as Debian has it.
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
  install(FILES ${PROJECT_SOURCE_DIR}/ui/rugoplet.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/cli/rugo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(program IN LISTS linked)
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

# The licences of what is installed, the project's and CLI11's (compiled
# into rugo): the copyright file of the Debian package, where it has it.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# bash completion for rugo, where bash-completion loads it on first use.
install(FILES ${PROJECT_SOURCE_DIR}/cli/rugo.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rugo)
