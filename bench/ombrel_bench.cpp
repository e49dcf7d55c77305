// How fast the library is, against the floor of an empty exported call and
// the fastest known integer calendar algorithms. Every measured function is
// called through a pointer, so that none is inlined into its loop. Each
// figure is the median of ten or more rounds; the ratios come from the same
// run, whose rounds of all benchmarks are interleaved at random, so that a
// change in the machine's speed during the run (common on a shared virtual
// machine) falls on each benchmark alike. Run by `make bench`; nothing here
// is a test.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/yardsticks.h"
#include "calendar/checked_day_from_ymd.h"
#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "calendar/ymd_from_day.h"
#include "records/formula_arguments.h"
#include "tools/loader/entry_points.h"
#include "tools/loader/host_call.h"
#include "tools/loader/loaded_module.h"
#include "tools/loader/module_path.h"

namespace ombrel::bench {
namespace {

using loader::HostCall;

// Every day of 1900-2099 (73,049) in a fixed shuffled order: no pattern for
// the branch predictor to learn.
const std::vector<std::int32_t>& DayStream() {
    static const std::vector<std::int32_t> days = [] {
        std::vector<std::int32_t> all;
        for (std::int32_t n = kFirstDayOf1900; n <= 2488068; ++n) all.push_back(n);
        std::mt19937 random(20261222);
        for (std::size_t i = all.size() - 1; i > 0; --i) {
            std::swap(all[i], all[random() % (i + 1)]);
        }
        return all;
    }();
    return days;
}

const std::vector<Ymd>& YmdStream() {
    static const std::vector<Ymd> dates = [] {
        std::vector<Ymd> all;
        for (const std::int32_t n : DayStream()) all.push_back(YmdFromDay(n));
        return all;
    }();
    return dates;
}

const loader::LoadedModule& Module() {
    static const loader::LoadedModule module(loader::ModuleBesideThisProgram());
    return module;
}

template <typename Entry>
Entry Export(const char* name) {
    const auto entry = Module().Find<Entry>(name);
    if (entry == nullptr) {
        std::fprintf(stderr, "bench: the module lacks %s\n", name);
        std::exit(2);
    }
    return entry;
}

// Pointers the compiler cannot see through.
using YmdFromDayFunction = Ymd (*)(DayNumber) noexcept;
using DayFromYmdFunction = DayNumber (*)(std::int16_t, std::uint16_t, std::uint16_t) noexcept;
using ToDateFunction = CivilDate (*)(std::int32_t);
using ToDaysFunction = std::int32_t (*)(std::int32_t, std::uint32_t, std::uint32_t);

YmdFromDayFunction volatile ymdFromDay = static_cast<YmdFromDayFunction>(&YmdFromDay);
DayFromYmdFunction volatile checkedDayFromYmd = &CheckedDayFromYmd;

CivilDate NeriSchneiderToDate(std::int32_t days) { return neri_schneider::ToDate(days); }
std::int32_t NeriSchneiderToDays(std::int32_t y, std::uint32_t m, std::uint32_t d) {
    return neri_schneider::ToDays(y, m, d);
}
CivilDate HinnantToDate(std::int32_t days) { return hinnant::CivilFromDays(days); }
std::int32_t HinnantToDays(std::int32_t y, std::uint32_t m, std::uint32_t d) { return hinnant::DaysFromCivil(y, m, d); }

ToDateFunction volatile neriSchneiderToDate = &NeriSchneiderToDate;
ToDaysFunction volatile neriSchneiderToDays = &NeriSchneiderToDays;
ToDateFunction volatile hinnantToDate = &HinnantToDate;
ToDaysFunction volatile hinnantToDays = &HinnantToDays;

// DateTo2000 written plainly with Neri and Schneider's integer arithmetic:
// the same record handling; every date decoded in full, the cutoff taken as
// (int)(v * 0.01) + 1900, and the moved date encoded. It knows nothing of the
// library's shortcuts.
std::int32_t OMBREL_HOST_CALL DateTo2000NeriSchneider(void* raw) {
    auto* block = static_cast<CallBlock*>(raw);
    FormulaArguments arguments{};
    if (!FetchFormulaArguments(block, arguments)) return kCallFailed;
    const DayNumber day = DateValue(arguments.first);
    const CivilDate civil = neri_schneider::ToDate(day - kUnixEpochDay);
    const std::int32_t year = civil.year < 100 ? civil.year + 1900 : civil.year;
    const std::int32_t cutoff = static_cast<std::int32_t>(NumberValue(arguments.second) * 0.01) + 1900;
    DayNumber result = day;
    if (year >= 1900 && year <= 1999 && year <= cutoff) {
        result = neri_schneider::ToDays(year + 100, civil.month, civil.day) + kUnixEpochDay;
    }
    SetDateResult(block, result);
    return kCallSucceeded;
}
loader::FormulaEntry volatile dateTo2000NeriSchneider = &DateTo2000NeriSchneider;

// The yardsticks must give the library's dates, or the comparison means nothing.
bool YardsticksAgree() {
    for (const std::int32_t n : DayStream()) {
        const Ymd ours = YmdFromDay(n);
        for (const auto& [toDate, toDays] :
             {std::pair{neriSchneiderToDate, neriSchneiderToDays}, std::pair{hinnantToDate, hinnantToDays}}) {
            const CivilDate theirs = toDate(n - kUnixEpochDay);
            if (theirs.year != ours.year || theirs.month != ours.month || theirs.day != ours.day ||
                toDays(theirs.year, theirs.month, theirs.day) + kUnixEpochDay != n) {
                std::fprintf(stderr, "bench: a yardstick disagrees at day number %d\n", n);
                return false;
            }
        }
    }
    return true;
}

// One measured operation per iteration, on the stream's items in turn.
template <typename Item, typename Operation>
void OverStream(benchmark::State& state, const std::vector<Item>& items, Operation operation) {
    std::size_t at = 0;
    for (auto _ : state) {
        operation(items[at]);
        at = at + 1 == items.size() ? 0 : at + 1;
    }
}

void YmdFromDayAlone(benchmark::State& state) {
    OverStream(state, DayStream(), [](std::int32_t n) {
        benchmark::DoNotOptimize(ymdFromDay(n));
    });
}

void CheckedDayFromYmdAlone(benchmark::State& state) {
    OverStream(state, YmdStream(),
               [](const Ymd& date) { benchmark::DoNotOptimize(checkedDayFromYmd(date.year, date.month, date.day)); });
}

void RoundTrip(benchmark::State& state) {
    OverStream(state, DayStream(), [](std::int32_t n) {
        const Ymd date = ymdFromDay(n);
        benchmark::DoNotOptimize(checkedDayFromYmd(date.year, date.month, date.day));
    });
}

template <ToDateFunction volatile* toDate, ToDaysFunction volatile* toDays>
void YardstickRoundTrip(benchmark::State& state) {
    OverStream(state, DayStream(), [](std::int32_t n) {
        const CivilDate date = (*toDate)(n - kUnixEpochDay);
        benchmark::DoNotOptimize((*toDays)(date.year, date.month, date.day));
    });
}

void DateCalls(benchmark::State& state, loader::FormulaEntry function) {
    HostCall call(2);
    call.SetNumber(2, 5000.0);
    OverStream(state, DayStream(), [&](std::int32_t n) {
        call.SetDate(1, n);
        benchmark::DoNotOptimize(function(call.Block()));
        benchmark::DoNotOptimize(call.ResultDate());
    });
}

void DateTo2000Entry(benchmark::State& state) { DateCalls(state, Export<loader::FormulaEntry>("DateTo2000")); }
void DateTo2000Yardstick(benchmark::State& state) { DateCalls(state, dateTo2000NeriSchneider); }

// Date-time strings "yyyy/mm/dd 10:30:00" whose years are drawn at random
// from first to last year, as many as there are days in the day stream's
// order of magnitude: enough that no branch predictor learns them.
constexpr std::size_t kStringCount = 65536;  // a power of two: the index wraps by a mask

std::vector<std::string> DateTimeStrings(int firstYear, int lastYear) {
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> year(firstYear, lastYear);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> day(1, 28);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kStringCount; ++i) {
        char text[32];
        static_cast<void>(std::snprintf(text, sizeof text, "%04d/%02d/%02d 10:30:00", year(random), month(random),
                                        day(random)));
        texts.emplace_back(text);
    }
    return texts;
}

// Years 1900-2099: with Number 5000 about a quarter of the strings move.
const std::vector<std::string>& TwoCenturies() {
    static const std::vector<std::string> texts = DateTimeStrings(1900, 2099);
    return texts;
}

// Years 1900-1999 only: about half move.
const std::vector<std::string>& TwentiethCentury() {
    static const std::vector<std::string> texts = DateTimeStrings(1900, 1999);
    return texts;
}

// Where a loop falls in memory moves its figure, whatever it calls: on the
// 32-bit build the empty call's loop took 2.15 ns at two placements and
// 1.58 ns at six others, in one run. So each string-call loop is measured at
// kPlacements placements, from the start of a cache line on in steps of
// kPlacementStep bytes (the padding runs once, before the loop), and the
// ratios take the fastest placement of each: none rests on the accident of
// one loop's address.
constexpr int kPlacements = 8;
constexpr int kPlacementStep = 8;

// Calls over the strings in turn, each handed over in the string record and
// its rewrite undone after the call, as the host would.
template <int Placement, typename Call>
void StringCalls(benchmark::State& state, std::vector<std::string> texts, Call call) {
    HostCall record(2);
    record.SetNumber(2, 5000.0);
    std::size_t at = 0;
    asm volatile(".p2align 6\n\t.nops %c0" ::"i"(Placement * kPlacementStep));
    for (auto _ : state) {
        char* text = texts[at].data();
        const char first = text[0];
        const char second = text[1];
        record.SetString(1, text);
        benchmark::DoNotOptimize(call(record.Block()));
        text[0] = first;
        text[1] = second;
        at = (at + 1) & (kStringCount - 1);
    }
}

// The floor: an exported call that does nothing, with the same records
// prepared and restored around it as for DTSTo2000.
template <int Placement>
struct EmptyCall {
    static void Run(benchmark::State& state) {
        const auto initialize = Export<loader::LifecycleEntry>("UFInitialize");
        StringCalls<Placement>(state, TwoCenturies(), [initialize](void*) { return initialize(); });
    }
};

template <int Placement>
void DTSTo2000Calls(benchmark::State& state, const std::vector<std::string>& texts) {
    const auto dtsTo2000 = Export<loader::FormulaEntry>("DTSTo2000");
    StringCalls<Placement>(state, texts, [dtsTo2000](void* block) { return dtsTo2000(block); });
}

template <int Placement>
struct DTSTo2000TwoCenturies {
    static void Run(benchmark::State& state) { DTSTo2000Calls<Placement>(state, TwoCenturies()); }
};

template <int Placement>
struct DTSTo2000TwentiethCentury {
    static void Run(benchmark::State& state) { DTSTo2000Calls<Placement>(state, TwentiethCentury()); }
};

// The name of a benchmark at one placement of its loop.
std::string AtPlacement(const std::string& name, int placement) {
    return name + ", loop at +" + std::to_string(placement * kPlacementStep);
}

// Starting and ending one job while `jobs` others are registered: both walk
// the list, so the cost grows with it.
void JobStartAndEnd(benchmark::State& state) {
    const auto start = Export<loader::JobEntry>("UFStartJob");
    const auto end = Export<loader::JobEntry>("UFEndJob");
    const auto jobs = static_cast<std::uint32_t>(state.range(0));
    // Registering n jobs walks the list n times, so the open jobs are kept
    // from one round to the next and only grown or shrunk to the count asked.
    static std::uint32_t open = 0;
    while (open < jobs) start(++open);
    while (open > jobs) end(open--);  // the newest is at the head: found at once
    for (auto _ : state) {
        start(jobs + 1);
        end(jobs + 1);
    }
}

// Keeps each benchmark's median time per iteration, for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace
}  // namespace ombrel::bench

