set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/timelineenums.h ${_dir}/timelinejson.h
  ${_dir}/abstracttimelineitem.h
  ${_dir}/event.cpp ${_dir}/event.h
  ${_dir}/pattern.cpp ${_dir}/pattern.h
  ${_dir}/effect.cpp ${_dir}/effect.h ${_dir}/agentonoffeffect.h
  ${_dir}/mappingeffect.cpp ${_dir}/mappingeffect.h
  ${_dir}/serviceeffect.cpp ${_dir}/serviceeffect.h
  ${_dir}/condition.cpp ${_dir}/condition.h
  ${_dir}/eventinstance.cpp ${_dir}/eventinstance.h
  ${_dir}/timeline.cpp ${_dir}/timeline.h
  ${_dir}/eventline.cpp ${_dir}/eventline.h
  ${_dir}/patternline.cpp ${_dir}/patternline.h
  ${_dir}/timelinedragndropmanager.cpp ${_dir}/timelinedragndropmanager.h
  ${_dir}/eventstimeline.cpp ${_dir}/eventstimeline_operations.cpp ${_dir}/eventstimeline_edits.cpp
  ${_dir}/eventstimeline.h
  ${_dir}/timemanager.cpp ${_dir}/timemanager.h
  ${_dir}/eventstimelinemodule.cpp ${_dir}/eventstimelinemodule.h)

# One program: the model and edit tests, and the player against agents of the library's command
# and publication test peers on the loopback device of the program's own network namespace (hence serial).
arbeloframework_add_test(arbeloframework_eventstimeline_tests SERIAL SOURCES
  ${_dir}/tests/timelinemodel_test.cpp
  ${_dir}/tests/timelineedits_test.cpp
  ${_dir}/tests/timeplayer_test.cpp ${_dir}/../tests/network_test_support.h
  PROGRAMS commands_peer publication_peer)
if(TARGET arbeloframework_eventstimeline_tests)
  target_link_libraries(arbeloframework_eventstimeline_tests PRIVATE Ruvidevi::test_support)
endif()

# Timing of the player's ticks (not a test): arbeloframework_timeplayer_bench [seconds]
add_executable(arbeloframework_timeplayer_bench ${_dir}/bench/timeplayer_bench.cpp)
ruvidevi_qt_setup(arbeloframework_timeplayer_bench)
target_link_libraries(arbeloframework_timeplayer_bench PRIVATE ArbeloFramework Qt6::Test)
target_include_directories(arbeloframework_timeplayer_bench PRIVATE ${_dir}/../tests)
# The observer delay uses an agent of the library's command test peer, where tests are built.
if(TARGET commands_peer AND TARGET Ruvidevi::test_support)
  target_link_libraries(arbeloframework_timeplayer_bench PRIVATE Ruvidevi::test_support GTest::gtest)
  target_compile_definitions(arbeloframework_timeplayer_bench PRIVATE COMMANDS_PEER_PATH="$<TARGET_FILE:commands_peer>")
  add_dependencies(arbeloframework_timeplayer_bench commands_peer)
endif()
