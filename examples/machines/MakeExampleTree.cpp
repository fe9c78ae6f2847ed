// Writes the example Mac tree's programs: make_example_tree examples/machines/root
#include "ExampleTree.h"

#include <iostream>

int main(int argc, char** argv)
{
    // A wrong argument count exits with 2; a path that is not an existing folder exits with 1.
    if (argc != 2) {
        std::cerr << "usage: make_example_tree <root folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "make_example_tree: no folder " << root << "\n";
        return 1;
    }
    // Writes the programs under a root that must already exist.
    ExampleTree::Make(root);
    return 0;
}
