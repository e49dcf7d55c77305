// CSV records on several jobs: what the reading thread puts in a batch, and
// how a worker makes records of it again. The reading thread only cuts the
// input where a record surely ends (CsvReader::TakeRecords), and copies the
// bytes; the worker splits records and fields (CsvReader::SplitWholeRecord)
// and hands each record's values on as the reading thread would have
// (HandRecordValues), so that a batch converts to the very bytes, counts
// and failures of one job. A record that the reading thread read whole
// itself goes in as its bytes too, to be split again; one whose quote never
// closes goes in as a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/parsing/value_reading.h"

namespace ombrel::ufhost {

// A stretch of a batch's bytes, one after another in the batch's text.
struct RecordSegment {
    enum class Kind : std::uint8_t {
        kRecords,     // whole records taken at once, not yet counted
        kRecord,      // one record, counted as it was read
        kOpenQuote,   // a record whose quote from `quoteLine` never closes, counted
    };
    std::size_t length;
    std::int64_t firstLine;
    std::int64_t quoteLine;
    Kind kind;
};

// The batch's records, each handed to `values` (RecordValues) in order:
// Failed for an open quote, else its values by HandRecordValues. The records
// not yet counted, which the run adds to its count.
template <typename Values>
std::int64_t MapRecordSegments(std::string_view text, const std::vector<RecordSegment>& segments,
                               const std::vector<std::size_t>& fields, char delimiter, CsvQuoting quoting,
                               Values& values) {
    CsvRecord record;
    std::string unquoted;
    std::int64_t uncounted = 0;
    std::size_t at = 0;
    for (const RecordSegment& segment : segments) {
        const std::string_view bytes = text.substr(at, segment.length);
        at += segment.length;
        if (segment.kind == RecordSegment::Kind::kOpenQuote) {
            record.text = bytes;
            record.ending = std::string_view();
            record.firstLine = segment.firstLine;
            values.Failed(record, [&] { return UnterminatedQuoteWords(segment.quoteLine); });
            continue;
        }
        std::size_t in = 0;
        std::int64_t line = segment.firstLine;
        while (CsvReader::SplitWholeRecord(bytes, in, line, delimiter, quoting, record)) {
            uncounted += segment.kind == RecordSegment::Kind::kRecords ? 1 : 0;
            HandRecordValues(record, IsBlankRecord(record), fields, unquoted, values, quoting.escape);
        }
    }
    return uncounted;
}

}  // namespace ombrel::ufhost
