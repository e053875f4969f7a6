# The document module: the document, its handler and the library model (document/system/).
set(_dir ${CMAKE_CURRENT_LIST_DIR})
set(_sys ${_dir}/system)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/documentmodule.cpp ${_dir}/documentmodule.h
  ${_dir}/documentproperties.h ${_dir}/jsondocumenterror.h ${_dir}/scriptpermission.h
  ${_dir}/systemdocument.cpp ${_dir}/systemdocument.h
  ${_dir}/systemdocument_hosts.cpp
  ${_dir}/systemdocumenthandler_network.cpp
  ${_dir}/systemdocumenthandler.cpp ${_dir}/systemdocumenthandler.h
  ${_dir}/systemdocumenthandler_library.cpp
  ${_dir}/systemdocumenthandler_edits.h
  ${_dir}/systemdocumenthandler_undoredo_library.cpp
  ${_dir}/systemdocumenthandler_undoredo_library_requirements.cpp
  ${_dir}/systemdocumenthandler_undoredo_library_scripts.cpp
  ${_dir}/systemdocumenthandler_undoredo_systemview_instances.cpp
  ${_dir}/systemdocumenthandler_undoredo_systemview_instances_properties.cpp
  ${_dir}/systemdocumenthandler_links.cpp
  ${_dir}/systemdocumenthandler_snippets.cpp
  ${_dir}/systemdocumenthandler_views.cpp
  # Importing a system, dropping and pasting into a view.
  ${_dir}/systemdocumenthandler_import.cpp ${_dir}/systemdocumenthandler_import.h
  ${_sys}/agentdefinition.cpp ${_sys}/agentdefinition.h
  ${_sys}/class.cpp ${_sys}/class.h ${_sys}/class_conflicts.cpp
  ${_sys}/conflict.cpp ${_sys}/conflict.h
  ${_sys}/detailedtype.cpp ${_sys}/detailedtype.h
  ${_sys}/documentsection.cpp ${_sys}/documentsection.h
  ${_sys}/freename.h
  ${_sys}/io.cpp ${_sys}/io.h
  ${_sys}/library.cpp ${_sys}/library.h
  ${_sys}/library_requirements_scripts.cpp ${_sys}/library_snippets_types.cpp
  ${_sys}/packageorelement.cpp ${_sys}/packageorelement.h
  ${_sys}/requirement.cpp ${_sys}/requirement.h
  ${_sys}/runningagentinfo.cpp ${_sys}/runningagentinfo.h
  ${_sys}/script.cpp ${_sys}/script.h ${_sys}/scriptrun.cpp
  ${_sys}/service.cpp ${_sys}/service.h
  ${_sys}/snippet.cpp ${_sys}/snippet.h
  ${_sys}/encounteredagentsonhost.cpp ${_sys}/encounteredagentsonhost.h
  ${_sys}/systemsimulationcontext.cpp ${_sys}/systemsimulationcontext.h
  ${_sys}/systemview_plugins.cpp
  ${_sys}/systemview.cpp ${_sys}/systemview.h ${_sys}/systemview_links.cpp
  ${_sys}/systemview_running.cpp
  ${_sys}/systemviewclassinstance.cpp ${_sys}/systemviewclassinstance.h
  ${_sys}/systemviewclassinstance_agent.cpp ${_sys}/systemviewclassinstance_running.cpp
  ${_sys}/systemviewclassinstance_json.cpp
  ${_sys}/systemviewclassinstancecontroller.cpp ${_sys}/systemviewclassinstancecontroller.h
  ${_sys}/systemviewinternalagentconfig.cpp ${_sys}/systemviewinternalagentconfig.h
  ${_sys}/systemviewinternalagentcontroller.cpp ${_sys}/systemviewinternalagentcontroller.h
  ${_sys}/systemviewlink.cpp ${_sys}/systemviewlink.h ${_sys}/systemviewlinkends.h
  ${_sys}/systemviewbaseinstance.cpp ${_sys}/systemviewbaseinstance.h
  ${_sys}/systemviewbasegroupinstance.cpp ${_sys}/systemviewbasegroupinstance.h
  ${_sys}/systemviewbaseleafinstance.cpp ${_sys}/systemviewbaseleafinstance.h
  ${_sys}/systemviewbaseresizablegroupinstance.cpp ${_sys}/systemviewbaseresizablegroupinstance.h
  ${_sys}/systemviewbaseresizablegroupinstance_growth.cpp
  ${_sys}/systemviewbaseresizablegroupwithimplicitiosinstance.cpp
  ${_sys}/systemviewbaseresizablegroupwithimplicitiosinstance.h
  ${_sys}/systemviewio_implicittags.cpp
  ${_sys}/systemviewbaseinstancecontroller.cpp ${_sys}/systemviewbaseinstancecontroller.h
  ${_sys}/systemviewtoolinstance.cpp ${_sys}/systemviewtoolinstance.h
  ${_sys}/systemviewclassinstance_painting.cpp
  ${_sys}/systemviewinstancepainting.cpp
  ${_sys}/systemviewexport.cpp ${_sys}/systemviewexport.h ${_sys}/systemview_export.cpp
  ${_sys}/systemviewthemepalette.cpp ${_sys}/systemviewthemepalette.h
  ${_sys}/cubicbezierutils.cpp ${_sys}/cubicbezierutils.h
  ${_sys}/systemviewrootinstance.cpp ${_sys}/systemviewrootinstance.h
  ${_sys}/systemviewbaseio.cpp ${_sys}/systemviewbaseio.h
  ${_sys}/systemviewservice.cpp ${_sys}/systemviewservice.h)

