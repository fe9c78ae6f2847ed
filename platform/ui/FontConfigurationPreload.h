#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while this object lives, so that the
// toolkit finds it read when the first window measures its text. The library may be started from two
// threads at once: the toolkit then reads it alongside. Where no thread can be started, the toolkit
// reads it itself, as it would anyway.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

private:
    std::thread reader_;
};
