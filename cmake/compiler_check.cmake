# Chronetta needs C++20 as GCC 10 has it. An older GCC gets one plain line
# that says so and where a ready-made program is, not a wall of errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 10)
  message(FATAL_ERROR
    "Chronetta needs GCC 10 or newer to build, this is GCC ${CMAKE_CXX_COMPILER_VERSION}: "
    "on this system install the ready-made package (README, \"On Astra Linux\").")
endif()
