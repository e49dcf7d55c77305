/*
 * Reads one input and counts its values into a tally for each column. SurveyInput is the way in:
 * without a chosen column a whole line is the value, otherwise ReadColumnValues calls a surveyor
 * with what the CSV records hold. With one job the values go straight into the columns' tallies.
 * With more, SurveyJobs packs them into batches for workers and adds the results in the order
 * read. In that mode a Drain has to come before anything counted directly, and another ends the
 * reading.
 */
#include "tools/ufhost/survey/value_survey.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/ufhost/io/batch_size.h"
#include "tools/ufhost/io/ordered_batches.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/survey/value_year.h"

namespace ombrel::ufhost {

namespace {

// `where` is passed on uncalled, so the text of a place is built only if the tally asks for it.
template <typename Where>
void Count(YearTally& tally, const ValueYear& year, const Where& where, std::string_view value) {
    switch (year.kind) {
    case ValueYear::Kind::kYear: tally.Year(year, where); break;
    case ValueYear::Kind::kEmpty: tally.Empty(); break;
    case ValueYear::Kind::kFailed: tally.Failed(year.failure, where, value); break;
    }
}

void SurveyLines(SurveyColumn& column, InputReading& input, bool strings) {
    std::string_view line;
    std::string_view ending;
    // A line cut short by a failed read is no whole value, and not counted.
    while (input.reader.Next(line, ending) && !input.reader.LastLineCut()) {
        const std::int64_t number = input.reader.LinesTaken();
        if (input.reader.Long(line)) {
            // Read past, as map passes it on.
            while (input.reader.MorePieces()) input.reader.NextPiece(line, ending);
            // No value is passed along, since the line was read in pieces and is not held whole.
            column.tally.Failed(ValueYear::Failure::kTooLong, [&] { return input.Where(number); });
            continue;
        }
        // What MarkBeforeValue measures at the front is not part of the value; it needs the line's
        // number to tell.
        const std::string_view value = line.substr(MarkBeforeValue(line, number));
        const ValueYear year =
            strings ? StringValueYear(value, input.reader.HoldsNul()) : DateValueYear(value, column.formats);
        Count(column.tally, year, [&] { return input.Where(number); }, value);
    }
}

// What ReadColumnValues calls as it goes through the records. `index` is a position in `columns`.
// A record that fails, is too long or is empty as a whole counts once in every column, so that
// their totals stay alike. SurveyEach fills the members by position, so their order matters.
struct ColumnSurveyor {
    [[noreturn]] void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        throw RunError::Usage(input.Where(record.firstLine) + ": " + why);
    }
    void Header(const CsvRecord& /*record*/) {}
    void Record() {}
    // A record that holds no value (an open quote) fails in every column.
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& /*words*/) {
        for (SurveyColumn& column : columns) {
            column.tally.Failed(ValueYear::Failure::kNoField, [&] { return input.Where(record.firstLine); });
        }
    }
    void Empty(const CsvRecord& /*record*/) {
        for (SurveyColumn& column : columns) column.tally.Empty();
    }
    // Counts nothing, just as SurveyLines leaves out a line cut short.
    void Cut(const CsvRecord& /*record*/) {}
    void Pass(std::string_view /*piece*/) {}
    template <typename Words>
    void TooLong(const CsvRecord& record, const Words& /*words*/) {
        for (SurveyColumn& column : columns) {
            column.tally.Failed(ValueYear::Failure::kTooLong, [&] { return input.Where(record.firstLine); });
        }
    }
    void Missing(const CsvRecord& record, std::size_t index, std::size_t /*fields*/) {
        // Only the column at `index` gets the failure; the record's other columns are left to
        // calls of their own.
        columns[index].tally.Failed(ValueYear::Failure::kNoField, [&] { return input.Where(record.firstLine); });
    }
    // Counted like a missing field; the 0 fills a parameter that Missing does not use.
    void Unread(const CsvRecord& record, std::size_t index) { Missing(record, index, 0); }
    void Broken(const CsvRecord& /*record*/, std::size_t /*field*/) {}
    void Value(const CsvRecord& record, std::size_t index, const CsvField& /*field*/, std::string_view value) {
        SurveyColumn& column = columns[index];
        const ValueYear year = strings ? StringValueYear(value) : DateValueYear(value, column.formats);
        // The place is the record's first line, even when a quoted field runs over several lines.
        Count(column.tally, year, [&] { return input.Where(record.firstLine); }, value);
    }
    void EndRecord(const CsvRecord& /*record*/) {}

