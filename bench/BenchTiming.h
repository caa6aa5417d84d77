#pragma once

#include <time.h>

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// Timing shared by the benchmark programs: medians in milliseconds.
namespace bench {

// Processor time of this process in milliseconds: the other programs on a shared machine do not
// count in it, the waits for the disk do not either.
inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median of `runs` runs of `work`, in milliseconds; `prepare` runs before each and is not counted.
inline double MedianMs(int runs, const std::function<void()>& work,
                       const std::function<void()>& prepare = {}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return Median(std::move(times));
}

}  // namespace bench
