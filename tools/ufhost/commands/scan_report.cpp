/*
 * Sets out a finished tally of years, as text for a person or as one line of JSON, without
 * changing the tally. The text grows in a single string, section by section: counts, histogram,
 * the table of what each Number moves, then the gaps. Number n goes with the cutoff 1900 + n, so a
 * place in the moves and its year differ by 1900. A tally without a year in 1900-1999 has no span,
 * and the sections that need one say so and stop. The JSON carries the plain counts, with no
 * shares or separators.
 */
#include "tools/ufhost/commands/scan_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/ufhost/io/count_text.h"

namespace ombrel::ufhost {

namespace {

constexpr std::string_view kBold = "\033[1m";
constexpr std::string_view kBarColour = "\033[36m";
constexpr std::string_view kPlain = "\033[0m";

// Counts bytes, not columns, so it suits ASCII text only. Text already as long as the width comes
// back uncut.
std::string Padded(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string blanks(width - text.size(), ' ');
    return right ? blanks + text : text + blanks;
}

// A share in whole percent, and never 0% or 100% for a share that is not
// all or nothing.
std::string Percent(std::int64_t part, std::int64_t whole) {
    // Also keeps a whole of 0 away from the division below.
    if (whole <= 0 || part <= 0) return "0%";
    if (part >= whole) return "100%";
    // 3 of 1000 is 0.3, rounds to 0 and shows as <1%; 997 of 1000 is 99.7, rounds to 100 and shows
    // as >99%.
    const auto percent = static_cast<long>(std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole)));
    if (percent < 1) return "<1%";
    if (percent > 99) return ">99%";
    return std::to_string(percent) + "%";
}

