// The module's entry points as the host calls them: their exported names and
// signatures, with records passed as untyped pointers to host-built bytes.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define OMBREL_HOST_CALL __stdcall
#else
#define OMBREL_HOST_CALL
#endif

namespace ombrel::loader {

using LifecycleEntry = std::int32_t(OMBREL_HOST_CALL*)();   // UFInitialize, UFTerminate
using VersionEntry = std::uint16_t(OMBREL_HOST_CALL*)();     // UFGetVersion
using ListEntry = const void*(OMBREL_HOST_CALL*)();          // UFGetFunction...: a list header
using ErrorRecoveryEntry = const char*(OMBREL_HOST_CALL*)(void* block, std::int32_t);
using JobEntry = void(OMBREL_HOST_CALL*)(std::uint32_t jobId);  // UFStartJob, UFEndJob
using FormulaEntry = std::int32_t(OMBREL_HOST_CALL*)(void* block);

// The tag at the head of every catalogue list.
inline constexpr std::uint16_t kListHeaderTag = 6;

}  // namespace ombrel::loader
