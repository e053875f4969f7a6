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
# The QML files under "qml/Conflicts/", the description diff script as "qml/js/htmldiff.min.js".
file(GLOB _conflicts_qml CONFIGURE_DEPENDS RELATIVE ${_dir}/qml
  ${_dir}/qml/*.qml ${_dir}/qml/Blocks/*.qml ${_dir}/qml/Misc/*.qml)
set(_conflicts_files)
foreach(_file IN LISTS _conflicts_qml)
  set_source_files_properties(${_dir}/qml/${_file} PROPERTIES QT_RESOURCE_ALIAS qml/Conflicts/${_file})
  list(APPEND _conflicts_files ${_dir}/qml/${_file})
endforeach()
set_source_files_properties(${_dir}/qml/js/htmldiff.min.js PROPERTIES QT_RESOURCE_ALIAS qml/js/htmldiff.min.js)
qt_add_resources(ArbeloFramework conflicts PREFIX / FILES ${_conflicts_files} ${_dir}/qml/js/htmldiff.min.js)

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
