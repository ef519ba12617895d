# The distribution's hardening for optimised builds: dpkg-buildflags with
# every hardening feature on (fortified functions, the stack protector,
# relocations read-only and bound at start, format checks), and file names
# without the build's folders (-ffile-prefix-map), so that no build path ends
# up in the binaries or in the journal's CODE_FILE. The optimisation and debug
# information stay the build type's; Debug, sanitizer and fuzz builds keep
# their own flags (fortified functions need optimisation).
option(STICKGUARD_HARDENING "Build with the distribution's hardening flags" ON)
# Whether the programs are built as the package ships them (the package test
# checks the hardening and the paths then).
set(STICKGUARD_HARDENED OFF)
if(NOT STICKGUARD_HARDENING OR STICKGUARD_SANITIZE OR STICKGUARD_FUZZ)
  return()
endif()

set(hardeningCompile)
set(hardeningLink)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Asked from the source folder: its file-prefix map names that folder.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
    if(kind STREQUAL LDFLAGS)
      list(APPEND hardeningLink ${flags})
    else()
      list(APPEND hardeningCompile ${flags})
    endif()
  endforeach()
else()
  message(STATUS "dpkg-buildflags not found: building without the distribution's hardening")
endif()
# The build folder too (generated sources, the compiler's working folder in
# the debug information); it comes last, so it wins inside the source folder.
list(APPEND hardeningCompile
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
list(REMOVE_DUPLICATES hardeningCompile)
foreach(flag IN LISTS hardeningCompile)
  target_compile_options(project_options INTERFACE "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
endforeach()
target_link_options(project_options INTERFACE ${hardeningLink})
if(DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(STICKGUARD_HARDENED ON)
endif()
