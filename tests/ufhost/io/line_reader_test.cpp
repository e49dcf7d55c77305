// ufhost's line reader, which scans eight bytes at a time, against a plain
// split of the same bytes at each newline: every line's text, ending and
// whether it holds a NUL byte, across the reader's refills and a line that
// outgrows its buffer; from a file, and from memory in reads of random sizes
// with chunks of 1 to 64 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/scripted_source.h"
#include "tools/ufhost/io/line_reader.h"

namespace ombrel::ufhost {
namespace {

struct Line {
    std::string text;
    std::string ending;
    bool holdsNul;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* out) {
    *out << testing::PrintToString(line.text) << " + " << testing::PrintToString(line.ending)
         << (line.holdsNul ? " (NUL)" : "");
}

// The plain reading: up to each newline, a CR before it part of the ending;
// a last line without a newline ends with a CR that ends the input.
std::vector<Line> SplitPlainly(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        std::string text = bytes.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        const bool carriageReturn = !text.empty() && text.back() == '\r';
        if (carriageReturn) text.pop_back();
        std::string ending = newline == std::string::npos ? "" : "\n";
        if (carriageReturn) ending = newline == std::string::npos ? "\r" : "\r\n";
        const bool nul = text.find('\0') != std::string::npos;
        lines.push_back({std::move(text), std::move(ending), nul});
        start = newline == std::string::npos ? bytes.size() : newline + 1;
    }
    return lines;
}

// Every line of `bytes` as the reader gives them, which, put back together
// with their endings, must be the bytes again: nothing dropped or doubled at
// a refill.
std::vector<Line> ReadAll(LineReader& reader, const std::string& bytes) {
    std::vector<Line> lines;
    std::string_view text;
    std::string_view ending;
    std::string joined;
    while (reader.Next(text, ending)) {
        lines.push_back({std::string(text), std::string(ending), reader.HoldsNul()});
        joined.append(text).append(ending);
    }
    EXPECT_EQ(reader.ReadError(), 0);
    EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(reader.LinesTaken(), static_cast<std::int64_t>(lines.size()));
    EXPECT_TRUE(joined == bytes) << "the lines put back together differ from the input";
    return lines;
}

std::vector<Line> ReadThroughAFile(const std::string& bytes) {
    const test_support::ScratchFile scratch("lines");
    std::FILE* const file = scratch.Stream();
    if (file == nullptr) return {};
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fflush(file), 0);
    std::rewind(file);
#if defined(_WIN32)
    const int descriptor = _fileno(file);
#else
    const int descriptor = fileno(file);
#endif
    DescriptorSource source(descriptor);
    LineReader reader(source, {});
    return ReadAll(reader, bytes);
}

// Reads of 1 to `mostRead` bytes, chosen at random, into chunks of `chunk`.
std::vector<Line> ReadFromMemory(const std::string& bytes, std::size_t chunk, std::size_t mostRead,
                                 std::uint32_t seed) {
    std::mt19937 random(seed);
    test_support::ScriptedSource source(bytes, [&] { return 1 + random() % mostRead; });
    LineReader reader(source, {}, chunk);
    return ReadAll(reader, bytes);
}

// Short lines of every length 0-40 from a few bytes, NUL, CR and newline
// among them, so that each kind falls at every place of the eight-byte
// words; ending in a line without a newline and with a CR.
std::string ShortLines(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::string alphabet = std::string("ab\r\r\0\n", 6) + "0123456789";
    std::string bytes;
    while (bytes.size() < size) {
        const std::size_t length = random() % 41;
        for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        bytes += random() % 4 == 0 ? "\r\n" : "\n";
    }
    bytes += std::string("last\0line\r", 10);  // the input's last byte, a CR: a line ending of its own
    return bytes;
}

TEST(LineReader, SplitsAsAPlainScanDoes) {
    // Two megabytes in all, across the file reader's refills.
    std::string bytes = ShortLines((2U << 20) + 12345, 12345);
    bytes.push_back('\0');  // now the CR is the line's own
    const std::vector<Line> expected = SplitPlainly(bytes);
    EXPECT_GT(expected.size(), 100000U);
    EXPECT_EQ(expected.back(), (Line{std::string("last\0line\r\0", 11), "", true}));
    EXPECT_EQ(ReadThroughAFile(bytes), expected);
}

