// The Number a user writes, for every command that takes one, as the host
// passes it: the value times 100, in a double. NumberArgument reads it so,
// for them all.
//
// One rule everywhere: blanks (spaces and tabs) around the number are no
// part of it, and any other character outside it makes it no number; the
// number itself is a decimal with an optional sign, point and exponent
// ("50", "49.99", "-1", "+.5", "1e10"), a hexadecimal floating-point number
// ("0x10", "0x1.8p4"), or "inf", "infinity" or "nan", in any case.
#pragma once

#include <optional>
#include <string_view>

namespace ombrel::ufhost {

// The value times 100, or nothing for a text that is no number. For a
// decimal the point is moved in the text first (through the exponent), so
// that 0.29 and 2.9e-1 give exactly 29.0; a hexadecimal number is exact
// already, and is multiplied.
std::optional<double> ParseNumberText(std::string_view text);

}  // namespace ombrel::ufhost
