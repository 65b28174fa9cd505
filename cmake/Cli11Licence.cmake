# rugo has CLI11 compiled into it, whose BSD-3-Clause licence asks for its
# copyright notice and licence text to come with the binaries. Both are taken
# from the copyright file of the CLI11 that the build uses (the Debian
# package's own copyright file, debian/copyright, holds them as well):
#   RUGO_CLI11_COPYRIGHT     the copyright line
#   RUGO_CLI11_LICENSE_FILE  a plain text file of both, made in the build folder
find_file(RUGO_CLI11_COPYRIGHT_FILE copyright PATHS /usr/share/doc/libcli11-dev
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(READ ${RUGO_CLI11_COPYRIGHT_FILE} cli11_copyright)
if(NOT cli11_copyright MATCHES "\nFiles: \\*\nCopyright: ([^\n]+)\nLicense: ([^\n]+)\n")
  message(FATAL_ERROR "${RUGO_CLI11_COPYRIGHT_FILE}: no copyright of the files of CLI11.")
endif()
set(RUGO_CLI11_COPYRIGHT "${CMAKE_MATCH_1}")
set(cli11_license "${CMAKE_MATCH_2}")
if(NOT cli11_copyright MATCHES "\nLicense: ${cli11_license}\n(( [^\n]*\n?)+)")
  message(FATAL_ERROR "${RUGO_CLI11_COPYRIGHT_FILE}: no text of the licence ${cli11_license}.")
endif()
string(REGEX REPLACE "[ \t]+\n" "\n" field "${CMAKE_MATCH_1}")
string(STRIP "${field}" field)
# The plain text: the field's lines without their blank, "." as an empty line.
string(REPLACE "\n .\n" "\n\n" plain "\n ${field}")
string(REPLACE "\n " "\n" plain "${plain}")
string(STRIP "${plain}" plain)
set(RUGO_CLI11_LICENSE_FILE ${PROJECT_BINARY_DIR}/licenses/CLI11.txt)
file(WRITE ${RUGO_CLI11_LICENSE_FILE}
     "CLI11, the command-line parser built into rugo.\n\n"
     "Copyright ${RUGO_CLI11_COPYRIGHT}\n\n${plain}\n")
