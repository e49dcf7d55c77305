// ufhost map: one function over every value of a stream, whole lines or one
// field of CSV records, each value written back as it came unless it moved.
//
// Its parts: map_command.cpp wires the options and makes of them one plan
// (map_plan.h), which one of three runs carries out: onto one output
// (map_stream_run.h), each file in its place (map_in_place.h), or nothing
// written (map_dry_run.h). The runs that write take each input through
// map_run.h, whose values map_column_mapper.h converts, on one job or on
// several (map_jobs.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/commands/reading_options.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/parsing/value_reading.h"
#include "tools/ufhost/commands/map_report.h"
#include "tools/ufhost/session/module_session.h"

namespace ombrel::ufhost {

// The inputs as every reading command takes them; a header record passes
// through untouched.
struct MapOptions : ReadingOptions {
    std::string function;
    std::string number;
    std::int64_t maxErrors = FailureLog::kDefaultMostShown;  // 0: every failure is shown
    bool quiet = false;              // no progress and no summary
    bool numberAsGiven = false;      // a Number from 100 to 9999 is taken, not refused as a year
    std::string output;              // a file to replace once the run is done, or standard output
    bool inPlace = false;            // each of the files replaced by its own output
    bool dryRun = false;             // nothing written: what the run would do, told
    std::string today;               // with dryRun, the day after which a moved date is in the future
    std::string backupSuffix;        // with inPlace, each file kept as it was under its name and this
    bool noWait = false;             // with inPlace, a file that another run holds is left, not waited for
    bool followSymlinks = false;     // with inPlace, a symbolic link's file is rewritten, not refused
    bool splitLinks = false;         // with inPlace, a file with other names is rewritten under this one
};

// The exit status: 0, or 1 when a value failed or reading failed on the way,
// 2 when an input gave not one byte before its read failed. Throws
// RunError: for options that cannot run or an input that cannot be opened
// (status 2), or when the output cannot be written (1). A run that a signal
// stops writes what it has, says so and returns 1; StopRequested() tells.
int RunMap(const ModuleSession& session, const MapOptions& options, const DateFormats& format, std::FILE* output,
           std::FILE* errors);

std::unique_ptr<Command> AddMapCommand(CLI::App& app, GlobalOptions& global);

}  // namespace ombrel::ufhost
