// Start, stop and version: the host calls these around its use of the
// library. None has any effect, and nothing depends on their being called.
// Any thread, at any time.
#pragma once

#include <cstdint>

#include "records/entry_point.h"

namespace ombrel {

// Version 1.0 of the host's library interface.
inline constexpr std::uint16_t kInterfaceVersion = 0x0100;

}  // namespace ombrel

OMBREL_ENTRY(std::int32_t) UFInitialize() noexcept;
OMBREL_ENTRY(std::int32_t) UFTerminate() noexcept;
OMBREL_ENTRY(std::uint16_t) UFGetVersion() noexcept;
