#include "tools/ufhost/parsing/csv_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "tools/ufhost/encoding/byte_order_mark.h"

namespace ombrel::ufhost {

namespace {

// The first `c` in text from `at`, or the text's size.
std::size_t Find(std::string_view text, std::size_t at, char c) {
    const void* found = at < text.size() ? std::memchr(text.data() + at, c, text.size() - at) : nullptr;
    return found == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// The first quote or newline in `data` from `at`, or `size`: eight bytes
// at a time, as a record holds few of either.
std::size_t FindQuoteOrNewline(const char* data, std::size_t size, std::size_t at) {
    static_assert(std::endian::native == std::endian::little, "the first byte found is the lowest");
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighs = 0x8080808080808080;
    for (; size - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, sizeof word);
        const std::uint64_t quotes = word ^ (kOnes * '"');
        const std::uint64_t newlines = word ^ (kOnes * '\n');
        // The high bit of each zero byte of either, and maybe of bytes
        // above one: the lowest set bit is a true one.
        const std::uint64_t hits = (((quotes - kOnes) & ~quotes) | ((newlines - kOnes) & ~newlines)) & kHighs;
        if (hits != 0) return at + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
    }
    while (at < size && data[at] != '"' && data[at] != '\n') ++at;
    return at;
}

}  // namespace

CsvReader::CsvReader(LineReader& lines, char delimiter, std::size_t fieldLimit, CsvQuoting quoting)
    : lines_(lines),
      limit_(fieldLimit),
      delimiter_(delimiter),
      quoting_(quoting),
      plain_(quoting.escape == 0 && !quoting.lenientQuotes) {}

namespace {

// The first delimiter, or escape, in text from `at`, or the text's size.
std::size_t FieldEnd(std::string_view text, std::size_t at, char delimiter, char escape) {
    if (escape == 0) return Find(text, at, delimiter);
    const char both[] = {delimiter, escape};
    const std::size_t found = text.find_first_of(std::string_view(both, 2), at);
    return found == std::string_view::npos ? text.size() : found;
}

// The first quote, or escape, in text from `at`, or the text's size.
std::size_t QuoteOrEscape(std::string_view text, std::size_t at, char escape) {
    if (escape == 0) return Find(text, at, '"');
    const char both[] = {'"', escape};
    const std::size_t found = text.find_first_of(std::string_view(both, 2), at);
    return found == std::string_view::npos ? text.size() : found;
}

}  // namespace

CsvReader::ScanEnd CsvReader::ScanFields(std::string_view text, Scan& scan, std::vector<CsvField>& fields,
                                         char delimiter, CsvQuoting quoting, std::int64_t& examined) {
    // RFC 4180's records, nearly every one read, without a look for what
    // the quoting asks for besides.
    return quoting.escape == 0 && !quoting.lenientQuotes
               ? ScanFieldsOf<false>(text, scan, fields, delimiter, quoting, examined)
               : ScanFieldsOf<true>(text, scan, fields, delimiter, quoting, examined);
}

template <bool kQuoting>
CsvReader::ScanEnd CsvReader::ScanFieldsOf(std::string_view text, Scan& scan, std::vector<CsvField>& fields,
                                           char delimiter, CsvQuoting quoting, std::int64_t& examined) {
    std::size_t at = scan.at;
    const char escape = kQuoting ? quoting.escape : 0;
    const bool lenient = kQuoting && quoting.lenientQuotes;
    for (;;) {
        if (!scan.inQuotes) {
            // A field starts here, but where an escape at a line's end
            // carried an unquoted one on.
            const bool carried = kQuoting && scan.inField;
            if (!carried) scan.fieldBegin = at;
            if (!carried && at < text.size() && text[at] == '"') {
                scan.inQuotes = true;
                ++at;
                ++examined;
            } else {
                std::size_t end = 0;
                if constexpr (!kQuoting) {
                    end = Find(text, at, delimiter);
                } else {
                    scan.inField = false;
                    end = FieldEnd(text, at, delimiter, escape);
                    // An escape takes the byte after it, the delimiter too;
                    // one that ends the line takes the line's ending, and
                    // the field runs on over the next line.
                    while (escape != 0 && end < text.size() && text[end] == escape) {
                        if (end + 1 == text.size()) {
                            examined += static_cast<std::int64_t>(end - at);
                            scan.at = end;
                            scan.inField = true;
                            return ScanEnd::kOpenQuote;
                        }
                        end = FieldEnd(text, end + 2, delimiter, escape);
                    }
                }
                examined += static_cast<std::int64_t>(end - at);
                fields.push_back({scan.fieldBegin, end, false});
                if (end == text.size()) {
                    scan.at = end;
                    return ScanEnd::kComplete;
                }
                at = end + 1;
                ++examined;
                continue;
            }
        }
        // Inside quotes: up to the quote that no second quote follows. A
        // quote that ends the text closes the field, since what follows it
        // is the line's ending.
        for (;;) {
            const std::size_t quote = kQuoting ? QuoteOrEscape(text, at, escape) : Find(text, at, '"');
            examined += static_cast<std::int64_t>(quote - at);
            if (quote == text.size()) {
                scan.at = quote;
                return ScanEnd::kOpenQuote;
            }
            if (escape != 0 && text[quote] == escape) {
                if (quote + 1 == text.size()) {
                    // Its line's ending is the field's: read on.
                    scan.at = quote;
                    return ScanEnd::kOpenQuote;
                }
                at = quote + 2;
                examined += 2;
                continue;
            }
            ++examined;
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                at = quote + 2;
                ++examined;
                continue;
            }
            at = quote + 1;
            // Leniently, only a delimiter or the line's end closes the field.
            if (lenient && at < text.size() && text[at] != delimiter) continue;
            break;
        }
        scan.inQuotes = false;
        fields.push_back({scan.fieldBegin, at, true});
        scan.at = at;
        if (at == text.size()) return ScanEnd::kComplete;
        if (text[at] != delimiter) return ScanEnd::kStrayText;
        ++at;  // the delimiter; a field follows it, perhaps an empty one
        ++examined;
    }
}