    std::vector<SurveyColumn>& columns;
    const InputReading& input;
    bool strings;
};

// Several jobs: lines, or the chosen values of CSV records, read on this
// thread into batches that workers count, each into tallies of its own,
// which are added to the columns' in the order read, so that the counts,
// the places kept and the sample are those of one job. A line or record too
// long to hold is counted here, once every batch before it is added.
struct alignas(64) SurveyBatch {
    // Leaves firstLine and tallies as they are: AddLines sets the one when it starts a batch, and
    // CountBatch empties the other.
    void Clear() {
        text.clear();
        lines = 0;
        events.clear();
    }
    // The size that EndUnit checks. A batch holds either lines or events, so one of the two terms
    // is 0.
    std::size_t Units() const { return static_cast<std::size_t>(lines) + events.size(); }

    std::string text;            // whole lines one after another, or the values
    std::int64_t lines = 0;      // of whole lines, each ending in a newline but the input's last
    std::int64_t firstLine = 0;  // the first line's number
    enum class Kind : std::uint8_t { kValue, kFailed, kEmpty };
    struct Event {
        // An offset, not a pointer or a view, because text may move in memory as more values are
        // appended.
        std::size_t begin;  // a value's bytes in text
        std::size_t length;
        std::int64_t line;
        std::uint32_t column;
        Kind kind;
        ValueYear::Failure why;  // for kFailed
    };
    std::vector<Event> events;  // a CSV record's, column by column
    std::vector<YearTally> tallies;  // what the worker counted, a tally for each column
};

// Fills current_ through the Add calls, gives it to the workers when full and adds their tallies
// to the columns. The order of the members matters: batches_ is set up before current_, which it
// supplies, and effects_ stands before batches_, so that it is destroyed after it.
class SurveyJobs {
public:
    SurveyJobs(std::vector<SurveyColumn>& columns, const InputReading& input, const ReadingOptions& options,
               bool strings)
        : columns_(columns),
          input_(input),
          strings_(strings),
          batchBytes_(ufhost::BatchBytes(options.fieldLimit)),
          batches_(options.jobs, 3 * static_cast<std::size_t>(options.jobs),
                   [this](SurveyBatch& batch, std::size_t /*worker*/) { CountBatch(batch); }),
          current_(batches_.Fresh()) {
        // Copied before any batch is given, so that the workers need not read the columns' own
        // tallies, which AddUp changes.
        std::transform(columns_.begin(), columns_.end(), std::back_inserter(effects_),
                       [](const SurveyColumn& column) { return column.tally.Effect(); });
    }

    std::size_t BatchBytes() const { return batchBytes_; }
    void AddLines(std::string_view lines, std::int64_t number, std::int64_t count) {
        if (current_->lines == 0) current_->firstLine = number;
        current_->text.append(lines);
        current_->lines += count;
        EndUnit();
    }
    void AddValue(std::size_t column, std::int64_t line, std::string_view value) {
        // The offset is taken before the value is appended: with 12 bytes in text, "1948-05-01"
        // gets begin 12 and length 10, and text grows to 22. The failure is a filler that
        // CountBatch does not read for this kind.
        current_->events.push_back({current_->text.size(), value.size(), line, static_cast<std::uint32_t>(column),
                                    SurveyBatch::Kind::kValue, ValueYear::Failure::kNoField});
        current_->text.append(value);
    }
    void AddFailed(std::size_t column, std::int64_t line, ValueYear::Failure why) {
        current_->events.push_back({0, 0, line, static_cast<std::uint32_t>(column), SurveyBatch::Kind::kFailed, why});
    }
    void AddEmpty(std::size_t column) {
        // The line is 0 because an empty value is counted without a place.
        current_->events.push_back(
            {0, 0, 0, static_cast<std::uint32_t>(column), SurveyBatch::Kind::kEmpty, ValueYear::Failure::kNoField});
    }
    void EndUnit() {
        // Full by number or by bytes, whichever comes first. The check follows the adding, so a
        // batch may pass the limit by its last unit. The exchange puts a fresh batch in current_
        // as the full one is handed over.
        if (current_->Units() >= kBatchUnits || current_->text.size() >= batchBytes_) {
            batches_.Give(std::exchange(current_, batches_.Fresh()), [this](const SurveyBatch& done) { AddUp(done); });
        }
    }
    // Everything read so far counted into the columns, in order.
    void Drain() {
        // A part-filled batch has to go too, or its values would be missing from the columns; an
        // empty one is kept for what comes next.
        if (current_->Units() > 0) {
            batches_.Give(std::exchange(current_, batches_.Fresh()), [this](const SurveyBatch& done) { AddUp(done); });
        }
        batches_.Drain([this](const SurveyBatch& done) { AddUp(done); });
    }

private:

