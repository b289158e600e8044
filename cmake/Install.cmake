# The desktop install: the binary, the packed assets, the menu entry, its
# icons and the AppStream metainfo in the places desktops and software centres
# look, and the .deb built from the same rules (cpack -G DEB).
include(GNUInstallDirs)

set(STEEL_APP_ID com.steelbastion.SteelBastion)
set(STEEL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/steel-bastion)
set(STEEL_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/dist/linux)
# Debian keeps games in /usr/games (and /usr/local/games), both on every
# user's PATH; a system without them can pass -DSTEEL_INSTALL_BINDIR=bin.
set(STEEL_INSTALL_BINDIR games CACHE STRING "Folder of the installed binary, under the prefix")
# The UI font is Debian's own DejaVu Sans (fonts-dejavu-core, which the .deb
# depends on): the install links to it instead of carrying a second copy.
# Where it is not installed the install copies the one in assets/fonts.
set(STEEL_SYSTEM_DEJAVU /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
    "The system's DejaVuSans.ttf that the install links to (empty: copy the game's)")
if(STEEL_SYSTEM_DEJAVU AND NOT EXISTS ${STEEL_SYSTEM_DEJAVU})
  message(STATUS "${STEEL_SYSTEM_DEJAVU} not found: the install carries its own DejaVu Sans")
  set(STEEL_LINK_DEJAVU OFF)
elseif(STEEL_SYSTEM_DEJAVU)
  set(STEEL_LINK_DEJAVU ON)
endif()

