// Values converted through the built module on several threads at once, a
// converter for each thread, every result compared with the same value's
// result on one thread: the date check, the module's formula functions and
// its error texts share nothing that one thread could write under another.
// The ThreadSanitizer build (linux-x64-tsan) reports any shared write
// outright.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/same_on_every_thread.h"
#include "tests/ufhost/commands/module_session_suite.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/calls/value_converter.h"

namespace ombrel::ufhost {
namespace {

class ConverterThreads : public ModuleSessionSuite {};

struct Job {
    const char* function;
    const char* pattern;
    std::vector<std::string> values;
};

// What became of a value: its outcome, and its new bytes or why it failed.
// Appended piece by piece: a literal and a temporary joined draw a false
// overlap warning from some GCC versions.
std::string Converted(ValueConverter& converter, const std::string& value) {
    const Outcome outcome = converter.Convert(value, true);
    std::string text = std::to_string(static_cast<int>(outcome));
    if (converter.Rewritten()) {
        text += ' ';
        text += converter.Moved();
    }
    if (outcome == Outcome::kFailed) {
        text += ' ';
        text += converter.Reason(value);
    }
    return text;
}

TEST_F(ConverterThreads, EachThreadConvertsAsOneThreadDoes) {
    // Leap days and their neighbours in years that move and years that do
    // not, days that no February has, and strings of each kind of result.
    const std::vector<Job> jobs = {
        {"DateTo2000", "%d/%m/%Y",
         {"29/02/1904", "01/03/1999", "29/02/2000", "28/02/1900", "29/02/1900", "01/03/1900", "29/02/1999",
          "30/02/1904", "31/04/1950", "15/06/1950", "15/06/1951", "29/02/1500", "31/12/1999", "", "bad"}},
        {"DateTo2000", "%Y-%m-%d",
         {"1904-02-29", "1999-03-01", "2000-02-29", "1900-02-29", "1950-06-15", "50-06-15", "1582-10-10"}},
        {"DTSTo2000", "%Y-%m-%d",
         {"1950-06-15 10:30:00", "50-06-15", "1999-12-31 23:59", "2000-02-29", "15/06/1950", "bad", " "}},
    };
    struct Value {
        std::size_t job;
        std::string text;
    };
    std::vector<Value> values;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        for (const std::string& text : jobs[j].values) values.push_back({j, text});
    }
    // A converter of each job for a thread; `alone` from the first.
    const auto converters = [&jobs, this] {
        std::vector<std::unique_ptr<ValueConverter>> made;
        for (const Job& job : jobs) {
            std::string why;
            auto formats = DateFormats::Compile({job.pattern}, why);
            EXPECT_TRUE(formats.has_value()) << why;
            made.push_back(std::make_unique<ValueConverter>(Session(), Session().Function(job.function), 5000.0,
                                                            formats.value_or(DateFormats::Iso())));
        }
        return made;
    };
    std::vector<std::string> alone;
    {
        const auto mine = converters();
        for (const Value& value : values) alone.push_back(Converted(*mine[value.job], value.text));
    }
    // Moved, unchanged, empty and failed values among them.
    for (const char* outcome : {"0 ", "1", "2", "3 "}) {
        bool found = false;
        for (const std::string& result : alone) found = found || result.rfind(outcome, 0) == 0;
        EXPECT_TRUE(found) << "no result of outcome " << outcome;
    }

    ombrel::test_support::ExpectEachThreadGivesWhatOneGave(
        4, 40, alone, converters,
        [&values](const auto& mine, std::size_t i) { return Converted(*mine[values[i].job], values[i].text); },
        [&values](std::size_t i) { return values[i].text; });
}

}  // namespace
}  // namespace ombrel::ufhost