int main(int argc, char** argv) {
    using namespace ombrel::bench;
    if (!YardsticksAgree()) return 1;
    constexpr int kRounds = 12;
    const auto add = [](const char* name, void (*function)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(name, function)->Repetitions(kRounds)->MinTime(0.1)->ReportAggregatesOnly(true);
    };
    // One benchmark per placement of a string-call loop, named by it.
    const auto addPlaced = [&add]<template <int> typename Benchmark, std::size_t... placements>(
                               const char* name, std::index_sequence<placements...>) {
        (add(AtPlacement(name, placements).c_str(), &Benchmark<placements>::Run), ...);
    };
    addPlaced.operator()<EmptyCall>("empty exported call", std::make_index_sequence<kPlacements>());
    add("YmdFromDay", YmdFromDayAlone);
    add("CheckedDayFromYmd", CheckedDayFromYmdAlone);
    add("round trip", RoundTrip);
    add("round trip, Neri-Schneider", YardstickRoundTrip<&neriSchneiderToDate, &neriSchneiderToDays>);
    add("round trip, Hinnant", YardstickRoundTrip<&hinnantToDate, &hinnantToDays>);
    add("DateTo2000", DateTo2000Entry);
    add("DateTo2000, Neri-Schneider", DateTo2000Yardstick);
    addPlaced.operator()<DTSTo2000TwoCenturies>("DTSTo2000, 1900-2099", std::make_index_sequence<kPlacements>());
    addPlaced.operator()<DTSTo2000TwentiethCentury>("DTSTo2000, 19yy", std::make_index_sequence<kPlacements>());
    add("UFStartJob+UFEndJob", JobStartAndEnd)->Arg(10)->Arg(1000)->Arg(100000);

    // Interleaving first; the command line may still turn it off.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& m = reporter.medians;
    struct Ratio {
        const char* what;
        std::string over;
        std::string under;
        double goal;
    };
    // The 32-bit Linux module is position-independent, and reaches its
    // tables through a register it must first set up: its string function
    // is held to 3.0 times the empty call, the others' to 2.0.
#if defined(__i386__)
    constexpr double kStringGoal = 3.0;
#else
    constexpr double kStringGoal = 2.0;
#endif
    const Ratio kRatios[] = {
        {"DateTo2000 / its Neri-Schneider form", "DateTo2000", "DateTo2000, Neri-Schneider", 1.0},
        {"DTSTo2000, 1900-2099 / empty exported call", "DTSTo2000, 1900-2099", "empty exported call", kStringGoal},
        {"DTSTo2000, 19yy / empty exported call", "DTSTo2000, 19yy", "empty exported call", kStringGoal},
        {"DateTo2000 / empty exported call", "DateTo2000", "empty exported call", 0},
        // The formula functions no longer decode: the round trip has no goal.
        {"round trip / Neri-Schneider round trip", "round trip", "round trip, Neri-Schneider", 0},
        {"round trip / Hinnant round trip", "round trip", "round trip, Hinnant", 0},
        {"jobs: 1000 open / 10 open", "UFStartJob+UFEndJob/1000", "UFStartJob+UFEndJob/10", 0},
        {"jobs: 100000 open / 1000 open", "UFStartJob+UFEndJob/100000", "UFStartJob+UFEndJob/1000", 0},
    };
    // A benchmark's median, or for one measured at several placements the
    // fastest of their medians; 0 when it was filtered out.
    const auto median = [&m](const std::string& name) {
        if (m.count(name) != 0) return m[name];
        double fastest = 0;
        for (int placement = 0; placement < kPlacements; ++placement) {
            const auto found = m.find(AtPlacement(name, placement));
            if (found != m.end() && (fastest == 0 || found->second < fastest)) fastest = found->second;
        }
        return fastest;
    };
    std::printf("\n%-42s %8s %8s\n", "ratio of medians (" OMBREL_BENCH_BUILD ")", "measured", "goal");
    std::printf("(a string-call loop's figure is the fastest of its %d placements)\n", kPlacements);
    for (const Ratio& ratio : kRatios) {
        const double over = median(ratio.over);
        const double under = median(ratio.under);
        if (over == 0 || under == 0) continue;  // filtered out
        const double value = over / under;
        if (ratio.goal > 0) {
            std::printf("%-42s %8.2f %8.2f %s\n", ratio.what, value, ratio.goal, value <= ratio.goal ? "met" : "MISSED");
        } else {
            std::printf("%-42s %8.2f %8s\n", ratio.what, value, "-");
        }
    }
    return 0;
}
