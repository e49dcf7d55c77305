/*
 * Converts the arguments into strings the object owns, then builds a null-ended argv pointing into
 * them.
 */
#include "tools/ufhost/io/wide_arguments.h"

#if defined(_WIN32)
#include <algorithm>
#include <iterator>

#include "tools/platform/wide_text.h"

namespace ombrel::ufhost {

WideArguments::WideArguments(int argc, wchar_t** argv) {
    std::transform(argv, argv + argc, std::back_inserter(texts_), [](const wchar_t* text) { return platform::Utf8Text(text); });
    // Runs only once texts_ has stopped growing: a reallocation can move short strings' characters
    // and leave pointers taken earlier dangling.
    std::transform(texts_.begin(), texts_.end(), std::back_inserter(pointers_), [](std::string& text) { return text.data(); });
    pointers_.push_back(nullptr);
}

}  // namespace ombrel::ufhost
#endif
