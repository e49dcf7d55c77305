/*
 * Loads a module, finds its entry points by name and turns the three lists it hands out into a
 * catalogue of functions. The constructor does all of this and throws RunError::Usage at the first
 * thing it cannot use, so a session that exists has its entry points and a parsed catalogue.
 * Templates, examples and definitions are separate lists matched by position; a definition's text
 * yields the function's name, result type and argument types. BeginJob and EndJob call the
 * module's own start and stop entry points in mirrored order.
 */
#include "tools/ufhost/session/module_session.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "tools/loader/catalogue_lists.h"
#include "tools/loader/file_version.h"
#include "tools/loader/raw_bytes.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"


namespace ombrel::ufhost {

namespace {

using loader::At;

// A list's texts, or RunError::Usage naming the list.
std::vector<std::string> ReadStrings(const void* header, const char* list) {
    // The header is checked before TextList walks the elements; an empty result from that walk is
    // reported as a list without an end.
    if (!loader::HasListHeader(header)) {
        throw RunError::Usage(std::string("the module's ") + list + " list has no valid header");
    }
    auto texts = loader::TextList(header);
    if (!texts) throw RunError::Usage(std::string("the module's ") + list + " list does not end");
    return *texts;
}

// The match is exact, case included: "date" or an empty word throws, and the message quotes the
// whole definition so that the entry can be found.
ValueKind ParseKind(const std::string& word, const std::string& definition) {
    if (word == "Date") return ValueKind::Date;
    if (word == "Number") return ValueKind::Number;
    if (word == "String") return ValueKind::String;
    throw RunError::Usage("unknown type '" + word + "' in the definition \"" + definition + "\"");
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "<result type> <name> (<type>, <type>)", the blank before the parenthesis
// being optional.
void ParseDefinition(CatalogueFunction& function) {
    const std::string& text = function.definition;
    const auto blank = text.find(' ');
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    // The order matters as much as the presence: it keeps the substr lengths below from wrapping
    // under zero. In "Date F (Number, String)" the blank is at 4, the parentheses at 7 and 22.
    if (blank == std::string::npos || open == std::string::npos || close == std::string::npos || open < blank ||
        close < open) {
        throw RunError::Usage("cannot read the definition \"" + text + "\"");
    }
    function.result = ParseKind(text.substr(0, blank), text);
    function.name = Trim(text.substr(blank + 1, open - blank - 1));
    std::stringstream list(text.substr(open + 1, close - open - 1));
    // Nothing between the parentheses gives no arguments, since the first getline already fails.
    // In "Number, String" Trim takes off the blank after the comma.
    for (std::string word; std::getline(list, word, ',');) {
        function.arguments.push_back(ParseKind(Trim(word), text));
    }
}

}  // namespace

template <typename Entry>
Entry ModuleSession::Require(const char* name) const {
    const auto entry = module_.Find<Entry>(name);
    if (entry == nullptr) {
        throw RunError::Usage("the module " + ShownName(path_) + " lacks the entry point " + name);
    }
    return entry;
}

ModuleSession::ModuleSession(const std::string& path, const std::string& named) : path_(path), module_(path) {
    if (!module_.Loaded()) {
        throw RunError::Usage("cannot load the module " + ShownName(named.empty() ? path : named) + ": " +
                              ShownName(module_.Error()));
    }
    // Looked up here but not called: UFInitialize first runs in BeginJob, after the catalogue has
    // been read.
    initialize_ = Require<loader::LifecycleEntry>("UFInitialize");
    terminate_ = Require<loader::LifecycleEntry>("UFTerminate");
    version_ = Require<loader::VersionEntry>("UFGetVersion");
    errorRecovery_ = Require<loader::ErrorRecoveryEntry>("UFErrorRecovery");
    startJob_ = Require<loader::JobEntry>("UFStartJob");
    endJob_ = Require<loader::JobEntry>("UFEndJob");

    const std::vector<std::string> templates =
        ReadStrings(Require<loader::ListEntry>("UFGetFunctionTemplates")(), "template");
    const std::vector<std::string> examples =
        ReadStrings(Require<loader::ListEntry>("UFGetFunctionExamples")(), "example");
    const void* const definitions = Require<loader::ListEntry>("UFGetFunctionDefStrings")();
    if (!loader::HasListHeader(definitions)) throw RunError::Usage("the module's definition list has no valid header");
    const unsigned char* entry = loader::FirstListElement(definitions);
    // An entry is a text pointer followed by a function pointer; a null text pointer ends the
    // list.
    for (; entry != nullptr && At<const char*>(entry, 0) != nullptr; entry += loader::kDefinitionEntrySize) {
        // Bounds the walk: one more entry after kMostCatalogueEntries have been taken is refused,
        // so a list without its null end cannot keep the loop going.
        if (functions_.size() == loader::kMostCatalogueEntries) {
            throw RunError::Usage("the module's definition list does not end");
        }
        CatalogueFunction function;
        function.definition = At<const char*>(entry, 0);
        function.entry = At<loader::FormulaEntry>(entry, sizeof(void*));
        const std::size_t index = functions_.size();
        // The definitions decide how many functions there are; a shorter template or example list
        // leaves the later texts empty.
        function.templateText = index < templates.size() ? templates[index] : "";
        function.example = index < examples.size() ? examples[index] : "";
        ParseDefinition(function);
        // Tested after parsing, so that the message can give the function's name.
        if (function.entry == nullptr) {
            throw RunError::Usage("the module's definition of " + function.name + " has no entry point");
        }
        functions_.push_back(std::move(function));
    }
}

std::string ModuleSession::VersionText() const {
    const unsigned version = Version();
    char text[32];
    // High byte, then low byte: 0x0100 prints as "1.0 (0x0100)". The longest 16-bit result,
    // "255.255 (0xFFFF)", has 16 characters and fits the buffer.
    static_cast<void>(std::snprintf(text, sizeof text, "%u.%u (0x%04X)", version >> 8, version & 0xFF, version));
    const std::optional<std::string> file = loader::FileVersion(module_);
    return file ? std::string(text) + ", file " + *file : std::string(text);
}

const CatalogueFunction& ModuleSession::Function(const std::string& name) const {
    std::string known;
    for (const CatalogueFunction& function : functions_) {
        if (function.name == name) {
            return function;
        }
        // Gathers the names passed over, so that by the time the search has failed the message can
        // list them all.
        known += (known.empty() ? "" : ", ") + function.name;
    }
    throw RunError::Usage("unknown function '" + name + "'; the module has: " + known);
}

void ModuleSession::BeginJob(std::uint32_t jobId) const {
    initialize_();
    startJob_(jobId);
}

void ModuleSession::EndJob(std::uint32_t jobId) const {
    endJob_(jobId);
    terminate_();
}

}  // namespace ombrel::ufhost
