// An input's text through TextSource and the line reader, in chunks of 2 to
// 65 bytes and reads of any size, after a UTF-16LE mark, a UTF-16BE mark or
// none: its lines joined are the plain code-unit loop's WTF-8 (for bytes,
// the bytes themselves), and encoded back, with half a code unit that ends
// the input, they give back every byte read. The encoder also takes any
// bytes at all.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tests/support/plain_wtf8.h"
#include "tests/support/scripted_source.h"
#include "tools/ufhost/io/line_reader.h"
#include "tools/ufhost/encoding/text_source.h"
#include "tools/ufhost/encoding/utf16_codec.h"

namespace {

// The input's code units, in the byte order of its mark, as the plain
// reference decodes them; a last odd byte is no unit.
std::string PlainWtf8(std::string_view bytes, bool bigEndian) {
    std::vector<std::uint16_t> units;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units.push_back(static_cast<std::uint16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return ombrel::test_support::PlainWtf8(units);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t chunk = 2 + data[0] % 64;
    const std::size_t mostRead = 1 + data[1] % 80;
    const int mark = data[2] % 3;
    std::string bytes = mark == 0 ? "\xFF\xFE" : mark == 1 ? "\xFE\xFF" : "";
    bytes.append(reinterpret_cast<const char*>(data + 3), size - 3);

    std::minstd_rand random(data[1]);
    ombrel::test_support::ScriptedSource raw(bytes, [&] { return 1 + random() % mostRead; });
    ombrel::ufhost::TextSource source(raw, chunk);
    ombrel::ufhost::LineReader reader(source, {}, chunk);
    std::string joined;
    std::string_view text;
    std::string_view ending;
    while (reader.Next(text, ending)) {
        FUZZ_CHECK(text.find('\n') == std::string_view::npos);
        joined.append(text);
        joined.append(ending);
    }
    FUZZ_CHECK(reader.ReadError() == 0);

    using ombrel::ufhost::TextEncoding;
    const TextEncoding encoding = source.Head().encoding;
    if (encoding == TextEncoding::kBytes) {
        FUZZ_CHECK(joined == bytes);
        FUZZ_CHECK(!source.OddByte());
    } else {
        const bool bigEndian = encoding == TextEncoding::kUtf16Be;
        FUZZ_CHECK(joined == PlainWtf8(bytes, bigEndian));
        std::string back;
        ombrel::ufhost::EncodeUtf16(joined, bigEndian, back);
        if (const auto odd = source.OddByte()) back += static_cast<char>(*odd);
        FUZZ_CHECK(back == bytes);
    }
    // Any bytes at all encode, two bytes for each unit of at most four bytes.
    std::string any;
    ombrel::ufhost::EncodeUtf16(bytes, data[2] % 2 == 1, any);
    FUZZ_CHECK(any.size() % 2 == 0 && any.size() <= 2 * bytes.size());
    return 0;
}
