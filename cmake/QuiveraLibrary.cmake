# quivera_library(NAME FOLDER [EXCLUDE subfolder ...] [DEPS ...] [PRIVATE_DEPS ...])
# A shared library made of every .cpp file in FOLDER and its subfolders. Headers
# are included by their path from the folder's parent, e.g.
# #include "foundation/runtime/Object.h". DEPS are seen by whoever links the
# library, PRIVATE_DEPS only by the library itself. EXCLUDE names subfolders
# built as libraries of their own; such a library is declared with its folder
# below the outer one ("QVKFoundation/appkit"), and its headers keep their
# path from the outer folder's parent.
function(quivera_library name folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/${folder}/${excluded}/")
  endforeach()
  add_library(${name} SHARED ${sources})
  quivera_include_root(${name} ${folder})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  quivera_hide_symbols(${name})
  # A library's calls to its own exported functions (every class's
  # classObject and isa among them) bind within it instead of going through
  # the procedure linkage table: nothing replaces a library's functions.
  target_link_options(${name} PRIVATE "LINKER:-Bsymbolic-functions")
  quivera_unity_build(${name} BATCH_SIZE 32)
endfunction()

# With QUIVERA_UNITY_BUILD (every preset), a library's sources compile in
# batches of 32 and a plug-in's in batches of 16, one translation unit each:
# the headers are read and their inline functions compiled once a batch
# instead of once a file, which cuts the processor time of a cold sanitizer
# build. Within a library, names local to a file (anonymous namespace,
# static) must therefore differ from those of the library's other files: a
# clash fails the build. A file that cannot share a translation unit is
# marked with
#   set_source_files_properties(file.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# A test program's batches hold 32 too: nothing links against them, so a
# larger batch costs only a longer recompile of the batch a file is in.
option(QUIVERA_UNITY_BUILD "Compile each library's sources in batches" OFF)
function(quivera_unity_build name)
  cmake_parse_arguments(ARG "" "BATCH_SIZE" "" ${ARGN})
  if(NOT ARG_BATCH_SIZE)
    set(ARG_BATCH_SIZE 16)
  endif()
  if(QUIVERA_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH_SIZE})
  endif()
endfunction()

# Each library gets an include folder of its own in the build tree, holding only
# a link to its folder (at the folder's path below the CMakeLists.txt), so a
# target sees the headers of the libraries it declares and no others (the
# folder's parent also holds its neighbours). A
# library that is its folder's only content (a test's framework) is its own root.
function(quivera_include_root name folder)
  get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    target_include_directories(${name} PUBLIC ${folder})
    return()
  endif()
  file(RELATIVE_PATH prefix ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
  if(prefix MATCHES "^\\.\\.")
    get_filename_component(prefix ${folder} NAME)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${prefix} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${prefix} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# Only what is marked NS_EXPORT leaves a library or bundle, so two modules can
# use the same C++ names without one binding to the other's.
function(quivera_hide_symbols name)
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# quivera_tests(NAME FOLDER [LABEL label] [SHARDS n] DEPS ...)
# One test program made of every .cpp file in FOLDER, with the shared test main
# of tests/support, which puts the process-wide state back after each test.
# CTest runs the program whole, as one process, or as SHARDS processes that
# each take every n-th test (GoogleTest's sharding): starting a process under
# the sanitizers costs about as much as a hundred small tests, so a process per
# test spent most of CI's time in the loader. Each process keeps its files in a
# home folder of its own, so shards running side by side do not race.
# Configured with QUIVERA_TESTS_PER_PROCESS=ON, every test runs in a process of
# its own instead (with the shared home), to tell a test that relies on what an
# earlier one left behind.
option(QUIVERA_TESTS_PER_PROCESS "Run each test in a process of its own" OFF)
# CTest runs each test process through scripts/rerun-failed-tests: a test that
# fails runs once more alone, and one that passes then is listed as flaky in
# QUIVERA_FLAKY_TESTS (scripts/test prints the list after the run).
set(QUIVERA_FLAKY_TESTS ${CMAKE_BINARY_DIR}/flaky-tests.txt)
set(QUIVERA_RERUN_FAILED_TESTS ${CMAKE_SOURCE_DIR}/scripts/rerun-failed-tests ${QUIVERA_FLAKY_TESTS} --)

# quivera_test_resources(TEST LABEL)
# What a test process holds while it runs, for CTest run with a resource
# resource file (scripts/test writes one): a display process ("display"
# label) one of the "displays" slots, any other one of the "cpus" slots. A
# display process spends most of its time waiting for the program it drives
# to draw, so counting it as a processor left one of two cores idle for the
# whole of CI's test step; the two pools let the computing processes run
# beside the displays. Without that file CTest ignores the groups.
function(quivera_test_resources test label)
  if(label STREQUAL "display")
    # The display processes are the longest: CTest starts them first (a
    # fresh build has no timings of its own), so none is left to run alone at the end.
    set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "displays:1" COST 1000)
  else()
    set_tests_properties(${test} PROPERTIES RESOURCE_GROUPS "cpus:1")
  endif()
endfunction()

