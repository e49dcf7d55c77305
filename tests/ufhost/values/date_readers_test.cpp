// The date readers held against each other over a sweep of generated
// values: the quick read of "YYYY-MM-DD" against the step reader, the lean
// reader of numeric formats against the step reader, and the reader fitted
// to a format's fixed shape against the step reader and the plain reading,
// each value read by both and every field of the two readings compared. The step reader,
// which reads every format directive by directive, is the reference, and is
// itself held against a plain reading of numeric formats; the
// values are dates in every spelling a format takes (padded or not, years of
// one to five digits, signed, two-digit years), the calendar's edges (month
// 0 and 13, day 0 and 32, 29 February of leap and common and century years,
// October 1582, year 0 and the ends of the range), and junk made from them
// (a byte replaced, inserted or dropped, a cut, blanks around).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/plain_date_reader.h"
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {
namespace {

using Kind = DateReading::Kind;

DateFormat Compiled(const std::string& pattern) {
    std::string why;
    const auto format = DateFormat::Compile(pattern, why);
    EXPECT_TRUE(format.has_value()) << pattern << ": " << why;
    return format.value_or(DateFormat::Iso());
}

// Every field of two readings, as the rest of ufhost sees them.
void ExpectSameReading(const DateReading& reading, const DateReading& reference, const std::string& text) {
    ASSERT_EQ(reading.kind, reference.kind) << "'" << text << "'";
    EXPECT_EQ(reading.parts.year, reference.parts.year) << text;
    EXPECT_EQ(reading.parts.month, reference.parts.month) << text;
    EXPECT_EQ(reading.parts.day, reference.parts.day) << text;
    EXPECT_EQ(reading.parts.yearBegin, reference.parts.yearBegin) << text;
    EXPECT_EQ(reading.parts.yearEnd, reference.parts.yearEnd) << text;
    EXPECT_EQ(reading.dayNumber, reference.dayNumber) << text;
    EXPECT_EQ(reading.extras.weekdayBegin, reference.extras.weekdayBegin) << text;
    EXPECT_EQ(reading.extras.weekdayEnd, reference.extras.weekdayEnd) << text;
    EXPECT_EQ(reading.extras.twoDigitYear, reference.extras.twoDigitYear) << text;
    EXPECT_EQ(reading.extras.fault, reference.extras.fault) << text;
    EXPECT_EQ(reading.extras.faultValue, reference.extras.faultValue) << text;
    if (reading.kind == Kind::kNoSuchDate) {
        EXPECT_EQ(WhyNotADate(reading), WhyNotADate(reference)) << text;
    }
}

// The value without the blanks around it, as the readers are given it, and
// where it starts.
std::string_view Trimmed(std::string_view value, std::size_t& begin) {
    begin = 0;
    std::size_t end = value.size();
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t')) ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t')) --end;
    return value.substr(begin, end - begin);
}

class Sweep {
public:
    explicit Sweep(std::uint32_t seed) : random_(seed) {}

