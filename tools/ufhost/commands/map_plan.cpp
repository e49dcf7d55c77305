/*
 * Turns the parsed command line into a MapPlan and makes converters from it. MakeMapPlan settles
 * the function first, then the Numbers, reading options, columns and target, and throws a usage
 * error where a check made here fails. A caller then passes the finished plan to MakeConverters,
 * once for each set of converters it needs. The plan points into the session rather than copying
 * from it, so the session has to stay alive as long as the plan.
 */
#include "tools/ufhost/commands/map_plan.h"

#include <algorithm>
#include <iterator>

#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/map_in_place.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/parsing/number_argument.h"

namespace ombrel::ufhost {

namespace {

MapTarget TargetOf(const MapOptions& options) {
    MapTarget target;
    if (options.inPlace) {
        // In-place wins over an output name here; MakeMapPlan refuses the two together further
        // down.
        target.kind = MapTarget::Kind::kInPlace;
    } else if (!options.output.empty() && options.output != "-") {
        // "-o -" is standard output, as "-" is standard input.
        target.kind = MapTarget::Kind::kFile;
        target.file = options.output;
    }
    target.backupSuffix = options.backupSuffix;
    target.wait = !options.noWait;
    target.followSymlinks = options.followSymlinks;
    target.splitLinks = options.splitLinks;
    return target;
}

}  // namespace

MapPlan MakeMapPlan(const ModuleSession& session, const MapOptions& options, const DateFormats& format) {
    MapPlan plan;
    plan.session = &session;
    plan.function = &session.Function(options.function);
    if (!ValueConverter::MapsValues(*plan.function)) {
        throw RunError::Usage("map takes a function of (Date or String, Number); " + options.function + " is not one");
    }
    // Read even when each column brings its own Number, so a command Number that NumberArgument
    // refuses still ends the run.
    const double number = NumberArgument(options.number, options.numberAsGiven);
    plan.delimiter = CheckReadingOptions(options);
    plan.inputs = options;
    plan.unit = options.column.Chosen() ? MapUnit::kRecords : MapUnit::kLines;
    // Each column's Number and formats, checked before anything is read.
    if (plan.unit == MapUnit::kLines) plan.columns.push_back({"", number, format});
    for (const ColumnSpec& column : options.column.columns) {
        const std::string shown = column.Shown();
        // With a command Number of 5, `-c born@20 -c died` converts born by 20 and died by 5. The
        // prefix makes a refusal name the column at fault.
        const double own = column.numberText.empty() ? number
                                                     : NumberArgument(column.numberText, options.numberAsGiven,
                                                                      shown + ": ");
        plan.columns.push_back({shown, own, ColumnFormat(column, format)});
    }
    plan.target = TargetOf(options);
    plan.encoding = options.inPlace ? MapEncoding::kEachFile : MapEncoding::kFirstInput;
    plan.dryRun = options.dryRun;
    plan.today = options.today;
    plan.quiet = options.quiet;
    plan.maxErrors = options.maxErrors;
    // What --in-place needs of the command line, checked before anything
    // is read or written, by its run and its dry run alike.
    if (options.inPlace) {
        if (!options.output.empty()) throw RunError::Usage("--in-place replaces each FILE: it takes no --output");
        // Comes last because it is given the plan itself, which by now is filled in.
        CheckInPlace(plan);
    }
    return plan;
}

MapConverters MakeConverters(const MapPlan& plan) {
    MapConverters converters;
    // Order matters: converter i belongs to column i. Whole lines have a single column, so they
    // get one converter.
    std::transform(plan.columns.begin(), plan.columns.end(), std::back_inserter(converters), [&](const MapColumn& c) {
        return std::make_unique<ValueConverter>(*plan.session, *plan.function, c.number, c.formats);
    });
    return converters;
}

}  // namespace ombrel::ufhost
