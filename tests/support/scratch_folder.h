// A folder of this test process's own for the files its tests write. ctest
// runs the test cases side by side, each in a process of its own, and more
// than one build's tests may run at once on the same machine: a file named
// after its test alone in the shared temporary folder would be written by two
// of them at once. The folder's name holds the process id and a part that
// changes on each try, and it is made with mkdir, which fails when the name
// is taken, so no two processes ever share one, under Wine as natively. It is
// removed, with anything left in it, when the process ends.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <direct.h>
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ombrel::test_support {

class ScratchFolder {
public:
    // The folder's path, ending in a separator; made on first use.
    static const std::string& Path() {
        static const ScratchFolder folder;
        return folder.path_;
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    ScratchFolder() {
#if defined(_WIN32)
        const long pid = _getpid();
        const char separator = '\\';
#else
        const long pid = static_cast<long>(getpid());
        const char separator = '/';
#endif
        // The clock's low bits keep a reused process id (a Wine process's
        // is often the same from run to run) from meeting a folder that a
        // killed run left behind; the try count moves past one that does.
        const auto ticks = static_cast<unsigned long>(
            std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFFFF);
        for (unsigned long attempt = 0; attempt < 1000; ++attempt) {
            const std::string path = testing::TempDir() + "ombrel-" + std::to_string(pid) + "-" +
                                     std::to_string(ticks + attempt);
#if defined(_WIN32)
            const int made = _mkdir(path.c_str());
#else
            const int made = mkdir(path.c_str(), 0700);
#endif
            if (made == 0) {
                path_ = path + separator;
                made_ = path;
                return;
            }
            if (errno != EEXIST) {
                std::perror(path.c_str());
                break;
            }
        }
        std::fprintf(stderr, "cannot make a scratch folder in %s\n", testing::TempDir().c_str());
        std::abort();
    }

    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(made_, ignored);
    }

    std::string path_;
    std::string made_;
};

}  // namespace ombrel::test_support
