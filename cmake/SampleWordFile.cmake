# The sample word file, kept once in data/rugo.ini as UTF-8 with LF line
# ends: the form of Linux, where make run, the package and cmake --install use
# it as it is. Windows users' word files are Windows-1251 with CRLF line ends;
# the Windows builds and the zip get that form, made from the same file here.
# Run as a script (cmake -P), this file makes that form: -DIN=, -DOUT=,
# -DICONV=.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" text)
  if(text MATCHES "\r")
    message(FATAL_ERROR "${IN} has CR bytes: it is kept with LF line ends alone.")
  endif()
  if(NOT text MATCHES "\n$")
    message(FATAL_ERROR "${IN} does not end with a line end.")
  endif()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${OUT}.crlf" "${text}")
  # iconv fails on a character that Windows-1251 does not have.
  execute_process(COMMAND "${ICONV}" -f UTF-8 -t WINDOWS-1251
    INPUT_FILE "${OUT}.crlf" OUTPUT_FILE "${OUT}" RESULT_VARIABLE status)
  file(REMOVE "${OUT}.crlf")
  if(NOT status EQUAL 0)
    file(REMOVE "${OUT}")
    message(FATAL_ERROR "${IN} cannot be written in Windows-1251 (iconv: ${status}).")
  endif()
  return()
endif()

set(RUGO_SAMPLE_WORD_FILE_UTF8 ${PROJECT_SOURCE_DIR}/data/rugo.ini)
set(RUGO_SAMPLE_WORD_FILE_WINDOWS ${PROJECT_BINARY_DIR}/data/windows/rugo.ini)
find_program(RUGO_ICONV iconv REQUIRED)
add_custom_command(OUTPUT ${RUGO_SAMPLE_WORD_FILE_WINDOWS}
  COMMAND ${CMAKE_COMMAND} -DIN=${RUGO_SAMPLE_WORD_FILE_UTF8} -DOUT=${RUGO_SAMPLE_WORD_FILE_WINDOWS}
          -DICONV=${RUGO_ICONV} -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${RUGO_SAMPLE_WORD_FILE_UTF8} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Writing the sample word file in Windows-1251 with CRLF line ends"
  VERBATIM)
add_custom_target(sample_word_file_windows ALL DEPENDS ${RUGO_SAMPLE_WORD_FILE_WINDOWS})

# The sample in this platform's form.
if(WIN32)
  set(RUGO_SAMPLE_WORD_FILE ${RUGO_SAMPLE_WORD_FILE_WINDOWS})
else()
  set(RUGO_SAMPLE_WORD_FILE ${RUGO_SAMPLE_WORD_FILE_UTF8})
endif()

# Every executable finds its word file beside itself; the sample goes there.
function(rugo_copy_sample_word_file target)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/rugo.ini)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy ${RUGO_SAMPLE_WORD_FILE} ${copy}
    DEPENDS ${RUGO_SAMPLE_WORD_FILE}
    VERBATIM)
  add_custom_target(${target}_word_file ALL DEPENDS ${copy})
  add_dependencies(${target}_word_file sample_word_file_windows)
  add_dependencies(${target} ${target}_word_file)
endfunction()
