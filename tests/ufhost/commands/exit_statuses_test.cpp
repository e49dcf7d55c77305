// ufhost's exit statuses are declared in one table; what a user reads of
// them (--help, the manual page, the report designer's guide) must say the
// same, status for status, and none more.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {
namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// White space folded to single spaces, the first letter lower case, a
// final full stop dropped: a meaning as a sentence or as a list entry.
std::string Folded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z') out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

std::map<int, std::string> Table() {
    std::map<int, std::string> table;
    for (const ExitStatus& entry : kExitStatuses) table[entry.status] = std::string(entry.meaning);
    return table;
}

// The manual page's EXIT STATUS section: ".TP", ".B N", then the text.
std::map<int, std::string> ManualPageStatuses(const std::string& page) {
    std::map<int, std::string> statuses;
    const std::size_t begin = page.find(".SH EXIT STATUS");
    EXPECT_NE(begin, std::string::npos);
    const std::size_t end = page.find("\n.SH ", begin + 1);
    std::istringstream lines(page.substr(begin, end - begin));
    std::string line;
    int status = -1;
    while (std::getline(lines, line)) {
        if (line.rfind(".B ", 0) == 0) {
            status = std::stoi(line.substr(3));
            statuses[status];
        } else if (line.rfind(".", 0) == 0) {
            status = -1;
        } else if (status >= 0) {
            // "\-" is the page's hyphen.
            for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at)) line.erase(at, 1);
            statuses[status] += line + " ";
        }
    }
    for (auto& entry : statuses) entry.second = Folded(entry.second);
    return statuses;
}

// The guide's list: "- N: meaning", one line each, after the sentence that
// introduces it.
std::map<int, std::string> GuideStatuses(const std::string& guide) {
    std::map<int, std::string> statuses;
    const std::size_t begin = guide.find("its exit status tells a script");
    EXPECT_NE(begin, std::string::npos);
    std::istringstream lines(guide.substr(begin));
    std::string line;
    std::getline(lines, line);
    bool inList = false;
    while (std::getline(lines, line)) {
        if (line.rfind("- ", 0) != 0) {
            if (inList) break;
            continue;
        }
        inList = true;
        const std::size_t colon = line.find(": ");
        statuses[std::stoi(line.substr(2, colon - 2))] = Folded(line.substr(colon + 2));
    }
    return statuses;
}

TEST(ExitStatuses, TheManualPageListsEachWithItsMeaning) {
    const auto page = ManualPageStatuses(FileText(OMBREL_MANUAL_PAGE));
    ASSERT_EQ(page.size(), kExitStatuses.size());
    for (const auto& [status, meaning] : Table()) {
        ASSERT_EQ(page.count(status), 1U) << status;
        // The page may say more after the meaning, never other words.
        EXPECT_EQ(page.at(status).substr(0, meaning.size()), meaning) << status;
    }
}

TEST(ExitStatuses, TheGuideListsEachWithItsMeaning) {
    EXPECT_EQ(GuideStatuses(FileText(OMBREL_GUIDE)), Table());
}

TEST(ExitStatuses, HelpListsEachWithItsMeaning) {
#if defined(_WIN32)
    const std::string command = std::string(OMBREL_UFHOST) + " --help";
    std::FILE* const help = _popen(command.c_str(), "rb");
#else
    const std::string command = std::string("'") + OMBREL_UFHOST + "' --help";
    std::FILE* const help = popen(command.c_str(), "r");
#endif
    ASSERT_NE(help, nullptr) << command;
    std::string text;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, help)) > 0;) text.append(buffer, got);
#if defined(_WIN32)
    EXPECT_EQ(_pclose(help), 0);
#else
    EXPECT_EQ(pclose(help), 0);
#endif
    const std::string folded = Folded(text);
    const std::size_t at = folded.find("Exit status:");
    ASSERT_NE(at, std::string::npos) << text;
    // "Exit status: 0 meaning; 1 meaning; ...": each in the table's order.
    std::size_t from = at;
    for (const auto& entry : kExitStatuses) {
        const std::string said = std::to_string(entry.status) + " " + Folded(std::string(entry.meaning));
        const std::size_t found = folded.find(said, from);
        ASSERT_NE(found, std::string::npos) << said;
        from = found + said.size();
    }
}

}  // namespace
}  // namespace ombrel::ufhost
