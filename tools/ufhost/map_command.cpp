#include "tools/ufhost/map_command.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/input_file.h"
#include "tools/ufhost/line_stream.h"
#include "tools/ufhost/number_text.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/output_file.h"
#include "tools/ufhost/progress.h"
#include "tools/ufhost/stop_request.h"
#include "tools/ufhost/terminal.h"
#include "tools/ufhost/usage_error.h"
#include "tools/ufhost/value_converter.h"

namespace ombrel::ufhost {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The sum of the inputs' sizes, or -1 when one is not known.
std::int64_t TotalSize(const std::vector<std::unique_ptr<InputFile>>& inputs) {
    std::int64_t total = 0;
    for (const auto& input : inputs) {
        if (input->Size() < 0) return -1;
        total += input->Size();
    }
    return total;
}

// What a run needs across its inputs, set up once: the function, the
// writing, the counts and the failure log.
struct MapRun {
    MapRun(const ModuleSession& session, const CatalogueFunction& function, double number, const MapOptions& options,
           const DateFormat& format, std::int64_t totalBytes, std::FILE* output, std::FILE* errors)
        : converter(session, function, number, format),
          writer(output, IsTerminal(output)),
          progress(errors, output, totalBytes, options.quiet, options.column.Chosen() ? "records" : "lines"),
          log(progress, options.maxErrors) {}

    void Count(Outcome outcome) {
        switch (outcome) {
        case Outcome::kMoved: ++counts.moved; break;
        case Outcome::kUnchanged: ++counts.unchanged; break;
        case Outcome::kEmpty: ++counts.empty; break;
        case Outcome::kFailed: ++counts.failed; break;
        }
    }

    ValueConverter converter;
    BlockWriter writer;
    Progress progress;
    FailureLog log;
    MapCounts counts;
    std::int64_t bytesBefore = 0;  // of the inputs done
};

// One input, read as it arrives.
struct MapInput {
    MapInput(MapRun& run, const InputFile& file)
        : source(file.Descriptor()),
          // A reader of our output waits for it while we wait for input:
          // hand over what is done first.
          reader(source,
                 [&run, this] {
                     if (run.writer.Pending()) run.writer.Flush();
                     run.progress.Tick(run.counts.units, run.bytesBefore + reader.Consumed());
                 }),
          name(file.Name()) {}

    std::string Where(std::int64_t line) const { return name + ":" + std::to_string(line); }

