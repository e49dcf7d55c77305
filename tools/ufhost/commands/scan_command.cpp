/*
 * Runs scan from its options to its report. The command object holds the option values; its Run
 * completes them and hands them to RunScan, which refuses options that do not go together, sets up
 * a tally for each chosen column (or one for whole lines), and lets each input add to those same
 * tallies. The report is written to the output once the reading is over, as JSON or as text with
 * the terminal prepared for it. The tallies and the chosen columns share their indexes, so both
 * have to stay in the order given.
 */
#include "tools/ufhost/commands/scan_command.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/commands/today_option.h"
#include "tools/ufhost/survey/value_survey.h"
#include "tools/ufhost/encoding/decoded_inputs.h"
#include "functions/rules/cutoff_year.h"
#include "tools/ufhost/parsing/number_argument.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/survey/scan_report.h"
#include "tools/ufhost/io/terminal.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/survey/value_year.h"
#include "tools/ufhost/survey/year_tally.h"

namespace ombrel::ufhost {

namespace {

// The histogram's width when the output is no terminal, or one that does
// not say how wide it is.
constexpr int kDefaultWidth = 80;

ScanLook LookOf(const ScanOptions& options, std::FILE* output) {
    ScanLook look;
    look.byYear = options.byYear;
    const int terminalWidth = TerminalWidth(output);
    // The width asked for wins, then the terminal's, then the default: without --width a terminal
    // of 120 columns gives 120, and a TerminalWidth of 0 gives 80.
    look.width = options.width > 0 ? options.width : terminalWidth > 0 ? terminalWidth : kDefaultWidth;
    // Colour only for a person at a terminal who has not asked for none.
    const char* const noColour = std::getenv("NO_COLOR");  // NOLINT(concurrency-mt-unsafe): one thread
    // NO_COLOR set to an empty string counts as not set.
    look.colour = IsTerminal(output) && (noColour == nullptr || *noColour == '\0');
    return look;
}

// What the Number that --number gives does, worked out by the functions'
// own rule; none without --number.
std::optional<MoveEffect> EffectOf(const ScanOptions& options) {
    // Leaves before TodayOption is called, so a plain scan does not depend on the clock.
    if (options.number.empty()) return std::nullopt;
    const double number = NumberArgument(options.number, options.numberAsGiven);
    const Today today = TodayOption(options.today);
    return MoveEffect{CutoffYear(number), today.year, today.month, today.day};
}

}  // namespace

int RunScan(const ScanOptions& options, const DateFormats& commandFormat, std::FILE* output, std::FILE* errors) {
    const char delimiter = CheckReadingOptions(options);
    // A reference into the options, which have to outlive this call's use of it.
    const auto& chosen = options.column.columns;
    const auto numbered = std::find_if(chosen.begin(), chosen.end(), [](const ColumnSpec& c) { return !c.numberText.empty(); });
    if (numbered != chosen.end()) {
        throw RunError::Usage("scan shows what every Number does: " + numbered->Shown() +
                              " takes no Number of its own (--number gives one for the report)");
    }
    // EffectOf returns early without a Number and would pass over the date in silence, so the pair
    // is checked here. The same holds for --number-as-given below.
    if (!options.today.empty() && options.number.empty()) throw RunError::Usage("--today goes with --number");
    if (options.numberAsGiven && options.number.empty()) {
        throw RunError::Usage("--number-as-given goes with --number");
    }
    // Worked out before the inputs are opened, so that a bad Number or date is reported without
    // reading anything.
    const std::optional<MoveEffect> effect = EffectOf(options);
    // A report for each column, or one for whole lines.
    std::vector<SurveyColumn> columns;
    // Whole lines still need one entry, so columns is never empty, while chosen may be: index
    // chosen only after checking for that.
    if (chosen.empty()) columns.push_back({commandFormat, YearTally(effect)});
    std::transform(chosen.begin(), chosen.end(), std::back_inserter(columns), [&](const ColumnSpec& column) {
        return SurveyColumn{ColumnFormat(column, commandFormat), YearTally(effect)};
    });
    const auto inputs = OpenInputs(options);
    // scan writes no text: each input is read in its own encoding.
    DecodedInputs texts(inputs, false);
    // The lambda takes one decoded text for each input it is handed, and passes the same columns
    // each time, so the counts run on from one file to the next.
    const InputsRead read = ReadEachInput(inputs, [&](const OpenedInput& file) {
        return SurveyInput(file, texts.Next(), options, options.strings, delimiter, columns, errors);
    });
    // A column chosen by number has no name and is called by that number: the third gives "3".
    // Whole lines have no entry in chosen to look at, hence the first test.
    const auto name = [&](std::size_t i) {
        return chosen.empty() ? std::string() : chosen[i].name.empty() ? std::to_string(chosen[i].number) : chosen[i].name;
    };
    // JSON leaves here, before the terminal's state is touched, so there is nothing to restore on
    // this path.
    if (options.json) {
        // One object a line, each naming its column when there are several.
        std::string json;
        for (std::size_t i = 0; i < columns.size(); ++i) json += ScanJson(columns[i].tally, columns.size() > 1 ? name(i) : "");
        Write(output, json);
        return read.status;
    }
    // Colour where the terminal takes it, and UTF-8 on a Windows console;
    // the terminal as it was afterwards, whatever happens.
    ScanLook look = LookOf(options, output);
    const TerminalCodes codes = look.colour ? EnableTerminalCodes(output) : TerminalCodes{};
    // A terminal that did not take the codes would show them as stray characters, so colour is
    // given up.
    look.colour = look.colour && codes.understood;
    const unsigned codePage = UseUtf8CodePage(output);
    try {
        std::string text;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // More than one column means that chosen is not empty, so chosen[i] exists. A single
            // report gets no heading, and a blank line parts the later ones.
            if (columns.size() > 1) text += std::string(i == 0 ? "" : "\n") + "== " + chosen[i].Shown() + "\n";
            text += ScanText(columns[i].tally, look);
        }
        Write(output, text);
    } catch (...) {
        // Building the text or writing it can throw; the terminal is put back first and the error
        // then goes on to the caller unchanged.
        RestoreCodePage(codePage);
        RestoreTerminal(codes);
        throw;
    }
    RestoreCodePage(codePage);
    RestoreTerminal(codes);
    return read.status;
}

