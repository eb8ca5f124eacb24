# A layer is every .cpp of src/<name>/, built as one static library.
# Layers without sources yet are skipped; dependents link only what exists.
function(tess_filter_links out)
  set(result)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR dep MATCHES "::")
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tess_layer name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  tess_filter_links(links ${L_LINKS})
  target_link_libraries(${name} PUBLIC ${links})
endfunction()

# One test binary per layer: tests/<name>/*.cpp. Widget layers get a main()
# that makes a QApplication and run under the offscreen platform.
function(tess_tests name)
  cmake_parse_arguments(T "WIDGETS" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  tess_filter_links(links ${T_LINKS})
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${links} testsupport GTest::gtest GTest::gmock)
  if(T_WIDGETS)
    target_link_libraries(${name}_tests PRIVATE testsupport_widgets_main)
  else()
    target_link_libraries(${name}_tests PRIVATE testsupport_core_main)
  endif()
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT QT_QPA_PLATFORM=offscreen
      ENVIRONMENT_MODIFICATION "TESSAROLL_TEST_OUTPUT=set:${CMAKE_BINARY_DIR}/test-output;LANG=set:C.UTF-8"
      TIMEOUT 300)
endfunction()
