# The Windows build (cross-compiled with MinGW-w64): programs that need no MinGW DLL, and the
# tests run under Wine when it is there.

# libstdc++, libgcc and the POSIX thread library go into each program; beside it, only SDL2.dll.
# A Release build's programs carry no symbol table (they are those a station gets).
add_link_options(-static $<$<CONFIG:Release>:-s>)

# Every program lands in bin/, with SDL2.dll beside it, as on a Windows station.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
if(TARGET SDL2::SDL2)
  get_target_property(sdl2_dll SDL2::SDL2 IMPORTED_LOCATION_RELEASE)
  file(COPY ${sdl2_dll} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endif()
# The window reads its console fonts (Debian's console-data) from the program's own folder.
foreach(font default8x16.psf.gz cp866-8x16.psf.gz)
  if(EXISTS /usr/share/consolefonts/${font})
    file(COPY /usr/share/consolefonts/${font} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
endforeach()

# The tests of a cross build run under Wine, in a Wine prefix of the build's own so that nothing
# is written to the user's.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(WINE64_PROGRAM wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(WINE64_PROGRAM)
    # A program Wine fails to start under load is tried once more (tests/windows/wine_run.sh).
    set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh
                                      ${CMAKE_BINARY_DIR}/wine-prefix ${WINE64_PROGRAM})
  endif()
endif()

# Each program's icon, version information and manifest, compiled by windres from a resource
# script made for it.
enable_language(RC)
function(temiros_windows_resources target description)
  set(PROGRAM ${target})
  set(DESCRIPTION ${description})
  set(VERSION4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(VERSION_COMMAS
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(ICON ${PROJECT_SOURCE_DIR}/packaging/temiros.ico)
  set(MANIFEST ${PROJECT_BINARY_DIR}/resources/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/temiros.manifest ${MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc
                 ${PROJECT_BINARY_DIR}/resources/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/resources/${target}.rc)
endfunction()
