# How tests/CMakeLists.txt turns a test program into ctest tests, by its lists TARVIX_EACH_TEST,
# TARVIX_ALONE, TARVIX_PARTS, TARVIX_TIMEOUT, TARVIX_EACH_TEST_TIMEOUT and TARVIX_TIMEOUTS.

# The value of "program:value" for this program in a list, or the default.
function(tarvix_setting out list program default)
  set(value ${default})
  foreach(entry ${${list}})
    if(entry MATCHES "^${program}:(.+)$")
      set(value ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# One ctest test running the program with `args`; tools/wine-test ends it 20 s before ctest would,
# naming the tests that were still running.
function(tarvix_add_run name program timeout props)
  math(EXPR deadline "${timeout} - 20")
  add_test(NAME ${name} COMMAND ${TARVIX_WINE_TEST} --deadline ${deadline} $<TARGET_FILE:${program}> ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ${props})
endfunction()

# tarvix_test(NAME SOURCES a.cpp ... LIBS lib ... [LOCK resource] [DEPENDS target ...])
# One test program per folder of the sources, run as set above.
function(tarvix_test name)
  cmake_parse_arguments(T "" "LOCK" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:test_main>)
  tarvix_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support gmock gtest)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  set(props)
  if(T_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_LOCK} ENVIRONMENT TARVIX_TEST_LOCKED=1)
  endif()

  if(name IN_LIST TARVIX_EACH_TEST)
    tarvix_setting(timeout TARVIX_TIMEOUTS ${name} ${TARVIX_EACH_TEST_TIMEOUT})
    math(EXPR deadline "${timeout} - 20")
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${TARVIX_WINE_TEST} --deadline ${deadline})
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 300
      TEST_PREFIX "${name}."
      PROPERTIES TIMEOUT ${timeout} ${props})
    return()
  endif()

  tarvix_setting(timeout TARVIX_TIMEOUTS ${name} ${TARVIX_TIMEOUT})
  set(alone)
  foreach(entry ${TARVIX_ALONE})
    if(entry MATCHES "^${name}:(.+)$")
      set(pattern ${CMAKE_MATCH_1})
      list(APPEND alone ${pattern})
      string(REPLACE ".*" "" test ${pattern})
      tarvix_setting(alone_timeout TARVIX_TIMEOUTS ${name}.${test} ${timeout})
      tarvix_add_run(${name}.${test} ${name} ${alone_timeout} "${props}" --gtest_filter=${pattern})
    endif()
  endforeach()
  set(filter)
  if(alone)
    list(JOIN alone ":" filter)
    set(filter --gtest_filter=-${filter})
  endif()
  tarvix_setting(parts TARVIX_PARTS ${name} 1)
  if(parts EQUAL 1)
    tarvix_add_run(${name} ${name} ${timeout} "${props}" ${filter})
    return()
  endif()
  math(EXPR last "${parts} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    tarvix_add_run(${name}.${number} ${name} ${timeout} "${props}" ${filter})
    set_property(TEST ${name}.${number} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${parts} GTEST_SHARD_INDEX=${index})
  endforeach()
endfunction()
