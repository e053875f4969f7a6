set(_dir ${CMAKE_CURRENT_LIST_DIR})
set(_lib ${_dir}/systemdocument/library)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/undoredo.cpp ${_dir}/undoredo.h
  ${_lib}/librarycommand.h
  ${_lib}/class/packageandclasscommands.cpp ${_lib}/class/packageandclasscommands.h
  ${_lib}/class/classmembercommands.cpp ${_lib}/class/classmembercommands.h
  ${_lib}/requirement/requirementcommands.cpp ${_lib}/requirement/requirementcommands.h
  ${_lib}/script/scriptcommands.cpp ${_lib}/script/scriptcommands.h
  ${_dir}/systemdocument/systemview/classinstancecommands.cpp
  ${_dir}/systemdocument/systemview/classinstancecommands.h
  ${_dir}/systemdocument/systemview/classinstanceiocommands.cpp
  ${_dir}/systemdocument/systemview/classinstanceiocommands.h
  ${_dir}/systemdocument/systemview/instancecommands.cpp
  ${_dir}/systemdocument/systemview/instancecommands.h
  ${_dir}/systemdocument/systemview/instancecreationcommands.cpp
  ${_dir}/systemdocument/systemview/instancecreationcommands.h
  ${_dir}/systemdocument/systemview/instancemovecommands.cpp
  ${_dir}/systemdocument/systemview/instancemovecommands.h
  ${_dir}/systemdocument/systemview/systemviewcommandlookup.h
  # Links, instance deletion, views and snippets.
  ${_dir}/systemdocument/systemview/systemviewlookup.h
  ${_dir}/systemdocument/systemview/linkcommands.cpp ${_dir}/systemdocument/systemview/linkcommands.h
  ${_dir}/systemdocument/systemview/instancedeletioncommands.cpp
  ${_dir}/systemdocument/systemview/instancedeletioncommands.h
  ${_dir}/systemdocument/systemview/systemviewcommands.cpp ${_dir}/systemdocument/systemview/systemviewcommands.h
  ${_lib}/snippet/snippetcommands.cpp ${_lib}/snippet/snippetcommands.h
  # Importing a system into a view.
  ${_dir}/systemdocument/document/importsystemcommands.cpp
  ${_dir}/systemdocument/document/importsystemcommands.h
  # The events timeline.
  ${_dir}/eventstimeline/timelinecommands.cpp ${_dir}/eventstimeline/effectcommands.cpp
  ${_dir}/eventstimeline/timelinecommands.h)

arbeloframework_add_test(arbeloframework_document_edits_tests MERGE_GROUP edits SOURCES
  ${_dir}/tests/documentedits_test_support.h
  ${_dir}/tests/undostack_test.cpp
  ${_dir}/tests/librarycommands_test.cpp
  ${_dir}/tests/documenthandler_test.cpp
  ${_dir}/tests/instancecommands_test.cpp
  ${_dir}/tests/viewedits_test.cpp
  ${_dir}/tests/importwithoutcontainer_test.cpp)

# The instance edits make tool instances with the test tool plug-in (built by the plug-ins module).
if(TARGET arbeloframework_document_edits_tests)
  add_dependencies(arbeloframework_document_edits_tests arbelotest_tool)
  target_compile_definitions(arbeloframework_document_edits_tests PRIVATE
    ARBELO_TEST_TOOL_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins/ruvidevi/tools")
endif()

# An extension keeping a note per instance, which it takes away with the instance, undoably.
set(ARBELO_TEST_EXTENSION_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins/extensions)
ruvidevi_add_editor_plugin(arbelotest_notes NO_INSTALL SOURCES ${_dir}/tests/testplugins/testnotes.cpp)
set_target_properties(arbelotest_notes PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARBELO_TEST_EXTENSION_PLUGIN_DIR})
# A snippet tool whose IOs follow its snippet's code.
set(ARBELO_TEST_SNIPPET_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins/snippets)
ruvidevi_add_editor_plugin(arbelotest_snippettool NO_INSTALL SOURCES ${_dir}/tests/testplugins/testsnippettool.cpp)
set_target_properties(arbelotest_snippettool PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARBELO_TEST_SNIPPET_PLUGIN_DIR})
# A tool of the synchro family, for the legacy import.
set(ARBELO_TEST_SYNCHRO_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins/synchro)
ruvidevi_add_editor_plugin(arbelotest_synchro NO_INSTALL SOURCES ${_dir}/tests/testplugins/testsynchro.cpp)
set_target_properties(arbelotest_synchro PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARBELO_TEST_SYNCHRO_PLUGIN_DIR})
# Importing a system into a view, dropping and pasting, in a program of its own: it loads the
# plug-ins (the built-in container among them), which the other edit tests, checking what happens
# without a container, do not.
arbeloframework_add_test(arbeloframework_document_import_tests MERGE_GROUP edits SOURCES
  ${_dir}/tests/documentedits_test_support.h
  ${_dir}/tests/importsystem_test.cpp)
if(TARGET arbeloframework_document_import_tests)
  add_dependencies(arbeloframework_document_import_tests arbelotest_tool arbelotest_notes
                   arbelotest_snippettool arbelotest_synchro)
  target_compile_definitions(arbeloframework_document_import_tests PRIVATE
    ARBELO_TEST_SYNCHRO_PLUGIN_DIR="${ARBELO_TEST_SYNCHRO_PLUGIN_DIR}"
    ARBELO_TEST_EXTENSION_PLUGIN_DIR="${ARBELO_TEST_EXTENSION_PLUGIN_DIR}"
    ARBELO_TEST_SNIPPET_PLUGIN_DIR="${ARBELO_TEST_SNIPPET_PLUGIN_DIR}"
    ARBELO_TEST_TOOL_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins/ruvidevi/tools")
endif()
