#include "tools/ufhost/commands/map_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/values/number_option.h"
#include "tools/ufhost/values/number_text.h"
#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/output_file.h"
#include "tools/ufhost/io/progress.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/io/terminal.h"
#include "tools/ufhost/io/run_error.h"
#include "tools/ufhost/values/value_converter.h"

namespace ombrel::ufhost {

namespace {

// The sum of the inputs' sizes, where each is known.
std::optional<std::int64_t> TotalSize(const std::vector<std::unique_ptr<InputFile>>& inputs) {
    std::int64_t total = 0;
    for (const auto& input : inputs) {
        if (!input->Size()) return std::nullopt;
        total += *input->Size();
    }
    return total;
}

// What a run needs across its inputs, set up once: the function, the
// writing, the counts and the failure log.
struct MapRun {
    MapRun(const ModuleSession& session, const CatalogueFunction& function, double number, const MapOptions& options,
           const DateFormat& format, std::optional<std::int64_t> totalBytes, std::FILE* output, std::FILE* errors)
        : converter(session, function, number, format),
          writer(output, IsTerminal(output), options.output.empty() ? "<stdout>" : options.output),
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

// Whole lines: each line's text, its ending not part of it, is the value.
void MapLines(MapRun& run, InputReading& input) {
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
        if (!run.converter.Rewritten()) {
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
        throw RunError::Usage(input.Where(record.firstLine) + ": " + why);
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
        if (!run.converter.Rewritten()) {
            run.writer.Line(record.text, record.ending);
            return;
        }
        rewritten.assign(record.text.substr(0, field.begin));
        AppendCsvField(rewritten, run.converter.Moved(), field.quoted);
        rewritten.append(record.text.substr(field.end));
        run.writer.Line(rewritten, record.ending);
    }

    MapRun& run;
    InputReading& input;
    std::string rewritten;
};

InputRead MapOneInput(MapRun& run, const InputFile& file, const MapOptions& options, char delimiter) {
    // A reader of our output waits for it while we wait for input: hand
    // over what is done first.
    InputReading input(file, [&run](const LineReader& reader) {
        if (run.writer.Pending()) run.writer.Flush();
        run.progress.Tick(run.counts.units, run.bytesBefore + reader.Consumed());
    });
    const InputRead read = ReadInput(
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
    return read;
}

}  // namespace

int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormat& format, std::FILE* output,
           std::FILE* errors) {
    const CatalogueFunction& function = session.Function(options.function);
    if (!ValueConverter::MapsValues(function)) {
        throw RunError::Usage("map takes a function of (Date or String, Number); " + options.function + " is not one");
    }
    const auto number = ParseNumberText(options.number);
    if (!number) throw RunError::Usage("not a number: " + ShownValue(options.number));
    const char delimiter = CheckInputOptions(options);
    // Every input is opened before anything is written.
    auto inputs = OpenInputs(options);
    std::optional<OutputFile> file;
    if (!options.output.empty()) file.emplace(options.output);
    MapRun run(session, function, *number, options, format, TotalSize(inputs), file ? file->Stream() : output, errors);
    const char* const units = options.column.Chosen() ? "records" : "lines";

    // Whatever ends the run, what is converted is written out first. An
    // output file that cannot take more keeps what it took.
    InputsRead read;
    try {
        read = ReadEachInput(inputs, [&](const InputFile& input) { return MapOneInput(run, input, options, delimiter); });
        run.writer.Flush();
    } catch (const RunError& error) {
        // A failure on the way keeps what was converted; a fault of the
        // command line found in the input (a header without the column)
        // leaves nothing behind.
        if (file && error.Status() != kExitUsage) {
            run.progress.Message(options.output + ": left as it was; the output so far is in " + file->Keep());
        }
        throw;
    }
    // Each input is closed before the target is replaced: it may be one of them.
    inputs.clear();
    if (file) {
        if (read.complete) {
            file->Commit();
        } else {
            run.progress.Message(options.output + ": left as it was; the output so far is in " + file->Keep());
        }
    }
    // A stop: what was read is written, and main ends the run by the signal.
    if (StopRequested() != 0) return kExitFailed;
    run.log.Finish(run.counts, units);
    run.progress.Finish(run.counts);
    return run.counts.failed > 0 ? std::max(read.status, 1) : read.status;
}

namespace {

class MapCommand final : public Command {
public:
    explicit MapCommand(CLI::App* app)
        : Command(app),
          inputs_(*app, options_) {
        app->add_option("function", options_.function,
                        "DateTo2000 (values are dates, YYYY-MM-DD or in --date-format) or DTSTo2000")
            ->required();
        app->add_option("number", options_.number, "The Number argument: 50 for the cutoff year 1950")->required();
        app->add_option("-o,--output", options_.output,
                        "Write to FILE, which is replaced only once every input is read and all is written; FILE may "
                        "be an input")
            ->type_name("FILE");
        app->add_option("--max-errors", maxErrors_,
                        "Report at most this many failures, then their total (default: 100; 0 reports all)")
            ->type_name("N");
        inputs_.Add("Rewrite only this field of each CSV record (RFC 4180): a number from 1, or with --header the name "
                  "the header gives it",
                  "Each input's first CSV record is a header and passes through untouched");
    }

    int Run(const GlobalOptions& global) override {
        inputs_.Take();
        if (App().count("--output") > 0 && options_.output.empty()) throw RunError::Usage("--output names no file");
        if (App().count("--max-errors") > 0) {
            constexpr NumberRange kFailures{0, 9223372036854775807, "a number of failures"};
            options_.maxErrors = static_cast<std::int64_t>(NumberOption("--max-errors", maxErrors_, kFailures));
        }
        options_.quiet = global.quiet;
        const DateFormat format = DateFormatOption(global);
        CatchStopSignals();
        return RunWithModule(global, [&](const ModuleSession& session) {
            return RunMap(session, options_, format, stdout, stderr);
        });
    }

private:
    MapOptions options_;
    InputOptionsWiring inputs_;
    std::string maxErrors_;
};

}  // namespace

std::unique_ptr<Command> AddMapCommand(CLI::App& app, GlobalOptions& global) {
    CLI::App* const command = app.add_subcommand(
        "map", "Apply a function to every line of FILE or standard input, or to one field of CSV records; a value "
               "that does not move is written as it came, a moved date changes only its year's digits, and a "
               "value that fails is written unchanged and reported on standard error (exit status 1)");
    command->footer(ExitStatusText());
    AddGlobalOptions(*command, global, kModuleOption | kDateFormatOption | kQuietOption);
    return std::make_unique<MapCommand>(command);
}

}  // namespace ombrel::ufhost
