#include "tools/ufhost/commands/map_command.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/map_record_blocks.h"
#include "tools/ufhost/commands/module_run.h"
#include "tools/ufhost/survey/scan_report.h"
#include "tools/ufhost/commands/today_option.h"
#include "tools/ufhost/survey/value_survey.h"
#include "functions/rules/cutoff_year.h"
#include "tools/ufhost/parsing/number_option.h"
#include "tools/ufhost/parsing/number_text.h"
#include "tools/ufhost/encoding/block_writer.h"
#include "tools/ufhost/io/file_lock.h"
#include "tools/ufhost/io/file_stamp.h"
#include "tools/ufhost/io/file_system.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/io/batch_size.h"
#include "tools/ufhost/io/batches_written_apart.h"
#include "tools/ufhost/io/output_file.h"
#include "tools/ufhost/io/progress.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/io/terminal.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/parsing/first_record.h"
#include "tools/ufhost/encoding/decoded_inputs.h"
#include "tools/ufhost/calls/value_converter.h"
#include "tools/ufhost/parsing/year_like_number.h"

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

// One column's conversion, or the whole line's: its date formats, its
// Number and the converter that calls the function with them. Each on
// cache lines of its own: with several jobs, each worker's converters are
// written for every value, and must not share a line with another's.
struct alignas(64) Conversion {
    Conversion(const ModuleSession& session, const CatalogueFunction& function, double number, DateFormats formats)
        : converter(session, function, number, std::move(formats)) {}

    ValueConverter converter;
};
using Conversions = std::vector<std::unique_ptr<Conversion>>;

void CountOutcome(MapCounts& counts, Outcome outcome) {
    switch (outcome) {
    case Outcome::kMoved: ++counts.moved; break;
    case Outcome::kUnchanged: ++counts.unchanged; break;
    case Outcome::kEmpty: ++counts.empty; break;
    case Outcome::kFailed: ++counts.failed; break;
    }
}

class MapJobs;

// What a run needs across its inputs, set up once: the conversions, the
// writing, the counts and the failure log.
struct MapRun {
    MapRun(const Conversions& conversions, const MapOptions& options,
           const std::string& outputName, std::optional<std::int64_t> totalBytes, std::FILE* output, std::FILE* errors)
        : conversions(conversions),
          writer(output, IsTerminal(output), outputName),
          progress(errors, output, totalBytes, options.quiet, options.column.Chosen() ? "records" : "lines"),
          log(progress, options.maxErrors) {}

    // An input that could not be checked ahead has shown its first record,
    // or ended: once none is left to, output goes out as it is made.
    void Checked(bool& pending) {
        if (!pending) return;
        pending = false;
        if (--unchecked == 0) writer.Hold(false);
    }

    void Count(Outcome outcome) { CountOutcome(counts, outcome); }

    // One for each column chosen, in the order chosen; for whole lines one.
    const Conversions& conversions;
    BlockWriter writer;
    Progress progress;
    FailureLog log;
    MapCounts counts;
    std::int64_t bytesBefore = 0;  // of the inputs done
    // The inputs, still to be read or being read, whose first record could
    // not be checked ahead (standard input, a pipe): until each has shown
    // it, output is held, as far as a block holds it, so that a column that
    // record lacks is refused with nothing written.
    std::size_t unchecked = 0;
    // With several jobs, the batches on their way to be written.
    MapJobs* jobs = nullptr;
};

// A line longer than the limit, which no value is: passed on as it comes,
// piece by piece, and failed. Out of the way of the lines that are read.
[[gnu::cold, gnu::noinline]] void PassLongLine(MapRun& run, InputReading& input, const ReadingOptions& options,
                                               std::string_view start, std::string_view ending) {
    const std::int64_t number = input.reader.LinesTaken();
    run.Count(Outcome::kFailed);
    std::string_view piece = start;
    while (input.reader.MorePieces()) {
        run.writer.Piece(piece);
        input.reader.NextPiece(piece, ending);
    }
    run.writer.Line(piece, ending);
    run.log.Failed(input.Where(number), [&] { return TooLongWords(options); });
}

// Where the conversion of values goes: with one job, straight to the run's
// output, counts and failure log; with several, into a batch (BatchSink)
// that the run takes in order later. Either way the same calls in the same
// order, so that the run writes the same bytes and messages.
struct RunSink {
    ValueConverter& Converter(std::size_t index) const { return run.conversions[index]->converter; }
    void Put(std::string_view text) const { run.writer.Put(text); }
    void Line(std::string_view text, std::string_view ending) const { run.writer.Line(text, ending); }
    void Count(Outcome outcome) const { run.Count(outcome); }
    template <typename Words>
    void Failed(std::int64_t line, const Words& words) const {
        run.log.Failed(input.Where(line), words);
    }

    MapRun& run;
    const InputReading& input;
};

// A whole line's value: its text, but for a byte-order mark that starts the
// input and the ending.
template <typename Sink>
void MapLine(const Sink& sink, ValueConverter& converter, std::string_view line, std::string_view ending,
             std::int64_t number, bool mayHoldNul) {
    std::string_view value = line;
    const std::size_t mark = MarkBeforeValue(line, number);
    value.remove_prefix(mark);
    const Outcome outcome = converter.Convert(value, true, mayHoldNul);
    sink.Count(outcome);
    if (!converter.Rewritten()) {
        sink.Line(line, ending);
        if (outcome == Outcome::kFailed) sink.Failed(number, [&] { return converter.Reason(value); });
        return;
    }
    sink.Put(line.substr(0, mark));
    sink.Line(converter.Moved(), ending);
}

// Whole lines: each line's text, its ending not part of it, is the value.
void MapLines(MapRun& run, InputReading& input, const ReadingOptions& options) {
    ValueConverter& converter = run.conversions.front()->converter;
    const RunSink sink{run, input};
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
        run.progress.Update(run.counts.units, [&] { return run.bytesBefore + input.Position(); });
        if (input.reader.Long(line)) [[unlikely]] {
            PassLongLine(run, input, options, line, ending);
            continue;
        }
        MapLine(sink, converter, line, ending, number, input.reader.HoldsNul());
    }
}

