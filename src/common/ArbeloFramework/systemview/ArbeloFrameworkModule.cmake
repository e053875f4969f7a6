# The system view editor: the workspace's manager, and (outside the fuzz build) the Qt Quick items
# of the workspace and the QML module "Arbelo.SystemView" 1.0 (SystemViewModule). The QML files are
# compiled to byte code once, at build time, by a QML module of their own (a static library linked
# whole into the framework); they lie in the resources under "qrc:/qml/Arbelo/SystemView/".
set(_dir ${CMAKE_CURRENT_LIST_DIR})
target_sources(ArbeloFramework PRIVATE
  ${_dir}/systemviewmanager.cpp ${_dir}/systemviewmanager.h ${_dir}/systemviewmanager_creation.cpp
  ${_dir}/systemviewcopylinksmode.h
  ${_dir}/systemviewscenestate.cpp ${_dir}/systemviewscenestate.h
  ${_dir}/systemviewmanager_geometry.cpp ${_dir}/systemviewmanager_edits.cpp
  ${_dir}/systemviewmanager_clipboard.cpp ${_dir}/systemviewmanager_selection.cpp)
# Compiled on their own: they keep the unity batches of the modules after them as they were.
set_source_files_properties(${_dir}/systemviewmanager_edits.cpp ${_dir}/systemviewmanager_clipboard.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

if(NOT RUVIDEVI_FUZZ)
  target_sources(ArbeloFramework PRIVATE
    ${_dir}/systemviewmodule.cpp ${_dir}/systemviewmodule.h
    ${_dir}/systemviewlinkgeometry.cpp ${_dir}/systemviewlinkgeometry.h
    ${_dir}/pointgrid.cpp ${_dir}/pointgrid.h
    ${_dir}/workspaceplane.cpp ${_dir}/workspaceplane.h
    ${_dir}/workspacedroparea.cpp ${_dir}/workspacedroparea.h
    ${_dir}/systemviewinstancepainter.cpp ${_dir}/systemviewinstancepainter.h
    ${_dir}/instancerootitems.cpp ${_dir}/instancerootitems.h
    ${_dir}/instanceframe.cpp ${_dir}/instanceframe.h
    ${_dir}/instanceframes.cpp ${_dir}/instanceframes.h
    ${_dir}/viewcontainers.cpp ${_dir}/viewcontainers.h
    ${_dir}/zoomloader.cpp ${_dir}/zoomloader.h
    ${_dir}/horizontalgradientbar.cpp ${_dir}/horizontalgradientbar.h
    ${_dir}/viewportfilters.cpp ${_dir}/viewportfilters.h
    ${_dir}/systemviewresources.cpp)

  file(GLOB_RECURSE _systemview_qml CONFIGURE_DEPENDS ${_dir}/qml/*.qml)
  foreach(_file IN LISTS _systemview_qml)
    file(RELATIVE_PATH _name ${_dir}/qml ${_file})
    set_source_files_properties(${_file} PROPERTIES QT_RESOURCE_ALIAS ${_name})
  endforeach()
  set_source_files_properties(${_dir}/qml/SystemViewTheme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  qt_add_library(ArbeloSystemViewQml STATIC)
  ruvidevi_qt_setup(ArbeloSystemViewQml)
  set_target_properties(ArbeloSystemViewQml PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  # The bundle holds no qmldir (the module registers its types itself); the byte-code compiler
  # still reads one in the module's folder of the build, which names the module only.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qml/Arbelo/SystemView/qmldir "module Arbelo.SystemView\n")
  qt_add_qml_module(ArbeloSystemViewQml
    URI Arbelo.SystemView
    VERSION 1.0
    RESOURCE_PREFIX /qml
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qml/Arbelo/SystemView
    NO_PLUGIN
    NO_GENERATE_QMLTYPES
    NO_GENERATE_QMLDIR
    QML_FILES ${_systemview_qml})
  target_link_libraries(ArbeloFramework PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,ArbeloSystemViewQml>")

  # The tiles of the hatch pattern (SeamlessHatchPattern), drawn by resources/hatchtiles.cmake when
  # the build is configured: dark stripes for an agent that is on, light ones otherwise.
  include(${_dir}/resources/hatchtiles.cmake)
  set(_hatch_dir ${CMAKE_CURRENT_BINARY_DIR}/systemview_resources/svg)
  systemview_write_hatch_tile(${_hatch_dir}/dark-hatch-pattern.svg "#1c1d26" 0.45)
  systemview_write_hatch_tile(${_hatch_dir}/light-hatch-pattern.svg "#ffffff" 0.35)
  qt_add_resources(ArbeloSystemViewQml systemview_hatch_tiles PREFIX /resources/svg BASE ${_hatch_dir}
    FILES ${_hatch_dir}/dark-hatch-pattern.svg ${_hatch_dir}/light-hatch-pattern.svg)

  # The module's program: tables of the geometry, the plane and the grid, the manager's edits, and
  # the workspace in a real window with real input (a private X server with Mesa's OpenGL).
  if(RUVIDEVI_BUILD_TESTS)
    add_executable(arbeloframework_systemview_tests ${ARBELOFRAMEWORK_TEST_MAIN}
      ${_dir}/tests/systemview_test_support.h
      ${_dir}/tests/systemview_network_test_support.h
      ${_dir}/tests/systemviewgeometry_test.cpp
      ${_dir}/tests/systemviewmanager_test.cpp
      ${_dir}/tests/systemviewwindow_test.cpp
      ${_dir}/tests/systemviewpalettelog_test.cpp
      ${_dir}/tests/systemviewitems_test.cpp
      ${_dir}/tests/systemviewpalettes_test.cpp
      ${_dir}/tests/systemviewtheme_test.cpp
      ${_dir}/tests/xtest_input.cpp ${_dir}/tests/xtest_input.h
      ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render/x11_test_input.cpp)
    ruvidevi_qt_setup(arbeloframework_systemview_tests)
    # The mouse and keyboard of the private X server, through its test extension; its X headers
    # are kept out of the unity batches.
    pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst x11)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render/x11_test_input.cpp
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    target_include_directories(arbeloframework_systemview_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/internal/ZkQuick/tests/render)
    target_link_libraries(arbeloframework_systemview_tests PRIVATE PkgConfig::XTST)
    # The test tool plug-in, which opens text files dropped on the window.
    add_dependencies(arbeloframework_systemview_tests arbelotest_tool)
    # The editor's popups that answer the manager's refusals and questions (its main content shows
    # them), read from their sources.
    target_compile_definitions(arbeloframework_systemview_tests PRIVATE
      ARBELO_TEST_PLUGIN_DIR="${ARBELO_TEST_PLUGIN_DIR}"
      ARBELO_APP_POPUPS_DIR="${PROJECT_SOURCE_DIR}/src/app/qml/Popups")
    # Two agents of the document's network peer program on the loopback device of the test's own
    # network namespace, linked by a drag in the workspace.
    if(TARGET arbeloframework_test_network_peer)
      add_dependencies(arbeloframework_systemview_tests arbeloframework_test_network_peer)
      target_compile_definitions(arbeloframework_systemview_tests PRIVATE
        ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH="$<TARGET_FILE:arbeloframework_test_network_peer>")
      target_link_libraries(arbeloframework_systemview_tests PRIVATE Ruvidevi::test_support)
    endif()
    # The clock agent, started twice with other options under one name (its folder comes after
    # this one: the target is known when the build is generated).
    if(RUVIDEVI_BUILD_AGENTS)
      add_dependencies(arbeloframework_systemview_tests ombTime)
      target_compile_definitions(arbeloframework_systemview_tests PRIVATE
        ARBELOFRAMEWORK_TEST_OMBTIME_PATH="$<TARGET_FILE:ombTime>")
    endif()
    target_include_directories(arbeloframework_systemview_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests
      ${_dir}/tests ${CMAKE_CURRENT_SOURCE_DIR}/undoredo/tests)
    target_link_libraries(arbeloframework_systemview_tests PRIVATE ArbeloFramework Qt6::Test GTest::gtest)
    add_test(NAME arbeloframework_systemview_tests
             COMMAND ${RUVIDEVI_TEST_GUARD} ${RUVIDEVI_RUN_WITH_XVFB}
                     $<TARGET_FILE:arbeloframework_systemview_tests>)
    set_tests_properties(arbeloframework_systemview_tests PROPERTIES TIMEOUT 180 LABELS "arbeloframework;render")
  endif()

  # Frame times dragging and panning a large view in a window (not a test): arbeloframework_workspace_bench
  add_executable(arbeloframework_workspace_bench ${_dir}/bench/workspace_bench.cpp)
  ruvidevi_qt_setup(arbeloframework_workspace_bench)
  target_link_libraries(arbeloframework_workspace_bench PRIVATE ArbeloFramework Qt6::Test)
  target_include_directories(arbeloframework_workspace_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
endif()
