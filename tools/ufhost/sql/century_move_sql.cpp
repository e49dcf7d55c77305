/*
 * Builds, as SQL text, the condition that picks the values a cutoff moves and the expression for
 * their moved value. CenturyMoveSql chooses the builder by function and column kind: date
 * arithmetic for date columns, string comparison for the two text forms. The builders expect a
 * cutoff in the range that MovingCutoffYear returns, and answer its lowest value with a condition
 * that never holds. What differs between engines is left to the SqlDialect calls.
 */
#include "tools/ufhost/sql/century_move_sql.h"

#include <algorithm>
#include <string>
#include <vector>

#include "functions/rules/cutoff_year.h"
#include "functions/rules/widened_year.h"
#include "tools/ufhost/sql/string_literal.h"
#include "tools/ufhost/sql/text_shape.h"

namespace ombrel::ufhost {

namespace {

// One below the first year that moves: both the lower clamp bound and the mark for a Number that
// moves nothing.
constexpr std::int32_t kNoneMoves = kFirstMovingYear - 1;
constexpr int kCentury = 100;
// Years 1 to 99 read as 1901 to 1999 and move to 2001 to 2099.
constexpr int kWidenedMove = kWidening + kCentury;
static_assert(kWidenedMove == 2000);

// Zeros in front, 4 becoming "0004", make text comparison order years as numbers do. The min keeps
// the count of zeros from wrapping for a longer text.
std::string FourDigits(std::int32_t year) {
    std::string text = std::to_string(year);
    return std::string(4 - std::min<std::size_t>(text.size(), 4), '0') + text;
}

// Two or more terms get parentheses, since AND binds tighter than OR where the result is joined by
// And.
std::string Or(const std::vector<std::string>& terms) {
    std::string any;
    for (const std::string& term : terms) any += (any.empty() ? "" : " OR ") + term;
    return terms.size() > 1 ? "(" + any + ")" : any;
}

std::string And(std::vector<std::string> terms) {
    // An empty term joined in would leave an AND with nothing on one side.
    std::erase(terms, std::string());
    std::string all;
    for (const std::string& term : terms) all += (all.empty() ? "" : " AND ") + term;
    return "(" + all + ")";
}

// A condition that never holds, for a Number that moves no year.
const std::string kNever = "(1 = 0)";

ColumnMoveSql DateValue(const SqlDialect& dialect, ColumnKind kind, std::int32_t cutoff, const std::string& column) {
    if (cutoff == kNoneMoves) return {kNever, column};
    const std::string year = dialect.Year(column, kind);
    std::vector<std::string> years{year + " BETWEEN " + std::to_string(kFirstMovingYear) + " AND " +
                                   std::to_string(cutoff)};
    // The early years move when their widened form is within the cutoff: 1950 gives 50, so years
    // up to 50 move too. A cutoff of 1900 gives 0, and no early range is added.
    const std::int32_t lastEarly = cutoff - kWidening;
    if (lastEarly >= kFirstWidenedYear) {
        years.push_back(year + " BETWEEN " + std::to_string(kFirstWidenedYear) + " AND " + std::to_string(lastEarly));
    }
    // Both branches land in the 2000s: 1950 gains 100 years and 50 gains 2000, each giving 2050.
    // The ELSE relies on the condition having picked the row.
    return {And({dialect.IsWholeDate(column, kind), Or(years)}),
            "CASE WHEN " + year + " >= " + std::to_string(kFirstMovingYear) + " THEN " +
                dialect.AddYears(column, kind, kCentury) + " ELSE " + dialect.AddYears(column, kind, kWidenedMove) +
                " END"};
}

// Moved text: "20" for the year's first two digits, the rest as it is.
std::string NewCentury(const SqlDialect& dialect, const std::string& column) {
    return dialect.Concatenate("'20'", dialect.Substring(column, 3, 0));
}

ColumnMoveSql IsoText(const SqlDialect& dialect, std::int32_t cutoff, const std::string& column) {
    if (cutoff == kNoneMoves) return {kNever, column};
    // Positions count from 1: in "1950-03-01" the year is at 1, the month at 6 and the day at 9.
    const auto part = [&](int from, int length) { return dialect.Bytewise(dialect.Substring(column, from, length)); };
    const std::string year = part(1, 4);
    const std::string lastTwo = part(3, 2);
    const std::string month = part(6, 2);
    const std::string day = part(9, 2);
    const TextShape date{"DDDD-DD-DD", true, 0};
    const TextShape dateTime{"DDDD-DD-DD DD:DD:DD", true, 9};
    // With the shape fixing two digits in each place, the time parts need only upper bounds; '60'
    // admits a leap second.
    const std::string shape = Or({dialect.HasShape(column, date),
                                  And({dialect.HasShape(column, dateTime), part(12, 2) + " <= '23'",
                                       part(15, 2) + " <= '59'", part(18, 2) + " <= '60'"})});
    std::vector<std::string> years{year + " BETWEEN '" + FourDigits(kFirstMovingYear) + "' AND '" +
                                   FourDigits(cutoff) + "'"};
    if (cutoff - kWidening >= kFirstWidenedYear) {
        years.push_back(year + " BETWEEN '" + FourDigits(kFirstWidenedYear) + "' AND '" +
                        FourDigits(cutoff - kWidening) + "'");
    }
    // The leap years among those that move: 1904 to 1996 and 4 to 96 (the
    // Julian years 1 to 99 and the Gregorian 2001 to 2099 alike), not 1900.
    std::string leapEnds;
    for (int yy = 0; yy < 100; yy += 4) leapEnds += (leapEnds.empty() ? "" : ", ") + StringLiteral(FourDigits(yy).substr(2));
    // "00" is among the leap endings, so 1900 is taken out by name: "1904-02-29" passes and
    // "1900-02-29" does not.
    const std::string monthLength = "CASE WHEN " + month + " IN ('04', '06', '09', '11') THEN '30' WHEN " + month +
                                    " = '02' THEN CASE WHEN " + lastTwo + " IN (" + leapEnds + ") AND " + year +
                                    " <> '1900' THEN '29' ELSE '28' END ELSE '31' END";
    return {And({dialect.IsText(column), shape, Or(years), month + " BETWEEN '01' AND '12'", day + " >= '01'",
                 day + " <= " + monthLength}),
            NewCentury(dialect, column)};
}

ColumnMoveSql DateTimeString(const SqlDialect& dialect, std::int32_t cutoff, const std::string& column) {
    if (cutoff == kNoneMoves) return {kNever, column};
    // The shape already fixes the leading "19", so only the upper bound is compared: with a cutoff
    // of 1950, text starting "1950" moves and "1951" stays.
    return {And({dialect.IsText(column), dialect.HasShape(column, TextShape{"19DD", false, 0}),
                 dialect.Bytewise(dialect.Substring(column, 1, 4)) + " <= '" + FourDigits(cutoff) + "'"}),
            NewCentury(dialect, column)};
}

}  // namespace

ColumnMoveSql CenturyMoveSql(const SqlDialect& dialect, CenturyFunction function, ColumnKind kind,
                             std::int32_t movingCutoff, const std::string& column) {
    // The function is tested before the kind, so kDtsTo2000 gets the text form whatever kind is
    // passed.
    if (function == CenturyFunction::kDtsTo2000) return DateTimeString(dialect, movingCutoff, column);
    if (kind == ColumnKind::kText) return IsoText(dialect, movingCutoff, column);
    return DateValue(dialect, kind, movingCutoff, column);
}

// Clamping turns any cutoff before the first moving year into kNoneMoves, and holds later ones at
// kLastMovingYear so that the ranges built from it never reach past the years that move.
std::int32_t MovingCutoffYear(double number) noexcept {
    return std::clamp(CutoffYear(number), kNoneMoves, kLastMovingYear);
}

}  // namespace ombrel::ufhost