// For ScanOn, which the header holds.
template CsvReader::ScanEnd CsvReader::ScanFieldsOf<true>(std::string_view, Scan&, std::vector<CsvField>&, char,
                                                         CsvQuoting, std::int64_t&);

bool CsvReader::FetchLine(std::string_view& text, std::string_view& ending, std::int64_t& number) {
    if (replayNext_ < replayLines_.size()) {
        const Line& line = replayLines_[replayNext_++];
        text = std::string_view(replay_).substr(line.begin, line.length);
        ending = std::string_view(replay_).substr(line.begin + line.length, line.endingLength);
        number = line.number;
        return true;
    }
    if (!lines_.Next(text, ending)) return false;
    number = ++linesRead_;
    return true;
}

std::size_t CsvReader::OpenQuotePart(const Scan& scan) const {
    std::size_t quoteLine = parts_.size() - 1;
    while (quoteLine > 0 && parts_[quoteLine].begin > scan.fieldBegin) --quoteLine;
    return quoteLine;
}

void CsvReader::FailOpenQuote(CsvRecord& record, const Scan& scan) {
    // The line where the open quote stands ends the failed part; the lines
    // after it are read again, before any that are still to come.
    const std::size_t quoteLine = OpenQuotePart(scan);
    const Line& opening = parts_[quoteLine];
    unclosedToTheEnd_ = true;
    record.text = std::string_view(record_).substr(0, opening.begin + opening.length + opening.endingLength);
    record.ending = std::string_view();
    record.fields.clear();
    record.fault = CsvRecord::Fault::kUnterminatedQuote;
    record.quoteLine = opening.number;
    // Nothing to read again before the lines still to come: those stay
    // where they are, uncopied.
    if (quoteLine + 1 == parts_.size()) return;
    std::string replay;
    std::vector<Line> replayLines;
    for (std::size_t i = quoteLine + 1; i < parts_.size(); ++i) {
        const Line& line = parts_[i];
        replayLines.push_back({replay.size(), line.length, line.endingLength, line.number});
        replay.append(record_, line.begin, line.length + line.endingLength);
    }
    for (std::size_t i = replayNext_; i < replayLines_.size(); ++i) {
        const Line& line = replayLines_[i];
        replayLines.push_back({replay.size(), line.length, line.endingLength, line.number});
        replay.append(replay_, line.begin, line.length + line.endingLength);
    }
    replay_.swap(replay);
    replayLines_.swap(replayLines);
    replayNext_ = 0;
}

void CsvReader::StartPassing(CsvRecord& record, std::string_view text, Pass from, std::int64_t line) {
    record.text = text;
    record.ending = std::string_view();
    record.fields.clear();
    record.fault = CsvRecord::Fault::kTooLong;
    passing_ = true;
    pass_ = from;
    passLine_ = line;
    passEscaped_ = false;
    endedInQuote_ = false;
}

void CsvReader::PassLine(std::string_view text, std::string_view ending, bool morePieces) {
    PassOver(text);
    lineHasMore_ = morePieces;
    endingDue_ = !morePieces;
    passEnding_ = ending;
}

