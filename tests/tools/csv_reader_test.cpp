// ufhost's CSV tokenizer, as RFC 4180 reads: fields, quoted fields with
// delimiters, line breaks and doubled quotes inside, and the faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/ufhost/csv_record.h"

namespace ombrel::ufhost {
namespace {

// Checks reading and writing of CSV records. Each record goes through ScanCsvRecord, whose outcome
// is compared here, and then CsvValue turns every field found into its text. A wrong outcome is
// reported with the record but does not stop the collecting. Later tests check field offsets
// directly, and AppendCsvField's quoting.
std::vector<std::string> Values(std::string_view record, char delimiter, CsvScan expected) {
    std::vector<CsvField> fields;
    EXPECT_EQ(ScanCsvRecord(record, delimiter, fields), expected) << record;
    std::vector<std::string> values;
    std::string value;
    for (const CsvField& field : fields) {
        // The same string serves every field, so CsvValue has to replace what the previous field
        // left in it.
        CsvValue(record, field, value);
        values.push_back(value);
    }
    return values;
}

TEST(CsvRecord, SplitsFieldsAndUnquotes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Values("a,b,c", ',', CsvScan::kComplete), (V{"a", "b", "c"}));
    EXPECT_EQ(Values("", ',', CsvScan::kComplete), (V{""}));
    // Two delimiters make three fields: a trailing one still opens an empty last field.
    EXPECT_EQ(Values("a,,", ',', CsvScan::kComplete), (V{"a", "", ""}));
    EXPECT_EQ(Values("\"a,b\",c", ',', CsvScan::kComplete), (V{"a,b", "c"}));
    EXPECT_EQ(Values("\"say \"\"hi\"\"\";x", ';', CsvScan::kComplete), (V{"say \"hi\"", "x"}));
    EXPECT_EQ(Values("\"two\r\nlines\"\t\"\"", '\t', CsvScan::kComplete), (V{"two\r\nlines", ""}));
    // A quote inside an unquoted field is an ordinary character.
    EXPECT_EQ(Values("ab\"c,d", ',', CsvScan::kComplete), (V{"ab\"c", "d"}));
}

TEST(CsvRecord, TellsAnOpenQuoteFromStrayText) {
    Values("a,\"open", ',', CsvScan::kOpenQuote);
    // The last two quotes stand for one quote character, so the field is still open.
    Values("a,\"ends with a doubled quote\"\"", ',', CsvScan::kOpenQuote);
    Values("\"closed\" then text,b", ',', CsvScan::kStrayText);
}

TEST(CsvRecord, FieldPositionsCoverTheQuotes) {
    std::vector<CsvField> fields;
    ASSERT_EQ(ScanCsvRecord("1,\"x\",3", ',', fields), CsvScan::kComplete);
    ASSERT_EQ(fields.size(), 3u);
    // The opening quote is at offset 2 and the closing one at 4; end is one past it, 5.
    EXPECT_EQ(fields[1].begin, 2u);
    EXPECT_EQ(fields[1].end, 5u);
    EXPECT_TRUE(fields[1].quoted);
    EXPECT_FALSE(fields[2].quoted);
}

TEST(CsvRecord, WritesFieldsBackQuotedWhereNeeded) {
    const auto field = [](std::string_view value, bool quoted) {
        std::string out;
        AppendCsvField(out, value, ',', quoted);
        return out;
    };
    EXPECT_EQ(field("2050-06-15", false), "2050-06-15");
    // The flag forces quotes on a value that needs none.
    EXPECT_EQ(field("2050-06-15", true), "\"2050-06-15\"");
    EXPECT_EQ(field("a,b", false), "\"a,b\"");
    EXPECT_EQ(field("say \"hi\"", false), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(field("two\nlines", false), "\"two\nlines\"");
}

}  // namespace
}  // namespace ombrel::ufhost
