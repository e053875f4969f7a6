# Programs that the project ships: the command-line agents and the converter.
include_guard(GLOBAL)
include(GNUInstallDirs)

# Every shipped program lands in <build>/bin, so that the programs can find each other (and
# tests can run them) the way they are laid out once installed.
set(RUVIDEVI_RUNTIME_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)

# ruvidevi_install_rpath(<target> <install dir>)
# Installed under a prefix whose library folder the dynamic linker does not search, <target>
# finds the project's shared libraries through an RPATH relative to its own folder
# ($ORIGIN/../lib/...). Installed under /usr it carries no RPATH.
function(ruvidevi_install_rpath target install_dir)
  list(FIND CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" system_dir)
  if(system_dir EQUAL -1)
    file(RELATIVE_PATH rel "${CMAKE_INSTALL_PREFIX}/${install_dir}" "${CMAKE_INSTALL_FULL_LIBDIR}")
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
  endif()
endfunction()

# ruvidevi_add_agent(<name> SOURCES <files...> [LIBS <libs...>] [NO_INSTALL])
# Adds the agent program <name> (one program per folder) from the listed sources. It links the
# agent library (Ruvidevi::ruvidevi, or the target ruvidevi) and then LIBS, for instance the
# agents' shared code. The program is built into <build>/bin and installed into
# <prefix>/bin (CMAKE_INSTALL_BINDIR) unless NO_INSTALL is given. Fuzz builds (RUVIDEVI_FUZZ)
# define the target but leave it out of the default build.
# Its tests name it in ruvidevi_add_gtest(... PROGRAMS <name>) to receive its path.
function(ruvidevi_add_agent name)
  cmake_parse_arguments(ARG "NO_INSTALL" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "ruvidevi_add_agent(${name}): SOURCES is empty")
  endif()
  if(TARGET Ruvidevi::ruvidevi)
    set(library Ruvidevi::ruvidevi)
  elseif(TARGET ruvidevi)
    set(library ruvidevi)
  else()
    message(FATAL_ERROR "ruvidevi_add_agent(${name}): the library target ruvidevi is not defined")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${library} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RUVIDEVI_RUNTIME_OUTPUT_DIR})
  if(RUVIDEVI_FUZZ)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  if(NOT ARG_NO_INSTALL)
    ruvidevi_install_rpath(${name} ${CMAKE_INSTALL_BINDIR})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
