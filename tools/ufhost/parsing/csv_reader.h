// CSV records as RFC 4180 writes them, read from a stream of lines: fields
// separated by a delimiter; a field may stand in double quotes, and then
// holds delimiters, CR and LF, and doubles each quote inside it. Positions
// only: a record's bytes are never changed, so that it can be written again
// exactly as it came but for the one field rewritten.
//
// In time linear in the input and in bounded memory, whatever it holds: a
// record that runs over several lines is scanned on from where it stopped,
// never from its start again, and no more than a limit of it is held. A
// record with a line longer than the limit, or with a quoted field that
// runs past the limit over lines, is too long to hold a value: what is held
// of it is given, and the rest in pieces as it is read, to its end (its
// quotes are followed to find it), so that it passes on as it came. A quote
// that never closes, found so at the end of the input within the limit,
// fails the lines up to the one where it opened, and reading starts again
// on the line after that one: one stray quote cannot swallow the rest of a
// file that the limit can tell of.
//
// Two readings that databases write beyond RFC 4180 may be asked for; both
// only move where fields begin and end, and keep every byte:
// - an escape character (MySQL's ESCAPED BY) takes the next character as it
//   is, in a quoted field or not: \" is a quote, \, a delimiter, and \ at
//   a line's end takes the ending, so that the record runs on;
// - lenient quotes (MySQL's ESCAPED BY ''): inside a quoted field, a quote
//   that neither a delimiter, the line's end nor another quote follows is
//   one of the field's bytes, not text after its closing quote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/io/line_reader.h"

namespace ombrel::ufhost {

struct CsvField {
    std::size_t begin;  // the field's bytes in the record, its quotes included
    std::size_t end;
    bool quoted;
};

// How quotes and escapes are read, beyond RFC 4180: by default not at all.
struct CsvQuoting {
    char escape = 0;  // 0: none
    bool lenientQuotes = false;
};

struct CsvRecord {
    enum class Fault {
        kNone,
        kStrayText,          // text after a quoted field's closing quote
        kUnterminatedQuote,  // a quote from quoteLine that never closes: `text` holds the lines up to that one
        kTooLong,            // past the limit: `text` holds its start, NextPiece gives the rest; no fields
    };
    std::string_view text;    // the lines inside quoted fields with their endings, the record's own ending not
    std::string_view ending;  // "\n", "\r\n", "\r" or none
    std::size_t fieldsBegin = 0;  // after a UTF-8 byte-order mark that starts the input
    std::vector<CsvField> fields;
    std::int64_t firstLine = 0;  // counted from 1
    Fault fault = Fault::kNone;
    std::int64_t quoteLine = 0;
};

class CsvReader {
public:
    // The limit to a line and to a quoted field, by default. `lines` is
    // to have the same limit to a line.
    static constexpr std::size_t kDefaultFieldLimit = 1 << 20;

    CsvReader(LineReader& lines, char delimiter, std::size_t fieldLimit, CsvQuoting quoting = {});

    // The next record; false at the end of the input. The record's views
    // hold until the next call. Every piece of a kTooLong record is taken
    // (NextPiece, or SkipPassing) before Next is called again.
    bool Next(CsvRecord& record);

    // The next piece of a kTooLong record's bytes, endings and all, after
    // its text; false once the record has ended. The view holds until the
    // next call.
    bool NextPiece(std::string_view& piece);
    // Once NextPiece has said that a kTooLong record ended: whether the
    // input ended inside a quote of it, and the line where that opened.
    bool EndedInQuote() const { return endedInQuote_; }
    // Takes what is left of a kTooLong record, unseen.
    void SkipPassing();
    std::int64_t OpenQuoteLine() const { return passQuoteLine_; }

    // Whether the record Next gave last ends on a line cut short by a read
    // that failed: not a whole record.
    bool EndsOnACutLine() const { return replayNext_ >= replayLines_.size() && lines_.LastLineCut(); }

    // Whole records at once, for a reader that hands them out to be split
    // elsewhere (SplitWholeRecord): of the lines the line reader holds,
    // within `most` bytes, those up to the end of the last record that
    // surely ends among them, RecordsEnd; false, with none taken, when not
    // one does, or when the reader is not between two records of lines
    // still to read (at the input's start, whose first record may have a
    // byte-order mark, or with lines to read again). `firstLine` is the
    // first one's number, `lines` how many there are. `most` is at most
    // the limit, so that none of them is too long to hold. The view holds
    // until the next call.
    bool TakeRecords(std::size_t most, std::string_view& records, std::int64_t& firstLine, std::int64_t& lines);

    // Where the last record that starts at `lines`' start, or after it, and
    // ends among them, ends: `lines` being whole lines that start a record
    // and hold none too long to hold. 0 when the first of them runs on
    // past their end. A record ends where Next would end it: at the first
    // line's end that is not inside quotes, or at the end of a line with
    // text after a closing quote. `newlines` is set to the lines up to
    // there. Only quotes, newlines and the bytes around quotes are looked
    // at, eight bytes at a time, and past the last quote newlines are only
    // counted, so that a text without quotes costs one memchr and a count.
    // It is ScanFields' rule of where a record ends, in a form that skips
    // what lies between quotes and newlines: a new way of reading a field
    // (an escape character, quotes taken leniently) goes into both, and a
    // sweep holds the two to the same record ends.
    static std::size_t RecordsEnd(std::string_view lines, char delimiter, std::int64_t& newlines);

