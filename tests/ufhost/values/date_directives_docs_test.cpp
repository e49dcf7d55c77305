// The table of date directives against what is written of it elsewhere:
// the manual's list under --date-format and its sentence on the fields of
// one or two digits, the guide's list, and the message that refuses an
// unknown directive. Each expected text is made here from the table, so a
// directive added to it fails here until the documents name it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/ufhost/parsing/date_directives.h"
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {
namespace {

std::vector<std::string> FileLines(const char* path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) lines.push_back(line);
    return lines;
}

std::string Directive(char letter) { return std::string(1, '%') + letter; }

// "A, B and C".
std::string AndListed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

TEST(DateDirectivesDocs, TheManualListsEachDirectiveAsTheTableGroupsThem) {
    // The tags of the list under --date-format: "%b, %B" for a row listed
    // with the next, "%I, %p" for one named in the words of the row before.
    std::vector<std::string> expected;
    bool withPrevious = false;
    for (const DateDirective& directive : kDateDirectives) {
        if (withPrevious || directive.listed == DirectiveListed::kInPrevious) {
            expected.back() += ", " + Directive(directive.letter);
        } else {
            expected.push_back(Directive(directive.letter));
        }
        withPrevious = directive.listed == DirectiveListed::kWithNext;
    }
    const std::vector<std::string> lines = FileLines(OMBREL_MANUAL_PAGE);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("\\fB\\-\\-date\\-format\\fR") == std::string::npos) ++at;
    while (at < lines.size() && lines[at] != ".RS") ++at;
    ASSERT_LT(at, lines.size()) << "no list under --date-format";
    std::vector<std::string> tags;
    for (++at; at < lines.size() && lines[at] != ".RE"; ++at) {
        if (lines[at].rfind(".TP", 0) == 0 && at + 1 < lines.size()) tags.push_back(lines[at + 1]);
    }
    EXPECT_EQ(tags, expected);
}

TEST(DateDirectivesDocs, TheManualNamesTheFieldsOfOneOrTwoDigits) {
    std::vector<std::string> fields;
    for (const DateDirective& directive : kDateDirectives) {
        if (directive.mostDigits == 2) fields.push_back(Directive(directive.letter));
    }
    const std::string sentence = AndListed(fields) + " are one or two digits";
    bool found = false;
    for (const std::string& line : FileLines(OMBREL_MANUAL_PAGE)) found = found || line.find(sentence) != std::string::npos;
    EXPECT_TRUE(found) << "the manual's VALUES say \"" << sentence << "\"";
}

TEST(DateDirectivesDocs, TheGuideListsEachDirective) {
    // A line "    %Y    the year, 1950" for each row, but a row named in the
    // words of the row before, which its line names instead.
    const std::vector<std::string> lines = FileLines(OMBREL_GUIDE);
    std::vector<std::string> listed;
    for (const std::string& line : lines) {
        if (line.size() > 6 && line.rfind("    %", 0) == 0 && line[6] == ' ') listed.push_back(line);
    }
    std::vector<std::string> expected;
    std::vector<std::string> heads;
    for (const DateDirective& directive : kDateDirectives) {
        if (directive.listed == DirectiveListed::kInPrevious) {
            ASSERT_FALSE(heads.empty());
            const std::size_t line = heads.size() - 1;
            ASSERT_LT(line, listed.size());
            EXPECT_NE(listed[line].find(Directive(directive.letter), 6), std::string::npos)
                << "the guide's line for " << heads.back() << " names " << Directive(directive.letter);
            continue;
        }
        heads.push_back(Directive(directive.letter));
    }
    std::vector<std::string> found;
    for (const std::string& line : listed) found.push_back(line.substr(4, 2));
    EXPECT_EQ(found, heads);
}

TEST(DateDirectivesDocs, AnUnknownDirectiveIsRefusedWithTheTablesList) {
    // Every byte after a %: a letter of the table is taken, any other is
    // refused with the table's letters in its order.
    std::vector<std::string> letters;
    for (const DateDirective& directive : kDateDirectives) letters.push_back(Directive(directive.letter));
    const std::string known = "a date format knows " + AndListed(letters) + ", not %";
    for (int byte = 1; byte < 256; ++byte) {
        const char letter = static_cast<char>(byte);
        std::string why;
        static_cast<void>(DateFormat::Compile(std::string("%d %m %Y x%") + letter, why));
        const bool inTable = FindDateDirective(letter) != nullptr;
        EXPECT_EQ(why == known + letter, !inTable) << byte << ": " << why;
        if (inTable) {
            EXPECT_EQ(why.find("knows"), std::string::npos) << byte << ": " << why;
        }
    }
}

}  // namespace
}  // namespace ombrel::ufhost
