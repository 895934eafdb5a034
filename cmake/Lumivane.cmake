# Helpers shared by every subsystem's CMakeLists.

# lv_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per subsystem folder; headers are included as "swf/Movie.h" etc.
function(lv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# lv_test(<name> SOURCES ... [DEPS ...] [LABELS ...] [TIMEOUT s])
# A GoogleTest executable whose main sets the application identity and a private HOME
# (NO_MAIN: the test brings its own main, which calls lv::test::PrepareEnvironment()).
function(lv_test name)
  cmake_parse_arguments(ARG "NO_MAIN" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} lv_test_support GTest::gtest GTest::gmock)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE lv_test_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    LV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# lv_subdirectory(<dir>): add_subdirectory unless <dir> is listed in LUMIVANE_SKIP (a
# developer's escape hatch while another folder is half-written: -DLUMIVANE_SKIP="src/office;tests/office").
function(lv_subdirectory dir)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(NOT rel IN_LIST LUMIVANE_SKIP)
    add_subdirectory(${dir})
  endif()
endfunction()

# lv_fuzz_target(<name> SOURCES ... [DEPS ...])
# A libFuzzer harness (its sources define LLVMFuzzerTestOneInput) kept in a folder of its
# own with corpus/ (small seed inputs), regressions/ (inputs that once failed, optional)
# and <name>.dict (optional). With LUMIVANE_FUZZ the fuzzer <name>_fuzzer is built, which
# scripts/fuzz.sh runs under the sanitizers; every build with tests also gets the test
# <name>_fuzz_replay, which feeds each seed and each past finding to the same harness once.
function(lv_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(LUMIVANE_FUZZ)
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_include_directories(${name}_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/src
      ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_DEPS})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
  endif()
  lv_test(${name}_fuzz_replay
    SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplay.cpp
    DEPS ${ARG_DEPS}
    TIMEOUT 300)
  target_include_directories(${name}_fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name}_fuzz_replay PRIVATE
    LV_FUZZ_INPUTS="${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
