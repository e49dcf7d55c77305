// DTSTo2000 on any bytes as the string and any double as the Number. The
// string sits in a heap block of exactly its size, so AddressSanitizer sees
// any read past its terminator. The year is read as the C library reads it,
// with strtol on a copy of the first four characters, and the cutoff by the
// plain rule: none of the library's own parsing or arithmetic checks it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "functions/dts_to_2000.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/patterned_call.h"
#include "tests/support/plain_cutoff.h"

namespace {

// The first four characters, stopping at the terminator, through strtol in
// the "C" locale (a fuzz target never changes it).
std::int32_t StrtolYear(const char* text) {
    char four[5] = {};
    for (int i = 0; i < 4 && text[i] != '\0'; ++i) four[i] = text[i];
    return static_cast<std::int32_t>(std::strtol(four, nullptr, 10));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double number = 0;
    const std::size_t numberBytes = size < sizeof number ? size : sizeof number;
    std::memcpy(&number, data, numberBytes);
    const std::size_t length = size - numberBytes;

    char* text = new char[length + 1];
    std::memcpy(text, data + numberBytes, length);
    text[length] = '\0';
    const std::vector<char> before(text, text + length + 1);

    ombrel::test_support::PatternedCall call(2);
    call.SetString(1, text);
    call.SetNumber(2, number);
    call.Seal();
    const std::int32_t code = DTSTo2000(static_cast<ombrel::CallBlock*>(call.Block()));

    FUZZ_CHECK(call.FirstChangedHostByte() == -1);
    const std::int32_t year = StrtolYear(before.data());
    if (year == 0) {
        FUZZ_CHECK(code == -1);
        FUZZ_CHECK(call.ResultWord() == 0);
        FUZZ_CHECK(std::memcmp(text, before.data(), length + 1) == 0);
    } else {
        FUZZ_CHECK(code == 0);
        FUZZ_CHECK(call.ResultString() == text);
        const bool moves = ombrel::test_support::PlainYearMoves(year, number);
        // Only the century digits may change, and only from "19" to "20".
        FUZZ_CHECK(std::memcmp(text + 2, before.data() + 2, length + 1 > 2 ? length - 1 : 0) == 0 || length < 2);
        if (moves) {
            FUZZ_CHECK(before[0] == '1' && before[1] == '9' && text[0] == '2' && text[1] == '0');
        } else {
            FUZZ_CHECK(std::memcmp(text, before.data(), length + 1) == 0);
        }
    }
    delete[] text;
    return 0;
}
