// The Number, as every command that takes one reads it: map's and sql's
// NUMBER and a column's own @NUMBER, scan's --number, and the second
// argument of a call.
// One rule for them all:
// - the text is a Number as ParseNumberText reads it, or it is refused:
//   "not a number: '5x'";
// - a Number from 100 to 9999 reads as a year, and is refused unless the
//   user says to take it as given (--number-as-given). The Number is the
//   cutoff year less 1900 (50 for 1950): 1950 written for it gives the
//   cutoff 3850, which moves every date of the 1900s, with nothing to say
//   that it did. The host takes any Number, and so does every command once
//   told to.
#pragma once

#include <string>
#include <string_view>

namespace ombrel::ufhost {

// The Number that `text` gives, times 100 as the host passes it, or
// RunError::Usage, each message after `where` ("column 'born': ", or empty
// where there is only one Number). `asGiven`: a Number that reads as a year
// is taken as it is.
double NumberArgument(std::string_view text, bool asGiven, const std::string& where = "");

}  // namespace ombrel::ufhost
