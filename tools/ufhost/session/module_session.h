// The module as the host holds it: loaded by path, its entry points found by
// name, its catalogue read from the bytes it hands out.
//
// Threads: once made, a session is read only; its functions and ErrorText
// may be called from several threads at once. BeginJob and EndJob reach the
// module's job list, which has no lock: one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/loader/entry_points.h"
#include "tools/loader/loaded_module.h"

namespace ombrel::ufhost {

enum class ValueKind { Date, Number, String };

struct CatalogueFunction {
    std::string definition;  // as the catalogue gives it
    std::string templateText;
    std::string example;
    std::string name;  // read from the definition
    ValueKind result = ValueKind::Date;
    std::vector<ValueKind> arguments;
    loader::FormulaEntry entry = nullptr;
};

class ModuleSession {
public:
    // Throws RunError::Usage when the module does not load, lacks an entry point,
    // or hands out a catalogue that cannot be read. Messages name it as
    // `named` says, the name the user gave, when that is not empty.
    explicit ModuleSession(const std::string& path, const std::string& named = {});

    const std::string& Path() const { return path_; }
    std::uint16_t Version() const { return version_(); }
    // The interface version and, where the module has a version resource,
    // its file version: "1.0 (0x0100), file 6.0.0.3".
    std::string VersionText() const;
    const std::vector<CatalogueFunction>& Functions() const { return functions_; }

    // The catalogue entry by name; throws RunError::Usage naming the known ones.
    const CatalogueFunction& Function(const std::string& name) const;

    // The text for a failed call block.
    std::string ErrorText(void* block) const { return errorRecovery_(block, 0); }

    // What a host does around a report job: start, then stop, in this order.
    void BeginJob(std::uint32_t jobId) const;
    void EndJob(std::uint32_t jobId) const;

private:
    template <typename Entry>
    Entry Require(const char* name) const;

    std::string path_;
    loader::LoadedModule module_;
    loader::LifecycleEntry initialize_;
    loader::LifecycleEntry terminate_;
    loader::VersionEntry version_;
    loader::ErrorRecoveryEntry errorRecovery_;
    loader::JobEntry startJob_;
    loader::JobEntry endJob_;
    std::vector<CatalogueFunction> functions_;
};

}  // namespace ombrel::ufhost
