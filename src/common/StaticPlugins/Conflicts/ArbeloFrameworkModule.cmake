# The conflicts window, compiled into the framework: its plug-in, the module behind each window,
# the conflict views, and its QML (resource bundle "conflicts" under "/qml/Conflicts/").
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/conflictsmodule.cpp ${_dir}/conflictsmodule.h
  ${_dir}/conflicts_plugin.cpp ${_dir}/conflicts_plugin.h)
# A Qt static plug-in: its moc output is compiled in its own source (not in a unity batch) with
# QT_STATICPLUGIN, and plugins/builtinplugins.cpp registers it.
set_source_files_properties(${_dir}/conflicts_plugin.cpp PROPERTIES
  COMPILE_DEFINITIONS QT_STATICPLUGIN SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(ArbeloFramework PRIVATE ${_dir}/conflicts_plugin.json)
file(GLOB _conflicts_qml CONFIGURE_DEPENDS RELATIVE ${_dir}/qml
  ${_dir}/qml/*.qml ${_dir}/qml/Blocks/*.qml ${_dir}/qml/Misc/*.qml ${_dir}/qml/js/*.js)
list(TRANSFORM _conflicts_qml PREPEND ${_dir}/qml/ OUTPUT_VARIABLE _conflicts_qml_paths)
qt_add_resources(ArbeloFramework conflicts PREFIX /qml/Conflicts BASE ${_dir}/qml FILES ${_conflicts_qml_paths})

# The window against a real agent process on the loopback device of a network namespace of the
# test's own, under a private X server, driven by mouse and keyboard.
if(TARGET arbeloframework_test_definition_agent)
  arbeloframework_add_test(arbeloframework_conflicts_tests SERIAL XVFB
    SOURCES ${_dir}/tests/conflictswindow_test.cpp
    PROGRAMS arbeloframework_test_definition_agent)
  if(TARGET arbeloframework_conflicts_tests)
    target_link_libraries(arbeloframework_conflicts_tests PRIVATE Ruvidevi::test_support)
    target_include_directories(arbeloframework_conflicts_tests PRIVATE
      ${_dir}/../../ArbeloFramework/ui/tests ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
  endif()
endif()
