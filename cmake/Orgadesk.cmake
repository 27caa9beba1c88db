# Shared build rules: every library and test of the project is declared through these two
# functions so that warnings, precompiled headers and test labels stay the same everywhere.

# CI builds with ORGA_WERROR=ON (scripts/test), so that no warning stays.
option(ORGA_WERROR "Treat compiler warnings as errors" OFF)
set(ORGA_WARNINGS -Wall -Wextra)
if(ORGA_WERROR)
  list(APPEND ORGA_WARNINGS -Werror)
endif()

# orga_add_library(<name>): a static library from the .cpp files of the calling folder and of
# its sub-folders (a folder of many units is split into rooms by kind, e.g. controls/grids);
# tests/ folders and sub-folders with a CMakeLists.txt of their own are not part of it. Every folder holding a header is an include directory, so
# that a unit is included by its bare file name wherever it lies. Sources are globbed so that
# adding a unit needs no CMake edit.
function(orga_add_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER headers EXCLUDE REGEX "/tests/")
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(folder ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
    list(FILTER headers EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(include_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(header ${headers})
    get_filename_component(folder ${header} DIRECTORY)
    list(APPEND include_dirs ${folder})
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)
  add_library(${name} STATIC ${sources} ${headers})
  target_compile_options(${name} PRIVATE ${ORGA_WARNINGS})
  target_include_directories(${name} PUBLIC ${include_dirs})
  target_precompile_headers(${name} PRIVATE <QString> <QStringList> <QList> <QByteArray>)
endfunction()

# The headers most test sources include, precompiled once for every test program (measured:
# a test source compiles in about half the time with them).
set(ORGA_TEST_PCH <gtest/gtest.h> <memory> <functional> <QString> <QStringList> <QList>
  <QByteArray> <QVariant> <QDate> <QDateTime> <QFile> <QDir> <QTemporaryDir> <QTimer>
  <QApplication> <QWidget> <QAction> <QLabel> <QLineEdit> <QPushButton>)

# orga_add_tests(<label> [DIR <folder>] LIBS <libs...>): one test program <label>_tests of the
# <folder>/*_test.cpp of the calling folder (default folder: tests) and <folder>/support/*.cpp,
# linked with the test support and its main (testsupport/TestMain.cpp). CTest runs the program
# once per test source, as <label>_<source name> with --tests-of=<source file>, so that each
# source's tests run in a process of their own, and under the label, so that an area can run
# alone (ctest -L <label>). A second folder under the same label adds its CMake folder's name
# (<label>_<folder>_tests, <label>_<folder>_<source name>), a third one its test folder's name
# too. One program per folder rather than per source saves most of the links.
function(orga_add_tests label)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  get_filename_component(subfolder ${dir} NAME)
  foreach(candidate ${label} ${label}_${folder} ${label}_${folder}_${subfolder})
    string(REPLACE "-" "_" prefix ${candidate})
    if(NOT TARGET ${prefix}_tests)
      break()
    endif()
  endforeach()
  set(target ${prefix}_tests)

  add_executable(${target} ${tests} ${support})
  # -Winvalid-pch: a test program whose flags do not fit the shared headers says so.
  target_compile_options(${target} PRIVATE ${ORGA_WARNINGS} -Winvalid-pch)
  target_include_directories(${target} PRIVATE ${dir})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} testsupport GTest::gtest GTest::gmock)
  # The first test program precompiles the shared headers; the others reuse them.
  get_property(pch_host GLOBAL PROPERTY ORGA_TEST_PCH_HOST)
  if(pch_host)
    target_precompile_headers(${target} REUSE_FROM ${pch_host})
  else()
    target_precompile_headers(${target} PRIVATE ${ORGA_TEST_PCH})
    set_property(GLOBAL PROPERTY ORGA_TEST_PCH_HOST ${target})
  endif()
  foreach(test_source ${tests})
    get_filename_component(test_file ${test_source} NAME)
    get_filename_component(test_name ${test_source} NAME_WE)
    add_test(NAME ${prefix}_${test_name} COMMAND ${target} --tests-of=${test_file})
    set_tests_properties(${prefix}_${test_name} PROPERTIES LABELS ${label}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endforeach()
endfunction()
