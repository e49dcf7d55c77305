/*
 * Answers the host's start, stop and version calls with constants alone.
 */
#include "host/lifecycle.h"

OMBREL_ENTRY(std::int32_t) UFInitialize() noexcept { return 0; }

OMBREL_ENTRY(std::int32_t) UFTerminate() noexcept { return 0; }

OMBREL_ENTRY(std::uint16_t) UFGetVersion() noexcept { return ombrel::kInterfaceVersion; }