void CsvReader::PassOver(std::string_view text) {
    examined_ += static_cast<std::int64_t>(text.size());
    std::size_t at = 0;
    const char escape = quoting_.escape;
    while (at < text.size()) {
        if (passEscaped_) {
            passEscaped_ = false;
            ++at;
            continue;
        }
        if (escape != 0 && text[at] == escape && pass_ != Pass::kQuoteSeen && pass_ != Pass::kStrayText) {
            if (pass_ == Pass::kFieldStart) pass_ = Pass::kUnquoted;
            passEscaped_ = true;
            ++at;
            continue;
        }
        switch (pass_) {
        case Pass::kFieldStart:
            if (text[at] == '"') {
                pass_ = Pass::kQuoted;
                passQuoteLine_ = passLine_;
            } else if (text[at] != delimiter_) {
                pass_ = Pass::kUnquoted;
            }
            ++at;
            break;
        case Pass::kUnquoted:
            // A quote inside an unquoted field is one of its bytes.
            at = FieldEnd(text, at, delimiter_, quoting_.escape);
            if (at < text.size() && text[at] == delimiter_) {
                pass_ = Pass::kFieldStart;
                ++at;
            }
            break;
        case Pass::kQuoted:
            at = QuoteOrEscape(text, at, quoting_.escape);
            if (at < text.size() && text[at] == '"') {
                pass_ = Pass::kQuoteSeen;
                ++at;
            }
            break;
        case Pass::kQuoteSeen:
            if (text[at] == '"') {
                pass_ = Pass::kQuoted;
                ++at;
            } else if (text[at] == delimiter_) {
                pass_ = Pass::kFieldStart;
                ++at;
            } else if (quoting_.lenientQuotes) {
                pass_ = Pass::kQuoted;  // the quote was the field's; this byte is read as one of it
            } else {
                pass_ = Pass::kStrayText;
                ++at;
            }
            break;
        case Pass::kStrayText: return;  // the record ends with the line
        }
    }
}

bool CsvReader::NextPiece(std::string_view& piece) {
    while (passing_) {
        if (lineHasMore_) {
            std::string_view ending;
            lines_.NextPiece(piece, ending);
            PassLine(piece, ending, lines_.MorePieces());
            if (!piece.empty()) return true;
            continue;
        }
        if (endingDue_) {
            // A line's end ends the record but inside quotes, where it is
            // the field's; the input's end ends it there too.
            endingDue_ = false;
            piece = passEnding_;
            // An escape before it takes the whole ending.
            const bool escaped = std::exchange(passEscaped_, false) && !piece.empty();
            if ((pass_ != Pass::kQuoted && !escaped) || piece.empty()) {
                passing_ = false;
                endedInQuote_ = pass_ == Pass::kQuoted;
            }
            if (!piece.empty()) return true;
            continue;
        }
        std::string_view text;
        std::string_view ending;
        std::int64_t number = 0;
        if (!FetchLine(text, ending, number)) {
            passing_ = false;
            endedInQuote_ = true;
            return false;
        }
        passLine_ = number;
        PassLine(text, ending, FetchedMorePieces());
        piece = text;
        if (!piece.empty()) return true;
    }
    return false;
}

void CsvReader::SkipPassing() {
    std::string_view piece;
    while (passing_) NextPiece(piece);
}