# The built-in snippets are in the "snippets" bundle of the snippets module; the fuzz build, which
# leaves that module out, reads every library with them all the same.
if(RUVIDEVI_FUZZ)
  qt_add_resources(ArbeloFramework fuzz_builtin_snippets
    PREFIX /com.ruvidevi.arbelo.snippets
    BASE ${_sys}/snippets
    FILES ${_sys}/snippets/add.xml ${_sys}/snippets/multiply.xml ${_sys}/snippets/clock.xml
          ${_sys}/snippets/throttle.xml ${_sys}/snippets/debounce.xml ${_sys}/snippets/startstopallagents.xml)
endif()

arbeloframework_add_test(arbeloframework_library_model_tests SOURCES
  ${_sys}/tests/librarymodel_test_support.h
  ${_sys}/tests/names_test.cpp
  ${_sys}/tests/sections_test.cpp
  ${_sys}/tests/detailedtype_test.cpp
  ${_sys}/tests/service_test.cpp
  ${_sys}/tests/io_test.cpp
  ${_sys}/tests/package_test.cpp
  ${_sys}/tests/class_test.cpp
  ${_sys}/tests/agentdefinition_test.cpp
  ${_sys}/tests/snippet_test.cpp
  ${_sys}/tests/script_test.cpp
  ${_sys}/tests/requirement_test.cpp
  ${_sys}/tests/library_test.cpp
  ${_sys}/tests/conflicts_test.cpp
  ${_sys}/tests/classedits_test.cpp
  ${_sys}/tests/runningagent_test.cpp
  ${_sys}/tests/encounteredagents_test.cpp
  ${_sys}/tests/systemviewinstances_test.cpp
  ${_sys}/tests/systemviewresizablegroups_test.cpp
  ${_sys}/tests/systemview_test.cpp
  ${_sys}/tests/systemviewclassinstance_json_test.cpp
  ${_sys}/tests/systemviewlinks_test.cpp
  ${_sys}/tests/systemviewio_test.cpp
  ${_sys}/tests/systemviewtools_test.cpp
  ${_sys}/tests/systemviewclassinstance_test.cpp
  ${_sys}/tests/systemview_running_test.cpp)

# Painting of views and their PDF and SVG exports (the document handler's of the current view too),
# read back with pdftoppm, pdfinfo and the SVG renderer.
arbeloframework_add_test(arbeloframework_systemview_painting_tests SOURCES
  ${_sys}/tests/systemviewpainting_test.cpp ${_sys}/tests/librarymodel_test_support.h
  ${_dir}/tests/handlerexport_test.cpp)
if(TARGET arbeloframework_systemview_painting_tests)
  target_link_libraries(arbeloframework_systemview_painting_tests PRIVATE Qt6::Svg Qt6::Xml)
endif()

