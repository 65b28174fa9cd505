# Installation on Windows: one folder that a user unpacks and starts the
# program from. It holds the program, the terminal tool and the sample word
# file beside them, and the Qt and MinGW run-time files that the program
# needs, with their licence texts.
install(TARGETS rugo RUNTIME DESTINATION .)
install(FILES ${RUGO_SAMPLE_WORD_FILE} DESTINATION .)
# The program's licence, and its readme as Notepad of a Russian Windows
# reads it: Windows-1251 with CRLF line ends.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
set(rugo_readme ${PROJECT_BINARY_DIR}/readme.txt)
add_custom_command(OUTPUT ${rugo_readme}
  COMMAND sh -c "iconv -f UTF-8 -t WINDOWS-1251 \"$1\" | sed 's/$/\\r/' >\"$2\"" sh
          ${PROJECT_SOURCE_DIR}/resources/readme.txt ${rugo_readme}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/readme.txt
  VERBATIM)
add_custom_target(windows_readme DEPENDS ${rugo_readme})
install(FILES ${rugo_readme} DESTINATION .)
# rugo.exe's manual, which its help names: the Russian rugo(1) as text, in
# Windows-1251 with CRLF line ends like the readme.
find_program(RUGO_GROFF groff NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(rugo_manual ${PROJECT_BINARY_DIR}/rugo.txt)
add_custom_command(OUTPUT ${rugo_manual}
  COMMAND sh -c "GROFF_NO_SGR=1 \"$1\" -k -mandoc -Tutf8 -rLL=78n -rHY=0 -P-cbou \"$2\" >\"$3.utf8\" && cat -s \"$3.utf8\" | iconv -f UTF-8 -t WINDOWS-1251 >\"$3.1251\" && sed 's/$/\\r/' \"$3.1251\" >\"$3\" && rm \"$3.utf8\" \"$3.1251\""
          sh ${RUGO_GROFF} ${PROJECT_BINARY_DIR}/man/ru/rugo.1 ${rugo_manual}
  DEPENDS ${PROJECT_BINARY_DIR}/man/ru/rugo.1
  VERBATIM)
add_custom_target(windows_manual DEPENDS ${rugo_manual})
add_dependencies(windows_manual russian_manuals)
install(FILES ${rugo_manual} DESTINATION .)
if(RUGO_BUILD_UI)
  install(TARGETS rugoplet RUNTIME DESTINATION .)
  # The DLLs of Qt and of the compiler's run-time that the program and its
  # plug-ins load; the package test reads their import tables to check that
  # nothing is missing.
  install(FILES ${RUGO_QT_WINDOWS}/bin/Qt6Core.dll ${RUGO_QT_WINDOWS}/bin/Qt6Gui.dll
                ${RUGO_QT_WINDOWS}/bin/Qt6Widgets.dll DESTINATION .)
  # The compiler's run-time unwinds with SEH on 64-bit Windows, with DWARF
  # tables on 32-bit.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(gcc_runtime libgcc_s_seh-1.dll)
    set(mingw_docs x86-64)
  else()
    set(gcc_runtime libgcc_s_dw2-1.dll)
    set(mingw_docs i686)
  endif()
  foreach(dll libstdc++-6.dll ${gcc_runtime} libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE ${path})
      message(FATAL_ERROR "The compiler does not know where ${dll} is.")
    endif()
    install(FILES ${path} DESTINATION .)
  endforeach()
  # Plug-ins: the platform one that every Qt program needs, and the native
  # Windows style. They load nothing the program does not load already.
  install(FILES ${RUGO_QT_WINDOWS}/plugins/platforms/qwindows.dll DESTINATION platforms)
  install(FILES ${RUGO_QT_WINDOWS}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
  install(DIRECTORY ${RUGO_QT_WINDOWS}/licenses/ DESTINATION licenses/Qt)
  # Qt's Russian translation of its own texts, which the program loads from
  # translations/ beside it. Translations are data, the same for every
  # platform: Debian's, of the Qt version the Windows Qt is built from.
  find_file(RUGO_QT_RUSSIAN qtbase_ru.qm PATHS /usr/share/qt6/translations
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  install(FILES ${RUGO_QT_RUSSIAN} DESTINATION translations)
  install(FILES /usr/share/doc/gcc-mingw-w64-${mingw_docs}-posix-runtime/copyright
          DESTINATION licenses/MinGW RENAME gcc-runtime.txt)
  install(FILES /usr/share/doc/mingw-w64-${mingw_docs}-dev/copyright
          DESTINATION licenses/MinGW RENAME mingw-w64-runtime.txt)
  install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses/MinGW RENAME GPL-3.txt)
endif()
# The licence texts as Windows opens text: each a .txt file, with CRLF line
# ends. (Qt's attribution files are data, and stay as they are.)
install(CODE "
  file(GLOB_RECURSE texts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/licenses/*\")
  list(APPEND texts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/LICENSE.txt\")
  foreach(text IN LISTS texts)
    if(text MATCHES [[\\.json$]])
      continue()
    endif()
    file(READ \${text} content)
    string(REPLACE \"\\r\\n\" \"\\n\" content \"\${content}\")
    string(REPLACE \"\\n\" \"\\r\\n\" content \"\${content}\")
    file(REMOVE \${text})
    if(NOT text MATCHES [[\\.txt$]])
      string(APPEND text .txt)
    endif()
    file(WRITE \${text} \"\${content}\")
  endforeach()")
# "cmake --install --strip" strips the copied DLLs too, not only the targets.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(binary IN LISTS binaries)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# make windows: the installed folder, stripped, and the same folder as a zip,
# both in the build folder.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(RUGO_WINDOWS_PACKAGE rugoplet-${PROJECT_VERSION}-win64)
else()
  set(RUGO_WINDOWS_PACKAGE rugoplet-${PROJECT_VERSION}-win32)
endif()
set(RUGO_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/${RUGO_WINDOWS_PACKAGE}.zip)
add_custom_target(windows_zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RUGO_WINDOWS_PACKAGE} ${RUGO_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} --install . --strip --prefix ${RUGO_WINDOWS_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${RUGO_WINDOWS_ZIP} --format=zip ${RUGO_WINDOWS_PACKAGE}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  BYPRODUCTS ${RUGO_WINDOWS_ZIP}
  COMMENT "Packing ${RUGO_WINDOWS_PACKAGE}.zip"
  VERBATIM)
add_dependencies(windows_zip rugo windows_readme windows_manual)
if(RUGO_BUILD_UI)
  add_dependencies(windows_zip rugoplet)
endif()
