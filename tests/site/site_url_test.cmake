# Which site addresses the build accepts, and the footer caption made of
# them. Run with: cmake -DSOURCE_DIR=<repository> -P site_url_test.cmake
include(${SOURCE_DIR}/src/windows/site_url.cmake)

# Each row: address, then the caption, or REFUSED; {semicolon} stands for
# ";", which would split the list.
set(rows
  "https://chronetta.example|© 2022 chronetta.example"
  "http://chronetta.example/|© 2022 chronetta.example"
  "https://www.chronetta.example:8080/a/b.html?x=1&y=%20#top|© 2022 www.chronetta.example"
  "https://chronetta.example?x=1|© 2022 chronetta.example"
  "https://chronetta.example/it's(ok){semicolon}$x=1+2,@~!*|© 2022 chronetta.example"
  "ftp://chronetta.example|REFUSED"
  "chronetta.example|REFUSED"
  "javascript:alert(1)|REFUSED"
  "-https://chronetta.example|REFUSED"
  "https://|REFUSED"
  "https://chronetta.example/a b|REFUSED"
  "https://chronetta.example/a\"b|REFUSED"
  "https://chronetta.example/a\\b|REFUSED"
  "https://chronetta.example/a`id`|REFUSED"
  "https://chronetta.example/<b>|REFUSED"
  "https://chronetta.example/é|REFUSED"
  "https://chronetta.example/a\tb|REFUSED"
  "https://chronetta.example/a\nb|REFUSED")

set(failures 0)
foreach(row IN LISTS rows)
  string(FIND "${row}" "|" bar REVERSE)
  string(SUBSTRING "${row}" 0 ${bar} url)
  string(REPLACE "{semicolon}" ";" url "${url}")
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${row}" ${after} -1 expected)
  chronetta_check_site_url("${url}" error caption)
  if(error)
    set(got REFUSED)
    if(NOT error MATCHES "^CHRONETTA_SITE_URL must be an http:// or https:// address")
      message(SEND_ERROR "unclear message for '${url}': ${error}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    set(got "${caption}")
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "'${url}': expected '${expected}', got '${got}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} site address case(s) failed")
endif()
message(STATUS "all site address cases passed")
