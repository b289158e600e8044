# The Android build (android/app/jni/CMakeLists.txt adds this project after
# SDL2, SDL2_mixer, SDL2_ttf, libspng, pugixml and nlohmann-json): the names
# the engine links resolve to those targets, zlib is the NDK's.
find_package(ZLIB REQUIRED)
foreach(pair SDL2:SDL2::SDL2 SDL2_MIXER:SDL2_mixer::SDL2_mixer SDL2_TTF:SDL2_ttf::SDL2_ttf SPNG:spng_static)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 target)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "the Android build needs the target ${target} (see docs/android.md)")
  endif()
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${target})
endforeach()
# libspng's static target does not publish its header folder.
get_target_property(spng_src spng_static SOURCE_DIR)
set_property(TARGET PkgConfig::SPNG APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${spng_src}/spng)
if(NOT TARGET pugixml::pugixml OR NOT TARGET nlohmann_json::nlohmann_json)
  message(FATAL_ERROR "the Android build needs pugixml::pugixml and nlohmann_json::nlohmann_json")
endif()
