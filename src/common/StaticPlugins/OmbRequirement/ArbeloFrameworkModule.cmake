# The built-in requirement type, compiled into the framework.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/ombrequirement_plugin.cpp ${_dir}/ombrequirement_plugin.h)
# A Qt static plug-in: its moc output is compiled in its own source (not in a unity batch) with
# QT_STATICPLUGIN, and plugins/builtinplugins.cpp registers it.
set_source_files_properties(${_dir}/ombrequirement_plugin.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(ArbeloFramework PRIVATE ${_dir}/ombrequirement_plugin.json)
# Its test joins the program of the external imports, which create requirements through it.
if(TARGET arbeloframework_visure_tests)
  target_sources(arbeloframework_visure_tests PRIVATE ${_dir}/tests/ombrequirement_test.cpp)
endif()
