# One test program for the events-and-timeline plug-in: the time scale, the selection and merge
# rules, the drag payload, the plug-in file loaded as the editor loads it, and its window under a
# private X server driven by mouse, wheel and drops (the program runs whole).
set(_tests ${CMAKE_CURRENT_LIST_DIR})
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
ruvidevi_add_gtest(eventstimelineplug_tests
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/eventstimelineplug_test.cpp
  LIBS eventstimelineplug_core Qt6::Test
  SERIAL XVFB LABELS plugins TIMEOUT 300)
if(TARGET eventstimelineplug_tests)
  ruvidevi_qt_setup(eventstimelineplug_tests)
  target_include_directories(eventstimelineplug_tests PRIVATE ${_framework}/tests ${_framework}/ui/tests)
  add_dependencies(eventstimelineplug_tests eventstimelineplug)
  target_compile_definitions(eventstimelineplug_tests PRIVATE EVENTSTIMELINEPLUG_FILE="$<TARGET_FILE:eventstimelineplug>")
  # The X server's own mouse (its test extension); Xlib's macros stay out of the unit.
  set(_x11_input ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render/x11_test_input.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(EVENTSTIMELINE_XTST REQUIRED IMPORTED_TARGET xtst x11)
  set_source_files_properties(${_x11_input} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(eventstimelineplug_tests PRIVATE ${_x11_input})
  target_include_directories(eventstimelineplug_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render)
  target_link_libraries(eventstimelineplug_tests PRIVATE PkgConfig::EVENTSTIMELINE_XTST)
endif()

# Benchmark: zooming a timeline of 500 instances in its window (goal: 16 ms a frame). Built with the
# project, run by hand under an X server: <build>/src/plugins/extension-plugins/EventsTimeline/eventstimelineplug_bench
if(NOT RUVIDEVI_FUZZ AND TARGET eventstimelineplug_tests)
  add_executable(eventstimelineplug_bench ${CMAKE_CURRENT_LIST_DIR}/../bench/eventstimelineplug_bench.cpp)
  ruvidevi_qt_setup(eventstimelineplug_bench)
  target_include_directories(eventstimelineplug_bench PRIVATE ${_framework}/tests ${_framework}/ui/tests)
  target_link_libraries(eventstimelineplug_bench PRIVATE eventstimelineplug_core Qt6::Test)
  add_dependencies(eventstimelineplug_bench eventstimelineplug)
  target_compile_definitions(eventstimelineplug_bench PRIVATE EVENTSTIMELINEPLUG_FILE="$<TARGET_FILE:eventstimelineplug>")
endif()
