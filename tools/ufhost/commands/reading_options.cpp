#include "tools/ufhost/commands/reading_options.h"

#include <algorithm>

#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/io/process_cores.h"
#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

void ReadingOptionsWiring::Add(UfhostCommand command) {
    AddOption(command_, command, OptionName::kFiles, options_.files);
    AddOption(command_, command, OptionName::kColumn, columns_);
    AddOption(command_, command, OptionName::kDelimiter, options_.delimiter);
    AddOption(command_, command, OptionName::kHeader, options_.header);
    AddOption(command_, command, OptionName::kFieldLimit, fieldLimit_);
    AddOption(command_, command, OptionName::kJobs, jobs_);
    AddOption(command_, command, OptionName::kNull, options_.nulls);
    AddOption(command_, command, OptionName::kEscape, escape_);
    AddOption(command_, command, OptionName::kLenientQuotes, options_.quoting.lenientQuotes);
}

void ReadingOptionsWiring::Take(bool csvOnEveryProcessor) const {
    // An unset variable in a script gives an empty name: that is no file,
    // and must not quietly read standard input instead.
    if (std::find(options_.files.begin(), options_.files.end(), "") != options_.files.end()) {
        throw RunError::Usage("an empty FILE names no file; standard input is -");
    }
    if (Given(command_, OptionName::kColumn) > 0) options_.column = ColumnChoice::Parse(columns_);
    options_.delimiterGiven = Given(command_, OptionName::kDelimiter) > 0;
    if (Given(command_, OptionName::kEscape) > 0) {
        if (escape_.size() != 1) throw RunError::Usage("--escape takes one character, such as \\");
        options_.quoting.escape = escape_[0];
    }
    if (Given(command_, OptionName::kFieldLimit) > 0) {
        options_.fieldLimit = static_cast<std::size_t>(NumberGiven(OptionName::kFieldLimit, fieldLimit_));
    }
    if (Given(command_, OptionName::kJobs) > 0) {
        options_.jobs = static_cast<unsigned>(NumberGiven(OptionName::kJobs, jobs_));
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
    if (!options.column.Chosen() && (options.quoting.escape != 0 || options.quoting.lenientQuotes)) {
        const char* const option = options.quoting.escape != 0 ? "--escape" : "--lenient-quotes";
        throw RunError::Usage(std::string(option) + " goes with --column");
    }
    const char escape = options.quoting.escape;
    if (escape != 0 && (escape == delimiter[0] || escape == '"' || escape == '\r' || escape == '\n')) {
        throw RunError::Usage("--escape takes one character other than the delimiter, a quote, CR or LF");
    }
    if (const ColumnSpec* named = options.column.FirstNamed(); named != nullptr && !options.header) {
        throw RunError::Usage("--column " + named->name + " names a column, which needs --header");
    }
    if (options.fieldLimit == 0) throw RunError::Usage("--field-limit takes a number of bytes from 1");
    return delimiter[0];
}

}  // namespace ombrel::ufhost
