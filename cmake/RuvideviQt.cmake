# Qt targets: the set-up every Qt target shares, the editor and its plug-ins.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(RuvideviPrograms)

# The editor and its plug-ins: see the layout in RuvideviPrograms.cmake. The plug-ins go below
# the editor's folder, where the editor looks for them: "<editor folder>/PlugIns/ruvidevi".
set(RUVIDEVI_EDITOR_OUTPUT_DIR ${RUVIDEVI_RUNTIME_OUTPUT_DIR})
set(RUVIDEVI_EDITOR_INSTALL_DIR ${RUVIDEVI_INSTALL_PRIVATE_DIR}/bin)
set(RUVIDEVI_PLUGIN_SUBDIR PlugIns/ruvidevi)

# ruvidevi_qt_setup(<target> [PCH_FROM <target>])
# What every Qt target of the project gets: moc run by CMake (AUTOMOC) and the compile-time
# measures for Qt code: precompiled headers of the Qt modules the target links (RuvideviQtPch.h),
# or, with PCH_FROM, those of another target with the same Qt modules and compile options (a test
# program of a library, for instance), which saves compiling them once more.
function(ruvidevi_qt_setup target)
  cmake_parse_arguments(ARG "" "PCH_FROM" "" ${ARGN})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  if(ARG_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/RuvideviQtPch.h)
  endif()
endfunction()

# Escapes <text> as the contents of a JSON string.
function(_ruvidevi_json_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# ruvidevi_add_editor_plugin(<name> SOURCES <files...>
#                            [METADATA <file.json>
#                             | NAME <text> VERSION <text> DESCRIPTION <text> COPYRIGHT <text>]
#                            [SUBDIR <folder>] [LIBS <libs...>] [NO_INSTALL])
# Adds the editor plug-in <name>: a Qt plug-in (a loadable module, lib<name>.so) built from the
# listed sources, linking the editor framework (ArbeloFramework::ArbeloFramework, or the target
# ArbeloFramework) and then LIBS. It is built into "<build>/bin/PlugIns/ruvidevi[/SUBDIR]" and
# installed into "<prefix>/<RUVIDEVI_INSTALL_PRIVATE_DIR>/bin/PlugIns/ruvidevi[/SUBDIR]" unless
# NO_INSTALL is given.
# The plug-in's own metadata is the JSON file METADATA, or, without it, a file <name>.json
# written from NAME (default <name>), VERSION (default "0.0.0"), DESCRIPTION and COPYRIGHT
# (default empty). Either way the plug-in class names it by its file name alone:
#   Q_PLUGIN_METADATA(IID "..." FILE "<name>.json")
function(ruvidevi_add_editor_plugin name)
  cmake_parse_arguments(ARG "NO_INSTALL" "METADATA;NAME;VERSION;DESCRIPTION;COPYRIGHT;SUBDIR"
                        "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "ruvidevi_add_editor_plugin(${name}): SOURCES is empty")
  endif()
  if(TARGET ArbeloFramework::ArbeloFramework)
    set(framework ArbeloFramework::ArbeloFramework)
  elseif(TARGET ArbeloFramework)
    set(framework ArbeloFramework)
  else()
    message(FATAL_ERROR
            "ruvidevi_add_editor_plugin(${name}): the editor framework target is not defined")
  endif()

  if(ARG_METADATA)
    get_filename_component(metadata ${ARG_METADATA} ABSOLUTE)
    if(NOT EXISTS ${metadata})
      message(FATAL_ERROR "ruvidevi_add_editor_plugin(${name}): ${ARG_METADATA} does not exist")
    endif()
  else()
    if(NOT DEFINED ARG_NAME)
      set(ARG_NAME ${name})
    endif()
    if(NOT DEFINED ARG_VERSION)
      set(ARG_VERSION 0.0.0)
    endif()
    set(json "{}")
    foreach(key name version description copyright)
      string(TOUPPER ${key} KEY)
      _ruvidevi_json_string(value "${ARG_${KEY}}")
      string(JSON json SET "${json}" ${key} "${value}")
    endforeach()
    set(metadata ${CMAKE_CURRENT_BINARY_DIR}/${name}_metadata/${name}.json)
    file(CONFIGURE OUTPUT ${metadata} CONTENT "${json}\n")
  endif()
  get_filename_component(metadata_dir ${metadata} DIRECTORY)

  add_library(${name} MODULE ${ARG_SOURCES} ${metadata})
  ruvidevi_qt_setup(${name})
  # moc looks for the metadata file beside the header and then on the include path.
  target_include_directories(${name} PRIVATE ${metadata_dir})
  target_link_libraries(${name} PRIVATE ${framework} ${ARG_LIBS})
  set(dir ${RUVIDEVI_PLUGIN_SUBDIR})
  if(ARG_SUBDIR)
    string(APPEND dir /${ARG_SUBDIR})
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${RUVIDEVI_EDITOR_OUTPUT_DIR}/${dir})
  if(NOT ARG_NO_INSTALL)
    ruvidevi_install_rpath(${name} ${RUVIDEVI_EDITOR_INSTALL_DIR}/${dir})
    install(TARGETS ${name} LIBRARY DESTINATION ${RUVIDEVI_EDITOR_INSTALL_DIR}/${dir})
  endif()
endfunction()

# ruvidevi_add_editor(<name> SOURCES <files...> [LIBS <libs...>])
# Adds the editor program <name> (a Qt program): built as <build>/bin/<name>, beside its plug-in
# folder, and installed into <prefix>/<RUVIDEVI_INSTALL_PRIVATE_DIR>/bin with the link
# <prefix>/bin/<name> to it (the editor finds its plug-ins and the agents from its real folder).
function(ruvidevi_add_editor name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  ruvidevi_qt_setup(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RUVIDEVI_EDITOR_OUTPUT_DIR})
  ruvidevi_install_rpath(${name} ${RUVIDEVI_EDITOR_INSTALL_DIR})
  install(TARGETS ${name} RUNTIME DESTINATION ${RUVIDEVI_EDITOR_INSTALL_DIR})
  ruvidevi_install_link(${CMAKE_INSTALL_BINDIR}/${name} ${RUVIDEVI_EDITOR_INSTALL_DIR}/${name})
endfunction()
