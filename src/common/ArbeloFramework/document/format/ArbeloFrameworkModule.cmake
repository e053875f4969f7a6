# The ".ombsystem" file: writing and reading a whole document, the readers of its library sections,
# the repair of imported system JSON.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/platformimport.cpp ${_dir}/platformimport.h
  ${_dir}/systemdocumentfile.cpp ${_dir}/systemdocumentfile.h
  ${_dir}/systemdocumenthelpers.h
  ${_dir}/systemdocumenthelpers_fix.cpp
  ${_dir}/systemdocumenthelpers_parsing.cpp
  ${_dir}/systemdocumenthelpers_views.cpp)

arbeloframework_add_test(arbeloframework_document_format_tests SOURCES
  ${_dir}/tests/format_test_support.h ${_dir}/../system/tests/librarymodel_test_support.h
  ${_dir}/tests/librarysections_test.cpp
  ${_dir}/tests/platformimport_test.cpp
  ${_dir}/tests/repair_test.cpp
  ${_dir}/tests/systemdocumentfile_test.cpp
  ${_dir}/tests/systemviews_test.cpp)

# The document reader under libFuzzer.
ruvidevi_add_fuzzer(fuzz_system_document SOURCES ${_dir}/fuzz/fuzz_system_document.cpp LIBS ArbeloFramework
  CORPUS ${_dir}/fuzz/corpus/fuzz_system_document)

# Opening and saving documents of growing size (not a test; scripts/bench.sh system).
if(NOT RUVIDEVI_FUZZ)
  add_executable(arbeloframework_document_bench ${_dir}/bench/document_bench.cpp)
  ruvidevi_qt_setup(arbeloframework_document_bench)
  target_link_libraries(arbeloframework_document_bench PRIVATE ArbeloFramework)
endif()
