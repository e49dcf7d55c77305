#include "tools/ufhost/io/wide_arguments.h"

#if defined(_WIN32)
#include "tools/hostside/wide_text.h"

namespace ombrel::ufhost {

WideArguments::WideArguments(int argc, wchar_t** argv) {
    for (int i = 0; i < argc; ++i) texts_.push_back(hostside::Utf8Text(argv[i]));
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

}  // namespace ombrel::ufhost
#endif
