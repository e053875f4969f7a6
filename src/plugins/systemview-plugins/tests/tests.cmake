# One test program for the agent class plug-ins: it loads the built plug-in files as the editor
# does and drives their configurations through their Qt properties and invokable operations.
set(_tests ${CMAKE_CURRENT_LIST_DIR})
set(_framework ${PROJECT_SOURCE_DIR}/src/common/ArbeloFramework)
ruvidevi_add_gtest(agentclassplugins_tests
  SOURCES ${_framework}/tests/arbeloframework_test_main.cpp ${_tests}/agentclassplugins_test.cpp
  LIBS ArbeloFramework Qt6::Test Qt6::Qml Qt6::Quick Qt6::Widgets
  PROGRAMS ombTopic ombMQTT ombFMU ombRecorder
  SERIAL LABELS plugins)
if(TARGET agentclassplugins_tests)
  ruvidevi_qt_setup(agentclassplugins_tests)
  target_include_directories(agentclassplugins_tests PRIVATE ${_framework}/tests)
  target_link_libraries(agentclassplugins_tests PRIVATE Ruvidevi::test_support)
  # The agents' own parser of their arguments, which reads what a started agent gets.
  target_link_libraries(agentclassplugins_tests PRIVATE ombagents_frame)
  # The X server's own mouse and keyboard (its test extension); Xlib's macros stay out of the unit.
  set(_x11_input ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render/x11_test_input.cpp)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(AGENTCLASSES_XTST REQUIRED IMPORTED_TARGET xtst x11)
  set_source_files_properties(${_x11_input} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(agentclassplugins_tests PRIVATE ${_x11_input})
  target_include_directories(agentclassplugins_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render)
  target_link_libraries(agentclassplugins_tests PRIVATE PkgConfig::AGENTCLASSES_XTST)
  # A unit of the FMU agent's tests, dropped on an instance.
  add_dependencies(agentclassplugins_tests fmi2Feedthrough)
  target_compile_definitions(agentclassplugins_tests PRIVATE
    FMU_TEST_UNIT="$<TARGET_FILE_DIR:fmi2Feedthrough>/../.."
    # The storage layer's CQL peer, which plays a Cassandra cluster for a topic store.
    PYTHON3_PATH="/usr/bin/python3" CQL_PEER_PATH="${PROJECT_SOURCE_DIR}/agents/storage/tests/cql_peer.py")
  set(_plugins topicplug mqttplug fmiplug kafkaplug zenohplug recorderagentplug)
  add_dependencies(agentclassplugins_tests ${_plugins})
  # The framework tests' launcher peer, which starts what the editor sends it.
  if(TARGET arbeloframework_test_launcher)
    add_dependencies(agentclassplugins_tests arbeloframework_test_launcher)
    target_compile_definitions(agentclassplugins_tests PRIVATE
      ARBELOFRAMEWORK_TEST_LAUNCHER_PATH="$<TARGET_FILE:arbeloframework_test_launcher>")
  endif()
  # The framework's palette window around a palette, and the system view, as the editor shows them.
  qt_add_resources(agentclassplugins_tests agent_palette_test PREFIX /agent-palette-test BASE ${_tests}
                   FILES ${_tests}/FramedPalette.qml ${_tests}/AgentWorkspace.qml)
  # The palettes' cases need real windows: those suites run again inside a private X server (under
  # the other launchers they find no X server and skip).
  add_test(NAME AgentClassPalettesOnX COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB} $<TARGET_FILE:agentclassplugins_tests>
           --gtest_filter=AgentClassPalettes.*)
  set_tests_properties(AgentClassPalettesOnX PROPERTIES TIMEOUT 120 LABELS plugins)
  # The palette that starts a real agent, in a process of its own: it enters its network namespace
  # before the editor's network library starts any thread.
  add_test(NAME AgentClassPalettesOnTheNetworkOnX COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB} ${RUVIDEVI_SERIAL_TEST_LAUNCHER}
           $<TARGET_FILE:agentclassplugins_tests> --gtest_filter=AgentClassPalettesOnTheNetwork.*)
  set_tests_properties(AgentClassPalettesOnTheNetworkOnX PROPERTIES TIMEOUT 120 LABELS plugins
                       ${RUVIDEVI_SERIAL_TEST_PROPERTIES})
  foreach(plugin ${_plugins})
    string(TOUPPER ${plugin} macro)
    target_compile_definitions(agentclassplugins_tests PRIVATE ${macro}_FILE="$<TARGET_FILE:${plugin}>")
  endforeach()
endif()

# Figures of the agents started through their classes (not a test; scripts/bench.sh agentclasses).
if(TARGET agentclassplugins_tests)
  add_executable(agentclasses_bench ${_tests}/../bench/agentclasses_bench.cpp)
  ruvidevi_qt_setup(agentclasses_bench)
  target_link_libraries(agentclasses_bench PRIVATE ArbeloFramework Qt6::Qml Ruvidevi::test_support)
  add_dependencies(agentclasses_bench ${_plugins} ombTopic ombMQTT ombFMU ombRecorder fmi2Feedthrough)
  foreach(plugin ${_plugins})
    string(TOUPPER ${plugin} macro)
    target_compile_definitions(agentclasses_bench PRIVATE ${macro}_FILE="$<TARGET_FILE:${plugin}>")
  endforeach()
  foreach(program ombTopic ombMQTT ombFMU ombRecorder)
    string(TOUPPER ${program} macro)
    target_compile_definitions(agentclasses_bench PRIVATE ${macro}_PATH="$<TARGET_FILE:${program}>")
  endforeach()
  target_compile_definitions(agentclasses_bench PRIVATE FMU_TEST_UNIT="$<TARGET_FILE_DIR:fmi2Feedthrough>/../..")
endif()
