/*
 * Turns a finished tally into text or JSON and leaves the tally unchanged. ScanText runs a
 * TextReport, whose steps append to one string in a fixed order; CountsText, EffectText and
 * FormatsText build parts of that text and can also be called alone. ScanJson fills a string of
 * its own, sharing the table of failure kinds with the text and repeating its test for when to
 * guess formats. Both reports are built whole in memory and returned, so nothing here prints.
 */
#include "tools/ufhost/survey/scan_report.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "tools/ufhost/messages/count_text.h"
#include "tools/ufhost/survey/format_guess.h"
#include "tools/ufhost/survey/scan_json_keys.h"

namespace ombrel::ufhost {

namespace {

// Terminal codes for bold, cyan and back to plain, which Coloured puts around text when the look
// asks for colour.
constexpr std::string_view kBold = "\033[1m";
constexpr std::string_view kBarColour = "\033[36m";
constexpr std::string_view kPlain = "\033[0m";

// Text already as long as `width` comes back uncut, so a long name pushes its row out rather than
// losing letters. The width counts bytes, which suits plain ASCII; Histogram pads its bars by
// other means.
std::string Padded(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string blanks(width - text.size(), ' ');
    return right ? blanks + text : text + blanks;
}

// A share in whole percent, and never 0% or 100% for a share that is not
// all or nothing.
std::string Percent(std::int64_t part, std::int64_t whole) {
    // A whole of 0 ends here, before the division below.
    if (whole <= 0 || part <= 0) return "0%";
    if (part >= whole) return "100%";
    // Rounded to the nearest whole, then held off the ends: 3 of 1000 rounds to 0 and gives "<1%",
    // 5 of 1000 gives "1%", and 996 of 1000 rounds to 100 and gives ">99%".
    const auto percent = static_cast<long>(std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
    if (percent < 1) return "<1%";
    if (percent > 99) return ">99%";
    return std::to_string(percent) + "%";
}

// A range of one is written once: 1931 to 1931 gives "1931", 1931 to 1939 gives "1931-1939".
std::string Range(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string Values(std::int64_t count) { return WithSeparators(count) + (count == 1 ? " value" : " values"); }

// A row of the counts: its name, its count at `width`, and after it where
// the first of them are.
std::string CountRow(const std::string& name, std::int64_t count, std::size_t width,
                     const YearTally::Group* places = nullptr) {
    // The 21 leaves room for the longest name in kFailureKinds, 19 with its indent, so that the
    // counts line up from row to row.
    std::string row = Padded(name, 21, false) + Padded(WithSeparators(count), width, true);
    if (places != nullptr && count > 0 && !places->places.empty()) {
        row += "  ";
        for (std::size_t i = 0; i < places->places.size(); ++i) row += (i == 0 ? "" : ", ") + places->places[i];
        // The places kept may be fewer than the values counted: a count of 12 with 3 places ends
        // in "and 9 more".
        const std::int64_t more = count - static_cast<std::int64_t>(places->places.size());
        if (more > 0) row += " and " + WithSeparators(more) + " more";
    }
    return row + '\n';
}

struct FailureKind {
    ValueYear::Failure failure;
    const char* name;  // in the text
    const char* key;   // in the JSON
};
// The order here is that of the text's rows and of the JSON's keys. A failure without a row would
// be listed in neither. The two blanks that begin each name indent it under "failed".
constexpr FailureKind kFailureKinds[] = {
    {ValueYear::Failure::kNotInFormat, "  not in the format", "not_in_format"},
    {ValueYear::Failure::kNoSuchDate, "  no such date", "no_such_date"},
    {ValueYear::Failure::kNoYear, "  no leading year", "no_leading_year"},
    {ValueYear::Failure::kNulByte, "  a NUL byte", "nul_byte"},
    {ValueYear::Failure::kNoField, "  no such field", "no_such_field"},
    {ValueYear::Failure::kTooLong, "  too long", "too_long"},
};

// `text` as a JSON string: quotes, backslashes and control characters
// escaped, every other byte as it is.
void AppendJsonString(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would compare below 0x20 and be escaped. As
        // unsigned it is passed on, and UTF-8 text stays whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string Date(const MoveEffect& effect) {
    char text[16];
    // A four-digit year gives ten characters and the ending NUL, which fit in 16; snprintf would
    // cut a longer text rather than write past the end.
    static_cast<void>(std::snprintf(text, sizeof text, "%04d-%02d-%02d", effect.year, effect.month, effect.day));
    return text;
}

}  // namespace

std::string CountsText(const YearTally& tally) {
    // Outside counts values that do have a year, so 1000 with a year and 40 outside leave 960
    // inside.
    const std::int64_t inside = tally.WithYear() - tally.Outside();
    // The total sets the width of the number column, since the counts below are parts of it.
    const std::size_t width = WithSeparators(tally.Values()).size();
    std::string out = CountRow("values", tally.Values(), width) + CountRow("empty", tally.EmptyCount(), width) +
                      CountRow("failed", tally.FailedCount(), width);
    for (const FailureKind& kind : kFailureKinds) {
        const YearTally::Group& group = tally.Failures(kind.failure);
        if (group.count > 0) out += CountRow(kind.name, group.count, width, &group);
    }
    out += CountRow("outside 1900-1999", tally.Outside(), width, &tally.OutsidePlaces());
    out += CountRow("in 1900-1999", inside, width);
    return out;
}

// The tally must have an effect, which is read without a check: callers test tally.Effect() first,
// as TextReport::Make does.
std::string EffectText(const YearTally& tally) {
    const MoveEffect& effect = *tally.Effect();
    const std::size_t width = WithSeparators(tally.Values()).size();
    std::string out = CountRow("moves", tally.MovedCount(), width);
    const auto years = tally.YearsAfterTheMove();
    out += Padded("years after it", 21, false) + (years ? Range(years->first, years->last) : std::string("none")) + '\n';
    out += CountRow("after " + Date(effect), tally.AfterToday(), width);
    if (tally.AfterToday() > 0) {
        out += "  " + Values(tally.AfterToday()) +
               " would lie after it once moved: for dates that cannot lie ahead (a birth, a signing), the sign of a "
               "window too wide\n";
    }
    // Not counted above: no Number put them there.
    if (const std::int64_t already = tally.AlreadyAfterToday(); already > 0) {
        out += "  " + Values(already) + (already == 1 ? " lies" : " lie") +
               " after it already, unmoved: the input's own, no sign of the window\n";
    }
    return out;
}

std::string FormatsText(const YearTally& tally) {
    // Asked only when most values that are not empty fail to be read.
    const std::int64_t notInFormat = tally.Failures(ValueYear::Failure::kNotInFormat).count;
    // More than half, strictly: of 10 values with 2 empty, 4 not in the format give 8 <= 8 and no
    // guess, while 5 give 10 > 8 and a guess. Returning here also spares trying the common formats
    // on the sample.
    if (notInFormat == 0 || 2 * notInFormat <= tally.Values() - tally.EmptyCount()) return {};
    const std::vector<std::string>& sample = tally.Sample();
    const FormatGuesses guesses = GuessFormats(sample);
    std::string out = WithSeparators(notInFormat) + " values are in no format given; of the first " +
                      WithSeparators(static_cast<std::int64_t>(sample.size())) + ":\n";
    if (guesses.best.empty()) return out + "  no common format reads them\n";
    for (const FormatGuess& guess : guesses.best) {
        out += "  -f '" + guess.pattern + "' reads " + WithSeparators(static_cast<std::int64_t>(guess.reads)) + '\n';
    }
    const OrderGuess& order = guesses.order;
    if (guesses.ambiguous) {
        out += "  ambiguous: '" + order.dayFirst + "' and '" + order.monthFirst +
               "' read every one of them alike, and no day above 12 tells which is meant\n";
    } else if (!order.dayFirst.empty()) {
        // Both orders were compared but did not tie. A value such as 25/12/1948 counts as day
        // first only, since there is no month 25.
        out += "  " + WithSeparators(static_cast<std::int64_t>(order.onlyDayFirst)) + " read only as day first ('" +
               order.dayFirst + "'), " + WithSeparators(static_cast<std::int64_t>(order.onlyMonthFirst)) +
               " only as month first ('" + order.monthFirst + "')\n";
    }
    return out;
}

namespace {

// Collects the text in out_. It keeps references to the tally and the look, which must outlive it;
// ScanText makes, uses and drops it in one expression.
class TextReport {
public:
    TextReport(const YearTally& tally, const ScanLook& look) : tally_(tally), look_(look) {}

    // The order of the calls is the order of the sections. The counts have no heading, so the text
    // does not begin with a blank line.
    std::string Make() {
        Counts();
        Histogram();
        MovesTable();
        GapsOrFewest();
        if (tally_.Effect()) {
            // A Number is the cutoff's distance from the first year: cutoff 1930 is Number 30.
            Heading("With Number " + std::to_string(tally_.Effect()->cutoff - YearTally::kFirstYear) + ", cutoff " +
                    std::to_string(tally_.Effect()->cutoff));
            out_ += EffectText(tally_);
        }
        const std::string formats = FormatsText(tally_);
        // An empty text means that no guess was called for, so the heading is left out too.
        if (!formats.empty()) {
            Heading("Formats");
            out_ += formats;
        }
        // A plain return would copy the member. The move leaves out_ spent, so Make is for one
        // call on a report.
        return std::move(out_);
    }

private:
    void Heading(const std::string& text) {
        out_ += '\n';
        Coloured(kBold, text);
        out_ += '\n';
    }
    void Coloured(std::string_view code, const std::string& text) {
        // A bar of no length thus leaves no stray colour codes in its line.
        if (text.empty()) return;
        if (look_.colour) out_ += code;
        out_ += text;
        if (look_.colour) out_ += kPlain;
    }

    void Counts() {
        out_ += CountsText(tally_);
    }

    // One bar a row, the longest as wide as the line leaves room for, in
    // eighths of a column; a count above 0 shows at least an eighth.
    void Histogram() {
        Heading(look_.byYear ? "Years 1900-1999, by year" : "Years 1900-1999, by decade");
        const auto span = tally_.Span();
        // Without a span there is no first year to start at and no largest count to divide by, so
        // the drawing ends here.
        if (!span) {
            out_ += "no value in 1900-1999\n";
            return;
        }
        std::vector<std::pair<std::string, std::int64_t>> rows;
        // By year, the rows run over the span alone, from the first year with a value to the last.
        // By decade, all ten are shown, the empty ones too.
        if (look_.byYear) {
            for (int year = span->first; year <= span->last; ++year) rows.emplace_back(std::to_string(year), tally_.InYear(year));
        } else {
            for (int decade = 1900; decade < 2000; decade += 10) {
                std::int64_t count = 0;
                for (int year = decade; year < decade + 10; ++year) count += tally_.InYear(year);
                rows.emplace_back(std::to_string(decade) + "s", count);
            }
        }
        std::size_t countWidth = 0;
        std::int64_t most = 0;
        for (const auto& row : rows) {
            countWidth = std::max(countWidth, WithSeparators(row.second).size());
            most = std::max(most, row.second);
        }
        const std::size_t labelWidth = rows.front().first.size();
        // The 3 is the two blanks after the label and the one before the count. With a width of
        // 80, labels like "1930s" and counts 3 wide, 80 - 11 leaves 69 columns. It is an int
        // because a narrow width takes it below 0; the bar then gets one column.
        const int room = look_.width - static_cast<int>(labelWidth + 3 + countWidth);
        const auto columns = static_cast<std::size_t>(std::max(room, 1));
        for (const auto& row : rows) {
            // Scaled to the largest count: with 69 columns the largest gets 552 eighths and a
            // count half as large 276. One in 10,000 of the largest would round to 0, which the
            // next step lifts to 1.
            const auto eighths = static_cast<std::size_t>(
                std::lround(static_cast<double>(row.second) / static_cast<double>(most) * static_cast<double>(columns * 8)));
            const std::size_t shown = row.second > 0 ? std::max<std::size_t>(eighths, 1) : 0;
            out_ += row.first + "  ";
            Coloured(kBarColour, Bar(shown));
            // The blanks are counted in columns, with the eighths rounded up: 276 eighths take 35
            // of 69 columns and leave 34. The size of the bar's string would not do, since a block
            // character takes several bytes in UTF-8.
            out_ += std::string(columns - (shown + 7) / 8, ' ') + ' ' + Padded(WithSeparators(row.second), countWidth, true);
            out_ += '\n';
        }
    }
    static std::string Bar(std::size_t eighths) {
        // U+2588 FULL BLOCK, then U+2589 to U+258F: seven to one eighths.
        static constexpr std::string_view kPartial[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
        std::string bar;
        for (std::size_t i = 0; i < eighths / 8; ++i) bar += "\u2588";
        // The index is the number of eighths left over: 276 gives 34 full blocks and the half
        // block at index 4. A multiple of 8 adds the empty string.
        bar += kPartial[eighths % 8];
        return bar;
    }

    // A row for each run of Numbers that move the same count.
    void MovesTable() {
        Heading("What each Number moves, of the " + Values(tally_.WithYear()) + " with a year");
        const auto moves = tally_.Moves();
        // The last count stands for the widest, as a higher Number moves at least what a lower one
        // does. The 5 is the length of the heading "moves".
        const std::size_t countWidth = std::max<std::size_t>(WithSeparators(moves.back()).size(), 5);
        out_ += "Number  cutoff     " + Padded("moves", countWidth, true) + "  share\n";
        for (std::size_t first = 0; first < moves.size();) {
            // Stretches the run while the count stays the same: counts 0, 0, 5, 5, 8 give rows for
            // 0-1, 2-3 and 4.
            std::size_t last = first;
            while (last + 1 < moves.size() && moves[last + 1] == moves[first]) ++last;
            const std::int64_t count = moves[first];
            const int from = static_cast<int>(first);
            const int to = static_cast<int>(last);
            // The widths 8 and 11 are those of "Number" and "cutoff" with their blanks in the
            // heading line, and must change with them.
            out_ += Padded(Range(from, to), 8, false) + Padded(Range(1900 + from, 1900 + to), 11, false) +
                    Padded(WithSeparators(count), countWidth, true) + "  " + Percent(count, tally_.WithYear()) + '\n';
            first = last + 1;
        }
    }

    void GapsOrFewest() {
        Heading("Gaps");
        const auto span = tally_.Span();
        if (!span) {
            out_ += "no value in 1900-1999: every Number moves nothing\n";
            return;
        }
        const auto moves = tally_.Moves();
        const auto gaps = tally_.Gaps();
        for (const YearRange& gap : gaps) {
            // The Number just before the gap moves the same values as those inside it. A gap of
            // 1931 to 1939 gives Numbers 30 to 39, cutoffs 1930 to 1939. A gap must start after
            // 1900, or the index into the moves would fall below 0.
            const int from = gap.first - 1 - YearTally::kFirstYear;
            const std::int64_t count = moves[static_cast<std::size_t>(from)];
            out_ += "no value in " + Range(gap.first, gap.last) + ": every Number from " + std::to_string(from) +
                    " to " + std::to_string(gap.last - YearTally::kFirstYear) + " moves the same " + Values(count) +
                    " (" + Percent(count, tally_.WithYear()) + ")\n";
        }
        if (!gaps.empty()) return;
        // With a span there is at least one year that holds values, on which reading FewestYear
        // without a check relies.
        const int fewest = *tally_.FewestYear();
        out_ += "no gap: every year from " + std::to_string(span->first) + " to " + std::to_string(span->last) +
                " holds a value. Least risky: Number " + std::to_string(fewest - YearTally::kFirstYear) +
                ", cutoff " + std::to_string(fewest) + ", the year with the fewest values (" +
                WithSeparators(tally_.InYear(fewest)) + ")\n";
    }

    const YearTally& tally_;
    const ScanLook& look_;
    std::string out_;
};

}  // namespace

// The views point at string literals, so they stay good for as long as the program runs.
std::vector<std::string_view> FailureKindKeys() {
    std::vector<std::string_view> keys;
    std::transform(std::begin(kFailureKinds), std::end(kFailureKinds), std::back_inserter(keys),
                   [](const FailureKind& kind) { return std::string_view(kind.key); });
    return keys;
}

std::string ScanText(const YearTally& tally, const ScanLook& look) { return TextReport(tally, look).Make(); }

// Writes the keys in the order of kScanJsonKeys. The counts go out as bare digits, without the
// text's separators, which a JSON number does not allow.
std::string ScanJson(const YearTally& tally, const std::string& column) {
    // Piece by piece: no string temporaries, which GCC 12 misreads as overflowing.
    std::string out;
    const auto number = [&out](std::int64_t n) { out += std::to_string(n); };
    // "name": of the key list, where every key is written once.
    const auto key = [&out](ScanKey which) {
        // The name is written unescaped, so the names in the table must need no escaping. A key
        // without a row there would come out as an empty name.
        out += '"';
        out += ScanKeyName(which);
        out += "\":";
    };
    out += '{';
    if (!column.empty()) {
        key(ScanKey::kColumn);
        // Unlike the keys, this name is the caller's text and may hold quotes, so it is escaped.
        AppendJsonString(out, column);
        out += ',';
    }
    key(ScanKey::kValues);
    number(tally.Values());
    out += ',';
    key(ScanKey::kEmpty);
    number(tally.EmptyCount());
    out += ',';
    key(ScanKey::kFailed);
    number(tally.FailedCount());
    out += ',';
    key(ScanKey::kOutside);
    number(tally.Outside());
    out += ',';
    key(ScanKey::kYears);
    out += '{';
    // Empty before the first item and a comma after it. Each later list that uses it must set it
    // back to empty, or it would begin with a comma.
    const char* separator = "";
    for (int year = YearTally::kFirstYear; year < YearTally::kFirstYear + YearTally::kYears; ++year) {
        // Years without a value are left out, so a script must take a missing year as 0. The year
        // is quoted because a JSON key has to be a string.
        if (tally.InYear(year) == 0) continue;
        out += separator;
        out += '"';
        number(year);
        out += "\":";
        number(tally.InYear(year));
        separator = ",";
    }
    out += "},";
    key(ScanKey::kMoves);
    out += '[';
    separator = "";
    // The position in the list is the Number: the first count is what Number 0 moves.
    for (const std::int64_t moved : tally.Moves()) {
        out += separator;
        number(moved);
        separator = ",";
    }
    out += "],";
    key(ScanKey::kGaps);
    out += '[';
    separator = "";
    for (const YearRange& gap : tally.Gaps()) {
        out += separator;
        out += '[';
        number(gap.first);
        out += ',';
        number(gap.last);
        out += ']';
        separator = ",";
    }
    out += "],";
    key(ScanKey::kFailures);
    out += '{';
    separator = "";
    for (const FailureKind& kind : kFailureKinds) {
        // Kinds that did not occur are written too, with their count of 0, where the text leaves
        // them out.
        const YearTally::Group& group = tally.Failures(kind.failure);
        out += separator;
        AppendJsonString(out, kind.key);
        out += ":{";
        key(ScanKey::kFailureCount);
        number(group.count);
        out += ',';
        key(ScanKey::kFailureFirst);
        out += '[';
        for (std::size_t i = 0; i < group.places.size(); ++i) {
            if (i > 0) out += ',';
            AppendJsonString(out, group.places[i]);
        }
        out += "]}";
        separator = ",";
    }
    out += '}';
    // "failures" ends without a comma. This part brings its own leading comma, and the one before
    // "formats" is written in either case, so the object is well formed with or without it.
    if (tally.Effect()) {
        const MoveEffect& effect = *tally.Effect();
        out += ',';
        key(ScanKey::kNumber);
        out += '{';
        key(ScanKey::kCutoff);
        number(effect.cutoff);
        out += ',';
        key(ScanKey::kNumberMoves);
        number(tally.MovedCount());
        out += ',';
        key(ScanKey::kYearsAfter);
        if (const auto years = tally.YearsAfterTheMove()) {
            out += '[';
            number(years->first);
            out += ',';
            number(years->last);
            out += ']';
        } else {
            // The key stays, with null for no years, so a script finds it wherever "number" is
            // present.
            out += "null";
        }
        out += ',';
        key(ScanKey::kToday);
        AppendJsonString(out, Date(effect));
        out += ',';
        key(ScanKey::kAfterToday);
        number(tally.AfterToday());
        out += ',';
        key(ScanKey::kAlreadyAfterToday);
        number(tally.AlreadyAfterToday());
        out += '}';
    }
    const std::int64_t notInFormat = tally.Failures(ValueYear::Failure::kNotInFormat).count;
    // The same test as in FormatsText, to be changed together with it, or the two reports would
    // disagree on when to guess. Where it fails, "formats" is an empty list and "ambiguous" is
    // false.
    const FormatGuesses guesses = notInFormat > 0 && 2 * notInFormat > tally.Values() - tally.EmptyCount()
                                      ? GuessFormats(tally.Sample())
                                      : FormatGuesses{};
    out += ',';
    key(ScanKey::kFormats);
    out += '[';
    separator = "";
    for (const FormatGuess& guess : guesses.best) {
        out += separator;
        out += '{';
        key(ScanKey::kFormat);
        AppendJsonString(out, guess.pattern);
        out += ',';
        key(ScanKey::kReads);
        number(static_cast<std::int64_t>(guess.reads));
        out += '}';
        separator = ",";
    }
    out += "],";
    key(ScanKey::kAmbiguous);
    out += guesses.ambiguous ? "true" : "false";
    // The newline lets the objects of several columns stand one to a line.
    out += "}\n";
    return out;
}

}  // namespace ombrel::ufhost
