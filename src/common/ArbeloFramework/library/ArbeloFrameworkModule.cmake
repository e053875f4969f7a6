set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/librarymodule.cpp ${_dir}/librarymodule.h
  ${_dir}/qmlsearchsortfilterproxymodel.cpp ${_dir}/qmlsearchsortfilterproxymodel.h)

arbeloframework_add_test(arbeloframework_library_module_tests SOURCES ${_dir}/tests/librarymodule_test.cpp)
