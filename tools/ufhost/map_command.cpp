#include "tools/ufhost/map_command.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hostside/host_call.h"
#include "tools/ufhost/literals.h"
#include "tools/ufhost/output.h"
#include "tools/ufhost/progress.h"

namespace ombrel::ufhost {

namespace {

constexpr std::size_t kChunk = 1 << 20;

// Output collected in large blocks, so that writing costs no more per line
// than a copy.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* stream) : stream_(stream) { buffer_.reserve(2 * kChunk); }
    // Flush() before the end: a destructor cannot report a failed write.
    ~BlockWriter() = default;
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    void Line(std::string_view text) {
        buffer_.append(text);
        buffer_.push_back('\n');
        if (buffer_.size() >= kChunk) Flush();
    }
    void Flush() {
        Write(stream_, buffer_);
        buffer_.clear();
    }

private:
    std::FILE* stream_;
    std::string buffer_;
};

// Hands out the stream's lines, without their '\n', in order.
class LineReader {
public:
    explicit LineReader(std::FILE* stream) : stream_(stream) {}
    bool Next(std::string_view& line) {
        for (;;) {
            const auto newline = static_cast<const char*>(std::memchr(data_.data() + at_, '\n', data_.size() - at_));
            if (newline != nullptr) {
                line = std::string_view(data_.data() + at_, newline - (data_.data() + at_));
                consumed_ += static_cast<std::int64_t>(line.size() + 1);
                at_ = newline - data_.data() + 1;
                return true;
            }
            if (!Refill()) {
                if (at_ == data_.size()) return false;
                line = std::string_view(data_.data() + at_, data_.size() - at_);  // last line, no '\n'
                consumed_ += static_cast<std::int64_t>(line.size());
                at_ = data_.size();
                return true;
            }
        }
    }
    std::int64_t Consumed() const { return consumed_; }

private:
    bool Refill() {
        if (std::feof(stream_) != 0 || std::ferror(stream_) != 0) return false;
        data_.erase(0, at_);
        at_ = 0;
        const std::size_t kept = data_.size();
        data_.resize(kept + kChunk);
        const std::size_t got = std::fread(data_.data() + kept, 1, kChunk, stream_);
        data_.resize(kept + got);
        return got > 0;
    }

    std::FILE* stream_;
    std::string data_;
    std::size_t at_ = 0;
    std::int64_t consumed_ = 0;
};

std::string_view TrimDate(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

}  // namespace

int RunMap(const ModuleSession& session, const CatalogueFunction& function, double number, MapInput input,
           std::FILE* output, std::FILE* errors) {
    const bool dates = function.arguments.front() == ValueKind::Date;
    hostside::HostCall records(2);
    records.SetNumber(2, number);
    std::vector<char> text;  // the host's string buffer for each line
    BlockWriter writer(output);
    LineReader reader(input.stream);
    Progress progress(errors, input.size);
    int status = 0;
    std::int64_t lineNumber = 0;

    const auto fail = [&](std::string_view line, const std::string& why) {
        writer.Line(line);
        writer.Flush();  // keep the report beside the line it is about
        Report(errors, "line " + std::to_string(lineNumber) + ": " + why);
        status = 1;
    };

    for (std::string_view line; reader.Next(line);) {
        ++lineNumber;
        progress.Update(lineNumber, reader.Consumed());
        if (dates) {
            const auto date = ParseDateText(TrimDate(line));
            if (!date) {
                fail(line, "not a date (YYYY-MM-DD): '" + std::string(line) + "'");
                continue;
            }
            records.SetDate(1, *date);
        } else {
            text.assign(line.begin(), line.end());
            text.push_back('\0');
            records.SetString(1, text.data());
        }
        if (function.entry(records.Block()) != 0) {
            fail(line, function.name + " failed: " + session.ErrorText(records.Block()));
            continue;
        }
        if (function.result == ValueKind::Date) {
            writer.Line(FormatDate(records.ResultDate()));
        } else {
            const char* result = records.ResultString();
            writer.Line(result == nullptr ? std::string_view() : std::string_view(result));
        }
    }
    writer.Flush();
    if (std::ferror(input.stream) != 0) {
        Report(errors, "cannot read the input");
        status = 1;
    }
    return status;
}

}  // namespace ombrel::ufhost
