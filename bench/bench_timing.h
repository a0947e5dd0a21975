#pragma once

// Timing for the benchmarks, on every platform. Every figure a benchmark
// prints is a ratio against a baseline measured in the same run: the
// median of the ratios of alternated rounds, and the least of them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints `name: median (min m)` of the ratios, and where a goal is given
// (an upper bound on the median) whether it is met.
inline void print_ratios(const char* name, const std::vector<double>& ratios, double goal = 0) {
    const double least = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    std::printf("%s: %.2f (min %.2f)", name, median(ratios), least);
    if (goal > 0) std::printf("  goal <= %.2f %s", goal, median(ratios) <= goal ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

// Times `ours` and `baseline` in alternating rounds, each after its own
// preparation, and prints the ratios of the pairs.
inline void compare(const char* name, int rounds, const std::function<void()>& prepare_baseline,
                    const std::function<void()>& baseline,
                    const std::function<void()>& prepare_ours, const std::function<void()>& ours,
                    double goal = 0) {
    std::vector<double> ratios, ours_s, baseline_s;
    for (int i = 0; i < rounds; ++i) {
        prepare_baseline();
        baseline_s.push_back(seconds(baseline));
        prepare_ours();
        ours_s.push_back(seconds(ours));
        ratios.push_back(ours_s.back() / baseline_s.back());
    }
    print_ratios(name, ratios, goal);
    // The times themselves, for a reader who wants them.
    std::fprintf(stderr, "  (median %.1f ms against %.1f ms)\n", median(ours_s) * 1e3,
                 median(baseline_s) * 1e3);
}

inline void print_ratio(const char* name, double ours, double baseline, double goal = 0) {
    print_ratios(name, {ours / baseline}, goal);
}

}  // namespace kronabel::bench
