// The formula functions run on the host's thread, under whatever SSE control
// and status word (MXCSR) the host's process has set up: any rounding mode,
// flush-to-zero and denormals-are-zero on or off, any exception unmasked,
// flags already raised. Under every such environment each call must give the
// result it gives under the default, trap nothing, and hand the caller's
// MXCSR back bit for bit, flags included.
//
// A trap is caught and counted, so that a failing call reports instead of
// killing the test program: natively a SIGFPE handler jumps back out of the
// call; on Windows a vectored exception handler masks the exceptions in the
// trapped context and lets the instruction run again.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <csetjmp>
#include <csignal>
#endif

#include "tests/module/built_module.h"
#include "tests/support/patterned_call.h"
#include "tools/loader/entry_points.h"

namespace ombrel {
namespace {

using loader::FormulaEntry;
using test_support::PatternedCall;

// MXCSR fields.
constexpr std::uint32_t kDefaultCsr = 0x1F80;  // all six masked, round to nearest
constexpr std::uint32_t kAllFlags = 0x003F;
constexpr std::uint32_t kDenormalsAreZero = 0x0040;
constexpr std::uint32_t kAllMasks = 0x1F80;
constexpr std::uint32_t kRoundDown = 0x2000;
constexpr std::uint32_t kRoundUp = 0x4000;
constexpr std::uint32_t kRoundTowardZero = 0x6000;
constexpr std::uint32_t kFlushToZero = 0x8000;

struct Environment {
    const char* name;
    std::uint32_t csr;
};

constexpr Environment kEnvironments[] = {
    {"default", kDefaultCsr},
    {"invalid, divide-by-zero and overflow unmasked", 0x1900},
    {"round down", kDefaultCsr | kRoundDown},
    {"round up", kDefaultCsr | kRoundUp},
    {"round toward zero", kDefaultCsr | kRoundTowardZero},
    {"flush-to-zero and denormals-are-zero", kDefaultCsr | kFlushToZero | kDenormalsAreZero},
    {"all six unmasked", 0x0000},
    {"all flags already raised", kDefaultCsr | kAllFlags},
    {"unmasked, toward zero, FTZ and DAZ", kRoundTowardZero | kFlushToZero | kDenormalsAreZero},
    {"unmasked, round up, flags raised", kRoundUp | kAllFlags},
};

constexpr double Bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Numbers that reach every path of the cutoff: ordinary values, a value on
// either side of a truncation boundary, NaNs of both kinds and signs, the
// infinities, denormals, and magnitudes whose low 32 bits wrap.
const double kQuietNaN = Bits(0x7FF8000000000000);
const double kNegativeQuietNaN = Bits(0xFFF8000000000000);
const double kSignallingNaN = Bits(0x7FF0000000000001);
const double kNegativeSignallingNaN = Bits(0xFFF4000000000000);
const double kInfinity = Bits(0x7FF0000000000000);
const double kNegativeInfinity = Bits(0xFFF0000000000000);
const double kSmallestDenormal = Bits(0x0000000000000001);
const double kLargestDenormal = Bits(0x000FFFFFFFFFFFFF);
const double kNegativeDenormal = Bits(0x8000000000000001);
// (2^32 + 50) * 100: the truncated formula value is 2^32 + 50, whose low 32
// bits give the cutoff 1950.
constexpr double kWrapsTo1950 = 429496734600.0;
// 2^31 * 100: the formula value's low 32 bits are INT32_MIN, a cutoff far below 1900.
constexpr double kWrapsNegative = 214748364800.0;
// 1e300: a multiple of 2^32, so the cutoff is 1900.
constexpr double kHuge = 1e300;

struct DateCase {
    std::int32_t date;
    double number;
    std::int32_t expected;
};

// 15 June 1950 is 2433447, and 15 June 2050 is 2469972; 1 March 1900 is
// 2415079 and 1 March 2000 is 2451604; 15 June 1900 is 2415185, 15 June 2000
// is 2451710; 15 June 50 is 1739485.
const DateCase kDateCases[] = {
    {2433447, 5000.0, 2469972},
    {2415079, 5000.0, 2451604},  // decodes wrongly when the decode rounds the wrong way
    {1739485, 5000.0, 2469972},
    {2433447, 4999.0, 2433447},
    {2433447, 9900.0, 2469972},
    {2433447, kQuietNaN, 2433447},
    {2433447, kNegativeQuietNaN, 2433447},
    {2433447, kSignallingNaN, 2433447},
    {2433447, kNegativeSignallingNaN, 2433447},
    {2433447, kInfinity, 2433447},
    {2433447, kNegativeInfinity, 2433447},
    {2415185, kSmallestDenormal, 2451710},
    {2415185, kLargestDenormal, 2451710},
    {2415185, kNegativeDenormal, 2451710},
    {2433447, kWrapsTo1950, 2469972},
    {2433448, kWrapsTo1950 - 100.0, 2433448},  // 16 June 1950, cutoff 1949
    {2415185, kWrapsNegative, 2415185},
    {2415185, kHuge, 2451710},
    {2415185, -kHuge, 2451710},
    {2415185, -100.0, 2415185},
    {2415185, -99.0, 2451710},
    {INT32_MIN, 5000.0, INT32_MIN},
    {INT32_MAX, 5000.0, INT32_MAX},
    {2488068, 5000.0, 2488068},
};

struct StringCase {
    const char* text;
    double number;
    std::int32_t status;
    const char* expected;  // the buffer afterwards
};

const StringCase kStringCases[] = {
    {"1950/06/15 10:30:00", 5000.0, 0, "2050/06/15 10:30:00"},
    {"1951/01/01", 5000.0, 0, "1951/01/01"},
    {"1950/06/15", kQuietNaN, 0, "1950/06/15"},
    {"1950/06/15", kSignallingNaN, 0, "1950/06/15"},
    {"1950/06/15", kNegativeSignallingNaN, 0, "1950/06/15"},
    {"1950/06/15", kNegativeInfinity, 0, "1950/06/15"},
    {"1900/06/15", kSmallestDenormal, 0, "2000/06/15"},
    {"1950/06/15", kWrapsTo1950, 0, "2050/06/15"},
    {"1900/06/15", kWrapsNegative, 0, "1900/06/15"},
    {"1999/12/31", kHuge, 0, "1999/12/31"},
    {"Dec 31, 1950", 5000.0, -1, "Dec 31, 1950"},
    {"Dec 31, 1950", kSignallingNaN, -1, "Dec 31, 1950"},
};

// Trap catching.
int g_traps = 0;

#if defined(_WIN32)
LONG CALLBACK CountAndMask(EXCEPTION_POINTERS* exception) {
    switch (exception->ExceptionRecord->ExceptionCode) {
        case STATUS_FLOAT_MULTIPLE_TRAPS:
        case STATUS_FLOAT_MULTIPLE_FAULTS:
        case STATUS_FLOAT_INVALID_OPERATION:
        case STATUS_FLOAT_DIVIDE_BY_ZERO:
        case STATUS_FLOAT_OVERFLOW:
        case STATUS_FLOAT_UNDERFLOW:
        case STATUS_FLOAT_INEXACT_RESULT:
        case STATUS_FLOAT_DENORMAL_OPERAND: {
            ++g_traps;
            // The FXSAVE image: MXCSR at byte 24.
            CONTEXT* context = exception->ContextRecord;
            std::uint32_t csr = 0;
            std::memcpy(&csr, context->ExtendedRegisters + 24, sizeof csr);
            csr |= kAllMasks;
            std::memcpy(context->ExtendedRegisters + 24, &csr, sizeof csr);
            return EXCEPTION_CONTINUE_EXECUTION;
        }
        default:
            return EXCEPTION_CONTINUE_SEARCH;
    }
}

class TrapCatcher {
public:
    TrapCatcher() : handler_(AddVectoredExceptionHandler(1, CountAndMask)) {}
    TrapCatcher(const TrapCatcher&) = delete;
    TrapCatcher& operator=(const TrapCatcher&) = delete;
    ~TrapCatcher() { RemoveVectoredExceptionHandler(handler_); }
    bool Installed() const { return handler_ != nullptr; }

