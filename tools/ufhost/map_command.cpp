#include "tools/ufhost/map_command.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define ombrel_isatty _isatty
#define ombrel_fileno _fileno
#else
#include <unistd.h>
#define ombrel_isatty isatty
#define ombrel_fileno fileno
#endif

#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "calendar/ymd_from_day.h"
#include "tools/hostside/host_call.h"
#include "tools/ufhost/line_stream.h"
#include "tools/ufhost/literals.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/progress.h"

namespace ombrel::ufhost {

namespace {

std::string_view TrimDate(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

// Whether the decode gives this valid date back: everywhere in the
// round-trip range but the ten days the reform dropped, which decode as the
// ten after them.
bool DecodesAsWritten(const Ymd& date) {
    const bool dropped = date.year == 1582 && date.month == 10 && date.day >= 5 && date.day <= 14;
    return date.year >= kRoundTripFirstYear && date.year <= kRoundTripLastYear && !dropped;
}

}  // namespace

int RunMap(const ModuleSession& session, const CatalogueFunction& function, double number, const MapInput& input,
           std::FILE* output, std::FILE* errors) {
    const bool dates = function.arguments.front() == ValueKind::Date;
    hostside::HostCall records(2);
    records.SetNumber(2, number);
    std::vector<char> text;  // the host's string buffer for each line
    BlockWriter writer(output, ombrel_isatty(ombrel_fileno(output)) != 0);
    // A reader of our output waits for it while we wait for input: hand over
    // what is done first.
    LineReader reader(input.descriptor, [&writer] {
        if (writer.Pending()) writer.Flush();
    });
    Progress progress(errors, output, input.size, input.quiet);
    std::int64_t lineNumber = 0;
    std::int64_t failures = 0;
    const bool iso = input.format->Pattern() == DateFormat::Iso().Pattern();
    std::string formattedText;

    // A failing line is written unchanged, and its report follows at once.
    const auto fail = [&](std::string_view line, std::string_view ending, const std::string& why) {
        writer.Line(line, ending);
        writer.Flush();
        progress.Message("line " + std::to_string(lineNumber) + ": " + why);
        ++failures;
    };

    std::string_view line;
    std::string_view ending;
    while (reader.Next(line, ending)) {
        ++lineNumber;
        progress.Update(lineNumber, reader.Consumed());
        if (std::memchr(line.data(), '\0', line.size()) != nullptr) {
            fail(line, ending, "holds a NUL byte, which no String or Date can: " + ShownLine(line));
            continue;
        }
        Ymd parsed{};
        std::int32_t argument = 0;
        if (dates) {
            const std::string_view word = TrimDate(line);
            const auto date = ParseDateWithParts(word, *input.format);
            if (!date) {
                const auto why = WhyNoSuchDate(word, *input.format);
                fail(line, ending,
                     why ? "no such date: " + ShownLine(line) + ": " + *why
                         : "not a date (" + input.format->Described() + "): " + ShownLine(line));
                continue;
            }
            parsed = date->parts;
            argument = date->dayNumber;
            records.SetDate(1, argument);
        } else {
            text.assign(line.begin(), line.end());
            text.push_back('\0');
            records.SetString(1, text.data());
        }
        if (function.entry(records.Block()) != 0) {
            fail(line, ending, function.name + " failed: " + session.ErrorText(records.Block()));
            continue;
        }
        if (function.result == ValueKind::Date) {
            // A date that comes back unchanged prints as it was parsed, where
            // the host's decode is known to give it back; any other needs the
            // decode.
            const std::int32_t result = records.ResultDate();
            const Ymd shown = dates && result == argument && DecodesAsWritten(parsed) ? parsed : YmdFromDay(result);
            if (iso) {
                char formatted[kFormattedDateSize];
                writer.Line(std::string_view(formatted, FormatYmd(shown, formatted)), ending);
            } else {
                formattedText.clear();
                input.format->Write(shown, formattedText);
                writer.Line(formattedText, ending);
            }
        } else {
            const char* result = records.ResultString();
            writer.Line(result == nullptr ? std::string_view() : std::string_view(result), ending);
        }
    }
    writer.Flush();
    int status = failures > 0 ? 1 : 0;
    if (reader.ReadError() != 0) {
        progress.Message("cannot read the input: " + SystemReason(reader.ReadError()));
        status = 1;
    }
    progress.Finish(lineNumber, failures);
    return status;
}

}  // namespace ombrel::ufhost
