// ufhost map: one function over every line of a stream, one result a line.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tools/ufhost/module_session.h"

namespace ombrel::ufhost {

struct MapInput {
    std::FILE* stream;
    std::int64_t size;  // bytes, or -1 when not known
};

// Each line is the first argument (a YYYY-MM-DD Date, or a date-time string
// as it stands); `number` is the second, as the host passes it. A failing
// line is written unchanged and reported on `errors` with its number.
// Returns the exit status: 0, or 1 when any line failed.
int RunMap(const ModuleSession& session, const CatalogueFunction& function, double number, MapInput input,
           std::FILE* output, std::FILE* errors);

}  // namespace ombrel::ufhost
