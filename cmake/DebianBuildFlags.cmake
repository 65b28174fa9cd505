# Linux builds with RUGO_DEBIAN_BUILD_FLAGS (the release preset, so make run
# and make package) take the flags Debian builds its packages with, from
# dpkg-buildflags, with every hardening feature unless DEB_BUILD_MAINT_OPTIONS
# says otherwise: the stack protector, fortified functions, read-only
# relocations and immediate binding. The build type keeps deciding the
# optimisation and the debug information.
option(RUGO_DEBIAN_BUILD_FLAGS "Build with the flags of dpkg-buildflags (Linux)" OFF)
if(RUGO_DEBIAN_BUILD_FLAGS AND NOT WIN32)
  find_program(RUGO_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  else()
    set(options hardening=+all)
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so that its path is mapped to "." in the
    # binaries' debug information and messages.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                            ${RUGO_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
    set(dpkg_${kind} ${flags})
  endforeach()
  message(STATUS "dpkg-buildflags: ${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS}; linking: ${dpkg_LDFLAGS}")
  add_compile_options(${dpkg_CPPFLAGS} ${dpkg_CXXFLAGS})
  add_link_options(${dpkg_LDFLAGS})
endif()
