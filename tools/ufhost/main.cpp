// ufhost: a stand-in for the report host. It loads the module, reads its
// catalogue and calls its functions the way the host does, from the command
// line.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <sys/stat.h>

#include "tools/hostside/module_path.h"
#include "tools/ufhost/formula_call.h"
#include "tools/ufhost/literals.h"
#include "tools/ufhost/map_command.h"
#include "tools/ufhost/module_session.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/usage_error.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace ombrel::ufhost {
namespace {

// The job id announced around each run.
constexpr std::uint32_t kJobId = 1;

// Shows a catalogue text with its control characters escaped, so that the
// example's leading tab can be seen.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int List(const ModuleSession& session) {
    const unsigned version = session.Version();
    char versionText[32];
    static_cast<void>(std::snprintf(versionText, sizeof versionText, "%u.%u (0x%04X)", version >> 8, version & 0xFF,
                                    version));
    std::string text = "module: " + session.Path() + "\nversion: " + versionText + "\n";
    for (const CatalogueFunction& function : session.Functions()) {
        text += "\n" + function.name + "\n";
        text += "  definition: " + Quoted(function.definition) + "\n";
        text += "  template:   " + Quoted(function.templateText) + "\n";
        text += "  example:    " + Quoted(function.example) + "\n";
    }
    Write(stdout, text);
    return 0;
}

int Call(const ModuleSession& session, const std::string& expression) {
    const FormulaCall call = ParseFormulaCall(expression, session);
    Write(stdout, Evaluate(call, session) + "\n");
    return 0;
}

int Map(const ModuleSession& session, const std::string& name, const std::string& numberText, const std::string& file) {
    const CatalogueFunction& function = session.Function(name);
    const auto& kinds = function.arguments;
    if (kinds.size() != 2 || kinds[0] == ValueKind::Number || kinds[1] != ValueKind::Number ||
        function.result == ValueKind::Number) {
        throw UsageError("map takes a function of (Date or String, Number); " + name + " is not one");
    }
    const auto number = ParseNumberText(numberText);
    if (!number) throw UsageError("not a number: '" + numberText + "'");
    MapInput input{stdin, -1};
    if (!file.empty() && file != "-") {
        input.stream = std::fopen(file.c_str(), "rb");
        if (input.stream == nullptr) throw UsageError("cannot open " + file);
        struct stat status {};
        if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) input.size = status.st_size;
    }
    const int result = RunMap(session, function, *number, input, stdout, stderr);
    if (input.stream != stdin) static_cast<void>(std::fclose(input.stream));  // read only: nothing to lose
    return result;
}

int Run(int argc, char** argv) {
    CLI::App app{"ufhost: loads the Ombrel module as the report host does, and runs its functions."};
    // Arguments starting with "/" are paths, not options, on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "ufhost " OMBREL_VERSION);
    std::string modulePath;
    app.add_option("--module", modulePath, "The module to load (default: the one beside this program)");
    app.require_subcommand(1, 1);

    CLI::App* list = app.add_subcommand("list", "Show the module's version and its catalogue of functions");
    CLI::App* call = app.add_subcommand("call", "Call one function: ufhost call 'DateTo2000(1950-06-15, 50)'");
    std::string expression;
    call->add_option("expression", expression,
                     "NAME(ARGUMENT, ...): a Date as YYYY-MM-DD or Date(y, m, d), a Number as a decimal, "
                     "a String in double quotes with \\\" \\\\ \\t escapes")
        ->required();
    CLI::App* map = app.add_subcommand(
        "map", "Apply a function to every line of FILE or standard input, one result per line; a line that "
               "fails is written unchanged and reported on standard error (exit status 1)");
    std::string function;
    std::string numberText;
    std::string file;
    map->add_option("function", function, "DateTo2000 (lines are YYYY-MM-DD dates) or DTSTo2000")->required();
    map->add_option("number", numberText, "The Number argument, a decimal: 50 for the cutoff year 1950")->required();
    map->add_option("file", file, "The input (default: standard input)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error);  // --help, --version
        Report(stderr, error.what());
        return kExitUsage;
    }

    try {
        const ModuleSession session(modulePath.empty() ? hostside::ModuleBesideThisProgram() : modulePath);
        session.BeginJob(kJobId);
        int status = 0;
        try {
            if (*list) status = List(session);
            if (*call) status = Call(session, expression);
            if (*map) status = Map(session, function, numberText, file);
        } catch (...) {
            session.EndJob(kJobId);
            throw;
        }
        session.EndJob(kJobId);
        if (std::fflush(stdout) != 0) throw OutputFailed();
        return status;
    } catch (const UsageError& error) {
        Report(stderr, error.what());
        return kExitUsage;
    } catch (const CallFailed& error) {
        Report(stderr, error.what());
        return kExitCallFailed;
    } catch (const OutputFailed& error) {
        Report(stderr, error.what());
        return kExitCallFailed;
    }
}

}  // namespace
}  // namespace ombrel::ufhost

int main(int argc, char** argv) {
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
    return 70;
}
