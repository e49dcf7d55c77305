// The catalogue, the version and the error texts that the module must
// report, from tests/support/expected_catalogue.txt, which the build turns
// into kExpectedCatalogueText (see that file for its form).
#pragma once

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrel::test_support {

#include "expected_catalogue_text.h"

// One function's entry. A text stays empty when the table has no line for it.
struct ExpectedFunction {
    std::string name;
    std::string definition;
    std::string templateText;
    std::string example;  // with its leading tab
};

// Functions and errors keep the order of their lines in the table. Tests rely on it: the module's
// definition entries are compared with functions one by one, and errors are picked by index.
struct ExpectedCatalogue {
    std::string fileVersion;  // "6.0.0.3"
    int interfaceVersion = 0;
    std::string interfaceVersionShown;
    std::vector<ExpectedFunction> functions;
    std::vector<std::string> errors;
    std::string unknownError;

    // The file version's four numbers.
    std::vector<unsigned> FileVersionParts() const {
        std::vector<unsigned> parts;
        std::istringstream in(fileVersion);
        std::string part;
        while (std::getline(in, part, '.')) parts.push_back(static_cast<unsigned>(std::stoul(part)));
        return parts;
    }
    std::vector<std::string> Definitions() const { return Each(&ExpectedFunction::definition); }
    std::vector<std::string> Templates() const { return Each(&ExpectedFunction::templateText); }
    std::vector<std::string> Examples() const { return Each(&ExpectedFunction::example); }
    std::vector<std::string> Names() const { return Each(&ExpectedFunction::name); }

private:
    // The member pointer picks the text to collect, so the four lists above share one order and
    // the same index means the same function in each.
    std::vector<std::string> Each(std::string ExpectedFunction::*field) const {
        std::vector<std::string> all;
        for (const ExpectedFunction& function : functions) all.push_back(function.*field);
        return all;
    }
};

inline std::string UnescapedCatalogueValue(const std::string& text) {
    std::string value;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == 't' || text[at + 1] == '\\')) {
            // The increment consumes the second character of the pair, so it is not read again:
            // \\t gives a backslash and the letter t, not a backslash and a tab.
            value += text[++at] == 't' ? '\t' : '\\';
        } else {
            value += text[at];
        }
    }
    return value;
}

// The table, read once; a malformed one throws, failing every test using it.
inline const ExpectedCatalogue& Expected() {
    // Parsed on the first call. If the lambda throws, the static stays uninitialised, so the next
    // call parses and throws again.
    static const ExpectedCatalogue table = [] {
        ExpectedCatalogue read;
        std::istringstream in(kExpectedCatalogueText);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // Only the first tab separates key from value; any later raw tab stays in the value.
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) throw std::runtime_error("no tab in the catalogue line: " + line);
            const std::string key = line.substr(0, tab);
            const std::string value = UnescapedCatalogueValue(line.substr(tab + 1));
            if (key == "file-version") {
                read.fileVersion = value;
            } else if (key == "interface-version") {
                read.interfaceVersion = std::stoi(value);
            } else if (key == "interface-version-shown") {
                read.interfaceVersionShown = value;
            } else if (key == "function") {
                // Opens a new entry, which the definition, template and example lines after it
                // fill through back(). Any of those three before the first function line ends up
                // in the last branch and throws.
                read.functions.push_back({value, "", "", ""});
            } else if (key == "error") {
                read.errors.push_back(value);
            } else if (key == "unknown-error") {
                read.unknownError = value;
            } else if (!read.functions.empty() && key == "definition") {
                read.functions.back().definition = value;
            } else if (!read.functions.empty() && key == "template") {
                read.functions.back().templateText = value;
            } else if (!read.functions.empty() && key == "example") {
                read.functions.back().example = value;
            } else {
                throw std::runtime_error("unknown catalogue key: " + key);
            }
        }
        return read;
    }();
    return table;
}

}  // namespace ombrel::test_support
