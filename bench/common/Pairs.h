#pragma once

// Side-by-side timing for the benchmarks: each pair runs ours and the baseline once, alternating
// which goes first, and the ratio of each pair is kept; the report gives their min and median.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// `pairs` pairs (at least five); ours first in even pairs, the baseline first in odd ones. Each
// side does its own untimed preparation and returns the milliseconds it timed.
inline PairResult runTimedPairs(int pairs, const std::function<double()>& ours, const std::function<double()>& base)
{
    PairResult r;
    for (int i = 0; i < std::max(pairs, 5); ++i) {
        double o = 0, b = 0;
        if (i % 2 == 0) {
            o = ours();
            b = base();
        } else {
            b = base();
            o = ours();
        }
        r.ours.push_back(o);
        r.base.push_back(b);
        r.ratios.push_back(o / b);
    }
    return r;
}

// As above, each side timed whole.
inline PairResult runPairs(int pairs, const std::function<void()>& ours, const std::function<void()>& base)
{
    return runTimedPairs(pairs, [&] { return msOf(ours); }, [&] { return msOf(base); });
}

// The malloc setting of this run, for the report: glibc told to keep freed memory, or not.
inline const char* mallocSetting()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::strstr(tunables, "mmap_max=0") ? "freed memory kept (GLIBC_TUNABLES)" : "default malloc";
}

// One line: medians of both sides, min and median of the per-pair ratio, against the target.
inline bool report(const char* what, const PairResult& r, double target)
{
    const bool met = r.minRatio() <= target && r.medianRatio() <= target;
    std::printf("%s: ours %.2f ms, baseline %.2f ms (medians); ratio min %.2f / median %.2f (target <= %.2f) %s\n", what,
                PairResult::medianOf(r.ours), PairResult::medianOf(r.base), r.minRatio(), r.medianRatio(), target,
                met ? "met" : "NOT MET");
    if (std::getenv("VQ_BENCH_VERBOSE"))
        for (size_t i = 0; i < r.ratios.size(); ++i)
            std::printf("    pair %zu: ours %.2f ms, baseline %.2f ms, ratio %.2f\n", i + 1, r.ours[i], r.base[i], r.ratios[i]);
    std::fflush(stdout);
    return met;
}

}  // namespace bench
