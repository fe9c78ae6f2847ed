# What `cmake --graphviz=build/graph/targets.dot build` draws: the libraries and executables of the
# product. Tests, their fixtures and benchmarks are left out by the build folder's options, which
# name each of their targets and then read these (see CMakeLists.txt).
set(GRAPHVIZ_IGNORE_TARGETS "Qt6::;GTest")
set(GRAPHVIZ_EXTERNAL_LIBS OFF)
set(GRAPHVIZ_GENERATE_PER_TARGET OFF)
set(GRAPHVIZ_GENERATE_DEPENDERS OFF)
