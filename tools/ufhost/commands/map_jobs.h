// map on several jobs (-j N): lines and CSV records read on the run's
// thread are copied into batches (CSV records as whole records' bytes, cut
// where a record surely ends: map_record_blocks.h), which workers convert,
// each with converters of its own, and which a writer thread writes in the
// order read while the run's thread reads on, so that the output, the
// messages and the counts are those of one job. What cannot be cut into batches (a line or record too long to
// hold, passed on piece by piece; a header; the first record of an input
// not checked ahead, which may refuse the run; a line cut short by a
// failed read) is taken on the run's thread once every batch before it is
// written, as one job takes it.
#pragma once

#include <memory>

#include "tools/ufhost/commands/map_column_mapper.h"
#include "tools/ufhost/commands/map_run.h"
#include "tools/ufhost/parsing/csv_reader.h"
#include "tools/ufhost/parsing/value_reading.h"

namespace ombrel::ufhost {

class MapJobs;
struct MapJobsEnd {
    void operator()(MapJobs* jobs) const;
};
using RunningMapJobs = std::unique_ptr<MapJobs, MapJobsEnd>;

// With several jobs (the plan's), the workers, on their way, and
// `run.jobs` set to them; none with one job. Their end ends the workers.
RunningMapJobs StartJobs(MapRun& run);

// Everything added so far converted and written, in order.
void DrainJobs(MapJobs& jobs);

// The empty values that the workers' converters of a column met.
std::int64_t JobsEmptyValues(const MapJobs& jobs, std::size_t column);

// Whole lines of `input`, in batches.
void MapLinesOnJobs(MapJobs& jobs, InputReading& input);

// The CSV records that `csv` reads of `input`, in batches, but for what
// one job's ColumnMapper takes on this thread, in its turn. `pending` as
// for MapRecords.
void MapRecordsOnJobs(MapJobs& jobs, InputReading& input, CsvReader& csv, bool& pending);

}  // namespace ombrel::ufhost
