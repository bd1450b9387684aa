# Helpers that turn a folder into a target. Sources are globbed so that a new
# file in a layer's folder joins that layer without touching the build.

# Unity builds: the files of one folder are compiled together, a few at a time.
# The heavy headers (JSON, Asio, Beast, GoogleTest) are then parsed, and their
# inline code optimised, once per group instead of once per file, which about
# halves a clean build. Groups follow the first folder level under the target's
# folder, so a new file regroups only the files of its own folder. Two files of
# one folder that define the same name in their anonymous namespaces cannot
# share a group: quibbo_unity_alone() compiles one of them on its own.
# -DQUIBBO_UNITY=OFF compiles file by file, which rebuilds one edited file faster.
option(QUIBBO_UNITY "Compile the files of a folder in groups (unity build)" ON)
set(QUIBBO_UNITY_GROUP_SIZE 8 CACHE STRING "Files per unity group")

# quibbo_unity_alone(FILE...): these files (relative to the current folder) are
# compiled on their own. Call it before the target is made.
function(quibbo_unity_alone)
  foreach(file IN LISTS ARGN)
    set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# quibbo_unity_groups(TARGET DIR): groups the target's sources under DIR.
function(quibbo_unity_groups target dir)
  if(NOT QUIBBO_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  foreach(source IN LISTS sources)
    get_source_file_property(alone "${source}" SKIP_UNITY_BUILD_INCLUSION)
    if(alone OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE relative)
    string(REGEX MATCH "^[^/]+/" folder "${relative}")
    string(MAKE_C_IDENTIFIER "${target}_${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR group "${count_${key}} / ${QUIBBO_UNITY_GROUP_SIZE}")
    set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "${key}${group}")
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
endfunction()

# quibbo_folder_library(NAME DIR [EXCLUDE regex...]): a static library of every
# .cpp under DIR (recursively). A folder without sources yet still makes a
# library (from an empty generated file), so the layers link the same way.
function(quibbo_folder_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT sources)
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${empty}" "// ${name} has no sources yet.\n")
    set(sources "${empty}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  quibbo_unity_groups(${name} "${dir}")
endfunction()

# quibbo_folder_executable(NAME DIR libs...): an executable of every .cpp under DIR.
function(quibbo_folder_executable name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN})
  quibbo_unity_groups(${name} "${dir}")
endfunction()

