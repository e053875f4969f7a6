# The built-in splitter tool, compiled into the framework.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/splittercontroller.cpp ${_dir}/splittercontroller.h
  ${_dir}/splitter_plugin.cpp ${_dir}/splitter_plugin.h)
set_source_files_properties(${_dir}/splitter_plugin.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(ArbeloFramework PRIVATE ${_dir}/splitter_plugin.json)
qt_add_resources(ArbeloFramework Splitter PREFIX / BASE ${_dir} FILES ${_dir}/qml/Splitter/SplitterSystemView.qml)
# The splitter's tests sit in the built-in tools' program (Container/tests).
