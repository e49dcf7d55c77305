#include "tools/ufhost/parsing/first_record.h"

#include <algorithm>
#include <new>
#include <string>

#include "tools/ufhost/io/byte_source.h"
#include "tools/ufhost/io/line_reader.h"
#include "tools/ufhost/messages/run_error.h"
#include "tools/ufhost/encoding/text_source.h"
#include "tools/ufhost/parsing/csv_reader.h"

namespace ombrel::ufhost {

namespace {

// Ends the reading once the columns are found: a header, or the first
// record whose values are read.
struct Found {};

struct FirstRecordCheck {
    [[noreturn]] void NoSuchColumn(const CsvRecord& record, const std::string& why) const {
        throw RunError::Usage(name + ":" + std::to_string(record.firstLine) + ": " + why);
    }
    [[noreturn]] static void Header(const CsvRecord& /*record*/) { throw Found{}; }
    static void Record() {}
    template <typename Words>
    static void Failed(const CsvRecord& /*record*/, const Words& /*words*/) {}
    static void Empty(const CsvRecord& /*record*/) {}
    static void Cut(const CsvRecord& /*record*/) {}
    static void Missing(const CsvRecord& /*record*/, std::size_t /*index*/, std::size_t /*fields*/) {}
    static void Value(const CsvRecord& /*record*/, std::size_t /*index*/, const CsvField& /*field*/,
                      std::string_view /*value*/) {}
    static void Unread(const CsvRecord& /*record*/, std::size_t /*index*/) {}
    static void Broken(const CsvRecord& /*record*/, std::size_t /*field*/) {}
    // A record too long to hold is the first record all the same: a
    // column number is not checked against it, as the run does not.
    static void Pass(std::string_view /*piece*/) {}
    template <typename Words>
    [[noreturn]] static void TooLong(const CsvRecord& /*record*/, const Words& /*words*/) {
        throw Found{};
    }
    [[noreturn]] static void EndRecord(const CsvRecord& /*record*/) { throw Found{}; }

    const std::string& name;
};

}  // namespace

bool CanCheckAhead(const std::vector<std::unique_ptr<OpenedInput>>& inputs, std::size_t index,
                   const ReadingOptions& options) {
    const OpenedInput& file = *inputs[index];
    const auto begin = inputs.begin();
    return options.column.Chosen() && file.Size().has_value() &&
           std::none_of(begin, begin + static_cast<std::ptrdiff_t>(index),
                        [&](const std::unique_ptr<OpenedInput>& before) {
                            return before->Descriptor() == file.Descriptor();
                        });
}

void CheckFirstRecord(const OpenedInput& file, const ReadingOptions& options, char delimiter) {
    // Reads of a small size: the first record is most often near the start.
    constexpr std::size_t kChunk = 1 << 16;
    AheadSource raw(file.Descriptor());
    TextSource text(raw, kChunk);
    text.Start();
    if (text.Head().unmarkedUtf16 || text.Head().utf32) return;
    LineReader lines(text, {}, kChunk, options.fieldLimit);
    CsvReader csv(lines, delimiter, options.fieldLimit);
    FirstRecordCheck check{file.Name()};
    try {
        ReadColumnValues(csv, options, check);
    } catch (const Found&) {
    } catch (const std::bad_alloc&) {
        // A line too long to hold: the run tells of it where it stands.
    }
}

}  // namespace ombrel::ufhost
