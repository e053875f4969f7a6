# One test program for the tool plug-ins: the plug-in classes are compiled into it as static
# plug-ins over the same controller objects as the plug-in files; the plug-in files themselves are
# loaded by the plug-in manager as the editor loads them.
set(_tests ${CMAKE_CURRENT_LIST_DIR})
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
get_property(_tool_entries GLOBAL PROPERTY RUVIDEVI_TOOL_PLUGINS)
file(GLOB _tool_tests CONFIGURE_DEPENDS ${_tests}/*_test.cpp)
# The observer's network test runs the clock agent (left out when the agents are not built).
set(_tool_test_programs)
if(RUVIDEVI_BUILD_AGENTS)
  set(_tool_test_programs ombTime)
endif()
ruvidevi_add_gtest(toolplugins_tests XVFB SHARDS 3
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/toolplugins_support.h ${_tool_tests}
          ${_framework}/tests/network_test_support.h
  LIBS ArbeloFramework Qt6::Test Qt6::Qml Qt6::Quick Qt6::Xml Qt6::Svg Qt6::Network Ruvidevi::test_support
  PROGRAMS ${_tool_test_programs}
  LABELS plugins)
if(TARGET toolplugins_tests)
  ruvidevi_qt_setup(toolplugins_tests)
  target_include_directories(toolplugins_tests PRIVATE ${_framework}/tests ${_tests} ${_tools_dir})
  target_compile_definitions(toolplugins_tests PRIVATE QT_STATICPLUGIN
    TOOL_PLUGIN_DIR="${RUVIDEVI_EDITOR_OUTPUT_DIR}/${RUVIDEVI_PLUGIN_SUBDIR}")
  foreach(entry ${_tool_entries})
    string(REPLACE "|" ";" parts ${entry})
    list(GET parts 0 target)
    list(GET parts 1 folder)
    list(GET parts 2 stem)
    add_dependencies(toolplugins_tests ${target})
    target_sources(toolplugins_tests PRIVATE ${_tools_dir}/${folder}/${stem}.cpp ${_tools_dir}/${folder}/${stem}.h)
    target_link_libraries(toolplugins_tests PRIVATE ${target}_core)
    target_include_directories(toolplugins_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_metadata)
    file(GLOB qml ${_tools_dir}/${folder}/qml/*.qml)
    if(qml)
      qt_add_resources(toolplugins_tests test_${folder} PREFIX / FILES ${qml})
    endif()
    string(TOUPPER ${target} macro)
    target_compile_definitions(toolplugins_tests PRIVATE HAS_${macro}=1)
  endforeach()
  target_link_libraries(toolplugins_tests PRIVATE toolcommon_core)
  target_link_libraries(toolplugins_tests PRIVATE protobuf::libprotobuf protobuf::libprotoc PkgConfig::TOOLS_CZMQ)
  # The script tool's runs go through the framework tests' stand-in runner, copied where the
  # editor looks for the runner relative to this program.
  if(TARGET arbeloframework_test_script_runner)
    add_dependencies(toolplugins_tests arbeloframework_test_script_runner)
    add_custom_command(TARGET toolplugins_tests POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:toolplugins_tests>/../agents/omb
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:arbeloframework_test_script_runner>
              $<TARGET_FILE_DIR:toolplugins_tests>/../agents/omb/omb)
    target_compile_definitions(toolplugins_tests PRIVATE HAS_SCRIPT_RUNNER=1)
  endif()
  if(TARGET Qt6::Multimedia)
    target_link_libraries(toolplugins_tests PRIVATE Qt6::Multimedia)
  endif()
endif()
