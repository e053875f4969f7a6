# The built-in class type, compiled into the framework: its classes and elements, undo commands,
# editing API (OmbClassManager) and conflicts.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/ombclass.cpp ${_dir}/ombclass.h
  ${_dir}/ombclasscommands.cpp ${_dir}/ombclasscommands.h
  ${_dir}/ombclassmanager.cpp ${_dir}/ombclassmanager.h
  ${_dir}/ombconflict.cpp ${_dir}/ombconflict.h
  ${_dir}/ombclass_plugin.cpp ${_dir}/ombclass_plugin.h)
# A Qt static plug-in: its moc output is compiled in its own source (not in a unity batch) with
# QT_STATICPLUGIN, and plugins/builtinplugins.cpp registers it.
set_source_files_properties(${_dir}/ombclass_plugin.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(ArbeloFramework PRIVATE ${_dir}/ombclass_plugin.json)
# The pages of this type (resource bundle "OmbClass" under "/qml/OmbClass/"); they build on the
# classes library's QML, so they load only where that plug-in is loaded.
file(GLOB_RECURSE _ombclass_qml CONFIGURE_DEPENDS RELATIVE ${_dir}/qml ${_dir}/qml/*.qml)
list(TRANSFORM _ombclass_qml PREPEND ${_dir}/qml/ OUTPUT_VARIABLE _ombclass_qml_paths)
qt_add_resources(ArbeloFramework OmbClass PREFIX /qml/OmbClass BASE ${_dir}/qml FILES ${_ombclass_qml_paths})

arbeloframework_add_test(arbeloframework_ombclass_tests MERGE_GROUP edits SOURCES ${_dir}/tests/ombclass_test.cpp)
