// The option table against what is written of the options elsewhere: each
// command's --help, the manual's OPTIONS, its COMMANDS and SYNOPSIS, and the
// command lines of the README and the guide; and scan --json's key list against the writer, --help, the manual
// and the README. Each expected text is made here from the tables, so that an
// option or a key added to them fails here until the documents name it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tools/ufhost/commands/map_command.h"
#include "tools/ufhost/commands/option_table.h"
#include "tools/ufhost/commands/scan_command.h"
#include "tools/ufhost/survey/scan_json_keys.h"
#include "tools/ufhost/survey/scan_report.h"

namespace ombrel::ufhost {
namespace {

constexpr UfhostCommand kCommands[] = {kUfhost, kList, kCall, kMap, kScan, kSql};

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// White space folded to single spaces, none at either end.
std::string Folded(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A line of the manual as a reader sees it: fonts gone, escapes undone, and
// the font requests (.B, .BR) their words alone.
std::string Plain(std::string line) {
    for (const char* request : {".B ", ".I ", ".BR ", ".IR ", ".RB ", ".RI "}) {
        if (line.rfind(request, 0) == 0) {
            line = line.substr(std::string(request).size());
            break;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char next = line[++i];
        if (next == 'f' && i + 1 < line.size()) {
            ++i;  // \fB, \fI, \fR, \fP
        } else if (next == '-') {
            out += '-';
        } else if (next == 'e') {
            out += '\\';
        } else if (next != '&') {
            out += '\\';
            out += next;
        }
    }
    return out;
}

// A section of the manual, ".SH NAME" to the next ".SH", its lines as written.
std::vector<std::string> ManualSection(const std::string& name) {
    const std::vector<std::string> lines = Lines(FileText(OMBREL_MANUAL_PAGE));
    std::vector<std::string> section;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.rfind(".SH ", 0) == 0) {
            if (in) break;
            in = line == ".SH " + name;
            continue;
        }
        if (in) section.push_back(line);
    }
    EXPECT_FALSE(section.empty()) << "the manual has no section " << name;
    return section;
}

struct Entry {
    std::string tag;   // plain
    std::string body;  // plain, folded
};

// The entries of a section's list: each ".TP" outside an .RS/.RE block, its
// tag the line after, its body every line up to the next such ".TP".
std::vector<Entry> Entries(const std::vector<std::string>& section) {
    std::vector<Entry> entries;
    int depth = 0;
    for (std::size_t at = 0; at < section.size(); ++at) {
        const std::string& line = section[at];
        if (line == ".RS" || line.rfind(".RS ", 0) == 0) ++depth;
        if (line == ".RE") --depth;
        if (depth == 0 && line.rfind(".TP", 0) == 0 && at + 1 < section.size()) {
            entries.push_back({Plain(section[++at]), ""});
            continue;
        }
        if (entries.empty()) continue;
        const bool words = line.empty() || line[0] != '.' || Plain(line) != line;
        if (words) entries.back().body += Plain(line) + "\n";
    }
    for (Entry& entry : entries) entry.body = Folded(entry.body);
    return entries;
}

// Every text between `open` and the `close` after it, in turn.
std::vector<std::string> Enclosed(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string::npos;) {
        const std::size_t end = text.find(close, at + open.size());
        if (end == std::string::npos) break;
        found.push_back(text.substr(at + open.size(), end - at - open.size()));
        at = text.find(open, end + close.size());
    }
    return found;
}

// A key's name: lower-case letters and underscores.
bool KeyLike(const std::string& text) {
    return !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
}

// The options that a line gives: "-c" or "--column" at its start or after a
// blank, "[" or "|".
std::vector<std::string> FlagsIn(const std::string& text) {
    const auto letter = [&text](std::size_t at) {
        return at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])) != 0;
    };
    std::vector<std::string> flags;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool after = at == 0 || std::string(" \t[|").find(text[at - 1]) != std::string::npos;
        const bool starts = text[at] == '-' && after;
        if (!starts || !(letter(at + 1) || (text[at + 1] == '-' && letter(at + 2)))) continue;
        const std::size_t end = text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-", at + 1);
        flags.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at += flags.back().size();
    }
    return flags;
}