    // On a worker.
    void CountBatch(SurveyBatch& batch) const {
        // Tallies from an earlier use of the batch go first, or their counts would be added twice.
        // The new ones carry the effect of the column that AddUp adds them to.
        batch.tallies.clear();
        for (const auto& effect : effects_) batch.tallies.emplace_back(effect);
        const std::string_view text = batch.text;
        if (batch.lines > 0) {
            // Lines are batched only when no column is chosen, so they belong to the first tally.
            const SurveyColumn& column = columns_.front();
            std::int64_t number = batch.firstLine;
            std::size_t at = 0;
            while (at < text.size()) {
                const std::size_t newline = text.find('\n', at);
                std::size_t end = newline == std::string_view::npos ? text.size() : newline;
                // Drops the carriage return of a CRLF ending; the test end > at keeps an empty
                // line from looking at the byte before it. In "1948\r\n1950" the newline at 5
                // gives the value "1948", and the next line starts at 6 and runs to the end.
                end -= end > at && text[end - 1] == '\r' ? 1 : 0;
                const std::string_view line = text.substr(at, end - at);
                at = newline == std::string_view::npos ? text.size() : newline + 1;
                const std::string_view value = line.substr(MarkBeforeValue(line, number));
                const ValueYear year = strings_ ? StringValueYear(value) : DateValueYear(value, column.formats);
                Count(batch.tallies.front(), year, [&] { return input_.Where(number); }, value);
                // Must come after Count, because the callable for the place reads number by
                // reference.
                ++number;
            }
            return;
        }
        for (const SurveyBatch::Event& event : batch.events) {
            // The tallies stand in the order of the columns, so the event's column is the index
            // for both the tally and the formats.
            YearTally& tally = batch.tallies[event.column];
            const auto where = [&] { return input_.Where(event.line); };
            switch (event.kind) {
            case SurveyBatch::Kind::kValue: {
                const std::string_view value = text.substr(event.begin, event.length);
                const ValueYear year =
                    strings_ ? StringValueYear(value) : DateValueYear(value, columns_[event.column].formats);
                Count(tally, year, where, value);
                break;
            }
            case SurveyBatch::Kind::kFailed: tally.Failed(event.why, where); break;
            case SurveyBatch::Kind::kEmpty: tally.Empty(); break;
            }
        }
    }

    void AddUp(const SurveyBatch& batch) {
        // Runs for the batches in the order read, which makes the places kept those of the
        // earliest failures, as with one job.
        for (std::size_t i = 0; i < columns_.size(); ++i) columns_[i].tally.Add(batch.tallies[i]);
    }

    std::vector<SurveyColumn>& columns_;  // the workers read their formats only
    const InputReading& input_;           // its name only, on the workers
    const bool strings_;
    const std::size_t batchBytes_;
    std::vector<std::optional<MoveEffect>> effects_;
    OrderedBatches<SurveyBatch> batches_;
    std::unique_ptr<SurveyBatch> current_;
};

void SurveyLinesInBatches(SurveyColumn& column, InputReading& input, SurveyJobs& jobs) {
    std::string_view line;
    std::string_view ending;
    std::int64_t count = 0;
    for (;;) {
        // Takes many whole lines at once where it can; what it does not take falls to Next below,
        // one line at a time.
        if (input.reader.TakeLines(jobs.BatchBytes(), line, count)) {
            // LinesTaken already includes these lines: with 1000 taken in all and 250 of them now,
            // the first is 1000 - 250 + 1 = 751.
            jobs.AddLines(line, input.reader.LinesTaken() - count + 1, count);
            continue;
        }
        if (!input.reader.Next(line, ending) || input.reader.LastLineCut()) break;
        const std::int64_t number = input.reader.LinesTaken();
        if (input.reader.Long(line)) {
            // This line is counted straight into the column, so the lines before it have to be
            // there first, or its place would come ahead of theirs.
            jobs.Drain();
            while (input.reader.MorePieces()) input.reader.NextPiece(line, ending);
            column.tally.Failed(ValueYear::Failure::kTooLong, [&] { return input.Where(number); });
            continue;
        }
        // Widens the view over the ending, which lies right behind the line in the reader's
        // buffer. CountBatch needs the newline to tell this line from the next.
        jobs.AddLines(std::string_view(line.data(), line.size() + ending.size()), number, 1);
    }
}

