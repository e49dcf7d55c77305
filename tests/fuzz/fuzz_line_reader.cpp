// The line reader over any bytes, in chunks of 1 to 64 bytes and reads of
// any size, perhaps failing part of the way, with or without a limit to a
// line: its lines are those of a plain split at each newline, a long one's
// pieces put together, and their texts and endings joined give back the
// bytes read, exactly.
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/scripted_source.h"
#include "tools/ufhost/io/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    constexpr std::size_t kLimits[] = {ombrel::ufhost::LineReader::kNoLimit, 1, 5, 40};
    const std::size_t limit = kLimits[data[0] / 64];
    const std::size_t mostRead = 1 + data[1] % 80;
    // Half the inputs fail a read after a number of bytes (perhaps all).
    const bool fails = (data[2] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::size_t failAfter = fails ? (data[2] >> 1) * bytes.size() / 127 : bytes.size();

    std::minstd_rand random(data[1]);
    ombrel::test_support::ScriptedSource source(bytes, [&] { return 1 + random() % mostRead; });
    if (fails) source.FailAfter(failAfter, EIO);
    ombrel::ufhost::LineReader reader(source, {}, chunk, limit);

    const std::string_view read = bytes.substr(0, failAfter);
    std::size_t at = 0;  // where the plain split's next line starts
    std::int64_t lines = 0;
    std::string_view first;
    std::string_view ending;
    std::string text;
    while (reader.Next(first, ending)) {
        ++lines;
        text = first;
        const bool held = !reader.MorePieces();
        const bool isLong = reader.Long(first);
        while (reader.MorePieces()) {
            std::string_view piece;
            reader.NextPiece(piece, ending);
            text += piece;
        }
        FUZZ_CHECK(isLong == (text.size() > limit));
        FUZZ_CHECK(at < read.size());
        // The plain split: up to the next newline, a CR before it part of
        // the ending; a CR that ends the input is an ending when the input
        // did end, not when a read failed.
        const std::size_t newline = read.find('\n', at);
        std::size_t end = newline == std::string_view::npos ? read.size() : newline;
        std::size_t endingLength = newline == std::string_view::npos ? 0 : 1;
        const bool crBefore = end > at && read[end - 1] == '\r';
        if (crBefore && (newline != std::string_view::npos || !fails)) {
            --end;
            ++endingLength;
        }
        FUZZ_CHECK(text == read.substr(at, end - at));
        FUZZ_CHECK(ending == read.substr(end, endingLength));
        FUZZ_CHECK(!held || reader.HoldsNul() == (text.find('\0') != std::string_view::npos));
        at = end + endingLength;
        FUZZ_CHECK(reader.Consumed() == static_cast<std::int64_t>(at));
        FUZZ_CHECK(reader.LinesTaken() == lines);
    }
    FUZZ_CHECK(at == read.size());
    FUZZ_CHECK(reader.ReadError() == (fails ? EIO : 0));
    FUZZ_CHECK(!reader.Next(first, ending));
    return 0;
}