// A CSV record's chosen values: only their bytes can change; every other
// byte (other fields, quotes, the byte-order mark, the endings) is written
// as it came. A record's outcome is its values': failed when one failed
// (the others still move), else moved when one moved, else empty when all
// are, else unchanged. One message tells of all its failures.
template <typename Sink>
struct RecordValues {
    RecordValues(const Sink& sink, const std::vector<ColumnSpec>& columns)
        : sink(sink), columns(columns), edits(columns.size()) {}

    template <typename Words>
    void Failed(const CsvRecord& record, const Words& words) {
        sink.Count(Outcome::kFailed);
        sink.Line(record.text, record.ending);
        sink.Failed(record.firstLine, words);
    }
    void Empty(const CsvRecord& record) {
        sink.Count(Outcome::kEmpty);
        sink.Line(record.text, record.ending);
    }
    void Missing(const CsvRecord& /*record*/, std::size_t index, std::size_t fields) {
        failures.push_back({index, true, fields, {}});
    }
    void Unread(const CsvRecord& /*record*/, std::size_t index) { unread.push_back(index); }
    void Broken(const CsvRecord& /*record*/, std::size_t field) { brokenField = field; }
    void Value(const CsvRecord& /*record*/, std::size_t index, const CsvField& field, std::string_view value) {
        ValueConverter& converter = sink.Converter(index);
        const Outcome outcome = converter.Convert(value, true);
        if (outcome == Outcome::kFailed) {
            failures.push_back({index, false, 0, std::string(value)});
            return;
        }
        moved += outcome == Outcome::kMoved ? 1 : 0;
        unchanged += outcome == Outcome::kUnchanged ? 1 : 0;
        // New bytes: a moved value, or one whose two-digit year is written
        // with four.
        if (converter.Rewritten()) edits[edited++] = {field, converter.Moved()};
    }
    void EndRecord(const CsvRecord& record) {
        const bool failed = !failures.empty() || brokenField != 0;
        sink.Count(failed            ? Outcome::kFailed
                   : moved > 0       ? Outcome::kMoved
                   : unchanged > 0   ? Outcome::kUnchanged
                                     : Outcome::kEmpty);
        if (edited == 0) {
            sink.Line(record.text, record.ending);
        } else {
            // The rewritten fields in the record's order, each in its place.
            std::sort(edits.begin(), edits.begin() + static_cast<std::ptrdiff_t>(edited),
                      [](const Edit& a, const Edit& b) { return a.field.begin < b.field.begin; });
            rewritten.clear();
            std::size_t from = 0;
            for (std::size_t i = 0; i < edited; ++i) {
                rewritten.append(record.text.substr(from, edits[i].field.begin - from));
                AppendCsvField(rewritten, edits[i].text, edits[i].field.quoted);
                from = edits[i].field.end;
            }
            rewritten.append(record.text.substr(from));
            sink.Line(rewritten, record.ending);
        }
        if (failed) sink.Failed(record.firstLine, [&] { return Reasons(); });
        moved = 0;
        unchanged = 0;
        edited = 0;
        failures.clear();
        unread.clear();
        brokenField = 0;
    }

    // The failures of the record just read, each by its column when there
    // are several.
    std::string Reasons() const {
        std::string text;
        for (const Failure& failure : failures) {
            if (!text.empty()) text += "; ";
            if (columns.size() > 1) text += columns[failure.index].Shown() + ": ";
            text += failure.missing ? "has no " + columns[failure.index].Shown() + " (it has " +
                                          std::to_string(failure.fields) + ")"
                                    : sink.Converter(failure.index).Reason(failure.value);
        }
        // Text after a closing quote fails the record, whichever fields
        // are chosen, and names the chosen ones it keeps from being read.
        if (brokenField != 0) {
            if (!text.empty()) text += "; ";
            text += "field " + std::to_string(brokenField) + " has text after its closing quote";
            for (std::size_t i = 0; i < unread.size(); ++i) {
                text += (i == 0 ? ", so " : i + 1 == unread.size() ? " and " : ", ") + columns[unread[i]].Shown();
            }
            if (!unread.empty()) text += unread.size() == 1 ? " is not read" : " are not read";
        }
        return text;
    }

    // A view of the column's converter's text, which holds until that
    // converter's next value: the next record's.
    struct Edit {
        CsvField field{};
        std::string_view text;
    };
    // Each member is read in Reasons(), through the vector, which cppcheck
    // does not follow.
    struct Failure {
        // cppcheck-suppress unusedStructMember
        std::size_t index = 0;
        // cppcheck-suppress unusedStructMember
        bool missing = false;  // the record has too few fields for it
        // cppcheck-suppress unusedStructMember
        std::size_t fields = 0;  // then, how many it has
        // cppcheck-suppress unusedStructMember
        std::string value;  // else the value that failed
    };

    Sink sink;
    const std::vector<ColumnSpec>& columns;
    std::vector<Edit> edits;  // one for each column; the first `edited` used
    std::size_t edited = 0;
    std::size_t moved = 0;
    std::size_t unchanged = 0;
    std::vector<Failure> failures;
    std::vector<std::size_t> unread;  // the columns, by index, not read for text after a closing quote
    std::size_t brokenField = 0;      // the field with that text, from 1, or 0
    std::string rewritten;
};

// CSV records as ReadColumnValues hands them, straight into the run: the
// values as RecordValues maps them, and around them the header, the records
// too long to hold, the refusal of a first record without the columns.
struct ColumnMapper : RecordValues<RunSink> {
    ColumnMapper(MapRun& run, InputReading& input, const ReadingOptions& options, bool& pending)
        : RecordValues<RunSink>(RunSink{run, input}, options.column.columns), run(run), input(input), pending(pending) {}

    void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        // Held output is taken back, so that the refused run writes nothing;
        // once some has gone out, the rest of what was converted follows it.
        if (run.writer.Emitted()) {
            run.writer.Flush();
        } else {
            run.writer.Discard();
        }
        throw RunError::Usage(input.Where(record.firstLine) + ": " + why);
    }
    void Header(const CsvRecord& record) {
        run.writer.Line(record.text, record.ending);
        run.Checked(pending);
    }
    void Record() {
        ++run.counts.units;
        run.progress.Update(run.counts.units, [&] { return run.bytesBefore + input.Position(); });
    }
    void Cut(const CsvRecord& record) { run.writer.Line(record.text, record.ending); }
    void Pass(std::string_view piece) { run.writer.Piece(piece); }
    template <typename Words>
    void TooLong(const CsvRecord& record, const Words& words) {
        run.Count(Outcome::kFailed);
        run.log.Failed(input.Where(record.firstLine), words);
        run.Checked(pending);
    }
    void EndRecord(const CsvRecord& record) {
        RecordValues<RunSink>::EndRecord(record);
        run.Checked(pending);
    }

    MapRun& run;
    InputReading& input;
    bool& pending;  // this input's first record is still to be seen
};