# The release the metainfo names last is this version; its date stamps the man
# page, and the package's changelog starts with the same version.
file(STRINGS ${STEEL_DESKTOP_DIR}/${STEEL_APP_ID}.metainfo.xml STEEL_RELEASE_LINE REGEX "<release " LIMIT_COUNT 1)
if(NOT STEEL_RELEASE_LINE MATCHES "version=\"([^\"]+)\" date=\"([0-9-]+)\"" OR
   NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the metainfo's latest release (${STEEL_RELEASE_LINE}) is not version ${PROJECT_VERSION}")
endif()
set(STEEL_RELEASE_DATE ${CMAKE_MATCH_2})
file(STRINGS ${STEEL_DESKTOP_DIR}/changelog STEEL_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT STEEL_CHANGELOG_TOP MATCHES "^steel-bastion \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "dist/linux/changelog does not start with version ${PROJECT_VERSION}: ${STEEL_CHANGELOG_TOP}")
endif()

# The binary finds its assets from where it was installed, so the install can
# be moved (DESTDIR, a .deb) without rebuilding.
file(RELATIVE_PATH STEEL_ASSETS_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${STEEL_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${STEEL_DATA_DIR}/assets)
target_compile_definitions(engine PRIVATE STEEL_INSTALLED_ASSETS="${STEEL_ASSETS_FROM_BIN}")

install(TARGETS steel-bastion RUNTIME DESTINATION ${STEEL_INSTALL_BINDIR} COMPONENT game)

# Stripped on install; the debug information, when the build has any, goes
# into a file of its own under lib/debug (where gdb looks for it), in the
# "debug" component the .deb leaves out (cmake/SplitDebug.cmake).
find_program(STEEL_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
find_program(STEEL_STRIP NAMES ${CMAKE_STRIP} strip)
find_program(STEEL_READELF NAMES ${CMAKE_READELF} readelf)
if(STEEL_OBJCOPY AND STEEL_STRIP)
  install(CODE "
    set(STEEL_BIN \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${STEEL_INSTALL_BINDIR}/steel-bastion\")
    set(STEEL_DEBUG_FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug/${STEEL_INSTALL_BINDIR}/steel-bastion.debug\")
    set(STEEL_WITH_DEBUG_FILE OFF)
    if(\"\${CMAKE_INSTALL_COMPONENT}\" STREQUAL \"\" OR \"\${CMAKE_INSTALL_COMPONENT}\" STREQUAL \"debug\")
      set(STEEL_WITH_DEBUG_FILE ON)
    endif()
    set(STEEL_OBJCOPY \"${STEEL_OBJCOPY}\")
    set(STEEL_STRIP \"${STEEL_STRIP}\")
    set(STEEL_READELF \"${STEEL_READELF}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/SplitDebug.cmake\")
  " COMPONENT game)
else()
  message(WARNING "objcopy or strip not found: the installed binary keeps its debug information")
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/assets/packed.txt STEEL_PACKED_ASSETS REGEX "^[^#]")
set(STEEL_FONT_EXCLUDE)
if(STEEL_LINK_DEJAVU)
  set(STEEL_FONT_EXCLUDE PATTERN DejaVuSans.ttf EXCLUDE)
endif()
foreach(dir ${STEEL_PACKED_ASSETS})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/${dir} DESTINATION ${STEEL_DATA_DIR}/assets COMPONENT game
          ${STEEL_FONT_EXCLUDE})
endforeach()
if(STEEL_LINK_DEJAVU)
  install(CODE "
    # Relative where the font is under the same prefix (a .deb for /usr), as
    # Debian's policy asks of links inside one top-level folder.
    set(fonts \"\${CMAKE_INSTALL_PREFIX}/${STEEL_DATA_DIR}/assets/fonts\")
    set(target \"${STEEL_SYSTEM_DEJAVU}\")
    string(FIND \"\${target}\" \"\${CMAKE_INSTALL_PREFIX}/\" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH target \"\${fonts}\" \"\${target}\")
    endif()
    set(link \"\$ENV{DESTDIR}\${fonts}/DejaVuSans.ttf\")
    message(STATUS \"Linking: \${link} -> \${target}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"\${target}\" \"\${link}\" SYMBOLIC)
  " COMPONENT game)
endif()

# The man page, from the table --help prints, and the package's changelog,
# compressed as Debian's policy asks (gzip -9n: no name or time inside).
add_executable(man-page ${PROJECT_SOURCE_DIR}/tools/manpage/main.cpp)
target_link_libraries(man-page PRIVATE engine)
find_program(STEEL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/steel-bastion.6.gz
    COMMAND man-page ${STEEL_RELEASE_DATE} > ${CMAKE_BINARY_DIR}/steel-bastion.6
    COMMAND ${STEEL_GZIP} -9nf ${CMAKE_BINARY_DIR}/steel-bastion.6
    DEPENDS man-page VERBATIM)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
    COMMAND ${STEEL_GZIP} -9nc ${STEEL_DESKTOP_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
    DEPENDS ${STEEL_DESKTOP_DIR}/changelog VERBATIM)
add_custom_target(package-docs ALL DEPENDS ${CMAKE_BINARY_DIR}/steel-bastion.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/steel-bastion.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${STEEL_DESKTOP_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/steel-bastion COMPONENT game)

install(FILES ${STEEL_DESKTOP_DIR}/${STEEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${STEEL_DESKTOP_DIR}/${STEEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
file(GLOB STEEL_ICONS ${PROJECT_SOURCE_DIR}/assets/icons/icon_*.png)
if(NOT STEEL_ICONS)
  message(FATAL_ERROR "no icons in assets/icons")
endif()
foreach(icon ${STEEL_ICONS})
  string(REGEX REPLACE ".*icon_([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${STEEL_APP_ID}.png COMPONENT game)
endforeach()

# The .deb: only the game component; its library dependencies worked out by
# dpkg-shlibdeps from the binary itself.
set(CPACK_PACKAGE_NAME steel-bastion)
set(CPACK_PACKAGE_VENDOR "Steel Bastion developers")
set(CPACK_PACKAGE_CONTACT "Steel Bastion developers <developers@steelbastion.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D tank arcade game: defend the base against twenty tanks a level")
# Lines of at most 80 characters, as the control file wants them.
set(CPACK_PACKAGE_DESCRIPTION "Drive your tank over a field of brick, steel, water, woods and ice,
destroy the twenty enemy tanks of each level and defend the base.
175 levels in five worlds; keyboard, gamepad, mouse and touch.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(STEEL_LINK_DEJAVU)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
