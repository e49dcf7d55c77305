// ufhost scan over random files of a few thousand values: every count it
// gives against the values' years as the test chose them, and "moves" also
// against what map, with the module, moves for the same Number.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/plain_cutoff.h"
#include "tests/ufhost/commands/module_session_suite.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/commands/map_command.h"
#include "tools/ufhost/commands/scan_command.h"

namespace ombrel::ufhost {
namespace {

using test_support::PlainYearMoves;
using test_support::ReadAll;

// The integers of a JSON key's array, or its single integer.
std::vector<std::int64_t> JsonIntegers(const std::string& json, const std::string& key) {
    std::vector<std::int64_t> numbers;
    std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return numbers;
    at += key.size() + 3;
    const bool array = json[at] == '[';
    if (array) ++at;
    do {
        numbers.push_back(std::stoll(json.substr(at)));
        at = json.find_first_of(",]}", at);
    } while (array && json[at++] == ',');
    return numbers;
}

unsigned Below(std::mt19937& random, unsigned bound) { return static_cast<unsigned>(random() % bound); }

// The facts the test knows of the file it wrote.
struct Known {
    std::int64_t values = 0;
    std::int64_t empty = 0;
    std::int64_t failed = 0;
    std::int64_t outside = 0;
    std::vector<int> years;  // of the values that have one, as the functions see them
};

class ScanMoves : public ModuleSessionSuite {
protected:
    std::string Scan(bool strings) const {
        ScanOptions options;
        options.files = {InputPath()};
        options.strings = strings;
        options.json = true;
        const test_support::ScratchFile out("out");
        const test_support::ScratchFile errors("errors");
        EXPECT_EQ(RunScan(options, DateFormat::Iso(), out.Stream(), errors.Stream()), 0);
        return out.Bytes();
    }
    // How many lines map changes with this Number.
    std::int64_t MovedByMap(const std::string& function, int number, const std::string& input) const {
        MapOptions options;
        options.function = function;
        options.number = std::to_string(number);
        options.files = {InputPath()};
        options.quiet = true;
        const test_support::ScratchFile out("out");
        const test_support::ScratchFile errors("errors");
        static_cast<void>(RunMap(Session(), options, DateFormat::Iso(), out.Stream(), errors.Stream()));
        const std::string output = out.Bytes();
        std::int64_t moved = 0;
        std::size_t a = 0;
        std::size_t b = 0;
        while (a < input.size() && b < output.size()) {
            const std::size_t endA = input.find('\n', a);
            const std::size_t endB = output.find('\n', b);
            moved += input.compare(a, endA - a, output, b, endB - b) != 0 ? 1 : 0;
            a = endA + 1;
            b = endB + 1;
        }
        return moved;
    }

    void CheckAgainst(const Known& known, const std::string& json) const {
        EXPECT_EQ(JsonIntegers(json, "values"), std::vector<std::int64_t>{known.values});
        EXPECT_EQ(JsonIntegers(json, "empty"), std::vector<std::int64_t>{known.empty});
        EXPECT_EQ(JsonIntegers(json, "failed"), std::vector<std::int64_t>{known.failed});
        EXPECT_EQ(JsonIntegers(json, "outside"), std::vector<std::int64_t>{known.outside});
        const std::vector<std::int64_t> moves = JsonIntegers(json, "moves");
        ASSERT_EQ(moves.size(), 100U);
        for (int k = 0; k < 100; ++k) {
            std::int64_t count = 0;
            for (const int year : known.years) count += PlainYearMoves(year, k * 100.0) ? 1 : 0;
            EXPECT_EQ(moves[static_cast<std::size_t>(k)], count) << "Number " << k;
        }
    }

};

// A file of 4,000 values: a blank one now and then, one that fails, and
// otherwise the text `value(year)` makes, its year as the functions see it
// noted.
template <typename Value>
std::string RandomFile(std::mt19937& random, const std::string& blank, const std::string& failing, Known& known,
                       const Value& value) {
    std::string input;
    for (int i = 0; i < 4000; ++i) {
        ++known.values;
        const unsigned pick = Below(random, 20);
        if (pick == 0) {
            input += blank;
            ++known.empty;
        } else if (pick == 1) {
            input += failing;
            ++known.failed;
        } else {
            int year = 0;
            input += value(pick, year);
            if (year < 1900 || year > 1999) ++known.outside;
            known.years.push_back(year);
        }
    }
    return input;
}

TEST_F(ScanMoves, DatesAgainstTheirYearsAndMap) {
    std::mt19937 random(11);
    Known known;
    const std::string input = RandomFile(random, " \n", "19500615\n", known, [&random](unsigned pick, int& year) {
        // Mostly the 1900s; some years 1-99, taken as 1901-1999; some outside.
        const int written = pick < 4   ? 1 + static_cast<int>(Below(random, 99))
                            : pick < 6 ? 1500 + static_cast<int>(Below(random, 1000))
                                       : 1900 + static_cast<int>(Below(random, 100));
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u\n", written, 1 + Below(random, 12), 1 + Below(random, 28));
        year = written < 100 ? written + 1900 : written;
        return std::string(text);
    });
    ASSERT_TRUE(WriteInput(input));
    const std::string json = Scan(false);
    CheckAgainst(known, json);
    const std::vector<std::int64_t> moves = JsonIntegers(json, "moves");
    ASSERT_EQ(moves.size(), 100U);
    for (const int k : {0, 37, 50, 99}) {
        EXPECT_EQ(moves[static_cast<std::size_t>(k)], MovedByMap("DateTo2000", k, input)) << "Number " << k;
    }
    std::remove(InputPath().c_str());
}

TEST_F(ScanMoves, StringsAgainstTheirLeadingYearsAndMap) {
    std::mt19937 random(12);
    Known known;
    const std::string input = RandomFile(random, "\t\n", "Dec 31, 1950\n", known, [&random](unsigned pick, int& year) {
        // A two-digit year stays the year it reads as: DTSTo2000 has no
        // rule for the years 1 to 99.
        year = pick < 4   ? 10 + static_cast<int>(Below(random, 90))
               : pick < 6 ? 2000 + static_cast<int>(Below(random, 100))
                          : 1900 + static_cast<int>(Below(random, 100));
        char text[40];
        std::snprintf(text, sizeof text, "%d/%02u/%02u 10:%02u\n", year, 1 + Below(random, 12), 1 + Below(random, 28),
                      Below(random, 60));
        return std::string(text);
    });
    ASSERT_TRUE(WriteInput(input));
    const std::string json = Scan(true);
    CheckAgainst(known, json);
    const std::vector<std::int64_t> moves = JsonIntegers(json, "moves");
    ASSERT_EQ(moves.size(), 100U);
    for (const int k : {0, 49, 98}) {
        EXPECT_EQ(moves[static_cast<std::size_t>(k)], MovedByMap("DTSTo2000", k, input)) << "Number " << k;
    }
    std::remove(InputPath().c_str());
}

}  // namespace
}  // namespace ombrel::ufhost
