// ufhost: a stand-in for the report host. It loads the module, reads its
// catalogue and calls its functions the way the host does, from the command
// line.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "tools/hostside/module_path.h"
#include "tools/ufhost/date_format.h"
#include "tools/ufhost/formula_call.h"
#include "tools/ufhost/literals.h"
#include "tools/ufhost/map_command.h"
#include "tools/ufhost/module_session.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/usage_error.h"

#if defined(_WIN32)
#include <io.h>
#define ombrel_fileno _fileno
#define ombrel_open _open
#define ombrel_close _close
constexpr int ombrel_read_only = _O_RDONLY | _O_BINARY;
#else
#include <unistd.h>
#define ombrel_fileno fileno
#define ombrel_open open
#define ombrel_close close
constexpr int ombrel_read_only = O_RDONLY;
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
    std::string text = "module: " + session.Path() + "\nversion: " + session.VersionText() + "\n";
    for (const CatalogueFunction& function : session.Functions()) {
        text += "\n" + function.name + "\n";
        text += "  definition: " + Quoted(function.definition) + "\n";
        text += "  template:   " + Quoted(function.templateText) + "\n";
        text += "  example:    " + Quoted(function.example) + "\n";
    }
    Write(stdout, text);
    return 0;
}

int Call(const ModuleSession& session, const std::string& expression, const DateFormat& format) {
    const FormulaCall call = ParseFormulaCall(expression, session, format);
    Write(stdout, Evaluate(call, session, format) + "\n");
    return 0;
}

struct ColumnChoice {
    std::size_t column;
    std::string delimiter;
    bool header;
};

int Map(const ModuleSession& session, const std::string& name, const std::string& numberText, const std::string& file,
        bool quiet, const DateFormat& format, const ColumnChoice& columns) {
    const CatalogueFunction& function = session.Function(name);
    const auto& kinds = function.arguments;
    if (kinds.size() != 2 || kinds[0] == ValueKind::Number || kinds[1] != ValueKind::Number ||
        function.result == ValueKind::Number) {
        throw UsageError("map takes a function of (Date or String, Number); " + name + " is not one");
    }
    const auto number = ParseNumberText(numberText);
    if (!number) throw UsageError("not a number: '" + numberText + "'");
    // A tab may be given as itself or as \t.
    const std::string delimiter = columns.delimiter == "\\t" ? "\t" : columns.delimiter;
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\r" || delimiter == "\n") {
        throw UsageError("--delimiter takes one character other than a quote, CR or LF");
    }
    if (columns.header && columns.column == 0) throw UsageError("--header goes with --column");
    MapInput input{ombrel_fileno(stdin), -1, quiet, &format, columns.column, delimiter[0], columns.header};
    int opened = -1;
    if (!file.empty() && file != "-") {
        opened = ombrel_open(file.c_str(), ombrel_read_only);
        if (opened < 0) throw UsageError("cannot open " + file + ": " + SystemReason(errno));
        struct stat status {};
        if (fstat(opened, &status) == 0 && S_ISREG(status.st_mode)) input.size = status.st_size;
        input.descriptor = opened;
    }
    const int result = RunMap(session, function, *number, input, stdout, stderr);
    if (opened >= 0) static_cast<void>(ombrel_close(opened));  // read only: nothing to lose
    return result;
}

// The module to load: the one beside this program unless one is named. A
// bare name that is a file in the current folder means that file, as a
// user who names it expects; the loader alone would search its own path.
std::string ModuleToLoad(const std::string& named, bool given) {
    if (!given) return hostside::ModuleBesideThisProgram();
    if (named.empty()) throw UsageError("--module names no file");
    const bool bare = named.find('/') == std::string::npos && named.find('\\') == std::string::npos;
    struct stat status {};
    if (bare && stat(named.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
#if defined(_WIN32)
        return ".\\" + named;
#else
        return "./" + named;
#endif
    }
    return named;
}

constexpr const char* kCommands[] = {"list", "call", "map"};

// The first word that is no option, where a command belongs, if it names no
// command: told apart before parsing, so that the message can name it.
std::optional<std::string> UnknownCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--module" || word == "--date-format" || word == "--column" || word == "--delimiter") {
            ++i;  // its value
            continue;
        }
        if (word.rfind('-', 0) == 0) continue;
        const bool known = std::any_of(std::begin(kCommands), std::end(kCommands),
                                       [&word](const char* command) { return word == command; });
        return known ? std::nullopt : std::optional<std::string>(word);
    }
    return std::nullopt;
}