    // Texts for a format of %Y or %y, %m, %d and literals.
    std::vector<std::string> Texts(const std::string& pattern) {
        std::vector<std::string> texts;
        for (int i = 0; i < 40000; ++i) {
            const std::string date = Spelled(pattern);
            texts.push_back(date);
            if (Chance(4)) texts.push_back(Mangled(date));
            if (Chance(20)) texts.push_back(Blanked(date));
        }
        // Junk of the bytes that dates are made of.
        for (int i = 0; i < 20000; ++i) {
            std::string junk;
            for (int n = Below(14); n > 0; --n) junk += kBytes[Below(sizeof kBytes - 1)];
            texts.push_back(junk);
        }
        return texts;
    }

private:
    static constexpr char kBytes[] = "0123456789-/.%+ \tx";

    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }

    static std::string Printed(const char* format, long n) {
        char text[32];
        std::snprintf(text, sizeof text, format, n);
        return text;
    }

    // A year, month and day, mostly of the calendar's edges.
    void PickDate(long& year, long& month, long& day) {
        static constexpr long kYears[] = {0,    1,    4,    9,    10,   99,    100,   999,   1000,  1582,
                                          1600, 1700, 1899, 1900, 1904, 1999,  2000,  2004,  2100,  9999,
                                          10000, 10004, 32767, 32768, 99999, -1, -4, -100, -4713, -4714};
        year = Chance(2) ? kYears[Below(std::size(kYears))] : Below(12000) - 1000;
        month = Chance(30) ? 99 : Below(14);
        day = Chance(30) ? 99 : Below(33);
        if (Chance(6)) {
            month = 2;
            day = 28 + Below(3);
        } else if (Chance(10)) {
            year = 1582;
            month = 10;
            day = 1 + Below(20);
        }
    }

    // A date written in the format's shape, each field spelled one of the
    // ways a reader may meet it.
    std::string Spelled(const std::string& pattern) {
        long year = 0;
        long month = 0;
        long day = 0;
        PickDate(year, month, day);
        std::string text;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '%' || i + 1 == pattern.size()) {
                text += pattern[i];
                continue;
            }
            switch (pattern[++i]) {
            case 'Y': {
                if (year < 0) text += '-';
                const long size = year < 0 ? -year : year;
                switch (Below(4)) {
                case 0: text += Printed("%ld", size); break;
                case 1: text += Printed("%05ld", size); break;  // "01960", which is no year
                default: text += Printed("%04ld", size); break;
                }
                break;
            }
            case 'y': text += Chance(3) ? Printed("%04ld", year < 0 ? -year : year) : Printed("%02ld", year % 100); break;
            case 'm': text += Printed(Chance(3) ? "%ld" : "%02ld", month); break;
            case 'd': text += Printed(Chance(3) ? "%ld" : "%02ld", day); break;
            case 'H':
            case 'M':
            case 'S': {
                // Mostly of the clock, now and then past its end.
                const long most = pattern[i] == 'H' ? 24 : 60;
                text += Printed(Chance(5) ? "%ld" : "%02ld", Chance(20) ? Below(100) : Below(static_cast<int>(most)));
                break;
            }
            case '%': text += '%'; break;
            default: text += pattern.substr(i - 1, 2); break;
            }
        }
        return text;
    }

    // The text with a byte replaced, inserted or dropped, or cut short.
    std::string Mangled(std::string text) {
        const std::size_t at = text.empty() ? 0 : static_cast<std::size_t>(Below(static_cast<int>(text.size())));
        const char byte = kBytes[Below(sizeof kBytes - 1)];
        switch (Below(4)) {
        case 0:
            if (!text.empty()) text[at] = byte;
            break;
        case 1: text.insert(at, 1, byte); break;
        case 2:
            if (!text.empty()) text.erase(at, 1);
            break;
        default: text.resize(at); break;
        }
        return text;
    }

    std::string Blanked(const std::string& text) {
        static constexpr const char* kBlanks[] = {" ", "\t", "  ", ""};
        return kBlanks[Below(4)] + text + kBlanks[Below(4)];
    }

    std::mt19937 random_;
};

