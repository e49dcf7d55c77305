#include "tools/ufhost/commands/map_stream_run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/ufhost/commands/map_jobs.h"
#include "tools/ufhost/commands/map_run.h"
#include "tools/ufhost/io/file_stamp.h"
#include "tools/ufhost/io/output_file.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/parsing/first_record.h"
#include "tools/ufhost/encoding/decoded_inputs.h"

namespace ombrel::ufhost {

namespace {

// The sum of the inputs' sizes, where each is known.
std::optional<std::int64_t> TotalSize(const std::vector<std::unique_ptr<OpenedInput>>& inputs) {
    std::int64_t total = 0;
    for (const auto& input : inputs) {
        if (!input->Size()) return std::nullopt;
        total += *input->Size();
    }
    return total;
}

}  // namespace

int RunMapStream(const MapPlan& plan, std::FILE* output, std::FILE* errors) {
    const MapConverters converters = MakeConverters(plan);
    // Every input is opened before anything is written; the output file is
    // checked, and its new file made, before anything is read; then the
    // first record of each input that can be read ahead is checked for the
    // columns, and the encoding of each input is known, to write the output
    // in theirs.
    auto inputs = OpenInputs(plan.inputs);
    std::optional<OutputFile> file;
    if (plan.target.kind == MapTarget::Kind::kFile) {
        file.emplace(plan.target.file);
        // A target that is also an input is replaced only if it is still
        // the file that was read, as it was when it was opened.
        if (const auto target = StampOfPath(file->Target())) {
            for (const auto& input : inputs) {
                const auto stamp = StampOfDescriptor(input->Descriptor());
                if (stamp && stamp->identity == target->identity) file->ExpectUnchanged(*stamp);
            }
        }
    }
    const bool records = plan.unit == MapUnit::kRecords;
    std::vector<bool> checkedAhead;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        checkedAhead.push_back(!records || CanCheckAhead(inputs, i, plan.inputs));
        if (records && checkedAhead.back()) CheckFirstRecord(*inputs[i], plan.inputs, plan.delimiter);
    }
    DecodedInputs texts(inputs, plan.encoding == MapEncoding::kFirstInput);
    const std::string shownOutput = file ? ShownName(plan.target.file) : "<stdout>";
    MapRun run(plan, converters, shownOutput, TotalSize(inputs), file ? file->Stream() : output, errors);
    const auto jobs = StartJobs(run);
    run.writer.EncodeAs(texts.Output());
    run.unchecked = static_cast<std::size_t>(std::count(checkedAhead.begin(), checkedAhead.end(), false));
    run.writer.Hold(run.unchecked > 0);

    // Whatever ends the run, what is converted is written out first. An
    // output file that cannot take more keeps what it took.
    InputsRead read;
    try {
        std::size_t next = 0;
        read = ReadEachInput(inputs, [&](const OpenedInput& input) {
            return MapOneInput(run, input, texts.Next(), checkedAhead[next++]);
        });
        run.writer.Flush();
    } catch (const RunError& error) {
        // A failure on the way keeps what was converted; a fault of the
        // command line found in the input (a header without the column)
        // leaves nothing behind.
        if (file && error.Status() != kExitUsage) {
            run.progress.Message(ShownName(plan.target.file) + ": left as it was; the output so far is in " +
                                 ShownName(file->Keep()));
        }
        throw;
    }
    // Each input is closed before the target is replaced: it may be one of them.
    inputs.clear();
    if (file) {
        if (read.complete) {
            file->Commit();
            SetStopNote("converted " + ShownName(plan.target.file));
        } else {
            run.progress.Message(ShownName(plan.target.file) + ": left as it was; the output so far is in " +
                                 ShownName(file->Keep()));
        }
    }
    // A stop: what was read is written, and main ends the run by the signal.
    if (StopRequested() != 0) return kExitFailed;
    run.log.Finish(run.counts, plan.UnitsName());
    run.progress.Finish(run.counts);
    return run.counts.failed > 0 ? std::max(read.status, 1) : read.status;
}

}  // namespace ombrel::ufhost
