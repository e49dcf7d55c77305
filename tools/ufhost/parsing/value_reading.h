// The values of a command's inputs, read alike by every command that reads
// them (map, which rewrites them, and scan, which counts their years): the
// inputs in turn, each one whole lines or one field of CSV records, with a
// header of its own when there is one. What a command does with a value is
// its own; which bytes are the value, and how an input's reading ends, is
// decided here once.
#pragma once

#include <cstddef>
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/encoding/byte_order_mark.h"
#include "tools/ufhost/parsing/column_choice.h"
#include "tools/ufhost/parsing/csv_record_handler.h"
#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/io/opened_input.h"
#include "tools/ufhost/io/line_reader.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/encoding/text_source.h"

namespace ombrel::ufhost {

struct ReadingOptions {
    std::vector<std::string> files;  // read in turn, as cat reads them; none or "-": standard input
    ColumnChoice column;             // a CSV field, or none for whole lines
    std::string delimiter = ",";     // between CSV fields; "\t" may be written \t
    bool delimiterGiven = false;
    bool header = false;             // each input's first CSV record is a header, no values in it
    std::size_t fieldLimit = CsvReader::kDefaultFieldLimit;  // the most bytes of a line or a field held
    unsigned jobs = 1;  // threads that convert or count values; 1: the reading thread does it all
    std::vector<std::string> nulls;  // values that count as empty, as they stand: --null
    CsvQuoting quoting;              // --escape and --lenient-quotes
};

// Whether a value is exactly one of the texts that --null counts as empty.
inline bool IsNullText(std::string_view value, const std::vector<std::string>& nulls) {
    return std::any_of(nulls.begin(), nulls.end(), [value](const std::string& text) { return text == value; });
}

// Every input, opened before anything is read or written: RunError::Usage for
// one that cannot be, or, with `refused`, that error handed to it and the
// input left out, so that the others are still read.
std::vector<std::unique_ptr<OpenedInput>> OpenInputs(const ReadingOptions& options,
                                                   const std::function<void(const RunError&)>& refused = {});

// Why a line or a record longer than the limit holds no value.
inline std::string TooLongWords(const ReadingOptions& options) {
    return "longer than " + std::to_string(options.fieldLimit) + " bytes";
}

// Why a record whose quote from `line` never closes holds no value.
inline std::string UnterminatedQuoteWords(std::int64_t line) {
    return "unterminated quote from line " + std::to_string(line);
}

// How many bytes of a line's start are no part of its value: a UTF-8
// byte-order mark that starts the input.
inline std::size_t MarkBeforeValue(std::string_view line, std::int64_t lineNumber) {
    return lineNumber == 1 ? ByteOrderMarkLength(line) : 0;
}

// The chosen fields of each CSV record, handed to `handler`
// (CsvRecordHandler) record by record, until the input ends or a signal
// asks the run to stop.
// A record too long to hold, passed to the handler piece by piece; out of
// the way of the records that are read, whose loop it would only slow.
template <CsvRecordHandler Handler>
[[gnu::cold, gnu::noinline]] void PassTooLongRecord(CsvReader& csv, const CsvRecord& record, bool header,
                                                    const ReadingOptions& options, Handler& handler) {
    // A header is needed whole, to find the columns by.
    if (header) handler.NoSuchColumn(record, "the header is " + TooLongWords(options));
    handler.Record();
    handler.Pass(record.text);
    std::string_view piece;
    while (csv.NextPiece(piece)) handler.Pass(piece);
    handler.TooLong(record, [&] {
        return csv.EndedInQuote() ? TooLongWords(options) + ", a quote from line " +
                                        std::to_string(csv.OpenQuoteLine()) + " that never closes"
                                  : TooLongWords(options);
    });
}

// Whether a record is blank: empty, or blanks only. It holds no value.
inline bool IsBlankRecord(const CsvRecord& record) {
    if (record.fault != CsvRecord::Fault::kNone) return false;
    for (std::size_t at = record.fieldsBegin; at < record.text.size(); ++at) {
        if (record.text[at] != ' ' && record.text[at] != '\t') return false;
    }
    return true;
}

// A record's chosen values, as ReadColumnValues hands them to `handler`
// after Record(): Empty for a blank record (`blank`, IsBlankRecord), else
// each column's Value, Missing or Unread, then Broken, then EndRecord.
// `fields` holds each chosen column's field number, from 1; `value` is
// storage for a quoted field's value. For a record split on another thread
// as much as for one read here.
template <typename Handler>
void HandRecordValues(const CsvRecord& record, bool blank, const std::vector<std::size_t>& fields,
                      std::string& value, Handler& handler, char escape = 0) {
    if (blank) {
        handler.Empty(record);
        return;
    }
    // With text after a closing quote, the fields before that one are
    // read as any: only where it and the ones after it start and end is
    // in doubt.
    const std::size_t readable = record.fields.size() - (record.fault == CsvRecord::Fault::kStrayText ? 1 : 0);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const std::size_t number = fields[index];
        if (number > readable && readable < record.fields.size()) {
            handler.Unread(record, index);
            continue;
        }
        if (number == 0 || number > record.fields.size()) {
            handler.Missing(record, index, record.fields.size());
            continue;
        }
        const CsvField& field = record.fields[number - 1];
        // An unquoted field is its value: no copy of it is made.
        if (field.quoted) CsvValue(record.text, field, value, escape);
        handler.Value(record, index, field,
                      field.quoted ? std::string_view(value) : record.text.substr(field.begin, field.end - field.begin));
    }
    if (readable < record.fields.size()) handler.Broken(record, record.fields.size());
    handler.EndRecord(record);
}

