# The match changes only through its named transitions (game/match/Match.h):
# fails, naming the file and the line, where code in game/ outside
# game/match/Match.cpp assigns, adds to or counts a field of the match's value
# directly. Whole-value copies (the demonstration keeping the match aside, a
# fresh run's reset) are no field write and pass.
# Run as a test: cmake -DSOURCE_DIR=<repo> -P tests/MatchWrites.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "MatchWrites: pass -DSOURCE_DIR=<repository root>")
endif()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.inl ${SOURCE_DIR}/game/*.cpp)
set(write "match\\(\\)\\.[A-Za-z_][A-Za-z_0-9.]*[ \t]*(=[^=]|\\+=|-=|\\*=|/=|\\+\\+|--)")
set(count "(\\+\\+|--)[ \t]*[A-Za-z_:]*match\\(\\)\\.")
set(faults 0)
set(checked 0)
foreach(f IN LISTS sources)
  if(f STREQUAL "game/match/Match.cpp")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "match\\(\\)\\.")
  foreach(line IN LISTS lines)
    if(line MATCHES "${write}" OR line MATCHES "${count}")
      string(STRIP "${line}" shown)
      # The line number, for the message.
      file(READ ${SOURCE_DIR}/${f} content)
      string(FIND "${content}" "${shown}" at)
      string(SUBSTRING "${content}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks n)
      math(EXPR n "${n} + 1")
      message(SEND_ERROR "${f}:${n}: a field of the match written directly; give it a named transition in game/match/Match.h: ${shown}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "MatchWrites: no sources found under ${SOURCE_DIR}/game")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "MatchWrites: ${faults} direct write(s) of the match in ${checked} files")
endif()
message(STATUS "MatchWrites: ${checked} files, the match changes through its transitions only")