// "-c, --column COLUMNS", "--by decade|year", "--json": an entry's tag as
// the table makes it.
std::string Tag(const OptionDefinition& row) {
    std::string tag;
    for (const std::string& flag : row.Flags()) tag += (tag.empty() ? "" : ", ") + flag;
    return row.valueName.empty() ? tag : tag + " " + row.valueName;
}

// `text` without its parts in brackets, nested or not.
std::string Unbracketed(const std::string& text) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        depth += c == '[' ? 1 : 0;
        if (depth == 0) out += c;
        depth -= c == ']' && depth > 0 ? 1 : 0;
    }
    return out;
}

// An entry's tag may give the value's parts in brackets around its name:
// "-c, --column COLUMNS[=FORMAT[|FORMAT...]]", "-t, --table [SCHEMA.]TABLE".
bool TagIs(const std::string& tag, const OptionDefinition& row) { return Unbracketed(tag) == Tag(row); }

std::string Commands(unsigned commands) {
    std::string words;
    for (const UfhostCommand command : kCommands) {
        if ((commands & command) != 0) words += (words.empty() ? "" : ",") + std::string(CommandWord(command));
    }
    return words;
}

// The output of ufhost with these arguments.
std::string UfhostOutput(const std::string& arguments) {
#if defined(_WIN32)
    const std::string command = std::string(OMBREL_UFHOST) + " " + arguments;
    std::FILE* const output = _popen(command.c_str(), "rb");
#else
    const std::string command = std::string("'") + OMBREL_UFHOST + "' " + arguments;
    std::FILE* const output = popen(command.c_str(), "r");
#endif
    EXPECT_NE(output, nullptr) << command;
    if (output == nullptr) return "";
    std::string text;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;) text.append(buffer, got);
#if defined(_WIN32)
    EXPECT_EQ(_pclose(output), 0) << command;
#else
    EXPECT_EQ(pclose(output), 0) << command;
#endif
    return text;
}

TEST(OptionDocs, EachHelpShowsItsCommandsOptionsAsTheTableSaysThem) {
    for (const UfhostCommand command : kCommands) {
        const std::string word(CommandWord(command));
        const std::string help = UfhostOutput(command == kUfhost ? "--help" : word + " --help");
        // "  -c,--column COLUMNS ...   help", under "Positionals:" or "Options:".
        std::map<std::string, std::string> shown;
        std::string last;
        bool in = false;
        for (const std::string& line : Lines(help)) {
            if (line == "Positionals:" || line == "Options:") {
                in = true;
            } else if (line.empty() || line[0] != ' ') {
                in = false;
            } else if (in) {
                const std::size_t indent = line.find_first_not_of(' ');
                const std::string rest = line.substr(indent);
                // A help whose option is too long to leave it room goes on
                // the next line, under the others' helps.
                if (indent > 2 && !last.empty()) {
                    shown[last] += " " + rest;
                    continue;
                }
                last = rest.substr(0, rest.find(' '));
                shown[last] = rest;
            }
        }
        std::set<std::string> expected;
        for (const OptionDefinition& row : OptionTable()) {
            if (!row.TakenBy(command)) continue;
            expected.insert(row.flags);
            ASSERT_EQ(shown.count(row.flags), 1U) << word << " --help does not show " << row.flags << ":\n" << help;
            const std::string& line = shown[row.flags];
            const std::string text = row.HelpFor(command);
            EXPECT_EQ(line.substr(line.size() - std::min(line.size(), text.size())), text) << word << " " << row.flags;
            if (!row.Positional() && !row.valueName.empty()) {
                EXPECT_EQ(line.rfind(row.flags + " " + row.ValueNameFor(command) + " ", 0), 0U) << word << ": " << line;
            }
        }
        for (const auto& [flags, line] : shown) {
            EXPECT_EQ(expected.count(flags), 1U) << word << " --help shows an option the table lacks: " << line;
        }
    }
}

