# Helpers shared by every folder of the project: tests and fuzz targets here, shipped programs
# in RuvideviPrograms.cmake, Qt targets (the editor, its plug-ins) in RuvideviQt.cmake.
include_guard(GLOBAL)

# Unity builds (RUVIDEVI_UNITY, on by default): a target's sources are compiled many to a
# translation unit (RUVIDEVI_UNITY_BATCH_SIZE), its headers parsed and their inline code compiled
# once per batch (see ruvidevi_qt_setup for the Qt targets' figures). RUVIDEVI_UNITY=OFF compiles
# one source a unit (it replaces RUVIDEVI_QT_UNITY, whose value a build folder keeps as its
# default).
if(DEFINED RUVIDEVI_QT_UNITY)
  set(_ruvidevi_unity_default ${RUVIDEVI_QT_UNITY})
else()
  set(_ruvidevi_unity_default ON)
endif()
option(RUVIDEVI_UNITY "Unity builds of every target" ${_ruvidevi_unity_default})
# The fuzz build (clang with the sanitizers) puts 64 sources to a unit: its targets then built in
# 668 processor seconds instead of 722 (two cores, no compiler cache). So does a quick build (CI's,
# RUVIDEVI_QUICK_BUILD): four of the framework's batches of 16 took about 117 processor seconds,
# 75 as two batches of 32 and 64 as one of 64 (1.5 GB of memory instead of 0.9); with 16 a
# developer's build runs more compiles side by side and recompiles less for a changed source.
if(RUVIDEVI_FUZZ OR RUVIDEVI_QUICK_BUILD)
  set(_ruvidevi_unity_batch_default 64)
else()
  set(_ruvidevi_unity_batch_default 16)
endif()
set(RUVIDEVI_UNITY_BATCH_SIZE ${_ruvidevi_unity_batch_default} CACHE STRING
    "Sources compiled in one translation unit of a unity build")
