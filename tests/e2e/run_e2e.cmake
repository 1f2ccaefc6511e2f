# Runs one end-to-end script through the host and checks how it ended.
#   DIR/NAME.rvs     the script, run from DIR as `rovavu --script NAME.rvs`
#   DIR/NAME.fails   optional: the run must fail and its stderr must hold this text
#   DIR/NAME.expect  optional: checks (see check_dump.cpp) of the dump DIR/NAME.json
# Called by ctest: cmake -DROVAVU=... -DCHECKER=... -DDIR=... -DNAME=... -P run_e2e.cmake
file(REMOVE ${DIR}/${NAME}.json)
execute_process(COMMAND ${ROVAVU} --script ${NAME}.rvs
  WORKING_DIRECTORY ${DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 100)
message("${err}")

if(EXISTS ${DIR}/${NAME}.fails)
  file(READ ${DIR}/${NAME}.fails wanted)
  string(STRIP "${wanted}" wanted)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${NAME}.rvs ran to its end; it should have failed with: ${wanted}")
  endif()
  string(FIND "${err}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${NAME}.rvs failed (${rc}) without the message: ${wanted}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NAME}.rvs failed (${rc})")
endif()

if(EXISTS ${DIR}/${NAME}.expect)
  execute_process(COMMAND ${CHECKER} ${NAME}.expect ${NAME}.json
    WORKING_DIRECTORY ${DIR} RESULT_VARIABLE check_rc)
  if(NOT check_rc EQUAL 0)
    message(FATAL_ERROR "checks of ${NAME}.json failed")
  endif()
endif()
