# External imports: the requirements server's client with the import of a project's
# specifications, and the SysML v2 import through the converter program.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6Keychain REQUIRED)
target_sources(ArbeloFramework PRIVATE
  ${_dir}/sysmlv2.cpp ${_dir}/sysmlv2.h
  ${_dir}/visure.cpp ${_dir}/visure.h
  ${_dir}/visureproject.cpp ${_dir}/visureproject.h)
target_link_libraries(ArbeloFramework PRIVATE Qt6Keychain::Qt6Keychain)
# The sign-in and project popup, "qrc:/qml/Visure/VisurePopup.qml".
qt_add_resources(ArbeloFramework visure PREFIX /qml/Visure BASE ${_dir}/qml FILES ${_dir}/qml/VisurePopup.qml)
# Compiled on their own: the unity batches of the modules after this one stay as they were.
set_source_files_properties(${_dir}/sysmlv2.cpp ${_dir}/visureproject.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# The client and the import against a scripted requirements server of our own (python3, on
# 127.0.0.1), the password against a keyring daemon on a private D-Bus; the SysML v2 import with
# the real converter (when it is built) and stub converters; the sign-in and project popup in a window.
arbeloframework_add_test(arbeloframework_visure_tests SERIAL XVFB SHARDS 2
  SOURCES ${_dir}/tests/visure_test.cpp ${_dir}/tests/visureproject_test.cpp ${_dir}/tests/sysmlv2_test.cpp
          ${_dir}/tests/visure_test_support.h)
if(TARGET arbeloframework_visure_tests)
  # The popup is tested in a window, under the program's own X server.
  target_include_directories(arbeloframework_visure_tests PRIVATE
    ${_dir}/../ui/tests ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests)
  target_compile_definitions(arbeloframework_visure_tests PRIVATE
    VISURE_TEST_SERVER="${_dir}/tests/visure_server.py"
    SYSML_FIXTURES="${PROJECT_SOURCE_DIR}/agents/internal/ombSysML/src/tests/fixtures"
    OMBSYML_PATH="$<$<TARGET_EXISTS:ombSysML>:$<TARGET_FILE:ombSysML>>")
  # The converter is defined later (agents/): the dependency is added once every target exists.
  function(_arbeloframework_visure_tests_converter)
    if(TARGET ombSysML)
      add_dependencies(arbeloframework_visure_tests ombSysML)
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _arbeloframework_visure_tests_converter)
endif()

# Importing 10,000 items in 50 specifications from the scripted server, beside a plain JSON parse
# of the same replies (not a test; scripts/bench.sh visure).
if(NOT RUVIDEVI_FUZZ)
  add_executable(arbeloframework_visure_bench ${_dir}/bench/visure_bench.cpp)
  ruvidevi_qt_setup(arbeloframework_visure_bench)
  target_link_libraries(arbeloframework_visure_bench PRIVATE ArbeloFramework Qt6::Test Ruvidevi::test_support)
  target_include_directories(arbeloframework_visure_bench PRIVATE ${_dir}/tests ${_dir}/../tests)
  target_compile_definitions(arbeloframework_visure_bench PRIVATE VISURE_TEST_SERVER="${_dir}/tests/visure_server.py")
endif()
