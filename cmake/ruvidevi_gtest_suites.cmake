# Run after a GoogleTest program is built (see ruvidevi_add_gtest): lists its cases and writes a
# CTest file with one test per suite, "<Suite>" running "<program> --gtest_filter=<Suite>.*".
# One process per suite rather than per case: the cases of a suite share their set-up costs
# (the program's start, a Qt application) and suites still run side by side.
# With SHARDS (a count above 0) the suites are dealt instead into that many tests "<NAME>_<k>"
# (k from 1), each running its share of the suites through WRAPPER (the private X server of window
# tests: one server per share), the suites with the most cases first, each to the share with the
# fewest cases so far. A suite with more cases than a share's even part (all the cases over SHARDS)
# is first cut into parts of at most that many cases, dealt as suites of their own: one long suite
# would otherwise hold its share, and the whole test stage, well after the others are done.
# A share's COST is its count of cases: with no times of earlier runs (a fresh clone), CTest starts
# the long shares first rather than in the order the tests were declared, late in the stage.
# Variables: PROGRAM, GUARD (the program every test runs through, RUVIDEVI_TEST_GUARD), LAUNCHER (a
# program the command runs through inside the wrapper, may be empty), WORKING_DIR,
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
    set(cases_${suite})
  elseif(line MATCHES "^  +([^ ]+)" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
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
if(SHARDS GREATER 0 AND WRAPPER)
  set(command " [==[${WRAPPER}]==]${command}")
endif()
set(command " [==[${GUARD}]==]${command}")
set(content "")
if(SHARDS GREATER 0)
  # The parts to deal, each "<count of cases, 8 digits> <filter>".
  set(total 0)
  foreach(suite IN LISTS suites)
    math(EXPR total "${total} + ${count_${suite}}")
  endforeach()
  math(EXPR even "(${total} + ${SHARDS} - 1) / ${SHARDS}")
  set(keyed)
  foreach(suite IN LISTS suites)
    set(filters "${suite}.*")
    set(counts ${count_${suite}})
    if(even GREATER 0 AND count_${suite} GREATER even)
      math(EXPR parts "(${count_${suite}} + ${even} - 1) / ${even}")
      set(filters)
      set(counts)
      set(first 0)
      foreach(part RANGE 1 ${parts})
        # The cases left shared out evenly between the parts left.
        math(EXPR size "(${count_${suite}} - ${first} + ${parts} - ${part}) / (${parts} - ${part} + 1)")
        list(SUBLIST cases_${suite} ${first} ${size} chunk)
        list(TRANSFORM chunk PREPEND "${suite}.")
        string(REPLACE ";" ":" chunk "${chunk}")
        list(APPEND filters "${chunk}")
        list(APPEND counts ${size})
        math(EXPR first "${first} + ${size}")
      endforeach()
    endif()
    foreach(filter count IN ZIP_LISTS filters counts)
      string(LENGTH "${count}" digits)
      math(EXPR pad "8 - ${digits}")
      string(SUBSTRING "00000000" 0 ${pad} zeros)
      list(APPEND keyed "${zeros}${count} ${filter}")
    endforeach()
  endforeach()
  list(SORT keyed ORDER DESCENDING)
  foreach(k RANGE 1 ${SHARDS})
    set(filter_${k} "")
    set(load_${k} 0)
  endforeach()
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^0*([0-9]+) .*" "\\1" count "${entry}")
    string(REGEX REPLACE "^[0-9]+ " "" filter "${entry}")
    set(least 1)
    foreach(k RANGE 1 ${SHARDS})
      if(load_${k} LESS load_${least})
        set(least ${k})
      endif()
    endforeach()
    math(EXPR load_${least} "${load_${least}} + ${count}")
    if(filter_${least})
      string(APPEND filter_${least} ":")
    endif()
    string(APPEND filter_${least} "${filter}")
  endforeach()
  foreach(k RANGE 1 ${SHARDS})
    if(NOT filter_${k})
      continue()
    endif()
    string(APPEND content
      "add_test([==[${NAME}_${k}]==]${command} [==[${PROGRAM}]==] [==[--gtest_filter=${filter_${k}}]==])\n"
      "set_tests_properties([==[${NAME}_${k}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " TIMEOUT ${TIMEOUT} COST ${load_${k}}${extra})\n")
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
