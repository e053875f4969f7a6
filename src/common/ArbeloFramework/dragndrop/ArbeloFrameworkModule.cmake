# Drag-and-drop: instance payloads, the drag runner and the interpretation of drops on a view.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/dragndroputils.cpp ${_dir}/dragndroputils.h
  ${_dir}/dragndropmanager.cpp ${_dir}/dragndropmanager.h
  ${_dir}/dragndropitems.cpp ${_dir}/dragndropitems.h
  ${_dir}/dragndropmodule.cpp ${_dir}/dragndropmodule.h)

arbeloframework_add_test(arbeloframework_dragndrop_tests SOURCES ${_dir}/tests/dragndrop_test.cpp)
# Compiled on their own: they keep the unity batches of the modules after them as they were
# (those batches hold files with same-named helpers in anonymous namespaces).
set_source_files_properties(${_dir}/dragndroputils.cpp ${_dir}/dragndropmanager.cpp ${_dir}/dragndropmodule.cpp
  ${_dir}/dragndropitems.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
