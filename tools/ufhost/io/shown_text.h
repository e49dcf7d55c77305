// Text from outside (a value, a name) as ufhost's messages show it: so that
// no byte of it can pass for a message's own, or move the terminal.
#pragma once

#include <string>
#include <string_view>

namespace ombrel::ufhost {

// A value as messages show it: quoted, control bytes escaped, and cut after
// about 80 bytes with its full length given.
std::string ShownValue(std::string_view value);

}  // namespace ombrel::ufhost
