/*
 * Reads one input and adds the year found in each value to a tally kept per surveyed column.
 * SurveyInput picks the path: with a column chosen, a CsvReader feeds ColumnSurveyor through its
 * hooks; otherwise SurveyLines takes a whole line as the value and uses the first column alone, so
 * `columns` must not be empty. On both paths StringValueYear or DateValueYear judges the value and
 * Count files the result, while lines and fields that are too long or absent go to the tally as
 * failures directly.
 */
#include "tools/ufhost/commands/value_survey.h"

#include <string>
#include <string_view>

#include "tools/ufhost/io/output.h"
#include "tools/ufhost/io/run_error.h"
#include "tools/ufhost/values/value_year.h"

namespace ombrel::ufhost {

namespace {

// `where` is a callable, so the text of a position is built only if the tally calls it, not for
// each value counted.
template <typename Where>
void Count(YearTally& tally, const ValueYear& year, const Where& where, std::string_view value) {
    switch (year.kind) {
    case ValueYear::Kind::kYear: tally.Year(year, where); break;
    case ValueYear::Kind::kEmpty: tally.Empty(); break;
    case ValueYear::Kind::kFailed: tally.Failed(year.failure, where, value); break;
    }
}

void SurveyLines(SurveyColumn& column, InputReading& input, bool strings) {
    std::string_view line;
    std::string_view ending;
    // A line cut short by a failed read is no whole value, and not counted.
    while (input.reader.Next(line, ending) && !input.reader.LastLineCut()) {
        // Taken before the pieces of a long line are read, so that a failure names the line as it
        // was counted when Next returned it.
        const std::int64_t number = input.reader.LinesTaken();
        if (input.reader.Long(line)) {
            // Read past, as map passes it on.
            while (input.reader.MorePieces()) input.reader.NextPiece(line, ending);
            // By now `line` may hold only a later piece, so no value is handed to the tally.
            column.tally.Failed(ValueYear::Failure::kTooLong, [&] { return input.Where(number); });
            continue;
        }
        const std::string_view value = line.substr(MarkBeforeValue(line, number));
        const ValueYear year =
            strings ? StringValueYear(value, input.reader.HoldsNul()) : DateValueYear(value, column.formats);
        Count(column.tally, year, [&] { return input.Where(number); }, value);
    }
}

// The hooks for ReadColumnValues; the empty ones have nothing to count. An `index` is a place in
// `columns`, and positions name a record's first line, since a quoted field may run over several.
struct ColumnSurveyor {
    [[noreturn]] void NoSuchColumn(const CsvRecord& record, const std::string& why) {
        throw RunError::Usage(input.Where(record.firstLine) + ": " + why);
    }
    void Header(const CsvRecord& /*record*/) {}
    void Record() {}
    // A record that holds no value (an open quote) fails in every column.
    template <typename Words>
    void Failed(const CsvRecord& record, const Words& /*words*/) {
        // With three columns surveyed, one such record adds three failures, one to each tally.
        for (SurveyColumn& column : columns) {
            column.tally.Failed(ValueYear::Failure::kNoField, [&] { return input.Where(record.firstLine); });
        }
    }
    void Empty(const CsvRecord& /*record*/) {
        for (SurveyColumn& column : columns) column.tally.Empty();
    }
    void Cut(const CsvRecord& /*record*/) {}
    void Pass(std::string_view /*piece*/) {}
    template <typename Words>
    void TooLong(const CsvRecord& record, const Words& /*words*/) {
        for (SurveyColumn& column : columns) {
            column.tally.Failed(ValueYear::Failure::kTooLong, [&] { return input.Where(record.firstLine); });
        }
    }
    void Missing(const CsvRecord& record, std::size_t index, std::size_t /*fields*/) {
        columns[index].tally.Failed(ValueYear::Failure::kNoField, [&] { return input.Where(record.firstLine); });
    }
    // Missing ignores the number of fields, so 0 serves here.
    void Unread(const CsvRecord& record, std::size_t index) { Missing(record, index, 0); }
    void Broken(const CsvRecord& /*record*/, std::size_t /*field*/) {}
    void Value(const CsvRecord& record, std::size_t index, const CsvField& /*field*/, std::string_view value) {
        SurveyColumn& column = columns[index];
        const ValueYear year = strings ? StringValueYear(value) : DateValueYear(value, column.formats);
        Count(column.tally, year, [&] { return input.Where(record.firstLine); }, value);
    }
    void EndRecord(const CsvRecord& /*record*/) {}

    // SurveyInput fills these by position in braces, so their order matters.
    std::vector<SurveyColumn>& columns;
    const InputReading& input;
    bool strings;
};

}  // namespace

InputRead SurveyInput(const InputFile& file, TextSource& text, const InputOptions& options, bool strings,
                      char delimiter, std::vector<SurveyColumn>& columns, std::FILE* errors) {
    InputReading input(file, text, options.fieldLimit);
    return ReadInput(
        input,
        [&] {
            if (options.column.Chosen()) {
                CsvReader csv(input.reader, delimiter, options.fieldLimit);
                ColumnSurveyor surveyor{columns, input, strings};
                ReadColumnValues(csv, options, surveyor);
            } else {
                SurveyLines(columns.front(), input, strings);
            }
        },
        [errors](const std::string& text) { Report(errors, text); });
}

}  // namespace ombrel::ufhost
