// A plug-in library of the built bundle, loaded into the real host for a test program.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Loads Contents/PlugIns/<fileName> of $ZELVANTO_BUNDLE once, then runs registerClasses (the
// test's application subclasses) and fills the entry table. False when it did not load.
bool LoadBundlePlugin(const char* fileName, const std::function<void()>& registerClasses);

// The lookup texts of declared entries that nothing supplied.
std::vector<std::string> MissingEntries();
