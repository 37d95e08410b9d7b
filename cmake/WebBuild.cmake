# Browser builds with Emscripten: libraries from the cache scripts/web-deps fills, compile and link settings.
if(NOT BRIVOLT_WEB_DEPS)
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/web-deps" --prefix
                  OUTPUT_VARIABLE BRIVOLT_WEB_DEPS RESULT_VARIABLE web_deps_result
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT web_deps_result EQUAL 0)
    message(FATAL_ERROR "The browser libraries are not built yet: run scripts/web-deps")
  endif()
endif()
message(STATUS "Browser libraries: ${BRIVOLT_WEB_DEPS}")

# The toolchain searches only its own sysroot; the cache prefix is searched the same way, first. The sysroot
# also holds configs for Emscripten's downloading SDL ports, which must never be the ones found.
list(PREPEND CMAKE_FIND_ROOT_PATH "${BRIVOLT_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${BRIVOLT_WEB_DEPS}")
set(SDL2_DIR "${BRIVOLT_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "SDL2 built by scripts/web-deps" FORCE)
set(SDL2_ttf_DIR "${BRIVOLT_WEB_DEPS}/lib/cmake/SDL2_ttf" CACHE PATH "SDL2_ttf built by scripts/web-deps" FORCE)
# A static-only SDL2_ttf names its target SDL2_ttf::SDL2_ttf-static; the engine links the usual name.
find_package(SDL2_ttf REQUIRED)
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
  target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2_ttf::SDL2_ttf-static)
endif()

# Build-time tools are built for node and run by it, with Emscripten's output working under this node.
find_program(BRIVOLT_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;NODE_OPTIONS=--no-experimental-fetch;${BRIVOLT_NODE}")
set(BRIVOLT_TOOL_LINK_OPTIONS -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# Tests and benchmarks run on the build machine only.
set(BRIVOLT_TESTS OFF CACHE BOOL "Build tests" FORCE)
set(BRIVOLT_BENCH OFF CACHE BOOL "Build benchmarks" FORCE)

# The engine reports missing objects and bad content with exceptions: WebAssembly's own exception
# handling by default (smaller and faster code), or Emscripten's JavaScript-based one for old browsers.
set(BRIVOLT_WEB_EXCEPTIONS "wasm" CACHE STRING "Exception handling in the browser build: wasm or js")
set_property(CACHE BRIVOLT_WEB_EXCEPTIONS PROPERTY STRINGS wasm js)
if(BRIVOLT_WEB_EXCEPTIONS STREQUAL "wasm")
  target_compile_options(brivolt_options INTERFACE -fwasm-exceptions)
  target_link_options(brivolt_options INTERFACE -fwasm-exceptions)
else()
  target_compile_options(brivolt_options INTERFACE -fexceptions)
  target_link_options(brivolt_options INTERFACE -fexceptions)
endif()

# emcc runs its JavaScript optimiser under node, which finds Debian's acorn only through NODE_PATH; the
# page's link also runs the closure compiler that scripts/web-deps installs into web/closure.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
             "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EM_CLOSURE_COMPILER=${CMAKE_SOURCE_DIR}/web/closure/run")

# Older Emscripten releases ship a C++ library without <coroutine> and std::bit_cast; the compat folder
# supplies both.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_include_file_cxx(coroutine BRIVOLT_HAVE_STD_COROUTINE)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT BRIVOLT_HAVE_STD_COROUTINE)
  target_include_directories(brivolt_options SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/cmake/web-compat")
endif()
