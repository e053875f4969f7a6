# Sketch style runtime (QML modules "ZkSketchQuick", "ZkSketchQuick.Controls",
# "ZkSketchQuick.Controls.impl"), part of the framework library.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(ArbeloFramework PUBLIC ${_dir})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/ZkSketchQuick.cpp ${_dir}/ZkSketchQuick.h
  ${_dir}/controls/SketchQuickButtons.cpp ${_dir}/controls/SketchQuickButtons.h
  ${_dir}/controls/SketchQuickComboBox.cpp ${_dir}/controls/SketchQuickComboBox.h
  ${_dir}/controls/SketchTextInputs.cpp ${_dir}/controls/SketchTextInputs.h
  ${_dir}/graphics/ZkSketchShapeNodes.cpp ${_dir}/graphics/ZkSketchShapeNodes.h
  ${_dir}/misc/SketchFlipTransform.cpp ${_dir}/misc/SketchFlipTransform.h
  ${_dir}/misc/SketchUtils.cpp ${_dir}/misc/SketchUtils.h
  ${_dir}/primitives/SketchShapePrimitive.cpp ${_dir}/primitives/SketchShapePrimitive.h
  ${_dir}/primitives/SketchPrimitives.cpp ${_dir}/primitives/SketchPrimitives.h
  ${_dir}/primitives/SketchShadowRectanglePrimitive.cpp ${_dir}/primitives/SketchShadowRectanglePrimitive.h
  ${_dir}/styles/SketchLayerStyle.cpp ${_dir}/styles/SketchLayerStyle.h
  ${_dir}/styles/SketchStyleChain.h
  ${_dir}/styles/SketchTextStyle.cpp ${_dir}/styles/SketchTextStyle.h
  ${_dir}/tooltip/SketchSharedTooltip.cpp ${_dir}/tooltip/SketchSharedTooltip.h)

# The runtime's QML files, under "qrc:/qml/ZkSketchQuick/" as they lie in qml/, compiled to byte
# code at build time (a start compiles none of them): a static library carrying them (the QML
# module around them has no types of its own: the files are registered by URL; its qmldir lies
# apart, under "qrc:/ZkSketchQuickFiles/"), linked whole into the framework.
file(GLOB_RECURSE _zksketchquick_qml CONFIGURE_DEPENDS RELATIVE ${_dir}/qml ${_dir}/qml/*.qml)
foreach(_file IN LISTS _zksketchquick_qml)
  set_source_files_properties(${_dir}/qml/${_file} PROPERTIES QT_RESOURCE_ALIAS ${_file})
endforeach()
list(TRANSFORM _zksketchquick_qml PREPEND ${_dir}/qml/)
qt_add_library(ZkSketchQuickQml STATIC)
ruvidevi_qt_setup(ZkSketchQuickQml)
set_target_properties(ZkSketchQuickQml PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
qt_add_qml_module(ZkSketchQuickQml
  URI ZkSketchQuickFiles
  VERSION 1.0
  RESOURCE_PREFIX /
  OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/ZkSketchQuickFiles
  NO_PLUGIN
  NO_GENERATE_QMLTYPES
  NO_LINT)
qt_target_qml_sources(ZkSketchQuickQml PREFIX /qml/ZkSketchQuick NO_QMLDIR_TYPES QML_FILES ${_zksketchquick_qml})
target_link_libraries(ArbeloFramework PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ZkSketchQuickQml>")

arbeloframework_add_test(zksketchquick_tests SOURCES
  ${_dir}/tests/sketch_layerstyle_test.cpp
  ${_dir}/tests/sketch_textstyle_test.cpp
  ${_dir}/tests/sketch_registration_test.cpp
  ${_dir}/tests/sketch_shapenodes_test.cpp
  ${_dir}/tests/sketch_buttons_test.cpp
  ${_dir}/tests/sketch_primitives_test.cpp
  ${_dir}/tests/sketch_tooltip_test.cpp
  ${_dir}/tests/sketch_combobox_test.cpp
  ${_dir}/tests/sketch_textinputs_test.cpp
  ${_dir}/tests/sketch_qml_components_test.cpp
  ${_dir}/tests/sketch_qml_parts_test.cpp)
# Registration without the native types, in a process of its own (registration is process-wide).
arbeloframework_add_test(zksketchquick_qmlonly_tests SOURCES ${_dir}/tests/sketch_qml_only_test.cpp)
find_package(Qt6 6.4 REQUIRED COMPONENTS QuickTemplates2)
if(TARGET zksketchquick_tests)
  # The button tests derive from and call the Qt Quick Templates buttons.
  target_link_libraries(zksketchquick_tests PRIVATE Qt6::QuickTemplates2Private)
  # The toolkit's bounded child process, for triangulations that must not run away.
  target_include_directories(zksketchquick_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
endif()

# Pixel tests of the primitives: Qt Quick's software renderer does not draw custom geometry, so
# they run in a private X server with Mesa's OpenGL (the toolkit's run_with_xvfb.sh).
arbeloframework_add_test(zksketchquick_render_tests XVFB SOURCES ${_dir}/tests/render/sketch_render_test.cpp)
if(TARGET zksketchquick_render_tests)
  target_link_libraries(zksketchquick_render_tests PRIVATE Qt6::QuickTemplates2Private)
  set_property(TEST zksketchquick_render_tests APPEND PROPERTY LABELS render)
endif()
