// The fields of one CSV record, as RFC 4180 writes them: fields separated by
// a delimiter; a field may stand in double quotes, and then holds
// delimiters, CR and LF, and doubles each quote inside it. Positions only:
// the record's bytes are never copied or changed, so that a record can be
// written again exactly as it came but for the one field rewritten.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::ufhost {

struct CsvField {
    std::size_t begin;  // the field's bytes, its quotes included
    std::size_t end;
    bool quoted;
};

enum class CsvScan {
    kComplete,   // the fields of a whole record
    kOpenQuote,  // a quoted field runs on past the text: more lines belong to it
    kStrayText,  // text after a quoted field's closing quote
};

// Splits `record` (its ending not included) into fields.
CsvScan ScanCsvRecord(std::string_view record, char delimiter, std::vector<CsvField>& fields);

// A field's value: the bytes, or for a quoted field what stands between the
// quotes with each doubled quote made one.
// Into `value`, whose storage is reused from record to record.
void CsvValue(std::string_view record, const CsvField& field, std::string& value);

// A value written as a field: in quotes, quotes doubled, when `quoted` or
// when the value holds the delimiter, a quote, CR or LF; else as it stands.
void AppendCsvField(std::string& out, std::string_view value, char delimiter, bool quoted);

}  // namespace ombrel::ufhost
