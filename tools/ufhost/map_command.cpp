#include "tools/ufhost/map_command.h"

#include <new>
#include <string>
#include <string_view>

#include "tools/ufhost/input_file.h"
#include "tools/ufhost/line_stream.h"
#include "tools/ufhost/number_text.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/progress.h"
#include "tools/ufhost/stop_request.h"
#include "tools/ufhost/terminal.h"
#include "tools/ufhost/usage_error.h"
#include "tools/ufhost/value_converter.h"

namespace ombrel::ufhost {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What every run needs, set up once: the function, the reading and the
// writing, the counts and the failure log.
struct MapRun {
    MapRun(const ModuleSession& session, const CatalogueFunction& function, double number, const MapOptions& options,
           const DateFormat& format, const InputFile& input, std::FILE* output, std::FILE* errors)
        : converter(session, function, number, format),
          source(input.Descriptor()),
          writer(output, IsTerminal(output)),
          // A reader of our output waits for it while we wait for input:
          // hand over what is done first.
          reader(source,
                 [this] {
                     if (writer.Pending()) writer.Flush();
                 }),
          progress(errors, output, input.Size(), options.quiet),
          log(progress, options.maxErrors),
          name(input.Name()) {}

    std::string Where(std::int64_t line) const { return name + ":" + std::to_string(line); }

    // A value's outcome counted, and the value written: moved, or as it came.
    void Count(Outcome outcome) {
        switch (outcome) {
        case Outcome::kMoved: ++counts.moved; break;
        case Outcome::kUnchanged: ++counts.unchanged; break;
        case Outcome::kEmpty: ++counts.empty; break;
        case Outcome::kFailed: ++counts.failed; break;
        }
    }

    ValueConverter converter;
    DescriptorSource source;
    BlockWriter writer;
    LineReader reader;
    Progress progress;
    FailureLog log;
    MapCounts counts;
    std::string name;
};

// Whole lines: each line's text, its ending not part of it, is the value; a
// byte-order mark that starts the input is no part of the first.
void MapLines(MapRun& run) {
    std::string_view line;
    std::string_view ending;
    while (run.reader.Next(line, ending)) {
        if (StopRequested() != 0) break;
        const std::int64_t number = ++run.counts.units;
        run.progress.Update(number, run.reader.Consumed());
        std::string_view value = line;
        std::size_t mark = 0;
        if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) mark = kByteOrderMark.size();
        value.remove_prefix(mark);
        const Outcome outcome = run.converter.Convert(value, true, run.reader.HoldsNul());
        run.Count(outcome);
        if (outcome != Outcome::kMoved) {
            run.writer.Line(line, ending);
            if (outcome == Outcome::kFailed) {
                run.log.Failed(run.Where(number), [&] { return run.converter.Reason(value); });
            }
            continue;
        }
        run.writer.Put(line.substr(0, mark));
        run.writer.Line(run.converter.Moved(), ending);
    }
}

// CSV records: only the chosen field is the value, and only its bytes can
// change; every other byte (other fields, quotes, the byte-order mark, the
// endings) is written as it came.
void MapColumn(MapRun& run, const MapOptions& options, char delimiter) {
    CsvReader csv(run.reader, delimiter, options.quotedFieldLimit);
    CsvRecord record;
    std::string value;
    std::string rewritten;
    bool header = options.header;
    while (csv.Next(record)) {
        if (StopRequested() != 0) break;
        if (header) {
            header = false;
            run.writer.Line(record.text, record.ending);
            continue;
        }
        ++run.counts.units;
        run.progress.Update(run.counts.units, run.reader.Consumed());
        const std::string where = run.Where(record.firstLine);
        const auto fail = [&](const auto& words) {
            run.Count(Outcome::kFailed);
            run.writer.Line(record.text, record.ending);
            run.log.Failed(where, words);
        };
        if (record.fault == CsvRecord::Fault::kUnterminatedQuote) {
            fail([&] { return "unterminated quote from line " + std::to_string(record.quoteLine); });
            continue;
        }
        if (record.fault == CsvRecord::Fault::kStrayText) {
            fail([] { return std::string("text after a quoted field's closing quote"); });
            continue;
        }
        if (record.text.size() == record.fieldsBegin) {
            // A blank record holds no value.
            run.Count(Outcome::kEmpty);
            run.writer.Line(record.text, record.ending);
            continue;
        }
        if (options.column > record.fields.size()) {
            fail([&] {
                return "has no column " + std::to_string(options.column) + " (it has " +
                       std::to_string(record.fields.size()) + ")";
            });
            continue;
        }
        const CsvField& field = record.fields[options.column - 1];
        CsvValue(record.text, field, value);
        const Outcome outcome = run.converter.Convert(value, true);
        if (outcome == Outcome::kFailed) {
            fail([&] { return run.converter.Reason(value); });
            continue;
        }
        run.Count(outcome);
        if (outcome != Outcome::kMoved) {
            run.writer.Line(record.text, record.ending);
            continue;
        }
        rewritten.assign(record.text.substr(0, field.begin));
        AppendCsvField(rewritten, run.converter.Moved(), field.quoted);
        rewritten.append(record.text.substr(field.end));
        run.writer.Line(rewritten, record.ending);
    }
}

char DelimiterOf(const MapOptions& options) {
    // A tab may be given as itself or as \t.
    const std::string delimiter = options.delimiter == "\\t" ? "\t" : options.delimiter;
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\r" || delimiter == "\n") {
        throw UsageError("--delimiter takes one character other than a quote, CR or LF");
    }
    return delimiter[0];
}

}  // namespace

int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormat& format, std::FILE* output,
           std::FILE* errors) {
    const CatalogueFunction& function = session.Function(options.function);
    if (!ValueConverter::MapsValues(function)) {
        throw UsageError("map takes a function of (Date or String, Number); " + options.function + " is not one");
    }
    const auto number = ParseNumberText(options.number);
    if (!number) throw UsageError("not a number: " + ShownValue(options.number));
    const char delimiter = DelimiterOf(options);
    if (options.header && options.column == 0) throw UsageError("--header goes with --column");
    if (options.quotedFieldLimit == 0) throw UsageError("--field-limit takes a number of bytes from 1");
    const InputFile input(options.file);
    MapRun run(session, function, *number, options, format, input, output, errors);
    const char* const units = options.column > 0 ? "records" : "lines";
    int status = 0;
    // Whatever ends the run, what is converted is written out first.
    try {
        if (options.column > 0) {
            MapColumn(run, options, delimiter);
        } else {
            MapLines(run);
        }
    } catch (const std::bad_alloc&) {
        run.writer.Flush();
        run.progress.Message(input.Name() + ": out of memory on line " + std::to_string(run.reader.LinesTaken() + 1));
        status = 1;
    }
    run.writer.Flush();
    if (StopRequested() != 0) {
        run.progress.Message(input.Name() + ": stopped by " + StopSignalName(StopRequested()) + " after line " +
                             std::to_string(run.reader.LinesTaken()));
        return kStoppedBySignal;
    }
    if (run.reader.ReadError() != 0) {
        run.progress.Message(input.Name() + ": cannot read: " + SystemReason(run.reader.ReadError()));
        // An input that gives not one byte cannot be read at all (under
        // Wine a closed standard input opens, and fails its first read):
        // that is the command line's fault, as a file that cannot be opened.
        if (run.reader.Consumed() == 0) return kExitUsage;
        status = 1;
    }
    run.log.Finish(run.counts, units);
    run.progress.Finish(run.counts, units);
    return status != 0 || run.counts.failed > 0 ? 1 : 0;
}

}  // namespace ombrel::ufhost
