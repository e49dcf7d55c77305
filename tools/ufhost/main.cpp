// ufhost: a stand-in for the report host. It loads the module, reads its
// catalogue and calls its functions the way the host does, from the command
// line.
#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <numeric>
#include <optional>
#include <string>

#include "tools/hostside/module_path.h"
#include "tools/ufhost/column_choice.h"
#include "tools/ufhost/date_text.h"
#include "tools/ufhost/file_system.h"
#include "tools/ufhost/formula_call.h"
#include "tools/ufhost/map_command.h"
#include "tools/ufhost/module_session.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/scan_command.h"
#include "tools/ufhost/stop_request.h"
#include "tools/ufhost/usage_error.h"
#include "tools/ufhost/value_converter.h"
#include "tools/ufhost/wide_arguments.h"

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

// The module to load: the one beside this program unless one is named. A
// bare name that is a file in the current folder means that file, as a
// user who names it expects; the loader alone would search its own path.
std::string ModuleToLoad(const std::string& named, bool given) {
    if (!given) return hostside::ModuleBesideThisProgram();
    if (named.empty()) throw UsageError("--module names no file");
    const bool bare = named.find('/') == std::string::npos && named.find('\\') == std::string::npos;
    FileStatus status {};
    if (bare && StatusOfPath(named, status) == 0 && S_ISREG(status.st_mode)) {
#if defined(_WIN32)
        return ".\\" + named;
#else
        return "./" + named;
#endif
    }
    return named;
}

// What the command line says, parsed before anything runs.
struct GlobalOptions {
    std::string module;
    bool moduleGiven = false;
    std::string dateFormat = "%Y-%m-%d";
};
struct CallOptions {
    std::string expression;
};
enum class Command { kList, kCall, kMap, kScan };

// A count from the command line, from `least`: plain digits only, so that a
// fault is named in plain words.
std::size_t CountOption(const std::string& option, const std::string& text, std::size_t least,
                        const std::string& meaning) {
    const bool valid = !text.empty() && text.size() <= 18 &&
                       std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const std::size_t value =
        valid ? std::accumulate(text.begin(), text.end(), std::size_t{0},
                                [](std::size_t sum, char c) { return sum * 10 + static_cast<std::size_t>(c - '0'); })
              : 0;
    if (!valid || value < least) throw UsageError(option + " takes " + meaning + ", not " + ShownValue(text));
    return value;
}

// The first word that is no option, where a command belongs, if it names no
// command: told apart before parsing, so that the message can name it. The
// options, and which of them take a value, are the parser's own; short ones
// may stand together (-qm PATH) and a value may follow at once (-mPATH). An
// option the parser does not know before the command is left to it to name.
std::optional<std::string> UnknownCommand(const CLI::App& app, int argc, char** argv) {
    const auto options = app.get_options();
    const auto find = [&options](const std::string& name) -> const CLI::Option* {
        const auto found = std::find_if(options.begin(), options.end(),
                                        [&name](const CLI::Option* option) { return option->check_name(name); });
        return found == options.end() ? nullptr : *found;
    };
    const auto takesValue = [](const CLI::Option* option) { return option->get_items_expected_min() > 0; };
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") return std::nullopt;
        if (word.rfind("--", 0) == 0) {
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = find(name);
            if (option == nullptr) return std::nullopt;
            if (name.size() == word.size() && takesValue(option)) ++i;  // its value
            continue;
        }
        if (word.size() > 1 && word[0] == '-') {
            for (std::size_t at = 1; at < word.size(); ++at) {
                const CLI::Option* option = find(std::string("-") + word[at]);
                if (option == nullptr) return std::nullopt;
                if (takesValue(option)) {
                    if (at + 1 == word.size()) ++i;  // its value is the next word, else the rest of this one
                    break;
                }
            }
            continue;
        }
        const auto commands = app.get_subcommands({});
        const bool known = std::any_of(commands.begin(), commands.end(),
                                       [&word](const CLI::App* command) { return command->check_name(word); });
        return known ? std::nullopt : std::optional<std::string>(word);
    }
    return std::nullopt;
}

constexpr const char* kExitStatuses =
    "Exit status: 0 success; 1 a failed call or line, or an error reading or writing; 2 a command line that cannot "
    "run, a module or input file that cannot be opened or read.";

