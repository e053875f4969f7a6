# The snippets: the script engine of one evaluation (customjsengine), the runner of a snippet for a
# tool instance with its log (snippetengine), and the resource bundle "snippets" (the predefined
# script of every engine, the six built-in snippets that every new library reads, under
# "/com.ruvidevi.arbelo.snippets"). The find and replace bar's images come with the snippets
# plug-in.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/customjsengine.cpp ${_dir}/customjsengine.h
  ${_dir}/snippetengine.cpp ${_dir}/snippetengine.h
  ${_dir}/snippetsmodule.cpp ${_dir}/snippetsmodule.h)
set(_builtin_snippets)
foreach(_name add multiply clock throttle debounce startstopallagents)
  set(_file ${_dir}/../document/system/snippets/${_name}.xml)
  set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS com.ruvidevi.arbelo.snippets/${_name}.xml)
  list(APPEND _builtin_snippets ${_file})
endforeach()
qt_add_resources(ArbeloFramework snippets
  PREFIX /
  BASE ${_dir}
  FILES ${_dir}/resources/javascript/customjsengine.js
        ${_builtin_snippets})

# The engine and the runner with real script engines; the service calls go to an agent process
# on the loopback device of the test's own network namespace.
add_executable(arbeloframework_snippet_service_peer ${_dir}/tests/snippet_service_peer.cpp)
target_link_libraries(arbeloframework_snippet_service_peer PRIVATE ruvidevi)
arbeloframework_add_test(arbeloframework_snippets_tests SERIAL
  SOURCES ${_dir}/tests/snippets_test.cpp ${_dir}/../tests/network_test_support.h
  PROGRAMS arbeloframework_snippet_service_peer)
if(TARGET arbeloframework_snippets_tests)
  target_link_libraries(arbeloframework_snippets_tests PRIVATE Ruvidevi::test_support)
endif()
