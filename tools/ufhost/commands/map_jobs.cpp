#include "tools/ufhost/commands/map_jobs.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/ufhost/io/batch_size.h"
#include "tools/ufhost/encoding/block_writer.h"
#include "tools/ufhost/io/ordered_batches.h"
#include "tools/ufhost/io/stop_request.h"

namespace ombrel::ufhost {

namespace {

// On cache lines of its own, as a worker writes it for every unit while
// this thread writes what lies beside it.
struct alignas(64) MapBatch {
    void Clear() {
        text.clear();
        lines = 0;
        records.clear();
        items.clear();
        quoteLines.clear();
        out.clear();
        outLines.clear();
        longest = 0;
        pendingPut = 0;
        failures.clear();
        counts = {};
    }
    std::size_t Units() const { return static_cast<std::size_t>(lines) + records.size(); }

    // What is read: each line's or record's bytes, its ending with them,
    // one after another.
    std::string text;
    std::int64_t lines = 0;      // whole lines, each ending in a newline but the input's last
    std::int64_t firstLine = 0;  // the first line's number; the others follow it
    enum class RecordKind : std::uint8_t { kValues, kOpenQuote, kEmpty };
    // Small, as every byte of them crosses from one processor's cache to
    // another's, which costs more than converting them when they are many.
    struct RecordIn {
        std::size_t length;
        std::int64_t firstLine;
        std::uint32_t items;  // its share of `items`, in order
        std::uint8_t ending;
        RecordKind kind;
    };
    // A chosen column's value, or why it has none; then the field with text
    // after its closing quote, if any, as RecordValues takes them.
    enum class ItemKind : std::uint8_t { kValue, kMissing, kUnread, kBroken };
    struct Item {
        std::size_t begin;  // the field's bytes in the record; for kMissing the record's fields, for kBroken the field
        std::size_t end;
        std::uint32_t index;
        ItemKind kind;
        bool quoted;
    };
    std::vector<RecordIn> records;
    std::vector<Item> items;
    std::vector<std::int64_t> quoteLines;  // each kOpenQuote record's, in order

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
    MapCounts counts;  // units not among them: those are counted as read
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
                   [this](MapBatch& batch, std::size_t worker) { Convert(batch, worker); }),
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
    // A record, its values to come with AddItem, unless `kind` says it has none.
    void AddRecord(const CsvRecord& record, MapBatch::RecordKind kind) {
        MapBatch& batch = *current_;
        batch.text.append(record.text);
        batch.text.append(record.ending);
        batch.records.push_back(
            {record.text.size(), record.firstLine, 0, static_cast<std::uint8_t>(record.ending.size()), kind});
        if (kind == MapBatch::RecordKind::kOpenQuote) batch.quoteLines.push_back(record.quoteLine);
    }
    void AddItem(MapBatch::ItemKind kind, std::size_t index, std::size_t begin, std::size_t end = 0,
                 bool quoted = false) {
        current_->items.push_back({begin, end, static_cast<std::uint32_t>(index), kind, quoted});
        ++current_->records.back().items;
    }
    // The line or record added is whole: the batch goes to the workers once full.
    void EndUnit() {
        if (current_->Units() >= kBatchUnits || current_->text.size() >= batchBytes_) {
            batches_.Give(std::exchange(current_, batches_.Fresh()), [this](MapBatch& done) { Write(done); });
        }
    }
    // Everything added so far converted and written, in order.
    void Drain() {
        if (current_->Units() > 0) {
            batches_.Give(std::exchange(current_, batches_.Fresh()), [this](MapBatch& done) { Write(done); });
        }
        batches_.Drain([this](MapBatch& done) { Write(done); });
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
        std::size_t at = 0;
        if (batch.lines > 0) {
            // Cut as LineReader cuts them; a NUL byte is looked for where
            // it would fail a value.
            ValueConverter& converter = sink.Converter(0);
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
        RecordValues<BatchSink> values(sink, run_.plan.columns);
        CsvRecord record;
        std::string unquoted;
        std::size_t item = 0;
        std::size_t quoteLine = 0;
        for (const MapBatch::RecordIn& in : batch.records) {
            record.text = text.substr(at, in.length);
            record.ending = text.substr(at + in.length, in.ending);
            record.firstLine = in.firstLine;
            at += in.length + in.ending;
            switch (in.kind) {
            case MapBatch::RecordKind::kOpenQuote:
                values.Failed(record, [&] { return UnterminatedQuoteWords(batch.quoteLines[quoteLine]); });
                ++quoteLine;
                break;
            case MapBatch::RecordKind::kEmpty: values.Empty(record); break;
            case MapBatch::RecordKind::kValues:
                for (std::size_t i = 0; i < in.items; ++i) {
                    const MapBatch::Item& value = batch.items[item++];
                    switch (value.kind) {
                    case MapBatch::ItemKind::kValue: {
                        const CsvField field{value.begin, value.end, value.quoted};
                        if (field.quoted) CsvValue(record.text, field, unquoted);
                        values.Value(record, value.index, field,
                                     field.quoted ? std::string_view(unquoted)
                                                  : record.text.substr(field.begin, field.end - field.begin));
                        break;
                    }
                    case MapBatch::ItemKind::kMissing: values.Missing(record, value.index, value.begin); break;
                    case MapBatch::ItemKind::kUnread: values.Unread(record, value.index); break;
                    case MapBatch::ItemKind::kBroken: values.Broken(record, value.begin); break;
                    }
                }
                values.EndRecord(record);
                break;
            }
        }
    }

    // On this thread, in order: the batch's lines and failures, as one job
    // would have written them.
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
    // Last but one: its workers end before what they use goes.
    OrderedBatches<MapBatch> batches_;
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

// CSV records, with several jobs, as ReadColumnValues hands them: into
// batches, but for what ColumnMapper takes here, in its turn.
struct ColumnBatcher {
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
        alone = direct.pending;
        if (alone) jobs.Drain();
    }
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& words) {
        if (alone) return direct.Failed(record, words);
        jobs.AddRecord(record, MapBatch::RecordKind::kOpenQuote);
        jobs.EndUnit();
    }
    void Empty(const CsvRecord& record) {
        if (alone) return direct.Empty(record);
        jobs.AddRecord(record, MapBatch::RecordKind::kEmpty);
        jobs.EndUnit();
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
    void Missing(const CsvRecord& record, std::size_t index, std::size_t fields) {
        if (alone) return direct.Missing(record, index, fields);
        Open(record);
        jobs.AddItem(MapBatch::ItemKind::kMissing, index, fields);
    }
    void Unread(const CsvRecord& record, std::size_t index) {
        if (alone) return direct.Unread(record, index);
        Open(record);
        jobs.AddItem(MapBatch::ItemKind::kUnread, index, 0);
    }
    void Broken(const CsvRecord& record, std::size_t field) {
        if (alone) return direct.Broken(record, field);
        Open(record);
        jobs.AddItem(MapBatch::ItemKind::kBroken, 0, field);
    }
    void Value(const CsvRecord& record, std::size_t index, const CsvField& field, std::string_view value) {
        if (alone) return direct.Value(record, index, field, value);
        Open(record);
        jobs.AddItem(MapBatch::ItemKind::kValue, index, field.begin, field.end, field.quoted);
    }
    void EndRecord(const CsvRecord& record) {
        if (alone) return direct.EndRecord(record);
        Open(record);
        open = false;
        jobs.EndUnit();
    }

    void Open(const CsvRecord& record) {
        if (open) return;
        jobs.AddRecord(record, MapBatch::RecordKind::kValues);
        open = true;
    }

    MapJobs& jobs;
    ColumnMapper& direct;
    bool alone = false;  // the record is taken here
    bool open = false;   // the batch's last record is still to end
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
    ColumnBatcher batcher{jobs, direct};
    ReadInBatches(jobs, [&] { ReadColumnValues(csv, jobs.Run().plan.inputs, batcher); });
}

}  // namespace ombrel::ufhost
