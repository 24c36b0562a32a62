# The sample windows' engines, composed from the stored engines the persistence tests read, so
# that the program and the tests share one copy of the design values and device blocks.
#
# Sets QV_SAMPLE_ENGINE_FILES (the engines alone, for the headless program) and
# QV_SAMPLE_WINDOW_FILES (the sample windows' definitions) in the caller.

set(qv_stored ${PROJECT_SOURCE_DIR}/tests/data/persist)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qv_stored}/engine_pm3300c.txt)
file(READ ${qv_stored}/engine_pm3300c.txt QV_PM3300C_ENGINE)
string(REGEX MATCH "  DesignPaperValue = [^\n]*\n  PrinterData = {[^}]*}\n" QV_PM3300C_STORED
       "${QV_PM3300C_ENGINE}")
if(NOT QV_PM3300C_STORED)
  message(FATAL_ERROR "no DesignPaperValue and PrinterData in ${qv_stored}/engine_pm3300c.txt")
endif()

set(qv_engines ${CMAKE_CURRENT_BINARY_DIR}/engines)
configure_file(${qv_stored}/engine_vp880.txt ${qv_engines}/Sample1Engine.txt COPYONLY)
configure_file(${qv_stored}/engine_pm3300c.txt ${qv_engines}/Sample2Engine.txt COPYONLY)
configure_file(definitions/Sample3Engine.txt.in ${qv_engines}/Sample3Engine.txt @ONLY)
set(QV_SAMPLE_ENGINE_FILES
  ${qv_engines}/Sample1Engine.txt ${qv_engines}/Sample2Engine.txt ${qv_engines}/Sample3Engine.txt)

# The sample windows' definitions: each inherits the preview window's and adds its engine.
function(qv_sample_window number engine on_show)
  file(READ ${engine} text)
  if(on_show)
    string(REPLACE "  DesignPaperValue" "  OnFormShow = ${on_show}\n  DesignPaperValue" text
           "${text}")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\n  " text "${text}")
  set(QV_ENGINE "  ${text}\n")
  configure_file(definitions/Unit${number}.qvf.in ${CMAKE_CURRENT_BINARY_DIR}/Unit${number}.qvf @ONLY)
endfunction()
qv_sample_window(1 ${qv_engines}/Sample1Engine.txt qvPrev1FormShow)
qv_sample_window(2 ${qv_engines}/Sample2Engine.txt qvPrev1FormShow)
qv_sample_window(3 ${qv_engines}/Sample3Engine.txt "")
set(QV_SAMPLE_WINDOW_FILES ${CMAKE_CURRENT_BINARY_DIR}/Unit1.qvf ${CMAKE_CURRENT_BINARY_DIR}/Unit2.qvf
    ${CMAKE_CURRENT_BINARY_DIR}/Unit3.qvf)
