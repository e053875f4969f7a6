# UI kit: the UI module (QML modules "RuvideviArbelo.UI", "Arbelo.UI", "Arbelo.UI.Sketch.impl"),
# its windows, native QML types and QML files (resource bundle "ui" under "/qml/").
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/uimodule.cpp ${_dir}/uimodule.h)

# The kit's QML files, compiled to byte code once at build time: one QML module per URI (a static
# library each, linked whole into the framework), under "qrc:/qml/<URI as folders>/". The types are
# registered by UIModule::registerQmlTypes() in their fixed order; the generated qmldir of each
# folder lets the files of a folder reach each other (the two unregistered popups of "Arbelo.UI").
function(arbelo_ui_add_qml_module target uri folder)
  file(GLOB _files CONFIGURE_DEPENDS ${_dir}/qml/${folder}/*.qml ${_dir}/qml/${folder}/*.js)
  foreach(_file IN LISTS _files)
    get_filename_component(_name ${_file} NAME)
    set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS ${_name})
    file(STRINGS ${_file} _pragma LIMIT_COUNT 1 REGEX "^pragma Singleton")
    if(_pragma)
      set_source_files_properties(${_file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
  endforeach()
  qt_add_library(${target} STATIC)
  ruvidevi_qt_setup(${target})
  set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode UNITY_BUILD_BATCH_SIZE 32)
  qt_add_qml_module(${target}
    URI ${uri}
    VERSION 1.0
    RESOURCE_PREFIX /qml
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/${folder}
    NO_PLUGIN
    NO_GENERATE_QMLTYPES
    QML_FILES ${_files})
  target_link_libraries(ArbeloFramework PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()
arbelo_ui_add_qml_module(ArbeloUIKitQml RuvideviArbelo.UI RuvideviArbelo/UI)
arbelo_ui_add_qml_module(ArbeloUIKitArbeloQml Arbelo.UI Arbelo/UI)
arbelo_ui_add_qml_module(ArbeloUIKitImplQml Arbelo.UI.Sketch.impl Arbelo/UI/Sketch/impl)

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
    ${_dir}/tests/window/gallery_test.cpp
    ${_dir}/tests/window/controls_test.cpp)
  ruvidevi_qt_setup(arbeloframework_ui_window_tests)
  target_include_directories(arbeloframework_ui_window_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests ${_dir}/tests
                                                                     ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
  target_link_libraries(arbeloframework_ui_window_tests PRIVATE ArbeloFramework Qt6::Test GTest::gtest
                                                                 Qt6::QuickTemplates2Private)
  add_test(NAME arbeloframework_ui_window_tests
           COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB}
                   $<TARGET_FILE:arbeloframework_ui_window_tests>)
  set_tests_properties(arbeloframework_ui_window_tests PROPERTIES TIMEOUT 120 LABELS "arbeloframework;render")
endif()

# The windows derive from Qt Quick Controls' application window; their headers reach its private
# interface, so does every user of the framework's headers.
find_package(Qt6 6.4 REQUIRED COMPONENTS QuickTemplates2)
target_link_libraries(ArbeloFramework PUBLIC Qt6::QuickPrivate Qt6::QuickTemplates2Private)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/quickitems/richtextdocumenthandler.cpp ${_dir}/quickitems/richtextdocumenthandler.h)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/quickitems/sharedrichtexttoolbar.cpp ${_dir}/quickitems/sharedrichtexttoolbar.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/smallqmltypes.cpp ${_dir}/quickitems/smallqmltypes.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/borders.cpp ${_dir}/quickitems/borders.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/frames.cpp ${_dir}/quickitems/frames.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/linkcurve.cpp ${_dir}/quickitems/linkcurve.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/collapsiblecolumn.cpp ${_dir}/quickitems/collapsiblecolumn.h)
target_sources(ArbeloFramework PRIVATE ${_dir}/quickitems/trackers.cpp ${_dir}/quickitems/trackers.h)

# Figures (not a test): a search keystroke over 10,000 rows, the kit's window to its first frame.
if(RUVIDEVI_BUILD_TESTS AND NOT RUVIDEVI_FUZZ)
  add_executable(arbeloframework_ui_bench ${_dir}/bench/ui_bench.cpp)
  ruvidevi_qt_setup(arbeloframework_ui_bench)
  target_include_directories(arbeloframework_ui_bench PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/bench)
  target_link_libraries(arbeloframework_ui_bench PRIVATE ArbeloFramework)
endif()
