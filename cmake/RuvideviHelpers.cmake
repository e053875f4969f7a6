# Helpers shared by every folder of the project: tests and fuzz targets here, shipped programs
# in RuvideviPrograms.cmake, Qt targets (the editor, its plug-ins) in RuvideviQt.cmake.
include_guard(GLOBAL)
include(RuvideviLibrary)
include(RuvideviPrograms)
include(RuvideviQt)

# Runs a command inside a private X server of its own (Xvfb with Mesa's software OpenGL).
get_filename_component(RUVIDEVI_RUN_WITH_XVFB
  ${CMAKE_CURRENT_LIST_DIR}/../src/internal/ZkQuick/tests/render/run_with_xvfb.sh ABSOLUTE)

option(RUVIDEVI_UNOPTIMISED_TESTS "Compile the test programs' own sources without optimisation" ON)

# ruvidevi_add_gtest(<name> SOURCES <files...> [LIBS <libs...>] [PROGRAMS <targets...>]
#                    [SERIAL] [XVFB] [LABELS <labels...>] [TIMEOUT <s>])
# Builds one GoogleTest program and registers its cases with CTest.
# XVFB: the program needs real windows; it runs whole, as one CTest test, inside one private X
# server (RUVIDEVI_RUN_WITH_XVFB, Mesa's OpenGL) instead of one process per case.
# PROGRAMS names program targets that the tests run: each is built before the tests and its path
# reaches the tests as the macro <TARGET>_PATH (upper case, '-' and '.' as '_'), a string literal.
# SERIAL marks tests that open sockets or processes and must not run beside each other.
function(ruvidevi_add_gtest name)
  if(NOT RUVIDEVI_BUILD_TESTS OR RUVIDEVI_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL;XVFB" "TIMEOUT" "SOURCES;LIBS;LABELS;PROGRAMS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The tests' own code is compiled without optimisation (about half the compile time of -O2, a
  # third of the whole build being test programs); the code under test keeps the build's flags.
  if(RUVIDEVI_UNOPTIMISED_TESTS AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  foreach(program ${ARG_PROGRAMS})
    string(TOUPPER ${program} macro)
    string(REGEX REPLACE "[^A-Z0-9_]" "_" macro ${macro})
    target_compile_definitions(${name} PRIVATE ${macro}_PATH="$<TARGET_FILE:${program}>")
    add_dependencies(${name} ${program})
  endforeach()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND ${RUVIDEVI_RUN_WITH_XVFB} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ${props})
    return()
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# ruvidevi_add_fuzzer(<name> SOURCES <files...> [LIBS <libs...>])
# Builds a libFuzzer target when RUVIDEVI_FUZZ is on. scripts/fuzz.sh runs every such target
# for a bounded time over its corpus folder (fuzz/corpus/<name> beside the sources, when present).
function(ruvidevi_add_fuzzer name)
  if(NOT RUVIDEVI_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  if(ARG_CORPUS)
    set(corpus ${ARG_CORPUS})
  else()
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzzers/targets.txt "${name} ${corpus}\n")
endfunction()
