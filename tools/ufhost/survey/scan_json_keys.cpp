/*
 * Joins the top-level keys and their glosses into one help sentence, holding each name back one
 * round so that "and" can precede the last.
 */
#include "tools/ufhost/survey/scan_json_keys.h"

namespace ombrel::ufhost {

std::string ScanJsonHelp() {
    std::string top;
    std::string last;
    for (const ScanJsonKey& row : kScanJsonKeys) {
        if (row.parent != ScanKey::kNone) continue;
        if (!last.empty()) top += (top.empty() ? "" : ", ") + last;
        last = std::string(row.name);
        if (!row.gloss.empty()) last += " (" + std::string(row.gloss) + ")";
    }
    return "Print one JSON object: " + top + " and " + last;
}

}  // namespace ombrel::ufhost
