# Precompiled headers. Nearly every translation unit includes the same Qt,
# standard library and (in tests) GoogleTest headers, and parsing them is most
# of a cold compile. They are compiled once per build into two precompiled
# headers that every other target reuses:
#   - kv_platform's: the libraries, tools, programs and benchmark (same
#     definitions and -fPIC everywhere);
#   - kv_test_support's: the same headers plus GoogleTest, for the test
#     programs (which get GoogleTest's definitions);
#   - and in the fuzz build one more for the fuzz targets, whose compile
#     options differ (-fsanitize=fuzzer).
# Only outside headers go in: our own headers change too often, and a file
# still includes everything it uses (the g++ build, without them, checks that).
# The SQL extension (sqlext/) is left alone: it is a plugin with a definition
# set of its own and sees SQLite through its extension header.
# On by default with clang (the sanitizer and fuzz build) when the build does
# not go through ccache: there it saves over a third of a cold build's
# compile time. Off by default
#   - with g++: g++'s precompiled header of these headers with debug
#     information is over 200 MB, and loading it into every file costs more
#     than the parsing it saves (a cold build at -O2 -g took more CPU time
#     with it than without);
#   - with ccache: clang is handed the precompiled header's absolute path in
#     the build folder, which ccache (4.7) puts into its hashes as it is, so a
#     second checkout would hit the shared cache not once; without a
#     precompiled header it hits it for every unchanged file.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(_kv_pch_default ON)
else()
  set(_kv_pch_default OFF)
endif()
option(KV_PCH "Precompile the common Qt, standard and GoogleTest headers" ${_kv_pch_default})

set(KV_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <exception>
  <functional> <limits> <map> <memory> <optional> <set> <stdexcept> <string>
  <utility> <vector>
  <QApplication> <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir>
  <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
  <QPointer> <QProcess> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTemporaryDir> <QThread> <QTimer> <QVariant> <QtGlobal>
  <QCloseEvent> <QFocusEvent> <QKeyEvent> <QMouseEvent> <QPainter>
  <QAction> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMenu> <QMenuBar>
  <QPlainTextEdit> <QPushButton> <QRadioButton> <QScrollBar> <QTableWidget>
  <QVBoxLayout> <QWidget>)

# With ccache as compiler launcher and -DKV_PCH=ON: ccache reuses objects
# built against a precompiled header (in the same build folder) only with
# these relaxations (the header's definitions
# are in the precompiled file, which ccache hashes; __DATE__/__TIME__ are
# not used). The settings of the user's ccache configuration are kept.
if(KV_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} --get-config sloppiness
                  OUTPUT_VARIABLE _kv_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  string(REPLACE " " "" _kv_sloppiness "${_kv_sloppiness}")
  if(_kv_sloppiness)
    string(APPEND _kv_sloppiness ",")
  endif()
  string(APPEND _kv_sloppiness "pch_defines,time_macros")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env "CCACHE_SLOPPINESS=${_kv_sloppiness}" ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
if(KV_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Without header timestamps in it, a precompiled header fetched from
  # ccache is valid in any checkout.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# Gives every C++ library and executable of the build its precompiled header.
# Called once, after all targets are defined.
function(kv_precompile_headers)
  if(NOT KV_PCH)
    return()
  endif()
  target_precompile_headers(kv_platform PRIVATE ${KV_PCH_HEADERS})
  if(TARGET kv_test_support)
    target_precompile_headers(kv_test_support PRIVATE ${KV_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  kv_targets_below(${CMAKE_SOURCE_DIR} _all)
  set(_fuzz_owner "")
  foreach(_t ${_all})
    if(_t STREQUAL "kv_platform" OR _t STREQUAL "kv_test_support")
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    if(NOT _type STREQUAL "STATIC_LIBRARY" AND NOT _type STREQUAL "EXECUTABLE")
      continue()
    endif()
    get_target_property(_libs ${_t} LINK_LIBRARIES)
    get_target_property(_opts ${_t} COMPILE_OPTIONS)
    if("-fsanitize=fuzzer" IN_LIST _opts)
      # clang takes a precompiled header only from a compile with the same
      # sanitizers: the fuzz targets share one of their own.
      if(_fuzz_owner)
        target_precompile_headers(${_t} REUSE_FROM ${_fuzz_owner})
      else()
        target_precompile_headers(${_t} PRIVATE ${KV_PCH_HEADERS})
        set(_fuzz_owner ${_t})
      endif()
    elseif("kv_test_support" IN_LIST _libs)
      target_precompile_headers(${_t} REUSE_FROM kv_test_support)
    elseif(_t MATCHES "^kv_" OR "kv_platform" IN_LIST _libs)
      target_precompile_headers(${_t} REUSE_FROM kv_platform)
    endif()
  endforeach()
endfunction()
