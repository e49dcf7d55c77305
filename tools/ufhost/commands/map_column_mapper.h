// What map does with each value it reads: a whole line, or the chosen
// fields of a CSV record, converted and written back, every byte that is
// no value's (other fields, quotes, a byte-order mark, the endings) as it
// came. The same mapping serves one job, which writes straight to the run
// (RunSink), and several, whose workers write into batches (map_jobs.h).
//
// A sink takes what the mapping gives: Converter(index), the converter of
// the plan's column `index`; Put(text), bytes before a line; Line(text,
// ending); Count(outcome); Failed(line, words), a failure, words() making
// its message's text when it is shown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/commands/map_plan.h"
#include "tools/ufhost/commands/map_run.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/parsing/value_reading.h"
#include "tools/ufhost/calls/value_converter.h"

namespace ombrel::ufhost {

// One job's sink: straight to the run's output, counts and failure log.
struct RunSink {
    ValueConverter& Converter(std::size_t index) const { return *run.converters[index]; }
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

// A line longer than the limit, which no value is: passed on as it comes,
// piece by piece, and failed. Out of the way of the lines that are read.
[[gnu::cold, gnu::noinline]] void PassLongLine(MapRun& run, InputReading& input, std::string_view start,
                                               std::string_view ending);

// Whole lines on one job: each line's text, its ending not part of it, is
// the value.
void MapLines(MapRun& run, InputReading& input);

// CSV records on one job, as `csv` reads them of `input` (ColumnMapper).
// `pending`: the input's first record is still to be seen, having not been
// checked ahead.
void MapRecords(MapRun& run, InputReading& input, CsvReader& csv, bool& pending);

// A CSV record's chosen values: only their bytes can change. A record's
// outcome is its values': failed when one failed (the others still move),
// else moved when one moved, else empty when all are, else unchanged. One
// message tells of all its failures. Takes the calls of ReadColumnValues
// that are about values.
template <typename Sink>
struct RecordValues {
    RecordValues(const Sink& sink, const std::vector<MapColumn>& columns)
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
    // Inlined into the loop over the records, whose other work for a
    // record costs about what a call of this would.
    [[gnu::always_inline]] void EndRecord(const CsvRecord& record) {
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
            if (columns.size() > 1) text += columns[failure.index].shown + ": ";
            text += failure.missing ? "has no " + columns[failure.index].shown + " (it has " +
                                          std::to_string(failure.fields) + ")"
                                    : sink.Converter(failure.index).Reason(failure.value);
        }
        // Text after a closing quote fails the record, whichever fields
        // are chosen, and names the chosen ones it keeps from being read.
        if (brokenField != 0) {
            if (!text.empty()) text += "; ";
            text += "field " + std::to_string(brokenField) + " has text after its closing quote";
            for (std::size_t i = 0; i < unread.size(); ++i) {
                text += (i == 0 ? ", so " : i + 1 == unread.size() ? " and " : ", ") + columns[unread[i]].shown;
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
    const std::vector<MapColumn>& columns;
    std::vector<Edit> edits;  // one for each column; the first `edited` used
    std::size_t edited = 0;
    std::size_t moved = 0;
    std::size_t unchanged = 0;
    std::vector<Failure> failures;
    std::vector<std::size_t> unread;  // the columns, by index, not read for text after a closing quote
    std::size_t brokenField = 0;      // the field with that text, from 1, or 0
    std::string rewritten;
};

// CSV records on one job, as ReadColumnValues hands them, straight into the
// run: the values as RecordValues maps them, and around them the header,
// the records too long to hold, the refusal of a first record without the
// columns.
struct ColumnMapper : RecordValues<RunSink> {
    ColumnMapper(MapRun& run, InputReading& input, bool& pending)
        : RecordValues<RunSink>(RunSink{run, input}, run.plan.columns), run(run), input(input), pending(pending) {}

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
    // Inlined, as RecordValues' is.
    [[gnu::always_inline]] void EndRecord(const CsvRecord& record) {
        RecordValues<RunSink>::EndRecord(record);
        run.Checked(pending);
    }

    MapRun& run;
    InputReading& input;
    bool& pending;  // this input's first record is still to be seen
};

}  // namespace ombrel::ufhost
