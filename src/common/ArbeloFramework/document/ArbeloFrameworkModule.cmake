# The document module: the document handler and the library model (document/system/).
set(_dir ${CMAKE_CURRENT_LIST_DIR})
set(_sys ${_dir}/system)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/documentmodule.cpp ${_dir}/documentmodule.h
  ${_dir}/documentproperties.h ${_dir}/jsondocumenterror.h
  ${_dir}/systemdocumenthandler.cpp ${_dir}/systemdocumenthandler.h
  ${_sys}/agentdefinition.cpp ${_sys}/agentdefinition.h
  ${_sys}/class.cpp ${_sys}/class.h
  ${_sys}/detailedtype.cpp ${_sys}/detailedtype.h
  ${_sys}/documentsection.cpp ${_sys}/documentsection.h
  ${_sys}/freename.h
  ${_sys}/io.cpp ${_sys}/io.h
  ${_sys}/packageorelement.cpp ${_sys}/packageorelement.h
  ${_sys}/service.cpp ${_sys}/service.h)

arbeloframework_add_test(arbeloframework_library_model_tests SOURCES
  ${_sys}/tests/librarymodel_test_support.h
  ${_sys}/tests/names_test.cpp
  ${_sys}/tests/sections_test.cpp
  ${_sys}/tests/detailedtype_test.cpp
  ${_sys}/tests/service_test.cpp
  ${_sys}/tests/io_test.cpp
  ${_sys}/tests/package_test.cpp
  ${_sys}/tests/class_test.cpp
  ${_sys}/tests/agentdefinition_test.cpp)
