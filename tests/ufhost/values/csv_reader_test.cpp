// ufhost's CSV reader, as RFC 4180 reads: records over lines, fields,
// quoted fields with delimiters, line breaks and doubled quotes inside, the
// faults, and how it starts again after a quote that never closes; fed in
// reads of random sizes and tiny chunks, so that the line reader refills and
// grows under it. Then its cost: the bytes it examines stay proportional to
// the input, whatever quotes it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scripted_source.h"
#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/io/line_reader.h"

namespace ombrel::ufhost {
namespace {

using Fault = CsvRecord::Fault;

struct Record {
    std::string text;
    std::string ending;
    std::vector<std::string> values;  // a quoted one written with its quotes, as the field stands
    std::int64_t firstLine;
    Fault fault = Fault::kNone;
    std::int64_t quoteLine = 0;
    std::size_t fieldsBegin = 0;
    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& record, std::ostream* out) {
    *out << "line " << record.firstLine << ": " << testing::PrintToString(record.text) << " + "
         << testing::PrintToString(record.ending) << " fields " << testing::PrintToString(record.values) << " fault "
         << static_cast<int>(record.fault) << " quote line " << record.quoteLine << " from " << record.fieldsBegin;
}

// A field as the table writes it: its value, in quotes when it was quoted.
std::string Shown(const CsvRecord& record, const CsvField& field) {
    std::string value;
    CsvValue(record.text, field, value);
    return field.quoted ? "\"" + value + "\"" : value;
}

std::vector<Record> ReadRecords(const std::string& bytes, char delimiter, std::size_t limit, std::size_t chunk,
                    std::size_t mostRead, std::uint32_t seed) {
    std::mt19937 random(seed);
    test_support::ScriptedSource source(bytes, [&] { return 1 + random() % mostRead; });
    LineReader lines(source, {}, chunk, limit);
    CsvReader reader(lines, delimiter, limit);
    std::vector<Record> records;
    CsvRecord record;
    while (reader.Next(record)) {
        Record got{std::string(record.text), std::string(record.ending), {}, record.firstLine, record.fault,
                   record.quoteLine, record.fieldsBegin};
        // A record too long to hold: its bytes as they pass, and for the
        // quote line, where a quote that never closes opened.
        std::string_view piece;
        while (reader.NextPiece(piece)) got.text += piece;
        if (record.fault == Fault::kTooLong && reader.EndedInQuote()) got.quoteLine = reader.OpenQuoteLine();
        for (const CsvField& field : record.fields) {
            EXPECT_LE(field.begin, field.end);
            EXPECT_LE(field.end, record.text.size());
            got.values.push_back(Shown(record, field));
        }
        records.push_back(std::move(got));
    }
    EXPECT_EQ(lines.ReadError(), 0);
    return records;
}

struct Case {
    std::string bytes;
    char delimiter;
    std::size_t limit;
    std::vector<Record> records;
};

// Each case read whole, and in reads of 1 to 3 bytes into chunks of 1, 2,
// 5 and 64 bytes: the records must not depend on how the bytes arrive.
void ExpectRecords(const Case& c) {
    EXPECT_EQ(ReadRecords(c.bytes, c.delimiter, c.limit, LineReader::kDefaultChunk, 1 << 20, 1), c.records)
        << testing::PrintToString(c.bytes);
    for (const std::size_t chunk : {1U, 2U, 5U, 64U}) {
        EXPECT_EQ(ReadRecords(c.bytes, c.delimiter, c.limit, chunk, 3, static_cast<std::uint32_t>(chunk)),
                  c.records)
            << testing::PrintToString(c.bytes) << " in chunks of " << chunk;
    }
}

constexpr std::size_t kLimit = CsvReader::kDefaultFieldLimit;
using V = std::vector<std::string>;

TEST(CsvReader, SplitsRecordsAndFields) {
    const Case cases[] = {
        {"", ',', kLimit, {}},
        {"a,b,c\n", ',', kLimit, {{"a,b,c", "\n", V{"a", "b", "c"}, 1}}},
        {"a,b,c", ',', kLimit, {{"a,b,c", "", V{"a", "b", "c"}, 1}}},
        {"a;b\r\nc;d\r", ';', kLimit, {{"a;b", "\r\n", V{"a", "b"}, 1}, {"c;d", "\r", V{"c", "d"}, 2}}},
        {"\n\n", ',', kLimit, {{"", "\n", V{""}, 1}, {"", "\n", V{""}, 2}}},
        {"a,,\n", ',', kLimit, {{"a,,", "\n", V{"a", "", ""}, 1}}},
        {"1,\"x\",3", ',', kLimit, {{"1,\"x\",3", "", V{"1", "\"x\"", "3"}, 1}}},
        {"\"a,b\",c\n", ',', kLimit, {{"\"a,b\",c", "\n", V{"\"a,b\"", "c"}, 1}}},
        {"\"say \"\"hi\"\"\";x", ';', kLimit, {{"\"say \"\"hi\"\"\";x", "", V{"\"say \"hi\"\"", "x"}, 1}}},
        {"\"\"\n\"\"\"\"\n", ',', kLimit, {{"\"\"", "\n", V{"\"\""}, 1}, {"\"\"\"\"", "\n", V{"\"\"\""}, 2}}},
        // A quote inside an unquoted field is an ordinary character, and so
        // is a CR inside a line.
        {"ab\"c,d\"\n", ',', kLimit, {{"ab\"c,d\"", "\n", V{"ab\"c", "d\""}, 1}}},
        {"a\rb,c\n", ',', kLimit, {{"a\rb,c", "\n", V{"a\rb", "c"}, 1}}},
        // Quoted fields over several lines, with every kind of ending; the
        // record after them counts its line on.
        {"\"two\r\nlines\"\t\"\"\r\nnext\n",
         '\t',
         kLimit,
         {{"\"two\r\nlines\"\t\"\"", "\r\n", V{"\"two\r\nlines\"", "\"\""}, 1}, {"next", "\n", V{"next"}, 3}}},
        {"1,\"x\ny\n\nz\",2\r\n3",
         ',',
         kLimit,
         {{"1,\"x\ny\n\nz\",2", "\r\n", V{"1", "\"x\ny\n\nz\"", "2"}, 1}, {"3", "", V{"3"}, 5}}},
        {"\"a\n\",\"\nb\"\n", ',', kLimit, {{"\"a\n\",\"\nb\"", "\n", V{"\"a\n\"", "\"\nb\""}, 1}}},
        {"\"a\n\"\"\n\"", ',', kLimit, {{"\"a\n\"\"\n\"", "", V{"\"a\n\"\n\""}, 1}}},
        // The tab, the semicolon and the quote's neighbours as delimiters.
        {"a\tb;c\n", ';', kLimit, {{"a\tb;c", "\n", V{"a\tb", "c"}, 1}}},
        {"a\tb;c\n", '\t', kLimit, {{"a\tb;c", "\n", V{"a", "b;c"}, 1}}},
    };
    for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, ReportsTextAfterAClosingQuoteAndReadsOn) {
    const Case cases[] = {
        {"\"closed\" then text,b\nok\n",
         ',',
         kLimit,
         {{"\"closed\" then text,b", "\n", V{"\"closed\""}, 1, Fault::kStrayText}, {"ok", "\n", V{"ok"}, 2}}},
        // The fields up to the fault stay, the quoted one before the text among them.
        {"a,\"b\"c,d\n", ',', kLimit, {{"a,\"b\"c,d", "\n", V{"a", "\"b\""}, 1, Fault::kStrayText}}},
        {"\"a\nb\"c\nd", ',', kLimit, {{"\"a\nb\"c", "\n", V{"\"a\nb\""}, 1, Fault::kStrayText}, {"d", "", V{"d"}, 3}}},
        {"\"\" \n", ',', kLimit, {{"\"\" ", "\n", V{"\"\""}, 1, Fault::kStrayText}}},
    };
    for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, SkipsAByteOrderMarkAtTheVeryStartOnly) {
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {bom + "a,b\n" + bom + "c\n",
         ',',
         kLimit,
         {{bom + "a,b", "\n", V{"a", "b"}, 1, Fault::kNone, 0, 3}, {bom + "c", "\n", V{bom + "c"}, 2}}},
        {bom + "\"a\",b", ',', kLimit, {{bom + "\"a\",b", "", V{"\"a\"", "b"}, 1, Fault::kNone, 0, 3}}},
        {bom, ',', kLimit, {{bom, "", V{""}, 1, Fault::kNone, 0, 3}}},
        {bom + "\n", ',', kLimit, {{bom, "\n", V{""}, 1, Fault::kNone, 0, 3}}},
        // Only the whole mark, and only in the input's first bytes.
        {"\xEF\xBB,x", ',', kLimit, {{"\xEF\xBB,x", "", V{"\xEF\xBB", "x"}, 1}}},
        {"\n" + bom + "a", ',', kLimit, {{"", "\n", V{""}, 1}, {bom + "a", "", V{bom + "a"}, 2}}},
        {" " + bom + "a", ',', kLimit, {{" " + bom + "a", "", V{" " + bom + "a"}, 1}}},
    };
    for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, FailsAQuoteThatNeverClosesUpToItsLineAndStartsAgainAfterIt) {
    const Case cases[] = {
        // At the end of the input: the quote's line fails, and the lines
        // after it are records of their own.
        {"a,\"open\nb,c\nd\n",
         ',',
         kLimit,
         {{"a,\"open\n", "", V{}, 1, Fault::kUnterminatedQuote, 1},
          {"b,c", "\n", V{"b", "c"}, 2},
          {"d", "\n", V{"d"}, 3}}},
        {"\"", ',', kLimit, {{"\"", "", V{}, 1, Fault::kUnterminatedQuote, 1}}},
        {"x\n\"\r\n", ',', kLimit, {{"x", "\n", V{"x"}, 1}, {"\"\r\n", "", V{}, 2, Fault::kUnterminatedQuote, 2}}},
        {"a,\"b\"\"", ',', kLimit, {{"a,\"b\"\"", "", V{}, 1, Fault::kUnterminatedQuote, 1}}},
        // A record whose first quoted field closes on line 2, where another
        // opens: the failure runs to line 2, and line 3 is read again.
        {"\"x\ny\",\"open\nl3\n",
         ',',
         kLimit,
         {{"\"x\ny\",\"open\n", "", V{}, 1, Fault::kUnterminatedQuote, 2}, {"l3", "\n", V{"l3"}, 3}}},
        // Past the limit, the field is no value: it is read on, not held,
        // to the input's end, where the whole of it fails, its quote line told.
        {"1,\"abc\ndefghijk\nlmnop\nz\n",
         ',',
         10,
         {{"1,\"abc\ndefghijk\nlmnop\nz\n", "", V{}, 1, Fault::kTooLong, 1}}},
        // The field is held to the limit line by line: ten bytes with its
        // line's ending are not past a limit of 10, and the line that closes
        // it is taken; past a limit of 9 the record is too long, and read on
        // to the quote that closes it.
        {"\"abcdefgh\n\"\nz\n", ',', 10, {{"\"abcdefgh\n\"", "\n", V{"\"abcdefgh\n\""}, 1}, {"z", "\n", V{"z"}, 3}}},
        {"\"abcdefgh\n\"\nz\n", ',', 9, {{"\"abcdefgh\n\"\n", "", V{}, 1, Fault::kTooLong}, {"z", "\n", V{"z"}, 3}}},
        // The lines read again are read as what they are: here a doubled
        // quote, inside the open field, is an unquoted field's two quotes.
        {"\"open\nx\"\"y,z\n",
         ',',
         kLimit,
         {{"\"open\n", "", V{}, 1, Fault::kUnterminatedQuote, 1}, {"x\"\"y,z", "\n", V{"x\"\"y", "z"}, 2}}},
        // Every line opening a quote: each pair of lines is one record, whose
        // second quote closes the field with text after it.
        {"\"a\n\"b\n\"c\n",
         ',',
         kLimit,
         {{"\"a\n\"b", "\n", V{"\"a\n\""}, 1, Fault::kStrayText}, {"\"c\n", "", V{}, 3, Fault::kUnterminatedQuote, 3}}},
    };
    for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, PassesARecordTooLongToHoldOnToItsEnd) {
    const Case cases[] = {
        // A line longer than the limit, its fields short or not; the record
        // after it is read as usual.
        {"a,b\nc,dddddddddd,e\r\nf\n",
         ',',
         8,
         {{"a,b", "\n", V{"a", "b"}, 1}, {"c,dddddddddd,e\r\n", "", V{}, 2, Fault::kTooLong}, {"f", "\n", V{"f"}, 3}}},
        // Its quotes followed over lines to find where it ends: doubled ones,
        // one inside an unquoted field (a byte of it), one closed at the
        // line's end, and text after a closing quote, which ends it with
        // its line.
        {"xxxxxxxxx,\"q\nr\"\"\ns\",t\nu\n",
         ',',
         8,
         {{"xxxxxxxxx,\"q\nr\"\"\ns\",t\n", "", V{}, 1, Fault::kTooLong}, {"u", "\n", V{"u"}, 4}}},
        {"x\"xxxxxxxx\nu\n", ',', 8, {{"x\"xxxxxxxx\n", "", V{}, 1, Fault::kTooLong}, {"u", "\n", V{"u"}, 2}}},
        {"\"a\nxxxxxxxxxx\"\nu\n", ',', 8, {{"\"a\nxxxxxxxxxx\"\n", "", V{}, 1, Fault::kTooLong}, {"u", "\n", V{"u"}, 3}}},
        {"\"xxxxxxxxx\"y\nu\n", ',', 8, {{"\"xxxxxxxxx\"y\n", "", V{}, 1, Fault::kTooLong}, {"u", "\n", V{"u"}, 2}}},
        // A quote that opens in a long line and never closes: all of the
        // rest passes with it, and the line where it opened is told.
        {"a\nb,\"xxxxxxxxx\nc\nd", ',', 8, {{"a", "\n", V{"a"}, 1}, {"b,\"xxxxxxxxx\nc\nd", "", V{}, 2, Fault::kTooLong, 2}}},
        // A byte-order mark starts a long first record as any other.
        {"\xEF\xBB\xBF\"xxxxxxxx\n\"\nu", ',', 8, {{"\xEF\xBB\xBF\"xxxxxxxx\n\"\n", "", V{}, 1, Fault::kTooLong, 0, 3}, {"u", "", V{"u"}, 3}}},
    };
    for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, WritesAFieldBackAsItCameFromItsValue) {
    const auto field = [](std::string_view value, bool quoted) {
        std::string out;
        AppendCsvField(out, value, quoted);
        return out;
    };
    EXPECT_EQ(field("2050-06-15", false), "2050-06-15");
    EXPECT_EQ(field("2050-06-15", true), "\"2050-06-15\"");
    EXPECT_EQ(field("", true), "\"\"");
    EXPECT_EQ(field("say \"hi\"", true), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(field("two\nlines", true), "\"two\nlines\"");
    // An unquoted field stays unquoted, whatever it holds: it held it as read.
    EXPECT_EQ(field("a,b\"", false), "a,b\"");

    // Every field of a record that reads without a fault: its value written
    // back gives the field's own bytes.
    const std::string bytes = "a,\"b,\"\"c\"\"\",,\"\",\"x\r\ny\"\r\n\"\"\"\"\"\",d\"e\n";
    test_support::ScriptedSource source(bytes, [] { return 7; });
    LineReader lines(source, {}, 8);
    CsvReader reader(lines, ',', kLimit);
    CsvRecord record;
    std::size_t fields = 0;
    std::string value;
    while (reader.Next(record)) {
        ASSERT_EQ(record.fault, Fault::kNone);
        for (const CsvField& f : record.fields) {
            CsvValue(record.text, f, value);
            EXPECT_EQ(field(value, f.quoted), record.text.substr(f.begin, f.end - f.begin));
            ++fields;
        }
    }
    EXPECT_EQ(fields, 7U);
}

// The records of an input read whole, counted, and the bytes examined per
// byte of input.
struct Tally {
    std::size_t records = 0;
    std::size_t unterminated = 0;
    std::size_t tooLong = 0;
    double examinedPerByte = 0;
};

Tally Count(const std::string& bytes, std::size_t limit) {
    test_support::ScriptedSource source(bytes, [] { return std::size_t{1} << 20; });
    LineReader lines(source, {}, LineReader::kDefaultChunk, limit);
    CsvReader reader(lines, ',', limit);
    Tally tally;
    CsvRecord record;
    while (reader.Next(record)) {
        ++tally.records;
        tally.unterminated += record.fault == Fault::kUnterminatedQuote ? 1 : 0;
        if (record.fault == Fault::kTooLong) {
            ++tally.tooLong;
            reader.SkipPassing();
        }
    }
    tally.examinedPerByte = static_cast<double>(reader.BytesExamined()) / static_cast<double>(bytes.size());
    return tally;
}

TEST(CsvReader, ExaminesEachByteAFewTimesAtMostWhateverQuotesItHolds) {
    // 16 MiB of lines of 64 bytes, and before them one quote that never
    // closes: past the limit the reader reads on to the end, the whole one
    // record too long. A scan from the record's start at each line would look
    // at each byte thousands of times. Each byte but the line endings is
    // looked at once at least.
    constexpr std::size_t kLines = (16U << 20) / 64;
    const std::string line(63, 'x');
    std::string plain;
    plain.reserve(16U << 20);
    for (std::size_t i = 0; i < kLines; ++i) plain += line + "\n";

    const std::string opened = "\"" + plain;
    const Tally atTheLimit = Count(opened, kLimit);
    EXPECT_EQ(atTheLimit.records, 1U);
    EXPECT_EQ(atTheLimit.tooLong, 1U);
    EXPECT_GE(atTheLimit.examinedPerByte, 0.95);
    EXPECT_LE(atTheLimit.examinedPerByte, 1.2);
    // A limit above the input's size: the field runs to the end, and every
    // line after the first is read once more.
    const Tally atTheEnd = Count(opened, 64U << 20);
    EXPECT_EQ(atTheEnd.records, kLines);
    EXPECT_EQ(atTheEnd.unterminated, 1U);
    EXPECT_GE(atTheEnd.examinedPerByte, 0.95);
    EXPECT_LE(atTheEnd.examinedPerByte, 2.1);

    // Every line opens a quote: records of two lines each, the second
    // line's quote closing the field with text after it.
    std::string quotes = plain;
    for (std::size_t at = 0; at < quotes.size(); at += 64) quotes[at] = '"';
    const Tally paired = Count(quotes, kLimit);
    EXPECT_EQ(paired.records, kLines / 2);
    EXPECT_EQ(paired.unterminated, 0U);
    EXPECT_LE(paired.examinedPerByte, 1.1);

    // A quote every 4 KiB, each field past a limit of 1 KiB, and closed by
    // the next quote with text after it: a record of 4 KiB and a line, too
    // long, then the 63 lines to the next quote, a record each; each byte
    // read once.
    std::string blocks = plain;
    for (std::size_t at = 0; at < blocks.size(); at += 4096) blocks[at] = '"';
    const Tally failing = Count(blocks, 1024);
    constexpr std::size_t kPairs = (16U << 20) / 4096 / 2;
    EXPECT_EQ(failing.records, kPairs * 64);
    EXPECT_EQ(failing.tooLong, kPairs);
    EXPECT_GE(failing.examinedPerByte, 0.95);
    EXPECT_LE(failing.examinedPerByte, 1.2);
}

}  // namespace
}  // namespace ombrel::ufhost
