set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/undoredo.cpp ${_dir}/undoredo.h
  ${_dir}/systemdocument/library/class/classcommands.cpp ${_dir}/systemdocument/library/class/classcommands.h
  ${_dir}/systemdocument/systemview/classinstancecommands.cpp
  ${_dir}/systemdocument/systemview/classinstancecommands.h)