constexpr const char* kExitStatuses =
    "Exit status: 0 success; 1 a failed call or line, or an error reading or writing; 2 a command line that cannot "
    "run, a module or input file that cannot be opened.";

int Run(int argc, char** argv) {
    CLI::App app{"ufhost: loads the Ombrel module as the report host does, and runs its functions."};
    app.footer(kExitStatuses);
    // Arguments starting with "/" are paths, not options, on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "ufhost " OMBREL_VERSION);
    std::string modulePath;
    CLI::Option* module =
        app.add_option("--module", modulePath, "The module to load (default: the one beside this program)");
    bool quiet = false;
    app.add_flag("--quiet", quiet, "map shows no progress and no summary");
    std::string datePattern = "%Y-%m-%d";
    app.add_option("--date-format", datePattern,
                   "How Dates are written, read and printed: %Y, %m and %d with literal characters between, "
                   "such as %d/%m/%Y (default: %Y-%m-%d)");
    app.require_subcommand(1, 1);

    CLI::App* list = app.add_subcommand("list", "Show the module's version and its catalogue of functions");
    CLI::App* call = app.add_subcommand("call", "Call one function: ufhost call 'DateTo2000(1950-06-15, 50)'");
    std::string expression;
    call->add_option("expression", expression,
                     "NAME(ARGUMENT, ...): a Date as YYYY-MM-DD (or in --date-format) or Date(y, m, d), a Number in any form strtod "
                     "reads (50, 49.99, 1e10, nan), a String in double quotes with \\\" \\\\ \\t escapes")
        ->required();
    CLI::App* map = app.add_subcommand(
        "map", "Apply a function to every line of FILE or standard input, one result per line, each line keeping "
               "its ending; a line that fails is written unchanged and reported on standard error (exit status 1)");
    std::string function;
    std::string numberText;
    std::string file;
    map->add_option("function", function, "DateTo2000 (lines are dates, YYYY-MM-DD or in --date-format) or DTSTo2000")
        ->required();
    map->add_option("number", numberText, "The Number argument: 50 for the cutoff year 1950")->required();
    map->add_option("file", file, "The input (default: standard input)");
    ColumnChoice columns{0, ",", false};
    map->add_option("--column", columns.column, "Rewrite only this field of each CSV record, counted from 1 (RFC 4180)")
        ->check(CLI::PositiveNumber);
    map->add_option("--delimiter", columns.delimiter, "The CSV field delimiter (default: ,); \\t for a tab");
    map->add_flag("--header", columns.header, "The first CSV record passes through untouched");
    // The options of ufhost itself are taken after the command too.
    for (CLI::App* command : {list, call, map}) command->fallthrough();

    if (const auto unknown = UnknownCommand(argc, argv)) {
        Report(stderr, "unknown command '" + *unknown + "'; run 'ufhost --help' for the commands");
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            // --help and --version: their text is output like any other.
            app.exit(error);
            std::cout.flush();
            if (!std::cout) {
                Report(stderr, "cannot write the output: " + SystemReason(errno));
                return kExitCallFailed;
            }
            return 0;
        }
        Report(stderr, error.what());
        return kExitUsage;
    }

    try {
        std::string why;
        const auto format = DateFormat::Compile(datePattern, why);
        if (!format) throw UsageError(why);
        const std::string path = ModuleToLoad(modulePath, module->count() > 0);
        std::optional<ModuleSession> session;
        try {
            session.emplace(path);
        } catch (const UsageError& error) {
            if (module->count() > 0) throw;
            throw UsageError(std::string(error.what()) + "; name the module with --module PATH");
        }
        session->BeginJob(kJobId);
        int status = 0;
        try {
            if (*list) status = List(*session);
            if (*call) status = Call(*session, expression, *format);
            if (*map) status = Map(*session, function, numberText, file, quiet, *format, columns);
        } catch (...) {
            session->EndJob(kJobId);
            throw;
        }
        session->EndJob(kJobId);
        if (std::fflush(stdout) != 0) throw OutputFailed(errno);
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
    return ombrel::ufhost::kExitCallFailed;
}
