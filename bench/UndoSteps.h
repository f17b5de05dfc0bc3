#pragma once

// Timing an edit that leaves an undo step, as a person's edits do.

#include "foundation/runloop/UndoManager.h"

#include <benchmark/benchmark.h>

// Each iteration one undo group in which `step` is given the iteration's
// count (from 0); the stack is emptied outside the timing every 256 steps
// and at the end, so it does not grow with the run.
template <class Step> void runUndoSteps(benchmark::State& state, ns::UndoManager* undo, Step step) {
    int i = 0;
    for (auto _ : state) {
        undo->beginUndoGrouping();
        step(i++);
        undo->endUndoGrouping();
        if (i % 256 == 0) {
            state.PauseTiming();
            undo->removeAllActions();
            state.ResumeTiming();
        }
    }
    undo->removeAllActions();
}