bool CsvReader::Next(CsvRecord& record) {
    std::string_view text;
    std::string_view ending;
    std::int64_t number = 0;
    if (!FetchLine(text, ending, number)) return false;
    record.fields.clear();
    record.fault = CsvRecord::Fault::kNone;
    record.firstLine = number;
    record.quoteLine = 0;
    // A byte-order mark before the first record is no part of its first field.
    record.fieldsBegin = first_ ? ByteOrderMarkLength(text) : 0;
    first_ = false;
    if (FetchedLong(text)) [[unlikely]] {
        StartPassing(record, text, Pass::kFieldStart, number);
        PassLine(text.substr(record.fieldsBegin), ending, FetchedMorePieces());
        return true;
    }
    Scan scan;
    scan.at = record.fieldsBegin;
    ScanEnd end = ScanOn(text, scan, record.fields);
    if (end != ScanEnd::kOpenQuote) {
        record.text = text;
        record.ending = ending;
        if (end == ScanEnd::kStrayText) record.fault = CsvRecord::Fault::kStrayText;
        return true;
    }
    // A quoted field runs on over the lines that follow: they are gathered,
    // and the scan goes on from where it stopped.
    record_.assign(text);
    parts_.assign(1, Line{0, text.size(), ending.size(), number});
    if (unclosedToTheEnd_ && scan.inQuotes) {
        // It cannot close: fails here, not after a scan to the end again,
        // which line after line would take time quadratic in the input.
        record_.append(ending);
        FailOpenQuote(record, scan);
        return true;
    }
    for (;;) {
        record_.append(ending);
        // Past the limit, the field is read on to its closing quote, but
        // no more of it is held.
        if (record_.size() - scan.fieldBegin > limit_) {
            StartPassing(record, record_, scan.inQuotes ? Pass::kQuoted : Pass::kUnquoted, number);
            passQuoteLine_ = parts_[OpenQuotePart(scan)].number;
            lineHasMore_ = false;
            endingDue_ = false;
            return true;
        }
        if (!FetchLine(text, ending, number)) {
            if (scan.inField) {
                // An escape that ends the input takes nothing: the record
                // ends with it, its line's ending its own.
                const Line& last = parts_.back();
                record.text = std::string_view(record_).substr(0, last.begin + last.length);
                record.ending = std::string_view(record_).substr(last.begin + last.length);
                record.fields.push_back({scan.fieldBegin, record.text.size(), false});
                return true;
            }
            FailOpenQuote(record, scan);
            return true;
        }
        if (FetchedLong(text)) {
            const std::int64_t quoteLine = parts_[OpenQuotePart(scan)].number;
            record_.append(text);
            StartPassing(record, record_, scan.inQuotes ? Pass::kQuoted : Pass::kUnquoted, number);
            passQuoteLine_ = quoteLine;
            PassLine(text, ending, FetchedMorePieces());
            return true;
        }
        parts_.push_back({record_.size(), text.size(), ending.size(), number});
        record_.append(text);
        const bool wasInQuotes = scan.inQuotes;
        end = ScanOn(record_, scan, record.fields);
        if (end != ScanEnd::kOpenQuote) break;
        if (unclosedToTheEnd_ && scan.inQuotes && !wasInQuotes) {
            // A quote opened on a line read again, after an escape carried
            // the record onto it: it cannot close either.
            record_.append(ending);
            FailOpenQuote(record, scan);
            return true;
        }
    }
    record.text = record_;
    record.ending = ending;
    if (end == ScanEnd::kStrayText) record.fault = CsvRecord::Fault::kStrayText;
    return true;
}

bool CsvReader::TakeRecords(std::size_t most, std::string_view& records, std::int64_t& firstLine,
                            std::int64_t& lines) {
    // RecordsEnd knows RFC 4180's quoting alone: records read otherwise
    // are taken one by one.
    if (!plain_ || first_ || passing_ || replayNext_ < replayLines_.size()) return false;
    const std::string_view atHand = lines_.LinesAtHand(most);
    if (atHand.empty()) return false;
    std::int64_t newlines = 0;
    const std::size_t end = RecordsEnd(atHand, delimiter_, newlines);
    if (end == 0) return false;
    records = atHand.substr(0, end);
    lines = lines_.Take(end, newlines);
    firstLine = linesRead_ + 1;
    linesRead_ += lines;
    examined_ += static_cast<std::int64_t>(end);
    return true;
}

std::size_t CsvReader::RecordsEnd(std::string_view lines, char delimiter, std::int64_t& newlines) {
    const char* const data = lines.data();
    const std::size_t size = lines.size();
    // Outside quotes, at a field's start or inside an unquoted field; inside
    // a quoted field; after text after a closing quote, up to the newline.
    enum class State { kOutside, kQuoted, kStrayText };
    State state = State::kOutside;
    std::size_t end = 0;        // of the last record found to end
    std::int64_t seen = 0;      // the newlines before `at`
    std::size_t lineStart = 0;  // of the line `at` is on
    std::size_t at = 0;
    // Lines without quotes one after another, outside quotes, since one was
    // last looked for ahead: after a few, the first quote ahead is looked
    // for at once, and without one the rest is only counted. Where most
    // records hold a quote it is not looked for apart.
    constexpr int kQuietLines = 8;
    int quiet = kQuietLines;
    std::size_t nextQuote = 0;  // once looked for, the first quote from there
    newlines = 0;
    for (;;) {
        if (state == State::kOutside && quiet >= kQuietLines && nextQuote < at) {
            quiet = 0;
            nextQuote = Find(lines, at, '"');
            if (nextQuote == size) {
                // No quote left: each newline from here ends a record, and
                // the lines end in one.
                newlines = seen + LineReader::CountNewlines(data + at, size - at);
                return size;
            }
        }
        const std::size_t hit = FindQuoteOrNewline(data, size, at);
        if (hit == size) return end;  // inside quotes past the lines' end
        at = hit + 1;
        if (data[hit] == '\n') {
            ++seen;
            if (state == State::kQuoted) continue;  // a line of the field
            state = State::kOutside;
            lineStart = end = at;
            newlines = seen;
            ++quiet;
            continue;
        }
        quiet = 0;
        switch (state) {
        case State::kStrayText: break;
        case State::kOutside:
            // A quote opens a field only at its start; inside an unquoted
            // field it is one of its bytes.
            if (hit == lineStart || data[hit - 1] == delimiter) state = State::kQuoted;
            break;
        case State::kQuoted: {
            // A second quote doubles it; else it closes the field. The lines
            // end in a newline, so a byte follows, and after a CR one more.
            const char after = data[hit + 1];
            if (after == '"') {
                at = hit + 2;
            } else if (after == delimiter) {
                state = State::kOutside;
                at = hit + 2;
            } else if (after == '\n' || (after == '\r' && data[hit + 2] == '\n')) {
                state = State::kOutside;  // the newline that follows ends the record
            } else {
                state = State::kStrayText;  // the record ends with the line
            }
            break;
        }
        }
    }
}

