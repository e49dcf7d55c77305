/*
 * Carries one input through the run, by lines or records and on this thread or on jobs. ReadInput
 * drives the mapping and gets a second callback for messages, while InputReading gets one that
 * hands over finished output and updates progress. The run's writer, counts and byte position
 * carry over from one input to the next.
 */
#include "tools/ufhost/commands/map_run.h"

#include <string_view>

#include "tools/ufhost/commands/map_column_mapper.h"
#include "tools/ufhost/commands/map_jobs.h"
#include "tools/ufhost/parsing/csv_reader.h"

namespace ombrel::ufhost {

InputRead MapOneInput(MapRun& run, const OpenedInput& file, TextSource& text, bool checkedAhead) {
    const MapPlan& plan = run.plan;
    bool pending = !checkedAhead;
    // A reader of our output waits for it while we wait for input: hand
    // over what is done first, unless it is held.
    InputReading input(file, text, plan.inputs.fieldLimit, [&run, &text](const LineReader& reader) {
        // Batches still with the workers must reach the writer first, or the flush below would
        // miss them.
        if (run.jobs != nullptr) DrainJobs(*run.jobs);
        if (run.writer.Pending() && !run.writer.Held()) run.writer.Flush();
        run.progress.Tick(run.counts.units, run.bytesBefore + text.InputBytes(reader.Consumed()));
    });
    const InputRead read = ReadInput(
        input,
        [&] {
            switch (plan.unit) {
            case MapUnit::kRecords: {
                CsvReader csv(input.reader, plan.delimiter, plan.inputs.fieldLimit);
                if (run.jobs != nullptr) {
                    MapRecordsOnJobs(*run.jobs, input, csv, pending);
                } else {
                    MapRecords(run, input, csv, pending);
                }
                break;
            }
            case MapUnit::kLines:
                if (run.jobs != nullptr) {
                    MapLinesOnJobs(*run.jobs, input);
                } else {
                    MapLines(run, input);
                }
                break;
            }
        },
        [&run](const std::string& words) {
            run.writer.Flush();
            run.progress.Message(words);
        });
    if (const auto odd = text.OddByte()) {
        const char byte = static_cast<char>(*odd);
        run.writer.PassThrough(std::string_view(&byte, 1));
    }
    run.bytesBefore += input.Position();
    // An input that ended without showing a record is still pending here; unless it is counted
    // off, `unchecked` never reaches 0 and output stays held. If already counted off, this does
    // nothing.
    run.Checked(pending);
    return read;
}

}  // namespace ombrel::ufhost
