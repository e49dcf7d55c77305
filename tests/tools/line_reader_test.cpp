// ufhost's line reader, which scans eight bytes at a time, against a plain
// split of the same bytes at each newline: every line's text, ending and
// whether it holds a NUL byte, across the reader's refills and a line that
// outgrows its buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/line_stream.h"

namespace ombrel::ufhost {
namespace {

struct Line {
    std::string text;
    std::string ending;
    bool holdsNul;
    bool operator==(const Line&) const = default;
};

// The plain reading: up to each newline, a CR before it part of the ending.
std::vector<Line> SplitPlainly(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        std::string text = bytes.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        std::string ending;
        if (newline != std::string::npos) {
            ending = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.pop_back();
                ending = "\r\n";
            }
        }
        const bool nul = text.find('\0') != std::string::npos;
        lines.push_back({std::move(text), std::move(ending), nul});
        start = newline == std::string::npos ? bytes.size() : newline + 1;
    }
    return lines;
}

std::vector<Line> ReadThroughLineReader(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fflush(file), 0);
    std::rewind(file);
#if defined(_WIN32)
    const int descriptor = _fileno(file);
#else
    const int descriptor = fileno(file);
#endif
    LineReader reader(descriptor, {});
    std::vector<Line> lines;
    std::string_view text;
    std::string_view ending;
    while (reader.Next(text, ending)) lines.push_back({std::string(text), std::string(ending), reader.HoldsNul()});
    EXPECT_EQ(reader.ReadError(), 0);
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
    std::fclose(file);
    return lines;
}

TEST(LineReader, SplitsAsAPlainScanDoes) {
    // Short lines of every length 0-40 from a few bytes, NUL, CR and newline
    // among them, so that both kinds of byte fall at every place of the
    // eight-byte words; two megabytes in all, across refills.
    std::mt19937 random(12345);
    const std::string alphabet = std::string("ab\r\r\0\n", 6) + "0123456789";
    std::string bytes;
    while (bytes.size() < (2U << 20) + 12345) {
        const std::size_t length = random() % 41;
        for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        bytes += random() % 4 == 0 ? "\r\n" : "\n";
    }
    bytes += "last\0line\r";  // no ending: its CR is its own
    bytes.push_back('\0');
    const std::vector<Line> expected = SplitPlainly(bytes);
    EXPECT_GT(expected.size(), 100000U);
    EXPECT_EQ(ReadThroughLineReader(bytes), expected);
}

TEST(LineReader, KeepsALineLongerThanItsBuffer) {
    // Five megabytes without a newline, one NUL near the end, then short lines.
    std::string bytes(5U << 20, 'x');
    bytes[bytes.size() - 3] = '\0';
    bytes += "\r\n1950-06-15\n\n";
    const std::vector<Line> lines = ReadThroughLineReader(bytes);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines, SplitPlainly(bytes));
    EXPECT_TRUE(lines[0].holdsNul);
    EXPECT_EQ(lines[0].text.size(), 5U << 20);
    EXPECT_FALSE(lines[1].holdsNul);
}

TEST(LineReader, EndsAtTheEndOfEmptyInput) { EXPECT_TRUE(ReadThroughLineReader("").empty()); }

}  // namespace
}  // namespace ombrel::ufhost
