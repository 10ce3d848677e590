# Configuring the project with an address that is not a web address stops
# with a message that names the setting.
# Run with: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch dir> -P ...
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DCHRONETTA_TESTS=OFF
          "-DCHRONETTA_SITE_URL=file:///etc/passwd"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${WORK_DIR}")
if(status EQUAL 0)
  message(FATAL_ERROR "configuring with a file:// address succeeded:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
if(NOT errors MATCHES "CHRONETTA_SITE_URL must be an http:// or https:// address .* got 'file:///etc/passwd'")
  message(FATAL_ERROR "no clear message:\n${errors}")
endif()
message(STATUS "refused with: ${errors}")