// Several jobs: lines and records read on this thread are copied into
// batches, which workers convert, each with converters of its own, and which
// a writer thread then writes in the order read, while this one reads on
// (BatchesWrittenApart). What cannot be cut into
// batches (a line or record too long to hold, passed on piece by piece; a
// header; the first record of an input not checked ahead, which may refuse
// the run; a line cut short by a failed read) is taken here once every
// batch before it is written, as one job takes it.
// On cache lines of its own, as a worker writes it for every unit while
// this thread writes what lies beside it.
struct alignas(64) MapBatch {
    void Clear() {
        text.clear();
        lines = 0;
        segments.clear();
        out.clear();
        outLines.clear();
        longest = 0;
        pendingPut = 0;
        failures.clear();
        counts = {};
    }
    std::size_t Units() const { return static_cast<std::size_t>(lines) + segments.size(); }

    // What is read: each line's or record's bytes, its ending with them,
    // one after another.
    std::string text;
    std::int64_t lines = 0;      // whole lines, each ending in a newline but the input's last
    std::int64_t firstLine = 0;  // the first line's number; the others follow it
    // CSV records, as their bytes (map_record_blocks.h), and each chosen
    // column's field number, from 1.
    std::vector<RecordSegment> segments;
    std::vector<std::size_t> fields;
    char delimiter = ',';

    // What converting it gives, to write: each line's bytes, as the run's
    // writer would have taken them, and the failures, each after its line.
    std::string out;
    struct LineOut {
        std::size_t length;
        std::uint8_t ending;
    };
    std::vector<LineOut> outLines;
    std::size_t longest = 0;     // of outLines, endings and all
    std::size_t pendingPut = 0;  // bytes put before the line to come
    struct FailureOut {
        std::size_t afterLines;  // of outLines
        std::size_t afterBytes;  // of out
        std::int64_t line;
        std::string words;  // empty when no more are shown
    };
    std::vector<FailureOut> failures;
    MapCounts counts;  // units only of whole records taken at once: the others are counted as read
};

struct BatchSink {
    ValueConverter& Converter(std::size_t index) const { return converters[index]->converter; }
    void Put(std::string_view text) const {
        batch.out.append(text);
        batch.pendingPut += text.size();
    }
    void Line(std::string_view text, std::string_view ending) const {
        batch.out.append(text);
        batch.out.append(ending);
        const std::size_t length = batch.pendingPut + text.size();
        batch.outLines.push_back({length, static_cast<std::uint8_t>(ending.size())});
        batch.longest = std::max(batch.longest, length + ending.size());
        batch.pendingPut = 0;
    }
    void Count(Outcome outcome) const { CountOutcome(batch.counts, outcome); }
    template <typename Words>
    void Failed(std::int64_t line, const Words& words) const {
        batch.failures.push_back({batch.outLines.size(), batch.out.size(), line,
                                  wordsWanted.load(std::memory_order_relaxed) ? words() : std::string()});
    }

    MapBatch& batch;
    const Conversions& converters;
    const std::atomic<bool>& wordsWanted;
};

class MapJobs {
public:
    // `workers` of them, each with conversions of its own that `make`
    // makes as the run's.
    MapJobs(MapRun& run, std::size_t workers, std::function<Conversions()> make, const ReadingOptions& options)
        : run_(run),
          columns_(options.column.columns),
          make_(std::move(make)),
          converters_(workers),
          batchBytes_(ufhost::BatchBytes(options.fieldLimit)),
          batches_(workers, 3 * workers,
                   [this](MapBatch& batch, std::size_t worker) { Convert(batch, worker); },
                   [this](MapBatch& batch) { Write(batch); }),
          current_(batches_.Fresh()) {}

    // The input whose lines come next, which names them in messages.
    void Begin(const InputReading& input) { input_ = &input; }

    // `count` whole lines, endings and all, the first of them `number`.
    void AddLines(std::string_view lines, std::int64_t number, std::int64_t count) {
        MapBatch& batch = *current_;
        if (batch.lines == 0) batch.firstLine = number;
        batch.text.append(lines);
        batch.lines += count;
        EndUnit();
    }
    // The most bytes of lines to take at once into a batch.
    std::size_t BatchBytes() const { return batchBytes_; }
    // CSV records' bytes, as RecordSegment tells of them, read with the
    // delimiter and `fields` of ReadColumnValues.
    // `bytes` and `ending` are one record's text and ending, or `bytes`
    // whole records at once.
    void AddRecords(std::string_view bytes, std::string_view ending, std::int64_t firstLine,
                    RecordSegment::Kind kind, const std::vector<std::size_t>& fields, char delimiter,
                    std::int64_t quoteLine = 0) {
        MapBatch& batch = *current_;
        if (batch.segments.empty() || batch.fields != fields) {
            // Named columns are found at an input's first record: a batch
            // holds one input's records, as each input ends with a Drain.
            batch.fields = fields;
            batch.delimiter = delimiter;
        }
        batch.text.append(bytes);
        batch.text.append(ending);
        batch.segments.push_back({bytes.size() + ending.size(), firstLine, quoteLine, kind});
        EndUnit();
    }
    // The line or record added is whole: the batch goes to the workers once full.
    void EndUnit() {
        if (current_->Units() >= kBatchUnits || current_->text.size() >= batchBytes_) {
            batches_.Give(std::exchange(current_, batches_.Fresh()));
        }
    }
    // Everything added so far converted and written, in order.
    void Drain() {
        if (current_->Units() > 0) batches_.Give(std::exchange(current_, batches_.Fresh()));
        batches_.Drain();
        // The records counted as they were split, now that no batch is
        // being written: the reading thread counts the others.
        run_.counts.units += std::exchange(writtenUnits_, 0);
    }

private:

