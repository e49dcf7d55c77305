/*
 * Splits a record into byte ranges, takes a value out of such a range, and writes a value back as
 * a field. The ranges are offsets, so CsvValue must be given the same record that ScanCsvRecord
 * split.
 */
#include "tools/ufhost/csv_record.h"

namespace ombrel::ufhost {

// Each pass that succeeds adds one field, so an empty record has one empty field, and a,b, has
// three: [0,1), [2,3) and [4,4).
CsvScan ScanCsvRecord(std::string_view record, char delimiter, std::vector<CsvField>& fields) {
    fields.clear();
    std::size_t at = 0;
    for (;;) {
        const std::size_t begin = at;
        if (at < record.size() && record[at] == '"') {
            // Quoted: up to the quote that no second quote follows.
            ++at;
            for (;;) {
                // `fields` then holds only the fields before the open one.
                if (at >= record.size()) return CsvScan::kOpenQuote;
                if (record[at] == '"') {
                    if (at + 1 < record.size() && record[at + 1] == '"') {
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                ++at;
            }
            fields.push_back({begin, at, true});
            if (at < record.size() && record[at] != delimiter) return CsvScan::kStrayText;
        } else {
            while (at < record.size() && record[at] != delimiter) ++at;
            fields.push_back({begin, at, false});
        }
        if (at >= record.size()) return CsvScan::kComplete;
        ++at;  // the delimiter; a field follows it, perhaps an empty one
    }
}

void CsvValue(std::string_view record, const CsvField& field, std::string& value) {
    const std::string_view bytes = record.substr(field.begin, field.end - field.begin);
    value.clear();
    if (!field.quoted) {
        value.append(bytes);
        return;
    }
    // The bounds leave out the outer quotes. For "a""b" the loop takes a at 1 and the quote at 2,
    // skips 3, and takes b at 4, giving a"b.
    for (std::size_t i = 1; i + 1 < bytes.size(); ++i) {
        value += bytes[i];
        if (bytes[i] == '"') ++i;  // the second of a doubled quote
    }
}

void AppendCsvField(std::string& out, std::string_view value, char delimiter, bool quoted) {
    bool needsQuotes = quoted;
    for (const char c : value) {
        needsQuotes = needsQuotes || c == delimiter || c == '"' || c == '\r' || c == '\n';
    }
    if (!needsQuotes) {
        out.append(value);
        return;
    }
    out += '"';
    for (const char c : value) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
}

}  // namespace ombrel::ufhost
