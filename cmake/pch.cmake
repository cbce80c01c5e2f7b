# Precompiled headers: the Qt and standard headers that nearly every file of the widget libraries, their
# tests and the programs includes are parsed once per build instead of once per file, through one shared
# header for the libraries, one for the tests (with GoogleTest) and one for the other programs. A
# precompiled header is only taken by code compiled the way it was: libraries and programs are
# position-independent in two different ways, and GoogleTest brings a definition of its own. Targets that do
# not use Qt Widgets (platform/core, numbers, register, the exchange) get none, so that a Qt include there
# still fails to build; the fuzz targets get none, since they are compiled with other options.
option(VORLUX_PCH "Precompile the common Qt and standard headers" ON)

set(VORLUX_PCH_HEADERS
  <algorithm> <filesystem> <fstream> <functional> <map> <memory> <optional> <sstream> <string> <string_view>
  <vector>
  <QApplication> <QColor> <QFile> <QFont> <QFontMetrics> <QImage> <QKeyEvent> <QLineEdit> <QMouseEvent>
  <QPainter> <QPointer> <QScrollBar> <QString> <QStringList> <QTextDocument> <QTimer> <QVariant> <QWidget>)

# _vorlux_targets_in(<dir> <out>): every target defined in <dir> and below it.
function(_vorlux_targets_in dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _vorlux_targets_in(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _vorlux_links(<target> <library> <out>): whether <target> links <library>, directly or through our libraries.
function(_vorlux_links target library out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(uses FALSE)
  foreach(lib ${libs})
    if(lib STREQUAL library)
      set(uses TRUE)
    elseif(TARGET ${lib} AND NOT lib MATCHES "::")
      _vorlux_links(${lib} ${library} uses)
    endif()
    if(uses)
      break()
    endif()
  endforeach()
  set(${out} ${uses} PARENT_SCOPE)
endfunction()

if(VORLUX_PCH)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vorlux_pch/library.cpp
       CONTENT "// holds the libraries' precompiled header\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vorlux_pch/program.cpp CONTENT "int main() { return 0; }\n")
  add_library(vorlux_pch_library OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/vorlux_pch/library.cpp)
  target_link_libraries(vorlux_pch_library PRIVATE Qt6::Widgets)
  target_precompile_headers(vorlux_pch_library PRIVATE ${VORLUX_PCH_HEADERS})
  add_executable(vorlux_pch_program EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/vorlux_pch/program.cpp)
  target_link_libraries(vorlux_pch_program PRIVATE Qt6::Widgets)
  target_precompile_headers(vorlux_pch_program PRIVATE ${VORLUX_PCH_HEADERS})
  add_executable(vorlux_pch_test EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/vorlux_pch/program.cpp)
  target_link_libraries(vorlux_pch_test PRIVATE Qt6::Widgets GTest::gtest)
  target_precompile_headers(vorlux_pch_test PRIVATE ${VORLUX_PCH_HEADERS} <gtest/gtest.h>)
  set_target_properties(vorlux_pch_library vorlux_pch_program vorlux_pch_test PROPERTIES AUTOMOC OFF)

  _vorlux_targets_in(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    if(target MATCHES "^vorlux_pch_" OR dir MATCHES "^${PROJECT_SOURCE_DIR}/fuzz")
      continue()
    endif()
    _vorlux_links(${target} Qt6::Widgets uses)
    _vorlux_links(${target} GTest::gtest tested)
    if(uses AND type STREQUAL "STATIC_LIBRARY")
      target_precompile_headers(${target} REUSE_FROM vorlux_pch_library)
    elseif(uses AND tested AND type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM vorlux_pch_test)
    elseif(uses AND type STREQUAL "EXECUTABLE")
      target_precompile_headers(${target} REUSE_FROM vorlux_pch_program)
    endif()
  endforeach()
endif()
