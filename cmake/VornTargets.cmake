# Shared helpers for the project's targets.

set(VORN_QT_PCH <QObject> <QString> <QByteArray> <QList> <QMap> <QVector> <QVariant> <QDebug>)
set(VORN_WARNINGS -Wall -Wextra)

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
    target_precompile_headers(${name} PRIVATE ${VORN_QT_PCH} <QWidget>)
  else()
    target_precompile_headers(${name} PRIVATE ${VORN_QT_PCH})
  endif()
endfunction()

# vorn_test(<name> SOURCES ... LIBS ... [ENV ...])
# One GoogleTest executable per subsystem; every case becomes a CTest test.
function(vorn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vn_testsupport ${ARG_LIBS} GTest::gmock)
  target_compile_options(${name} PRIVATE ${VORN_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${VORN_QT_PCH} <gtest/gtest.h>)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}" TIMEOUT 120)
endfunction()