// A handler that takes whole records at once, to split elsewhere: after the
// first record, whole records that the reader holds go to
// Records(records, firstLine, lines, fields) as raw bytes (CsvReader::
// TakeRecords), each to be split by CsvReader::SplitWholeRecord and handed
// to HandRecordValues with `fields`, as one by one they would have been;
// Resolved(fields) tells it the fields once the first record has named them.
template <typename Handler>
concept TakesWholeRecords = requires(Handler& handler, std::string_view records, std::int64_t line,
                                     const std::vector<std::size_t>& fields) {
    { handler.WholeRecordBytes() } -> std::convertible_to<std::size_t>;
    handler.Records(records, line, line, fields);
    handler.Resolved(fields);
};

template <CsvRecordHandler Handler>
void ReadColumnValues(CsvReader& csv, const ReadingOptions& options, Handler& handler) {
    CsvRecord record;
    std::string value;
    const std::vector<ColumnSpec>& columns = options.column.columns;
    // Each chosen column's field, from 1: known at once by number, and by
    // the header for a name.
    std::vector<std::size_t> fields(columns.size());
    std::transform(columns.begin(), columns.end(), fields.begin(), [](const ColumnSpec& c) { return c.number; });
    bool first = true;
    // A stop is looked at before the next record is taken, so that every
    // record taken is handled.
    while (StopRequested() == 0) {
        if constexpr (TakesWholeRecords<Handler>) {
            std::string_view records;
            std::int64_t line = 0;
            std::int64_t lines = 0;
            if (!first && csv.TakeRecords(handler.WholeRecordBytes(), records, line, lines)) {
                handler.Records(records, line, lines, fields);
                continue;
            }
        }
        if (!csv.Next(record)) break;
        if (csv.EndsOnACutLine()) {
            // Not a whole record: passed on as it came.
            handler.Cut(record);
            break;
        }
        if (record.fault == CsvRecord::Fault::kTooLong) [[unlikely]] {
            PassTooLongRecord(csv, record, first && options.header, options, handler);
            continue;
        }
        const bool blank = IsBlankRecord(record);
        if (first && (options.header || (record.fault == CsvRecord::Fault::kNone && !blank))) {
            first = false;
            std::string why;
            const auto resolved = options.column.Resolve(record, why);
            if (!resolved) handler.NoSuchColumn(record, why);
            fields = resolved.value_or(fields);
            if constexpr (TakesWholeRecords<Handler>) handler.Resolved(fields);
            if (options.header) {
                handler.Header(record);
                continue;
            }
        }
        handler.Record();
        if (record.fault == CsvRecord::Fault::kUnterminatedQuote) {
            handler.Failed(record, [&] { return UnterminatedQuoteWords(record.quoteLine); });
            continue;
        }
        HandRecordValues(record, blank, fields, value, handler, options.quoting.escape);
    }
}

