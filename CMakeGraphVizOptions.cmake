# What `cmake --graphviz=build/graph/targets.dot build` draws: the libraries and executables of the
# product, not tests, their fixtures or benchmarks.
set(GRAPHVIZ_IGNORE_TARGETS "test;fuzz_;bench_;Qt6::;GTest;runtime_fixture;crash;crasher;web_no;loader_lock;halvoric_cpp14;plugin_fake;zelvanto_report_stub;module_of_another_build;member_signature_;_alone$")
set(GRAPHVIZ_EXTERNAL_LIBS OFF)
set(GRAPHVIZ_GENERATE_PER_TARGET OFF)
set(GRAPHVIZ_GENERATE_DEPENDERS OFF)
