// What ReadColumnValues asks of whoever takes the chosen fields of CSV
// records: map's mapper and batcher, scan's surveyor and batcher, and the
// check of a first record. Named here, so that a handler that lacks a step,
// or takes it with other arguments, fails to build at its own name. A
// concept, not a base class: the calls are made for every value, and are
// inlined.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/ufhost/parsing/csv_reader.h"

namespace ombrel::ufhost {

// A record's steps, in the order they come:
// - Header(record): the header record, once every name is found;
// - NoSuchColumn(record, why) instead, which must throw, when the input's
//   first record (its header, or without one its first whole record) lacks
//   a chosen field;
// - Record(): before each other record;
// - Failed(record, words): a record that holds no value to read (an open
//   quote); words() makes the message's text, only if it is shown;
// - for a record too long to hold (CsvRecord::Fault::kTooLong), Pass(bytes)
//   for each piece of it in turn, its text first, then TooLong(record,
//   words) once it has passed;
// - Empty(record): a blank record, or one of blanks only;
// - Cut(record): the bytes before a read failed or a signal stopped it;
// - for each chosen column, in the order chosen, Value(record, index, field,
//   value): the field and its value, quotes undone (a view that holds
//   until the next record), or Missing(record, index, fields) for a record
//   of too few fields, or Unread(record, index) for a field from the one
//   with text after its closing quote on, which cannot be told apart; then
//   for such a record Broken(record, field), that field's number; then
//   EndRecord(record).
// `words` is any callable that gives a std::string; a function pointer
// stands for it here.
template <typename Handler>
concept CsvRecordHandler = requires(Handler& handler, const CsvRecord& record, const CsvField& field,
                                    const std::string& why, std::string_view bytes, std::size_t number,
                                    std::string (*words)()) {
    handler.Header(record);
    handler.NoSuchColumn(record, why);
    handler.Record();
    handler.Failed(record, words);
    handler.Pass(bytes);
    handler.TooLong(record, words);
    handler.Empty(record);
    handler.Cut(record);
    handler.Value(record, number, field, bytes);
    handler.Missing(record, number, number);
    handler.Unread(record, number);
    handler.Broken(record, number);
    handler.EndRecord(record);
};

}  // namespace ombrel::ufhost
