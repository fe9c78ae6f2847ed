# One fuzz target per reader: tests/fuzz/<name>.cpp defines LLVMFuzzerTestOneInput and
# tests/fuzz/corpus/<name>/ holds its seeds. In the sanitizer build it is a libFuzzer program
# (scripts/fuzz.sh runs each for a while); in every build ctest runs the seeds and the inputs that
# once failed (tests/fuzz/regressions/<name>/) through it once each.
set(ZELVANTO_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(ZELVANTO_FUZZ_LIST ${ZELVANTO_FUZZ_DIR}/targets.txt)
file(WRITE ${ZELVANTO_FUZZ_LIST} "")

function(zelvanto_add_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  set(inputs ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name})
    list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name})
  endif()
  add_executable(${target} ${name}.cpp ${F_SOURCES})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZELVANTO_FUZZ_DIR})
  if(ZELVANTO_SANITIZE)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${target} COMMAND ${target} -runs=0 ${inputs})
  else()
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ReplayMain.cpp)
    add_test(NAME ${target} COMMAND ${target} ${inputs})
  endif()
  set_tests_properties(${target} PROPERTIES LABELS "unit;fuzz" ENVIRONMENT "${ZELVANTO_SANITIZE_ENV}")
  file(APPEND ${ZELVANTO_FUZZ_LIST} "${target} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}\n")
endfunction()
