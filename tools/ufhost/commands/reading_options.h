// The options of the commands that read values (map and scan): the inputs,
// the CSV column and how CSV records are read, each as the option table
// says it for the command.
#pragma once

#include <string>
#include <vector>

#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/parsing/value_reading.h"

namespace ombrel::ufhost {

class ReadingOptionsWiring {
public:
    ReadingOptionsWiring(CLI::App& command, ReadingOptions& options) : command_(command), options_(options) {}

    // Adds the options to the command, to be read into the options struct:
    // after the command's own arguments, since the inputs come last.
    void Add(UfhostCommand command);

    // Once the command line is parsed: the options as given into the
    // options struct; RunError::Usage for a value that cannot be read.
    // CheckReadingOptions then says whether they go together.
    // `csvOnEveryProcessor`: without -j, CSV records take every processor,
    // as whole lines do, and not one.
    void Take(bool csvOnEveryProcessor = false) const;

private:
    CLI::App& command_;
    ReadingOptions& options_;
    std::vector<std::string> columns_;
    std::string fieldLimit_;
    std::string jobs_;
    std::string escape_;
};

// The delimiter that the options give, once they are found to go together;
// RunError::Usage when they do not.
char CheckReadingOptions(const ReadingOptions& options);

}  // namespace ombrel::ufhost
