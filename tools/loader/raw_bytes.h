// Reading what the module hands out as bytes at the host's offsets: defined
// for any alignment, whatever the bytes hold.
#pragma once

#include <cstddef>
#include <cstring>

namespace ombrel::loader {

template <typename T>
T At(const void* base, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
    return value;
}

}  // namespace ombrel::loader
