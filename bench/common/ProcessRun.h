#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// One run of a benchmarked process: the time until it got where the benchmark waits, and its peak
// resident memory.
struct ProcessRun {
    double milliseconds;
    double peakMB;
};

// The median of the rounds' figures; the benchmarks report it, since one slow round says little.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}