// One input as a command reads it, and how messages name its lines.
struct InputReading {
    // `beforeWaiting(reader)` runs before any read that would wait for more
    // input; none runs for an empty one.
    // `text` is the file's, from DecodedInputs.
    // No line longer than `limit` is held whole.
    explicit InputReading(const OpenedInput& file, TextSource& text, std::size_t limit,
                          const std::function<void(const LineReader&)>& beforeWaiting = {})
        : source(text),
          reader(source,
                 beforeWaiting ? std::function<void()>([this, beforeWaiting] { beforeWaiting(reader); })
                               : std::function<void()>(),
                 LineReader::kDefaultChunk, limit),
          name(file.Name()) {}
    InputReading(const InputReading&) = delete;
    InputReading& operator=(const InputReading&) = delete;
    ~InputReading() = default;

    // How far into the input the lines taken reach, in its own bytes, as
    // a progress line counts them.
    std::int64_t Position() const { return source.InputBytes(reader.Consumed()); }

    // "NAME:LINE", as every message about a line begins.
    std::string Where(std::int64_t line) const { return name + ":" + std::to_string(line); }

    TextSource& source;
    LineReader reader;
    std::string name;
};

// How reading one input went, in exit statuses: 0 read to its end, 1 its
// reading failed on the way, 2 it could not be read at all. A stop (a
// signal, memory running out) ends the run: no further input is read.
struct InputRead {
    int status = kExitSuccess;
    bool endsRun = false;
    // Read to its end all the same, though the status is not 0: a UTF-16
    // input that ends in half a code unit, which passes on as it came.
    bool whole = false;
};

// Reads one input with `read()`, which takes its values from its reader,
// and says how that went; a reading that did not reach the end, or a UTF-16
// input that ends in half a code unit, is told to `say(text)` in words,
// with the input's name.
template <typename Read, typename Say>
InputRead ReadInput(const InputReading& input, Read read, Say say) {
    const LineReader& reader = input.reader;
    const std::string& name = input.name;
    try {
        read();
    } catch (const std::bad_alloc&) {
        say(name + ": out of memory on line " + std::to_string(reader.LinesTaken() + 1));
        return {kExitFailed, true};
    }
    if (StopRequested() != 0) {
        const std::int64_t lines = reader.WholeLines();
        say(name + ": stopped by " + StopSignalName(StopRequested()) +
            (lines == 0 ? std::string(" before its first line") : " after line " + std::to_string(lines)));
        return {kExitFailed, true};
    }
    if (reader.ReadError() != 0) {
        say(name + ": cannot read: " + SystemReason(reader.ReadError()));
        // An input that gives not one byte cannot be read at all (under
        // Wine a closed standard input opens, and fails its first read):
        // that is the command line's fault, as a file that cannot be opened.
        return {reader.Consumed() == 0 ? kExitUsage : kExitFailed, false};
    }
    if (const auto odd = input.source.OddByte()) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        const std::string hex{kDigits[*odd >> 4], kDigits[*odd & 0xF]};
        say(name + ": ends in half a UTF-16 code unit, the byte 0x" + hex + " after line " +
            std::to_string(reader.LinesTaken()));
        return {kExitFailed, false, true};
    }
    return {};
}

// What reading every input in turn came to.
struct InputsRead {
    int status = kExitSuccess;  // the worst of the inputs'
    bool complete = true;       // every input read to its end
};

// Reads each input with `readOne(file)`, which gives its InputRead: as cat
// does, a failed input does not keep the others from being read, but a stop
// ends the run there.
template <typename ReadOne>
InputsRead ReadEachInput(const std::vector<std::unique_ptr<OpenedInput>>& inputs, ReadOne readOne) {
    InputsRead result;
    for (const auto& input : inputs) {
        const InputRead read = readOne(*input);
        if (read.status == kExitSuccess) continue;
        result.complete = result.complete && read.whole;
        result.status = std::max(result.status, read.status);
        if (read.endsRun) break;
    }
    return result;
}

}  // namespace ombrel::ufhost