    // The record at `at` of `records`, whole records as RecordsEnd cut
    // them, or as Next gave them, each with its ending, split as Next
    // splits it: `at` moves past it, and `line`, its first line's number,
    // past its lines. False at the end of `records`.
    static bool SplitWholeRecord(std::string_view records, std::size_t& at, std::int64_t& line, char delimiter,
                                 CsvQuoting quoting, CsvRecord& record);
    static bool SplitWholeRecord(std::string_view records, std::size_t& at, std::int64_t& line, char delimiter,
                                 CsvRecord& record) {
        return SplitWholeRecord(records, at, line, delimiter, CsvQuoting{}, record);
    }

    // The bytes the scan has looked at, so far: a test holds it to the
    // input's size.
    std::int64_t BytesExamined() const { return examined_; }

private:
    struct Line {
        std::size_t begin;  // in the buffer it lies in
        std::size_t length;
        std::size_t endingLength;
        std::int64_t number;
    };
    struct Scan {
        std::size_t at = 0;          // how far the record is scanned
        std::size_t fieldBegin = 0;  // where the field being scanned starts
        bool inQuotes = false;
        // In an unquoted field that an escape at a line's end carried on.
        bool inField = false;
    };
    // kOpenQuote: the record runs on over the next line, in a quoted field
    // or after an escape that ends the line.
    enum class ScanEnd { kComplete, kOpenQuote, kStrayText };
    // Where a record that is passed on stands, to know where it ends.
    enum class Pass { kFieldStart, kUnquoted, kQuoted, kQuoteSeen, kStrayText };

    ScanEnd ScanOn(std::string_view text, Scan& scan, std::vector<CsvField>& fields) {
        return plain_ ? ScanFieldsOf<false>(text, scan, fields, delimiter_, quoting_, examined_)
                      : ScanFieldsOf<true>(text, scan, fields, delimiter_, quoting_, examined_);
    }
    // The fields of a record from where `scan` stands, to the text's end:
    // the one place that says how a record's bytes are fields, for the
    // reader and for records split elsewhere alike.
    static ScanEnd ScanFields(std::string_view text, Scan& scan, std::vector<CsvField>& fields, char delimiter,
                              CsvQuoting quoting, std::int64_t& examined);
    // With kQuoting, escapes and lenient quotes are looked for too.
    template <bool kQuoting>
    static ScanEnd ScanFieldsOf(std::string_view text, Scan& scan, std::vector<CsvField>& fields, char delimiter,
                                CsvQuoting quoting, std::int64_t& examined);
    bool FetchLine(std::string_view& text, std::string_view& ending, std::int64_t& number);
    // Whether the line FetchLine gave is a long one, and has more pieces to
    // come. A line read again never is, and while such lines are given the
    // line reader has no pieces to come: they are read again only once it
    // has ended, after a record whose lines, its last among them, were all
    // held.
    bool FetchedLong(std::string_view text) const { return lines_.Long(text); }
    bool FetchedMorePieces() const { return lines_.MorePieces(); }
    void FailOpenQuote(CsvRecord& record, const Scan& scan);
    // The line where the open quote of a gathered record stands.
    std::size_t OpenQuotePart(const Scan& scan) const;
    // A record from here on too long: given as `text`, the rest to pass on.
    void StartPassing(CsvRecord& record, std::string_view text, Pass from, std::int64_t line);
    // After `text` of a line that the line reader holds, whose ending
    // is `ending` unless more pieces come.
    void PassLine(std::string_view text, std::string_view ending, bool morePieces);
    void PassOver(std::string_view text);

    // Wider members first, then the narrow ones, packed.
    LineReader& lines_;
    std::size_t limit_;
    std::int64_t linesRead_ = 0;
    std::string record_;       // a record over several lines
    std::vector<Line> parts_;  // its lines
    std::string replay_;       // lines to read again after a quote that never closed
    std::vector<Line> replayLines_;
    std::size_t replayNext_ = 0;
    std::int64_t examined_ = 0;
    // A kTooLong record on its way: where it stands.
    std::string_view passEnding_;
    std::int64_t passLine_ = 0;
    std::int64_t passQuoteLine_ = 0;
    Pass pass_ = Pass::kFieldStart;
    char delimiter_;
    CsvQuoting quoting_;
    bool plain_;  // neither an escape nor lenient quotes
    bool first_ = true;
    // A quote ran to the end of the input unclosed: every line from here on
    // is one read again, which that quote ran through without closing, so
    // that no quote opened in them closes past its own line.
    bool unclosedToTheEnd_ = false;
    bool passing_ = false;        // a kTooLong record is on its way
    bool lineHasMore_ = false;    // the line reader has more pieces of the line
    bool endingDue_ = false;      // the line's ending, passEnding_, is still to give
    bool passEscaped_ = false;    // the next byte is taken by an escape
    bool endedInQuote_ = false;
};

// A field's value: the bytes, or for a quoted field what stands between the
// quotes with each doubled quote made one. Into `value`, whose storage is
// reused from record to record. An escape and the character it takes stay
// as they are, both of them: \N is still \N, for --null to find.
void CsvValue(std::string_view record, const CsvField& field, std::string& value, char escape = 0);

// A value written back in a field's place: in quotes with quotes doubled
// when the field was quoted, else as it stands. So a value that the field
// read gives the field's own bytes back.
void AppendCsvField(std::string& out, std::string_view value, bool quoted, char escape = 0);

}  // namespace ombrel::ufhost
