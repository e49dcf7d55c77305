#include "tools/ufhost/commands/map_dry_run.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "functions/rules/cutoff_year.h"
#include "tools/ufhost/commands/map_in_place.h"
#include "tools/ufhost/survey/scan_report.h"
#include "tools/ufhost/commands/today_option.h"
#include "tools/ufhost/survey/value_survey.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/io/output_file.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/encoding/decoded_inputs.h"
#include "tools/ufhost/survey/year_tally.h"

namespace ombrel::ufhost {

int RunMapDryRun(const MapPlan& plan, std::FILE* output, std::FILE* errors) {
    // An output that the run would refuse before it reads: the dry run
    // makes no new file, so what only making one would tell stays untold.
    if (plan.target.kind == MapTarget::Kind::kFile) static_cast<void>(ReplaceableTarget(plan.target.file));
    const Today today = TodayOption(plan.today);
    const bool strings = plan.function->arguments.front() == ValueKind::String;
    int status = kExitSuccess;
    const auto refused = [&](const RunError& error) {
        Report(errors, error.what());
        status = std::max(status, error.Status());
    };
    // A file that --in-place would refuse before it opens it is refused
    // alike, and not opened: a pipe's bytes are not taken.
    ReadingOptions reading = plan.inputs;
    if (plan.target.kind == MapTarget::Kind::kInPlace) {
        reading.files.clear();
        for (const std::string& name : plan.inputs.files) {
            try {
                CheckRewritable(name, RewrittenFile(name, plan.target));
                reading.files.push_back(name);
            } catch (const RunError& error) {
                refused(error);
            }
        }
        // None left is no standard input.
        if (reading.files.empty()) return status;
    }
    const auto inputs = OpenInputs(reading, refused);
    // As the run: its one output takes one encoding, where --in-place
    // writes each file back in its own.
    DecodedInputs texts(inputs, plan.encoding == MapEncoding::kFirstInput, DecodedInputs::Refusals::kInTurn);
    bool anyFailed = false;
    const InputsRead read = ReadEachInput(inputs, [&](const OpenedInput& file) {
        std::vector<SurveyColumn> columns;
        std::transform(plan.columns.begin(), plan.columns.end(), std::back_inserter(columns), [&](const MapColumn& c) {
            const MoveEffect effect{CutoffYear(c.number), today.year, today.month, today.day};
            return SurveyColumn{c.formats, YearTally(effect)};
        });
        InputRead one;
        try {
            one = SurveyInput(file, texts.Next(), plan.inputs, strings, plan.delimiter, columns, errors);
        } catch (const RunError& error) {
            refused(error);
            return InputRead{error.Status()};
        }
        std::string text;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const YearTally& tally = columns[i].tally;
            const std::int32_t cutoff = tally.Effect()->cutoff;
            text += (text.empty() ? "" : "\n") + file.Name() +
                    (plan.unit == MapUnit::kLines ? "" : ", " + plan.columns[i].shown) + ": " + plan.function->name +
                    " with Number " + std::to_string(cutoff - kFirstMovingYear) + ", cutoff " +
                    std::to_string(cutoff) + "\n" + CountsText(tally) + EffectText(tally) + FormatsText(tally);
            anyFailed = anyFailed || tally.FailedCount() > 0;
        }
        Write(output, text + "\n");
        return one;
    });
    // As map would end: failed values fail the run.
    status = std::max(status, read.status);
    return anyFailed ? std::max(status, kExitFailed) : status;
}

}  // namespace ombrel::ufhost
