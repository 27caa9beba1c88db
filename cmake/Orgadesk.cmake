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

# orga_add_tests(<label> [DIR <folder>] LIBS <libs...>): one test program per <folder>/*_test.cpp
# of the calling folder (default folder: tests), each registered with CTest under the label so
# that an area can run alone (ctest -L <label>); <folder>/support/*.cpp is linked into each.
function(orga_add_tests label)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    set(target ${label}_${test_name})
    string(REPLACE "-" "_" target ${target})
    # Two folders may register tests under one label: the second keeps its folder in the name.
    if(TARGET ${target})
      get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
      string(REPLACE "-" "_" target ${label}_${folder}_${test_name})
    endif()
    add_executable(${target} ${test_source} ${support})
    target_compile_options(${target} PRIVATE ${ORGA_WARNINGS})
    target_include_directories(${target} PRIVATE ${dir})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} testsupport GTest::gtest GTest::gtest_main GTest::gmock)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${label}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endforeach()
endfunction()
