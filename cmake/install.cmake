# Where an install puts the programs and their files: the places the system's own programs use
# (GNUInstallDirs). A Windows station gets its folder from tools/build-windows.sh instead.
include(GNUInstallDirs)

install(TARGETS temiros temiros-results RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(NOT WIN32)
  # The manual pages, with the version filled in.
  foreach(page temiros.6 temiros-results.1)
    configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    string(REGEX MATCH "[0-9]$" section ${page})
    install(FILES ${PROJECT_BINARY_DIR}/man/${page}
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
  # The window mode in the desktop's menu, with the program's icon.
  if(TARGET temiros_window)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/temiros.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/temiros.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/temiros)
endif()
