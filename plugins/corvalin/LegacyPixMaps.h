// The legacy offscreen-world pixel-map functions, which pictures of type kREALPictureNativeGWorld
// need. They are not linked: they are looked up by name in the system's ApplicationServices
// framework, which this platform does not have, so on Linux every lookup finds nothing and such
// pictures are refused. Tests put a fake loader in place.
//
// The framework bundle is loaded on first use and kept for the library's lifetime; while loading
// fails it is tried again on every use. Each function found is kept; one not found is looked up
// again on its next use.
#pragma once

#include <cstdint>

namespace corvalin {

using PixMapHandle = void*;

// A rectangle as the legacy calls give it.
struct PixRect {
    std::int16_t top, left, bottom, right;
};

struct LegacyPixMapFunctions {
    PixMapHandle (*GetGWorldPixMap)(void* world) = nullptr;
    unsigned char (*LockPixels)(PixMapHandle pixMap) = nullptr; // non-zero when locked
    void (*UnlockPixels)(PixMapHandle pixMap) = nullptr;
    void* (*GetPixBaseAddr)(PixMapHandle pixMap) = nullptr;
    std::int32_t (*GetPixRowBytes)(PixMapHandle pixMap) = nullptr;
    std::int16_t (*GetPixDepth)(PixMapHandle pixMap) = nullptr;
    PixRect* (*GetPixBounds)(PixMapHandle pixMap, PixRect* bounds) = nullptr;
};

// How a framework and its functions are found.
struct FrameworkLoader {
    // A loaded bundle of the named framework ("ApplicationServices.framework"), or nullptr.
    void* (*loadFrameworkBundle)(const char* name);
    // The named function in a bundle loadFrameworkBundle gave, or nullptr.
    void* (*functionPointerForName)(void* bundle, const char* name);
};

// The system's loader: the framework's executable in /System/Library/Frameworks.
const FrameworkLoader& systemFrameworkLoader();

// The functions found so far, after looking up again every one still missing.
const LegacyPixMapFunctions& legacyPixMaps();

// Makes later lookups go through loader (kept by pointer; nullptr: the system's) and forgets
// the bundle and every function found so far.
void replaceFrameworkLoader(const FrameworkLoader* loader);

} // namespace corvalin
