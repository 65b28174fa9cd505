# What both MinGW-w64 toolchain files share; RUGO_MINGW_TRIPLET names the
# target, for example x86_64-w64-mingw32.
set(CMAKE_SYSTEM_NAME Windows)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${RUGO_MINGW_TRIPLET})

set(CMAKE_C_COMPILER ${RUGO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RUGO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RUGO_MINGW_TRIPLET}-windres)

# Libraries and headers come from the target's own tree only; programs that
# run during the build come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RUGO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, in a Wine prefix of the build folder's own.
cmake_path(ABSOLUTE_PATH CMAKE_CURRENT_LIST_DIR NORMALIZE OUTPUT_VARIABLE RUGO_TOOLCHAIN_DIR)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${RUGO_TOOLCHAIN_DIR}/../../scripts/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
