// The command line as UTF-8 on Windows. The C library's narrow argv holds
// the arguments in the ANSI code page, where every character outside it is
// already '?': a date format of 年月日, a file's or a column's name in
// another script, would be lost before ufhost saw it. So ufhost takes the
// UTF-16 arguments (wmain) and turns them into UTF-8 once, here.
#pragma once

#if defined(_WIN32)
#include <string>
#include <vector>

namespace ombrel::ufhost {

class WideArguments {
public:
    WideArguments(int argc, wchar_t** argv);
    WideArguments(const WideArguments&) = delete;
    WideArguments& operator=(const WideArguments&) = delete;

    int Count() const { return static_cast<int>(texts_.size()); }
    // argv as main takes it: Count() strings, then a null pointer.
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

}  // namespace ombrel::ufhost
#endif
