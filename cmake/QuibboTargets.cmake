# Helpers that turn a folder into a target. Sources are globbed so that a new
# file in a layer's folder joins that layer without touching the build.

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
endfunction()

# quibbo_folder_executable(NAME DIR libs...): an executable of every .cpp under DIR.
function(quibbo_folder_executable name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