// Lines taken at once (TakeLines, as several jobs take them) between lines
// taken one by one: every byte once, in order; each taken run whole lines,
// as many as it has newlines, none of them past the limit, and at most as
// many bytes as asked; the count of lines as one by one.
TEST(LineReader, TakesWholeLinesAtOnceAsItWouldOneByOne) {
    const std::string bytes = ShortLines(20000, 99);
    const auto lines = static_cast<std::int64_t>(SplitPlainly(bytes).size());
    for (const std::size_t limit : {std::size_t{5}, std::size_t{17}, LineReader::kNoLimit}) {
        for (const std::size_t most : {std::size_t{1}, std::size_t{9}, std::size_t{300}}) {
            std::mt19937 random(static_cast<std::uint32_t>(limit + most));
            test_support::ScriptedSource source(bytes, [&] { return 1 + random() % 50; });
            LineReader reader(source, {}, 16, limit);
            std::string joined;
            std::string_view text;
            std::string_view ending;
            std::int64_t count = 0;
            std::int64_t inRuns = 0;
            for (;;) {
                if (reader.TakeLines(most, text, count)) {
                    ASSERT_LE(text.size(), most);
                    ASSERT_EQ(text.back(), '\n');
                    ASSERT_EQ(count, std::count(text.begin(), text.end(), '\n'));
                    for (const Line& line : SplitPlainly(std::string(text))) {
                        ASSERT_LE(line.text.size(), limit) << "a long line taken at once";
                    }
                    inRuns += count;
                    joined.append(text);
                    continue;
                }
                if (!reader.Next(text, ending)) break;
                joined.append(text);
                while (reader.MorePieces()) {
                    reader.NextPiece(text, ending);
                    joined.append(text);
                }
                joined.append(ending);
            }
            EXPECT_TRUE(joined == bytes) << "limit " << limit << ", at most " << most;
            EXPECT_EQ(reader.LinesTaken(), lines);
            EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
            if (most > 20) {
                EXPECT_GT(inRuns, lines / 4) << "limit " << limit << ": few lines taken at once";
            }
        }
    }
}

TEST(LineReader, SplitsAsAPlainScanDoesInReadsOfAnySizeAndSmallChunks) {
    // Every chunk size from 1 to 64, each with reads of up to 1, 3 or 100
    // bytes: reads shorter than a chunk, lines longer than the buffer.
    for (std::size_t chunk = 1; chunk <= 64; ++chunk) {
        const std::string bytes = ShortLines(3000, static_cast<std::uint32_t>(chunk));
        const std::vector<Line> expected = SplitPlainly(bytes);
        ASSERT_EQ(expected.back(), (Line{std::string("last\0line", 9), "\r", true}));
        for (const std::size_t mostRead : {1U, 3U, 100U}) {
            EXPECT_EQ(ReadFromMemory(bytes, chunk, mostRead, static_cast<std::uint32_t>(chunk * 7 + mostRead)),
                      expected)
                << "chunk " << chunk << ", reads of up to " << mostRead;
        }
    }
}

TEST(LineReader, KeepsALineLongerThanItsBuffer) {
    // Five megabytes without a newline, one NUL near the end, then short lines.
    std::string bytes(5U << 20, 'x');
    bytes[bytes.size() - 3] = '\0';
    bytes += "\r\n1950-06-15\n\n";
    const std::vector<Line> lines = ReadThroughAFile(bytes);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines, SplitPlainly(bytes));
    EXPECT_TRUE(lines[0].holdsNul);
    EXPECT_EQ(lines[0].text.size(), 5U << 20);
    EXPECT_FALSE(lines[1].holdsNul);
    // The same, grown from a chunk of 16 bytes.
    EXPECT_EQ(ReadFromMemory(bytes, 16, 4096, 1), lines);
}

