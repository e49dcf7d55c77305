// ufhost's quick forms for dates, each against a plain form: reading
// "YYYY-MM-DD" at once against the text's numbers read one by one and the
// calendar's validation, and printing it at once against the format's own
// writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calendar/checked_day_from_ymd.h"
#include "tools/ufhost/date_format.h"
#include "tools/ufhost/literals.h"

namespace ombrel::ufhost {
namespace {

std::string IsoText(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

// Whenever the quick read takes a text, it gives what the full read gives,
// and what the text's numbers read plainly and validated by the calendar
// give (the full read of such a text shares the quick split).
void ExpectSameAsFullRead(const std::string& text, const ParsedDate& quick) {
    const long year = std::stol(text.substr(0, 4));
    const long month = std::stol(text.substr(5, 2));
    const long day = std::stol(text.substr(8, 2));
    EXPECT_EQ(quick.parts.year, year) << text;
    EXPECT_EQ(quick.parts.month, month) << text;
    EXPECT_EQ(quick.parts.day, day) << text;
    EXPECT_EQ(quick.dayNumber, CheckedDayFromYmd(static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                                                 static_cast<std::uint16_t>(day)))
        << text;
    const auto full = ParseDateWithParts(text, DateFormat::Iso());
    ASSERT_TRUE(full.has_value()) << text;
    EXPECT_EQ(quick.dayNumber, full->dayNumber) << text;
    EXPECT_EQ(quick.parts.year, full->parts.year) << text;
    EXPECT_EQ(quick.parts.month, full->parts.month) << text;
    EXPECT_EQ(quick.parts.day, full->parts.day) << text;
}

TEST(QuickIsoDate, AgreesWithTheFullReadForEveryFourDigitYearMonthAndDay) {
    // Months 0-13 and days 0-32 of every year 0-9999: the quick read takes
    // every valid date but 29 February, and gives it as the full read does.
    long quick = 0;
    long leftToTheFullRead = 0;
    for (int year = 0; year <= 9999; ++year) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const std::string text = IsoText(year, month, day);
                ParsedDate date{};
                if (ReadQuickIsoDate(text, date)) {
                    ++quick;
                    ExpectSameAsFullRead(text, date);
                } else if (ParseDateWithParts(text, DateFormat::Iso()).has_value()) {
                    ++leftToTheFullRead;
                    EXPECT_TRUE(month == 2 && day == 29) << text;
                }
            }
        }
    }
    EXPECT_EQ(quick, 9999L * 365);  // every day of years 1-9999 but the leap days
    EXPECT_GT(leftToTheFullRead, 2400);
}

TEST(QuickIsoDate, TakesNoOtherShape) {
    // Every byte at every place of a date: only digits where digits belong
    // and dashes where dashes do keep the shape; anything else is left to
    // the full read.
    const std::string sample = "1950-06-15";
    long tried = 0;
    for (std::size_t at = 0; at < sample.size(); ++at) {
        const bool dash = at == 4 || at == 7;
        for (int byte = 0; byte <= 255; ++byte) {
            std::string text = sample;
            text[at] = static_cast<char>(byte);
            const bool shape = dash ? byte == '-' : byte >= '0' && byte <= '9';
            ParsedDate date{};
            const bool read = ReadQuickIsoDate(text, date);
            if (!shape) {
                EXPECT_FALSE(read) << "byte " << byte << " at " << at;
            } else if (read) {
                ExpectSameAsFullRead(text, date);
            }
            ++tried;
        }
    }
    EXPECT_EQ(tried, 10 * 256);
    // Other lengths, with blanks, signs or five-digit years, go the long way.
    for (const char* text : {"", "1950-06-1", "1950-06-155", " 1950-06-15", "1950-06-15 ", "-950-06-15",
                             "+950-06-15", "19500-6-15", "1950-6-015", "1950/06/15"}) {
        ParsedDate date{};
        EXPECT_FALSE(ReadQuickIsoDate(text, date)) << text;
    }
}

TEST(FormatYmd, WritesWhatTheFormatWrites) {
    // Every month 0-13 and day 0-32 of the years either side of the quick
    // span (0-9999) and at the ends of 16 bits.
    long compared = 0;
    const auto compare = [&compared](int year) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const Ymd date{static_cast<std::int16_t>(year), static_cast<std::uint16_t>(month),
                               static_cast<std::uint16_t>(day)};
                std::string expected;
                DateFormat::Iso().Write(date, expected);
                char out[kFormattedDateSize];
                ASSERT_EQ(std::string(out, FormatYmd(date, out)), expected);
                ++compared;
            }
        }
    };
    for (int year = -1100; year <= 11000; ++year) compare(year);
    for (const int year : {-32768, -32767, -10000, 10000, 12345, 32767}) compare(year);
    EXPECT_EQ(compared, (12101L + 6) * 14 * 33);
    // The widest: 16-bit extremes everywhere.
    char out[kFormattedDateSize];
    EXPECT_EQ(std::string(out, FormatYmd(Ymd{-32768, 65535, 65535}, out)), "-32768-65535-65535");
}

}  // namespace
}  // namespace ombrel::ufhost
