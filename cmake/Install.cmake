# The desktop install: the binary, the packed assets, the menu entry, its
# icons and the AppStream metainfo in the places desktops and software centres
# look, and the .deb built from the same rules (cpack -G DEB).
include(GNUInstallDirs)

set(STEEL_APP_ID com.steelbastion.SteelBastion)
set(STEEL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/steel-bastion)
set(STEEL_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/dist/linux)

# The binary finds its assets from where it was installed, so the install can
# be moved (DESTDIR, a .deb) without rebuilding.
file(RELATIVE_PATH STEEL_ASSETS_FROM_BIN ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${STEEL_DATA_DIR}/assets)
target_compile_definitions(engine PRIVATE STEEL_INSTALLED_ASSETS="${STEEL_ASSETS_FROM_BIN}")

install(TARGETS steel-bastion RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)

# Stripped on install; the debug information goes into a file of its own under
# lib/debug (where gdb looks for it), in the "debug" component the .deb leaves
# out.
find_program(STEEL_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
find_program(STEEL_STRIP NAMES ${CMAKE_STRIP} strip)
if(STEEL_OBJCOPY AND STEEL_STRIP)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/steel-bastion\")
    set(dbg \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug/${CMAKE_INSTALL_BINDIR}/steel-bastion.debug\")
    if(\"\${CMAKE_INSTALL_COMPONENT}\" STREQUAL \"\" OR \"\${CMAKE_INSTALL_COMPONENT}\" STREQUAL \"debug\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug/${CMAKE_INSTALL_BINDIR}\")
      execute_process(COMMAND \"${STEEL_OBJCOPY}\" --only-keep-debug \"\${bin}\" \"\${dbg}\" COMMAND_ERROR_IS_FATAL ANY)
      message(STATUS \"Debug file: \${dbg}\")
    endif()
    execute_process(COMMAND \"${STEEL_STRIP}\" --strip-all \"\${bin}\" COMMAND_ERROR_IS_FATAL ANY)
    if(EXISTS \"\${dbg}\")
      execute_process(COMMAND \"${STEEL_OBJCOPY}\" --add-gnu-debuglink=\${dbg} \"\${bin}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()
  " COMPONENT game)
else()
  message(WARNING "objcopy or strip not found: the installed binary keeps its debug information")
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/assets/packed.txt STEEL_PACKED_ASSETS REGEX "^[^#]")
foreach(dir ${STEEL_PACKED_ASSETS})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/${dir} DESTINATION ${STEEL_DATA_DIR}/assets COMPONENT game)
endforeach()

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
set(CPACK_PACKAGE_CONTACT "Steel Bastion developers <steel-bastion@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D tank arcade game: defend the base against twenty tanks a level")
set(CPACK_PACKAGE_DESCRIPTION "Drive your tank over a field of brick, steel, water, woods and ice, destroy the twenty enemy tanks of each level and defend the base. 175 levels in five worlds; keyboard, gamepad, mouse and touch.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
