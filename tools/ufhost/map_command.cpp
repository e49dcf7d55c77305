#include "tools/ufhost/map_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/number_text.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/output_file.h"
#include "tools/ufhost/progress.h"
#include "tools/ufhost/shown_name.h"
#include "tools/ufhost/stop_request.h"
#include "tools/ufhost/terminal.h"
#include "tools/ufhost/usage_error.h"
#include "tools/ufhost/value_converter.h"

namespace ombrel::ufhost {

namespace {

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
           const DateFormat& format, std::int64_t totalBytes, std::FILE* output, const std::string& outputName,
           std::FILE* errors)
        : converter(session, function, number, format),
          writer(output, IsTerminal(output), outputName),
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

// Whole lines: each line's text, its ending not part of it, is the value.
void MapLines(MapRun& run, MapInput& input) {
    std::string_view line;
    std::string_view ending;
    // A stop is looked at before the next line is taken, so that every
    // line taken is written.
    while (StopRequested() == 0 && input.reader.Next(line, ending)) {
        if (input.reader.LastLineCut()) {
            // Not a whole line: passed on as it came, and not counted.
            run.writer.Line(line, ending);
            break;
        }
        ++run.counts.units;
        const std::int64_t number = input.reader.LinesTaken();
        run.progress.Update(run.counts.units, run.bytesBefore + input.reader.Consumed());
        std::string_view value = line;
        const std::size_t mark = MarkBeforeValue(line, number);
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
struct ColumnMapper {
    void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        run.writer.Flush();
        throw UsageError(input.Where(record.firstLine) + ": " + why);
    }
    void Header(const CsvRecord& record) { run.writer.Line(record.text, record.ending); }
    void Record() {
        ++run.counts.units;
        run.progress.Update(run.counts.units, run.bytesBefore + input.reader.Consumed());
    }
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& words) {
        run.Count(Outcome::kFailed);
        run.writer.Line(record.text, record.ending);
        run.log.Failed(input.Where(record.firstLine), words);
    }
    void Empty(const CsvRecord& record) {
        run.Count(Outcome::kEmpty);
        run.writer.Line(record.text, record.ending);
    }
    void Cut(const CsvRecord& record) { run.writer.Line(record.text, record.ending); }
    void Value(const CsvRecord& record, const CsvField& field, const std::string& value) {
        const Outcome outcome = run.converter.Convert(value, true);
        if (outcome == Outcome::kFailed) {
            Failed(record, [&] { return run.converter.Reason(value); });
            return;
        }
        run.Count(outcome);
        if (outcome != Outcome::kMoved) {
            run.writer.Line(record.text, record.ending);
            return;
        }
        rewritten.assign(record.text.substr(0, field.begin));
        AppendCsvField(rewritten, run.converter.Moved(), field.quoted);
        rewritten.append(record.text.substr(field.end));
        run.writer.Line(rewritten, record.ending);
    }

    MapRun& run;
    MapInput& input;
    std::string rewritten;
};

InputEnd MapOneInput(MapRun& run, const InputFile& file, const MapOptions& options, char delimiter) {
    MapInput input(run, file);
    const InputEnd end = ReadInput(
        file, input.reader,
        [&] {
            if (options.column.Chosen()) {
                CsvReader csv(input.reader, delimiter, options.quotedFieldLimit);
                ColumnMapper mapper{run, input, {}};
                ReadColumnValues(csv, options, mapper);
            } else {
                MapLines(run, input);
            }
        },
        [&run](const std::string& text) {
            run.writer.Flush();
            run.progress.Message(text);
        });
    run.bytesBefore += input.reader.Consumed();
    return end;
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
    const char delimiter = CheckInputOptions(options);
    // Every input is opened before anything is written.
    auto inputs = OpenInputs(options);
    // The output file is checked, and its new file made, before anything is
    // read; "-o -" is standard output, as "-" is standard input.
    std::optional<OutputFile> file;
    if (!options.output.empty() && options.output != "-") file.emplace(options.output);
    MapRun run(session, function, *number, options, format, TotalSize(inputs), file ? file->Stream() : output,
               file ? ShownName(options.output) : "<stdout>", errors);
    const char* const units = options.column.Chosen() ? "records" : "lines";

    // Whatever ends the run, what is converted is written out first. An
    // output file that cannot take more keeps what it took.
    InputsRead read;
    try {
        read = ReadEachInput(inputs, [&](const InputFile& input) { return MapOneInput(run, input, options, delimiter); });
        run.writer.Flush();
    } catch (const OutputFailed&) {
        if (file) run.progress.Message(ShownName(options.output) + ": left as it was; the output so far is in " + ShownName(file->Keep()));
        throw;
    }
    // Each input is closed before the target is replaced: it may be one of them.
    inputs.clear();
    if (file) {
        if (read.complete) {
            file->Commit();
        } else {
            run.progress.Message(ShownName(options.output) + ": left as it was; the output so far is in " + ShownName(file->Keep()));
        }
    }
    if (StopRequested() != 0) return kStoppedBySignal;
    run.log.Finish(run.counts, units);
    run.progress.Finish(run.counts);
    return run.counts.failed > 0 ? std::max(read.status, 1) : read.status;
}

}  // namespace ombrel::ufhost