// The options that map and scan share, the inputs' (each command its own).
struct InputOptionTexts {
    std::string column;
    std::string fieldLimit;
    CLI::Option* delimiter = nullptr;
};
void AddInputOptions(CLI::App* command, InputOptions& options, InputOptionTexts& texts, const std::string& columnMeaning,
                     const std::string& headerMeaning) {
    command->add_option("-c,--column", texts.column, columnMeaning)->type_name("N|NAME");
    texts.delimiter =
        command->add_option("-d,--delimiter", options.delimiter, "The CSV field delimiter (default: ,); \\t for a tab")
            ->type_name("C");
    command->add_flag("-H,--header", options.header, headerMeaning);
    command->add_option("--field-limit", texts.fieldLimit,
                        "The most bytes a quoted CSV field may hold before it counts as an unterminated quote "
                        "(default: 1048576)")
        ->type_name("BYTES");
}
void TakeInputOptions(const CLI::App* command, const InputOptionTexts& texts, InputOptions& options) {
    if (command->count("--column") > 0) options.column = ColumnChoice::Parse(texts.column);
    options.delimiterGiven = texts.delimiter->count() > 0;
    options.fieldLimitGiven = command->count("--field-limit") > 0;
    if (options.fieldLimitGiven) {
        options.quotedFieldLimit = CountOption("--field-limit", texts.fieldLimit, 1, "a number of bytes from 1");
    }
}

int RunWithModule(Command command, const GlobalOptions& global, const CallOptions& callOptions,
                  const MapOptions& mapOptions, const DateFormat& format) {
    const std::string path = ModuleToLoad(global.module, global.moduleGiven);
    std::optional<ModuleSession> session;
    try {
        session.emplace(path);
    } catch (const UsageError& error) {
        if (global.moduleGiven) throw;
        throw UsageError(std::string(error.what()) + "; name the module with --module PATH");
    }
    session->BeginJob(kJobId);
    int status = 0;
    try {
        switch (command) {
        case Command::kList: status = List(*session); break;
        case Command::kCall: status = Call(*session, callOptions.expression, format); break;
        case Command::kMap: status = RunMap(*session, mapOptions, format, stdout, stderr); break;
        case Command::kScan: break;  // Dispatch runs it, without a module
        }
    } catch (...) {
        session->EndJob(kJobId);
        throw;
    }
    session->EndJob(kJobId);
    return status;
}

int Dispatch(Command command, const GlobalOptions& global, const CallOptions& callOptions,
             const MapOptions& mapOptions, const ScanOptions& scanOptions) {
    std::string why;
    const auto format = DateFormat::Compile(global.dateFormat, why);
    if (!format) throw UsageError(why);
    // scan's arithmetic is its own: it loads no module, and runs without one.
    const int status = command == Command::kScan ? RunScan(scanOptions, *format, stdout, stderr)
                                                 : RunWithModule(command, global, callOptions, mapOptions, *format);
    if (std::fflush(stdout) != 0) throw OutputFailed(WriteError(stdout));
    return status;
}

