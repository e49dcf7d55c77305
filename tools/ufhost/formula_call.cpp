/*
 * Reads one formula call from text, then makes it. ParseFormulaCall looks the name up first,
 * because the function's argument kinds decide how each literal is read. One Scanner is handed by
 * reference through the parsing functions, each going on where the last stopped. Evaluate copies
 * the parsed values into a HostCall's records, calls the entry and reads the result by its kind. A
 * FormulaCall points at the function the session gave, which must still exist when Evaluate runs.
 */
#include "tools/ufhost/formula_call.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "tools/hostside/host_call.h"
#include "tools/ufhost/literals.h"
#include "tools/ufhost/usage_error.h"

namespace ombrel::ufhost {

namespace {

// Reads the call text left to right.
class Scanner {
public:
    // Keeps only a view: the text must outlive the scanner and the views that Identifier and Word
    // return into it.
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }
    // A character that does not match stays unread, though the blanks before it are gone, so a
    // caller can try another reading or throw its own message.
    bool Take(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // The NUL at the end of the text equals none of the characters the callers test for.
    char Peek() {
        SkipBlanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    std::string_view Identifier() {
        SkipBlanks();
        const std::size_t start = at_;
        const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
        // A leading digit gives an empty name and stays unread. The casts matter, as isdigit and
        // isalnum are undefined for a negative char.
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0) return {};
        while (at_ < text_.size() && isWordCharacter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }
    // The run up to the next ',' or ')', blanks trimmed.
    std::string_view Word() {
        // The closing ',' or ')' is left for the caller to take. The result may be empty, as for
        // the second argument of F(1,), and blanks inside the word are kept.
        SkipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != ')') ++at_;
        std::size_t end = at_;
        while (end > start && (text_[end - 1] == ' ' || text_[end - 1] == '\t')) --end;
        return text_.substr(start, end - start);
    }
    // A double-quoted string with \" \\ and \t escapes.
    std::optional<std::string> Quoted() {
        // Nothing is returned only when there is no opening quote; a fault after it throws. Commas
        // and parentheses inside the quotes are plain characters here, which Word would stop at.
        if (!Take('"')) return std::nullopt;
        std::string value;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return value;
            if (c != '\\') {
                value += c;
                continue;
            }
            // A backslash that ends the text has nothing to escape, so it is reported as a missing
            // closing quote.
            if (at_ == text_.size()) break;
            const char escaped = text_[at_++];
            if (escaped == '"' || escaped == '\\') {
                value += escaped;
            } else if (escaped == 't') {
                value += '\t';
            } else {
                throw UsageError(std::string("unknown escape \\") + escaped + " in a string literal");
            }
        }
        throw UsageError("a string literal has no closing quote");
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

FormulaValue ParseDate(Scanner& scanner, const DateFormat& format) {
    FormulaValue value{ValueKind::Date, 0, 0, ""};
    // Peek leaves the D unread, so that Identifier still sees the whole word.
    if (scanner.Peek() == 'D') {
        // Date(y, m, d)
        if (scanner.Identifier() != "Date" || !scanner.Take('(')) throw UsageError("malformed Date literal");
        long parts[3] = {};
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !scanner.Take(',')) throw UsageError("Date(year, month, day) takes three numbers");
            // strtol needs a closing NUL, which a view lacks, hence the copy. It stops at the
            // first character it cannot use, so 15x leaves `end` on the x and is refused; an empty
            // word leaves `end` on the NUL and needs its own test.
            const std::string word(scanner.Word());
            char* end = nullptr;
            parts[i] = std::strtol(word.c_str(), &end, 10);
            if (word.empty() || *end != '\0') throw UsageError("malformed Date literal: '" + word + "'");
        }
        if (!scanner.Take(')')) throw UsageError("Date(year, month, day) takes three numbers");
        const auto date = DateFromParts(parts[0], parts[1], parts[2]);
        if (!date) {
            throw UsageError("no such date: Date(" + std::to_string(parts[0]) + ", " + std::to_string(parts[1]) +
                             ", " + std::to_string(parts[2]) + "): " + WhyNotADate(parts[0], parts[1], parts[2]));
        }
        value.date = *date;
        return value;
    }
    const std::string_view word = scanner.Word();
    const auto date = ParseDateText(word, format);
    if (!date) {
        // When WhyNoSuchDate has a reason the message gives it; otherwise the message names the
        // forms a date may take.
        if (const auto why = WhyNoSuchDate(word, format)) {
            throw UsageError("no such date: '" + std::string(word) + "': " + *why);
        }
        throw UsageError("not a date (" + format.Described() + " or Date(y, m, d)): '" + std::string(word) + "'");
    }
    value.date = *date;
    return value;
}

FormulaValue ParseValue(Scanner& scanner, ValueKind kind, const DateFormat& format) {
    switch (kind) {
    case ValueKind::Date: return ParseDate(scanner, format);
    case ValueKind::String: {
        const auto text = scanner.Quoted();
        if (!text) throw UsageError("a String argument is written in double quotes");
        return {ValueKind::String, 0, 0, *text};
    }
    case ValueKind::Number: break;
    }
    const std::string_view word = scanner.Word();
    const auto number = ParseNumberText(word);
    if (!number) throw UsageError("not a number: '" + std::string(word) + "'");
    return {ValueKind::Number, 0, *number, ""};
}

}  // namespace

