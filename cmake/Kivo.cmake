# kivo_library(<dir> <test-prefix> DEPS ... [TESTING_DEPS ...])
# One library per directory (kivo_<dir>, a slash read as "_": platform/core -> kivo_platform_core)
# from every .cpp under it, except:
# - tests/ folders: each becomes one test program, registered with ctest as <test-prefix>.<path>
#   (e.g. platform/core/tasks/tests -> engine.core.tasks);
# - testing/ folders (fixtures, fake servers, test drivers): they build into the test-support library
#   kivo_<dir>_testing, which the test programs of this library and of those that use it link, and the
#   shipped program does not;
# - directories declared as libraries of their own before this one (declare platform/core, then platform).
# TESTING_DEPS are what the test support links beside the library (a test server's HTTP library).
set(KIVO_WARNINGS -Wall -Wextra -Werror)
# g++ 12 at -O2 reports overlapping copies inside std::string assignments that cannot overlap
# (a known false positive of that release), which would fail the Release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND KIVO_WARNINGS -Wno-restrict)
endif()

# Whether rel (a path below dir) lies in a directory declared as a library of its own.
function(kivo_in_other_library dir rel out)
  get_property(declared GLOBAL PROPERTY KIVO_LIBRARY_DIRS)
  set(${out} FALSE PARENT_SCOPE)
  foreach(other IN LISTS declared)
    string(FIND "${dir}/${rel}" "${other}/" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The test build links its libraries shared: each test program then holds only its own code, where the
# static form copied every library it stands on into each of some hundred programs.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(KIVO_LIBRARY_KIND SHARED)
else()
  set(KIVO_LIBRARY_KIND STATIC)
endif()

# The test build compiles its units in batches (unity builds): each batch parses the shared headers and
# emits their inline code once instead of once per unit. A unit that does not build inside a batch is
# listed in cmake/UnityExclusions.cmake and compiles alone.
include(${CMAKE_CURRENT_LIST_DIR}/UnityExclusions.cmake)
set(KIVO_UNITY_BATCH 8)
# Test programs' own units compile without optimisation, and so do the app and feature libraries (with
# their test support): they are most of the test build's compile time, and what the tests spend their time
# in is the engine, the interpreter and the board, which keep the build type's level.
set(KIVO_TEST_OPTIMIZE "$<$<CONFIG:Debug>:-O0>")
set(KIVO_OPTIMIZED_LIBRARIES kivo_platform_core kivo_platform kivo_interpreter kivo_board)

# The test build also precompiles the standard library, fmt, spdlog, nlohmann-json (and GoogleTest for the
# test programs) once: one header for the libraries (position-independent, like them) and one for the
# test programs, each reused by every target of its kind.
# The fuzz build (clang) batches its units too, without the precompiled headers.
set(KIVO_UNITY FALSE)
set(KIVO_FAST_DEBUG FALSE)
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT KIVO_NO_UNITY)
  set(KIVO_UNITY TRUE)
  if(NOT KIVO_FUZZ)
    set(KIVO_FAST_DEBUG TRUE)
  endif()
