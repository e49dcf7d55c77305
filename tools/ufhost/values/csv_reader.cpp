#include "tools/ufhost/values/csv_reader.h"

#include <cstring>

#include "tools/ufhost/values/byte_order_mark.h"

namespace ombrel::ufhost {

namespace {

// The first `c` in text from `at`, or the text's size.
std::size_t Find(std::string_view text, std::size_t at, char c) {
    const void* found = at < text.size() ? std::memchr(text.data() + at, c, text.size() - at) : nullptr;
    return found == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace

CsvReader::CsvReader(LineReader& lines, char delimiter, std::size_t quotedFieldLimit)
    : lines_(lines), delimiter_(delimiter), limit_(quotedFieldLimit) {}

CsvReader::ScanEnd CsvReader::ScanOn(std::string_view text, Scan& scan, std::vector<CsvField>& fields) {
    std::size_t at = scan.at;
    for (;;) {
        if (!scan.inQuotes) {
            scan.fieldBegin = at;
            if (at < text.size() && text[at] == '"') {
                scan.inQuotes = true;
                ++at;
                ++examined_;
            } else {
                const std::size_t end = Find(text, at, delimiter_);
                examined_ += static_cast<std::int64_t>(end - at);
                fields.push_back({scan.fieldBegin, end, false});
                if (end == text.size()) {
                    scan.at = end;
                    return ScanEnd::kComplete;
                }
                at = end + 1;
                ++examined_;
                continue;
            }
        }
        // Inside quotes: up to the quote that no second quote follows. A
        // quote that ends the text closes the field, since what follows it
        // is the line's ending.
        for (;;) {
            const std::size_t quote = Find(text, at, '"');
            examined_ += static_cast<std::int64_t>(quote - at);
            if (quote == text.size()) {
                scan.at = quote;
                return ScanEnd::kOpenQuote;
            }
            ++examined_;
            if (quote + 1 < text.size() && text[quote + 1] == '"') {
                at = quote + 2;
                ++examined_;
                continue;
            }
            at = quote + 1;
            break;
        }
        scan.inQuotes = false;
        fields.push_back({scan.fieldBegin, at, true});
        scan.at = at;
        if (at == text.size()) return ScanEnd::kComplete;
        if (text[at] != delimiter_) return ScanEnd::kStrayText;
        ++at;  // the delimiter; a field follows it, perhaps an empty one
        ++examined_;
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

void CsvReader::FailOpenQuote(CsvRecord& record, const Scan& scan) {
    // The line where the open quote stands ends the failed part; the lines
    // after it are read again, before any that are still to come.
    std::size_t quoteLine = parts_.size() - 1;
    while (quoteLine > 0 && parts_[quoteLine].begin > scan.fieldBegin) --quoteLine;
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
        if (record_.size() - scan.fieldBegin > limit_ || !FetchLine(text, ending, number)) {
            FailOpenQuote(record, scan);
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
