#pragma once

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

// The environment of this process with the given entries ("NAME=value") in place of its own.
inline std::vector<std::string> Environment(const std::vector<std::string>& replaced)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replacedHere = std::any_of(replaced.begin(), replaced.end(), [&](const std::string& r) {
            return entry.compare(0, r.find('=') + 1, r, 0, r.find('=') + 1) == 0;
        });
        if (!replacedHere) env.push_back(entry);
    }
    env.insert(env.end(), replaced.begin(), replaced.end());
    return env;
}

// The entries as posix_spawn takes them, pointing into env, which must outlive them.
inline std::vector<char*> SpawnEnvironment(const std::vector<std::string>& env)
{
    std::vector<char*> pointers;
    for (const std::string& e : env) pointers.push_back(const_cast<char*>(e.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}
