#include "tools/ufhost/sql/shape_pattern.h"

#include "tools/ufhost/sql/joined_text.h"

namespace ombrel::ufhost {

namespace {

// A regular expression's or a GLOB's digit class; "." is literal in a GLOB,
// and in a class in a regular expression, where no backslash is needed (a
// backslash means different things in different engines' string literals).
std::string Characters(const std::string& shape, const char* literalDot) {
    std::string pattern;
    for (const char c : shape) {
        if (c == kShapeDigit) {
            pattern += "[0-9]";
        } else if (c == '.') {
            pattern += literalDot;
        } else {
            pattern += c;
        }
    }
    return pattern;
}

}  // namespace

std::string ShapeRegex(const TextShape& shape, const std::string& end) {
    std::string regex = Joined({"^", Characters(shape.characters, "[.]")});
    if (shape.fractionDigits > 0) regex += Joined({"([.][0-9]{1,", std::to_string(shape.fractionDigits), "})?"});
    if (shape.wholeValue) regex += Joined({end, "$"});
    return regex;
}

std::vector<std::string> ShapeGlobs(const TextShape& shape) {
    const std::string start = Characters(shape.characters, ".");
    const std::string rest = shape.wholeValue ? "" : "*";
    std::vector<std::string> globs{Joined({start, rest})};
    std::string fraction = ".";
    for (int digits = 1; digits <= shape.fractionDigits; ++digits) {
        fraction += "[0-9]";
        globs.push_back(Joined({start, fraction, rest}));
    }
    return globs;
}

}  // namespace ombrel::ufhost
