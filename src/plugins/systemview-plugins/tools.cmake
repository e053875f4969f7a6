# The system-view tool plug-ins: observer, branch, text, microphone, timer, event, counter, script,
# speaker, start and end of a simulation. Each is one plug-in library (<Folder>/<stem>.cpp holds the
# plug-in class) over an object library of its controller and helpers, so that the one test program
# of the tools builds the same code with the plug-in classes compiled as static plug-ins.
set(_tools_dir ${CMAKE_CURRENT_LIST_DIR})
find_package(Qt6 COMPONENTS Xml Quick Svg Test Widgets)
find_package(Qt6 QUIET COMPONENTS Multimedia)
find_package(Protobuf)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TOOLS_CZMQ REQUIRED IMPORTED_TARGET libczmq)

add_library(toolcommon_core OBJECT ${_tools_dir}/ToolCommon/toolcommon.cpp ${_tools_dir}/ToolCommon/toolcommon.h)
ruvidevi_qt_setup(toolcommon_core)
set_target_properties(toolcommon_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(toolcommon_core PUBLIC ArbeloFramework)

set_property(GLOBAL PROPERTY RUVIDEVI_TOOL_PLUGINS "")

# tool_plugin(<target> <Folder> <plug-in stem> NAME <name> [DESCRIPTION <text>] [QML_FOLDER <name>]
#             CORE <files...> [LIBS <libs...>])
# The QML files of <Folder>/qml are resources under qrc:/qml/<QML_FOLDER, by default Folder>/.
function(tool_plugin target folder stem)
  cmake_parse_arguments(ARG "" "NAME;DESCRIPTION;QML_FOLDER" "CORE;LIBS" ${ARGN})
  if(NOT ARG_QML_FOLDER)
    set(ARG_QML_FOLDER ${folder})
  endif()
  set(dir ${_tools_dir}/${folder})
  list(TRANSFORM ARG_CORE PREPEND ${dir}/)
  add_library(${target}_core OBJECT ${ARG_CORE})
  ruvidevi_qt_setup(${target}_core)
  set_target_properties(${target}_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target}_core PUBLIC ArbeloFramework ${ARG_LIBS})
  target_include_directories(${target}_core PUBLIC ${_tools_dir}/ToolCommon ${dir})
  ruvidevi_add_editor_plugin(${target} NAME "${ARG_NAME}" DESCRIPTION "${ARG_DESCRIPTION}"
    COPYRIGHT "Copyright the Ruvidevi authors"
    SOURCES ${dir}/${stem}.cpp ${dir}/${stem}.h $<TARGET_OBJECTS:${target}_core> $<TARGET_OBJECTS:toolcommon_core>
    LIBS ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${_tools_dir}/ToolCommon ${dir})
  file(GLOB qml CONFIGURE_DEPENDS ${dir}/qml/*.qml)
  foreach(file ${qml})
    get_filename_component(name ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS qml/${ARG_QML_FOLDER}/${name})
  endforeach()
  if(qml)
    qt_add_resources(${target} tool_${folder} PREFIX / FILES ${qml})
  endif()
  set_property(GLOBAL APPEND PROPERTY RUVIDEVI_TOOL_PLUGINS "${target}|${folder}|${stem}")
endfunction()

tool_plugin(startsimuplug StartSimu startsimu_plugin NAME StartSimu CORE startsimucontroller.cpp startsimucontroller.h)
tool_plugin(endsimuplug EndSimu endsimu_plugin NAME EndSimu CORE endsimucontroller.cpp endsimucontroller.h)
tool_plugin(counterplug Counter counter_plugin NAME Counter CORE countercontroller.cpp countercontroller.h)
tool_plugin(timerplug Timer timer_plugin NAME Timer CORE timercontroller.cpp timercontroller.h)
tool_plugin(branchplug Branch branch_plugin NAME Branch
  CORE branchcontroller.cpp branchcontroller.h branchitem.cpp branchitem.h LIBS Qt6::Quick)
tool_plugin(eventtoolplug EventTool eventTool_plugin NAME EventPlugin DESCRIPTION "Plugin adding the event tool"
  QML_FOLDER Event CORE eventcontroller.cpp eventcontroller.h)
tool_plugin(ombplug Omb omb_plugin NAME Omb CORE ombinstancecontroller.cpp ombinstancecontroller.h)
tool_plugin(textplug Text text_plugin NAME Text
  CORE textcontroller.cpp textcontroller.h textcommands.cpp textcommands.h)
include(${_tools_dir}/Observer/decoders.cmake)
tool_plugin(observerplug Observer observer_plugin NAME Observer
  CORE observercontroller.cpp observercontroller.h observerdecoders.cpp observedvalue.cpp observedvalue.h
       observerpainting.cpp
  LIBS observerdecoders)
if(TARGET Qt6::Multimedia)
  tool_plugin(microphoneplug Microphone microphone_plugin NAME Microphone DESCRIPTION "Tool simulating a push to talk."
    CORE microphonecontroller.cpp microphonecontroller.h LIBS Qt6::Multimedia)
  tool_plugin(speakerplug Speaker speaker_plugin NAME Speaker
    CORE speakercontroller.cpp speakercontroller.h LIBS Qt6::Multimedia)
endif()

include(${_tools_dir}/tests/tools/tools.cmake)

# Figures of the observer fed protobuf values (not a test; scripts/bench.sh observer).
if(RUVIDEVI_BUILD_TESTS AND NOT RUVIDEVI_FUZZ)
  add_executable(observer_bench ${_tools_dir}/bench/observer_bench.cpp
    ${_tools_dir}/Observer/observer_plugin.cpp ${_tools_dir}/Observer/observer_plugin.h)
  ruvidevi_qt_setup(observer_bench)
  target_include_directories(observer_bench PRIVATE ${_tools_dir} ${CMAKE_CURRENT_BINARY_DIR}/observerplug_metadata)
  target_compile_definitions(observer_bench PRIVATE QT_STATICPLUGIN)
  target_link_libraries(observer_bench PRIVATE observerplug_core toolcommon_core Qt6::Quick Qt6::Widgets)
  file(GLOB _observer_qml ${_tools_dir}/Observer/qml/*.qml)
  qt_add_resources(observer_bench bench_observer PREFIX / FILES ${_observer_qml})
endif()