    // Runs the call under `csr`; returns its status and, in *after, the MXCSR
    // it left.
    std::int32_t Call(FormulaEntry function, void* block, std::uint32_t csr, std::uint32_t* after) {
        _mm_setcsr(csr);
        const std::int32_t status = function(block);
        *after = _mm_getcsr();
        _mm_setcsr(kDefaultCsr);
        return status;
    }

private:
    void* handler_;
};
#else
sigjmp_buf g_escape;

void CountAndEscape(int /*signal*/) {
    ++g_traps;
    siglongjmp(g_escape, 1);
}

class TrapCatcher {
public:
    TrapCatcher() {
        struct sigaction action {};
        action.sa_handler = CountAndEscape;
        sigemptyset(&action.sa_mask);
        installed_ = sigaction(SIGFPE, &action, &previous_) == 0;
    }
    TrapCatcher(const TrapCatcher&) = delete;
    TrapCatcher& operator=(const TrapCatcher&) = delete;
    ~TrapCatcher() { sigaction(SIGFPE, &previous_, nullptr); }
    bool Installed() const { return installed_; }

    // As on Windows; a trapped call gives the status 99 and the MXCSR it had
    // when it trapped.
    std::int32_t Call(FormulaEntry function, void* block, std::uint32_t csr, std::uint32_t* after) {
        volatile std::int32_t status = 99;
        if (sigsetjmp(g_escape, 1) == 0) {
            _mm_setcsr(csr);
            status = function(block);
        }
        *after = _mm_getcsr();
        _mm_setcsr(kDefaultCsr);
        return status;
    }

private:
    struct sigaction previous_ {};
    bool installed_ = false;
};
#endif

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

class FloatingPointEnvironment : public test_support::BuiltModule {
protected:
    void SetUp() override {
        BuiltModule::SetUp();
        ASSERT_TRUE(catcher_.Installed());
        g_traps = 0;
    }