std::string Range(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string Values(std::int64_t count) { return WithSeparators(count) + (count == 1 ? " value" : " values"); }

// Holds references to the tally and the look, so it must not outlive them; ScanText uses it within
// one expression.
class TextReport {
public:
    TextReport(const YearTally& tally, const ScanLook& look) : tally_(tally), look_(look) {}

    // Moves the text out at the end, so it is to be called once on each object.
    std::string Make() {
        Counts();
        Histogram();
        MovesTable();
        GapsOrFewest();
        return std::move(out_);
    }

private:
    void Heading(const std::string& text) {
        out_ += '\n';
        Coloured(kBold, text);
        out_ += '\n';
    }
    // Empty text gets no codes either, so the bar of a zero count leaves nothing in the line.
    void Coloured(std::string_view code, const std::string& text) {
        if (text.empty()) return;
        if (look_.colour) out_ += code;
        out_ += text;
        if (look_.colour) out_ += kPlain;
    }

    void Counts() {
        const std::int64_t inside = tally_.WithYear() - tally_.Outside();
        const std::vector<std::pair<std::string, std::int64_t>> rows = {
            {"values", tally_.Values()},     {"empty", tally_.EmptyCount()},
            {"failed", tally_.FailedCount()}, {"outside 1900-1999", tally_.Outside()},
            {"in 1900-1999", inside}};
        std::size_t width = 0;
        for (const auto& row : rows) width = std::max(width, WithSeparators(row.second).size());
        for (const auto& row : rows) {
            // The longest label, "outside 1900-1999", has 17 characters; 18 leaves a blank after
            // it.
            out_ += Padded(row.first, 18, false) + Padded(WithSeparators(row.second), width, true);
            if (row.first == "failed" && tally_.FailedCount() > 0) {
                const auto& places = tally_.FirstFailures();
                out_ += "  ";
                for (std::size_t i = 0; i < places.size(); ++i) out_ += (i == 0 ? "" : ", ") + places[i];
                // The tally may keep fewer places than there were failures: 5 failures with 3
                // places end in " and 2 more".
                const std::int64_t more = tally_.FailedCount() - static_cast<std::int64_t>(places.size());
                if (more > 0) out_ += " and " + WithSeparators(more) + " more";
            }
            out_ += '\n';
        }
    }

    // One bar a row, the longest as wide as the line leaves room for, in
    // eighths of a column; a count above 0 shows at least an eighth.
    void Histogram() {
        Heading(look_.byYear ? "Years 1900-1999, by year" : "Years 1900-1999, by decade");
        const auto span = tally_.Span();
        // Past this point some year has a value, so the largest count is above 0 and can be
        // divided by.
        if (!span) {
            out_ += "no value in 1900-1999\n";
            return;
        }
        std::vector<std::pair<std::string, std::int64_t>> rows;
        if (look_.byYear) {
            // By year the rows run over the span only; by decade all ten are shown, empty ones
            // too.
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
        // The 3 are two blanks after the label and one before the count. With a width of 80,
        // labels such as "1940s" and counts 5 wide, 80 - 13 leaves 67 columns for the bar.
        const int room = look_.width - static_cast<int>(labelWidth + 3 + countWidth);
        // A very narrow line still gets a bar of one column, and then runs over its width.
        const auto columns = static_cast<std::size_t>(std::max(room, 1));
        for (const auto& row : rows) {
            // With 10 columns, a count of 3 where the most is 8 gives 3 / 8 * 80 = 30 eighths:
            // three full blocks and one of six eighths.
            const auto eighths = static_cast<std::size_t>(
                std::lround(static_cast<double>(row.second) / static_cast<double>(most) * static_cast<double>(columns * 8)));
            const std::size_t shown = row.second > 0 ? std::max<std::size_t>(eighths, 1) : 0;
            out_ += row.first + "  ";
            Coloured(kBarColour, Bar(shown));
            // A block takes several bytes in UTF-8, so the blanks are worked out from the eighths
            // and not from the bar's size: 30 eighths fill (30 + 7) / 8 = 4 columns, which leaves
            // 6 of 10.
            out_ += std::string(columns - (shown + 7) / 8, ' ') + ' ' + Padded(WithSeparators(row.second), countWidth, true);
            out_ += '\n';
        }
    }
    static std::string Bar(std::size_t eighths) {
        // U+2588 FULL BLOCK, then U+2589 to U+258F: seven to one eighths.
        static constexpr std::string_view kPartial[] = {"", "\u258F", "\u258E", "\u258D", "\u258C", "\u258B", "\u258A", "\u2589"};
        std::string bar;
        for (std::size_t i = 0; i < eighths / 8; ++i) bar += "\u2588";
        bar += kPartial[eighths % 8];
        return bar;
    }

    // A row for each run of Numbers that move the same count.
    void MovesTable() {
        Heading("What each Number moves, of the " + Values(tally_.WithYear()) + " with a year");
        const auto moves = tally_.Moves();
        // Takes the last count as the widest, which holds while a higher Number never moves fewer
        // values. 5 is the length of the heading "moves".
        const std::size_t countWidth = std::max<std::size_t>(WithSeparators(moves.back()).size(), 5);
        out_ += "Number  cutoff     " + Padded("moves", countWidth, true) + "  share\n";
        // Counts of 0, 0, 0, 4, 4 would give two rows, Numbers 0-2 and 3-4; first jumps past each
        // run at the end of the body.
        for (std::size_t first = 0; first < moves.size();) {
            std::size_t last = first;
            while (last + 1 < moves.size() && moves[last + 1] == moves[first]) ++last;
            const std::int64_t count = moves[first];
            const int from = static_cast<int>(first);
            const int to = static_cast<int>(last);
            // The widths 8 and 11 match the spacing of the header line above and have to change
            // with it.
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
            // A Number moves its cutoff year too, so the run starts at the year before the gap:
            // for 1950-1959 the Numbers 49 to 59 move the same. This needs a gap to begin after
            // the first year, or the index would be negative.
            const int from = gap.first - 1 - YearTally::kFirstYear;
            const std::int64_t count = moves[static_cast<std::size_t>(from)];
            out_ += "no value in " + Range(gap.first, gap.last) + ": every Number from " + std::to_string(from) +
                    " to " + std::to_string(gap.last - YearTally::kFirstYear) + " moves the same " + Values(count) +
                    " (" + Percent(count, tally_.WithYear()) + ")\n";
        }
        if (!gaps.empty()) return;
        // Read without a check, since the span found above means that some year has a value.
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

std::string ScanText(const YearTally& tally, const ScanLook& look) { return TextReport(tally, look).Make(); }

// Years without a value are left out of "years", while "moves" has an entry for every Number, so
// that its index is the Number.
std::string ScanJson(const YearTally& tally) {
    // Piece by piece: no string temporaries, which GCC 12 misreads as overflowing.
    std::string out;
    const auto number = [&out](std::int64_t n) { out += std::to_string(n); };
    out += "{\"values\":";
    number(tally.Values());
    out += ",\"empty\":";
    number(tally.EmptyCount());
    out += ",\"failed\":";
    number(tally.FailedCount());
    out += ",\"outside\":";
    number(tally.Outside());
    out += ",\"years\":{";
    // Empty before the first item and a comma after it; it has to be reset before each list.
    const char* separator = "";
    for (int year = YearTally::kFirstYear; year < YearTally::kFirstYear + YearTally::kYears; ++year) {
        if (tally.InYear(year) == 0) continue;
        out += separator;
        out += '"';
        number(year);
        out += "\":";
        number(tally.InYear(year));
        separator = ",";
    }
    out += "},\"moves\":[";
    separator = "";
    for (const std::int64_t moved : tally.Moves()) {
        out += separator;
        number(moved);
        separator = ",";
    }
    out += "],\"gaps\":[";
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
    out += "]}\n";
    return out;
}

}  // namespace ombrel::ufhost
