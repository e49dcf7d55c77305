// --today, the day after which a moved date counts as in the future: the
// local date unless a date in YYYY-MM-DD is given.
#pragma once

#include <string>

namespace ombrel::ufhost {

struct Today {
    int year;
    int month;
    int day;
};

// RunError::Usage for a text that is no date.
Today TodayOption(const std::string& text);

}  // namespace ombrel::ufhost
