// A string that ends on the last byte of a readable page, the page after it
// inaccessible: reading one byte past its terminator faults; and, once the
// page is made read-only, so does any write to it.
#pragma once

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ombrel::test_support {

class GuardedPage {
public:
    GuardedPage() {
#if defined(_WIN32)
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
        base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        if (base_ == nullptr || !VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &old)) {
            throw std::runtime_error("cannot set up a guard page");
        }
#else
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* base = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED || mprotect(static_cast<char*>(base) + page_, page_, PROT_NONE) != 0) {
            throw std::runtime_error("cannot set up a guard page");
        }
        base_ = static_cast<char*>(base);
#endif
    }
    GuardedPage(const GuardedPage&) = delete;
    GuardedPage& operator=(const GuardedPage&) = delete;
    ~GuardedPage() {
#if defined(_WIN32)
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, 2 * page_);
#endif
    }

    // Copies text and its terminator so that the terminator is the page's
    // last readable byte; returns the copy.
    char* PlaceAtEnd(std::string_view text) {
        char* start = base_ + page_ - text.size() - 1;
        std::memcpy(start, text.data(), text.size());
        start[text.size()] = '\0';
        return start;
    }

    // Makes the readable page read-only: a write to a placed string faults.
    void MakeReadOnly() {
#if defined(_WIN32)
        DWORD old = 0;
        if (!VirtualProtect(base_, page_, PAGE_READONLY, &old)) {
            throw std::runtime_error("cannot make a page read-only");
        }
#else
        if (mprotect(base_, page_, PROT_READ) != 0) {
            throw std::runtime_error("cannot make a page read-only");
        }
#endif
    }

private:
    std::size_t page_ = 0;
    char* base_ = nullptr;
};

}  // namespace ombrel::test_support