// Four digits, a dash, two digits, a dash, two digits: what the quick read
// looks at, and nothing else.
bool IsQuickShape(std::string_view text) {
    if (text.size() != 10) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

TEST(QuickIsoVsStepReader, AgreeOnEveryValueTheQuickReadTakesAndLeaveItNoOtherDate) {
    // Whatever the quick read takes, the step reader reads alike, field by
    // field; what it leaves, the step reader finds no date, or one of the
    // dates of its shape that the quick read leaves on purpose: 29 February,
    // October 1582.
    const DateFormat& iso = DateFormat::Iso();
    int taken = 0;
    int leftDates = 0;
    for (const std::string& value : Sweep(1).Texts("%Y-%m-%d")) {
        std::size_t begin = 0;
        const std::string_view text = Trimmed(value, begin);
        const DateReading steps = iso.ReadStepByStep(text, begin);
        DateReading quick{};
        if (date_text_detail::ReadQuickIsoDate(value, quick)) {
            ++taken;
            ExpectSameReading(quick, steps, value);
        } else if (steps.kind == Kind::kDate && IsQuickShape(value)) {
            ++leftDates;
            const DateParts& parts = steps.parts;
            EXPECT_TRUE((parts.month == 2 && parts.day == 29) || (parts.year == 1582 && parts.month == 10)) << value;
        }
    }
    // The sweep reached both sides of the quick read.
    EXPECT_GT(taken, 1000);
    EXPECT_GT(leftDates, 100);
}

// Formats of a year, a month and a day in digits, which Read gives to the
// lean reader.
constexpr const char* kNumericPatterns[] = {"%Y-%m-%d", "%d/%m/%Y", "%m/%d/%y", "%d.%m.%y",
                                            "%y-%m-%d", "%Y%m%d",   "%d%m%Y",   "%m%d%Y",
                                            "%Y/%d/%m", "%d-%m-%Y", "%%%Y-%m-%d%%", "%d %m %Y"};

TEST(StepReaderVsPlainReader, AgreeOnEveryValueOfEachNumericFormat) {
    // The reference itself against a plain reading of the manual's rules
    // and the plain calendar; years beyond the plain calendar's are held to
    // their shape and numbers alone.
    for (const char* pattern : kNumericPatterns) {
        const DateFormat format = Compiled(pattern);
        for (const std::string& value : Sweep(3).Texts(pattern)) {
            std::size_t begin = 0;
            const std::string_view text = Trimmed(value, begin);
            if (text.empty()) continue;
            const DateReading steps = format.ReadStepByStep(text, begin);
            const test_support::PlainDateReading plain = test_support::PlainReadDate(pattern, text);
            const std::string shown = pattern + (": '" + value + "'");
            if (!plain.shape) {
                EXPECT_EQ(steps.kind, Kind::kNotADate) << shown;
                continue;
            }
            ASSERT_NE(steps.kind, Kind::kNotADate) << shown;
            EXPECT_EQ(steps.parts.year, plain.year) << shown;
            EXPECT_EQ(steps.parts.month, plain.month) << shown;
            EXPECT_EQ(steps.parts.day, plain.day) << shown;
            EXPECT_EQ(steps.parts.yearBegin, begin + plain.yearBegin) << shown;
            EXPECT_EQ(steps.parts.yearEnd, begin + plain.yearEnd) << shown;
            EXPECT_EQ(steps.extras.twoDigitYear, plain.twoDigitYear) << shown;
            if (plain.exists) {
                ASSERT_EQ(steps.kind, *plain.exists ? Kind::kDate : Kind::kNoSuchDate) << shown;
                if (*plain.exists) {
                    EXPECT_EQ(steps.dayNumber, test_support::PlainDayNumber(static_cast<int>(plain.year),
                                                                            static_cast<int>(plain.month),
                                                                            static_cast<int>(plain.day)))
                        << shown;
                }
            }
        }
    }
}

TEST(NumericVsStepReader, AgreeOnEveryValueOfEachNumericFormat) {
    // Each format of a year, a month and a day in digits, which Read gives
    // to the lean reader, against the step reader of the same format.
    for (const char* pattern : kNumericPatterns) {
        const DateFormat format = Compiled(pattern);
        ASSERT_TRUE(format.IsNumeric()) << pattern;
        int kinds[4] = {};
        for (const std::string& value : Sweep(2).Texts(pattern)) {
            std::size_t begin = 0;
            const std::string_view text = Trimmed(value, begin);
            if (text.empty()) continue;
            const DateReading lean = format.Read(text, begin);
            ExpectSameReading(lean, format.ReadStepByStep(text, begin), pattern + (": " + value));
            ++kinds[static_cast<int>(lean.kind)];
        }
        // Dates, no dates of the shape, and texts of another shape all met.
        EXPECT_GT(kinds[static_cast<int>(Kind::kDate)], 1000) << pattern;
        EXPECT_GT(kinds[static_cast<int>(Kind::kNoSuchDate)], 1000) << pattern;
        EXPECT_GT(kinds[static_cast<int>(Kind::kNotADate)], 1000) << pattern;
    }
}

// Formats of a fixed shape (FixedWidthDate): numeric fields, a time of the
// clock among them or not, and literals; the dates alone among them are
// also held against the plain reading.
// Whether `value` has the pattern's fixed shape, plainly: four digits for
// %Y, two for each other field, each other character as it stands.
bool HasFixedShape(std::string_view pattern, std::string_view value) {
    std::string shape;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            shape += pattern[i];
            continue;
        }
        const char letter = pattern[++i];
        shape += letter == '%' ? "%" : letter == 'Y' ? "0000" : "00";
    }
    if (shape.size() != value.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = value[i] >= '0' && value[i] <= '9';
        // No literal of these patterns is a digit.
        if (shape[i] == '0' ? !digit : value[i] != shape[i]) return false;
    }
    return true;
}

constexpr const char* kFixedWidthPatterns[] = {"%Y-%m-%d %H:%M:%S", "%d/%m/%Y %H:%M", "%m/%d/%y", "%d/%m/%Y",
                                               "%Y%m%d", "%H:%M:%S %d.%m.%Y", "%y-%m-%d", "%d%m%Y%H%M",
                                               "%Y-%m-%dT%H:%M:%S", "%%%Y/%m/%d %H%%"};

