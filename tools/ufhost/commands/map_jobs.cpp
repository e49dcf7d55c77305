#include "tools/ufhost/commands/map_jobs.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/ufhost/io/batch_size.h"
#include "tools/ufhost/encoding/block_writer.h"
#include "tools/ufhost/commands/map_record_blocks.h"
#include "tools/ufhost/io/batches_written_apart.h"
#include "tools/ufhost/io/stop_request.h"

namespace ombrel::ufhost {

namespace {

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
    ValueConverter& Converter(std::size_t index) const { return *converters[index]; }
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
    const MapConverters& converters;
    const std::atomic<bool>& wordsWanted;
};

}  // namespace

class MapJobs {
public:
    // The plan's jobs, each worker with converters of its own.
    explicit MapJobs(MapRun& run)
        : run_(run),
          converters_(run.plan.inputs.jobs),
          batchBytes_(ufhost::BatchBytes(run.plan.inputs.fieldLimit)),
          batches_(run.plan.inputs.jobs, 3 * static_cast<std::size_t>(run.plan.inputs.jobs),
                   [this](MapBatch& batch, std::size_t worker) { Convert(batch, worker); },
                   [this](MapBatch& batch) { Write(batch); }),
          current_(batches_.Fresh()) {}

    MapRun& Run() const { return run_; }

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
    // The empty values that the workers' converters of a column met.
    std::int64_t EmptyValues(std::size_t column) const {
        return std::accumulate(converters_.begin(), converters_.end(), std::int64_t{0},
                               [column](std::int64_t empty, const WorkerConverters& worker) {
                                   return column < worker.converters.size()
                                              ? empty + worker.converters[column]->EmptyValues()
                                              : empty;
                               });
    }
    // CSV records' bytes, as RecordSegment tells of them, read with the
    // delimiter and `fields` of ReadColumnValues. `bytes` and `ending` are
    // one record's text and ending, or `bytes` whole records at once.
    void AddRecords(std::string_view bytes, std::string_view ending, std::int64_t firstLine,
                    RecordSegment::Kind kind, const std::vector<std::size_t>& fields, std::int64_t quoteLine = 0) {
        MapBatch& batch = *current_;
        if (batch.segments.empty() || batch.fields != fields) {
            // Named columns are found at an input's first record: a batch
            // holds one input's records, as each input ends with a Drain.
            batch.fields = fields;
            batch.delimiter = run_.plan.delimiter;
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
        MapConverters& converters = converters_[worker].converters;
        if (converters.empty()) converters = MakeConverters(run_.plan);
        const BatchSink sink{batch, converters, wordsWanted_};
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
        const CsvQuoting quoting = run_.plan.inputs.quoting;
        RecordValues<BatchSink> values(sink, run_.plan.columns, quoting.escape);
        batch.counts.units = MapRecordSegments(text, batch.segments, batch.fields, batch.delimiter, quoting, values);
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
    // Each worker's, its own to touch, read for every value: on cache lines
    // of its own, which no write of another thread takes away.
    struct alignas(64) WorkerConverters {
        MapConverters converters;
    };
    std::vector<WorkerConverters> converters_;
    const std::size_t batchBytes_;
    std::atomic<bool> wordsWanted_{true};
    const InputReading* input_ = nullptr;
    std::int64_t writtenUnits_ = 0;  // the writer's, until Drain
    // Last but one: its workers and writer end before what they use goes.
    BatchesWrittenApart<MapBatch> batches_;
    std::unique_ptr<MapBatch> current_;
};

namespace {

// Whole lines, with several jobs.
void MapLinesInBatches(MapJobs& jobs, InputReading& input) {
    MapRun& run = jobs.Run();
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
            PassLongLine(run, input, line, ending);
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
    ColumnBatcher(MapJobs& jobs, ColumnMapper& direct) : jobs(jobs), direct(direct) {
        const auto& columns = jobs.Run().plan.inputs.column.columns;
        fields.resize(columns.size());
        std::transform(columns.begin(), columns.end(), fields.begin(),
                       [](const ColumnSpec& column) { return column.number; });
    }

    std::size_t WholeRecordBytes() const { return jobs.BatchBytes(); }
    void Records(std::string_view records, std::int64_t firstLine, std::int64_t /*lines*/,
                 const std::vector<std::size_t>& resolved) {
        jobs.AddRecords(records, {}, firstLine, RecordSegment::Kind::kRecords, resolved);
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
        jobs.AddRecords(record.text, {}, record.firstLine, RecordSegment::Kind::kOpenQuote, fields, record.quoteLine);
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
        jobs.AddRecords(record.text, record.ending, record.firstLine, RecordSegment::Kind::kRecord, fields);
    }

    MapJobs& jobs;
    ColumnMapper& direct;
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

}  // namespace

void MapJobsEnd::operator()(MapJobs* jobs) const { delete jobs; }

std::int64_t JobsEmptyValues(const MapJobs& jobs, std::size_t column) { return jobs.EmptyValues(column); }

RunningMapJobs StartJobs(MapRun& run) {
    if (run.plan.inputs.jobs <= 1) return nullptr;
    RunningMapJobs jobs(new MapJobs(run));
    run.jobs = jobs.get();
    return jobs;
}

void DrainJobs(MapJobs& jobs) { jobs.Drain(); }

void MapLinesOnJobs(MapJobs& jobs, InputReading& input) {
    jobs.Begin(input);
    ReadInBatches(jobs, [&] { MapLinesInBatches(jobs, input); });
}

void MapRecordsOnJobs(MapJobs& jobs, InputReading& input, CsvReader& csv, bool& pending) {
    jobs.Begin(input);
    ColumnMapper direct(jobs.Run(), input, pending);
    ColumnBatcher batcher(jobs, direct);
    ReadInBatches(jobs, [&] { ReadColumnValues(csv, jobs.Run().plan.inputs, batcher); });
}

}  // namespace ombrel::ufhost
