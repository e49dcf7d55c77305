#include "tools/ufhost/commands/map_column_mapper.h"

#include "tools/ufhost/io/stop_request.h"

namespace ombrel::ufhost {

void PassLongLine(MapRun& run, InputReading& input, std::string_view start, std::string_view ending) {
    const std::int64_t number = input.reader.LinesTaken();
    run.Count(Outcome::kFailed);
    std::string_view piece = start;
    while (input.reader.MorePieces()) {
        run.writer.Piece(piece);
        input.reader.NextPiece(piece, ending);
    }
    run.writer.Line(piece, ending);
    run.log.Failed(input.Where(number), [&] { return TooLongWords(run.plan.inputs); });
}

void MapLines(MapRun& run, InputReading& input) {
    ValueConverter& converter = *run.converters.front();
    const RunSink sink{run, input};
    std::string_view line;
    std::string_view ending;
    // A stop is looked at before the next line is taken, so that every
    // line taken is written.
    while (StopRequested() == 0 && input.reader.Next(line, ending)) {
        if (input.reader.LastLineCut()) {
            // Not a whole line: passed on as it came, and not counted.
            run.writer.Line(line, ending);
            break;
        }
        ++run.counts.units;
        const std::int64_t number = input.reader.LinesTaken();
        run.progress.Update(run.counts.units, [&] { return run.bytesBefore + input.Position(); });
        if (input.reader.Long(line)) [[unlikely]] {
            PassLongLine(run, input, line, ending);
            continue;
        }
        MapLine(sink, converter, line, ending, number, input.reader.HoldsNul());
    }
}

void MapRecords(MapRun& run, InputReading& input, CsvReader& csv, bool& pending) {
    ColumnMapper mapper(run, input, pending);
    ReadColumnValues(csv, run.plan.inputs, mapper);
}

}  // namespace ombrel::ufhost
