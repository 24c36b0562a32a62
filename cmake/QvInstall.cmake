# Installed headers, libraries, an exported CMake package and a pkg-config file.
include(CMakePackageConfigHelpers)

# The public API: these headers and nothing else are installed. Every header they include is
# in the list too (the installed-package test checks both).
set(QV_PUBLIC_HEADERS
  platform/core/Application.h
  platform/core/Classes.h
  platform/core/Colors.h
  platform/core/Component.h
  platform/core/Exception.h
  platform/core/Filer.h
  platform/core/FormTypes.h
  platform/core/Keyboard.h
  platform/core/SmallSet.h
  platform/core/Streams.h
  platform/core/Strings.h
  platform/graphics/ApplicationStart.h
  platform/graphics/Color.h
  platform/graphics/GdiTypes.h
  platform/graphics/dc/Canvas.h
  platform/graphics/dc/DC.h
  platform/graphics/dc/GdiObjects.h
  platform/graphics/dc/Surfaces.h
  platform/graphics/fonts/Font.h
  platform/graphics/images/Bitmap.h
  platform/graphics/images/Graphic.h
  platform/graphics/images/Icon.h
  platform/graphics/images/Jpeg.h
  platform/graphics/images/Picture.h
  platform/graphics/metafiles/Metafile.h
  platform/printing/DevMode.h
  platform/printing/DriverOptions.h
  platform/printing/FormResult.h
  platform/printing/GlobalMemory.h
  platform/printing/Printer.h
  platform/printing/PrinterBackend.h
  platform/printing/PrinterDescription.h
  platform/printing/PrintingSystem.h
  platform/printing/StandardDialogs.h
  platform/ui/Buttons.h
  platform/ui/ComCtrls.h
  platform/ui/CoolBar.h
  platform/ui/Control.h
  platform/ui/ExtCtrls.h
  platform/ui/Form.h
  platform/ui/FormDefinition.h
  platform/ui/GuiApplication.h
  platform/ui/OwnTexts.h
  platform/ui/Image.h
  platform/ui/Menus.h
  platform/ui/Panel.h
  platform/ui/Screen.h
  platform/ui/ScrollBox.h
  platform/ui/Shape.h
  platform/ui/StatusBar.h
  platform/ui/StoredImage.h
  platform/ui/dialogs/Clipboard.h
  platform/ui/dialogs/DialogDriver.h
  printer/LockedDevMode.h
  printer/qvSetPrinter.h
  engine/JapaneseComposition.h
  engine/LineBreaking.h
  engine/Ruby.h
  engine/TextUtils.h
  engine/qvPrev.h
  engine/qvPrevQt.h
  window/EngineGuard.h
  window/PreviewWidget.h
  window/PrintPreviewFeed.h
  window/qvPrevForm.h
  formpanel/FormPnl.h)
foreach(header IN LISTS QV_PUBLIC_HEADERS)
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
    message(FATAL_ERROR "public header ${header} does not exist")
  endif()
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvpreview/${dir})
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/qv-public-headers.txt "${QV_PUBLIC_HEADERS}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(qv_header_dir "${CMAKE_INSTALL_INCLUDEDIR}/qvpreview")
else()
  set(qv_header_dir "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}/qvpreview")
endif()
install(CODE "set(QV_HEADER_DIR \"${qv_header_dir}\")
              set(QV_PUBLIC_HEADERS \"${QV_PUBLIC_HEADERS}\")")
install(SCRIPT cmake/QvRewriteIncludes.cmake)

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
file(RELATIVE_PATH QV_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(cmake/qvpreview.pc.in ${PROJECT_BINARY_DIR}/qvpreview.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qvpreview.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
