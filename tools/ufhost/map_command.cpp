#include "tools/ufhost/map_command.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/ymd.h"
#include "calendar/ymd_from_day.h"
#include "tools/hostside/host_call.h"
#include "tools/ufhost/csv_record.h"
#include "tools/ufhost/line_stream.h"
#include "tools/ufhost/literals.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/progress.h"
#include "tools/ufhost/terminal.h"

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

// Why a value that should be a Date is none: no such date, with the
// reason, or not of the format's shape. `shown` is the text as it stands.
std::string DateProblem(std::string_view shown, std::string_view word, const DateFormat& format) {
    const auto reason = WhyNoSuchDate(word, format);
    return reason ? "no such date: " + ShownLine(shown) + ": " + *reason
                  : "not a date (" + format.Described() + "): " + ShownLine(shown);
}

// A failing line or record ("line 4", "record 2") is written unchanged, and
// its report follows at once, after the output before it.
void WriteFailed(BlockWriter& writer, Progress& progress, std::string_view text, std::string_view ending,
                 const std::string& where, const std::string& why, std::int64_t& failures) {
    writer.Line(text, ending);
    writer.Flush();
    progress.Message(where + ": " + why);
    ++failures;
}

// The function on one value, as map hands it over: a Date parsed in the
// format (blanks around it allowed) or a String as it stands. The result as
// text, or false with the reason in `why`.
// `text` is the host's string buffer, reused from call to call.
bool Apply(const ModuleSession& session, const CatalogueFunction& function, const DateFormat& format,
           hostside::HostCall& records, std::string_view value, std::vector<char>& text, std::string& result,
           std::string& why) {
    if (function.arguments.front() == ValueKind::Date) {
        const std::string_view word = TrimDate(value);
        const auto date = ParseDateText(word, format);
        if (!date) {
            why = DateProblem(value, word, format);
            return false;
        }
        records.SetDate(1, *date);
    } else {
        text.assign(value.begin(), value.end());
        text.push_back('\0');
        records.SetString(1, text.data());
    }
    if (function.entry(records.Block()) != 0) {
        why = function.name + " failed: " + session.ErrorText(records.Block());
        return false;
    }
    if (function.result == ValueKind::Date) {
        result = FormatDate(records.ResultDate(), format);
    } else {
        const char* string = records.ResultString();
        result = string == nullptr ? "" : string;
    }
    return true;
}

// map --column: the records of a CSV stream, the chosen field of each
// rewritten and every other byte written as it came: other fields, quotes,
// a UTF-8 byte-order mark, the record endings. A record whose quoted field
// runs on holds the lines it spans. A failing record is written unchanged
// and reported with its number.
void MapColumn(const ModuleSession& session, const CatalogueFunction& function, const MapInput& input,
               LineReader& reader, BlockWriter& writer, Progress& progress, hostside::HostCall& records,
               std::int64_t& recordCount, std::int64_t& failures) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::string record;  // the record's bytes, the endings of lines inside a quoted field included
    std::vector<CsvField> fields;
    std::string result;
    std::string why;
    std::string rewritten;
    std::string value;
    std::vector<char> text;
    std::int64_t lines = 0;
    const auto fail = [&](std::string_view ending, const std::string& reason) {
        WriteFailed(writer, progress, record, ending, "record " + std::to_string(recordCount), reason, failures);
    };
    std::string_view line;
    std::string_view ending;
    bool more = true;
    while (more) {
        more = reader.Next(line, ending);
        if (!more && record.empty()) break;
        if (more) {
            record.append(line);
            progress.Update(++lines, reader.Consumed());
        }
        // A byte-order mark before the first record is no part of its first field.
        const std::size_t start = recordCount == 0 && record.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0;
        const std::string_view fieldsText = std::string_view(record).substr(start);
        const CsvScan scan = ScanCsvRecord(fieldsText, input.delimiter, fields);
        if (scan == CsvScan::kOpenQuote && more && !ending.empty()) {
            record.append(ending);  // the quoted field holds this line's ending
            continue;
        }
        ++recordCount;
        if (!more) ending = std::string_view();
        if (scan == CsvScan::kOpenQuote) {
            fail(ending, "a quoted field has no closing quote");
        } else if (input.header && recordCount == 1) {
            writer.Line(record, ending);
        } else if (record.find('\0') != std::string::npos) {
            fail(ending, "holds a NUL byte, which no String or Date can");
        } else if (scan == CsvScan::kStrayText) {
            fail(ending, "text after a quoted field's closing quote");
        } else if (input.column > fields.size()) {
            fail(ending, "has no column " + std::to_string(input.column) + " (it has " + std::to_string(fields.size()) +
                             ")");
        } else {
            const CsvField& field = fields[input.column - 1];
            CsvValue(fieldsText, field, value);
            if (!Apply(session, function, *input.format, records, value, text, result, why)) {
                fail(ending, why);
            } else {
                rewritten.assign(record, 0, start + field.begin);
                AppendCsvField(rewritten, result, input.delimiter, field.quoted);
                rewritten.append(fieldsText.substr(field.end));
                writer.Line(rewritten, ending);
            }
        }
        record.clear();
    }
}

}  // namespace