// Whether `piece` ends in the first bytes of a UTF-8 character whose
// other bytes are not in it.
bool EndsInsideACharacter(std::string_view piece) {
    std::size_t first = piece.size();
    while (first > 0 && piece.size() - first < 3 && (static_cast<unsigned char>(piece[first - 1]) & 0xC0) == 0x80) {
        --first;
    }
    if (first == 0) return false;
    const auto lead = static_cast<unsigned char>(piece[first - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return piece.size() - (first - 1) < length;
}

TEST(LineReader, GivesALineLongerThanItsLimitInPiecesOfWholeCharacters) {
    // Lines of characters of one to four bytes and lone CRs, some longer
    // than the limit, one a last line without an ending; in chunks of 1 to
    // 16 bytes and reads of any size, so that a piece may end anywhere.
    const std::string alphabet[] = {"x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r", "\0"};
    std::mt19937 random(27);
    std::string bytes;
    for (int line = 0; line < 40; ++line) {
        const std::size_t characters = random() % 3 == 0 ? random() % 200 : random() % 8;
        for (std::size_t i = 0; i < characters; ++i) bytes += alphabet[random() % std::size(alphabet)];
        if (line < 39) bytes += random() % 2 == 0 ? "\r\n" : "\n";
    }
    const std::vector<Line> expected = SplitPlainly(bytes);
    for (const std::size_t limit : {1U, 7U, 60U}) {
        for (std::size_t chunk = 1; chunk <= 16; ++chunk) {
            test_support::ScriptedSource source(bytes, [&] { return 1 + random() % 40; });
            LineReader reader(source, {}, chunk, limit);
            std::string_view text;
            std::string_view ending;
            std::vector<Line> lines;
            std::size_t longLines = 0;
            while (reader.Next(text, ending)) {
                std::string whole(text);
                // A line given in pieces is long by its first alone.
                EXPECT_TRUE(!reader.MorePieces() || text.size() > limit);
                const bool isLong = reader.Long(text);
                longLines += isLong ? 1 : 0;
                while (reader.MorePieces()) {
                    EXPECT_FALSE(EndsInsideACharacter(whole)) << "chunk " << chunk << ", limit " << limit;
                    std::string_view piece;
                    reader.NextPiece(piece, ending);
                    whole += piece;
                }
                lines.push_back({whole, std::string(ending), whole.find('\0') != std::string::npos});
                EXPECT_EQ(isLong, whole.size() > limit);
            }
            EXPECT_EQ(reader.Consumed(), static_cast<std::int64_t>(bytes.size()));
            EXPECT_EQ(reader.LinesTaken(), static_cast<std::int64_t>(expected.size()));
            EXPECT_GT(longLines, 0U);
            // A NUL is not told of a long line: only the texts and endings
            // are compared, which a CR given before its LF would change.
            ASSERT_EQ(lines.size(), expected.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(lines[i].text == expected[i].text && lines[i].ending == expected[i].ending)
                    << "line " << i + 1 << ", chunk " << chunk << ", limit " << limit;
            }
        }
    }
}

TEST(LineReader, HoldsNoMoreOfALongLineThanItsLimitAndAChunk) {
    // 64 MiB without a newline, in pieces: a reader that held the line would
    // need that much; this one needs a few chunks, whatever the line's size.
    struct Endless final : ByteSource {
        std::size_t left = 64U << 20;
        long Read(char* into, std::size_t most) override {
            const std::size_t size = std::min(most, left);
            std::memset(into, 'x', size);
            left -= size;
            return static_cast<long>(size);
        }
        bool Ready() const override { return true; }
    } source;
    LineReader reader(source, {}, 4096, 10000);
    std::string_view text;
    std::string_view ending;
    ASSERT_TRUE(reader.Next(text, ending));
    EXPECT_TRUE(reader.Long(text));
    std::size_t total = text.size();
    std::size_t largest = text.size();
    while (reader.MorePieces()) {
        reader.NextPiece(text, ending);
        total += text.size();
        largest = std::max(largest, text.size());
    }
    EXPECT_EQ(total, 64U << 20);
    EXPECT_LE(largest, 2 * 10000U + 2 * 4096U);
    EXPECT_FALSE(reader.Next(text, ending));
}

TEST(LineReader, EndsAtTheEndOfEmptyInput) {
    EXPECT_TRUE(ReadThroughAFile("").empty());
    EXPECT_TRUE(ReadFromMemory("", 1, 1, 1).empty());
}

TEST(LineReader, TakesACarriageReturnThatEndsTheInputAsALineEnding) {
    using L = std::vector<Line>;
    const struct {
        std::string bytes;
        L lines;
    } cases[] = {
        {"\r", L{{"", "\r", false}}},
        {"a\r", L{{"a", "\r", false}}},
        {"a\r\r", L{{"a\r", "\r", false}}},
        {"a\r\n\r", L{{"a", "\r\n", false}, {"", "\r", false}}},
        {"a\n\r", L{{"a", "\n", false}, {"", "\r", false}}},
        {"\r\r\n", L{{"\r", "\r\n", false}}},
        {"a\rb", L{{"a\rb", "", false}}},
        {"a\rb\n", L{{"a\rb", "\n", false}}},
        {std::string("\0\r", 2), L{{std::string("\0", 1), "\r", true}}},
        {"1960-01-01\r", L{{"1960-01-01", "\r", false}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadThroughAFile(c.bytes), c.lines) << testing::PrintToString(c.bytes);
        for (std::size_t chunk = 1; chunk <= 4; ++chunk) {
            EXPECT_EQ(ReadFromMemory(c.bytes, chunk, 2, 5), c.lines) << testing::PrintToString(c.bytes);
        }
    }
}

TEST(LineReader, GivesTheLinesBeforeAFailedReadAndItsError) {
    // The lines read before the failure; what was read of the next one is
    // given as it stands, its CR its own since the input has not ended; then
    // the failure, with the system's reason.
    const std::string bytes = "one\ntwo\r\nthr\r\nfour\n";
    test_support::ScriptedSource source(bytes, [] { return 3; });
    source.FailAfter(13, EIO);
    LineReader reader(source, {}, 4);
    std::vector<Line> lines;
    std::string_view text;
    std::string_view ending;
    while (reader.Next(text, ending)) lines.push_back({std::string(text), std::string(ending), reader.HoldsNul()});
    EXPECT_EQ(lines, (std::vector<Line>{{"one", "\n", false}, {"two", "\r\n", false}, {"thr\r", "", false}}));
    EXPECT_EQ(reader.ReadError(), EIO);
    EXPECT_EQ(reader.Consumed(), 13);
    EXPECT_FALSE(reader.Next(text, ending));
}

}  // namespace
}  // namespace ombrel::ufhost
