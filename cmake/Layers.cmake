# A layer is every .cpp of src/<name>/, built as one static library.
# Layers without sources yet are skipped; dependents link only what exists.

# Every layer the code is planned in, top of the link order first. A link
# name is a target, an imported target (Foo::Bar), or one of these; anything
# else is a misspelling and stops the configure.
set(TESS_LAYERS platform imaging store scanner ui viewer scan quality export batch app)

# The warnings the code is kept free of. With TESSAROLL_WERROR (gcc) they are
# errors, for src/ and tests/.
option(TESSAROLL_WERROR "Treat compiler warnings in src/ and tests/ as errors (gcc)" OFF)
if(TESSAROLL_WERROR AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(WARNING "TESSAROLL_WERROR applies to gcc only; ${CMAKE_CXX_COMPILER_ID} builds with warnings as warnings")
endif()

function(tess_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wduplicated-branches -Wduplicated-cond)
    if(TESSAROLL_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
endfunction()

function(tess_filter_links out)
  get_property(declared GLOBAL PROPERTY TESS_DECLARED_LAYERS)
  set(result)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      list(APPEND result ${dep})
    elseif(dep MATCHES "::")
      message(FATAL_ERROR "link name '${dep}' is not an imported target (missing find_package or a misspelling)")
    elseif(dep IN_LIST TESS_LAYERS)
      # A planned layer without sources yet: known, linked once it has them.
      # A layer not yet declared would be a link downward.
      if(NOT dep IN_LIST declared)
        message(FATAL_ERROR "link name '${dep}' is a layer declared after its user: layers link only upward")
      endif()
    else()
      message(FATAL_ERROR "link name '${dep}' is neither a target, an imported target nor a layer (${TESS_LAYERS})")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tess_layer name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  if(NOT name IN_LIST TESS_LAYERS)
    message(FATAL_ERROR "tess_layer(${name}): not a layer (${TESS_LAYERS})")
  endif()
  tess_filter_links(links ${L_LINKS})
  set_property(GLOBAL APPEND PROPERTY TESS_DECLARED_LAYERS ${name})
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
  target_link_libraries(${name} PUBLIC ${links})
  tess_warnings(${name})
endfunction()

# One test binary per layer: tests/<name>/*.cpp (or the files of PATTERN
# there, for a folder that holds more than tests). Widget layers get a main()
# that makes a QApplication and run under the offscreen platform. A suite
# whose folder does not exist (yet) registers nothing.
function(tess_tests name)
  cmake_parse_arguments(T "WIDGETS" "PATTERN" "LINKS" ${ARGN})
  if(NOT T_PATTERN)
    set(T_PATTERN "*.cpp")
  endif()
  tess_filter_links(links ${T_LINKS})
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/${T_PATTERN})
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${links} testsupport GTest::gtest GTest::gmock)
  tess_warnings(${name}_tests)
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
