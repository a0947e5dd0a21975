#pragma once

// Timing for the benchmarks, on every platform. Every figure a benchmark
// prints is a ratio against a baseline measured in the same run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace kronabel::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of `rounds` timings of `work`, each after its own `prepare`.
inline double best_of(int rounds, const std::function<void()>& prepare,
                      const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        best = std::min(best, seconds(work));
    }
    return best;
}

// Times `ours` and `baseline` in alternating rounds, each after its own
// preparation, and prints the ratio of their best times.
inline void compare(const char* name, int rounds, const std::function<void()>& prepare_baseline,
                    const std::function<void()>& baseline,
                    const std::function<void()>& prepare_ours, const std::function<void()>& ours) {
    double best_baseline = 1e300, best_ours = 1e300;
    for (int i = 0; i < rounds; ++i) {
        prepare_baseline();
        best_baseline = std::min(best_baseline, seconds(baseline));
        prepare_ours();
        best_ours = std::min(best_ours, seconds(ours));
    }
    std::printf("%s: %.2f\n", name, best_ours / best_baseline);
    std::fflush(stdout);
    // The times themselves, for a reader who wants them.
    std::fprintf(stderr, "  (%.1f ms against %.1f ms)\n", best_ours * 1e3, best_baseline * 1e3);
}

inline void print_ratio(const char* name, double ours, double baseline) {
    std::printf("%s: %.2f\n", name, ours / baseline);
    std::fflush(stdout);
}

}  // namespace kronabel::bench
