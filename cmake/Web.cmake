# The browser build (emscripten). scripts/web builds the libraries into a prefix of their own
# (SHELFPOP_WEB_PREFIX) and configures with emcmake; this file gives them the same target names
# the desktop build gets from find_package, so the rest of the build reads the same.
set(SHELFPOP_WEB_PREFIX "" CACHE PATH "where scripts/web installed the emscripten libraries")
if(NOT EXISTS "${SHELFPOP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SHELFPOP_WEB_PREFIX (${SHELFPOP_WEB_PREFIX}) holds no emscripten libraries; build with scripts/web")
endif()
set(_web ${SHELFPOP_WEB_PREFIX})

# Everything shares one memory with the worker threads.
add_compile_options(-pthread)
add_link_options(-pthread)

# Header-only libraries come from the host's Debian packages; only their own folders are
# copied, so no host system header gets in front of the emscripten ones.
set(_hostinc ${CMAKE_BINARY_DIR}/host-include)
file(COPY /usr/include/nlohmann /usr/include/CLI DESTINATION ${_hostinc})

function(_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(A "" "" "INC;LIBS;OPTS" ${ARGN})
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INC}"
    INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_OPTIONS "${A_OPTS}")
endfunction()

_web_lib(nlohmann_json::nlohmann_json INC ${_hostinc})
_web_lib(CLI11::CLI11 INC ${_hostinc})
_web_lib(Threads::Threads)
_web_lib(SQLite::SQLite3 INC ${_web}/include LIBS ${_web}/lib/libsqlite3.a)
_web_lib(SDL2::SDL2 INC "${_web}/include/SDL2;${_web}/include" LIBS ${_web}/lib/libSDL2.a)
_web_lib(SDL2_ttf::SDL2_ttf INC "${_web}/include/SDL2" LIBS "${_web}/lib/libSDL2_ttf.a;${_web}/lib/libfreetype.a;${_web}/lib/libpng16.a;${_web}/lib/libz.a")
_web_lib(SDL2_image::SDL2_image INC "${_web}/include/SDL2" LIBS ${_web}/lib/libSDL2_image.a)
_web_lib(PkgConfig::CAIRO INC "${_web}/include/cairo;${_web}/include/pixman-1"
  LIBS "${_web}/lib/libcairo.a;${_web}/lib/libpixman-1.a;${_web}/lib/libpng16.a;${_web}/lib/libz.a")
# The page's own fetch carries the web requests.
_web_lib(CURL::libcurl)

# The small gaps of this toolchain's C++ library, filled in one header every source sees.
add_compile_options(-include ${CMAKE_SOURCE_DIR}/src/platform/web/Compat.h
  -isystem ${CMAKE_SOURCE_DIR}/src/platform/web/include -Wno-deprecated-experimental-coroutine)

function(shelfpop_web_executable target)
  set(_data ${CMAKE_BINARY_DIR}/packed)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_shelfpop_web_run_line\",\"_shelfpop_web_back\",\"_free\",\"_htons\",\"_ntohs\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"cwrap\",\"FS\",\"UTF8ToString\",\"stringToUTF8\",\"lengthBytesUTF8\"]"
    # SDL's audio with threads needs these JavaScript helpers (a file: the names hold '$').
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/library-funcs.json
    --pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js
    --preload-file ${_data}@/)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js)
endfunction()
