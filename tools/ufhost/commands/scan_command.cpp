#include "tools/ufhost/commands/scan_command.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/shown_text.h"
#include "tools/ufhost/values/number_option.h"
#include "tools/ufhost/commands/scan_report.h"
#include "tools/ufhost/io/terminal.h"
#include "tools/ufhost/io/run_error.h"
#include "tools/ufhost/values/input_texts.h"
#include "tools/ufhost/values/value_year.h"
#include "tools/ufhost/values/year_tally.h"

namespace ombrel::ufhost {

namespace {

// The histogram's width when the output is no terminal, or one that does
// not say how wide it is.
constexpr int kDefaultWidth = 80;

template <typename Where>
void Count(YearTally& tally, const ValueYear& year, const Where& where) {
    switch (year.kind) {
    case ValueYear::Kind::kYear: tally.Year(year.year); break;
    case ValueYear::Kind::kEmpty: tally.Empty(); break;
    case ValueYear::Kind::kFailed: tally.Failed(where); break;
    }
}

void ScanLines(YearTally& tally, InputReading& input, const ScanOptions& options, const DateFormat& format) {
    std::string_view line;
    std::string_view ending;
    // A line cut short by a failed read is no whole value, and not counted.
    while (input.reader.Next(line, ending) && !input.reader.LastLineCut()) {
        const std::int64_t number = input.reader.LinesTaken();
        const std::string_view value = line.substr(MarkBeforeValue(line, number));
        const ValueYear year =
            options.strings ? StringValueYear(value, input.reader.HoldsNul()) : DateValueYear(value, format);
        Count(tally, year, [&] { return input.Where(number); });
    }
}

struct ColumnScanner {
    [[noreturn]] void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        throw RunError::Usage(input.Where(record.firstLine) + ": " + why);
    }
    void Header(const CsvRecord& /*record*/) {}
    void Record() {}
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& /*words*/) {
        tally.Failed([&] { return input.Where(record.firstLine); });
    }
    void Empty(const CsvRecord& /*record*/) { tally.Empty(); }
    void Cut(const CsvRecord& /*record*/) {}
    void Missing(const CsvRecord& record, std::size_t /*index*/, std::size_t /*fields*/) {
        tally.Failed([&] { return input.Where(record.firstLine); });
    }
    void Value(const CsvRecord& record, std::size_t /*index*/, const CsvField& /*field*/, const std::string& value) {
        const ValueYear year = options.strings ? StringValueYear(value) : DateValueYear(value, format);
        Count(tally, year, [&] { return input.Where(record.firstLine); });
    }
    void EndRecord(const CsvRecord& /*record*/) {}

    YearTally& tally;
    const InputReading& input;
    const ScanOptions& options;
    const DateFormat& format;
};

ScanLook LookOf(const ScanOptions& options, std::FILE* output) {
    ScanLook look;
    look.byYear = options.byYear;
    const int terminalWidth = TerminalWidth(output);
    look.width = options.width > 0 ? options.width : terminalWidth > 0 ? terminalWidth : kDefaultWidth;
    // Colour only for a person at a terminal who has not asked for none.
    const char* const noColour = std::getenv("NO_COLOR");  // NOLINT(concurrency-mt-unsafe): one thread
    look.colour = IsTerminal(output) && (noColour == nullptr || *noColour == '\0');
    return look;
}

}  // namespace

int RunScan(const ScanOptions& options, const DateFormat& commandFormat, std::FILE* output, std::FILE* errors) {
    const char delimiter = CheckInputOptions(options);
    // One column's years a run: a report is about one column.
    const auto& columns = options.column.columns;
    if (columns.size() > 1) throw RunError::Usage("scan reads one column at a time, not " + std::to_string(columns.size()));
    if (!columns.empty() && !columns.front().numberText.empty()) {
        throw RunError::Usage("scan shows what every Number does: " + columns.front().Shown() + " takes no Number of its own");
    }
    const DateFormat format = columns.empty() ? commandFormat : ColumnFormat(columns.front(), commandFormat);
    const auto inputs = OpenInputs(options);
    InputTexts texts(inputs, false);
    YearTally tally;
    const InputsRead read = ReadEachInput(inputs, [&](const InputFile& file) {
        InputReading input(file, texts.Next());
        return ReadInput(
            input,
            [&] {
                if (options.column.Chosen()) {
                    CsvReader csv(input.reader, delimiter, options.quotedFieldLimit);
                    ColumnScanner scanner{tally, input, options, format};
                    ReadColumnValues(csv, options, scanner);
                } else {
                    ScanLines(tally, input, options, format);
                }
            },
            [errors](const std::string& text) { Report(errors, text); });
    });
    if (options.json) {
        Write(output, ScanJson(tally));
        return read.status;
    }
    ScanLook look = LookOf(options, output);
    const TerminalCodes codes = look.colour ? EnableTerminalCodes(output) : TerminalCodes{};
    look.colour = look.colour && codes.understood;
    const unsigned codePage = UseUtf8CodePage(output);
    try {
        Write(output, ScanText(tally, look));
    } catch (...) {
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
        app->add_flag("-s,--strings", options_.strings,
                      "The values are date-time strings as DTSTo2000 takes them, each year its first four characters "
                      "(default: Dates, YYYY-MM-DD or in --date-format)");
        app->add_option("--by", by_, "The histogram's bars: decade or year (default: decade)")->type_name("decade|year");
        app->add_option("--width", width_,
                        "The histogram's width in columns, from 20 to 1000 (default: the terminal's, or 80 when the "
                        "output is no terminal)")
            ->type_name("N");
        app->add_flag("--json", options_.json,
                      "Print one JSON object: values, empty, failed, outside, years (1900-1999 year to count), moves "
                      "(100 counts, one for each Number) and gaps ([first, last] pairs, widest first)");
        inputs_.Add("Read only this field of each CSV record (RFC 4180): a number from 1, or with --header the "
                    "name the header gives it; after =, its date format",
                    "Each input's first CSV record is a header, which holds no value");
    }

    int Run(const GlobalOptions& global) override {
        inputs_.Take();
        if (by_ != "decade" && by_ != "year") throw RunError::Usage("--by takes decade or year, not " + ShownValue(by_));
        options_.byYear = by_ == "year";
        if (App().count("--width") > 0) {
            constexpr NumberRange kColumns{20, 1000, "a number of columns"};
            options_.width = static_cast<int>(NumberOption("--width", width_, kColumns));
        }
        // scan's arithmetic is the functions' own rules: it loads no module.
        return RunScan(options_, DateFormatOption(global), stdout, stderr);
    }

private:
    ScanOptions options_;
    InputOptionsWiring inputs_;
    std::string by_ = "decade";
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
    AddGlobalOptions(*command, global, kDateFormatOption);
    return std::make_unique<ScanCommand>(command);
}

}  // namespace ombrel::ufhost
