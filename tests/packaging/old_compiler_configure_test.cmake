# Configuring the project with a GCC older than 10 (here the machine's own,
# made to say it is GCC 8.3, Debian 10's) stops with one message that names
# the compiler needed and the package, before anything is compiled.
# Run with: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch dir>
#                 -DCOMPILER=<the real C++ compiler> -P ...
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/g++-8"
     "#!/bin/sh\nexec '${COMPILER}' -Wno-builtin-macro-redefined -U__GNUC__ -D__GNUC__=8 "
     "-U__GNUC_MINOR__ -D__GNUC_MINOR__=3 -U__GNUC_PATCHLEVEL__ -D__GNUC_PATCHLEVEL__=0 \"$@\"\n")
file(CHMOD "${WORK_DIR}/g++-8" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -DCHRONETTA_TESTS=OFF
          -DCMAKE_CXX_COMPILER=${WORK_DIR}/g++-8
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${WORK_DIR}")
if(status EQUAL 0)
  message(FATAL_ERROR "configuring with GCC 8.3 succeeded:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
if(NOT errors MATCHES "needs GCC 10 or newer to build, this is GCC 8\\.3\\.0: .*package")
  message(FATAL_ERROR "no clear message:\n${errors}")
endif()
# One message: nothing else went wrong first or after it.
string(REGEX MATCHALL "CMake Error" reports "${errors}")
list(LENGTH reports count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} errors instead of one:\n${errors}")
endif()
message(STATUS "refused with: ${errors}")
