# The built-in container group tool, compiled into the framework.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/containercontroller.cpp ${_dir}/containercontroller.h
  ${_dir}/containercommands.cpp ${_dir}/containercommands.h
  ${_dir}/container_plugin.cpp ${_dir}/container_plugin.h)
# A Qt static plug-in: its moc output is compiled in its own source (not in a unity batch) with
# QT_STATICPLUGIN, and plugins/builtinplugins.cpp registers it.
set_source_files_properties(${_dir}/container_plugin.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(ArbeloFramework PRIVATE ${_dir}/container_plugin.json)
find_package(Qt6 6.4 REQUIRED COMPONENTS Concurrent)
target_link_libraries(ArbeloFramework PRIVATE Qt6::Concurrent)
qt_add_resources(ArbeloFramework container PREFIX / BASE ${_dir} FILES
  ${_dir}/qml/Container/SystemViewItem.qml ${_dir}/qml/Container/PaletteItem.qml)

# The built-in tools' program runs in a private X server: its window tests use the system view.
arbeloframework_add_test(arbeloframework_container_tests XVFB SOURCES ${_dir}/tests/container_test.cpp
  ${_dir}/tests/export_test_support.h ${_dir}/tests/container_window_test.cpp
  ${_dir}/../Splitter/tests/splitter_test.cpp)
