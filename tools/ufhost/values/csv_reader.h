// CSV records as RFC 4180 writes them, read from a stream of lines: fields
// separated by a delimiter; a field may stand in double quotes, and then
// holds delimiters, CR and LF, and doubles each quote inside it. Positions
// only: a record's bytes are never changed, so that it can be written again
// exactly as it came but for the one field rewritten.
//
// In time linear in the input and in bounded memory, whatever it holds: a
// record that runs over several lines is scanned on from where it stopped,
// never from its start again, and a quoted field may run to a limit only.
// Past the limit, or at the end of the input, a quote that never closes
// fails the lines up to the one where it opened, and reading starts again
// on the line after that one: one stray quote cannot swallow the rest of a
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/io/line_reader.h"

namespace ombrel::ufhost {

struct CsvField {
    std::size_t begin;  // the field's bytes in the record, its quotes included
    std::size_t end;
    bool quoted;
};

struct CsvRecord {
    enum class Fault {
        kNone,
        kStrayText,          // text after a quoted field's closing quote
        kUnterminatedQuote,  // a quote from quoteLine that never closes: `text` holds the lines up to that one
    };
    std::string_view text;    // the lines inside quoted fields with their endings, the record's own ending not
    std::string_view ending;  // "\n", "\r\n", "\r" or none
    std::size_t fieldsBegin = 0;  // after a UTF-8 byte-order mark that starts the input
    std::vector<CsvField> fields;
    std::int64_t firstLine = 0;  // counted from 1
    Fault fault = Fault::kNone;
    std::int64_t quoteLine = 0;
};

class CsvReader {
public:
    // The limit to a quoted field, by default.
    static constexpr std::size_t kDefaultQuotedFieldLimit = 1 << 20;

    CsvReader(LineReader& lines, char delimiter, std::size_t quotedFieldLimit);

    // The next record; false at the end of the input. The record's views
    // hold until the next call.
    bool Next(CsvRecord& record);

    // Whether the record Next gave last ends on a line cut short by a read
    // that failed: not a whole record.
    bool EndsOnACutLine() const { return replayNext_ >= replayLines_.size() && lines_.LastLineCut(); }

    // The bytes the scan has looked at, so far: a test holds it to the
    // input's size.
    std::int64_t BytesExamined() const { return examined_; }

private:
    struct Line {
        std::size_t begin;  // in the buffer it lies in
        std::size_t length;
        std::size_t endingLength;
        std::int64_t number;
    };
    struct Scan {
        std::size_t at = 0;          // how far the record is scanned
        std::size_t fieldBegin = 0;  // where the field being scanned starts
        bool inQuotes = false;
    };
    enum class ScanEnd { kComplete, kOpenQuote, kStrayText };

    ScanEnd ScanOn(std::string_view text, Scan& scan, std::vector<CsvField>& fields);
    bool FetchLine(std::string_view& text, std::string_view& ending, std::int64_t& number);
    void FailOpenQuote(CsvRecord& record, const Scan& scan);

    LineReader& lines_;
    char delimiter_;
    std::size_t limit_;
    std::int64_t linesRead_ = 0;
    bool first_ = true;
    std::string record_;       // a record over several lines
    std::vector<Line> parts_;  // its lines
    std::string replay_;       // lines to read again after a quote that never closed
    std::vector<Line> replayLines_;
    std::size_t replayNext_ = 0;
    std::int64_t examined_ = 0;
};

// A field's value: the bytes, or for a quoted field what stands between the
// quotes with each doubled quote made one. Into `value`, whose storage is
// reused from record to record.
void CsvValue(std::string_view record, const CsvField& field, std::string& value);

// A value written back in a field's place: in quotes with quotes doubled
// when the field was quoted, else as it stands. So a value that the field
// read gives the field's own bytes back.
void AppendCsvField(std::string& out, std::string_view value, bool quoted);

}  // namespace ombrel::ufhost
