#include "tools/ufhost/commands/scan_command.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/ufhost/io/output.h"
#include "tools/ufhost/commands/scan_report.h"
#include "tools/ufhost/io/terminal.h"
#include "tools/ufhost/io/usage_error.h"
#include "tools/ufhost/values/value_year.h"
#include "tools/ufhost/values/year_tally.h"

namespace ombrel::ufhost {

namespace {

// The histogram's width when the output is no terminal, or one that does
// not say how wide it is.
constexpr int kDefaultWidth = 80;

struct ScanInput {
    explicit ScanInput(const InputFile& file) : source(file.Descriptor()), reader(source, {}), name(file.Name()) {}

    std::string Where(std::int64_t line) const { return name + ":" + std::to_string(line); }

    DescriptorSource source;
    LineReader reader;
    std::string name;
};

template <typename Where>
void Count(YearTally& tally, const ValueYear& year, const Where& where) {
    switch (year.kind) {
    case ValueYear::Kind::kYear: tally.Year(year.year); break;
    case ValueYear::Kind::kEmpty: tally.Empty(); break;
    case ValueYear::Kind::kFailed: tally.Failed(where); break;
    }
}

void ScanLines(YearTally& tally, ScanInput& input, const ScanOptions& options, const DateFormat& format) {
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
        throw UsageError(input.Where(record.firstLine) + ": " + why);
    }
    void Header(const CsvRecord& /*record*/) {}
    void Record() {}
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& /*words*/) {
        tally.Failed([&] { return input.Where(record.firstLine); });
    }
    void Empty(const CsvRecord& /*record*/) { tally.Empty(); }
    void Cut(const CsvRecord& /*record*/) {}
    void Value(const CsvRecord& record, const CsvField& /*field*/, const std::string& value) {
        const ValueYear year = options.strings ? StringValueYear(value) : DateValueYear(value, format);
        Count(tally, year, [&] { return input.Where(record.firstLine); });
    }

    YearTally& tally;
    const ScanInput& input;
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

int RunScan(const ScanOptions& options, const DateFormat& format, std::FILE* output, std::FILE* errors) {
    const char delimiter = CheckInputOptions(options);
    const auto inputs = OpenInputs(options);
    YearTally tally;
    const InputsRead read = ReadEachInput(inputs, [&](const InputFile& file) {
        ScanInput input(file);
        return ReadInput(
            file, input.reader,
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

}  // namespace ombrel::ufhost
