// What every fuzz target shares: the input as text, and a property check that fails loudly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

inline std::string_view fuzzText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A broken property is a crash to the fuzzer, so it keeps the input that broke it.
inline void fuzzCheck(bool holds, const char* property)
{
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", property);
    std::abort();
}

inline bool hasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }
