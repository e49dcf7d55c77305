// The Number text that ufhost reads, for a call and for map alike: one rule
// for the blanks around it and for its forms, the value times 100, never a
// text read silently as another number, and no overflow in the exponent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tools/ufhost/parsing/number_text.h"

namespace ombrel::ufhost {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The same double, NaN as any NaN, and the sign of a zero told apart.
void ExpectSameNumber(const std::string& text, std::optional<double> expected) {
    const std::optional<double> got = ParseNumberText(text);
    ASSERT_EQ(got.has_value(), expected.has_value()) << testing::PrintToString(text);
    if (!expected) return;
    if (std::isnan(*expected)) {
        EXPECT_TRUE(std::isnan(*got)) << testing::PrintToString(text) << " gave " << *got;
    } else {
        EXPECT_EQ(*got, *expected) << testing::PrintToString(text);
    }
    EXPECT_EQ(std::signbit(*got), std::signbit(*expected)) << testing::PrintToString(text);
}

struct Case {
    std::string text;
    std::optional<double> hundredths;
};

TEST(NumberText, ReadsDecimalsTimesAHundredWithThePointMovedInTheText) {
    const Case cases[] = {
        {"50", 5000},
        {"-1", -100},
        {"+.5", 50},
        {".5", 50},
        {"5.", 500},
        {"0", 0},
        {"-0", -0.0},
        {"007", 700},
        {"49.99", 4999},
        // 0.29 * 100 in doubles is 28.999999999999996: the point is moved
        // before the text becomes a number.
        {"0.29", 29},
        {"2.9e-1", 29},
        {"29e-2", 29},
        {"0.0029E+2", 29},
        {"1e10", 1e12},
        {"1e0000000000000000000002", 10000},
        {"1.5e-2", 1.5},
        // The smallest double, which the value before the move (5e-326) is not.
        {"5e-326", std::numeric_limits<double>::denorm_min()},
        {"1e306", 1e308},
        {"1e307", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"-1e-400", -0.0},
    };
    for (const Case& c : cases) ExpectSameNumber(c.text, c.hundredths);
}

TEST(NumberText, HoldsAnyExponentWithoutOverflow) {
    const Case cases[] = {
        {"0e9223372036854775807", 0},
        {"0e99999999999999999999999999999999", 0},
        {"-0e-9223372036854775808", -0.0},
        {"1e9223372036854775807", kInf},
        {"1e9223372036854775808", kInf},
        {"1e-9223372036854775808", 0},
        {"-1e99999999999999999999", -kInf},
        {"0x1p9223372036854775807", kInf},
        {"0x1p-9223372036854775808", 0},
        {"0x0p99999999999999999999", 0},
    };
    for (const Case& c : cases) ExpectSameNumber(c.text, c.hundredths);
    // Digits that an exponent far beyond a double's range brings back into
    // it: the bound on the exponent grows with the text.
    const std::string zeros(200000, '0');
    ExpectSameNumber("1" + zeros + "e-200000", 100);
    ExpectSameNumber("0." + zeros + "1e200001", 100);
    ExpectSameNumber("0." + zeros + "1e200003", 10000);
}

// The digits of 5^1075: 2^-1075, half the least double, is 0.(1074 zeros)
// and these.
constexpr const char* kHalfTheLeastDouble =
    "2470328229206232720882843964341106861825299013071623822127928412503377536351043759326499181808179961"
    "8989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435"
    "9318028499365361525003193704576782492193656236698636584807570015857692699037063119282795585513329278"
    "3433840935197801553124659726357957462276646527282722005637400648549997709659947045402082816622623785"
    "7393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914"
    "4672918403005300575308490487653917113865916462395249126236538818796362393732804238910186723484976682"
    "3508986338858792562830275599565752445550725518931369083625477918694866799496832404970582102851318545"
    "1396213837722826145437693412532098591327667236328125";

TEST(NumberText, RoundsAsTheWholeTextStandsHoweverManyDigitsItHas) {
    // Half the least double, in hundredths: to even, 0. The least digit
    // more, even 800 places further on, rounds it up.
    const std::string half = kHalfTheLeastDouble;
    ASSERT_EQ(half.size(), 752U);
    ExpectSameNumber(half + "e-1077", 0);
    ExpectSameNumber("0." + std::string(1076, '0') + half, 0);
    ExpectSameNumber(half + std::string(800, '0') + "1e-1878", std::numeric_limits<double>::denorm_min());
    ExpectSameNumber("-" + half + "1e-1078", -std::numeric_limits<double>::denorm_min());
    // Exponents that digits by the thousand bring back into range.
    const std::string zeros(20000, '0');
    ExpectSameNumber("1" + zeros + "e-20000", 100);
    ExpectSameNumber("0." + zeros + "1e20001", 100);
    ExpectSameNumber("25" + zeros + "e-20002", 25);
}

TEST(NumberText, ReadsHexadecimalNumbersExactly) {
    const Case cases[] = {
        {"0x32", 5000},
        {"0X32", 5000},
        {"-0x32", -5000},
        {"+0x10", 1600},
        {"0x1.8p4", 2400},
        {"0x1P4", 1600},
        {"0x10p+1", 3200},
        {"0x1p-2", 25},
        {"0x.8", 50},
        {"0x8.", 800},
        // A hexadecimal digit, not an exponent.
        {"0x32e2", 1302600},
        {"0x1e5", 48500},
        {"0x", std::nullopt},
        {"0x.", std::nullopt},
        {"0xg", std::nullopt},
        {"0x1p", std::nullopt},
        {"0x1p+", std::nullopt},
        {"0x1e+5", std::nullopt},
        {"0x1.8e4.", std::nullopt},
        {"0x-1", std::nullopt},
        {"-0x-1", std::nullopt},
        {"00x1", std::nullopt},
        {"x1", std::nullopt},
        {"0b1", std::nullopt},
        {"1p5", std::nullopt},
    };
    for (const Case& c : cases) ExpectSameNumber(c.text, c.hundredths);
}

TEST(NumberText, ReadsInfinityAndNanInAnyCase) {
    const Case cases[] = {
        {"inf", kInf},        {"INF", kInf},        {"Infinity", kInf},     {"-inf", -kInf},
        {"+InFiNiTy", kInf},  {" inf\t", kInf},     {"nan", kNan},          {"NaN", kNan},
        {"-nan", -kNan},      {"\tNAN ", kNan},     {"in", std::nullopt},   {"infinit", std::nullopt},
        {"infinityy", std::nullopt}, {"nan(1)", std::nullopt}, {"nan1", std::nullopt}, {"--inf", std::nullopt},
        {"inf e2", std::nullopt},    {"0xinf", std::nullopt},  {"\ninf", std::nullopt}, {"nan\r", std::nullopt},
    };
    for (const Case& c : cases) ExpectSameNumber(c.text, c.hundredths);
}

TEST(NumberText, TakesSpacesAndTabsAroundItAndNothingElse) {
    const Case cases[] = {
        {" 50", 5000},
        {"50 ", 5000},
        {"\t50\t", 5000},
        {" \t 50 \t ", 5000},
        {" 0x32\t", 5000},
        {"\t-2.9e-1 ", -29},
        // Every other kind of white space, before or after.
        {"\n50", std::nullopt},
        {"50\n", std::nullopt},
        {"\r50", std::nullopt},
        {"50\r", std::nullopt},
        {"50\r\n", std::nullopt},
        {"\v50", std::nullopt},
        {"\f50", std::nullopt},
        {"50\v", std::nullopt},
        {"\xA0" "50", std::nullopt},
        {"\n0x32", std::nullopt},
        {"\t\n0x32", std::nullopt},
        {std::string("50\0", 3), std::nullopt},
        {std::string("\0" "50", 3), std::nullopt},
        // Blanks inside it, or around a sign that stands alone.
        {"5 0", std::nullopt},
        {"- 5", std::nullopt},
        {"1 e5", std::nullopt},
        {"1e 5", std::nullopt},
        {"0 x32", std::nullopt},
    };
    for (const Case& c : cases) ExpectSameNumber(c.text, c.hundredths);
}

TEST(NumberText, RefusesWhatIsNoNumber) {
    for (const char* text :
         {"", " ", "\t", "+", "-", ".", "-.", "+-1", "--1", "1-", "e5", ".e5", "1e", "1e+", "1e-", "1e+-5", "1.2.3",
          "1,5", "1_000", "1e5.5", "1ee5", "5%", "$5", "50x", "0x32x", "1d", "1f", "\xEF\xBB\xBF" "50", "\xD9\xA1"}) {
        ExpectSameNumber(text, std::nullopt);
    }
}

}  // namespace
}  // namespace ombrel::ufhost
