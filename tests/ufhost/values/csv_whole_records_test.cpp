// Whole CSV records taken at once and split elsewhere, held against the
// reader that reads them one by one: where CsvReader::RecordsEnd cuts a run
// of lines, and the records SplitWholeRecord makes of it, over a sweep of
// random texts of delimiters, quotes, CRs, LFs, blanks and letters; then a
// reader that takes whole records between records read one by one, in reads
// of random sizes, gives every record of the plain reading, its line
// numbers included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scripted_source.h"
#include "tools/ufhost/io/line_reader.h"
#include "tools/ufhost/parsing/csv_reader.h"

namespace ombrel::ufhost {
namespace {

using Fault = CsvRecord::Fault;

struct Record {
    std::string text;
    std::string ending;
    std::vector<std::size_t> fields;  // each field's begin, end and whether quoted, one after another
    std::int64_t firstLine;
    Fault fault;
    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& record, std::ostream* out) {
    *out << "line " << record.firstLine << ": " << testing::PrintToString(record.text) << " + "
         << testing::PrintToString(record.ending) << " fields " << testing::PrintToString(record.fields)
         << " fault " << static_cast<int>(record.fault);
}

Record Kept(const CsvRecord& record) {
    Record kept{std::string(record.text), std::string(record.ending), {}, record.firstLine, record.fault};
    for (const CsvField& field : record.fields) {
        kept.fields.insert(kept.fields.end(), {field.begin, field.end, field.quoted ? 1U : 0U});
    }
    return kept;
}

constexpr std::size_t kLimit = 1 << 20;

// The records that the reader reads of `bytes`, one by one, and where each
// ends in them; a record of a quote that never closes ends the list, as the
// lines after it are read again.
std::vector<Record> ReadOneByOne(const std::string& bytes, char delimiter, std::vector<std::size_t>& ends) {
    test_support::ScriptedSource source(bytes, [] { return std::size_t{1} << 16; });
    LineReader lines(source, {}, LineReader::kDefaultChunk, kLimit);
    CsvReader reader(lines, delimiter, kLimit);
    std::vector<Record> records;
    CsvRecord record;
    while (reader.Next(record)) {
        if (record.fault == Fault::kUnterminatedQuote || record.fault == Fault::kTooLong) break;
        records.push_back(Kept(record));
        ends.push_back(static_cast<std::size_t>(lines.Consumed()));
    }
    return records;
}

// A random text of the bytes that records turn on; now and then long, with
// runs of lines between its quotes.
std::string RandomText(std::mt19937& random, std::size_t most) {
    static constexpr char kBytes[] = {'a', 'b', ',', ',', '"', '"', '"', '\n', '\n', '\r', ' ', ';'};
    static constexpr char kSparse[] = {'a', ',', '\n', 'a', ',', '\n', 'a', ',', '\n', '\r', '"'};
    const bool sparse = random() % 4 == 0;
    std::string text(random() % ((sparse ? 10 : 1) * most + 1), 'a');
    for (char& c : text) c = sparse ? kSparse[random() % sizeof kSparse] : kBytes[random() % sizeof kBytes];
    if (sparse) {
        // Most such quotes stand between quote-free lines.
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '"' && random() % 8 != 0) text[at] = 'q';
        }
    }
    return text;
}

TEST(CsvWholeRecords, CutWhereTheReaderEndsARecordAndSplitAsItSplitsThem) {
    std::mt19937 random(20270103);
    for (int round = 0; round < 100000; ++round) {
        const char delimiter = round % 3 == 0 ? ';' : ',';
        // A first record before, so that the text starts between records
        // and not at the input's start.
        const std::string text = RandomText(random, 40);
        const std::string input = "first\n" + text;
        std::vector<std::size_t> ends;
        const std::vector<Record> plain = ReadOneByOne(input, delimiter, ends);
        ASSERT_FALSE(plain.empty());
        // The whole lines of the text, and the records among them.
        const std::size_t lastNewline = text.rfind('\n');
        if (lastNewline == std::string::npos) continue;
        const std::string_view lines = std::string_view(text).substr(0, lastNewline + 1);
        std::size_t expectedEnd = 0;
        std::vector<Record> expected;
        for (std::size_t i = 1; i < plain.size() && ends[i] - 6 <= lines.size(); ++i) {
            expectedEnd = ends[i] - 6;
            expected.push_back(plain[i]);
        }
        std::int64_t newlines = -1;
        const std::size_t end = CsvReader::RecordsEnd(lines, delimiter, newlines);
        ASSERT_EQ(end, expectedEnd) << testing::PrintToString(text);
        ASSERT_EQ(newlines, std::count(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(end), '\n'))
            << testing::PrintToString(text);
        std::vector<Record> split;
        std::size_t at = 0;
        std::int64_t line = 2;
        CsvRecord record;
        while (CsvReader::SplitWholeRecord(lines.substr(0, end), at, line, delimiter, record)) {
            split.push_back(Kept(record));
        }
        ASSERT_EQ(split, expected) << testing::PrintToString(text);
        // Each record read one by one, its bytes alone, the input's last
        // (with no ending, or a CR) among them, splits as it was read.
        for (std::size_t i = 1; i < plain.size(); ++i) {
            const std::string bytes = plain[i].text + plain[i].ending;
            std::size_t from = 0;
            std::int64_t number = plain[i].firstLine;
            ASSERT_TRUE(CsvReader::SplitWholeRecord(bytes, from, number, delimiter, record));
            ASSERT_EQ(Kept(record), plain[i]) << testing::PrintToString(text);
            ASSERT_EQ(from, bytes.size());
        }
    }
}

TEST(CsvWholeRecords, TakenBetweenRecordsReadOneByOneGiveEveryRecordOnce) {
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string input = "first\n";
        for (int i = 0; i < 40; ++i) {
            // Mostly records of a few fields, some quoted over lines, some
            // with a quote in an unquoted field or text after a closing one.
            const unsigned kind = random() % 8;
            input += kind == 0   ? "\"a\nb\",c\n"
                     : kind == 1 ? "x\"y,\"z\"\"\"\r\n"
                     : kind == 2 ? "\"q\"r,s\n"
                     : kind == 3 ? RandomText(random, 12)
                                 : "1,2,3\n";
        }
        std::vector<std::size_t> ends;
        std::vector<Record> expected;
        {
            test_support::ScriptedSource source(input, [] { return std::size_t{1} << 16; });
            LineReader lines(source, {}, LineReader::kDefaultChunk, kLimit);
            CsvReader reader(lines, ',', kLimit);
            CsvRecord record;
            while (reader.Next(record)) expected.push_back(Kept(record));
        }
        test_support::ScriptedSource source(input, [&] { return 1 + random() % 64; });
        LineReader lines(source, {}, 32, kLimit);
        CsvReader reader(lines, ',', kLimit);
        std::vector<Record> got;
        CsvRecord record;
        for (;;) {
            std::string_view records;
            std::int64_t firstLine = 0;
            std::int64_t count = 0;
            if (random() % 2 == 0 && reader.TakeRecords(1 + random() % 100, records, firstLine, count)) {
                std::size_t at = 0;
                std::int64_t line = firstLine;
                while (CsvReader::SplitWholeRecord(records, at, line, ',', record)) got.push_back(Kept(record));
                ASSERT_EQ(line, firstLine + count);
                continue;
            }
            if (!reader.Next(record)) break;
            got.push_back(Kept(record));
        }
        ASSERT_EQ(got, expected) << testing::PrintToString(input);
    }
}

}  // namespace
}  // namespace ombrel::ufhost