    // Calls the function on a sealed call under the environment, and checks
    // what holds for every call: nothing trapped, the caller's MXCSR came
    // back as it was, no byte of the host's but the result slot changed.
    // Returns the status.
    std::int32_t CallUnder(const Environment& environment, FormulaEntry function, PatternedCall& call,
                           const std::string& what) {
        call.Seal();
        const int trapsBefore = g_traps;
        std::uint32_t after = 0;
        const std::int32_t status = catcher_.Call(function, call.Block(), environment.csr, &after);
        EXPECT_EQ(g_traps, trapsBefore) << what << ": trapped";
        EXPECT_EQ(Hex(after), Hex(environment.csr)) << what << ": the caller's MXCSR changed";
        EXPECT_EQ(call.FirstChangedHostByte(), -1) << what;
        return status;
    }

    TrapCatcher catcher_;
};

TEST_F(FloatingPointEnvironment, DateTo2000GivesTheSameDateAndLeavesTheCallersStateAlone) {
    const auto dateTo2000 = module_.Find<FormulaEntry>("DateTo2000");
    ASSERT_NE(dateTo2000, nullptr);
    for (const Environment& environment : kEnvironments) {
        for (const DateCase& c : kDateCases) {
            const std::string what = std::string(environment.name) + ": date " + std::to_string(c.date) +
                                     ", Number " + Hex(std::bit_cast<std::uint64_t>(c.number));
            PatternedCall call(2);
            call.SetDate(1, c.date);
            call.SetNumber(2, c.number);
            EXPECT_EQ(CallUnder(environment, dateTo2000, call, what), 0) << what;
            EXPECT_EQ(call.ResultDate(), c.expected) << what;
        }
    }
}

TEST_F(FloatingPointEnvironment, DTSTo2000GivesTheSameStringAndLeavesTheCallersStateAlone) {
    const auto dtsTo2000 = module_.Find<FormulaEntry>("DTSTo2000");
    ASSERT_NE(dtsTo2000, nullptr);
    for (const Environment& environment : kEnvironments) {
        for (const StringCase& c : kStringCases) {
            const std::string what = std::string(environment.name) + ": \"" + c.text + "\", Number " +
                                     Hex(std::bit_cast<std::uint64_t>(c.number));
            std::string text = c.text;
            PatternedCall call(2);
            call.SetString(1, text.data());
            call.SetNumber(2, c.number);
            EXPECT_EQ(CallUnder(environment, dtsTo2000, call, what), c.status) << what;
            EXPECT_EQ(text, c.expected) << what;
            if (c.status == 0) {
                EXPECT_EQ(call.ResultString(), text.data()) << what;
            } else {
                EXPECT_EQ(call.ResultWord(), 0u) << what;
            }
        }
    }
}

}  // namespace
}  // namespace ombrel
