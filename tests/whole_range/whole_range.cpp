// Runs DateTo2000, through the loaded module's exported entry point, for
// every 32-bit day number with each of a fixed set of Numbers, and YmdFromDay
// for every day number, and prints digests of the results by block. Each
// DateTo2000 result must equal the one that the rule's steps give with the
// calendar's formula (tests/support/formula_date_to_2000.h), or the program
// stops with the first that differs. The digests of all builds must agree;
// tests/whole_range/run-whole-range runs the builds side by side and
// compares them.
//
//   whole_range blocks FIRST COUNT   digests and move counts of blocks FIRST..
//   whole_range dump BLOCK           every result of one block, a line each
//   whole_range expected-moves       how many dates each Number must move,
//                                    counted from the calendar's rules alone
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "calendar/day_number.h"
#include "calendar/ymd_from_day.h"
#include "tests/support/formula_date_to_2000.h"
#include "tests/support/plain_calendar.h"
#include "tests/support/plain_cutoff.h"
#include "tools/loader/entry_points.h"
#include "tools/loader/host_call.h"
#include "tools/loader/loaded_module.h"
#include "tools/loader/module_path.h"

namespace {

using ombrel::loader::FormulaEntry;
using ombrel::loader::HostCall;

// 2^32 day numbers in 4096 blocks of 2^20; block 0 starts at INT32_MIN.
constexpr int kBlockBits = 20;
constexpr std::int64_t kBlockSize = std::int64_t{1} << kBlockBits;
constexpr int kBlocks = 1 << (32 - kBlockBits);

constexpr double kNumbers[] = {5000.0, 9900.0, 0.0, -100.0, std::numeric_limits<double>::quiet_NaN()};
constexpr int kNumberCount = sizeof kNumbers / sizeof kNumbers[0];

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// FNV-1a over whole values, with the high half folded back in so that the
// low bits depend on every bit of every value.
std::uint64_t Mix(std::uint64_t digest, std::uint64_t value) {
    const std::uint64_t product = (digest ^ value) * kFnvPrime;
    return product ^ (product >> 32);
}

std::int32_t DayOf(int block, std::int64_t i) {
    return static_cast<std::int32_t>(std::numeric_limits<std::int32_t>::min() + block * kBlockSize + i);
}

std::uint64_t PackedYmd(std::int32_t dayNumber) {
    const ombrel::Ymd date = ombrel::YmdFromDay(dayNumber);
    return (std::uint64_t{static_cast<std::uint16_t>(date.year)} << 32) | (std::uint64_t{date.month} << 16) | date.day;
}

struct Module {
    ombrel::loader::LoadedModule loaded{ombrel::loader::ModuleBesideThisProgram()};
    FormulaEntry dateTo2000 = loaded.Find<FormulaEntry>("DateTo2000");
};

// Works through a block in batches: first the decodes, which are independent
// of each other and so overlap in the processor, then each Number's calls
// over the same batch, so that each record stays in use for a while.
int Blocks(const Module& module, int first, int count) {
    constexpr int kBatch = 4096;
    std::vector<HostCall> calls;
    for (const double number : kNumbers) {
        calls.emplace_back(2);
        calls.back().SetNumber(2, number);
    }
    std::int32_t plainCutoffs[kNumberCount];
    for (int k = 0; k < kNumberCount; ++k) plainCutoffs[k] = ombrel::test_support::PlainCutoffYear(kNumbers[k]);
    static std::uint64_t decoded[kBatch];
    static std::vector<ombrel::test_support::FormulaDate> formula;
    for (int block = first; block < first + count && block < kBlocks; ++block) {
        std::uint64_t ymdDigest = kFnvOffset;
        std::uint64_t digests[kNumberCount];
        std::int64_t moved[kNumberCount] = {};
        for (auto& digest : digests) digest = kFnvOffset;
        for (std::int64_t start = 0; start < kBlockSize; start += kBatch) {
            for (int i = 0; i < kBatch; ++i) decoded[i] = PackedYmd(DayOf(block, start + i));
            for (int i = 0; i < kBatch; ++i) ymdDigest = Mix(ymdDigest, decoded[i]);
            formula.clear();
            for (int i = 0; i < kBatch; ++i) formula.emplace_back(DayOf(block, start + i));
            for (int k = 0; k < kNumberCount; ++k) {
                HostCall& call = calls[k];
                std::uint64_t digest = digests[k];
                std::int64_t movedHere = 0;
                for (int i = 0; i < kBatch; ++i) {
                    const std::int32_t date = DayOf(block, start + i);
                    call.SetDate(1, date);
                    if (module.dateTo2000(call.Block()) != 0) {
                        std::fprintf(stderr, "whole_range: DateTo2000 failed for %" PRId32 "\n", date);
                        return 1;
                    }
                    const std::int32_t result = call.ResultDate();
                    const std::int32_t expected = formula[static_cast<std::size_t>(i)].Under(plainCutoffs[k]);
                    if (result != expected) {
                        std::fprintf(stderr, "whole_range: DateTo2000(%" PRId32 ", %g) is %" PRId32
                                     ", by the formula %" PRId32 "\n", date, kNumbers[k], result, expected);
                        return 1;
                    }
                    digest = Mix(digest, static_cast<std::uint32_t>(result));
                    movedHere += result != date ? 1 : 0;
                }
                digests[k] = digest;
                moved[k] += movedHere;
            }
        }
        std::printf("%d %016" PRIx64, block, ymdDigest);
        for (const std::uint64_t digest : digests) std::printf(" %016" PRIx64, digest);
        for (const std::int64_t moves : moved) std::printf(" %" PRId64, moves);
        std::printf("\n");
    }
    return 0;
}

int Dump(const Module& module, int block) {
    HostCall call(2);
    for (std::int64_t i = 0; i < kBlockSize; ++i) {
        const std::int32_t date = DayOf(block, i);
        std::printf("%" PRId32 " %012" PRIx64, date, PackedYmd(date));
        for (const double number : kNumbers) {
            call.SetDate(1, date);
            call.SetNumber(2, number);
            module.dateTo2000(call.Block());
            std::printf(" %" PRId32, call.ResultDate());
        }
        std::printf("\n");
    }
    return 0;
}

// A Number moves every date of 1900 to its cutoff year, and of the years 1
// to (cutoff - 1900), which read as 1901 onwards.
int ExpectedMoves() {
    using ombrel::test_support::PlainDaysInYear;
    for (const double number : kNumbers) {
        // No cutoff (NaN) is below every year.
        const int cutoff = ombrel::test_support::PlainCutoffYear(number);
        std::int64_t count = 0;
        for (int year = 1900; year <= cutoff && year <= 1999; ++year) count += PlainDaysInYear(year);
        for (int year = 1; year <= cutoff - 1900 && year <= 99; ++year) count += PlainDaysInYear(year);
        std::printf(" %" PRId64, count);
    }
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);  // the same bytes as the other builds print
#endif
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "expected-moves") return ExpectedMoves();
    const Module module;
    if (module.dateTo2000 == nullptr) {
        std::fprintf(stderr, "whole_range: cannot load DateTo2000 from %s\n",
                     ombrel::loader::ModuleBesideThisProgram().c_str());
        return 2;
    }
    if (mode == "blocks" && argc == 4) return Blocks(module, std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "dump" && argc == 3) return Dump(module, std::atoi(argv[2]));
    std::fprintf(stderr, "usage: whole_range blocks FIRST COUNT | dump BLOCK | expected-moves\n");
    return 2;
}
