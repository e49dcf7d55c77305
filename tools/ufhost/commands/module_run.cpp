#include "tools/ufhost/commands/module_run.h"

#include <cstdint>
#include <optional>
#include <string>

#include "tools/loader/module_path.h"
#include "tools/ufhost/messages/run_error.h"

namespace ombrel::ufhost {

namespace {

// The job id announced around each run.
constexpr std::uint32_t kJobId = 1;

// The module to load: the one beside this program unless one is named. A
// name means that file from the current folder, as a user who names it
// expects, bare or not; the loader alone would search its own path for it.
std::string ModuleToLoad(const GlobalOptions& global) {
    if (!global.moduleGiven) return loader::ModuleBesideThisProgram();
    const std::string& named = global.module;
    if (named.empty()) throw RunError::Usage("--module names no file");
    return loader::NamedModulePath(named);
}

}  // namespace

int RunWithModule(const GlobalOptions& global, const std::function<int(const ModuleSession&)>& work) {
    std::optional<ModuleSession> session;
    try {
        session.emplace(ModuleToLoad(global), global.moduleGiven ? global.module : std::string());
    } catch (const RunError& error) {
        if (global.moduleGiven) throw;
        throw RunError(error.Status(), std::string(error.what()) + "; name the module with --module PATH");
    }
    session->BeginJob(kJobId);
    int status = 0;
    try {
        status = work(*session);
    } catch (...) {
        session->EndJob(kJobId);
        throw;
    }
    session->EndJob(kJobId);
    return status;
}

}  // namespace ombrel::ufhost
