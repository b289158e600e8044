#pragma once
// Marks what a benchmark times for bench/instructions.sh, which runs it under
// callgrind with counting off and divides what was counted inside these
// regions by the iterations. Outside valgrind a region costs a few
// instructions of no effect.
//
// Google Benchmark runs a benchmark in rounds of growing length until one is
// long enough, and reports only the last round's iterations, while every
// round's instructions are counted. A region given the benchmark's state adds
// up the iterations of every round and, under valgrind, prints the sum at
// exit ("counted iterations: N"), which bench/instructions.sh then divides
// by. Without the state the script divides by the last round's iterations,
// which is close only when the earlier rounds are short beside it.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>

namespace bench {

class CountedRegion {
public:
    CountedRegion() { CALLGRIND_TOGGLE_COLLECT; }
    explicit CountedRegion(const benchmark::State& state) : state_(&state) { CALLGRIND_TOGGLE_COLLECT; }
    ~CountedRegion() {
        CALLGRIND_TOGGLE_COLLECT;
        if (state_) total().add(static_cast<uint64_t>(state_->iterations()));
    }
    CountedRegion(const CountedRegion&) = delete;
    CountedRegion& operator=(const CountedRegion&) = delete;

private:
    struct Total {
        uint64_t iterations = 0;
        void add(uint64_t n) { iterations += n; }
        ~Total() {
            if (iterations && RUNNING_ON_VALGRIND)
                std::fprintf(stderr, "counted iterations: %llu\n", static_cast<unsigned long long>(iterations));
        }
    };
    static Total& total() {
        static Total t;
        return t;
    }
    const benchmark::State* state_ = nullptr;
};

} // namespace bench
