// A TextShape as a regular expression (POSIX, ICU, PCRE and RE2 read it
// alike) and as a GLOB pattern, for the dialects that match text so.
#pragma once

#include <string>
#include <vector>

#include "tools/ufhost/sql/text_shape.h"

namespace ombrel::ufhost {

// "^[0-9]{4}-..." with the optional fraction, and "$" after `end` for a
// whole value; `end` stands right before the "$" (a sentinel character the
// caller appends to the value, or nothing).
std::string ShapeRegex(const TextShape& shape, const std::string& end = "");

// The GLOB patterns, one of which the value matches exactly when it has the
// shape: one for each number of fraction digits, from none on.
std::vector<std::string> ShapeGlobs(const TextShape& shape);

}  // namespace ombrel::ufhost