# Benchmark (not a test): building, linking, painting and exporting a view of 1,000 instances.
if(TARGET arbeloframework_systemview_painting_tests)
  add_executable(arbeloframework_systemview_painting_bench ${_sys}/bench/systemview_painting_bench.cpp)
  ruvidevi_qt_setup(arbeloframework_systemview_painting_bench)
  target_link_libraries(arbeloframework_systemview_painting_bench PRIVATE ArbeloFramework)
  target_include_directories(arbeloframework_systemview_painting_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
endif()

# Script runs through the tests' own runner, placed where the editor looks for the script runner
# relative to the test program: "<program folder>/../agents/omb/omb".
if(TARGET arbeloframework_library_model_tests)
  add_executable(arbeloframework_test_script_runner ${_sys}/tests/script_runner.cpp)
  target_link_libraries(arbeloframework_test_script_runner PRIVATE Qt6::Core)
  set_target_properties(arbeloframework_test_script_runner PROPERTIES
    OUTPUT_NAME omb RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/../agents/omb)
  arbeloframework_add_test(arbeloframework_script_run_tests
    SOURCES ${_sys}/tests/scriptrun_test.cpp
    PROGRAMS arbeloframework_test_script_runner)
endif()

# Requirements pushing verdicts to a recording HTTP server on 127.0.0.1.
if(TARGET arbeloframework_library_model_tests)
  arbeloframework_add_test(arbeloframework_requirement_server_tests
    SOURCES ${_sys}/tests/requirementserver_test.cpp
    PROGRAMS arbeloframework_http_recorder)
  target_include_directories(arbeloframework_requirement_server_tests PRIVATE ${_dir}/../global/tests)
endif()

# Running agents fed from real agents of the agent-network library on the loopback device.
if(TARGET arbeloframework_library_model_tests)
  add_executable(arbeloframework_test_definition_agent ${_sys}/tests/definition_agent.cpp)
  target_link_libraries(arbeloframework_test_definition_agent PRIVATE ruvidevi)
  arbeloframework_add_test(arbeloframework_running_agents_tests SERIAL
    SOURCES ${_sys}/tests/runningagents_network_test.cpp
    PROGRAMS arbeloframework_test_definition_agent)
endif()

# The library model's JSON readers under libFuzzer (clang, ASan and UBSan; the Qt libraries are
# the system's).
ruvidevi_add_fuzzer(fuzz_library_json SOURCES ${_sys}/fuzz/fuzz_library_json.cpp LIBS ArbeloFramework
  CORPUS ${_sys}/fuzz/corpus/fuzz_library_json)

# Benchmark of a view's links (not a test): building, lookups as loops and as parallel filters,
# clearing; see the comment at the top of the source.
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
add_executable(arbeloframework_systemview_bench ${_sys}/bench/systemview_bench.cpp)
ruvidevi_qt_setup(arbeloframework_systemview_bench)
target_link_libraries(arbeloframework_systemview_bench PRIVATE ArbeloFramework Qt6::Concurrent)

# The document's reactions to the network, against agent processes (and another editor) on the
# loopback device of a network namespace of the test's own.
if(TARGET commands_peer AND TARGET arbeloframework_library_model_tests)
  add_executable(arbeloframework_test_network_peer ${_dir}/tests/network_peer.cpp)
  ruvidevi_qt_setup(arbeloframework_test_network_peer)
  target_link_libraries(arbeloframework_test_network_peer PRIVATE ArbeloFramework)
  arbeloframework_add_test(arbeloframework_network_reactions_tests SERIAL
    SOURCES ${_dir}/tests/networkreactions_test.cpp ${_dir}/../tests/network_test_support.h
    PROGRAMS arbeloframework_test_network_peer commands_peer)
  if(TARGET arbeloframework_network_reactions_tests)
    target_link_libraries(arbeloframework_network_reactions_tests PRIVATE Ruvidevi::test_support)
    # The agent class plug-in of the plug-in tests stands for a class of agents the editor starts.
    add_dependencies(arbeloframework_network_reactions_tests arbelotest_agentclass)
    target_compile_definitions(arbeloframework_network_reactions_tests PRIVATE
      ARBELO_TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins/ruvidevi")
  endif()
endif()
