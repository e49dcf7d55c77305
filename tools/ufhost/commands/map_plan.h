// map's command line, resolved once into the plan that the run carries
// out: the function, each column's Number and date formats, whole lines or
// CSV records, the encoding and the target of the output, the jobs. The
// option wiring (map_command.cpp) makes it; the stream run, the in-place
// run and the dry run read it, and nothing else of the command line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/ufhost/commands/map_command.h"
#include "tools/ufhost/session/module_session.h"
#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/parsing/value_reading.h"
#include "tools/ufhost/calls/value_converter.h"

namespace ombrel::ufhost {

// What the run reads as one value.
enum class MapUnit {
    kLines,    // each whole line, its ending no part of it
    kRecords,  // the chosen fields of each CSV record
};

// One column's conversion, or for whole lines the line's.
struct MapColumn {
    std::string shown;    // as messages name it, "column 'born'"; empty for whole lines
    double number = 0;    // its Number, times 100: its own (-c born@20) or the command's
    DateFormats formats;  // its own (-c 'born=%d/%m/%y') or the command's
};

// Where the output goes.
struct MapTarget {
    enum class Kind {
        kStandardOutput,
        kFile,     // -o FILE: replaced once every input is read and all is written
        kInPlace,  // --in-place: each input replaced by its own output
    };
    Kind kind = Kind::kStandardOutput;
    std::string file;  // kFile's
    // With kInPlace:
    std::string backupSuffix;     // each file kept as it was under its name and this; empty: not kept
    bool wait = true;             // a file that another run holds is waited for, not left
    bool followSymlinks = false;  // a symbolic link's file is rewritten, not refused
    bool splitLinks = false;      // a file with other names is rewritten under this one
};

// The encoding the output is written in.
enum class MapEncoding {
    kFirstInput,  // one output for all the inputs, in the first's; an input of another is refused
    kEachFile,    // each file written back in its own (kInPlace)
};

struct MapPlan {
    const ModuleSession* session = nullptr;
    const CatalogueFunction* function = nullptr;  // of (Date or String, Number)
    MapUnit unit = MapUnit::kLines;
    // One for each column chosen, in the order chosen; for whole lines one.
    std::vector<MapColumn> columns;
    // How the inputs are read, as every reading command takes it: the
    // files, the columns chosen (found by number or by the header's names),
    // the header, the field limit, the jobs.
    ReadingOptions inputs;
    char delimiter = ',';
    MapEncoding encoding = MapEncoding::kFirstInput;
    MapTarget target;
    bool dryRun = false;   // nothing written: what the run would do, told
    std::string today;     // with dryRun, the day after which a moved date is in the future; empty: today
    bool quiet = false;    // no progress and no summary
    std::int64_t maxErrors = 0;  // failures shown one by one; 0: all

    // "lines" or "records", as counts and messages name them.
    const char* UnitsName() const { return unit == MapUnit::kRecords ? "records" : "lines"; }
};

// The plan of `options`, each Number read by the one rule (NumberArgument)
// and each column's formats compiled: RunError::Usage for a function that
// does not map values, a Number refused, options that do not go together,
// a format that cannot be compiled. `session` outlives the plan.
MapPlan MakeMapPlan(const ModuleSession& session, const MapOptions& options, const DateFormats& format);

// A converter for each of the plan's columns, in its order: each thread
// that converts values needs a set of its own.
using MapConverters = std::vector<std::unique_ptr<ValueConverter>>;
MapConverters MakeConverters(const MapPlan& plan);

}  // namespace ombrel::ufhost
