# The browser build (emcmake): the libraries come from scripts/web-libs as
# static archives under STEEL_WEB_PREFIX, linked by path, because naming them
# to emscripten (-sUSE_SDL=2, -lSDL2_mixer) asks for its ports, which cannot
# be fetched here.
set(STEEL_WEB_PREFIX "" CACHE PATH "Prefix that scripts/web-libs built the browser libraries into")
if(NOT EXISTS "${STEEL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "STEEL_WEB_PREFIX (${STEEL_WEB_PREFIX}) holds no browser libraries: run scripts/web-libs")
endif()
set(P ${STEEL_WEB_PREFIX})

function(steel_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS" ${ARGN})
  foreach(lib ${A_LIBS})
    if(NOT EXISTS ${lib})
      message(FATAL_ERROR "browser library missing: ${lib} (run scripts/web-libs)")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}"
                        INTERFACE_LINK_LIBRARIES "${A_LIBS}")
endfunction()

steel_web_library(ZLIB::ZLIB INCLUDE ${P}/include LIBS ${P}/lib/libz.a)
steel_web_library(PkgConfig::SDL2 INCLUDE ${P}/include/SDL2 LIBS ${P}/lib/libSDL2.a)
steel_web_library(PkgConfig::SDL2_MIXER INCLUDE ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_mixer.a ${P}/lib/libSDL2.a)
steel_web_library(PkgConfig::SDL2_TTF INCLUDE ${P}/include/SDL2
                  LIBS ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a ${P}/lib/libSDL2.a)
steel_web_library(PkgConfig::SPNG INCLUDE ${P}/include LIBS ${P}/lib/libspng_static.a ${P}/lib/libz.a)
steel_web_library(pugixml::pugixml INCLUDE ${P}/include LIBS ${P}/lib/libpugixml.a)
steel_web_library(nlohmann_json::nlohmann_json INCLUDE ${P}/include)

# Debian's emscripten 3.1.6 ships a libc++ with only the Coroutines TS header.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine STEEL_HAVE_COROUTINE_HEADER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT STEEL_HAVE_COROUTINE_HEADER)
  include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
endif()

# Exceptions stay on: the game catches a few (bad stored values, bad files).
# The sequences' coroutines hand over to each other by tail calls, which
# WebAssembly has as a feature of its own (every current browser runs it).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

function(steel_web_page target)
  # Only the packed folders go into the page's data file.
  file(STRINGS ${PROJECT_SOURCE_DIR}/assets/packed.txt packed REGEX "^[^#]")
  set(preload)
  foreach(dir ${packed})
    # SHELL: keeps the repeated option from being folded into one.
    list(APPEND preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/${dir}@/assets/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES SUFFIX ".html" OUTPUT_NAME index)
  target_link_options(${target} PRIVATE
      -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
      -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0 -sENVIRONMENT=web
      # SDL's audio calls these helpers of emscripten's, which only its own
      # SDL port would pull in (listed in a file: a '$' does not survive the
      # build tool's quoting).
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-funcs.json
      --shell-file ${PROJECT_SOURCE_DIR}/web/shell.html ${preload})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html)
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/icons/icon_64.png $<TARGET_FILE_DIR:${target}>/icon.png)
endfunction()
