# Programs that the project ships: the command-line agents and the converter.
include_guard(GLOBAL)
include(GNUInstallDirs)

# Layout of the shipped programs, in the build tree as once installed. The editor starts a shipped
# agent <name> from "<editor folder>/../agents/<name>/<name>", so both trees keep the editor's
# folder and the agents folder side by side:
#   build tree:  <build>/bin/<editor>, <build>/bin/PlugIns/ruvidevi/..., <build>/agents/<name>/<name>
#   installed:   <prefix>/bin/<agent> and <prefix>/bin/<editor> (a link), and the project's private
#                folder <prefix>/<RUVIDEVI_INSTALL_PRIVATE_DIR> holding bin/<editor>,
#                bin/PlugIns/ruvidevi/... and agents/<name>/<name> (links to <prefix>/bin/<name>).
set(RUVIDEVI_RUNTIME_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)
set(RUVIDEVI_AGENTS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/agents)
set(RUVIDEVI_INSTALL_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/ruvidevi CACHE STRING
    "Folder (relative to the prefix) of the installed editor, its plug-ins and the agents folder")

# ruvidevi_install_rpath(<target> <install dir>)
# Installed into <install dir> (relative to the prefix) under a prefix whose library folder the
# dynamic linker does not search, <target> finds the project's shared libraries through an RPATH
# relative to its own folder ($ORIGIN/../lib...). Installed under /usr it carries no RPATH.
function(ruvidevi_install_rpath target install_dir)
  set(system_dirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
  if(NOT "${CMAKE_INSTALL_FULL_LIBDIR}" IN_LIST system_dirs)
    file(RELATIVE_PATH rel "${CMAKE_INSTALL_PREFIX}/${install_dir}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
  endif()
endfunction()

# ruvidevi_install_link(<link> <target>)
# Installs a symbolic link <link> to <target>, both relative to the prefix; the link holds the
# relative path, so the installed tree can move as a whole (DESTDIR is honoured).
function(ruvidevi_install_link link target)
  get_filename_component(link_dir ${link} DIRECTORY)
  file(RELATIVE_PATH rel /${link_dir} /${target})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    get_filename_component(link_dir \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${link_dir}\")
    message(STATUS \"Installing: \${link} -> ${rel}\")
    file(CREATE_LINK \"${rel}\" \"\${link}\" SYMBOLIC)")
endfunction()

# Sets <out> to the first of the given targets that is defined; stops the configuration when none
# is (<caller> names the call in the message).
function(_ruvidevi_first_target out caller)
  foreach(target ${ARGN})
    if(TARGET ${target})
      set(${out} ${target} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${caller}: none of the targets ${ARGN} is defined")
endfunction()

# ruvidevi_add_agent(<name> SOURCES <files...> [LIBS <libs...>] [NO_INSTALL])
# Adds the agent program <name> (one program per folder) from the listed sources. It links the
# agent library (Ruvidevi::ruvidevi, or the target ruvidevi) and then LIBS, for instance the
# agents' shared code. The program is built as <build>/agents/<name>/<name> and, unless
# NO_INSTALL is given, installed as <prefix>/bin/<name> (CMAKE_INSTALL_BINDIR) with the link
# <prefix>/<RUVIDEVI_INSTALL_PRIVATE_DIR>/agents/<name>/<name> where the editor looks for it.
# The shipped agents' names are in the global property RUVIDEVI_SHIPPED_AGENTS.
# Fuzz builds (RUVIDEVI_FUZZ) define the target but leave it out of the default build.
# Its tests name it in ruvidevi_add_gtest(... PROGRAMS <name>) to receive its path.
function(ruvidevi_add_agent name)
  cmake_parse_arguments(ARG "NO_INSTALL" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "ruvidevi_add_agent(${name}): SOURCES is empty")
  endif()
  _ruvidevi_first_target(library "ruvidevi_add_agent(${name})" Ruvidevi::ruvidevi ruvidevi)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${library} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RUVIDEVI_AGENTS_OUTPUT_DIR}/${name})
  if(RUVIDEVI_FUZZ)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(NOT ARG_NO_INSTALL)
    ruvidevi_install_rpath(${name} ${CMAKE_INSTALL_BINDIR})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    ruvidevi_install_link(${RUVIDEVI_INSTALL_PRIVATE_DIR}/agents/${name}/${name}
                          ${CMAKE_INSTALL_BINDIR}/${name})
    # The agents shipped with the editor (the editor's target "arbelo_suite" builds them).
    set_property(GLOBAL APPEND PROPERTY RUVIDEVI_SHIPPED_AGENTS ${name})
  endif()
endfunction()
