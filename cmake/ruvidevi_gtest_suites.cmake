# Run after a GoogleTest program is built (see ruvidevi_add_gtest): lists its cases and writes a
# CTest file with one test per suite, "<Suite>" running "<program> --gtest_filter=<Suite>.*".
# One process per suite rather than per case: the cases of a suite share their set-up costs
# (the program's start, a Qt application) and suites still run side by side.
# Variables: PROGRAM, LAUNCHER (a program the command runs through, may be empty), WORKING_DIR,
# CTEST_FILE, TIMEOUT (seconds per case: a suite gets that many times its count of cases),
# LABELS (labels separated by ","), SERIAL (1: the suites run one at a time).
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

set(suites)
set(suite)
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  " AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(extra "")
if(LABELS)
  string(REPLACE "," ";" LABELS "${LABELS}")
  string(APPEND extra " LABELS [==[${LABELS}]==]")
endif()
if(SERIAL)
  string(APPEND extra " RUN_SERIAL TRUE")
endif()
set(command "")
if(LAUNCHER)
  set(command " [==[${LAUNCHER}]==]")
endif()
set(content "")
foreach(suite IN LISTS suites)
  math(EXPR suite_timeout "${TIMEOUT} * ${count_${suite}}")
  string(APPEND content
    "add_test([==[${suite}]==]${command} [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " TIMEOUT ${suite_timeout}${extra})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
