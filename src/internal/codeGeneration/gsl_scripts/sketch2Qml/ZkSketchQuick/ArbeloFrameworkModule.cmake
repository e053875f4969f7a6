# Sketch style runtime (QML modules "ZkSketchQuick", "ZkSketchQuick.Controls",
# "ZkSketchQuick.Controls.impl"), part of the framework library.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(ArbeloFramework PUBLIC ${_dir})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/ZkSketchQuick.cpp ${_dir}/ZkSketchQuick.h
  ${_dir}/controls/SketchQuickButtons.cpp ${_dir}/controls/SketchQuickButtons.h
  ${_dir}/graphics/ZkSketchShapeNodes.cpp ${_dir}/graphics/ZkSketchShapeNodes.h
  ${_dir}/misc/SketchFlipTransform.cpp ${_dir}/misc/SketchFlipTransform.h
  ${_dir}/misc/SketchUtils.cpp ${_dir}/misc/SketchUtils.h
  ${_dir}/styles/SketchLayerStyle.cpp ${_dir}/styles/SketchLayerStyle.h
  ${_dir}/styles/SketchStyleChain.h
  ${_dir}/styles/SketchTextStyle.cpp ${_dir}/styles/SketchTextStyle.h)

arbeloframework_add_test(zksketchquick_tests SOURCES
  ${_dir}/tests/sketch_layerstyle_test.cpp
  ${_dir}/tests/sketch_textstyle_test.cpp
  ${_dir}/tests/sketch_registration_test.cpp
  ${_dir}/tests/sketch_shapenodes_test.cpp
  ${_dir}/tests/sketch_buttons_test.cpp)
find_package(Qt6 6.4 REQUIRED COMPONENTS QuickTemplates2)
if(TARGET zksketchquick_tests)
  # The button tests derive from and call the Qt Quick Templates buttons.
  target_link_libraries(zksketchquick_tests PRIVATE Qt6::QuickTemplates2Private)
endif()
