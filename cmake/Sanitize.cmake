# -DZELVANTO_SANITIZE=ON (clang only): the whole project with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets linked with libFuzzer. Every object also carries
# libFuzzer's coverage hooks, so a fuzz target sees into the libraries it calls.
option(ZELVANTO_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer" OFF)

if(ZELVANTO_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZELVANTO_SANITIZE needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                      -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
  # What the sanitizers read at run time: the suppressions for other people's libraries. A test may
  # append ASAN_OPTIONS=${ZELVANTO_ASAN_OPTIONS}:more to its ENVIRONMENT; the last one counts.
  set(ZELVANTO_ASAN_OPTIONS "detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1")
  set(ZELVANTO_SANITIZE_ENV
    "ASAN_OPTIONS=${ZELVANTO_ASAN_OPTIONS}"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitize/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