// As ColumnSurveyor, into batches.
struct ColumnBatcher {
    [[noreturn]] void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        direct.NoSuchColumn(record, why);
    }
    void Header(const CsvRecord& /*record*/) {}
    void Record() {}
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& /*words*/) {
        for (std::size_t i = 0; i < direct.columns.size(); ++i) {
            jobs.AddFailed(i, record.firstLine, ValueYear::Failure::kNoField);
        }
        // Ends the unit here, without waiting for EndRecord.
        jobs.EndUnit();
    }
    void Empty(const CsvRecord& /*record*/) {
        for (std::size_t i = 0; i < direct.columns.size(); ++i) jobs.AddEmpty(i);
        jobs.EndUnit();
    }
    void Cut(const CsvRecord& /*record*/) {}
    void Pass(std::string_view /*piece*/) {}
    template <typename Words>
    void TooLong(const CsvRecord& record, const Words& words) {
        // The direct surveyor writes to the columns' tallies at once, so the batches before this
        // record must be added first.
        jobs.Drain();
        direct.TooLong(record, words);
    }
    void Missing(const CsvRecord& record, std::size_t index, std::size_t /*fields*/) {
        jobs.AddFailed(index, record.firstLine, ValueYear::Failure::kNoField);
    }
    void Unread(const CsvRecord& record, std::size_t index) { Missing(record, index, 0); }
    void Broken(const CsvRecord& /*record*/, std::size_t /*field*/) {}
    void Value(const CsvRecord& record, std::size_t index, const CsvField& /*field*/, std::string_view value) {
        jobs.AddValue(index, record.firstLine, value);
    }
    // The batch is checked for being full here and not after each value, so the values of one
    // record stay in one batch.
    void EndRecord(const CsvRecord& /*record*/) { jobs.EndUnit(); }

    SurveyJobs& jobs;
    ColumnSurveyor& direct;
};

// One input's values into the columns' tallies: on this thread, or with
// `jobs` in batches.
void SurveyEach(std::vector<SurveyColumn>& columns, InputReading& input, const ReadingOptions& options, bool strings,
                char delimiter, SurveyJobs* jobs) {
    // Without a chosen column the lines go to columns.front(), so the caller must pass at least
    // one column.
    if (options.column.Chosen()) {
        CsvReader csv(input.reader, delimiter, options.fieldLimit);
        // Needed with jobs too: the batcher hands it the records that are too long and the error
        // for a column that is not there.
        ColumnSurveyor surveyor{columns, input, strings};
        if (jobs != nullptr) {
            ColumnBatcher batcher{*jobs, surveyor};
            ReadColumnValues(csv, options, batcher);
        } else {
            ReadColumnValues(csv, options, surveyor);
        }
    } else if (jobs != nullptr) {
        SurveyLinesInBatches(columns.front(), input, *jobs);
    } else {
        SurveyLines(columns.front(), input, strings);
    }
}

}  // namespace

InputRead SurveyInput(const OpenedInput& file, TextSource& text, const ReadingOptions& options, bool strings,
                      char delimiter, std::vector<SurveyColumn>& columns, std::FILE* errors) {
    InputReading input(file, text, options.fieldLimit);
    return ReadInput(
        input,
        [&] {
            // Declared outside the try block, so that the handler and the last Drain can still
            // reach it. It lives for this one input, while the columns carry their counts on to
            // the caller.
            std::optional<SurveyJobs> jobs;
            if (options.jobs > 1) jobs.emplace(columns, input, options, strings);
            try {
                SurveyEach(columns, input, options, strings, delimiter, jobs ? &*jobs : nullptr);
            } catch (const std::bad_alloc&) {
                // Leaving by the exception destroys jobs, and batches not yet added would go with
                // it, so they are counted before the error is passed on.
                if (jobs) jobs->Drain();
                throw;
            }
            // What is read is counted, however the reading ended.
            if (jobs) jobs->Drain();
        },
        [errors](const std::string& text) { Report(errors, text); });
}

}  // namespace ombrel::ufhost
