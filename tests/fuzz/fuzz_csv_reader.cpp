// The CSV reader over any bytes, with a small limit to a line and a quoted
// field, in chunks of 1 to 16 bytes and reads of any size. The records' texts and endings
// joined give back the input exactly; each starts on the line after the
// newlines before it; a record's fields tile it, from the byte-order mark
// on, each quoted one written back from its value as its own bytes; and the
// bytes the reader examines stay within twice the input.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/scripted_source.h"
#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/io/line_reader.h"

namespace {

using ombrel::ufhost::CsvField;
using ombrel::ufhost::CsvRecord;

void CheckFields(const CsvRecord& record, char delimiter) {
    std::string value;
    std::string written;
    std::size_t at = record.fieldsBegin;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        const CsvField& field = record.fields[i];
        FUZZ_CHECK(field.begin == at);
        FUZZ_CHECK(field.begin <= field.end && field.end <= record.text.size());
        const std::string_view bytes = record.text.substr(field.begin, field.end - field.begin);
        if (field.quoted) {
            FUZZ_CHECK(bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"');
        } else {
            FUZZ_CHECK(bytes.find(delimiter) == std::string_view::npos);
            FUZZ_CHECK(bytes.find('\n') == std::string_view::npos);
            FUZZ_CHECK(bytes.empty() || bytes.front() != '"');
        }
        ombrel::ufhost::CsvValue(record.text, field, value);
        written.clear();
        ombrel::ufhost::AppendCsvField(written, value, field.quoted);
        FUZZ_CHECK(written == bytes);
        const bool last = i + 1 == record.fields.size();
        if (last && record.fault == CsvRecord::Fault::kStrayText) {
            // The last field is the quoted one with text after it.
            FUZZ_CHECK(field.quoted && field.end < record.text.size() && record.text[field.end] != delimiter);
        } else if (last) {
            FUZZ_CHECK(field.end == record.text.size());
        } else {
            FUZZ_CHECK(field.end < record.text.size() && record.text[field.end] == delimiter);
        }
        at = field.end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    constexpr char kDelimiters[] = {',', ';', '\t', ' ', '|', 'a'};
    const char delimiter = kDelimiters[data[0] % sizeof kDelimiters];
    const std::size_t limit = 1 + data[1] % 48;
    const std::size_t chunk = 1 + data[2] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);

    std::minstd_rand random(data[2]);
    ombrel::test_support::ScriptedSource source(bytes, [&] { return 1 + random() % 24; });
    ombrel::ufhost::LineReader lines(source, {}, chunk, limit);
    ombrel::ufhost::CsvReader reader(lines, delimiter, limit);

    std::size_t at = 0;  // where the next record's bytes start in the input
    std::int64_t line = 1;
    CsvRecord record;
    std::string passed;
    while (reader.Next(record)) {
        FUZZ_CHECK(at < bytes.size());
        FUZZ_CHECK(bytes.substr(at, record.text.size()) == record.text);
        if (record.fault == CsvRecord::Fault::kTooLong) {
            // What is held of it, then the rest as it passes, to a line's end
            // or the input's.
            FUZZ_CHECK(record.fields.empty() && record.ending.empty());
            passed.assign(record.text);
            std::string_view piece;
            while (reader.NextPiece(piece)) passed += piece;
            FUZZ_CHECK(bytes.substr(at, passed.size()) == passed);
            FUZZ_CHECK(passed.back() == '\n' || passed.back() == '\r' || at + passed.size() == bytes.size());
            FUZZ_CHECK(!reader.EndedInQuote() || at + passed.size() == bytes.size());
            const std::size_t next = at + passed.size();
            for (std::size_t i = at; i < next; ++i) line += bytes[i] == '\n' ? 1 : 0;
            at = next;
            continue;
        }
        FUZZ_CHECK(bytes.substr(at + record.text.size(), record.ending.size()) == record.ending);
        FUZZ_CHECK(record.firstLine == line);
        FUZZ_CHECK(record.ending.empty() || record.ending == "\n" || record.ending == "\r\n" ||
                   record.ending == "\r");
        FUZZ_CHECK(record.fieldsBegin == (at == 0 && bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3U : 0U));
        switch (record.fault) {
        case CsvRecord::Fault::kUnterminatedQuote:
            // The lines up to the quote's, with their endings, and no field.
            FUZZ_CHECK(record.fields.empty() && record.ending.empty());
            FUZZ_CHECK(record.quoteLine >= record.firstLine);
            FUZZ_CHECK(record.text.find('"') != std::string_view::npos);
            FUZZ_CHECK(record.text.back() == '\n' || at + record.text.size() == bytes.size());
            break;
        case CsvRecord::Fault::kTooLong: break;
        case CsvRecord::Fault::kNone:
            FUZZ_CHECK(!record.fields.empty());
            [[fallthrough]];
        case CsvRecord::Fault::kStrayText:
            CheckFields(record, delimiter);
            break;
        }
        const std::size_t next = at + record.text.size() + record.ending.size();
        for (std::size_t i = at; i < next; ++i) line += bytes[i] == '\n' ? 1 : 0;
        at = next;
    }
    FUZZ_CHECK(at == bytes.size());
    FUZZ_CHECK(reader.BytesExamined() <= 2 * static_cast<std::int64_t>(bytes.size()) + 2);
    return 0;
}