    // On a worker.
    void Convert(MapBatch& batch, std::size_t worker) {
        // Made by the worker, and so in memory of its own: a converter is
        // written for every value, and would slow whatever it shared a
        // cache line with.
        Conversions& conversions = converters_[worker].conversions;
        if (conversions.empty()) conversions = make_();
        const BatchSink sink{batch, conversions, wordsWanted_};
        const std::string_view text = batch.text;
        if (batch.lines > 0) {
            // Cut as LineReader cuts them; a NUL byte is looked for where
            // it would fail a value.
            ValueConverter& converter = sink.Converter(0);
            std::size_t at = 0;
            std::int64_t number = batch.firstLine;
            while (at < text.size()) {
                const std::size_t newline = text.find('\n', at);
                std::size_t end = newline == std::string_view::npos ? text.size() : newline;
                const bool carriageReturn = end > at && text[end - 1] == '\r';
                end -= carriageReturn ? 1 : 0;
                const std::size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
                MapLine(sink, converter, text.substr(at, end - at), text.substr(end, next - end), number++, true);
                at = next;
            }
            return;
        }
        RecordValues<BatchSink> values(sink, columns_);
        batch.counts.units = MapRecordSegments(text, batch.segments, batch.fields, batch.delimiter, values);
    }

    // On the writer, in order: the batch's lines and failures, as one job
    // would have written them. The run's writer, failure log and counts of
    // outcomes are the writer's between the first Give and Drain; the
    // reading thread counts the lines and records it reads.
    void Write(MapBatch& batch) {
        const std::string_view out = batch.out;
        std::size_t at = 0;
        if (run_.writer.LineByLine() || batch.longest > BlockWriter::kLongestInLines) {
            std::size_t failure = 0;
            for (std::size_t i = 0; i < batch.outLines.size(); ++i) {
                const MapBatch::LineOut& line = batch.outLines[i];
                run_.writer.Line(out.substr(at, line.length), out.substr(at + line.length, line.ending));
                at += line.length + line.ending;
                for (; failure < batch.failures.size() && batch.failures[failure].afterLines == i + 1; ++failure) {
                    const MapBatch::FailureOut& failed = batch.failures[failure];
                    run_.log.Failed(input_->Where(failed.line), [&] { return failed.words; });
                }
            }
        } else {
            // The lines between failures at once.
            for (const MapBatch::FailureOut& failed : batch.failures) {
                run_.writer.Lines(out.substr(at, failed.afterBytes - at));
                at = failed.afterBytes;
                run_.log.Failed(input_->Where(failed.line), [&] { return failed.words; });
            }
            run_.writer.Lines(out.substr(at));
        }
        writtenUnits_ += batch.counts.units;
        run_.counts.moved += batch.counts.moved;
        run_.counts.unchanged += batch.counts.unchanged;
        run_.counts.empty += batch.counts.empty;
        run_.counts.failed += batch.counts.failed;
        // No failure after these is shown: the workers need not word them.
        if (run_.log.AllShown()) wordsWanted_.store(false, std::memory_order_relaxed);
    }

    MapRun& run_;
    const std::vector<ColumnSpec>& columns_;
    const std::function<Conversions()> make_;
    // Each worker's, its own to touch, read for every value: on cache lines
    // of its own, which no write of another thread takes away.
    struct alignas(64) WorkerConversions {
        Conversions conversions;
    };
    std::vector<WorkerConversions> converters_;
    const std::size_t batchBytes_;
    std::atomic<bool> wordsWanted_{true};
    const InputReading* input_ = nullptr;
    std::int64_t writtenUnits_ = 0;  // the writer's, until Drain
    // Last but one: its workers and writer end before what they use goes.
    BatchesWrittenApart<MapBatch> batches_;
    std::unique_ptr<MapBatch> current_;
};

// Whole lines, with several jobs.
void MapLinesInBatches(MapRun& run, InputReading& input, const ReadingOptions& options) {
    MapJobs& jobs = *run.jobs;
    std::string_view line;
    std::string_view ending;
    std::int64_t count = 0;
    while (StopRequested() == 0) {
        // The whole lines at hand at once; one by one what Next reads on.
        if (input.reader.TakeLines(jobs.BatchBytes(), line, count)) {
            run.counts.units += count;
            run.progress.Tick(run.counts.units, run.bytesBefore + input.Position());
            jobs.AddLines(line, input.reader.LinesTaken() - count + 1, count);
            continue;
        }
        if (!input.reader.Next(line, ending)) break;
        if (input.reader.LastLineCut()) {
            jobs.Drain();
            run.writer.Line(line, ending);
            break;
        }
        ++run.counts.units;
        const std::int64_t number = input.reader.LinesTaken();
        run.progress.Update(run.counts.units, [&] { return run.bytesBefore + input.Position(); });
        if (input.reader.Long(line)) [[unlikely]] {
            jobs.Drain();
            PassLongLine(run, input, options, line, ending);
            continue;
        }
        // The line and its ending lie one after the other in the reader's buffer.
        jobs.AddLines(std::string_view(line.data(), line.size() + ending.size()), number, 1);
    }
}

// CSV records, with several jobs, as ReadColumnValues hands them: whole
// records at once, and each record read here, into batches as their bytes,
// which the workers split again; but for what ColumnMapper takes here, in
// its turn, and the first record of an input, whose byte-order mark is no
// part of its fields.
struct ColumnBatcher {
    ColumnBatcher(MapJobs& jobs, ColumnMapper& direct, const ReadingOptions& options, char delimiter)
        : jobs(jobs), direct(direct), delimiter(delimiter), fields(options.column.columns.size()) {
        std::transform(options.column.columns.begin(), options.column.columns.end(), fields.begin(),
                       [](const ColumnSpec& column) { return column.number; });
    }

    std::size_t WholeRecordBytes() const { return jobs.BatchBytes(); }
    void Records(std::string_view records, std::int64_t firstLine, std::int64_t /*lines*/,
                 const std::vector<std::size_t>& resolved) {
        jobs.AddRecords(records, {}, firstLine, RecordSegment::Kind::kRecords, resolved, delimiter);
    }
    void Resolved(const std::vector<std::size_t>& resolved) { fields = resolved; }

