# The programs read files from memory cards nobody vouches for, so they are
# built with the distribution's hardening flags, as its own packages are:
# fortified C library calls, the stack protector, and relocations made
# read-only and all bound at start. dpkg-buildflags names the flags (binding
# at start is asked for, since it is off by default; DEB_BUILD_MAINT_OPTIONS
# still has the last word); optimisation, debug information and file paths
# stay the build's own. Sanitizer builds bring checks of their own and are
# left alone, as is a build with TAVREL_HARDEN off. _FORTIFY_SOURCE needs the
# optimiser, and warns without it, so builds that do not optimise go without.
option(TAVREL_HARDEN "Build with the distribution's hardening flags" ON)
if(TAVREL_SANITIZE OR NOT TAVREL_HARDEN)
  return()
endif()
find_program(TAVREL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TAVREL_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without the distribution's hardening flags")
  return()
endif()

function(tavrel_hardening_flags kind out)
  string(STRIP "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}" options)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}" ${TAVREL_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

tavrel_hardening_flags(CPPFLAGS _hardening_cpp)
tavrel_hardening_flags(CXXFLAGS _hardening_cxx)
tavrel_hardening_flags(LDFLAGS _hardening_ld)
set(_hardening_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
foreach(_hardening_flag IN LISTS _hardening_cpp _hardening_cxx)
  if(_hardening_flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options("$<${_hardening_optimised}:${_hardening_flag}>")
  else()
    add_compile_options(${_hardening_flag})
  endif()
endforeach()
add_link_options(${_hardening_ld})
message(STATUS "Hardening: ${_hardening_cpp} ${_hardening_cxx} ${_hardening_ld}")

# The programs as built carry every protection (hardening-check, from
# devscripts, reads them off the binaries); only where the build optimises.
find_program(TAVREL_HARDENING_CHECK hardening-check)
if(TAVREL_HARDENING_CHECK AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(_hardening_programs $<TARGET_FILE:tavrel-cli>)
  if(NOT TAVREL_CORE_ONLY)
    list(APPEND _hardening_programs $<TARGET_FILE:tavrel>)
  endif()
  # The distribution asks for no control-flow protection on this release.
  add_test(NAME hardening COMMAND ${TAVREL_HARDENING_CHECK} --nocfprotection ${_hardening_programs})
  set_tests_properties(hardening PROPERTIES LABELS package)
endif()
