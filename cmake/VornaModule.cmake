# Helpers shared by every module's CMakeLists.

# Adds every immediate sub-folder of the current folder that holds a CMakeLists.txt.
function(vorna_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# vorna_module(NAME <target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [OBJECT])
# One library per module folder. The project root is the include root, so code includes
# "Runtime/Core/Log.h". OBJECT keeps static registration from being dropped by the linker.
function(vorna_module)
  cmake_parse_arguments(M "OBJECT" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(M_OBJECT)
    add_library(${M_NAME} OBJECT ${M_SOURCES})
  else()
    add_library(${M_NAME} STATIC ${M_SOURCES})
  endif()
  target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# Executables take the engine's global operator new/delete (target VornaGlobalNew, Runtime/Memory)
# when VORNA_ROUTE_GLOBAL_NEW is on.
function(vorna_link_global_new target)
  if(VORNA_ROUTE_GLOBAL_NEW)
    target_link_libraries(${target} PRIVATE VornaGlobalNew)
  endif()
endfunction()

# vorna_test(NAME <target> SOURCES ... [DEPS ...] [TIMEOUT seconds] [ENV VAR=value ...])
# One GoogleTest executable; each test becomes its own ctest entry with a timeout.
function(vorna_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;DEPS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} vorna_test_support GTest::gtest GTest::gmock Threads::Threads)
  vorna_link_global_new(${T_NAME})
  # The scripting runtime keeps process-lifetime records by design (the collector's own blocks, the
  # thread records of threads it did not start); leak detection would fail every test that makes them.
  if(VORNA_SANITIZE AND T_NAME MATCHES "^Zentu")
    target_sources(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/sanitizer/LeakCheckOff.cpp")
  endif()
  include(GoogleTest)
  gtest_discover_tests(${T_NAME}
    TEST_PREFIX "${T_NAME}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENV}")
endfunction()

# vorna_benchmark(NAME <target> SOURCES ... [DEPS ...])
function(vorna_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT VORNA_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark Threads::Threads)
  vorna_link_global_new(${B_NAME})
endfunction()
