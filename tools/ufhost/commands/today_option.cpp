/*
 * Gives the day that counts as today: the one in the text, read as an ISO date, or the local date
 * of the system's clock when the text is empty.
 */
#include "tools/ufhost/commands/today_option.h"

#include <ctime>

#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/parsing/date_text.h"

namespace ombrel::ufhost {

Today TodayOption(const std::string& text) {
    if (text.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
#if defined(_WIN32)
        // The two functions take their arguments in opposite order and report success differently:
        // 0 here, a non-null pointer below.
        const bool known = localtime_s(&local, &now) == 0;
#else
        const bool known = localtime_r(&now, &local) != nullptr;
#endif
        if (!known) throw RunError::Failed("cannot tell today's date; give it with --today YYYY-MM-DD");
        // std::tm counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
    const DateReading reading = ReadDate(text, DateFormat::Iso());
    if (reading.kind != DateReading::Kind::kDate) {
        throw RunError::Usage("--today takes a date as YYYY-MM-DD, not " + ShownValue(text));
    }
    return {static_cast<int>(reading.parts.year), static_cast<int>(reading.parts.month),
            static_cast<int>(reading.parts.day)};
}

}  // namespace ombrel::ufhost