FormulaCall ParseFormulaCall(std::string_view text, const ModuleSession& session, const DateFormat& format) {
    Scanner scanner(text);
    const std::string name(scanner.Identifier());
    if (name.empty()) throw UsageError("a call is written NAME(ARGUMENT, ...)");
    FormulaCall call{&session.Function(name), {}};
    const std::vector<ValueKind>& kinds = call.function->arguments;
    const std::string takes =
        name + " takes " + std::to_string(kinds.size()) + " argument" + (kinds.size() == 1 ? "" : "s");
    if (!scanner.Take('(')) throw UsageError("a call is written NAME(ARGUMENT, ...)");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Tested before the comma, so that F(1) for a function of two arguments is told "takes 2
        // arguments, not 1" instead of being asked for a comma.
        if (scanner.Peek() == ')') throw UsageError(takes + ", not " + std::to_string(i));
        if (i > 0 && !scanner.Take(',')) throw UsageError("expected ',' after argument " + std::to_string(i));
        call.arguments.push_back(ParseValue(scanner, kinds[i], format));
    }
    // A comma here means a surplus argument, which gets the count in its message and not a call
    // for ')'.
    if (scanner.Peek() == ',') throw UsageError(takes + ", not more");
    if (!scanner.Take(')')) throw UsageError("expected ')' after argument " + std::to_string(kinds.size()));
    if (!scanner.AtEnd()) throw UsageError("unexpected text after the call's ')'");
    return call;
}

std::string Evaluate(const FormulaCall& call, const ModuleSession& session, const DateFormat& format) {
    hostside::HostCall records(static_cast<int>(call.arguments.size()));
    // Strings go in buffers of their own, which the function may rewrite.
    std::vector<std::vector<char>> buffers;
    // SetString is given a bare pointer, so the buffers live in this vector, outside the loop,
    // until the result has been read.
    buffers.reserve(call.arguments.size());
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        const FormulaValue& value = call.arguments[i];
        // The records number arguments from 1, the vector from 0.
        const int n = static_cast<int>(i + 1);
        switch (value.kind) {
        case ValueKind::Date: records.SetDate(n, value.date); break;
        case ValueKind::Number: records.SetNumber(n, value.number); break;
        case ValueKind::String:
            buffers.emplace_back(value.text.begin(), value.text.end());
            buffers.back().push_back('\0');
            records.SetString(n, buffers.back().data());
            break;
        }
    }
    // Any return but 0 is a failure, whose text is fetched from the same block while `records`
    // still holds it.
    if (call.function->entry(records.Block()) != 0) {
        throw CallFailed(call.function->name, session.ErrorText(records.Block()));
    }
    switch (call.function->result) {
    case ValueKind::Date: return FormatDate(records.ResultDate(), format);
    // A std::string cannot be built from a null pointer, so a null result is shown as empty text.
    case ValueKind::String: return records.ResultString() == nullptr ? "" : records.ResultString();
    case ValueKind::Number: break;
    }
    // Reached only after the entry has run, since the result's kind is looked at last.
    throw UsageError(call.function->name + " returns a Number, which ufhost cannot show");
}

}  // namespace ombrel::ufhost