TEST(FixedWidthVsStepReader, AgreeOnEveryValueTheFittedReadTakesAndLeaveItOnlyTheEdges) {
    for (const char* pattern : kFixedWidthPatterns) {
        const DateFormat format = Compiled(pattern);
        ASSERT_TRUE(format.FixedWidth().has_value()) << pattern;
        const FixedWidthDate& shape = *format.FixedWidth();
        const bool dateOnly = std::string_view(pattern).find_first_of("HMS") == std::string_view::npos;
        int taken = 0;
        int leftDates = 0;
        for (const std::string& value : Sweep(4).Texts(pattern)) {
            std::size_t begin = 0;
            const std::string_view text = Trimmed(value, begin);
            if (text.empty()) continue;
            const DateReading steps = format.ReadStepByStep(text, begin);
            const std::string shown = pattern + (": '" + value + "'");
            DateReading fitted{};
            if (!date_text_detail::ReadFixedWidthDate(value, shape, fitted)) {
                // A date of the very shape is left only for the calendar's
                // edges, which the full read checks.
                if (steps.kind == Kind::kDate && HasFixedShape(pattern, value)) {
                    ++leftDates;
                    const DateParts& parts = steps.parts;
                    EXPECT_TRUE((parts.month == 2 && parts.day == 29) || (parts.year == 1582 && parts.month == 10))
                        << shown;
                }
                continue;
            }
            ++taken;
            EXPECT_TRUE(HasFixedShape(pattern, value)) << shown;
            ExpectSameReading(fitted, steps, shown);
            if (!dateOnly) continue;
            const test_support::PlainDateReading plain = test_support::PlainReadDate(pattern, text);
            ASSERT_TRUE(plain.shape) << shown;
            EXPECT_EQ(fitted.parts.year, plain.year) << shown;
            EXPECT_EQ(fitted.parts.month, plain.month) << shown;
            EXPECT_EQ(fitted.parts.day, plain.day) << shown;
            EXPECT_EQ(fitted.parts.yearBegin, plain.yearBegin) << shown;
            EXPECT_EQ(fitted.parts.yearEnd, plain.yearEnd) << shown;
            EXPECT_EQ(fitted.extras.twoDigitYear, plain.twoDigitYear) << shown;
            ASSERT_TRUE(plain.exists.value_or(false)) << shown;
            EXPECT_EQ(fitted.dayNumber,
                      test_support::PlainDayNumber(static_cast<int>(plain.year), static_cast<int>(plain.month),
                                                   static_cast<int>(plain.day)))
                << shown;
        }
        // The sweep reached both sides of the fitted read.
        EXPECT_GT(taken, 1000) << pattern;
        EXPECT_GT(leftDates, 50) << pattern;
    }
}

TEST(FixedWidthVsStepReader, FormatsOfAnotherShapeHaveNone) {
    // Names, a 12-hour clock and a zone are left to the other readers, and
    // so is a shape shorter than a word.
    for (const char* pattern : {"%d %b %Y", "%a %Y-%m-%d", "%Y-%m-%d %I:%M %p", "%Y-%m-%d%z", "%m%d%y"}) {
        EXPECT_FALSE(Compiled(pattern).FixedWidth().has_value()) << pattern;
    }
}

TEST(FixedWidthVsStepReader, SeveralFormatsReadAsTheFirstThatReadsTheValue) {
    // The first format's shape, tried first, gives the reading that trying
    // each format in turn gives.
    std::string why;
    const auto formats = DateFormats::Compile({"%d/%m/%Y %H:%M", "%m/%d/%Y %H:%M", "%Y-%m-%d"}, why);
    ASSERT_TRUE(formats.has_value()) << why;
    ASSERT_TRUE(formats->FixedWidth().has_value());
    int dates = 0;
    for (const std::string& value : Sweep(5).Texts("%d/%m/%Y %H:%M")) {
        DateReading reading{};
        ReadDateInto(value, *formats, reading);
        ExpectSameReading(reading, date_text_detail::ReadDateBySteps(value, *formats), value);
        dates += reading.kind == Kind::kDate ? 1 : 0;
    }
    EXPECT_GT(dates, 1000);
}

}  // namespace
}  // namespace ombrel::ufhost
