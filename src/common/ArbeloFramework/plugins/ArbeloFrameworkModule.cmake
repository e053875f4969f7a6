# The plug-in framework: discovery and loading, the registry, and the bases of every plug-in kind.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/abstractarbelomoduleplugin.cpp ${_dir}/abstractarbelomoduleplugin.h
  ${_dir}/arbeloclassplugin.h
  ${_dir}/arbelomodule.cpp ${_dir}/arbelomodule.h ${_dir}/systemviewarbelomodule.h
  ${_dir}/arbelomoduleplugin.cpp ${_dir}/arbelomoduleplugin.h
  ${_dir}/arbelomodulewindows.cpp ${_dir}/arbelomodulewindows.h
  ${_dir}/arbelosystemviewclasspluginattachedtoarbelo.h
  ${_dir}/basearbelolibraryplugin.cpp ${_dir}/basearbelolibraryplugin.h
  ${_dir}/basearbelosystemviewplugin.cpp ${_dir}/basearbelosystemviewplugin.h
  ${_dir}/plugininfo.cpp ${_dir}/plugininfo.h
  ${_dir}/pluginmanager.cpp ${_dir}/pluginmanager.h
  ${_dir}/pluginsmodule.cpp ${_dir}/pluginsmodule.h)
# The summary of the loaded plug-ins is written on the global thread pool.
find_package(Qt6 6.4 REQUIRED COMPONENTS Concurrent)
target_link_libraries(ArbeloFramework PRIVATE Qt6::Concurrent)
# Registers the built-in plug-ins; kept out of unity batches so that its static objects stay in
# their own order.
target_sources(ArbeloFramework PRIVATE ${_dir}/builtinplugins.cpp)
set_source_files_properties(${_dir}/builtinplugins.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# Small plug-ins built for the tests, one per contract and one per fault, in a folder of their own
# (never the editor's plug-in folder): the tool sits in a subfolder, the agent class plug-in
# declares the tool interface id, one class type claims the built-in type's uuid, one plug-in has
# an interface id of another program, one cannot be loaded.
set(ARBELO_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins/ruvidevi)
set(_test_plugins)
foreach(plugin extension library classtype duplicateclasstype requirementtype agentclass tool grouptool wrongiid broken)
  ruvidevi_add_editor_plugin(arbelotest_${plugin} NO_INSTALL SOURCES ${_dir}/tests/testplugins/test${plugin}.cpp)
  set(_out ${ARBELO_TEST_PLUGIN_DIR})
  if(plugin STREQUAL "tool")
    set(_out ${ARBELO_TEST_PLUGIN_DIR}/tools)
  endif()
  set_target_properties(arbelotest_${plugin} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${_out})
  list(APPEND _test_plugins arbelotest_${plugin})
endforeach()
target_link_options(arbelotest_broken PRIVATE -Wl,--unresolved-symbols=ignore-all)
# Plug-ins searched after that folder, in a second one: an extension with the first one's document
# tag, and an extension and a library view without uuid.
set(ARBELO_TEST_EXTRA_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins-extra/ruvidevi)
foreach(plugin extensiontwin extensionnouuid librarynouuid)
  ruvidevi_add_editor_plugin(arbelotest_${plugin} NO_INSTALL SOURCES ${_dir}/tests/testplugins/test${plugin}.cpp)
  set_target_properties(arbelotest_${plugin} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARBELO_TEST_EXTRA_PLUGIN_DIR})
  list(APPEND _test_plugins arbelotest_${plugin})
endforeach()

arbeloframework_add_test(arbeloframework_plugins_tests
  SOURCES ${_dir}/tests/pluginmanager_test.cpp ${_dir}/tests/agentlaunch_test.cpp)
if(TARGET arbeloframework_plugins_tests)
  add_dependencies(arbeloframework_plugins_tests ${_test_plugins})
  target_compile_definitions(arbeloframework_plugins_tests PRIVATE
    ARBELO_TEST_PLUGIN_DIR="${ARBELO_TEST_PLUGIN_DIR}"
    ARBELO_TEST_EXTRA_PLUGIN_DIR="${ARBELO_TEST_EXTRA_PLUGIN_DIR}")
endif()

# Starting agents against real processes, on the loopback device of a network namespace of the
# test's own: the clock agent started locally, "RUN" sent to a test launcher peer.
if(RUVIDEVI_BUILD_AGENTS AND TARGET commands_peer)
  add_executable(arbeloframework_test_launcher ${_dir}/tests/launcher_peer.cpp)
  target_link_libraries(arbeloframework_test_launcher PRIVATE ruvidevi PkgConfig::CZMQ)
  arbeloframework_add_test(arbeloframework_agent_launch_tests SERIAL
    SOURCES ${_dir}/tests/agentlaunch_network_test.cpp ${_dir}/../tests/network_test_support.h
    PROGRAMS ombTime commands_peer arbeloframework_test_launcher)
  if(TARGET arbeloframework_agent_launch_tests)
    target_link_libraries(arbeloframework_agent_launch_tests PRIVATE Ruvidevi::test_support)
  endif()
endif()

# Extensions' windows with real input: a private X server with Mesa's OpenGL.
arbeloframework_add_test(arbeloframework_plugins_window_tests XVFB
  SOURCES ${_dir}/tests/window/modulewindows_test.cpp)
if(TARGET arbeloframework_plugins_window_tests)
  target_include_directories(arbeloframework_plugins_window_tests PRIVATE
    ${_dir}/../ui/tests ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
endif()
