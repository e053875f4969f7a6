#pragma once

// Timing of the toolkit's benchmarks: the median of several runs, and one printed line for each
// measurement.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

// Median of `runs` timed runs after one untimed run (the first run of a large list pays for
// fresh pages from the system, which the allocator keeps for the runs after it).
inline double zkMedianMs(int runs, const std::function<void()>& work)
{
    if (runs > 1)
        work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void zkReport(const char* what, double ms)
{
    std::printf("%-62s %9.2f ms\n", what, ms);
    std::fflush(stdout);
}
