// A ufhost command as main assembles it: each command adds itself to the
// command line (its options, their help, and which of ufhost's own options
// apply to it), and runs once the line is parsed.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "tools/ufhost/commands/option_table.h"

namespace ombrel::ufhost {

// The options of ufhost itself. They may stand before the command or after
// it, and each command's --help shows those that apply to it.
struct GlobalOptions {
    std::string module;  // the module to load; empty: the one beside this program
    bool moduleGiven = false;
    std::vector<std::string> dateFormats;  // none: %Y-%m-%d
    bool quiet = false;
};

// Adds to `app`, ufhost itself or one of its commands, those of ufhost's
// options that the option table gives `command`, all writing to `options`.
void AddGlobalOptions(CLI::App& app, GlobalOptions& options, UfhostCommand command);

class Command {
public:
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    // Whether the command line named this command.
    bool Chosen() const { return static_cast<bool>(*app_); }

    // Checks what the options say, then runs. Returns the exit status;
    // throws RunError.
    virtual int Run(const GlobalOptions& global) = 0;

protected:
    explicit Command(CLI::App* app) : app_(app) {}
    CLI::App& App() const { return *app_; }

private:
    CLI::App* app_;
};

}  // namespace ombrel::ufhost