TEST(OptionDocs, TheManualHasAnEntryForEveryOptionAndNoOther) {
    const std::vector<Entry> entries = Entries(ManualSection("OPTIONS"));
    for (const Entry& entry : entries) {
        int rows = 0;
        for (const OptionDefinition& row : OptionTable()) rows += !row.Positional() && TagIs(entry.tag, row) ? 1 : 0;
        EXPECT_EQ(rows, 1) << "the manual's entry \"" << entry.tag << "\" is no option of the table, by its flags "
                           << "and value's name";
    }
    for (const OptionDefinition& row : OptionTable()) {
        if (row.Positional()) continue;
        int found = 0;
        for (const Entry& entry : entries) found += TagIs(entry.tag, row) ? 1 : 0;
        EXPECT_EQ(found, 1) << "the manual's OPTIONS want one entry \"" << Tag(row) << "\" (" << Commands(row.commands)
                            << ")";
    }
}

TEST(OptionDocs, EachManualEntrySaysWhatTheHelpSays) {
    const std::vector<Entry> entries = Entries(ManualSection("OPTIONS"));
    for (const OptionDefinition& row : OptionTable()) {
        if (row.Positional()) continue;
        EXPECT_FALSE(row.phrases.empty()) << row.flags << " has no phrase to find in the manual";
        const Entry* entry = nullptr;
        for (const Entry& each : entries) entry = TagIs(each.tag, row) ? &each : entry;
        if (entry == nullptr) continue;  // the test above names it
        const std::vector<std::string> phrases = row.ManualPhrases();
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            EXPECT_NE(entry->body.find(phrases[i]), std::string::npos)
                << "the manual's entry for " << row.flags << " does not say \"" << phrases[i]
                << "\": " << entry->body.substr(0, 240);
            // A phrase of the help's own words; one that gives the default
            // or the range may say it in the manual's words.
            if (row.phrases[i].find('{') != std::string::npos) continue;
            bool inHelp = false;
            for (const OptionHelp& help : row.help) inHelp = inHelp || help.text.find(phrases[i]) != std::string::npos;
            EXPECT_TRUE(inHelp) << row.flags << "'s help does not say \"" << phrases[i] << "\"";
        }
        for (const OptionHelp& help : row.help) {
            EXPECT_EQ(help.text.find("{default}") != std::string::npos, !row.defaultText.empty())
                << row.flags << ": a default, and a place for it in each help, or neither";
        }
    }
}

TEST(OptionDocs, EachCommandsEntryNamesItsArguments) {
    // "map FUNCTION NUMBER [FILE...]": the arguments without a flag, in turn.
    std::set<std::string> tags;
    for (const Entry& entry : Entries(ManualSection("COMMANDS"))) tags.insert(entry.tag);
    for (const UfhostCommand command : kCommands) {
        if (command == kUfhost) continue;
        std::string tag(CommandWord(command));
        for (const OptionDefinition& row : OptionTable()) {
            if (!row.TakenBy(command) || !row.Positional()) continue;
            tag += row.many ? " [" + row.valueName + "...]" : " " + row.valueName;
        }
        EXPECT_EQ(tags.count(tag), 1U) << "the manual's COMMANDS want an entry \"" << tag << "\"";
    }
}

TEST(OptionDocs, TheSynopsisGivesEachCommandOnlyItsOwnOptions) {
    // Each form of the synopsis, up to ".br": the options before the
    // command are ufhost's, those after it the command's.
    std::vector<std::string> form;
    const auto check = [&] {
        UfhostCommand owner = kUfhost;
        for (const std::string& line : form) {
            for (const UfhostCommand command : kCommands) {
                if (command != kUfhost && line == ".B " + std::string(CommandWord(command))) owner = command;
            }
            for (const std::string& given : FlagsIn(Plain(line))) {
                bool known = false;
                for (const OptionDefinition& row : OptionTable()) {
                    for (const std::string& each : row.Flags()) known = known || (each == given && row.TakenBy(owner));
                }
                EXPECT_TRUE(known) << "the synopsis gives " << CommandWord(owner) << " " << given
                                   << ", which the table does not give it";
            }
        }
        form.clear();
    };
    for (const std::string& line : ManualSection("SYNOPSIS")) {
        if (line == ".PP") break;
        if (line == ".br") {
            check();
        } else {
            form.push_back(line);
        }
    }
    check();
}

