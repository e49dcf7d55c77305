// ufhost scan: the years a column holds, read as map reads its values, and
// what each Number would move; nothing is written back. It needs no module:
// the cutoff rule is plain arithmetic, the functions' own.
#pragma once

#include <cstdio>
#include <memory>

#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/commands/reading_options.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/parsing/value_reading.h"

namespace ombrel::ufhost {

struct ScanOptions : ReadingOptions {
    bool strings = false;  // values are DTSTo2000's strings, each year the leading one; else Dates
    bool json = false;     // one JSON object, not the text for a person
    bool byYear = false;   // the histogram's bars by year, not by decade
    int width = 0;         // the histogram's width in columns; 0: the terminal's, or 80
    std::string number;    // a Number whose effect the report shows too; empty: none
    bool numberAsGiven = false;  // that Number taken as it is when it reads as a year
    std::string today;     // with it, the day a moved date is in the future after; empty: today
};

// The exit status: 0, or 1 when reading an input failed on the way, 2 when
// an input gave not one byte; the report stands for what was read. Throws
// RunError::Usage for options that cannot run, an input that cannot be opened or
// a header without the named column, RunError::CannotWrite when the report cannot be
// written.
int RunScan(const ScanOptions& options, const DateFormats& format, std::FILE* output, std::FILE* errors);

std::unique_ptr<Command> AddScanCommand(CLI::App& app, GlobalOptions& global);

}  // namespace ombrel::ufhost