    DescriptorSource source;
    LineReader reader;
    std::string name;
};

// Whole lines: each line's text, its ending not part of it, is the value; a
// byte-order mark that starts an input is no part of its first.
void MapLines(MapRun& run, MapInput& input) {
    std::string_view line;
    std::string_view ending;
    while (input.reader.Next(line, ending)) {
        if (StopRequested() != 0) break;
        ++run.counts.units;
        const std::int64_t number = input.reader.LinesTaken();
        run.progress.Update(run.counts.units, run.bytesBefore + input.reader.Consumed());
        std::string_view value = line;
        std::size_t mark = 0;
        if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) mark = kByteOrderMark.size();
        value.remove_prefix(mark);
        const Outcome outcome = run.converter.Convert(value, true, input.reader.HoldsNul());
        run.Count(outcome);
        if (outcome != Outcome::kMoved) {
            run.writer.Line(line, ending);
            if (outcome == Outcome::kFailed) {
                run.log.Failed(input.Where(number), [&] { return run.converter.Reason(value); });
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
void MapColumn(MapRun& run, MapInput& input, const MapOptions& options, char delimiter) {
    CsvReader csv(input.reader, delimiter, options.quotedFieldLimit);
    CsvRecord record;
    std::string value;
    std::string rewritten;
    bool header = options.header;
    std::optional<std::size_t> column = options.column.name.empty() ? std::optional(options.column.number) : std::nullopt;
    while (csv.Next(record)) {
        if (StopRequested() != 0) break;
        if (header) {
            header = false;
            std::string why;
            column = options.column.Resolve(record, why);
            if (!column) {
                run.writer.Flush();
                throw UsageError(input.Where(record.firstLine) + ": " + why);
            }
            run.writer.Line(record.text, record.ending);
            continue;
        }
        ++run.counts.units;
        run.progress.Update(run.counts.units, run.bytesBefore + input.reader.Consumed());
        const std::string where = input.Where(record.firstLine);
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
        if (!column || *column > record.fields.size()) {
            fail([&] {
                return "has no column " + std::to_string(column.value_or(0)) + " (it has " +
                       std::to_string(record.fields.size()) + ")";
            });
            continue;
        }
        const CsvField& field = record.fields[*column - 1];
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

// How one input ended: read to its end, or not.
enum class InputEnd { kRead, kStopped, kOutOfMemory, kReadFailed, kUnreadable };

InputEnd MapOneInput(MapRun& run, const InputFile& file, const MapOptions& options, char delimiter) {
    MapInput input(run, file);
    try {
        if (options.column.Chosen()) {
            MapColumn(run, input, options, delimiter);
        } else {
            MapLines(run, input);
        }
    } catch (const std::bad_alloc&) {
        run.writer.Flush();
        run.progress.Message(file.Name() + ": out of memory on line " + std::to_string(input.reader.LinesTaken() + 1));
        return InputEnd::kOutOfMemory;
    }
    run.bytesBefore += input.reader.Consumed();
    if (StopRequested() != 0) {
        run.writer.Flush();
        run.progress.Message(file.Name() + ": stopped by " + StopSignalName(StopRequested()) + " after line " +
                             std::to_string(input.reader.LinesTaken()));
        return InputEnd::kStopped;
    }
    if (input.reader.ReadError() != 0) {
        run.writer.Flush();
        run.progress.Message(file.Name() + ": cannot read: " + SystemReason(input.reader.ReadError()));
        // An input that gives not one byte cannot be read at all (under
        // Wine a closed standard input opens, and fails its first read):
        // that is the command line's fault, as a file that cannot be opened.
        return input.reader.Consumed() == 0 ? InputEnd::kUnreadable : InputEnd::kReadFailed;
    }
    return InputEnd::kRead;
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
    if (!options.column.Chosen() && (options.header || options.delimiterGiven)) {
        throw UsageError(std::string(options.header ? "--header" : "--delimiter") + " goes with --column");
    }
    if (!options.column.name.empty() && !options.header) {
        throw UsageError("--column " + options.column.name + " names a column, which needs --header");
    }
    if (options.quotedFieldLimit == 0) throw UsageError("--field-limit takes a number of bytes from 1");
    // Every input is opened before anything is written.
    std::vector<std::unique_ptr<InputFile>> inputs;
    const std::vector<std::string> names = options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    inputs.reserve(names.size());
    std::transform(names.begin(), names.end(), std::back_inserter(inputs),
                   [](const std::string& name) { return std::make_unique<InputFile>(name); });
    std::optional<OutputFile> file;
    if (!options.output.empty()) file.emplace(options.output);
    MapRun run(session, function, *number, options, format, TotalSize(inputs), file ? file->Stream() : output, errors);
    const char* const units = options.column.Chosen() ? "records" : "lines";

    // Whatever ends the run, what is converted is written out first.
    int status = 0;
    bool complete = true;
    for (const auto& input : inputs) {
        const InputEnd end = MapOneInput(run, *input, options, delimiter);
        if (end == InputEnd::kRead) continue;
        complete = false;
        if (end == InputEnd::kStopped || end == InputEnd::kOutOfMemory) {
            status = 1;
            break;
        }
        // As cat does, the other inputs are read all the same.
        status = std::max(status, end == InputEnd::kUnreadable ? kExitUsage : 1);
    }
    run.writer.Flush();
    // Each input is closed before the target is replaced: it may be one of them.
    inputs.clear();
    if (file) {
        if (complete) {
            file->Commit();
        } else {
            run.progress.Message(options.output + ": left as it was; the output so far is in " + file->Keep());
        }
    }
    if (StopRequested() != 0) return kStoppedBySignal;
    run.log.Finish(run.counts, units);
    run.progress.Finish(run.counts);
    return run.counts.failed > 0 ? std::max(status, 1) : status;
}

}  // namespace ombrel::ufhost
