# SPDX-License-Identifier: GPL-3.0-or-later
# A static library made of every source file in one folder. A folder without
# sources yet gives an interface library, so the tree configures at every stage.
function(zephil_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(_src)
    add_library(${name} STATIC ${_src})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${ZEPHIL_INCLUDE_ROOT})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_include_directories(${name} INTERFACE ${ZEPHIL_INCLUDE_ROOT})
  endif()
endfunction()

# One test executable per folder of GoogleTest files (core tests: no Qt, so the
# environment holds one entry; gtest_discover_tests splits a list of them).
function(zephil_gtest name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zephil_test_support GTest::gtest_main)
  # Test discovery splits a list-valued ENVIRONMENT into separate properties, so
  # only the one variable these window-less tests need is passed. A
  # parameterised test is named by its case alone (its suite's name
  # generator), never with the printed parameter behind it.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "ZEPHIL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# One Qt Test executable per file; every one runs without a display.
function(zephil_qtests prefix dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(_f ${_src})
    get_filename_component(_base ${_f} NAME_WE)
    set(_t ${prefix}_${_base})
    add_executable(${_t} ${_f})
    set_target_properties(${_t} PROPERTIES AUTOMOC ON)
    target_link_libraries(${_t} PRIVATE ${ARG_DEPS} zephil_test_support Qt6::Test)
    add_test(NAME ${_t} COMMAND ${_t})
    set_tests_properties(${_t} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZEPHIL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()