# Every target made once this file is read is one (CMAKE_UNITY_BUILD, which RUVIDEVI_UNITY sets,
# over a CMAKE_UNITY_BUILD given on the command line): the Qt targets, the network library, the
# agents, the converter, the programs the tests start. Measured on the recorder's core (7 sources,
# one job, no compiler cache): 17 processor seconds instead of 29. A target that cannot be one sets
# UNITY_BUILD OFF. GCC's warning about types of an anonymous namespace used by other types, which
# unity builds cause, is off.
if(RUVIDEVI_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${RUVIDEVI_UNITY_BATCH_SIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endif()

include(RuvideviLibrary)
include(RuvideviPrograms)
include(RuvideviQt)

# Every test's command starts with RUVIDEVI_TEST_GUARD, the program ruvidevi_test_guard
# (test_guard.c, built with the tests): what a test starts ends with the test, when CTest kills it
# at its time-out, when it crashes and when it leaves processes running (agents that an editor
# under test started detached, a peer of a test that crashed).
set(RUVIDEVI_TEST_GUARD $<TARGET_FILE:ruvidevi_test_guard>)

# Runs a command inside a private X server of its own (Xvfb with Mesa's software OpenGL).
get_filename_component(RUVIDEVI_RUN_WITH_XVFB
  ${CMAKE_CURRENT_LIST_DIR}/../src/internal/ZkQuick/tests/render/run_with_xvfb.sh ABSOLUTE)

# Tests that start agents, open sockets or discover peers on the loopback device (SERIAL) each run
# in a network namespace of their own (run_in_network_namespace.sh) where the machine allows it
# (root, as CI runs): they then run side by side. Where it does not, they run one at a time.
# RUVIDEVI_SERIAL_TEST_LAUNCHER prefixes such a test's command; RUVIDEVI_SERIAL_TEST_PROPERTIES
# are its CTest properties.
get_filename_component(RUVIDEVI_RUN_IN_NETWORK_NAMESPACE
  ${CMAKE_CURRENT_LIST_DIR}/run_in_network_namespace.sh ABSOLUTE)
if(NOT DEFINED RUVIDEVI_TEST_NETWORK_NAMESPACES)
  execute_process(COMMAND ${RUVIDEVI_RUN_IN_NETWORK_NAMESPACE} true
                  RESULT_VARIABLE _ruvidevi_netns_status OUTPUT_QUIET ERROR_QUIET)
  if(_ruvidevi_netns_status EQUAL 0)
    set(_ruvidevi_netns ON)
  else()
    set(_ruvidevi_netns OFF)
  endif()
  set(RUVIDEVI_TEST_NETWORK_NAMESPACES ${_ruvidevi_netns} CACHE BOOL
      "Run the tests on the loopback device each in a network namespace of its own, side by side")
endif()
if(RUVIDEVI_TEST_NETWORK_NAMESPACES)
  set(RUVIDEVI_SERIAL_TEST_LAUNCHER ${RUVIDEVI_RUN_IN_NETWORK_NAMESPACE})
  set(RUVIDEVI_SERIAL_TEST_PROPERTIES)
else()
  set(RUVIDEVI_SERIAL_TEST_LAUNCHER)
  set(RUVIDEVI_SERIAL_TEST_PROPERTIES RUN_SERIAL TRUE)
endif()

option(RUVIDEVI_UNOPTIMISED_TESTS "Compile the test programs' own sources without optimisation" ON)

get_filename_component(RUVIDEVI_GTEST_SUITES_SCRIPT
  ${CMAKE_CURRENT_LIST_DIR}/ruvidevi_gtest_suites.cmake ABSOLUTE)

# _ruvidevi_gtest_test_flags(): the caller's parsed SERIAL, ALONE, PACED, XVFB, TIMEOUT, SHARDS and
# LABELS (ARG_...) as the arguments of ruvidevi_add_gtest_tests, in the variable flags.
macro(_ruvidevi_gtest_test_flags)
  set(flags)
  foreach(flag SERIAL ALONE PACED XVFB)
    if(ARG_${flag})
      list(APPEND flags ${flag})
    endif()
  endforeach()
  foreach(value TIMEOUT SHARDS)
    if(ARG_${value})
      list(APPEND flags ${value} ${ARG_${value}})
    endif()
  endforeach()
  if(ARG_LABELS)
    list(APPEND flags LABELS ${ARG_LABELS})
  endif()
endmacro()

# ruvidevi_add_gtest(<name> SOURCES <files...> [LIBS <libs...>] [PROGRAMS <targets...>]
#                    [SERIAL] [ALONE] [PACED] [XVFB] [SHARDS <n>] [LABELS <labels...>] [TIMEOUT <s>]
#                    [NO_TESTS])
# Builds one GoogleTest program and registers its tests with CTest (ruvidevi_add_gtest_tests,
# which says what SERIAL, ALONE, PACED, XVFB, SHARDS, LABELS and TIMEOUT do). NO_TESTS: the
# program is only built on demand (not by default) and its tests are left to a program that
# compiles its sources with others' (see ruvidevi_add_merged_gtest).
# PROGRAMS names program targets that the tests run: each is built before the tests and its path
# reaches the tests as the macro <TARGET>_PATH (upper case, '-' and '.' as '_'), a string literal.
function(ruvidevi_add_gtest name)
  if(NOT RUVIDEVI_BUILD_TESTS OR RUVIDEVI_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL;ALONE;PACED;XVFB;NO_TESTS" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS;PROGRAMS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The tests' own code is compiled without optimisation (about half the compile time of -O2, a
  # third of the whole build being test programs); the code under test keeps the build's flags.
  if(RUVIDEVI_UNOPTIMISED_TESTS AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # A unity build, as every target: GoogleTest's headers, heavy on templates, are compiled once a
  # batch (the moc output too, when the program has any).
  ruvidevi_unity_setup(${name})
  foreach(program ${ARG_PROGRAMS})
    string(TOUPPER ${program} macro)
    string(REGEX REPLACE "[^A-Z0-9_]" "_" macro ${macro})
    target_compile_definitions(${name} PRIVATE ${macro}_PATH="$<TARGET_FILE:${program}>")
    add_dependencies(${name} ${program})
  endforeach()
  if(ARG_NO_TESTS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  _ruvidevi_gtest_test_flags()
  ruvidevi_add_gtest_tests(${name} ${flags})
endfunction()

# ruvidevi_add_merged_gtest(<name> MEMBERS <targets...> [flags of ruvidevi_add_gtest_tests...])
# One GoogleTest program <name> compiled from the sources of the NO_TESTS programs MEMBERS (made
# with ruvidevi_add_gtest in the current folder, their own set-up then added), with their include
# folders, definitions, options, libraries and dependencies, and the tests of them all registered
# as its own (one per suite, as before: the tests keep their names). The headers and the shared
# entry of such programs are then compiled once per unity batch instead of once per program.
# Names at file scope must then differ between the sources of all the members, as within a
# target; a definition that two members give different values stops the configuration.
function(ruvidevi_add_merged_gtest name)
  cmake_parse_arguments(ARG "SERIAL;ALONE;PACED;XVFB" "TIMEOUT;SHARDS" "MEMBERS;LABELS" ${ARGN})
  if(NOT RUVIDEVI_BUILD_TESTS OR RUVIDEVI_FUZZ OR NOT ARG_MEMBERS)
    return()
  endif()
  _ruvidevi_gtest_test_flags()
  set(sources)
  set(definitions)
  foreach(member IN LISTS ARG_MEMBERS)
    get_target_property(member_sources ${member} SOURCES)
    get_target_property(member_dir ${member} BINARY_DIR)
    # The member's own moc output stays its own: the merged program runs moc on the sources again.
    list(REMOVE_ITEM member_sources ${member_dir}/${member}_mocs.cpp)
    list(APPEND sources ${member_sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_OPTIONS LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES)
      get_target_property(values ${member} ${property})
      if(values)
        list(APPEND property_${property} ${values})
      endif()
    endforeach()
    get_target_property(member_definitions ${member} COMPILE_DEFINITIONS)
    if(NOT member_definitions)
      set(member_definitions)
    endif()
    foreach(definition IN LISTS member_definitions)
      string(REGEX REPLACE "=.*" "" macro "${definition}")
      if(DEFINED _definition_${macro} AND NOT _definition_${macro} STREQUAL definition)
        message(FATAL_ERROR "ruvidevi_add_merged_gtest(${name}): ${member} defines ${definition}, "
                            "another member ${_definition_${macro}}")
      endif()
      set(_definition_${macro} "${definition}")
      list(APPEND definitions "${definition}")
    endforeach()
  endforeach()
  foreach(list sources definitions property_INCLUDE_DIRECTORIES property_COMPILE_OPTIONS
               property_LINK_LIBRARIES property_MANUALLY_ADDED_DEPENDENCIES)
    if(${list})
      list(REMOVE_DUPLICATES ${list})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${property_INCLUDE_DIRECTORIES})
  target_compile_definitions(${name} PRIVATE ${definitions})
  target_compile_options(${name} PRIVATE ${property_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${property_LINK_LIBRARIES})
  if(property_MANUALLY_ADDED_DEPENDENCIES)
    add_dependencies(${name} ${property_MANUALLY_ADDED_DEPENDENCIES})
  endif()
  list(GET ARG_MEMBERS 0 first)
  get_target_property(automoc ${first} AUTOMOC)
  if(automoc)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  ruvidevi_unity_setup(${name})
  ruvidevi_add_gtest_tests(${name} ${flags})
endfunction()

# ruvidevi_add_gtest_tests(<target> [SERIAL] [ALONE] [PACED] [XVFB] [SHARDS <n>] [LABELS <labels...>]
#                          [TIMEOUT <s>])
# Registers the tests of the GoogleTest program <target> with CTest: one test per suite of cases,
# named after the suite, each running the suite's cases in one process (ruvidevi_gtest_suites.cmake,
# run once the program is built, lists them), through RUVIDEVI_TEST_GUARD. TIMEOUT: seconds per case
# (default 120).
# XVFB: the program needs real windows; it runs whole, as one CTest test named <target>, inside
# one private X server (RUVIDEVI_RUN_WITH_XVFB, Mesa's OpenGL), instead of one process per suite;
# TIMEOUT is then the whole program's. SHARDS <n> (with XVFB): its suites are dealt into n tests
# <target>_1 ... <target>_n instead (a suite longer than an even share cut in parts), each in a
# private X server of its own, which run side by side; TIMEOUT is then each one's.
# SERIAL marks tests that open sockets or processes and must not run beside each other: each runs
# in a network namespace of its own (RUVIDEVI_SERIAL_TEST_LAUNCHER), or else one at a time. The X
# server of a SERIAL XVFB test runs outside that namespace (the program reaches it through its
# socket file, in a private /tmp/.X11-unix where run_with_xvfb.sh can make one): inside, every server
# would take display 0 (they tell taken numbers by the network's socket names) and servers
# starting at once would clash on the keymap file they compile for it ("XKB: Failed to compile
# keymap").
# ALONE: as SERIAL, and the program's suites run with no other test beside them (tests that
# measure times or rates, which a busy machine would fail); they carry the label "alone".
# PACED: as SERIAL, for tests that move at a pace of their own and check times with wide margins (a
# replay at its recorded pace, a user's session): they carry the label "paced", and scripts/test.sh
# runs them after the other tests, side by side with each other only (each in its network namespace
# of its own; one at a time where there are none), beside the late build and the fuzzing, which run
# at the lowest priority and leave them the processors whenever they need them.
function(ruvidevi_add_gtest_tests name)
  cmake_parse_arguments(ARG "SERIAL;ALONE;PACED;XVFB" "TIMEOUT;SHARDS" "LABELS" ${ARGN})
  # The labels let a runner keep other work off the machine while these run (scripts/test.sh).
  if(ARG_ALONE)
    list(APPEND ARG_LABELS alone)
  elseif(ARG_PACED)
    set(ARG_SERIAL TRUE)
    list(APPEND ARG_LABELS paced)
  endif()
  if(ARG_ALONE)
    set(ARG_SERIAL TRUE)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 0)
  endif()
  set(props TIMEOUT ${ARG_TIMEOUT})
  set(launcher)
  if(ARG_SERIAL)
    set(launcher ${RUVIDEVI_SERIAL_TEST_LAUNCHER})
  endif()
  if(ARG_ALONE)
    list(APPEND props RUN_SERIAL TRUE)
  elseif(ARG_SERIAL)
    list(APPEND props ${RUVIDEVI_SERIAL_TEST_PROPERTIES})
  endif()
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  add_dependencies(${name} ruvidevi_test_guard)
  set(wrapper)
  if(ARG_XVFB)
    if(ARG_SHARDS LESS 2)
      add_test(NAME ${name} COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB} ${launcher} $<TARGET_FILE:${name}>)
      set_tests_properties(${name} PROPERTIES ${props})
      return()
    endif()
    set(wrapper ${RUVIDEVI_RUN_WITH_XVFB})
  else()
    set(ARG_SHARDS 0)
  endif()
  # Once built, the program lists its cases and the CTest file of its tests is written.
  set(serial 0)
  if((ARG_SERIAL AND NOT launcher) OR ARG_ALONE)
    set(serial 1)
  endif()
  string(REPLACE ";" "," labels "${ARG_LABELS}")
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D GUARD=${RUVIDEVI_TEST_GUARD}
            -D "LAUNCHER=${launcher}"
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${tests_file}
            -D TIMEOUT=${ARG_TIMEOUT} -D "LABELS=${labels}" -D SERIAL=${serial}
            -D SHARDS=${ARG_SHARDS} -D NAME=${name} -D "WRAPPER=${wrapper}"
            -P ${RUVIDEVI_GTEST_SUITES_SCRIPT}
    VERBATIM)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
endfunction()

# ruvidevi_fuzz_instrument_only(<target> <files...>)
# In the fuzz build, of <target>'s sources only <files> (absolute paths) are compiled with the
# sanitizers and libFuzzer's coverage, in an object library of their own (<target>_fuzzed) whose
# objects <target> takes in; the target's other sources, which the fuzz targets only link, are
# compiled without them: instrumented, the framework's sources took two and a half times as long
# to compile. Unity builds take no source with options of its own, hence the object library.
function(ruvidevi_fuzz_instrument_only target)
  if(NOT RUVIDEVI_FUZZ)
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  if(NOT source_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    # (The sources' own properties, such as SKIP_UNITY_BUILD_INCLUSION, belong to that folder.)
    message(FATAL_ERROR "ruvidevi_fuzz_instrument_only(${target}) is called from ${target}'s own folder")
  endif()
  set(wanted)
  foreach(file IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${source_dir}" NORMALIZE)
    list(APPEND wanted "${file}")
  endforeach()
  get_target_property(sources ${target} SOURCES)
  set(fuzzed)
  set(rest)
  foreach(source IN LISTS sources)
    set(path "${source}")
    if(NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${source_dir}" NORMALIZE)
    endif()
    if(path IN_LIST wanted)
      list(APPEND fuzzed "${path}")
      list(REMOVE_ITEM wanted "${path}")
    else()
      list(APPEND rest "${source}")
    endif()
  endforeach()
  if(wanted)
    message(FATAL_ERROR "ruvidevi_fuzz_instrument_only(${target}): not sources of ${target}: ${wanted}")
  endif()
  set(objects ${target}_fuzzed)
  add_library(${objects} OBJECT ${fuzzed})
  set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC ON)
  ruvidevi_unity_setup(${objects})
  target_include_directories(${objects} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${objects} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(libs)
    target_link_libraries(${objects} PRIVATE ${libs})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${rest})
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
  target_compile_options(${target} PRIVATE -fno-sanitize=address,undefined,fuzzer-no-link)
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
