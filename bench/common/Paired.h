#pragma once

// Our side and its peer timed alternately in every iteration of one benchmark, so that both see
// the same machine state: each repetition reports both times and their ratio, and the
// repetitions' aggregates (mean, median, stddev, cv, min, max) give the ratio's spread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace qv::bench {

inline constexpr int Repetitions = 5;

// Wall-clock seconds of one call.
template <typename F>
double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times ours and peer once per iteration; the benchmark's own time is ours. Counters:
// ours_ms, peer_ms and peer/ours (above 1 when ours is faster).
template <typename Ours, typename Peer>
void RunPaired(benchmark::State& state, Ours&& ours, Peer&& peer) {
    double oursTotal = 0;
    double peerTotal = 0;
    for (auto _ : state) {
        const double o = Seconds(ours);
        peerTotal += Seconds(peer);
        oursTotal += o;
        state.SetIterationTime(o);
    }
    using benchmark::Counter;
    state.counters["ours_ms"] = Counter(oursTotal * 1e3, Counter::kAvgIterations);
    state.counters["peer_ms"] = Counter(peerTotal * 1e3, Counter::kAvgIterations);
    state.counters["peer/ours"] = oursTotal > 0 ? peerTotal / oursTotal : 0;
}

// Repetitions with their aggregates, min and max added to the library's own:
// BENCHMARK(f)->Apply(WithSpread).
inline void WithSpread(benchmark::internal::Benchmark* b) {
    b->Repetitions(Repetitions)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

// A paired benchmark: manual time (ours), repeated, with the spread.
inline void Paired(benchmark::internal::Benchmark* b) { WithSpread(b->UseManualTime()); }

}  // namespace qv::bench
