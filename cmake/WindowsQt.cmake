# Qt for a Windows build: the one scripts/build-qt-windows made, with the
# Linux Qt of the same version as the host tools (moc, uic, rcc).
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows --prefix ${RUGO_MINGW_TRIPLET}
  OUTPUT_VARIABLE rugo_qt_windows OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED CACHE{RUGO_QT_WINDOWS} AND NOT "$CACHE{RUGO_QT_WINDOWS}" STREQUAL "${rugo_qt_windows}")
  # Qt was built anew with another configuration: forget where the old
  # build's packages were found.
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(variable IN LISTS cached)
    if(variable MATCHES "^Qt6.*_DIR$")
      unset(${variable} CACHE)
    endif()
  endforeach()
endif()
set(RUGO_QT_WINDOWS ${rugo_qt_windows} CACHE PATH "Qt 6 built for Windows" FORCE)
if(NOT EXISTS ${RUGO_QT_WINDOWS}/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake)
  message(FATAL_ERROR "No Qt for Windows in ${RUGO_QT_WINDOWS}: run scripts/build-qt-windows "
                      "first, or configure with -DRUGO_BUILD_UI=OFF.")
endif()
# The prefix is the find root and its lib/cmake the search path: CMake would
# join a prefix path equal to a root path onto itself.
list(PREPEND CMAKE_FIND_ROOT_PATH ${RUGO_QT_WINDOWS})
list(PREPEND CMAKE_PREFIX_PATH ${RUGO_QT_WINDOWS}/lib/cmake)
set(QT_HOST_PATH /usr CACHE PATH "Qt of the build machine, for its tools")
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH
  OUTPUT_VARIABLE rugo_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${rugo_multiarch}/cmake CACHE PATH
    "CMake packages of the build machine's Qt")
