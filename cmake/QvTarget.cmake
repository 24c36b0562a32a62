# Common settings for every target of the toolkit.
set(QV_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
                -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
                -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QV_SANITIZE_THREAD)
  if(QV_SANITIZE)
    message(FATAL_ERROR "QV_SANITIZE_THREAD and QV_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(QV_BUILD_FUZZ)
  # Coverage feedback from every library, not only from the fuzzers' own files.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(QV_EXPORTED_TARGETS "" CACHE INTERNAL "")

# qv_library(NAME SOURCES ... DEPS ...): a layer library, exported and installed.
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} ${ARG_SOURCES})
  add_library(Qv::${name} ALIAS ${name})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  # Installed headers are included as <qvpreview/engine/qvPrev.h>; the public headers need
  # C++20, which consumers get from the target rather than from a failing template.
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  set(QV_EXPORTED_TARGETS ${QV_EXPORTED_TARGETS} ${name} CACHE INTERNAL "")
endfunction()

# qv_test(NAME SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
# ENVIRONMENT adds VAR=value entries to the tests' environment, which QV_TEST_ENV isolates from
# the caller's (tests/CMakeLists.txt); CUPSD runs them against the private cupsd of the test
# fixture "cupsd", without it they see no CUPS server; GUI gives them a
# QGuiApplication on the offscreen platform, WIDGETS a QApplication; XVFB runs them on the xcb
# platform against the Xvfb of the test fixture "xvfb".
function(qv_test name)
  cmake_parse_arguments(ARG "CUPSD;GUI;WIDGETS;XVFB" "" "SOURCES;DEPS;LABELS;FIXTURES;ENVIRONMENT"
                        ${ARGN})
  if(ARG_GUI)
    list(APPEND ARG_DEPS qv_test_gui)
  endif()
  if(ARG_WIDGETS OR ARG_XVFB)
    list(APPEND ARG_DEPS qv_test_widgets)
  endif()
  if(ARG_XVFB)
    list(APPEND ARG_FIXTURES xvfb)
    list(APPEND ARG_ENVIRONMENT "QT_QPA_PLATFORM=xcb" "DISPLAY=${QV_XVFB_DISPLAY}"
         "QV_SCREENSHOT_DIR=${CMAKE_BINARY_DIR}")
    # libxkbcommon-x11 copies keymap names with strndup from buffers without a terminating zero,
    # which strict string checks report; everything else stays checked.
    if(QV_SANITIZE)
      list(APPEND ARG_ENVIRONMENT
           "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0")
    endif()
  endif()
  set(server "")
  if(ARG_CUPSD)
    set(server --cupsd ${QV_CUPSD_DIR})
    if(ARG_XVFB)
      # A discovered test takes one fixture name; both services set up "xvfb_cupsd".
      list(REMOVE_ITEM ARG_FIXTURES xvfb)
      list(APPEND ARG_FIXTURES xvfb_cupsd)
    else()
      list(APPEND ARG_FIXTURES cupsd)
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QV_WARNINGS} -Wno-conversion -Wno-sign-conversion)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # gtest_discover_tests splits list-valued PROPERTIES into separate words, which also shifted
  # LABELS and FIXTURES_REQUIRED out of place; the environment therefore comes through
  # QV_TEST_ENV, which runs both the test listing and every test.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${QV_TEST_ENV} ${server} QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${ARG_ENVIRONMENT})
  # Suites on the one Xvfb take turns: their screenshots must not show each other's windows.
  set(lock "")
  if(ARG_XVFB)
    set(lock xvfb_display)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}"
               FIXTURES_REQUIRED "${ARG_FIXTURES}"
               RESOURCE_LOCK "${lock}")
endfunction()
