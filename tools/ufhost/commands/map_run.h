// What a map run that writes (the stream run, and each file of the
// in-place run) needs across its inputs, and one input carried through it:
// whole lines or CSV records, on one job or several, as the plan says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/ufhost/commands/map_plan.h"
#include "tools/ufhost/commands/map_report.h"
#include "tools/ufhost/encoding/block_writer.h"
#include "tools/ufhost/io/opened_input.h"
#include "tools/ufhost/io/progress.h"
#include "tools/ufhost/encoding/text_source.h"
#include "tools/ufhost/parsing/value_reading.h"
#include "tools/ufhost/calls/value_converter.h"

namespace ombrel::ufhost {

class MapJobs;

inline void CountOutcome(MapCounts& counts, Outcome outcome) {
    switch (outcome) {
    case Outcome::kMoved: ++counts.moved; break;
    case Outcome::kUnchanged: ++counts.unchanged; break;
    case Outcome::kEmpty: ++counts.empty; break;
    case Outcome::kFailed: ++counts.failed; break;
    }
}

// Set up once for the run: the converters, the writing, the counts and the
// failure log.
struct MapRun {
    MapRun(const MapPlan& plan, const MapConverters& converters, const std::string& outputName,
           std::optional<std::int64_t> totalBytes, std::FILE* output, std::FILE* errors)
        : plan(plan),
          converters(converters),
          writer(output, IsTerminal(output), outputName),
          progress(errors, output, totalBytes, plan.quiet, plan.UnitsName()),
          log(progress, plan.maxErrors) {}

    // An input that could not be checked ahead has shown its first record,
    // or ended: once none is left to, output goes out as it is made.
    void Checked(bool& pending) {
        if (!pending) return;
        pending = false;
        if (--unchecked == 0) writer.Hold(false);
    }

    void Count(Outcome outcome) { CountOutcome(counts, outcome); }

    const MapPlan& plan;
    // One for each of the plan's columns, in its order.
    const MapConverters& converters;
    BlockWriter writer;
    Progress progress;
    FailureLog log;
    MapCounts counts;
    std::int64_t bytesBefore = 0;  // of the inputs done
    // The inputs, still to be read or being read, whose first record could
    // not be checked ahead (standard input, a pipe): until each has shown
    // it, output is held, as far as a block holds it, so that a column that
    // record lacks is refused with nothing written.
    std::size_t unchecked = 0;
    // With several jobs, the batches on their way to be written.
    MapJobs* jobs = nullptr;
};

// Reads `file`, as `text` (DecodedInputs') gives it, through the run.
// `checkedAhead`: its first record was checked before the run
// (CheckFirstRecord), or there are no columns to check.
InputRead MapOneInput(MapRun& run, const OpenedInput& file, TextSource& text, bool checkedAhead = true);

}  // namespace ombrel::ufhost
