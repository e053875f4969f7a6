# One test program for the record-and-replay plug-in: its classes, the plug-in file loaded as the
# editor loads it, and the real recorder agent started through it on the loopback device of a
# network namespace of the test's own, and its window under a private X server (the program runs whole).
set(_tests ${CMAKE_CURRENT_LIST_DIR})
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
ruvidevi_add_gtest(recorderplug_tests
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/recorderplug_test.cpp
  LIBS recorderplug_core Qt6::Test
  PROGRAMS ombRecorder ombprobe
  SERIAL XVFB LABELS plugins TIMEOUT 300)
if(TARGET recorderplug_tests)
  ruvidevi_qt_setup(recorderplug_tests)
  target_include_directories(recorderplug_tests PRIVATE ${_framework}/tests ${_framework}/ui/tests
    ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
  target_link_libraries(recorderplug_tests PRIVATE Ruvidevi::test_support)
  add_dependencies(recorderplug_tests recorderplug recorderagentplug)
  target_compile_definitions(recorderplug_tests PRIVATE RECORDERPLUG_FILE="$<TARGET_FILE:recorderplug>"
    RECORDERAGENTPLUG_FILE="$<TARGET_FILE:recorderagentplug>"
    PYTHON3_PATH="/usr/bin/python3" CQL_PEER_PATH="${PROJECT_SOURCE_DIR}/agents/storage/tests/cql_peer.py")
  # The storage layer's CQL peer, which checks a recorder's login.
  target_include_directories(recorderplug_tests PRIVATE ${PROJECT_SOURCE_DIR}/agents/storage/tests)
endif()
