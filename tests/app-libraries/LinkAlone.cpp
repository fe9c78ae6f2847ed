// Linked with the whole of one library and only what that library names: a symbol it uses from a
// library it does not link fails here.
int main() { return 0; }
