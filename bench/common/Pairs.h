#pragma once

// Side-by-side timing for the benchmarks: each pair runs ours and the baseline once, alternating
// which goes first, and the ratio of each pair is kept; the report gives their min and median.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace bench {

inline double msOf(const std::function<void()>& run)
{
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct PairResult {
    std::vector<double> ours, base, ratios;

    static double medianOf(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double minRatio() const { return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()); }
    double medianRatio() const { return medianOf(ratios); }
};

// `pairs` pairs (at least five); ours first in even pairs, the baseline first in odd ones.
inline PairResult runPairs(int pairs, const std::function<void()>& ours, const std::function<void()>& base)
{
    PairResult r;
    for (int i = 0; i < std::max(pairs, 5); ++i) {
        double o = 0, b = 0;
        if (i % 2 == 0) {
            o = msOf(ours);
            b = msOf(base);
        } else {
            b = msOf(base);
            o = msOf(ours);
        }
        r.ours.push_back(o);
        r.base.push_back(b);
        r.ratios.push_back(o / b);
    }
    return r;
}

// One line: medians of both sides, min and median of the per-pair ratio, against the target.
inline bool report(const char* what, const PairResult& r, double target)
{
    const bool met = r.minRatio() <= target && r.medianRatio() <= target;
    std::printf("%s: ours %.2f ms, baseline %.2f ms (medians); ratio min %.2f / median %.2f (target <= %.2f) %s\n", what,
                PairResult::medianOf(r.ours), PairResult::medianOf(r.base), r.minRatio(), r.medianRatio(), target,
                met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

}  // namespace bench
