// ufhost map: one function over every value of a stream, whole lines or one
// field of CSV records, each value written back as it came unless it moved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ufhost/column_choice.h"
#include "tools/ufhost/csv_reader.h"
#include "tools/ufhost/date_text.h"
#include "tools/ufhost/map_report.h"
#include "tools/ufhost/module_session.h"

namespace ombrel::ufhost {

struct MapOptions {
    std::string function;
    std::string number;
    std::vector<std::string> files;  // read in turn, as cat reads them; none or "-": standard input
    ColumnChoice column;             // a CSV field, or none for whole lines
    std::string delimiter = ",";     // between CSV fields; "\t" may be written \t
    bool delimiterGiven = false;
    bool header = false;             // each input's first CSV record passes through untouched
    std::size_t quotedFieldLimit = CsvReader::kDefaultQuotedFieldLimit;
    std::int64_t maxErrors = FailureLog::kDefaultMostShown;  // 0: every failure is shown
    bool quiet = false;              // no progress and no summary
    std::string output;              // a file to replace once the run is done, or standard output
};

// The exit status: 0, or 1 when a value failed or reading failed on the way,
// 2 when an input gave not one byte before its read failed. Throws
// UsageError for options that cannot run or an input that cannot be opened,
// OutputFailed when the output cannot be written. A run that a signal
// stops writes what it has, says so and returns kStoppedBySignal.
inline constexpr int kStoppedBySignal = -1;
int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormat& format, std::FILE* output,
           std::FILE* errors);

}  // namespace ombrel::ufhost
