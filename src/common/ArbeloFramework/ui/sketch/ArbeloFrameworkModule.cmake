# UI kit: the design-generated components, QML module "Arbelo.UI.Sketch" 1.0
# (ArbeloUISketchQml::registerTypes). The QML files are compiled to byte code once, at build time,
# by a QML module of their own (a static library linked whole into the framework); they lie in the
# resources under "qrc:/qml/Arbelo/UI/Sketch/", their images under
# "qrc:/resources/Arbelo/UI/Sketch/images/".
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE ${_dir}/arbelouisketchqml.cpp ${_dir}/arbelouisketchqml.h
                                       ${_dir}/arbelouisketchqml_types.h)

file(GLOB _sketch_qml CONFIGURE_DEPENDS ${_dir}/qml/*.qml)
foreach(_file IN LISTS _sketch_qml)
  get_filename_component(_name ${_file} NAME)
  set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS ${_name})
endforeach()
set_source_files_properties(${_dir}/qml/ArbeloUISketchTheme.qml ${_dir}/qml/ArbeloUISketchFontLoaders.qml
                            PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_add_library(ArbeloUISketchQml STATIC)
ruvidevi_qt_setup(ArbeloUISketchQml)
# Byte code only (no C++ compiled from the bindings) and large unity batches: the generated
# sources are mostly data.
set_target_properties(ArbeloUISketchQml PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode
                                                   UNITY_BUILD_BATCH_SIZE 32)
qt_add_qml_module(ArbeloUISketchQml
  URI Arbelo.UI.Sketch
  VERSION 1.0
  RESOURCE_PREFIX /qml
  OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/Arbelo/UI/Sketch
  NO_PLUGIN
  NO_GENERATE_QMLTYPES
  QML_FILES ${_sketch_qml})
file(GLOB _sketch_images CONFIGURE_DEPENDS ${_dir}/images/*.png)
if(_sketch_images)
  qt_add_resources(ArbeloUISketchQml arbelouisketch PREFIX /resources/Arbelo/UI/Sketch/images
                   BASE ${_dir}/images FILES ${_sketch_images})
endif()
target_link_libraries(ArbeloFramework PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ArbeloUISketchQml>")

# The module's test program: the components are drawn by Qt Quick's OpenGL renderer (the Sketch
# shapes draw nothing in the software one), so the whole program runs in a private X server with
# Mesa's OpenGL (the toolkit's run_with_xvfb.sh), as one test.
if(RUVIDEVI_BUILD_TESTS AND NOT RUVIDEVI_FUZZ)
  add_executable(arbelouisketch_tests ${ARBELOFRAMEWORK_TEST_MAIN}
    ${_dir}/tests/arbelouisketch_test_support.h
    ${_dir}/tests/sketch_theme_test.cpp
    ${_dir}/tests/sketch_gallery_test.cpp
    ${_dir}/tests/sketch_controls_test.cpp)
  ruvidevi_qt_setup(arbelouisketch_tests)
  target_include_directories(arbelouisketch_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
    ${CMAKE_CURRENT_SOURCE_DIR}/../../internal/codeGeneration/gsl_scripts/sketch2Qml/ZkSketchQuick/tests)
  target_link_libraries(arbelouisketch_tests PRIVATE ArbeloFramework Qt6::Test Qt6::QmlPrivate GTest::gtest)
  add_test(NAME arbelouisketch_tests
           COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB}
                   $<TARGET_FILE:arbelouisketch_tests>)
  set_tests_properties(arbelouisketch_tests PROPERTIES TIMEOUT 300 LABELS "arbeloframework;render")
endif()

# A gallery of every component to its first frame, beside as many Qt Quick Controls of the Basic
# style (not a test; scripts/bench.sh sketch).
if(NOT RUVIDEVI_FUZZ)
  add_executable(arbelouisketch_bench ${_dir}/bench/arbelouisketch_bench.cpp)
  ruvidevi_qt_setup(arbelouisketch_bench)
  target_link_libraries(arbelouisketch_bench PRIVATE ArbeloFramework)
endif()
