#include "tools/ufhost/commands/reading_options.h"

#include <algorithm>

#include "tools/ufhost/io/process_cores.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/parsing/number_option.h"

namespace ombrel::ufhost {

void ReadingOptionsWiring::Add(const std::string& columnMeaning, const std::string& headerMeaning) {
    CLI::App& command = command_;
    ReadingOptions& options = options_;
    command.add_option("files", options.files, "The inputs, read in turn; - for standard input (default: standard input)");
    command.add_option("-c,--column", columns_, columnMeaning)->type_name("COLUMNS")->allow_extra_args(false);
    delimiter_ =
        command.add_option("-d,--delimiter", options.delimiter, "The CSV field delimiter (default: ,); \\t for a tab")
            ->type_name("C");
    command.add_flag("-H,--header", options.header, headerMeaning);
    command.add_option("--field-limit", fieldLimit_,
                       "The most bytes of a line, a CSV record's line or a quoted CSV field that is read as a value; "
                       "a longer one passes through unchanged, and fails (default: 1048576)")
        ->type_name("BYTES");
    command.add_option("-j,--jobs", jobs_,
                       "Convert (map) or count (scan) the values on N threads, the output and messages the same as "
                       "with one (default: the processors this process may use, but one for scan's and --dry-run's CSV records)")
        ->type_name("N");
}

void ReadingOptionsWiring::Take(bool csvOnEveryProcessor) const {
    // An unset variable in a script gives an empty name: that is no file,
    // and must not quietly read standard input instead.
    if (std::find(options_.files.begin(), options_.files.end(), "") != options_.files.end()) {
        throw RunError::Usage("an empty FILE names no file; standard input is -");
    }
    if (command_.count("--column") > 0) options_.column = ColumnChoice::Parse(columns_);
    options_.delimiterGiven = delimiter_->count() > 0;
    if (command_.count("--field-limit") > 0) {
        constexpr NumberRange kBytes{1, 2147483647, "a number of bytes"};
        options_.fieldLimit = static_cast<std::size_t>(NumberOption("--field-limit", fieldLimit_, kBytes));
    }
    if (command_.count("--jobs") > 0) {
        constexpr NumberRange kJobs{1, 1024, "a number of jobs"};
        options_.jobs = static_cast<unsigned>(NumberOption("--jobs", jobs_, kJobs));
    } else {
        // scan's CSV records go into batches one by one, copied with their
        // fields' places, and that reading thread's work outweighs what the
        // others take off it: by default they are counted on one. map takes
        // whole records at once (map_record_blocks.h), on every processor.
        options_.jobs = options_.column.Chosen() && !csvOnEveryProcessor ? 1 : ProcessCores();
    }
}

char CheckReadingOptions(const ReadingOptions& options) {
    // A tab may be given as itself or as \t.
    const std::string delimiter = options.delimiter == "\\t" ? "\t" : options.delimiter;
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\r" || delimiter == "\n") {
        throw RunError::Usage("--delimiter takes one character other than a quote, CR or LF");
    }
    if (!options.column.Chosen() && (options.header || options.delimiterGiven)) {
        const char* const option = options.header ? "--header" : "--delimiter";
        throw RunError::Usage(std::string(option) + " goes with --column");
    }
    if (const ColumnSpec* named = options.column.FirstNamed(); named != nullptr && !options.header) {
        throw RunError::Usage("--column " + named->name + " names a column, which needs --header");
    }
    if (options.fieldLimit == 0) throw RunError::Usage("--field-limit takes a number of bytes from 1");
    return delimiter[0];
}

}  // namespace ombrel::ufhost