// A document's command lines: its backquoted spans that start with an
// option or with ufhost, and the lines of its examples that run ufhost.
std::vector<std::string> CommandLines(const std::string& path) {
    std::vector<std::string> spans;
    std::string joined;
    for (const std::string& line : Lines(FileText(path))) {
        if (line.rfind("    ", 0) == 0 && line.find("ufhost ") != std::string::npos) spans.push_back(line);
        joined += line + " ";
    }
    for (std::size_t open = joined.find('`'); open != std::string::npos;) {
        const std::size_t close = joined.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string span = joined.substr(open + 1, close - open - 1);
        if (span.rfind("-", 0) == 0 || span.rfind("ufhost ", 0) == 0) spans.push_back(span);
        open = joined.find('`', close + 1);
    }
    return spans;
}

// Each option of a command line is one of the table's, and one that the
// command it follows takes (or ufhost itself, whose options go anywhere).
// Returns how many options the lines name.
std::size_t CheckCommandLines(const std::string& document, const std::vector<std::string>& lines) {
    std::size_t named = 0;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        UfhostCommand owner = kUfhost;
        bool inUfhost = line.rfind("-", 0) == 0;  // a bare option: any command's
        bool anyCommand = inUfhost;
        for (std::string word; words >> word;) {
            const std::string tail = "ufhost";
            if (!inUfhost) {
                inUfhost =
                    word.size() >= tail.size() && word.compare(word.size() - tail.size(), tail.size(), tail) == 0;
                continue;
            }
            for (const UfhostCommand command : kCommands) {
                const bool first = owner == kUfhost && !anyCommand && command != kUfhost;
                if (first && word == CommandWord(command)) owner = command;
            }
            if (word.size() < 2 || word[0] != '-' || !std::isalpha(static_cast<unsigned char>(word.back()))) continue;
            if (word[1] != '-' && !std::isalpha(static_cast<unsigned char>(word[1]))) continue;
            bool known = false;
            for (const OptionDefinition& row : OptionTable()) {
                const bool taken = anyCommand || row.TakenBy(owner) || row.TakenBy(kUfhost);
                for (const std::string& each : row.Flags()) known = known || (each == word && taken);
            }
            EXPECT_TRUE(known) << document << " gives " << word << " in \"" << line << "\", which is no option"
                               << (anyCommand ? "" : " of " + std::string(CommandWord(owner)));
            ++named;
        }
    }
    return named;
}

TEST(OptionDocs, TheReadmeAndTheGuideGiveOnlyOptionsThatTheirCommandsTake) {
    EXPECT_GT(CheckCommandLines("the README", CommandLines(OMBREL_README)), 0U) << "the README names no option";
    EXPECT_GT(CheckCommandLines("the guide", CommandLines(OMBREL_GUIDE)), 0U) << "the guide names no option";
}

TEST(OptionTable, TheDefaultsShownAreTheOnesTaken) {
    EXPECT_EQ(Option(OptionName::kDelimiter).defaultText, ReadingOptions{}.delimiter);
    EXPECT_EQ(Option(OptionName::kFieldLimit).defaultText, std::to_string(ReadingOptions{}.fieldLimit));
    EXPECT_EQ(Option(OptionName::kMaxErrors).defaultText, std::to_string(MapOptions{}.maxErrors));
}

TEST(OptionTable, EachOptionHasHelpForEachOfItsCommandsAndOneRow) {
    std::set<std::string> flags;
    for (const OptionDefinition& row : OptionTable()) {
        for (const std::string& flag : row.Flags()) EXPECT_TRUE(flags.insert(flag).second) << flag << " twice";
        EXPECT_EQ(&Option(row.name), &row);
        for (const UfhostCommand command : kCommands) {
            if (!row.TakenBy(command)) continue;
            unsigned helps = 0;
            for (const OptionHelp& help : row.help) helps += (help.commands & command) != 0 ? 1 : 0;
            EXPECT_EQ(helps, 1U) << row.flags << " for " << CommandWord(command);
        }
    }
}

// scan --json's keys.

std::set<std::string> KeyNames(bool topOnly) {
    std::set<std::string> names;
    for (const ScanJsonKey& row : kScanJsonKeys) {
        if (!topOnly || row.parent == ScanKey::kNone) names.insert(std::string(row.name));
    }
    if (!topOnly) {
        for (const std::string_view kind : FailureKindKeys()) names.insert(std::string(kind));
    }
    return names;
}

