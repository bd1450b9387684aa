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

# Precompiled headers: the outside headers that most translation units of a
# layer pull in (JSON, Asio and Beast, GoogleTest) are parsed once per target
# instead of once per file, which is most of a clean build's time. Off when a
# compiler launcher (ccache) is set: there the cache already skips the work,
# and a build without them keeps every file's own includes honest.
set(QUIBBO_PCH_DEFAULT ON)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(QUIBBO_PCH_DEFAULT OFF)
endif()
option(QUIBBO_PCH "Precompile the heavy outside headers per target" ${QUIBBO_PCH_DEFAULT})

set(QUIBBO_PCH_STD <algorithm> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <string>
  <string_view> <unordered_map> <vector>)
set(QUIBBO_PCH_ENGINE ${QUIBBO_PCH_STD} <nlohmann/json.hpp>)
set(QUIBBO_PCH_NETWORK ${QUIBBO_PCH_ENGINE} <boost/asio/io_context.hpp> <boost/asio/ip/tcp.hpp>
  <boost/asio/steady_timer.hpp> <boost/asio/strand.hpp> <boost/beast/core.hpp> <boost/beast/http.hpp>
  <boost/beast/websocket.hpp>)
set(QUIBBO_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# quibbo_precompile(TARGET headers...): precompiles `headers` for TARGET when it
# has enough sources to repay the one extra compile.
function(quibbo_precompile target)
  if(NOT QUIBBO_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count GREATER_EQUAL 3)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
