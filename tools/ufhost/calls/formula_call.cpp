/*
 * Reads one call from its text and carries it out. ParseFormulaCall moves a Scanner once from left
 * to right: over the name, which the session looks up, then a first argument read by the kind the
 * function declares, then the Number. Text that does not fit ends in a RunError::Usage thrown at
 * that point. Evaluate hands the finished call to a ValueConverter and turns its outcome into text
 * or an exception.
 */
#include "tools/ufhost/calls/formula_call.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "tools/ufhost/parsing/number_argument.h"
#include "tools/ufhost/parsing/text_characters.h"
#include "tools/ufhost/calls/value_converter.h"
#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

namespace {

// Reads the call text left to right.
class Scanner {
public:
    // Keeps a view, not a copy: the text must outlive the scanner and the views that Identifier
    // and Word return.
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    bool AtEnd() {
        SkipBlanks();
        return at_ == text_.size();
    }
    // Skips blanks even when the character does not match, but steps over the character only when
    // it does, so a caller can try another one next.
    bool Take(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Looks without stepping over the character. At the end it gives '\0', which equals none of
    // the characters the callers compare it with.
    char Peek() {
        SkipBlanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    std::string_view Identifier() {
        SkipBlanks();
        const std::size_t start = at_;
        // By the characters' codes, not the locale's classes.
        const auto isWordCharacter = [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; };
        // A name cannot begin with a digit: the result is empty, which the callers treat as an
        // error.
        if (at_ < text_.size() && IsDigit(text_[at_])) return {};
        while (at_ < text_.size() && isWordCharacter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }
    // The run up to the next ',' or ')', blanks trimmed.
    std::string_view Word() {
        SkipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != ')') ++at_;
        // Only the end is trimmed here, so blanks inside the word stay: "15 June 1950 , 50" gives
        // "15 June 1950". The ',' or ')' is left for the caller to take.
        std::size_t end = at_;
        while (end > start && (text_[end - 1] == ' ' || text_[end - 1] == '\t')) --end;
        return text_.substr(start, end - start);
    }
    // A double-quoted string with \" \\ and \t escapes.
    std::optional<std::string> Quoted() {
        // Nothing is returned only when there is no opening quote; a fault after it throws
        // instead.
        if (!Take('"')) return std::nullopt;
        std::string value;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return value;
            if (c != '\\') {
                value += c;
                continue;
            }
            // A backslash as the last character has nothing to escape and ends as a missing
            // closing quote.
            if (at_ == text_.size()) break;
            const char escaped = text_[at_++];
            if (escaped == '"' || escaped == '\\') {
                value += escaped;
            } else if (escaped == 't') {
                value += '\t';
            } else {
                throw RunError::Usage(std::string("unknown escape \\") + escaped + " in a string literal");
            }
        }
        throw RunError::Usage("a string literal has no closing quote");
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// A Date argument's text: as written, or Date(y, m, d) written in the format.
std::string ParseDate(Scanner& scanner, const DateFormats& formats) {
    // A capital D announces the Date(y, m, d) form. Other text is passed on unread, and the
    // converter decides later whether it is a date.
    if (scanner.Peek() != 'D') return std::string(scanner.Word());
    if (scanner.Identifier() != "Date" || !scanner.Take('(')) throw RunError::Usage("malformed Date literal");
    long parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !scanner.Take(',')) throw RunError::Usage("Date(year, month, day) takes three numbers");
        const std::string word(scanner.Word());
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a
        // good number.
        errno = 0;
        parts[i] = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0' || errno == ERANGE) throw RunError::Usage("malformed Date literal: '" + word + "'");
    }
    if (!scanner.Take(')')) throw RunError::Usage("Date(year, month, day) takes three numbers");
    const std::string literal =
        "Date(" + std::to_string(parts[0]) + ", " + std::to_string(parts[1]) + ", " + std::to_string(parts[2]) + ")";
    // Checked before the casts to 16 bits below, in which a month of 65537 would become 1.
    if (!DateFromParts(parts[0], parts[1], parts[2])) {
        throw RunError::Usage(literal + ": no such date: " + WhyNotADate(parts[0], parts[1], parts[2]));
    }
    std::string text;
    const Ymd date{static_cast<std::int16_t>(parts[0]), static_cast<std::uint16_t>(parts[1]),
                   static_cast<std::uint16_t>(parts[2])};
    if (!formats.Write(date, text)) {
        throw RunError::Usage(literal + ": cannot be written in " + formats.Formats().front().Described());
    }
    return text;
}

}  // namespace

FormulaCall ParseFormulaCall(std::string_view text, const ModuleSession& session, const DateFormats& formats,
                             bool numberAsGiven) {
    Scanner scanner(text);
    const std::string name(scanner.Identifier());
    if (name.empty()) throw RunError::Usage("a call is written NAME(ARGUMENT, ...)");
    // The call holds the address of the session's function, not a copy of it.
    FormulaCall call{&session.Function(name), "", 0};
    const CatalogueFunction& function = *call.function;
    // The code below relies on this check when it reads arguments[0] and expects a Number second.
    if (!ValueConverter::MapsValues(function)) {
        throw RunError::Usage("ufhost calls functions of (Date or String, Number); " + name + " is not one");
    }
    const std::string takes = name + " takes 2 arguments";
    if (!scanner.Take('(')) throw RunError::Usage("a call is written NAME(ARGUMENT, ...)");
    if (scanner.Peek() == ')') throw RunError::Usage(takes + ", not 0");
    if (function.arguments[0] == ValueKind::Date) {
        call.value = ParseDate(scanner, formats);
    } else {
        const auto quoted = scanner.Quoted();
        if (!quoted) throw RunError::Usage("a String argument is written in double quotes");
        call.value = *quoted;
    }
    // Looked at before the comma is required, so that a call with one argument is told its count
    // and not just that a ',' is absent.
    if (scanner.Peek() == ')') throw RunError::Usage(takes + ", not 1");
    if (!scanner.Take(',')) throw RunError::Usage("expected ',' after argument 1");
    call.number = NumberArgument(scanner.Word(), numberAsGiven);
    if (scanner.Peek() == ',') throw RunError::Usage(takes + ", not more");
    if (!scanner.Take(')')) throw RunError::Usage("expected ')' after argument 2");
    if (!scanner.AtEnd()) throw RunError::Usage("unexpected text after the call's ')'");
    return call;
}

std::string Evaluate(const FormulaCall& call, const ModuleSession& session, const DateFormats& formats) {
    ValueConverter converter(session, *call.function, call.number, formats);
    const Outcome outcome = converter.Convert(call.value, false);
    // Asked before the outcome, because a date that stays can still be rewritten, its two-digit
    // year written with four. The text is copied, as the converter ends with this function.
    if (converter.Rewritten()) return std::string(converter.Moved());
    switch (outcome) {
    case Outcome::kMoved:
    case Outcome::kUnchanged:
    case Outcome::kEmpty: return call.value;
    case Outcome::kFailed: break;
    }
    switch (converter.Failed()) {
    // A fault on the module's side is thrown as Failed, one in the value given as Usage.
    case Failure::kFunctionFailed:
    case Failure::kStrangeResult: throw RunError::Failed(converter.Reason(call.value));
    case Failure::kNotADate:
        throw RunError::Usage(ShownValue(call.value) + ": not a date (" + formats.Described() + " or Date(y, m, d))");
    case Failure::kNone:
    case Failure::kNulByte:
    case Failure::kNoSuchDate: break;
    }
    throw RunError::Usage(converter.Reason(call.value));
}

}  // namespace ombrel::ufhost
