# UI kit: the UI module (QML modules "RuvideviArbelo.UI", "Arbelo.UI", "Arbelo.UI.Sketch.impl"),
# its windows, native QML types and QML files (resource bundle "ui" under "/qml/").
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/uimodule.cpp ${_dir}/uimodule.h)

file(GLOB_RECURSE _ui_qml CONFIGURE_DEPENDS RELATIVE ${_dir}/qml ${_dir}/qml/*.qml ${_dir}/qml/*.js)
if(_ui_qml)
  list(TRANSFORM _ui_qml PREPEND ${_dir}/qml/)
  qt_add_resources(ArbeloFramework ui PREFIX /qml BASE ${_dir}/qml FILES ${_ui_qml})
endif()

# Tables and headless QML (offscreen).
arbeloframework_add_test(arbeloframework_ui_tests SOURCES
  ${_dir}/tests/iconfontprovider_test.cpp
  ${_dir}/tests/uimodule_test.cpp
  ${_dir}/tests/sortfilter_test.cpp
  ${_dir}/tests/uisettings_test.cpp
  ${_dir}/tests/theme_test.cpp
  ${_dir}/tests/smalltypes_test.cpp
  ${_dir}/tests/ui_test_support.h)
if(TARGET arbeloframework_ui_tests)
  # The toolkit's log capture.
  target_include_directories(arbeloframework_ui_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
endif()

# Windows with real input, and the pixels of the shapes: a private X server with Mesa's OpenGL
# (the toolkit's run_with_xvfb.sh).
if(RUVIDEVI_BUILD_TESTS AND NOT RUVIDEVI_FUZZ)
  add_executable(arbeloframework_ui_window_tests ${ARBELOFRAMEWORK_TEST_MAIN}
    ${_dir}/tests/window/ui_window_test_support.h
    ${_dir}/tests/window/windows_test.cpp
    ${_dir}/tests/window/richtext_test.cpp
    ${_dir}/tests/window/shapes_test.cpp
    ${_dir}/tests/window/trackers_test.cpp
    ${_dir}/tests/window/gallery_test.cpp)
  ruvidevi_qt_setup(arbeloframework_ui_window_tests)
  target_include_directories(arbeloframework_ui_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${_dir}/tests
                                                                     ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
  target_link_libraries(arbeloframework_ui_window_tests PRIVATE ArbeloFramework Qt6::Test GTest::gtest
                                                                 Qt6::QuickTemplates2Private)
  add_test(NAME arbeloframework_ui_window_tests
           COMMAND ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render/run_with_xvfb.sh
                   $<TARGET_FILE:arbeloframework_ui_window_tests>)
  set_tests_properties(arbeloframework_ui_window_tests PROPERTIES TIMEOUT 120 LABELS "arbeloframework;render")
endif()

# The windows derive from Qt Quick Controls' application window; their headers reach its private
# interface, so does every user of the framework's headers.
find_package(Qt6 6.4 REQUIRED COMPONENTS QuickTemplates2)
target_link_libraries(ArbeloFramework PUBLIC Qt6::QuickPrivate Qt6::QuickTemplates2Private)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/quickitems/richtextdocumenthandler.cpp ${_dir}/quickitems/richtextdocumenthandler.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/smallqmltypes.cpp ${_dir}/quickitems/smallqmltypes.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/borders.cpp ${_dir}/quickitems/borders.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/frames.cpp ${_dir}/quickitems/frames.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/collapsiblecolumn.cpp ${_dir}/quickitems/collapsiblecolumn.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/trackers.cpp ${_dir}/quickitems/trackers.h)

# Figures (not a test): a search keystroke over 10,000 rows, the kit's window to its first frame.
if(RUVIDEVI_BUILD_TESTS AND NOT RUVIDEVI_FUZZ)
  add_executable(arbeloframework_ui_bench ${_dir}/bench/ui_bench.cpp)
  ruvidevi_qt_setup(arbeloframework_ui_bench)
  target_include_directories(arbeloframework_ui_bench PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/bench)
  target_link_libraries(arbeloframework_ui_bench PRIVATE ArbeloFramework)
endif()
