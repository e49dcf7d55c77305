/*
 * Walks the command line from its second word, stepping over options and the values they take, to
 * the first word that is neither, and returns that word if no subcommand answers to it. The result
 * is empty when a command is found, when -- or an unknown option comes first, or when the words
 * run out.
 */
#include "tools/ufhost/commands/unknown_command.h"

#include <algorithm>

namespace ombrel::ufhost {

std::optional<std::string> UnknownCommand(const CLI::App& app, int argc, char** argv) {
    const auto options = app.get_options();
    const auto find = [&options](const std::string& name) -> const CLI::Option* {
        const auto found = std::find_if(options.begin(), options.end(),
                                        [&name](const CLI::Option* option) { return option->check_name(name); });
        return found == options.end() ? nullptr : *found;
    };
    // An option whose value may be left out has a minimum of 0 and counts as taking none, so the
    // word after it is checked as a command.
    const auto takesValue = [](const CLI::Option* option) { return option->get_items_expected_min() > 0; };
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") return std::nullopt;
        if (word.rfind("--", 0) == 0) {
            const std::string name = word.substr(0, word.find('='));
            const CLI::Option* option = find(name);
            if (option == nullptr) return std::nullopt;
            // In --name=value the name is shorter than the word, so the next word is not skipped.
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

}  // namespace ombrel::ufhost
