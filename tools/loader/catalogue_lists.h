// The catalogue's lists as the host reads them, from bytes at the host's
// offsets: a list header is a 16-bit tag, then the pointer to the first
// element; a list of texts is a run of text pointers that a null ends; a
// definition entry is three pointers, text, entry point and a null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/loader/entry_points.h"
#include "tools/loader/raw_bytes.h"

namespace ombrel::loader {

// A list longer than this is taken for a list that does not end.
inline constexpr std::size_t kMostCatalogueEntries = 1000;

inline constexpr std::size_t kDefinitionEntrySize = 3 * sizeof(void*);

inline bool HasListHeader(const void* header) {
    return header != nullptr && At<std::uint16_t>(header, 0) == kListHeaderTag;
}

// The first element of the list behind a valid header; null for a list
// that holds none.
inline const unsigned char* FirstListElement(const void* header) { return At<const unsigned char*>(header, 2); }

// The texts of a list of texts, or nothing for no valid header or no end
// within kMostCatalogueEntries.
inline std::optional<std::vector<std::string>> TextList(const void* header) {
    if (!HasListHeader(header)) return std::nullopt;
    std::vector<std::string> texts;
    for (const unsigned char* slot = FirstListElement(header); slot != nullptr && At<const char*>(slot, 0) != nullptr;
         slot += sizeof(void*)) {
        if (texts.size() == kMostCatalogueEntries) return std::nullopt;
        texts.emplace_back(At<const char*>(slot, 0));
    }
    return texts;
}

}  // namespace ombrel::loader