int RunMap(const ModuleSession& session, const CatalogueFunction& function, double number, const MapInput& input,
           std::FILE* output, std::FILE* errors) {
    const bool dates = function.arguments.front() == ValueKind::Date;
    hostside::HostCall records(2);
    records.SetNumber(2, number);
    std::vector<char> text;  // the host's string buffer for each line
    BlockWriter writer(output, IsTerminal(output));
    // A reader of our output waits for it while we wait for input: hand over
    // what is done first.
    LineReader reader(input.descriptor, [&writer] {
        if (writer.Pending()) writer.Flush();
    });
    Progress progress(errors, output, input.size, input.quiet);
    std::int64_t lineNumber = 0;
    std::int64_t failures = 0;
    const bool iso = input.format->IsIso();
    std::string formattedText;

    // The end of either kind of run: what is left written, a read error
    // reported, the summary shown; the exit status.
    const auto finish = [&](std::int64_t units) {
        writer.Flush();
        int status = failures > 0 ? 1 : 0;
        if (reader.ReadError() != 0) {
            progress.Message("cannot read the input: " + SystemReason(reader.ReadError()));
            status = 1;
        }
        progress.Finish(units, failures);
        return status;
    };

    const auto fail = [&](std::string_view line, std::string_view ending, const std::string& why) {
        WriteFailed(writer, progress, line, ending, "line " + std::to_string(lineNumber), why, failures);
    };

    std::string_view line;
    std::string_view ending;
    if (input.column > 0) {
        std::int64_t recordCount = 0;
        MapColumn(session, function, input, reader, writer, progress, records, recordCount, failures);
        return finish(recordCount);
    }
    while (reader.Next(line, ending)) {
        ++lineNumber;
        progress.Update(lineNumber, reader.Consumed());
        // A date read at once holds no NUL; any other line is looked at.
        ParsedDate date{};
        const bool quick = dates && iso && ReadQuickIsoDate(line, date);
        if (!quick && reader.HoldsNul()) {
            fail(line, ending, "holds a NUL byte, which no String or Date can: " + ShownLine(line));
            continue;
        }
        if (dates) {
            if (!quick) {
                const std::string_view word = TrimDate(line);
                const auto parsed = ParseDateWithParts(word, *input.format);
                if (!parsed) {
                    fail(line, ending, DateProblem(line, word, *input.format));
                    continue;
                }
                date = *parsed;
            }
            records.SetDate(1, date.dayNumber);
        } else {
            // The host's own copy of the line, with its terminator.
            if (text.size() <= line.size()) text.resize(line.size() + 1);
            if (!line.empty()) std::memcpy(text.data(), line.data(), line.size());
            text[line.size()] = '\0';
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
            const Ymd shown = dates && result == date.dayNumber && DecodesAsWritten(date.parts) ? date.parts
                                                                                              : YmdFromDay(result);
            if (iso) {
                static_assert(kFormattedDateSize <= BlockWriter::kInPlace);
                writer.EndLine(FormatYmd(shown, writer.Room()), ending);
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
    return finish(lineNumber);
}

}  // namespace ombrel::ufhost
