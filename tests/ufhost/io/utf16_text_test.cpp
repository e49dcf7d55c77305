// UTF-16 inputs as ufhost reads and writes them: decoded to WTF-8 through
// TextSource, in reads and chunks of any size, and encoded back by
// BlockWriter, against a plain loop over the code units. Well formed or
// not (lone surrogates, half a code unit at the end), the bytes written
// back are the bytes read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/plain_wtf8.h"
#include "tests/support/scripted_source.h"
#include "tools/ufhost/io/line_reader.h"
#include "tools/ufhost/encoding/block_writer.h"
#include "tools/ufhost/encoding/text_encoding.h"
#include "tools/ufhost/encoding/text_source.h"
#include "tools/ufhost/encoding/utf16_codec.h"

namespace ombrel::ufhost {
namespace {

using Units = std::vector<std::uint16_t>;

using test_support::PlainWtf8;

// Turns code units into bytes, two for each, and adds no mark of its own: a caller that wants one
// puts kMark first in the units. 0x20AC becomes AC 20 in little-endian order and 20 AC in
// big-endian.
std::string Serialized(const Units& units, bool bigEndian) {
    std::string bytes;
    for (const std::uint16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Serialized it is FF FE or FE FF, which tells the byte order. It is not dropped in decoding: the
// text starts with it as EF BB BF, so that writing the text back gives the mark again without a
// step of its own.
constexpr std::uint16_t kMark = 0xFEFF;

// What a source gave until it stopped: `error` is the errno of a failed read, or 0 if the input
// simply ended, and `oddByte` is set only when the input ended in half a code unit.
struct Decoded {
    std::string text;
    std::optional<unsigned char> oddByte;
    int error = 0;
};

// All that a TextSource over `bytes` gives, in reads of 1 to `mostRead`
// bytes from the input and of up to `mostTaken` from the source.
Decoded DecodeAll(const std::string& bytes, std::size_t chunk, std::size_t mostRead, std::size_t mostTaken,
                  std::uint32_t seed) {
    // One seeded generator picks the sizes on both sides of the source, so a failing combination
    // fails again in the next run.
    std::mt19937 random(seed);
    test_support::ScriptedSource raw(bytes, [&] { return 1 + random() % mostRead; });
    TextSource source(raw, chunk);
    Decoded decoded;
    std::vector<char> buffer(mostTaken);
    for (;;) {
        // At least 1, since a request for no bytes could return 0 and be taken for the end of the
        // input; at most `mostTaken`, which is the buffer's size.
        const std::size_t most = 1 + random() % mostTaken;
        const long got = source.Read(buffer.data(), most);
        // Kept at once, before another call can change errno.
        if (got < 0) decoded.error = errno;
        if (got <= 0) break;
        EXPECT_LE(static_cast<std::size_t>(got), most);
        decoded.text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // Asked only after the last read: a byte left without its other half is known to be odd only
    // once the input has ended.
    decoded.oddByte = source.OddByte();
    return decoded;
}

// What BlockWriter writes of `text`, line by line, as UTF-16.
std::string WrittenBack(std::string_view text, TextEncoding encoding) {
    const test_support::ScratchFile scratch("written");
    // An empty result does not pass for a success, since the callers expect at least the mark's
    // two bytes.
    if (scratch.Stream() == nullptr) return {};
    BlockWriter writer(scratch.Stream(), false, "scratch");
    // Set before the first line, so that the mark at the start of the text is encoded like the
    // rest.
    writer.EncodeAs(encoding);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
        const std::string_view line = text.substr(0, end);
        const bool ended = line.ends_with('\n');
        // Only the newline is given as the ending; a CR before it stays in the line's text.
        // "a\r\nb" is written as "a\r" with "\n", then "b" with no ending, and must still come
        // back as the same bytes.
        writer.Line(line.substr(0, line.size() - (ended ? 1 : 0)), ended ? "\n" : "");
        text.remove_prefix(end);
    }
    // Lines the writer still holds must reach the file before its bytes are read back.
    writer.Flush();
    return scratch.Bytes();
}

// Each after a mark, which makes the input UTF-16.
struct Case {
    const char* name;
    Units units;
};

// Built at the first call and kept until the program ends, so the reference stays valid for the
// callers' loops.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"ASCII lines, LF and CR LF", {'1', '9', '5', '0', '\r', '\n', '2', '0', '\n', 'x'}},
        {"two- and three-byte characters", {0xE9, 0x20AC, 0x7FF, 0x800, 0xFFFF, 0xFFFE, '\n'}},
        {"a pair", {'a', 0xD83D, 0xDE00, 'b'}},
        {"the first and last pairs", {0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
        {"a lone high surrogate", {0xD800, 'x', '\n'}},
        {"a lone low surrogate", {0xDC00, '\n', 0xDFFF}},
        {"a high surrogate that ends the input", {'1', 0xDBFF}},
        {"two high surrogates, then a low one", {0xD800, 0xD801, 0xDC02}},
        {"a low surrogate, then a high one", {0xDC00, 0xD800}},
        {"a high surrogate before a line's end", {0xD800, '\r', '\n', 0xDC00}},
        // (After 'x': a NUL first after the mark would make UTF-32's mark.)
        {"NUL and CR code units", {'x', 0, '\r', 0x0D00, 0x0A00, '\r'}},
        {"nothing after the mark", {}},
    };
    return cases;
}

TEST(Utf16Text, DecodesAsTheCodeUnitsSayAndEncodesBackByteForByte) {
    for (const Case& c : Cases()) {
        // The mark goes into the units themselves, so it is part of both the input's bytes and the
        // expected text.
        Units units{kMark};
        units.insert(units.end(), c.units.begin(), c.units.end());
        for (const bool bigEndian : {false, true}) {
            const std::string bytes = Serialized(units, bigEndian);
            const std::string expected = PlainWtf8(units);
            // Chunks of an odd size end in the middle of a code unit, and small ones part a high
            // surrogate from its low one, so the source has to carry both over from chunk to
            // chunk.
            for (std::size_t chunk = 2; chunk <= 9; ++chunk) {
                for (const std::size_t mostRead : {1U, 3U, 64U}) {
                    // The reader takes at most 1 to 5 bytes at a time (3 for a chunk of 2, 1 for a
                    // chunk of 5), often less than one character's three or four bytes, so a
                    // character may be handed out in pieces.
                    const Decoded decoded = DecodeAll(bytes, chunk, mostRead, 1 + chunk % 5,
                                                      static_cast<std::uint32_t>(chunk * 100 + mostRead));
                    EXPECT_EQ(decoded.text, expected)
                        << c.name << (bigEndian ? ", BE" : ", LE") << ", chunk " << chunk << ", reads " << mostRead;
                    EXPECT_EQ(decoded.oddByte, std::nullopt);
                    EXPECT_EQ(decoded.error, 0);
                }
            }
            // Outside the loops over chunks, because writing depends only on the text and the byte
            // order.
            EXPECT_EQ(WrittenBack(expected, bigEndian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le), bytes)
                << c.name;
        }
    }
}

TEST(Utf16Text, RoundTripsAnyCodeUnits) {
    // Units drawn mostly from the places where the patterns change, so that
    // surrogates meet each other, and line endings, at every place of a
    // chunk and of the eight bytes read at a time.
    const std::uint16_t edges[] = {0,      '\n',   '\r',   '0',    0x7F,   0x80,   0x7FF,  0x800,
                                   0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFEFF, 0xFFFF};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // (A NUL first after the mark would make UTF-32's.)
        Units units{kMark, 'x'};
        const std::size_t size = random() % 300;
        for (std::size_t i = 0; i < size; ++i) {
            // One unit in three is any 16-bit value; the others come from the table, where
            // surrogates are frequent enough to meet both as pairs and in the wrong order.
            units.push_back(random() % 3 == 0 ? static_cast<std::uint16_t>(random()) : edges[random() % std::size(edges)]);
        }
        const bool bigEndian = round % 2 == 1;
        const std::string bytes = Serialized(units, bigEndian);
        const std::size_t chunk = 2 + random() % 40;
        const Decoded decoded = DecodeAll(bytes, chunk, 1 + random() % 50, 1 + random() % 70, random());
        // An assertion that ends the test: one failing round is enough to look into, and the
        // rounds after it would only bury its message.
        ASSERT_EQ(decoded.text, PlainWtf8(units)) << "round " << round;
        ASSERT_EQ(WrittenBack(decoded.text, bigEndian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le), bytes)
            << "round " << round;
    }
}

// The odd byte must come out through OddByte() alone, leaving the text that of the whole units
// before it, in either byte order.
TEST(Utf16Text, KeepsHalfACodeUnitThatEndsTheInputApart) {
    for (const bool bigEndian : {false, true}) {
        const Units units{kMark, '1', '9', 0xD800, '\n'};
        // The units before the half one end in a newline, in the mark itself, and in a high
        // surrogate. The last is still waiting for its low half when the input ends, and must come
        // out alone, as ED A0 BD, not be joined with the odd byte or lost.
        for (const Units& before : {units, Units{kMark}, Units{kMark, 0xD83D}}) {
            const std::string bytes = Serialized(before, bigEndian) + "\x4F";
            for (std::size_t chunk = 2; chunk <= 5; ++chunk) {
                const Decoded decoded = DecodeAll(bytes, chunk, 2, 3, static_cast<std::uint32_t>(chunk));
                EXPECT_EQ(decoded.text, PlainWtf8(before));
                EXPECT_EQ(decoded.oddByte, std::optional<unsigned char>(0x4F));
                EXPECT_EQ(decoded.error, 0);
            }
        }
    }
}

TEST(Utf16Text, HandsOutWhatWasReadBeforeAFailedReadThenItsError) {
    // A high surrogate read just before the failure comes out alone.
    const Units units{kMark, '1', '\n', '2', 0xD800, 0xDC00, 0xD801};
    const std::string bytes = Serialized(units, false);
    for (const std::size_t failAfter : {std::size_t{1}, std::size_t{7}, bytes.size()}) {
        test_support::ScriptedSource raw(bytes, [] { return 3; });
        raw.FailAfter(failAfter, EIO);
        TextSource source(raw, 4);
        std::string text;
        char buffer[5];
        long got = 0;
        while ((got = source.Read(buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
        EXPECT_EQ(got, -1);
        EXPECT_EQ(errno, EIO);
        if (failAfter == 1) {
            // Too little for a mark: bytes, as they came.
            EXPECT_EQ(text, bytes.substr(0, 1));
            EXPECT_EQ(source.Head().encoding, TextEncoding::kBytes);
            continue;
        }
        const std::size_t whole = failAfter / 2;
        EXPECT_EQ(text, PlainWtf8(Units(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(whole))));
        EXPECT_EQ(source.OddByte().has_value(), failAfter % 2 == 1);
    }
}

TEST(Utf16Text, LinesAreUtf16Lines) {
    // The line reader over the decoded text, both in small chunks: a line
    // for each U+000A, a CR U+000D before it part of its ending.
    const Units units{kMark, '1', '9', '5', '0', '\r', '\n', 0x0A0D, 0xD800, '\n', '\r', '\n', 0x0D0A, '\r'};
    for (const bool bigEndian : {false, true}) {
        const std::string bytes = Serialized(units, bigEndian);
        for (std::size_t chunk = 2; chunk <= 6; ++chunk) {
            test_support::ScriptedSource raw(bytes, [] { return 3; });
            TextSource source(raw, chunk);
            LineReader reader(source, {}, chunk);
            std::vector<std::string> lines;
            std::string_view text;
            std::string_view ending;
            while (reader.Next(text, ending)) lines.push_back(std::string(text) + "|" + std::string(ending));
            // The bar parts a line's text from its ending. The mark stays in the first line's
            // text, and its literal is closed before "1950" because a hex escape would take the
            // digits after it as its own.
            EXPECT_EQ(lines, (std::vector<std::string>{"\xEF\xBB\xBF" "1950|\r\n", PlainWtf8({0x0A0D, 0xD800}) + "|\n",
                                                       "|\r\n", PlainWtf8({0x0D0A}) + "|\r"}))
                << (bigEndian ? "BE" : "LE") << ", chunk " << chunk;
            // The last line counts too, though it ends in a CR and not in a newline.
            EXPECT_EQ(reader.LinesTaken(), 4);
        }
    }
}

// A byte that belongs to no well-formed character becomes the unit 0xDC00 plus the byte, so 0x80
// gives 0xDC80. A broken sequence is escaped byte by byte: E2 82 gives two units, not one.
TEST(Utf16Text, WritesBytesThatAreNoWtf8AsLoneSurrogates) {
    const struct {
        std::string text;
        Units units;
    } cases[] = {
        {"\x80", {0xDC80}},
        {"\xC0\x80", {0xDCC0, 0xDC80}},                    // too long a form
        {"\xE2\x82", {0xDCE2, 0xDC82}},                    // cut short
        {"\xE0\x9F\xBF", {0xDCE0, 0xDC9F, 0xDCBF}},        // too long a form
        {"\xF0\x8F\xBF\xBF", {0xDCF0, 0xDC8F, 0xDCBF, 0xDCBF}},
        {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},  // past U+10FFFF
        {"\xFFx", {0xDCFF, 'x'}},
        {"\xE2\x82\xAC\xF4\x8F\xBF\xBF", {0x20AC, 0xDBFF, 0xDFFF}},  // the largest there is
        {"\xED\xA0\x80\xED\xB0\x80", {0xD800, 0xDC00}},    // two lone ones, each as it is
    };
    for (const auto& c : cases) {
        for (const bool bigEndian : {false, true}) {
            std::string out;
            EncodeUtf16(c.text, bigEndian, out);
            // The expected units hold no mark, so EncodeUtf16 must not add one.
            EXPECT_EQ(out, Serialized(c.units, bigEndian)) << testing::PrintToString(c.text);
        }
    }
}

TEST(Utf16Text, WritesALineLongerThanASliceWhole) {
    // Three-byte characters across the writer's slices: none is cut.
    Units units{kMark};
    // Seven units make 19 bytes of text, one for the 'x' and three for each of the six others,
    // about 271,000 bytes in all. As 19 is odd, the characters do not keep the same place from one
    // slice of an even size to the next.
    for (int i = 0; i < 100000; ++i) units.push_back(i % 7 == 0 ? 'x' : 0x20AC);
    units.push_back('\n');
    // A pair on a last line without a newline: four bytes in the text, two code units again when
    // written.
    units.push_back(0xD83D);
    units.push_back(0xDE00);
    EXPECT_EQ(WrittenBack(PlainWtf8(units), TextEncoding::kUtf16Le), Serialized(units, false));
}

TEST(TextHead, TellsTheEncodingByTheMarkOrByWhereTheNulBytesAre) {
    using E = TextEncoding;
    const std::string le = Serialized({'1', '9', '5', '0', '\n'}, false);
    const std::string be = Serialized({'1', '9', '5', '0', '\n'}, true);
    const struct {
        const char* name;
        std::string head;
        E encoding;
        bool unmarked;
        E order;
        bool utf32;
    } cases[] = {
        {"UTF-16LE mark", "\xFF\xFE" + le, E::kUtf16Le, false, E::kBytes, false},
        {"UTF-16BE mark", "\xFE\xFF" + be, E::kUtf16Be, false, E::kBytes, false},
        {"a mark alone", "\xFF\xFE", E::kUtf16Le, false, E::kBytes, false},
        {"UTF-32LE mark", std::string("\xFF\xFE\0\0", 4), E::kBytes, false, E::kBytes, true},
        {"UTF-32BE mark", std::string("\0\0\xFE\xFF", 4), E::kBytes, false, E::kBytes, true},
        {"UTF-8 mark", "\xEF\xBB\xBF" "1950\n", E::kBytes, false, E::kBytes, false},
        {"UTF-8", "1950-06-15\n", E::kBytes, false, E::kBytes, false},
        {"unmarked UTF-16LE", le, E::kBytes, true, E::kUtf16Le, false},
        {"unmarked UTF-16BE", be, E::kBytes, true, E::kUtf16Be, false},
        {"unmarked UTF-16LE, half not Latin", le + Serialized({0x20AC, 0x20AC, 0x20AC, 0x20AC, 0x20AC}, false), E::kBytes,
         true, E::kUtf16Le, false},
        {"unmarked UTF-16LE, fewer than half Latin", le + Serialized(Units(6, 0x20AC), false), E::kBytes, false,
         E::kBytes, false},
        {"a NUL in UTF-8", std::string("1950\0abc\r\n2050\n", 15), E::kBytes, false, E::kBytes, false},
        {"NULs at both places", std::string("a\0\0b", 4), E::kBytes, false, E::kBytes, false},
        // The first code unit shows the order: text that starts with no NUL
        // is bytes whatever follows, so that its first bytes decide.
        {"unmarked UTF-16LE after a first unit of two bytes", "19" + le, E::kBytes, false, E::kBytes, false},
        {"unmarked UTF-16BE after a NUL character", std::string("\0\0", 2) + be, E::kBytes, false, E::kBytes, false},
        {"one byte", "\xFF", E::kBytes, false, E::kBytes, false},
        {"empty", "", E::kBytes, false, E::kBytes, false},
    };
    for (const auto& c : cases) {
        const TextHead head = ReadTextHead(c.head);
        EXPECT_EQ(head.encoding, c.encoding) << c.name;
        EXPECT_EQ(head.unmarkedUtf16, c.unmarked) << c.name;
        if (c.unmarked) {
            EXPECT_EQ(head.unmarkedOrder, c.order) << c.name;
        }
        EXPECT_EQ(head.utf32, c.utf32) << c.name;
        EXPECT_EQ(head.empty, c.head.empty()) << c.name;
    }
}

TEST(TextHead, IsDecidedOnlyWhenNoMoreBytesCouldChangeIt) {
    const std::string le = Serialized({'1', '9', '5', '0', '\n'}, false);
    const struct {
        const char* name;
        std::string start;
        bool decided;
    } cases[] = {
        {"nothing", "", false},
        {"half a UTF-16 mark", "\xFE", false},
        {"a UTF-16LE mark, which may be UTF-32's", "\xFF\xFE", false},
        {"three bytes of UTF-32LE's mark", std::string("\xFF\xFE\0", 3), false},
        {"UTF-32LE's mark", std::string("\xFF\xFE\0\0", 4), true},
        {"a UTF-16LE mark and a character", "\xFF\xFEx", true},
        {"a UTF-16BE mark", "\xFE\xFF", true},
        {"the start of UTF-32BE's mark", std::string("\0\0\xFE", 3), false},
        {"two bytes of text", "19", true},
        {"unmarked UTF-16LE", le, false},
        {"unmarked UTF-16LE, then a NUL in the low place", le + std::string("\0x", 2), true},
        {"unmarked UTF-16BE", Serialized({'1', '9'}, true), false},
        {"a head's worth of unmarked UTF-16LE", std::string(kTextHeadBytes / 2, 'x') + std::string(kTextHeadBytes / 2, '\0'), true},
    };
    for (const auto& c : cases) EXPECT_EQ(TextHeadDecided(c.start), c.decided) << c.name;
}

// However an input's bytes arrive, in pieces with a wait after each or in
// one, its start says the same: UTF-16 without a mark for a few code units,
// then text that makes it UTF-8 after all; a UTF-32 mark in two halves.
TEST(TextSource, TellsTheEncodingAlikeHoweverTheBytesArrive) {
    // A pipe that gives a piece at a time, and would then wait.
    class Pieces final : public ByteSource {
    public:
        explicit Pieces(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
        long Read(char* into, std::size_t most) override {
            if (next_ == pieces_.size()) return 0;
            const std::size_t size = std::min(most, pieces_[next_].size());
            std::memcpy(into, pieces_[next_].data(), size);
            pieces_[next_].erase(0, size);
            next_ += pieces_[next_].empty() ? 1 : 0;
            return static_cast<long>(size);
        }
        bool Ready() const override { return false; }

    private:
        std::vector<std::string> pieces_;
        std::size_t next_ = 0;
    };
    const std::string unmarked = Serialized({'1', '9', '5', '0', '\n'}, false);
    const std::string utf32 = std::string("\xFF\xFE\0\0", 4) + std::string("1\0\0\0", 4);
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        bool unmarked;
        bool utf32;
    } cases[] = {
        {"UTF-16 for a while, then bytes", {unmarked, std::string(40, 'x')}, false, false},
        {"UTF-32's mark in two halves", {utf32.substr(0, 2), utf32.substr(2)}, false, true},
        {"unmarked UTF-16 in pieces", {unmarked.substr(0, 3), unmarked.substr(3)}, true, false},
    };
    for (const auto& c : cases) {
        std::string whole;
        for (const std::string& piece : c.pieces) whole += piece;
        const TextHead once = ReadTextHead(whole);
        EXPECT_EQ(once.unmarkedUtf16, c.unmarked) << c.name;
        EXPECT_EQ(once.utf32, c.utf32) << c.name;
        Pieces pieces(c.pieces);
        TextSource source(pieces);
        source.Start();
        EXPECT_EQ(source.Head().unmarkedUtf16, c.unmarked) << c.name;
        EXPECT_EQ(source.Head().utf32, c.utf32) << c.name;
        EXPECT_EQ(source.Head().encoding, once.encoding) << c.name;
    }
}

TEST(TextSource, PassesBytesAsTheyCame) {
    std::mt19937 random(3);
    // The UTF-8 mark fixes the start, so the random bytes after it, NULs included, cannot make the
    // input look like UTF-16. The mark itself must come through as well.
    std::string bytes = "\xEF\xBB\xBF" "1950-06-15\r\n";
    for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(random());
    for (const std::size_t mostRead : {1U, 7U, 5000U}) {
        const Decoded decoded = DecodeAll(bytes, 16, mostRead, 100, static_cast<std::uint32_t>(mostRead));
        EXPECT_EQ(decoded.text, bytes);
        EXPECT_EQ(decoded.error, 0);
    }
}

TEST(TextSource, ReadsNoMoreOfItsStartThanIsThereWithoutWaiting) {
    // A pipe that has one byte at a time ready, and then none: the start is
    // two bytes, enough for a mark, and nothing more is waited for.
    class Trickle final : public ByteSource {
    public:
        long Read(char* into, std::size_t most) override {
            ++reads;
            if (most == 0 || at == text.size()) return 0;
            *into = text[at++];
            return 1;
        }
        bool Ready() const override { return false; }
        std::string text = "ab\ncd\n";
        std::size_t at = 0;
        int reads = 0;
    } trickle;
    TextSource source(trickle);
    source.Start();
    EXPECT_EQ(trickle.reads, 2);
    EXPECT_EQ(source.Head().encoding, TextEncoding::kBytes);
    LineReader reader(source, {}, 4);
    std::string_view text;
    std::string_view ending;
    ASSERT_TRUE(reader.Next(text, ending));
    EXPECT_EQ(text, "ab");
    ASSERT_TRUE(reader.Next(text, ending));
    EXPECT_EQ(text, "cd");
    EXPECT_FALSE(reader.Next(text, ending));
}

}  // namespace
}  // namespace ombrel::ufhost