endif()
# One precompiled header: an object target whose header the targets of its kind reuse.
function(kivo_pch name header)
  cmake_parse_arguments(ARG "PIC" "" "OPTIONS;DEFINITIONS;LIBRARIES" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/Pch.cpp)
  if(ARG_PIC)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_link_libraries(${name} PRIVATE fmt::fmt spdlog::spdlog nlohmann_json::nlohmann_json ${ARG_LIBRARIES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  target_precompile_headers(${name} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/${header})
endfunction()
if(KIVO_FAST_DEBUG)
  kivo_pch(kivo_pch_library Library.h PIC)
  # The app and feature libraries' units are compiled at -O0, so they need a header precompiled at -O0.
  kivo_pch(kivo_pch_feature Library.h PIC OPTIONS -O0)
  kivo_pch(kivo_pch_test Test.h OPTIONS -O0 DEFINITIONS KIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
           LIBRARIES GTest::gmock GTest::gtest)
endif()

# kind: library, feature (a library compiled at -O0 in the test build) or test.
function(kivo_unity target kind)
  if(KIVO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KIVO_UNITY_BATCH})
    # Inside a batch every unit reads as an included file, so g++ would flag each coroutine frame or
    # lambda of a unit's own anonymous types as a header's type of internal linkage.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(KIVO_FAST_DEBUG)
    target_precompile_headers(${target} REUSE_FROM kivo_pch_${kind})
  endif()
endfunction()
foreach(file IN LISTS KIVO_UNITY_EXCLUDED)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()

# A library of sources, or an interface library where there are none (header-only folders).
function(kivo_add_target target sources deps)
  if(sources)
    add_library(${target} ${KIVO_LIBRARY_KIND} ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${deps})
    target_compile_options(${target} PRIVATE ${KIVO_WARNINGS})
    string(REGEX REPLACE "_testing$" "" owner ${target})
    if(owner IN_LIST KIVO_OPTIMIZED_LIBRARIES)
      kivo_unity(${target} library)
    else()
      target_compile_options(${target} PRIVATE ${KIVO_TEST_OPTIMIZE})
      kivo_unity(${target} feature)
    endif()
    # A shared library states every library it uses: an undefined symbol fails its own link.
    # (g++ only: clang links its sanitizer runtimes into the program alone, as the fuzz build does.)
    if(KIVO_LIBRARY_KIND STREQUAL "SHARED" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
endfunction()

function(kivo_library dir prefix)
  cmake_parse_arguments(ARG "" "" "DEPS;TESTING_DEPS" ${ARGN})
  string(REPLACE "/" "_" target "kivo_${dir}")
  file(GLOB_RECURSE all_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  set(lib_sources "")
  set(testing_files "")
  set(test_dirs "")
  foreach(file IN LISTS all_files)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${dir} ${file})
    kivo_in_other_library(${dir} ${rel} elsewhere)
    if(elsewhere)
      continue()
    elseif(rel MATCHES "(^|/)tests/")
      string(REGEX REPLACE "/tests/.*$" "/tests" tdir "${file}")
      list(APPEND test_dirs "${tdir}")
    elseif(rel MATCHES "(^|/)testing/")
      list(APPEND testing_files "${file}")
    elseif(file MATCHES "\\.cpp$")
      list(APPEND lib_sources "${file}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KIVO_LIBRARY_DIRS ${dir})

  kivo_add_target(${target} "${lib_sources}" "${ARG_DEPS}")
  set(test_support "")
  if(testing_files)
    set(testing_sources "${testing_files}")
    list(FILTER testing_sources INCLUDE REGEX "\\.cpp$")
    kivo_add_target(${target}_testing "${testing_sources}" "${target};GTest::gmock;GTest::gtest;${ARG_TESTING_DEPS}")
    list(APPEND test_support ${target}_testing)
  endif()
  # Tests also get the test support of the libraries they stand on (an app test drives the UI).
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep}_testing)
      list(APPEND test_support ${dep}_testing)
    endif()
  endforeach()

  list(REMOVE_DUPLICATES test_dirs)
  foreach(tdir IN LISTS test_dirs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${dir} ${tdir})
    string(REGEX REPLACE "/?tests$" "" rel "${rel}")
    string(REPLACE "/" "." rel "${rel}")
    if(rel STREQUAL "")
      set(test_name ${prefix})
    else()
      set(test_name ${prefix}.${rel})
    endif()
    string(REPLACE "." "_" exe "test_${test_name}")
    file(GLOB test_sources CONFIGURE_DEPENDS ${tdir}/*.cpp)
    add_executable(${exe} ${test_sources})
    target_link_libraries(${exe} PRIVATE ${target} ${test_support} GTest::gmock GTest::gtest_main)
    target_compile_options(${exe} PRIVATE ${KIVO_WARNINGS} ${KIVO_TEST_OPTIMIZE})
    target_compile_definitions(${exe} PRIVATE KIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    kivo_unity(${exe} test)
    add_test(NAME ${test_name} COMMAND ${exe})
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 300
      ENVIRONMENT "KIVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endfunction()
