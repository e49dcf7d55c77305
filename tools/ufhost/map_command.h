// ufhost map: one function over every line of a stream, one result a line,
// each line keeping its own ending.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tools/ufhost/date_format.h"
#include "tools/ufhost/module_session.h"

namespace ombrel::ufhost {

struct MapInput {
    int descriptor;            // read with the system's own reads, as lines arrive
    std::int64_t size;         // bytes, or -1 when not known
    bool quiet;                // no progress and no summary
    const DateFormat* format;  // how Date lines are written, read and printed
    std::size_t column;        // a CSV field counted from 1, or 0 for whole lines
    char delimiter;            // between CSV fields
    bool header;               // the first CSV record passes through untouched
};

// Each line is the first argument (a Date in the format, or a date-time string
// as it stands, its "\r\n" or "\n" not part of it); `number` is the second,
// as the host passes it. A failing line is written unchanged and reported
// on `errors` with its number. Returns the exit status: 0, or 1 when any
// line failed or the input could not be read.
int RunMap(const ModuleSession& session, const CatalogueFunction& function, double number, const MapInput& input,
           std::FILE* output, std::FILE* errors);

}  // namespace ombrel::ufhost
