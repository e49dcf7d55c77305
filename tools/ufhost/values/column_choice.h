// Which field of a CSV record a command works on: by number, counted from
// 1, or by the name that the header record gives it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "tools/ufhost/values/csv_reader.h"

namespace ombrel::ufhost {

struct ColumnChoice {
    std::size_t number = 0;  // from 1; 0 with no name: whole lines, no CSV
    std::string name;        // found in the header

    bool Chosen() const { return number > 0 || !name.empty(); }

    // "--column" as written: a field number from 1, or else a name, which
    // needs a header. Throws RunError::Usage for 0 or an empty text.
    static ColumnChoice Parse(const std::string& text);

    // The field's number, from 1, by the header record for a name; nothing
    // with `why` set ("no column named 'x'; the header has: a, b") when the
    // header has no such field.
    std::optional<std::size_t> Resolve(const CsvRecord& header, std::string& why) const;
};

}  // namespace ombrel::ufhost