bool CsvReader::SplitWholeRecord(std::string_view records, std::size_t& at, std::int64_t& line, char delimiter,
                                 CsvQuoting quoting, CsvRecord& record) {
    const std::size_t size = records.size();
    if (at >= size) return false;
    record.fields.clear();
    record.fault = CsvRecord::Fault::kNone;
    record.firstLine = line;
    record.quoteLine = 0;
    record.fieldsBegin = 0;
    const std::size_t start = at;
    const std::string_view rest = records.substr(start);
    std::int64_t examined = 0;
    Scan scan;
    // Each line's text without its ending, as the line reader gives it: a
    // CR before the newline, or a CR that ends the records, is the ending's.
    std::size_t textEnd = 0;
    std::size_t next = 0;
    const auto lineAt = [&](std::size_t from) {
        const std::size_t newline = Find(rest, from, '\n');
        next = newline == rest.size() ? newline : newline + 1;
        textEnd = newline > from && rest[newline - 1] == '\r' ? newline - 1 : newline;
        ++line;
    };
    lineAt(0);
    ScanEnd end = ScanFields(rest.substr(0, textEnd), scan, record.fields, delimiter, quoting, examined);
    // A quoted field over lines: the scan goes on over the next one, the
    // ending before it part of the field. The records are whole, so the
    // field closes before their end; should it not, the record ends there.
    while (end == ScanEnd::kOpenQuote && next < rest.size()) {
        lineAt(next);
        end = ScanFields(rest.substr(0, textEnd), scan, record.fields, delimiter, quoting, examined);
    }
    // An escape that ends the last line takes nothing, as Next reads it.
    if (end == ScanEnd::kOpenQuote && scan.inField) record.fields.push_back({scan.fieldBegin, textEnd, false});
    record.text = rest.substr(0, textEnd);
    record.ending = rest.substr(textEnd, next - textEnd);
    if (end == ScanEnd::kStrayText) record.fault = CsvRecord::Fault::kStrayText;
    at = start + next;
    return true;
}

void CsvValue(std::string_view record, const CsvField& field, std::string& value, char escape) {
    const std::string_view bytes = record.substr(field.begin, field.end - field.begin);
    value.clear();
    if (!field.quoted) {
        value.append(bytes);
        return;
    }
    // Between the quotes; a quote that a second one follows inside them is
    // doubled, one that none follows stood bare (lenient quotes).
    const std::size_t last = bytes.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        value += bytes[i];
        if (escape != 0 && bytes[i] == escape && i + 1 < last) {
            value += bytes[++i];
        } else if (bytes[i] == '"' && i + 1 < last && bytes[i + 1] == '"') {
            ++i;
        }
    }
}

namespace {

// A quoted field written back where an escape takes the character after it.
[[gnu::noinline]] void AppendEscapedCsvField(std::string& out, std::string_view value, char escape) {
    out += '"';
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        out += c;
        if (c == escape && i + 1 < value.size()) {
            out += value[++i];
        } else if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view value, bool quoted, char escape) {
    if (!quoted) {
        out.append(value);
        return;
    }
    if (escape != 0) {
        AppendEscapedCsvField(out, value, escape);
        return;
    }
    out += '"';
    for (const char c : value) {
        out += c;
        if (c == '"') out += '"';
    }
    out += '"';
}

}  // namespace ombrel::ufhost