    void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        jobs.Drain();
        direct.NoSuchColumn(record, why);
    }
    void Header(const CsvRecord& record) {
        jobs.Drain();
        direct.Header(record);
    }
    void Record() {
        direct.Record();
        decided = false;
    }
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& words) {
        if (Alone(record)) return direct.Failed(record, words);
        jobs.AddRecords(record.text, {}, record.firstLine, RecordSegment::Kind::kOpenQuote, fields, delimiter,
                        record.quoteLine);
    }
    void Empty(const CsvRecord& record) {
        if (Alone(record)) return direct.Empty(record);
        Whole(record);
    }
    void Cut(const CsvRecord& record) {
        jobs.Drain();
        direct.Cut(record);
    }
    void Pass(std::string_view piece) {
        jobs.Drain();
        direct.Pass(piece);
    }
    template <typename Words>
    void TooLong(const CsvRecord& record, const Words& words) {
        direct.TooLong(record, words);
    }
    // Each value of a record read here is read again by the worker that
    // splits its bytes.
    void Missing(const CsvRecord& record, std::size_t index, std::size_t count) {
        if (Alone(record)) direct.Missing(record, index, count);
    }
    void Unread(const CsvRecord& record, std::size_t index) {
        if (Alone(record)) direct.Unread(record, index);
    }
    void Broken(const CsvRecord& record, std::size_t field) {
        if (Alone(record)) direct.Broken(record, field);
    }
    void Value(const CsvRecord& record, std::size_t index, const CsvField& field, std::string_view value) {
        if (Alone(record)) direct.Value(record, index, field, value);
    }
    void EndRecord(const CsvRecord& record) {
        if (Alone(record)) return direct.EndRecord(record);
        Whole(record);
    }

    // Whether the record since Record() is taken here: the first of an
    // input not checked ahead, which may refuse the run, and one after a
    // byte-order mark, which its bytes alone would not tell.
    bool Alone(const CsvRecord& record) {
        if (!decided) {
            decided = true;
            alone = direct.pending || record.fieldsBegin != 0;
            if (alone) jobs.Drain();
        }
        return alone;
    }

    void Whole(const CsvRecord& record) {
        jobs.AddRecords(record.text, record.ending, record.firstLine, RecordSegment::Kind::kRecord, fields,
                        delimiter);
    }

    MapJobs& jobs;
    ColumnMapper& direct;
    char delimiter;
    std::vector<std::size_t> fields;  // each chosen column's, from 1
    bool decided = true;
    bool alone = false;  // the record since Record() is taken here
};

// Runs `read()`, which fills the jobs' batches, and writes every batch out
// once it has read all it will, or runs out of memory.
template <typename Read>
void ReadInBatches(MapJobs& jobs, Read read) {
    try {
        read();
    } catch (const std::bad_alloc&) {
        jobs.Drain();
        throw;
    }
    jobs.Drain();
}

