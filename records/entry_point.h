// How the library's entry points are declared.
//
// The host calls every entry point, formula functions included, with the
// Win32 API convention (the callee pops its arguments). On Linux the
// platform's C convention applies, and the entry points are the only symbols
// with default visibility; the export list, Ombrel.def, names them (the Linux
// version script is made from it).
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define OMBREL_CALL __stdcall
#define OMBREL_EXPORT
#else
#define OMBREL_CALL
#define OMBREL_EXPORT __attribute__((visibility("default")))
#endif

// Declares an entry point with C linkage: OMBREL_ENTRY(int32_t) Name(args).
#define OMBREL_ENTRY(result_type) extern "C" OMBREL_EXPORT result_type OMBREL_CALL

namespace ombrel {

// What every formula function returns.
inline constexpr std::int32_t kCallSucceeded = 0;
inline constexpr std::int32_t kCallFailed = -1;

}  // namespace ombrel
