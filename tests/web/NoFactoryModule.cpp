// A library in the web module's place that lacks the view factory (a module of another build).
extern "C" __attribute__((visibility("default"))) int ZelvantoCreateWebView_0() { return 0; }
