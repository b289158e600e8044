# Run at install time (cmake -P, or include() from an install rule): strips
# the installed binary and, when it has debug information, keeps that in a
# file of its own which the binary names (where gdb looks for it). A build
# without debug information (a plain Release build) gets no debug file: a
# file of symbols only would be no help to a debugger, and one left by an
# earlier install of a build that had it is removed, since it no longer
# matches the binary.
#
# In: STEEL_BIN (the installed binary), STEEL_DEBUG_FILE, STEEL_WITH_DEBUG_FILE
# (this install writes the debug file; the .deb leaves it out), STEEL_OBJCOPY,
# STEEL_STRIP, STEEL_READELF (empty: taken to have debug information).
foreach(var STEEL_BIN STEEL_DEBUG_FILE STEEL_OBJCOPY STEEL_STRIP)
  if(NOT ${var})
    message(FATAL_ERROR "SplitDebug.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${STEEL_BIN}")
  message(FATAL_ERROR "SplitDebug.cmake: no binary at ${STEEL_BIN}")
endif()

set(steel_has_debug ON)
if(STEEL_READELF)
  execute_process(COMMAND "${STEEL_READELF}" -S --wide "${STEEL_BIN}" OUTPUT_VARIABLE steel_sections
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT steel_sections MATCHES "\\.debug_info")
    set(steel_has_debug OFF)
  endif()
endif()

if(NOT steel_has_debug)
  if(EXISTS "${STEEL_DEBUG_FILE}")
    file(REMOVE "${STEEL_DEBUG_FILE}")
    message(STATUS "Removed the debug file of an earlier build: ${STEEL_DEBUG_FILE}")
  endif()
  message(STATUS "No debug information in this build: no debug file")
elseif(STEEL_WITH_DEBUG_FILE)
  get_filename_component(steel_debug_dir "${STEEL_DEBUG_FILE}" DIRECTORY)
  file(MAKE_DIRECTORY "${steel_debug_dir}")
  execute_process(COMMAND "${STEEL_OBJCOPY}" --only-keep-debug "${STEEL_BIN}" "${STEEL_DEBUG_FILE}"
                  COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS "Debug file: ${STEEL_DEBUG_FILE}")
endif()
execute_process(COMMAND "${STEEL_STRIP}" --strip-all "${STEEL_BIN}" COMMAND_ERROR_IS_FATAL ANY)
if(steel_has_debug AND EXISTS "${STEEL_DEBUG_FILE}")
  execute_process(COMMAND "${STEEL_OBJCOPY}" --add-gnu-debuglink=${STEEL_DEBUG_FILE} "${STEEL_BIN}"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
