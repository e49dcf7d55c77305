/*
 * Looks up rows of kDateDirectives and joins them into the texts that messages and the help show.
 * Each text is made by walking the table in its own order, so a new row turns up in it without a
 * change here. The functions share no state, and Listed and Directive do the joining and the % for
 * them.
 */
#include "tools/ufhost/parsing/date_directives.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ombrel::ufhost {

namespace {

// "A, B and C" or "A, B or C" of the items.
std::string Listed(const std::vector<std::string>& items, const char* last) {
    // `last` brings its own blanks. One item stands alone, and no items give an empty text.
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? last : ", ";
        text += items[i];
    }
    return text;
}

std::string Directive(char letter) { return std::string(1, '%') + letter; }

}  // namespace

const DateDirective* FindDateDirective(char letter) {
    const auto* const row = std::find_if(std::begin(kDateDirectives), std::end(kDateDirectives),
                                         [letter](const DateDirective& directive) { return directive.letter == letter; });
    // A pointer into the table itself, so that a caller can subtract kDateDirectives from it to
    // get the row's index.
    return row == std::end(kDateDirectives) ? nullptr : row;
}

std::string DateDirectivesListed() {
    std::vector<std::string> letters(std::size(kDateDirectives));
    std::transform(std::begin(kDateDirectives), std::end(kDateDirectives), letters.begin(),
                   [](const DateDirective& directive) { return Directive(directive.letter); });
    return Listed(letters, " and ");
}

std::string DateDirectivesHelp() {
    std::vector<std::string> items;
    std::string pending;  // the letters listed with the next row's words
    for (const DateDirective& directive : kDateDirectives) {
        switch (directive.listed) {
        case DirectiveListed::kInPrevious: break;
        // "%b, " waits here until %B's row, which then gives "%b, %B month name (Jun, June)" as
        // one item.
        case DirectiveListed::kWithNext: pending += Directive(directive.letter) + ", "; break;
        case DirectiveListed::kAlone:
            items.push_back(pending + Directive(directive.letter) + " " + directive.help);
            pending.clear();
            break;
        }
    }
    std::string help;
    for (const std::string& item : items) help += (help.empty() ? "" : "; ") + item;
    return help;
}

std::string DateDirectivesFor(DatePart part) {
    std::vector<std::string> letters;
    for (const DateDirective& directive : kDateDirectives) {
        if (directive.part == part) letters.push_back(Directive(directive.letter));
    }
    return Listed(letters, " or ");
}

}  // namespace ombrel::ufhost