TEST(ScanJsonKeys, TheWriterWritesEveryKeyOfTheListAndNoOther) {
    // Two columns, a Number and values mostly in no format given: every key
    // written, "column" and "number" and guessed formats among them.
    const std::string input = test_support::ScratchFolder::Path() + "json-keys.csv";
    {
        std::ofstream file(input, std::ios::binary);
        file << "a,b\n15/06/1950,1950-06-15\n16/06/1951,1951-06-16\n17/06/1952,x\n";
    }
    ScanOptions options;
    options.files = {input};
    options.json = true;
    options.header = true;
    options.column = ColumnChoice::Parse({"a,b"});
    options.number = "50";
    options.today = "2000-01-01";
    const test_support::ScratchFile out("out");
    const test_support::ScratchFile errors("errors");
    ASSERT_EQ(RunScan(options, DateFormat::Iso(), out.Stream(), errors.Stream()), 0) << errors.Bytes();
    const std::string json = out.Bytes();
    std::remove(input.c_str());
    // Every "name": but the years' own ("1950":).
    std::set<std::string> written;
    for (std::size_t at = json.find("\":"); at != std::string::npos; at = json.find("\":", at + 2)) {
        const std::size_t start = json.rfind('"', at - 1);
        const std::string name = json.substr(start + 1, at - start - 1);
        if (name.find_first_not_of("0123456789") != std::string::npos) written.insert(name);
    }
    EXPECT_EQ(written, KeyNames(false)) << json;
    EXPECT_NE(json.find("\"format\":\"%d/%m/%Y\""), std::string::npos) << json;
}

TEST(ScanJsonKeys, HelpNamesEachTopLevelKey) {
    const std::string help = UfhostOutput("scan --help");
    std::string line;
    for (const std::string& each : Lines(help)) line = each.find("  --json ") == 0 ? each : line;
    ASSERT_FALSE(line.empty()) << help;
    for (const std::string& name : KeyNames(true)) {
        bool named = false;
        for (const char* before : {": ", ", ", "and "}) {
            for (const char* after : {" ", ",", ""}) {
                const std::string said = before + name + after;
                const std::size_t at = line.find(said);
                named = named || (at != std::string::npos && (*after != '\0' || at + said.size() == line.size()));
            }
        }
        EXPECT_TRUE(named) << "--json's help: " << name;
    }
}

TEST(ScanJsonKeys, TheManualNamesEveryKeyAndNoOther) {
    // The paragraph of scan's entry that starts "With --json": each key in
    // bold quotes, \fB"values"\fR.
    std::string paragraph;
    for (const std::string& line : ManualSection("COMMANDS")) {
        if (paragraph.empty() && line.rfind("With \\fB\\-\\-json\\fR", 0) != 0) continue;
        if (!paragraph.empty() && line.rfind(".", 0) == 0) break;
        paragraph += line + "\n";
    }
    ASSERT_FALSE(paragraph.empty()) << "no paragraph on --json in the manual's COMMANDS";
    std::set<std::string> named;
    for (const std::string& key : Enclosed(paragraph, "\\fB\"", "\"\\fR")) {
        if (KeyLike(key)) named.insert(key);
    }
    EXPECT_EQ(named, KeyNames(false));
}

TEST(ScanJsonKeys, TheReadmeNamesEachTopLevelKey) {
    // "`--json` gives the same facts as one object (`values`, ...)".
    const std::string text = Folded(FileText(OMBREL_README));
    const std::string lead = "`--json` gives the same facts as one object (";
    const std::size_t at = text.find(lead);
    ASSERT_NE(at, std::string::npos) << "the README says no more of --json";
    const std::string list = text.substr(at + lead.size(), text.find(')', at + lead.size()) - at - lead.size());
    std::set<std::string> named;
    for (const std::string& key : Enclosed(list, "`", "`")) {
        if (KeyLike(key)) named.insert(key);
    }
    EXPECT_EQ(named, KeyNames(true)) << list;
}

}  // namespace
}  // namespace ombrel::ufhost
