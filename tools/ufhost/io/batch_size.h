// How much of the input one batch of a run on several jobs holds: map and
// scan batch alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace ombrel::ufhost {

// Large enough that handing a batch over costs nothing beside its work,
// small enough that the batches out, a few for each job, hold a few MiB.
inline constexpr std::size_t kBatchBytes = 1 << 17;
inline constexpr std::size_t kBatchUnits = 1 << 14;

// The bytes a batch holds, about: never more than `fieldLimit`, so that a
// batch of lines holds no line longer than that. For tests, which cut a
// small input into many batches, UFHOST_BATCH_BYTES may make it fewer.
inline std::size_t BatchBytes(std::size_t fieldLimit) {
    std::size_t bytes = kBatchBytes;
    const char* const given = std::getenv("UFHOST_BATCH_BYTES");  // NOLINT(concurrency-mt-unsafe): no thread yet
    if (given != nullptr) {
        char* end = nullptr;
        const unsigned long most = std::strtoul(given, &end, 10);
        if (*given != '\0' && *end == '\0' && most > 0 && most < bytes) bytes = most;
    }
    return std::min(bytes, fieldLimit);
}

}  // namespace ombrel::ufhost
