#include "tools/ufhost/commands/map_in_place.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/ufhost/commands/map_jobs.h"
#include "tools/ufhost/commands/map_run.h"
#include "tools/ufhost/io/file_lock.h"
#include "tools/ufhost/io/file_stamp.h"
#include "tools/ufhost/io/file_system.h"
#include "tools/ufhost/messages/output.h"
#include "tools/ufhost/io/output_file.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/messages/shown_text.h"
#include "tools/ufhost/io/stop_request.h"
#include "tools/ufhost/encoding/decoded_inputs.h"

namespace ombrel::ufhost {

std::string RewrittenFile(const std::string& file, const MapTarget& target) {
    return target.followSymlinks ? FollowLinks(file) : file;
}

void CheckInPlace(const MapPlan& plan) {
    const std::vector<std::string>& files = plan.inputs.files;
    if (files.empty() || std::find(files.begin(), files.end(), "-") != files.end()) {
        throw RunError::Usage("--in-place replaces each FILE, and standard input is none: name the files");
    }
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (std::find(files.begin(), file, *file) != file) {
            throw RunError::Usage("--in-place names " + *file + " twice, which would convert it twice");
        }
        // Two names for one file (x and ./x, a link and the file it names)
        // would convert it twice, and keep as its backup what the first
        // pass wrote.
        const auto identity = IdentityOf(*file);
        if (!identity) continue;
        const auto before = std::find_if(files.begin(), file,
                                         [&](const std::string& other) { return IdentityOf(other) == identity; });
        if (before != file) {
            throw RunError::Usage("--in-place names " + ShownName(*before) + " and " + ShownName(*file) +
                                  ", one file, which would convert it twice");
        }
    }
    const std::string& suffix = plan.target.backupSuffix;
    if (suffix.find_first_of("/\\") != std::string::npos) {
        throw RunError::Usage("--backup takes a suffix for each file's name, not a path: " + ShownValue(suffix));
    }
    std::vector<std::string> rewritten;
    for (const std::string& file : files) {
        // A link could lead anywhere (as root, to a file of the system's
        // through a link in a user's folder): the user says to follow it.
        if (!plan.target.followSymlinks && IsSymbolicLink(file)) {
            throw RunError::Usage(ShownName(file) +
                                  ": a symbolic link, which --in-place does not follow: --follow-symlinks rewrites "
                                  "the file it names");
        }
        rewritten.push_back(RewrittenFile(file, plan.target));
        if (rewritten.back().empty()) throw RunError::Usage(ShownName(file) + ": cannot follow: " + SystemReason(errno));
        // The new file takes one name's place: the file's other names
        // would keep its old bytes.
        const auto stamp = StampOfPath(rewritten.back());
        if (stamp && stamp->links > 1 && !plan.target.splitLinks) {
            throw RunError::Usage(ShownName(file) + ": has " + std::to_string(stamp->links) +
                                  " names (hard links), and only this one would name the converted file: "
                                  "--split-links rewrites it so");
        }
    }
    // A backup must not take the place of an input: of one named after it,
    // which would then be converted from the wrong bytes, or of one before
    // it, whose bytes would be lost.
    if (suffix.empty()) return;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string backup = rewritten[i] + suffix;
        for (std::size_t j = 0; j < files.size(); ++j) {
            if (SameFileName(backup, rewritten[j])) {
                throw RunError::Usage("--backup " + ShownValue(suffix) + " would keep " + ShownName(files[i]) +
                                      " as " + ShownName(backup) + ", which is the input " +
                                      ShownName(files[j]) + " too");
            }
        }
    }
}

void CheckRewritable(const std::string& name, const std::string& path) {
    if (const std::string why = WhyNotReplaceable(path); !why.empty()) {
        throw RunError::Usage(ShownName(name) + ": cannot rewrite it: " + why);
    }
}

