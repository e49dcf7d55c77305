// How messages show text that came from outside: a value, a file name, a
// column's name. Every control character is escaped, C0, DEL and C1 alike,
// so that no value or name can end a message's line and forge one of its
// own ("ufhost: FILE:LINE: ..."), nor send a terminal a control sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ombrel::ufhost {

// Appends `text` to `out` escaped, until `most` bytes of it are taken (a
// character is never cut), and returns how many bytes were taken:
// - \0 \t \r \n, and \xHH for every other C0 control byte and DEL;
// - \u0080 to \u009f for the C1 control characters (UTF-8 C2 80 to C2 9F);
// - \xHH for a byte 80 to 9F that is no part of a UTF-8 character, which a
//   terminal that reads bytes as ISO 8859 takes as C1 control too;
// - with `quoted`, \\ and \' as well, so that a quoted value reads back;
// every other byte as it is.
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t most, bool quoted);

// A file's name as messages give it: as it is, its control characters
// escaped; the backslash stays itself, so that a Windows path reads as one.
std::string ShownName(std::string_view name);

// A value as messages show it: quoted, its control characters escaped as
// AppendEscaped escapes them, and cut after about 80 bytes with its full
// length given.
std::string ShownValue(std::string_view value);

}  // namespace ombrel::ufhost
