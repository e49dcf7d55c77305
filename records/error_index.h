// The error indices that a failed formula call leaves in its result slot. The
// host turns them into texts through the library's error-text entry point.
#pragma once

#include <cstdint>

namespace ombrel {

enum ErrorIndex : std::uint16_t {
    // A date-time string whose first four characters do not read as a year.
    kYearMustAppearFirst = 0,
    // The call block lacks an argument, or a String argument is null.
    kMissingArgument = 1,
};

}  // namespace ombrel
