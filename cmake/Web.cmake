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
  # Its compiler then finds the coroutine names in std::experimental and says
  # at every coroutine that a later LLVM will not: true, and not ours to mend.
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()

# Exceptions stay on: the game catches a few (bad stored values, bad files).
# The sequences' coroutines hand over to each other by tail calls, which
# WebAssembly has as a feature of its own (every current browser runs it).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

# The Chinese font the page carries: the committed one cut down to the
# characters of the string tables (tools/web/font_subset.py), made again when
# a table changes. Its 3755 hanzi were a third of the page's download.
set(STEEL_WEB_CHINESE_FONT fonts/NotoSansSC-Subset.otf)
set(steel_python_candidates python3 /usr/bin/python3)
foreach(py ${steel_python_candidates})
  execute_process(COMMAND ${py} -c "import fontTools" RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools EQUAL 0)
    set(STEEL_FONTTOOLS_PYTHON ${py})
    break()
  endif()
endforeach()
if(NOT STEEL_FONTTOOLS_PYTHON)
  message(FATAL_ERROR "the browser page needs Python's fonttools (Debian python3-fonttools; scripts/web-deps)")
endif()

# Every file the server sends, compressed beside it at the highest level:
# FILE.gz always, FILE.br where brotli is installed (scripts/web serves them;
# docs/web.md has the headers another host needs).
find_program(STEEL_GZIP gzip REQUIRED)
find_program(STEEL_BROTLI brotli)

function(steel_web_page target)
  # Only the packed folders go into the page's data file; the Chinese font is
  # the page's own cut.
  file(STRINGS ${PROJECT_SOURCE_DIR}/assets/packed.txt packed REGEX "^[^#]")
  set(preload)
  foreach(dir ${packed})
    if(dir STREQUAL "fonts")
      file(GLOB fonts RELATIVE ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/assets/fonts/*)
      list(REMOVE_ITEM fonts ${STEEL_WEB_CHINESE_FONT})
      foreach(f ${fonts})
        list(APPEND preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/${f}@/assets/${f}")
      endforeach()
      continue()
    endif()
    # SHELL: keeps the repeated option from being folded into one.
    list(APPEND preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets/${dir}@/assets/${dir}")
  endforeach()
  set(cut ${CMAKE_BINARY_DIR}/web-fonts/NotoSansSC-Subset.otf)
  file(GLOB tables ${PROJECT_SOURCE_DIR}/assets/Localisation/*.xml)
  add_custom_command(OUTPUT ${cut}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/web-fonts
      COMMAND ${STEEL_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/font_subset.py
              ${PROJECT_SOURCE_DIR}/assets/${STEEL_WEB_CHINESE_FONT} ${PROJECT_SOURCE_DIR}/assets/Localisation ${cut}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/font_subset.py ${PROJECT_SOURCE_DIR}/assets/${STEEL_WEB_CHINESE_FONT}
              ${tables}
      VERBATIM)
  add_custom_target(${target}-fonts DEPENDS ${cut})
  add_dependencies(${target} ${target}-fonts)
  list(APPEND preload "SHELL:--preload-file ${cut}@/assets/${STEEL_WEB_CHINESE_FONT}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${cut})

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
  set(dir $<TARGET_FILE_DIR:${target}>)
  set(compress)
  foreach(f index.html index.js index.wasm index.data)
    list(APPEND compress COMMAND ${STEEL_GZIP} -9nkf ${dir}/${f})
    if(STEEL_BROTLI)
      list(APPEND compress COMMAND ${STEEL_BROTLI} -q 11 -kf ${dir}/${f})
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/icons/icon_64.png ${dir}/icon.png
      ${compress})
endfunction()
