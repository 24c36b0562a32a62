# Installed headers, libraries, an exported CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

foreach(dir IN ITEMS platform/core platform/graphics platform/printing platform/ui
                     printer engine window formpanel)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${dir})
    install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvpreview/${dir}
            FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()

if(QV_EXPORTED_TARGETS)
  install(TARGETS ${QV_EXPORTED_TARGETS} EXPORT QvPreviewTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(EXPORT QvPreviewTargets NAMESPACE Qv::
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QvPreview)
endif()

configure_package_config_file(cmake/QvPreviewConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QvPreviewConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QvPreview)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QvPreviewConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QvPreviewConfig.cmake
              ${PROJECT_BINARY_DIR}/QvPreviewConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QvPreview)

list(TRANSFORM QV_EXPORTED_TARGETS PREPEND "-l" OUTPUT_VARIABLE QV_PC_LIBS)
list(REVERSE QV_PC_LIBS)
list(JOIN QV_PC_LIBS " " QV_PC_LIBS)
configure_file(cmake/qvpreview.pc.in ${PROJECT_BINARY_DIR}/qvpreview.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qvpreview.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