# quivera_test_headers(TARGET)
# GoogleTest's and the standard library's headers, which nearly every batch
# of test sources includes, are parsed once into a precompiled header that
# every test program reuses: loading it took a batch 1.8 processor-seconds
# against 5.1 for parsing the headers. It is made with the test programs'
# own flags (their code uninstrumented, position-independent executable
# code), which g++ needs to match before it uses it; a mismatch only warns
# (-Winvalid-pch) and parses the headers as before. System headers only: a
# project header in it would let a test program use a library it does not
# declare. The clang pass (scripts/check-clang-syntax) reads the sources
# without it, so each source must still include what it uses. Made only
# where ccache is off (`.ci/run` turns it off) or absent: its compiled form
# names its build folder, and a batch that loads it would then miss the
# cache that other worktrees' builds of the same sources filled.
function(quivera_test_headers name)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR (CCACHE_PROGRAM AND NOT "$ENV{CCACHE_DISABLE}"))
    return()
  endif()
  if(NOT TARGET quivera_test_headers)
    set(source ${CMAKE_BINARY_DIR}/tests/quivera_test_headers.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only makes the tests' precompiled header.\n")
    add_library(quivera_test_headers OBJECT ${source})
    target_link_libraries(quivera_test_headers PRIVATE GTest::gtest GTest::gmock)
    quivera_uninstrumented_test_code(quivera_test_headers)
    set_target_properties(quivera_test_headers PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(quivera_test_headers PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    target_precompile_headers(quivera_test_headers PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib>
      <cstring> <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
      <string_view> <thread> <unordered_map> <utility> <variant> <vector>)
  endif()
  target_precompile_headers(${name} REUSE_FROM quivera_test_headers)
endfunction()

function(quivera_tests name folder)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "DEPS" ${ARGN})
  if(NOT TARGET quivera_test_main)
    add_library(quivera_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
                                          ${CMAKE_SOURCE_DIR}/tests/support/ArchiveForgery.cpp)
    target_link_libraries(quivera_test_main PUBLIC nsfoundation GTest::gtest GTest::gmock)
    target_include_directories(quivera_test_main PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(quivera_test_main PRIVATE QUIVERA_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}"
                                                         QUIVERA_BINARY_DIR_DEFAULT="${CMAKE_BINARY_DIR}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_executable(${name} ${sources})
  quivera_uninstrumented_test_code(${name})
  quivera_unity_build(${name} BATCH_SIZE 32)
  quivera_test_headers(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} quivera_test_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(QUIVERA_TESTS_PER_PROCESS)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests
      # One variable per property: test discovery splits a list value into
      # separate arguments, which would drop every variable after the first.
      PROPERTIES ENVIRONMENT "QUIVERA_HOME=${CMAKE_BINARY_DIR}/test-home"
                 ENVIRONMENT_MODIFICATION "QUIVERA_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}"
                 LABELS "${ARG_LABEL}"
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    if(ARG_SHARDS EQUAL 1)
      set(test ${name})
    else()
      math(EXPR number "${shard} + 1")
      set(test ${name}.${number}-of-${ARG_SHARDS})
    endif()
    add_test(NAME ${test} COMMAND ${QUIVERA_RERUN_FAILED_TESTS} $<TARGET_FILE:${name}>
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QUIVERA_HOME=${CMAKE_BINARY_DIR}/test-home-${test};QUIVERA_SOURCE_DIR=${CMAKE_SOURCE_DIR};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
      LABELS "${ARG_LABEL}")
    quivera_test_resources(${test} "${ARG_LABEL}")
    set_property(GLOBAL APPEND PROPERTY ${name}_PROCESSES ${test})
  endforeach()
endfunction()

# In the sanitizer build the test programs' own code compiles without the
# sanitizers' instrumentation, which costs two fifths more compile time on a
# batch of test files; the libraries and plug-ins the tests drive keep it, and
# the programs still link the sanitizers' run time, so every allocation goes
# through AddressSanitizer's allocator and every fault in library code (the
# inline functions of its headers as the library compiles them among it)
# is still found. Only an overrun or undefined operation in the test's own code
# (and in a library header's inline function that a test calls itself) goes
# unseen: the libraries' symbols are hidden, so a library always runs its own,
# instrumented copies.
function(quivera_uninstrumented_test_code name)
  if(NOT QUIVERA_SANITIZE)
    return()
  endif()
  get_target_property(options ${name} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fsanitize=address,undefined -fno-sanitize-recover=all)
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# quivera_time_limited_tests(PROGRAM SUITE SECONDS)
# The tests of SUITE in PROGRAM run as a process of their own, with a time
# limit of their own, and the program's other processes leave them out: for
# tests whose fault is taking too long, which the limit of a whole program
# would hide. The process keeps the program's label.
function(quivera_time_limited_tests program suite seconds)
  get_property(processes GLOBAL PROPERTY ${program}_PROCESSES)
  if(NOT processes)
    return() # one process per test: each already has its own limit
  endif()
  list(GET processes 0 first)
  get_test_property(${first} LABELS label)
  foreach(test ${processes})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${suite}.*")
  endforeach()
  add_test(NAME ${program}.${suite} COMMAND ${QUIVERA_RERUN_FAILED_TESTS} $<TARGET_FILE:${program}>
           --gtest_filter=${suite}.* WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests)
  set_tests_properties(${program}.${suite} PROPERTIES
    ENVIRONMENT "QUIVERA_HOME=${CMAKE_BINARY_DIR}/test-home-${program}.${suite};QUIVERA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    TIMEOUT ${seconds})
  # The suite keeps its program's label (a display suite runs with the other displays).
  if("${label}" STREQUAL "NOTFOUND")
    set(label "")
  endif()
  set_tests_properties(${program}.${suite} PROPERTIES LABELS "${label}")
  quivera_test_resources(${program}.${suite} "${label}")
endfunction()
