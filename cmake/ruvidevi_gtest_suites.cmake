# Run after a GoogleTest program is built (see ruvidevi_add_gtest): lists its cases and writes a
# CTest file with one test per suite, "<Suite>" running "<program> --gtest_filter=<Suite>.*".
# One process per suite rather than per case: the cases of a suite share their set-up costs
# (the program's start, a Qt application) and suites still run side by side.
# With SHARDS (a count above 0) the suites are dealt instead into that many tests "<NAME>_<k>"
# (k from 1), each running its share of the suites through WRAPPER (the private X server of window
# tests: one server per share), the suites with the most cases first, each to the share with the
# fewest cases so far.
# Variables: PROGRAM, LAUNCHER (a program the command runs through, may be empty), WORKING_DIR,
# CTEST_FILE, TIMEOUT (seconds per case: a suite gets that many times its count of cases; with
# SHARDS, seconds per share), LABELS (labels separated by ","), SERIAL (1: the suites run one at
# a time), SHARDS, NAME and WRAPPER (a program that runs the launcher, or the test program).
# The cases are listed headless (Qt's offscreen platform): no X server is needed to list them.
set(ENV{QT_QPA_PLATFORM} offscreen)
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
if(SHARDS GREATER 0)
  if(WRAPPER)
    set(command " [==[${WRAPPER}]==]${command}")
  endif()
  set(keyed)
  foreach(suite IN LISTS suites)
    string(LENGTH "${count_${suite}}" digits)
    math(EXPR pad "8 - ${digits}")
    string(SUBSTRING "00000000" 0 ${pad} zeros)
    list(APPEND keyed "${zeros}${count_${suite}} ${suite}")
  endforeach()
  list(SORT keyed ORDER DESCENDING)
  foreach(k RANGE 1 ${SHARDS})
    set(filter_${k} "")
    set(load_${k} 0)
  endforeach()
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[0-9]+ " "" suite "${entry}")
    set(least 1)
    foreach(k RANGE 1 ${SHARDS})
      if(load_${k} LESS load_${least})
        set(least ${k})
      endif()
    endforeach()
    math(EXPR load_${least} "${load_${least}} + ${count_${suite}}")
    if(filter_${least})
      string(APPEND filter_${least} ":")
    endif()
    string(APPEND filter_${least} "${suite}.*")
  endforeach()
  foreach(k RANGE 1 ${SHARDS})
    if(NOT filter_${k})
      continue()
    endif()
    string(APPEND content
      "add_test([==[${NAME}_${k}]==]${command} [==[${PROGRAM}]==] [==[--gtest_filter=${filter_${k}}]==])\n"
      "set_tests_properties([==[${NAME}_${k}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " TIMEOUT ${TIMEOUT}${extra})\n")
  endforeach()
  file(WRITE "${CTEST_FILE}" "${content}")
  return()
endif()
foreach(suite IN LISTS suites)
  math(EXPR suite_timeout "${TIMEOUT} * ${count_${suite}}")
  string(APPEND content
    "add_test([==[${suite}]==]${command} [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " TIMEOUT ${suite_timeout}${extra})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
