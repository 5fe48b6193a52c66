# Shared helpers for the project's targets.

set(VORN_QT_PCH <QObject> <QString> <QByteArray> <QList> <QMap> <QVector> <QVariant> <QDebug>)
set(VORN_WARNINGS -Wall -Wextra)

# Precompiled headers are built once per kind and shared (a build keeps three,
# not one of about 100 MB per target). A target reusing one must compile with
# the same flags, so the owners carry the same options as their users.
file(WRITE ${CMAKE_BINARY_DIR}/vorn_pch.cpp "// Owner of the shared precompiled headers.\n")
function(vorn_pch_owner name pic)
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/vorn_pch.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ${pic} AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
vorn_pch_owner(vorn_pch_core ON Qt5::Core)
target_precompile_headers(vorn_pch_core PRIVATE ${VORN_QT_PCH})
vorn_pch_owner(vorn_pch_gui ON Qt5::Widgets)
target_precompile_headers(vorn_pch_gui PRIVATE ${VORN_QT_PCH} <QWidget>)

# vorn_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [GUI])
function(vorn_library name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # One include root: a header of another folder is named with its folder.
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt5::Core ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(ARG_GUI)
    target_precompile_headers(${name} REUSE_FROM vorn_pch_gui)
  else()
    target_precompile_headers(${name} REUSE_FROM vorn_pch_core)
  endif()
endfunction()

function(vorn_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vn_testsupport ${ARG_LIBS} GTest::gmock)
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  if(NOT TARGET vorn_pch_test)
    vorn_pch_owner(vorn_pch_test OFF Qt5::Widgets GTest::gmock)
    target_precompile_headers(vorn_pch_test PRIVATE ${VORN_QT_PCH} <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM vorn_pch_test)
endfunction()

# vorn_test(<name> SOURCES ... LIBS ... [ENV ...] [TIMEOUT seconds])
# One GoogleTest executable per subsystem; every case becomes a CTest test
# with a limit of 120 s unless TIMEOUT says otherwise.
function(vorn_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  vorn_test_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# vorn_display_test(<name> SOURCES ... LIBS ...)
# Cases that need a real display (web pages): the whole executable is one CTest
# test on a virtual display of its own, so the web engine starts only once.
function(vorn_display_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  vorn_test_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x900x24 -nolisten tcp" $<TARGET_FILE:${name}>)
  # The web engine's sandbox cannot run as root, and there is no GPU under Xvfb.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
    "QT_QPA_PLATFORM=xcb;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
endfunction()