namespace {

// Opens `path` and locks it (FileLock) for the run's replacement of it.
// The file locked must be the one that the name still names: a run that
// held the lock replaced it, so the new file is opened and locked in its
// turn. Null where the file is left: `status` then says why, as a message
// has told.
std::unique_ptr<OpenedInput> OpenLocked(const std::string& path, const std::string& shown, const MapPlan& plan,
                                      std::FILE* errors, int& status, std::optional<FileStamp>& stamp) {
    for (;;) {
        auto input = std::make_unique<OpenedInput>(path);
        const LockOutcome outcome = LockOpenFile(input->Descriptor(), plan.target.wait, [&] {
            if (!plan.quiet) Report(errors, shown + ": another run is converting it: waiting for it to finish");
        });
        if (outcome != LockOutcome::kLocked) {
            const int error = errno;
            Report(errors, shown + (outcome == LockOutcome::kHeld     ? ": another run is converting it"
                                    : outcome == LockOutcome::kFailed ? ": cannot lock it: " + SystemReason(error)
                                                                      : std::string()) +
                               kLeftAsItWas);
            status = kExitFailed;
            return nullptr;
        }
        stamp = StampOfDescriptor(input->Descriptor());
        const auto now = StampOfPath(path);
        // Opened again only when the name has come to name another file;
        // one that is no regular file (a device), or is gone, is left to
        // the checks that follow, which refuse it.
        if (!stamp || !now || stamp->identity == now->identity) return input;
    }
}

}  // namespace

int RunMapInPlace(const MapPlan& plan, std::FILE* errors) {
    const MapConverters converters = MakeConverters(plan);
    int status = kExitSuccess;
    // What a stop would leave unsaid: the files converted so far.
    std::string converted;
    SetStopNote("no file converted");
    for (const std::string& name : plan.inputs.files) {
        const std::string path = RewrittenFile(name, plan.target);
        std::vector<std::unique_ptr<OpenedInput>> opened;
        std::optional<DecodedInputs> texts;
        std::optional<FileStamp> stamp;
        try {
            CheckRewritable(name, path);
            int refused = kExitSuccess;
            auto input = OpenLocked(path, ShownName(name), plan, errors, refused, stamp);
            if (!input) {
                status = std::max(status, refused);
                if (StopRequested() != 0) return kExitFailed;
                continue;
            }
            opened.push_back(std::move(input));
            texts.emplace(opened, true);
        } catch (const RunError& error) {
            Report(errors, error.what());
            status = std::max(status, error.Status());
            continue;
        }
        try {
            const OpenedInput& input = *opened.front();
            OutputFile file(path);
            if (stamp) file.ExpectUnchanged(*stamp);
            MapRun run(plan, converters, ShownName(name), input.Size(), file.Stream(), errors);
            const auto jobs = StartJobs(run);
            // Written back in the file's own encoding.
            run.writer.EncodeAs(texts->Output());
            const InputRead read = MapOneInput(run, input, texts->Next());
            run.writer.Flush();
            if ((read.status != kExitSuccess && !read.whole) || StopRequested() != 0) {
                file.Discard();
                run.progress.Message(ShownName(name) + kLeftAsItWas);
                status = std::max(status, read.status);
                if (StopRequested() != 0) return kExitFailed;
                continue;
            }
            texts.reset();
            // Closed before it is replaced where the system asks that
            // (Windows); elsewhere kept open, and so locked, until the new
            // file is in its place. On Windows a second run may so take the
            // lock in the moment before the move, and read the old file:
            // then the move fails while that run holds the file open, or
            // that run finds the file changed when it would replace it.
            // Either is told, and neither loses what the other wrote.
            if (!kOpenFileCanBeReplaced) opened.clear();
            file.Commit(plan.target.backupSuffix.empty() ? "" : path + plan.target.backupSuffix);
            opened.clear();
            converted += (converted.empty() ? "converted " : ", ") + ShownName(name);
            SetStopNote(converted);
            run.log.Finish(run.counts, plan.UnitsName());
            run.progress.Finish(run.counts);
            if (run.counts.failed > 0) status = std::max(status, kExitFailed);
            status = std::max(status, read.status);
        } catch (const RunError& error) {
            // The new file is gone with its OutputFile, but for one that
            // could not take the file's place, which the message names.
            const std::string what = error.what();
            const bool told = what.find(kLeftAsItWas) != std::string::npos;
            Report(errors, told ? what : what + "; " + ShownName(name) + " is left as it was");
            status = std::max(status, error.Status());
        }
    }
    return status;
}

}  // namespace ombrel::ufhost
