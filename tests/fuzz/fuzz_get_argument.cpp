// GetArgument over chains of any length, cut anywhere, for any n.
#include <cstdint>
#include <cstring>

#include "records/call_records.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/patterned_call.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[4] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    const int length = bytes[0] % 64;
    std::uint16_t n = 0;
    std::memcpy(&n, bytes + 1, sizeof n);
    const int cut = bytes[3] % 65;  // the chain ends after record `cut`, when that is within it

    ombrel::test_support::PatternedCall call(length);
    int reachable = length;
    if (cut >= 1 && cut < length) {
        call.EndChainAt(cut);
        reachable = cut;
    }
    call.Seal();
    const ombrel::ArgRecord* found = ombrel::GetArgument(static_cast<const ombrel::CallBlock*>(call.Block()), n);
    if (n >= 1 && n <= reachable) {
        FUZZ_CHECK(found == call.Argument(n));
    } else {
        FUZZ_CHECK(found == nullptr);
    }
    FUZZ_CHECK(call.FirstChangedHostByte() == -1);
    FUZZ_CHECK(call.ResultUntouched());
    return 0;
}
