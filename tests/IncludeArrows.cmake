# The include arrows go one way: fails, naming each file and include, when
#   engine/render includes engine/ui (the UI draws through render, not back),
#   anything in engine includes game,
#   anything outside engine/backend/sdl (and its tests, which push SDL events)
#   includes an SDL header,
#   a folder of game/ includes one on a floor above it (the floors are below).
# Run as a test: cmake -DSOURCE_DIR=<repo> -P tests/IncludeArrows.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "IncludeArrows: pass -DSOURCE_DIR=<repository root>")
endif()

set(globs)
foreach(top engine game tests bench tools fuzz)
  foreach(ext h hpp cpp cc c)
    list(APPEND globs ${SOURCE_DIR}/${top}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${globs})

set(faults 0)
set(checked 0)
foreach(f IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    set(why "")
    if(f MATCHES "^engine/render/" AND line MATCHES "[\"<]((\\.\\./)+|engine/)ui/")
      set(why "engine/render includes engine/ui")
    elseif(f MATCHES "^engine/" AND line MATCHES "[\"<](\\.\\./)*game/")
      set(why "the engine includes the game")
    elseif(NOT f MATCHES "^(tests/)?engine/backend/sdl/" AND line MATCHES "[\"<](SDL2/)?SDL[A-Za-z0-9_]*\\.h")
      set(why "SDL included outside engine/backend/sdl")
    endif()
    if(why)
      string(STRIP "${line}" line)
      message(SEND_ERROR "${f}: ${why}: ${line}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

# The floors of game/, from the ground up. A folder may include its own floor
# and the floors under it; an include that runs up a floor fails with the file
# and the line. A new folder in game/ fails until it is given a floor here.
# docs/architecture.md says what each floor owns and why it stands where it does.
set(game_floors
  "names"                   # tags, scene numbers, template parts, the grid
  "match"                   # the match's state, the level's value
  "localisation"            # the string tables; the level title reads the match
  "map"                     # the field: cells, walls, the loader
  "player enemies bonuses"  # the pieces on the field; their triggers meet
  "editor"                  # the level editor's model, rules, files and share code
  "menu"                    # the in-game menu, the grid, the pause
  "autoplay"                # the computer player drives the menus and the tank
  "frontend ads"            # the main menu, the attract mode; the ad pages
  "screens"                 # the level's ending and the match's screens
  "workshop"                # the level editor's screens
  "dumps"                   # the runner's dump sections read every floor
  "scenes"                  # the builders that put every floor together
  "."                       # main.cpp
)
# Includes that still run upward, each with why, file and included header.
# None is left; none may join (a stale entry would fail too).
set(game_upward
)

set(game_floor_of)
set(floor 0)
foreach(entry IN LISTS game_floors)
  string(REPLACE " " ";" folders "${entry}")
  foreach(folder IN LISTS folders)
    set(game_floor_${folder} ${floor})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

# The line an include stands on, for the message.
function(line_of file text out)
  file(READ ${SOURCE_DIR}/${file} content)
  string(FIND "${content}" "${text}" at)
  set(n 1)
  if(at GREATER 0)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks n)
    math(EXPR n "${n} + 1")
  endif()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

set(upward_seen)
foreach(f IN LISTS sources)
  if(NOT f MATCHES "^game/")
    continue()
  endif()
  if(f MATCHES "^game/([^/]+)/")
    set(from "${CMAKE_MATCH_1}")
  else()
    set(from ".")
  endif()
  if(NOT DEFINED game_floor_${from})
    message(SEND_ERROR "${f}:1: game/${from}/ has no floor in tests/IncludeArrows.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"(game/([^/\"]+)/[^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(to "${CMAKE_MATCH_2}")
    if(NOT DEFINED game_floor_${to})
      continue()  # reported as the folder's own fault
    endif()
    if(game_floor_${to} GREATER game_floor_${from})
      if("${f}|${header}" IN_LIST game_upward)
        list(APPEND upward_seen "${f}|${header}")
      else()
        string(STRIP "${line}" shown)
        line_of(${f} "${shown}" n)
        message(SEND_ERROR "${f}:${n}: game/${from}/ includes game/${to}/, a floor above it: ${shown}")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()
foreach(entry IN LISTS game_upward)
  if(NOT entry IN_LIST upward_seen)
    message(SEND_ERROR "${entry}: listed as an upward include in tests/IncludeArrows.cmake, but no longer there: take it off the list")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "IncludeArrows: no sources found under ${SOURCE_DIR}")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "IncludeArrows: ${faults} include(s) against the arrows in ${checked} files")
endif()
message(STATUS "IncludeArrows: ${checked} files, every include goes the right way")
