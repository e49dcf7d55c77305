#include "tools/ufhost/parsing/csv_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

CsvReader::CsvReader(LineReader& lines, char delimiter, std::size_t fieldLimit)
    : lines_(lines), delimiter_(delimiter), limit_(fieldLimit) {}

CsvReader::ScanEnd CsvReader::ScanFields(std::string_view text, Scan& scan, std::vector<CsvField>& fields,
                                         char delimiter, std::int64_t& examined) {
    std::size_t at = scan.at;
    for (;;) {
        if (!scan.inQuotes) {
            scan.fieldBegin = at;
            if (at < text.size() && text[at] == '"') {
                scan.inQuotes = true;
                ++at;
                ++examined;
            } else {
                const std::size_t end = Find(text, at, delimiter);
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
            const std::size_t quote = Find(text, at, '"');
            examined += static_cast<std::int64_t>(quote - at);
            if (quote == text.size()) {
                scan.at = quote;
                return ScanEnd::kOpenQuote;
            }
            ++examined;
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                at = quote + 2;
                ++examined;
                continue;
            }
            at = quote + 1;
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
    record.text = std::string_view(record_).substr(0, opening.begin + opening.length + opening.endingLength);
    record.ending = std::string_view();
    record.fields.clear();
    record.fault = CsvRecord::Fault::kUnterminatedQuote;
    record.quoteLine = opening.number;
}

void CsvReader::StartPassing(CsvRecord& record, std::string_view text, Pass from, std::int64_t line) {
    record.text = text;
    record.ending = std::string_view();
    record.fields.clear();
    record.fault = CsvRecord::Fault::kTooLong;
    passing_ = true;
    pass_ = from;
    passLine_ = line;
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
    while (at < text.size()) {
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
            at = Find(text, at, delimiter_);
            if (at < text.size()) {
                pass_ = Pass::kFieldStart;
                ++at;
            }
            break;
        case Pass::kQuoted:
            at = Find(text, at, '"');
            if (at < text.size()) {
                pass_ = Pass::kQuoteSeen;
                ++at;
            }
            break;
        case Pass::kQuoteSeen:
            pass_ = text[at] == '"' ? Pass::kQuoted : text[at] == delimiter_ ? Pass::kFieldStart : Pass::kStrayText;
            ++at;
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
            if (pass_ != Pass::kQuoted || piece.empty()) {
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
    for (;;) {
        record_.append(ending);
        // Past the limit, the field is read on to its closing quote, but
        // no more of it is held.
        if (record_.size() - scan.fieldBegin > limit_) {
            StartPassing(record, record_, Pass::kQuoted, number);
            passQuoteLine_ = parts_[OpenQuotePart(scan)].number;
            lineHasMore_ = false;
            endingDue_ = false;
            return true;
        }
        if (!FetchLine(text, ending, number)) {
            FailOpenQuote(record, scan);
            return true;
        }
        if (FetchedLong(text)) {
            const std::int64_t quoteLine = parts_[OpenQuotePart(scan)].number;
            record_.append(text);
            StartPassing(record, record_, Pass::kQuoted, number);
            passQuoteLine_ = quoteLine;
            PassLine(text, ending, FetchedMorePieces());
            return true;
        }
        parts_.push_back({record_.size(), text.size(), ending.size(), number});
        record_.append(text);
        end = ScanOn(record_, scan, record.fields);
        if (end != ScanEnd::kOpenQuote) break;
    }
    record.text = record_;
    record.ending = ending;
    if (end == ScanEnd::kStrayText) record.fault = CsvRecord::Fault::kStrayText;
    return true;
}

bool CsvReader::TakeRecords(std::size_t most, std::string_view& records, std::int64_t& firstLine,
                            std::int64_t& lines) {
    if (first_ || passing_ || replayNext_ < replayLines_.size()) return false;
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
                                 CsvRecord& record) {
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
    ScanEnd end = ScanFields(rest.substr(0, textEnd), scan, record.fields, delimiter, examined);
    // A quoted field over lines: the scan goes on over the next one, the
    // ending before it part of the field. The records are whole, so the
    // field closes before their end; should it not, the record ends there.
    while (end == ScanEnd::kOpenQuote && next < rest.size()) {
        lineAt(next);
        end = ScanFields(rest.substr(0, textEnd), scan, record.fields, delimiter, examined);
    }
    record.text = rest.substr(0, textEnd);
    record.ending = rest.substr(textEnd, next - textEnd);
    if (end == ScanEnd::kStrayText) record.fault = CsvRecord::Fault::kStrayText;
    at = start + next;
    return true;
}

void CsvValue(std::string_view record, const CsvField& field, std::string& value) {
    const std::string_view bytes = record.substr(field.begin, field.end - field.begin);
    value.clear();
    if (!field.quoted) {
        value.append(bytes);
        return;
    }
    for (std::size_t i = 1; i + 1 < bytes.size(); ++i) {
        value += bytes[i];
        if (bytes[i] == '"') ++i;  // the second of a doubled quote
    }
}

void AppendCsvField(std::string& out, std::string_view value, bool quoted) {
    if (!quoted) {
        out.append(value);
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