// `checkedAhead`: the input's first record was checked before the run
// (CheckFirstRecord), or there are no columns to check.
InputRead MapOneInput(MapRun& run, const OpenedInput& file, TextSource& text, const MapOptions& options,
                      char delimiter, bool checkedAhead = true) {
    bool pending = !checkedAhead;
    // A reader of our output waits for it while we wait for input: hand
    // over what is done first, unless it is held.
    InputReading input(file, text, options.fieldLimit, [&run, &text](const LineReader& reader) {
        if (run.jobs != nullptr) run.jobs->Drain();
        if (run.writer.Pending() && !run.writer.Held()) run.writer.Flush();
        run.progress.Tick(run.counts.units, run.bytesBefore + text.InputBytes(reader.Consumed()));
    });
    const InputRead read = ReadInput(
        input,
        [&] {
            if (options.column.Chosen()) {
                CsvReader csv(input.reader, delimiter, options.fieldLimit);
                ColumnMapper mapper(run, input, options, pending);
                if (run.jobs != nullptr) {
                    run.jobs->Begin(input);
                    ColumnBatcher batcher(*run.jobs, mapper, options, delimiter);
                    ReadInBatches(*run.jobs, [&] { ReadColumnValues(csv, options, batcher); });
                } else {
                    ReadColumnValues(csv, options, mapper);
                }
            } else if (run.jobs != nullptr) {
                run.jobs->Begin(input);
                ReadInBatches(*run.jobs, [&] { MapLinesInBatches(run, input, options); });
            } else {
                MapLines(run, input, options);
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
    run.Checked(pending);
    return read;
}

// With several jobs, the workers, each with conversions of its own, made as
// `make` makes the run's; none with one job.
std::unique_ptr<MapJobs> StartJobs(MapRun& run, const ReadingOptions& options, const std::function<Conversions()>& make) {
    if (options.jobs <= 1) return nullptr;
    auto jobs = std::make_unique<MapJobs>(run, options.jobs, make, options);
    run.jobs = jobs.get();
    return jobs;
}

// A Number as map takes it: refused when it is none, or when it reads as a
// year and the user has not said to take it as given. `what` names the
// column it is for, if any.
double MapNumber(const std::string& text, const std::string& what, bool asGiven) {
    const auto number = ParseNumberText(text);
    if (!number) throw RunError::Usage(what + "not a number: " + ShownValue(text));
    if (const auto year = YearLikeNumber(*number, text); year && !asGiven) {
        throw RunError::Usage(what + *year + "; --number-as-given takes it as it is");
    }
    return *number;
}

// The file that --in-place rewrites for the name `file`: the file itself,
// or with --follow-symlinks the file its links name. Empty, with errno set,
// for links that cannot be followed.
std::string RewrittenFile(const std::string& file, const MapOptions& options) {
    return options.followSymlinks ? FollowLinks(file) : file;
}

// What --in-place needs of the command line, checked before anything is
// read or written.
void CheckInPlace(const MapOptions& options) {
    if (!options.output.empty()) throw RunError::Usage("--in-place replaces each FILE: it takes no --output");
    if (options.files.empty() || std::find(options.files.begin(), options.files.end(), "-") != options.files.end()) {
        throw RunError::Usage("--in-place replaces each FILE, and standard input is none: name the files");
    }
    for (auto file = options.files.begin(); file != options.files.end(); ++file) {
        if (std::find(options.files.begin(), file, *file) != file) {
            throw RunError::Usage("--in-place names " + *file + " twice, which would convert it twice");
        }
        // Two names for one file (x and ./x, a link and the file it names)
        // would convert it twice, and keep as its backup what the first
        // pass wrote.
        const auto identity = IdentityOf(*file);
        if (!identity) continue;
        const auto before = std::find_if(options.files.begin(), file,
                                         [&](const std::string& other) { return IdentityOf(other) == identity; });
        if (before != file) {
            throw RunError::Usage("--in-place names " + ShownName(*before) + " and " + ShownName(*file) +
                                  ", one file, which would convert it twice");
        }
    }
    const std::string& suffix = options.backupSuffix;
    if (suffix.find_first_of("/\\") != std::string::npos) {
        throw RunError::Usage("--backup takes a suffix for each file's name, not a path: " + ShownValue(suffix));
    }
    std::vector<std::string> rewritten;
    for (const std::string& file : options.files) {
        // A link could lead anywhere (as root, to a file of the system's
        // through a link in a user's folder): the user says to follow it.
        if (!options.followSymlinks && IsSymbolicLink(file)) {
            throw RunError::Usage(ShownName(file) +
                                  ": a symbolic link, which --in-place does not follow: --follow-symlinks rewrites "
                                  "the file it names");
        }
        rewritten.push_back(RewrittenFile(file, options));
        if (rewritten.back().empty()) throw RunError::Usage(ShownName(file) + ": cannot follow: " + SystemReason(errno));
        // The new file takes one name's place: the file's other names
        // would keep its old bytes.
        const auto stamp = StampOfPath(rewritten.back());
        if (stamp && stamp->links > 1 && !options.splitLinks) {
            throw RunError::Usage(ShownName(file) + ": has " + std::to_string(stamp->links) +
                                  " names (hard links), and only this one would name the converted file: "
                                  "--split-links rewrites it so");
        }
    }
    // A backup must not take the place of an input: of one named after it,
    // which would then be converted from the wrong bytes, or of one before
    // it, whose bytes would be lost.
    if (suffix.empty()) return;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const std::string backup = rewritten[i] + suffix;
        for (std::size_t j = 0; j < options.files.size(); ++j) {
            if (SameFileName(backup, rewritten[j])) {
                throw RunError::Usage("--backup " + ShownValue(suffix) + " would keep " + ShownName(options.files[i]) +
                                      " as " + ShownName(backup) + ", which is the input " +
                                      ShownName(options.files[j]) + " too");
            }
        }
    }
}

// What --in-place refuses of a file before it opens it: a folder, a device
// or a pipe, which no new file can replace. A pipe is not opened, to be
// read to its end and then refused, its bytes gone.
void CheckRewritable(const std::string& name, const std::string& path) {
    if (const std::string why = WhyNotReplaceable(path); !why.empty()) {
        throw RunError::Usage(ShownName(name) + ": cannot rewrite it: " + why);
    }
}

// Opens `path` and locks it (FileLock) for the run's replacement of it.
// The file locked must be the one that the name still names: a run that
// held the lock replaced it, so the new file is opened and locked in its
// turn. Null where the file is left: `status` then says why, as a message
// has told.
std::unique_ptr<OpenedInput> OpenLocked(const std::string& path, const std::string& shown, const MapOptions& options,
                                      std::FILE* errors, int& status, std::optional<FileStamp>& stamp) {
    for (;;) {
        auto input = std::make_unique<OpenedInput>(path);
        const LockOutcome outcome = LockOpenFile(input->Descriptor(), !options.noWait, [&] {
            if (!options.quiet) Report(errors, shown + ": another run is converting it: waiting for it to finish");
        });
        if (outcome != LockOutcome::kLocked) {
            const int error = errno;
            Report(errors, shown + (outcome == LockOutcome::kHeld     ? ": another run is converting it"
                                    : outcome == LockOutcome::kFailed ? ": cannot lock it: " + SystemReason(error)
                                                                      : std::string()) +
                               kLeftAsItWas);
            status = kExitFailed;
            return nullptr;
        }
        stamp = StampOfDescriptor(input->Descriptor());
        const auto now = StampOfPath(path);
        // Opened again only when the name has come to name another file;
        // one that is no regular file (a device), or is gone, is left to
        // the checks that follow, which refuse it.
        if (!stamp || !now || stamp->identity == now->identity) return input;
    }
}

// map --in-place: each file in turn, into a new file beside it that takes
// its place once the file is read to its end and all is written, so that a
// file is left either as it was or fully converted. A file whose values
// fail is still rewritten; one that cannot be opened, read or written is
// left as it was, and the run goes on to the next. A stop ends the run
// there, the file being read left as it was.
int MapInPlace(const Conversions& conversions, const std::function<Conversions()>& make, const MapOptions& options,
               char delimiter, std::FILE* errors) {
    const char* const units = options.column.Chosen() ? "records" : "lines";
    int status = kExitSuccess;
    // What a stop would leave unsaid: the files converted so far.
    std::string converted;
    SetStopNote("no file converted");
    for (const std::string& name : options.files) {
        const std::string path = RewrittenFile(name, options);
        std::vector<std::unique_ptr<OpenedInput>> opened;
        std::optional<DecodedInputs> texts;
        std::optional<FileStamp> stamp;
        try {
            CheckRewritable(name, path);
            int refused = kExitSuccess;
            auto input = OpenLocked(path, ShownName(name), options, errors, refused, stamp);
            if (!input) {
                status = std::max(status, refused);
                if (StopRequested() != 0) return kExitFailed;
                continue;
            }
            opened.push_back(std::move(input));
            texts.emplace(opened, true);
        } catch (const RunError& error) {
            Report(errors, error.what());
            status = std::max(status, error.Status());
            continue;
        }
        try {
            const OpenedInput& input = *opened.front();
            OutputFile file(path);
            if (stamp) file.ExpectUnchanged(*stamp);
            MapRun run(conversions, options, ShownName(name), input.Size(), file.Stream(), errors);
            const auto jobs = StartJobs(run, options, make);
            // Written back in the file's own encoding.
            run.writer.EncodeAs(texts->Output());
            const InputRead read = MapOneInput(run, input, texts->Next(), options, delimiter);
            run.writer.Flush();
            if ((read.status != kExitSuccess && !read.whole) || StopRequested() != 0) {
                file.Discard();
                run.progress.Message(ShownName(name) + kLeftAsItWas);
                status = std::max(status, read.status);
                if (StopRequested() != 0) return kExitFailed;
                continue;
            }
            texts.reset();
            // Closed before it is replaced where the system asks that
            // (Windows); elsewhere kept open, and so locked, until the new
            // file is in its place. On Windows a second run may so take the
            // lock in the moment before the move, and read the old file:
            // then the move fails while that run holds the file open, or
            // that run finds the file changed when it would replace it.
            // Either is told, and neither loses what the other wrote.
            if (!kOpenFileCanBeReplaced) opened.clear();
            file.Commit(options.backupSuffix.empty() ? "" : path + options.backupSuffix);
            opened.clear();
            converted += (converted.empty() ? "converted " : ", ") + ShownName(name);
            SetStopNote(converted);
            run.log.Finish(run.counts, units);
            run.progress.Finish(run.counts);
            if (run.counts.failed > 0) status = std::max(status, kExitFailed);
            status = std::max(status, read.status);
        } catch (const RunError& error) {
            // The new file is gone with its OutputFile, but for one that
            // could not take the file's place, which the message names.
            const std::string what = error.what();
            const bool told = what.find(kLeftAsItWas) != std::string::npos;
            Report(errors, told ? what : what + "; " + ShownName(name) + " is left as it was");
            status = std::max(status, error.Status());
        }
    }
    return status;
}

// map --dry-run: for each input and each column, what the run would do,
// as scan tells it for the column's Number; nothing is written. It ends
// with the status the run would end with: what the run refuses before it
// reads (--in-place's command line, an -o that names no regular file) it
// refuses alike; an input that the run would refuse (one that cannot be
// opened, of another encoding than the output's, without a column) is told
// in its turn, and the others are still read, as --in-place goes on to the
// next file.
int MapDryRun(const CatalogueFunction& function, double number, const MapOptions& options,
              const DateFormats& format, char delimiter, std::FILE* output, std::FILE* errors) {
    if (options.inPlace) CheckInPlace(options);
    // An output that the run would refuse before it reads: the dry run
    // makes no new file, so what only making one would tell stays untold.
    if (!options.output.empty() && options.output != "-") static_cast<void>(ReplaceableTarget(options.output));
    const Today today = TodayOption(options.today);
    const auto effect = [&](double columnNumber) {
        return MoveEffect{CutoffYear(columnNumber), today.year, today.month, today.day};
    };
    const bool strings = function.arguments.front() == ValueKind::String;
    const auto& chosen = options.column.columns;
    std::vector<double> numbers;
    std::vector<DateFormats> formats;
    if (chosen.empty()) {
        numbers.push_back(number);
        formats.push_back(format);
    }
    for (const ColumnSpec& column : chosen) {
        numbers.push_back(column.numberText.empty()
                              ? number
                              : MapNumber(column.numberText, column.Shown() + ": ", options.numberAsGiven));
        formats.push_back(ColumnFormat(column, format));
    }
    int status = kExitSuccess;
    const auto refused = [&](const RunError& error) {
        Report(errors, error.what());
        status = std::max(status, error.Status());
    };
    // A file that --in-place would refuse before it opens it is refused
    // alike, and not opened: a pipe's bytes are not taken.
    ReadingOptions reading = options;
    if (options.inPlace) {
        reading.files.clear();
        for (const std::string& name : options.files) {
            try {
                CheckRewritable(name, RewrittenFile(name, options));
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
    DecodedInputs texts(inputs, !options.inPlace, DecodedInputs::Refusals::kInTurn);
    bool anyFailed = false;
    const InputsRead read = ReadEachInput(inputs, [&](const OpenedInput& file) {
        std::vector<SurveyColumn> columns;
        for (std::size_t i = 0; i < numbers.size(); ++i) columns.push_back({formats[i], YearTally(effect(numbers[i]))});
        InputRead one;
        try {
            one = SurveyInput(file, texts.Next(), options, strings, delimiter, columns, errors);
        } catch (const RunError& error) {
            refused(error);
            return InputRead{error.Status()};
        }
        std::string text;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const YearTally& tally = columns[i].tally;
            const std::int32_t cutoff = tally.Effect()->cutoff;
            text += (text.empty() ? "" : "\n") + file.Name() + (chosen.empty() ? "" : ", " + chosen[i].Shown()) +
                    ": " + function.name + " with Number " + std::to_string(cutoff - kFirstMovingYear) +
                    ", cutoff " + std::to_string(cutoff) + "\n" + CountsText(tally) + EffectText(tally) +
                    FormatsText(tally);
            anyFailed = anyFailed || tally.FailedCount() > 0;
        }
        Write(output, text + "\n");
        return one;
    });
    // As map would end: failed values fail the run.
    status = std::max(status, read.status);
    return anyFailed ? std::max(status, kExitFailed) : status;
}

}  // namespace

int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormats& format, std::FILE* output,
           std::FILE* errors) {
    const CatalogueFunction& function = session.Function(options.function);
    if (!ValueConverter::MapsValues(function)) {
        throw RunError::Usage("map takes a function of (Date or String, Number); " + options.function + " is not one");
    }
    const double number = MapNumber(options.number, "", options.numberAsGiven);
    const char delimiter = CheckReadingOptions(options);
    // Each column's format and Number, checked before anything is read;
    // with several jobs, each has a set of its own.
    const auto make = [&] {
        Conversions conversions;
        if (!options.column.Chosen()) {
            conversions.push_back(std::make_unique<Conversion>(session, function, number, format));
        }
        for (const ColumnSpec& column : options.column.columns) {
            const double own = column.numberText.empty()
                                   ? number
                                   : MapNumber(column.numberText, column.Shown() + ": ", options.numberAsGiven);
            conversions.push_back(std::make_unique<Conversion>(session, function, own, ColumnFormat(column, format)));
        }
        return conversions;
    };
    const Conversions conversions = make();
    if (options.dryRun) return MapDryRun(function, number, options, format, delimiter, output, errors);
    if (options.inPlace) {
        CheckInPlace(options);
        return MapInPlace(conversions, make, options, delimiter, errors);
    }
    // Every input is opened before anything is written; the output file is
    // checked, and its new file made, before anything is read ("-o -" is
    // standard output, as "-" is standard input); then the first record of
    // each input that can be read ahead is checked for the columns, and the
    // encoding of each input is known, to write the output in theirs.
    auto inputs = OpenInputs(options);
    std::optional<OutputFile> file;
    if (!options.output.empty() && options.output != "-") {
        file.emplace(options.output);
        // A target that is also an input is replaced only if it is still
        // the file that was read, as it was when it was opened.
        if (const auto target = StampOfPath(file->Target())) {
            for (const auto& input : inputs) {
                const auto stamp = StampOfDescriptor(input->Descriptor());
                if (stamp && stamp->identity == target->identity) file->ExpectUnchanged(*stamp);
            }
        }
    }
    std::vector<bool> checkedAhead;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        checkedAhead.push_back(!options.column.Chosen() || CanCheckAhead(inputs, i, options));
        if (options.column.Chosen() && checkedAhead.back()) CheckFirstRecord(*inputs[i], options, delimiter);
    }
    DecodedInputs texts(inputs, true);
    MapRun run(conversions, options, file ? ShownName(options.output) : "<stdout>", TotalSize(inputs),
               file ? file->Stream() : output, errors);
    const auto jobs = StartJobs(run, options, make);
    run.writer.EncodeAs(texts.Output());
    run.unchecked = static_cast<std::size_t>(std::count(checkedAhead.begin(), checkedAhead.end(), false));
    run.writer.Hold(run.unchecked > 0);
    const char* const units = options.column.Chosen() ? "records" : "lines";

    // Whatever ends the run, what is converted is written out first. An
    // output file that cannot take more keeps what it took.
    InputsRead read;
    try {
        std::size_t next = 0;
        read = ReadEachInput(inputs, [&](const OpenedInput& input) {
            return MapOneInput(run, input, texts.Next(), options, delimiter, checkedAhead[next++]);
        });
        run.writer.Flush();
    } catch (const RunError& error) {
        // A failure on the way keeps what was converted; a fault of the
        // command line found in the input (a header without the column)
        // leaves nothing behind.
        if (file && error.Status() != kExitUsage) {
            run.progress.Message(ShownName(options.output) + ": left as it was; the output so far is in " +
                                 ShownName(file->Keep()));
        }
        throw;
    }
    // Each input is closed before the target is replaced: it may be one of them.
    inputs.clear();
    if (file) {
        if (read.complete) {
            file->Commit();
            SetStopNote("converted " + ShownName(options.output));
        } else {
            run.progress.Message(ShownName(options.output) + ": left as it was; the output so far is in " +
                                 ShownName(file->Keep()));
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
                        "Write to FILE, which is replaced only once every input is read and all is written, by a new "
                        "file synced to the disk, with its mode and owner; FILE may be an input, and is then replaced "
                        "only if it did not change while it was read")
            ->type_name("FILE");
        app->add_flag("-i,--in-place", options_.inPlace,
                      "Rewrite each FILE in place, one by one, each with its own header: a new file beside it, synced "
                      "to the disk, takes its place once it is read and written to its end, with its mode and owner, "
                      "if it did not change while it was read; a run holds a lock on the file meanwhile, which a "
                      "second run waits for (see --no-wait); a link is refused (see --follow-symlinks, "
                      "--split-links)");
        app->add_flag("--no-wait", options_.noWait,
                      "With --in-place, leave a file that another run is converting as it was (exit status 1), "
                      "instead of waiting for that run to finish with it");
        app->add_flag("--follow-symlinks", options_.followSymlinks,
                      "With --in-place, rewrite the file that a symbolic link names, in its own folder, and keep the "
                      "link; without this a link is refused");
        app->add_flag("--split-links", options_.splitLinks,
                      "With --in-place, rewrite a file that has other names (hard links): the name given comes to "
                      "name the converted file, the others keep the old bytes; without this such a file is refused");
        app->add_option("--backup", options_.backupSuffix,
                        "With --in-place, keep each FILE as it was under its name with SUFFIX added")
            ->type_name("SUFFIX");
        app->add_flag("--dry-run", options_.dryRun,
                      "Write nothing: tell for each input and column what the run would do (the values it moves, "
                      "the years after the move, how many the move puts after today, the failures by why), and end "
                      "with the run's exit status");
        app->add_option("--today", options_.today,
                        "With --dry-run, the day after which a moved date is in the future (default: today)")
            ->type_name("YYYY-MM-DD");
        app->add_flag("--number-as-given", options_.numberAsGiven,
                      "Take a Number from 100 to 9999 as it is: without this, such a Number reads as a year (1950 for "
                      "50) and is refused");
        app->add_option("--max-errors", maxErrors_,
                        "Report at most this many failures, then their total (default: 100; 0 reports all)")
            ->type_name("N");
        inputs_.Add("Rewrite only these fields of each CSV record (RFC 4180): a list of field numbers from 1 and, "
                    "with --header, names the header gives them; after =, date formats for them (F1|F2); a column may "
                    "end in @NUMBER, its own Number; may be given several times",
                    "Each input's first CSV record is a header and passes through untouched");
    }

    int Run(const GlobalOptions& global) override {
        // The dry run counts CSV records as scan does.
        inputs_.Take(!options_.dryRun);
        if (App().count("--output") > 0 && options_.output.empty()) throw RunError::Usage("--output names no file");
        if (App().count("--backup") > 0) {
            if (!options_.inPlace) throw RunError::Usage("--backup goes with --in-place");
            if (options_.backupSuffix.empty()) {
                throw RunError::Usage("--backup takes a suffix: an empty one would name each file itself");
            }
        }
        for (const char* inPlaceOnly : {"--no-wait", "--follow-symlinks", "--split-links"}) {
            if (App().count(inPlaceOnly) > 0 && !options_.inPlace) {
                throw RunError::Usage(std::string(inPlaceOnly) + " goes with --in-place");
            }
        }
        if (App().count("--today") > 0 && !options_.dryRun) throw RunError::Usage("--today goes with --dry-run");
        if (App().count("--max-errors") > 0) {
            constexpr NumberRange kFailures{0, 9223372036854775807, "a number of failures"};
            options_.maxErrors = static_cast<std::int64_t>(NumberOption("--max-errors", maxErrors_, kFailures));
        }
        options_.quiet = global.quiet;
        const DateFormats format = DateFormatOption(global);
        CatchStopSignals();
        return RunWithModule(global, [&](const ModuleSession& session) {
            return RunMap(session, options_, format, stdout, stderr);
        });
    }

private:
    MapOptions options_;
    ReadingOptionsWiring inputs_;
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