namespace {

class ScanCommand final : public Command {
public:
    explicit ScanCommand(CLI::App* app)
        : Command(app),
          inputs_(*app, options_) {
        AddOption(*app, kScan, OptionName::kStrings, options_.strings);
        AddOption(*app, kScan, OptionName::kBy, by_);
        AddOption(*app, kScan, OptionName::kWidth, width_);
        AddOption(*app, kScan, OptionName::kNumber, options_.number);
        AddOption(*app, kScan, OptionName::kToday, options_.today);
        AddOption(*app, kScan, OptionName::kNumberAsGiven, options_.numberAsGiven);
        AddOption(*app, kScan, OptionName::kJson, options_.json);
        inputs_.Add(kScan);
    }

    // Take has to come first: it puts the reading options into options_, which RunScan checks and
    // uses.
    int Run(const GlobalOptions& global) override {
        inputs_.Take();
        if (by_ != "decade" && by_ != "year") throw RunError::Usage("--by takes decade or year, not " + ShownValue(by_));
        options_.byYear = by_ == "year";
        // The width is parsed only when it was given; otherwise options_.width stays 0, which
        // LookOf takes as the terminal's own.
        if (Given(App(), OptionName::kWidth) > 0) {
            options_.width = static_cast<int>(NumberGiven(OptionName::kWidth, width_));
        }
        // scan's arithmetic is the functions' own rules: it loads no module.
        return RunScan(options_, DateFormatOption(global), stdout, stderr);
    }

private:
    // Stands before inputs_, which keeps a reference to it and is initialised after it.
    ScanOptions options_;
    ReadingOptionsWiring inputs_;
    // Starts as the option table's default, which has to be decade or year, or Run would refuse a
    // command line without --by.
    std::string by_ = Option(OptionName::kBy).defaultText;
    std::string width_;
};

}  // namespace

std::unique_ptr<Command> AddScanCommand(CLI::App& app, GlobalOptions& global) {
    CLI::App* const command = app.add_subcommand(
        "scan", "Count the years that the values hold, read as map reads them, and show what each Number from 0 to 99 "
                "would move and the gaps in the years where every Number across one gives the same result; nothing "
                "is written back, and no module is loaded");
    command->footer(std::string("A year 1 to 99 of a Date counts as 1901 to 1999, as DateTo2000 takes it; with "
                                "--strings each value's year is its leading one, as DTSTo2000 reads it. Shares are of "
                                "the values that have a year.\n\n") +
                    "Failed values do not fail a scan: it ends with 0 when every input was read. " + ExitStatusText());
    AddHelpOption(*command, kScan);
    AddGlobalOptions(*command, global, kScan);
    auto scan = std::make_unique<ScanCommand>(command);
    // Comes after the command object is made, since its constructor is what adds scan's own
    // options.
    CheckOptionsWired(*command, kScan);
    return scan;
}

}  // namespace ombrel::ufhost
