// ufhost: a stand-in for the report host. It loads the module, reads its
// catalogue and calls its functions the way the host does, from the command
// line. Each command is a file of commands/; this only assembles them and
// turns the one error type into an exit status.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <vector>

#include "tools/ufhost/commands/call_command.h"
#include "tools/ufhost/commands/command.h"
#include "tools/ufhost/commands/date_format_option.h"
#include "tools/ufhost/commands/list_command.h"
#include "tools/ufhost/commands/map_command.h"
#include "tools/ufhost/commands/option_wiring.h"
#include "tools/ufhost/commands/scan_command.h"
#include "tools/ufhost/commands/sql_command.h"
#include "tools/ufhost/commands/unknown_command.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/io/wide_arguments.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace ombrel::ufhost {
namespace {

int UsageFault(const std::string& message) {
    Report(stderr, message);
    static_cast<void>(std::fputs("Try 'ufhost --help'.\n", stderr));
    return kExitUsage;
}

int Run(int argc, char** argv) {
    CLI::App app{"ufhost: loads the Ombrel module as the report host does, and runs its functions."};
    app.footer("Run 'ufhost COMMAND --help' for a command's options.\n\n" + ExitStatusText());
    // Arguments starting with "/" are paths, not options, on Windows too.
    app.allow_windows_style_options(false);
    AddHelpOption(app, kUfhost);
    AddVersionOption(app, "ufhost " OMBREL_VERSION);
    GlobalOptions global;
    AddGlobalOptions(app, global, kUfhost);
    CheckOptionsWired(app, kUfhost);
    app.require_subcommand(1, 1);
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(AddListCommand(app));
    commands.push_back(AddCallCommand(app, global));
    commands.push_back(AddMapCommand(app, global));
    commands.push_back(AddScanCommand(app, global));
    commands.push_back(AddSqlCommand(app));
    // ufhost's own options are taken after the command too, where the
    // command does not show them as its own.
    for (CLI::App* command : app.get_subcommands({})) command->fallthrough();

    if (const auto unknown = UnknownCommand(app, argc, argv)) return UsageFault("unknown command '" + *unknown + "'");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() != 0) return UsageFault(error.what());
        // --help and --version: their text is output like any other.
        app.exit(error);
        std::cout.flush();
        if (!std::cout) {
            Report(stderr, RunError::CannotWrite(WriteError(stdout)).what());
            return kExitFailed;
        }
        return kExitSuccess;
    }

    try {
        // A date format given to ufhost is checked whatever the command.
        static_cast<void>(DateFormatOption(global));
        // The parser requires exactly one command.
        const auto chosen = std::find_if(commands.begin(), commands.end(), [](const auto& c) { return c->Chosen(); });
        const int status = chosen == commands.end() ? kExitUsage : (*chosen)->Run(global);
        if (std::fflush(stdout) != 0) throw RunError::CannotWrite(WriteError(stdout));
        if (StopRequested() != 0) {
            // A stop that came after the last of the work is still told of,
            // with what was done.
            if (!StopNote().empty()) {
                Report(stderr, std::string("stopped by ") + StopSignalName(StopRequested()) + ": " + StopNote());
            }
            EndByStopSignal();
        }
        return status;
    } catch (const RunError& error) {
        Report(stderr, error.what());
        return error.Status();
    }
}

}  // namespace
}  // namespace ombrel::ufhost

namespace {

int Main(int argc, char** argv) {
#if defined(_WIN32)
    // Bytes out as they came in: no "\r" added to the lines.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    try {
        return ombrel::ufhost::Run(argc, argv);
    } catch (const std::exception& error) {
        ombrel::ufhost::Report(stderr, error.what());
    } catch (...) {
        ombrel::ufhost::Report(stderr, "unexpected failure");
    }
    return ombrel::ufhost::kExitFailed;
}

}  // namespace

#if defined(_WIN32)
// wmain: the arguments as the system holds them, in UTF-16, taken as UTF-8
// once; the ANSI arguments would have lost every character outside the code
// page.
int wmain(int argc, wchar_t** argv) {
    ombrel::ufhost::WideArguments arguments(argc, argv);
    return Main(arguments.Count(), arguments.Values());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
