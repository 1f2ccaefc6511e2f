# Runs one end-to-end script through the host and checks how it ended. Each run works in a
# fresh folder WORK holding a copy of every file of SRC (scripts, fixtures, expectations):
#   NAME.rvs     the script, run from WORK as `rovavu --script NAME.rvs`
#   NAME.fails   optional: the run must fail and its stderr must hold this text
#   NAME.expect  optional: checks (see check_dump.cpp) of the dump NAME.json
#   NAME.args    optional: more arguments for rovavu (@E2E_PLUGINS@: the test plug-ins folder)
#   NAME.limit   optional: the address space the run may use (`prlimit --as`, 1G, 1536M ...);
#                the run must then end with exit code 1, never be killed by a signal
# Called by ctest: cmake -DROVAVU=... -DCHECKER=... -DSRC=... -DWORK=... -DNAME=...
#   -DE2E_PLUGINS=... -P run_e2e.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB inputs ${SRC}/*)
list(FILTER inputs EXCLUDE REGEX "(CMakeLists\\.txt|\\.cpp|\\.cmake)$")
file(COPY ${inputs} DESTINATION ${WORK})
# Checks kept apart from the script they check (the demo of examples/).
if(DEFINED EXPECT)
  configure_file(${EXPECT} ${WORK}/${NAME}.expect COPYONLY)
endif()

# The preferences of the run stay in its folder, never in the user's.
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(args "")
if(EXISTS ${WORK}/${NAME}.args)
  file(READ ${WORK}/${NAME}.args args)
  string(REPLACE "@E2E_PLUGINS@" "${E2E_PLUGINS}" args "${args}")
  separate_arguments(args UNIX_COMMAND "${args}")
endif()
set(limit "")
if(EXISTS ${WORK}/${NAME}.limit AND SANITIZED)
  message("e2e: skipped: a sanitized build cannot run under a memory limit")
  return()
endif()
if(EXISTS ${WORK}/${NAME}.limit)
  file(READ ${WORK}/${NAME}.limit limit)
  string(STRIP "${limit}" limit)
  string(REGEX MATCH "^([0-9]+)([MG])$" unit "${limit}")
  if(NOT unit)
    message(FATAL_ERROR "${NAME}.limit: not a size such as 1G or 1536M: ${limit}")
  endif()
  set(factor 1048576)
  if(CMAKE_MATCH_2 STREQUAL "G")
    set(factor 1073741824)
  endif()
  math(EXPR bytes "${CMAKE_MATCH_1} * ${factor}")
  set(limit prlimit --as=${bytes})
endif()
execute_process(COMMAND ${limit} ${ROVAVU} ${args} --script ${NAME}.rvs
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 100)
message("${err}")

if(EXISTS ${WORK}/${NAME}.fails)
  file(READ ${WORK}/${NAME}.fails wanted)
  string(STRIP "${wanted}" wanted)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${NAME}.rvs ran to its end; it should have failed with: ${wanted}")
  endif()
  if(limit AND NOT rc EQUAL 1)
    message(FATAL_ERROR "${NAME}.rvs ended with ${rc} under its memory limit, not with 1")
  endif()
  string(FIND "${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${NAME}.rvs failed (${rc}) without the message: ${wanted}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}.rvs failed (${rc})")
endif()

if(EXISTS ${WORK}/${NAME}.expect)
  execute_process(COMMAND ${CHECKER} ${NAME}.expect ${NAME}.json
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE check_rc)
  if(NOT check_rc EQUAL 0)
    message(FATAL_ERROR "checks of ${NAME}.json failed")
  endif()
endif()
