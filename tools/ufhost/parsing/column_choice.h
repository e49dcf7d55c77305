// Which fields of CSV records a command works on, as -c names them: each by
// number, counted from 1, or by the name that the header record gives it,
// and each with date formats and a Number of its own where it has them.
//
// A -c value is a comma-separated list of columns, then, after an "=", the
// formats that every column of the list is read in, "|" between them:
// "4,7", "born=%d/%m/%y", "hired,left=%m/%d/%Y|%Y-%m-%d". A column may end
// in "@" and a Number of its own: "born@20=%d/%m/%y". A name that holds ",",
// "=" or "@" is chosen by its number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/ufhost/parsing/csv_reader.h"

namespace ombrel::ufhost {

struct ColumnSpec {
    std::size_t number = 0;            // from 1; 0 when named
    std::string name;                  // found in the header
    std::vector<std::string> formats;  // its own date formats; none: the command's
    std::string numberText;            // its own Number as written; empty: the command's

    // As messages name it: "column 3", "column 'born'".
    std::string Shown() const;
};

struct ColumnChoice {
    std::vector<ColumnSpec> columns;  // in the order given; none: whole lines, no CSV

    bool Chosen() const { return !columns.empty(); }
    // The first column named by the header, if any: it needs --header.
    const ColumnSpec* FirstNamed() const;

    // The -c values as given. RunError::Usage for an empty list or item, a
    // number 0, an empty format or Number, or a column given twice.
    static ColumnChoice Parse(const std::vector<std::string>& texts);

    // Each column's number, from 1, in the order given, by the input's
    // first record (its header, if it has one) for a name; nothing, with
    // `why` set, when that record has no such field or names it twice, or
    // when two choices are one field.
    std::optional<std::vector<std::size_t>> Resolve(const CsvRecord& header, std::string& why) const;
};

}  // namespace ombrel::ufhost