int Run(int argc, char** argv) {
    CLI::App app{"ufhost: loads the Ombrel module as the report host does, and runs its functions."};
    app.footer(std::string("Run 'ufhost map --help' and 'ufhost scan --help' for their options.\n\n") + kExitStatuses);
    // Arguments starting with "/" are paths, not options, on Windows too.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", "ufhost " OMBREL_VERSION);
    GlobalOptions global;
    CLI::Option* module =
        app.add_option("-m,--module", global.module, "The module to load (default: the one beside this program)")
            ->type_name("PATH");
    MapOptions mapOptions;
    app.add_flag("-q,--quiet", mapOptions.quiet, "map shows no progress and no summary");
    app.add_option("-f,--date-format", global.dateFormat,
                   "How Dates are read and written: %Y, %m and %d with literal characters between, such as "
                   "%d/%m/%Y (default: %Y-%m-%d)")
        ->type_name("FORMAT");
    app.require_subcommand(1, 1);

    CLI::App* list = app.add_subcommand("list", "Show the module's version and its catalogue of functions");
    CLI::App* call = app.add_subcommand("call", "Call one function: ufhost call 'DateTo2000(1950-06-15, 50)'");
    CallOptions callOptions;
    call->add_option("expression", callOptions.expression,
                     "NAME(ARGUMENT, NUMBER): a Date as YYYY-MM-DD (or in --date-format) or Date(y, m, d), a String "
                     "in double quotes with \\\" \\\\ \\t escapes; a Number such as 50, 49.99, 1e10, 0x10, inf or nan")
        ->required();
    CLI::App* map = app.add_subcommand(
        "map", "Apply a function to every line of FILE or standard input, or to one field of CSV records; a value "
               "that does not move is written as it came, a moved date changes only its year's digits, and a "
               "value that fails is written unchanged and reported on standard error (exit status 1)");
    map->footer(kExitStatuses);
    map->add_option("function", mapOptions.function,
                    "DateTo2000 (values are dates, YYYY-MM-DD or in --date-format) or DTSTo2000")
        ->required();
    map->add_option("number", mapOptions.number, "The Number argument: 50 for the cutoff year 1950")->required();
    map->add_option("files", mapOptions.files, "The inputs, read in turn; - for standard input (default: standard input)");
    InputOptionTexts mapTexts;
    AddInputOptions(map, mapOptions, mapTexts,
                    "Rewrite only this field of each CSV record (RFC 4180): a number from 1, or with --header the "
                    "name the header gives it",
                    "Each input's first CSV record is a header and passes through untouched");
    map->add_option("-o,--output", mapOptions.output,
                    "Write to FILE, which is replaced only once every input is read and all is written; FILE may be "
                    "an input")
        ->type_name("FILE");
    std::string maxErrors;
    map->add_option("--max-errors", maxErrors,
                    "Report at most this many failures, then their total (default: 100; 0 reports all)")
        ->type_name("N");
    CLI::App* scan = app.add_subcommand(
        "scan", "Count the years that the values hold, read as map reads them, and show what each Number from 0 to 99 "
                "would move and the gaps in the years where every Number across one gives the same result; nothing "
                "is written back, and no module is loaded");
    scan->footer(std::string("A year 1 to 99 of a Date counts as 1901 to 1999, as DateTo2000 takes it; with --strings "
                             "each value's year is its leading one, as DTSTo2000 reads it. Shares are of the values "
                             "that have a year.\n\n") +
                 "Exit status: 0 success, failed values included; 1 an error reading an input or writing; 2 a command "
                 "line that cannot run, an input file that cannot be opened or read.");
    ScanOptions scanOptions;
    scan->add_option("files", scanOptions.files, "The inputs, read in turn; - for standard input (default: standard input)");
    InputOptionTexts scanTexts;
    AddInputOptions(scan, scanOptions, scanTexts,
                    "Read only this field of each CSV record (RFC 4180): a number from 1, or with --header the name "
                    "the header gives it",
                    "Each input's first CSV record is a header, which holds no value");
    scan->add_flag("-s,--strings", scanOptions.strings,
                   "The values are date-time strings as DTSTo2000 takes them, each year its first four characters "
                   "(default: Dates, YYYY-MM-DD or in --date-format)");
    std::string by = "decade";
    scan->add_option("--by", by, "The histogram's bars: decade or year (default: decade)")->type_name("decade|year");
    std::string width;
    scan->add_option("--width", width,
                     "The histogram's width in columns, from 20 (default: the terminal's, or 80 when the output is no "
                     "terminal)")
        ->type_name("N");
    scan->add_flag("--json", scanOptions.json,
                   "Print one JSON object: values, empty, failed, outside, years (1900-1999 year to count), moves "
                   "(100 counts, one for each Number) and gaps ([first, last] pairs, widest first)");
    // The options of ufhost itself are taken after the command too.
    for (CLI::App* command : {list, call, map, scan}) command->fallthrough();

    if (const auto unknown = UnknownCommand(app, argc, argv)) {
        Report(stderr, "unknown command '" + *unknown + "'");
        static_cast<void>(std::fputs("Try 'ufhost --help'.\n", stderr));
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
                Report(stderr, OutputFailed(WriteError(stdout)).what());
                return kExitCallFailed;
            }
            return 0;
        }
        Report(stderr, error.what());
        static_cast<void>(std::fputs("Try 'ufhost --help'.\n", stderr));
        return kExitUsage;
    }

    try {
        global.moduleGiven = module->count() > 0;
        if (*map) {
            TakeInputOptions(map, mapTexts, mapOptions);
            if (map->count("--output") > 0 && mapOptions.output.empty()) throw UsageError("--output names no file");
        }
        if (*scan) {
            TakeInputOptions(scan, scanTexts, scanOptions);
            if (by != "decade" && by != "year") throw UsageError("--by takes decade or year, not " + ShownValue(by));
            scanOptions.byYear = by == "year";
            if (!width.empty()) {
                constexpr std::size_t kWidest = 1000;
                const std::size_t columns = CountOption("--width", width, 20, "a number of columns from 20");
                if (columns > kWidest) throw UsageError("--width takes at most " + std::to_string(kWidest) + " columns");
                scanOptions.width = static_cast<int>(columns);
            }
        }
        if (!maxErrors.empty()) {
            mapOptions.maxErrors =
                static_cast<std::int64_t>(CountOption("--max-errors", maxErrors, 0, "a number of failures"));
        }
        const Command command = *list ? Command::kList : *call ? Command::kCall : *map ? Command::kMap : Command::kScan;
        if (command == Command::kMap) CatchStopSignals();
        const int status = Dispatch(command, global, callOptions, mapOptions, scanOptions);
        if (status == kStoppedBySignal) EndByStopSignal();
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
    return ombrel::ufhost::kExitCallFailed;
}
}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv) {
    ombrel::ufhost::WideArguments arguments(argc, argv);
    return Main(arguments.Count(), arguments.Values());
}
#else
int main(int argc, char** argv) { return Main(argc, argv); }
#endif
