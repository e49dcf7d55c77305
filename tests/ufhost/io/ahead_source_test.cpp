// A regular file's start read ahead of its reading: from where the
// descriptor stands (standard input may be a file read partly already),
// and leaving it there, so that the reading that follows gets every byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tests/support/file_bytes.h"
#include "tools/ufhost/io/byte_source.h"

namespace ombrel::ufhost {
namespace {

std::string ReadAll(ByteSource& source) {
    std::string bytes;
    char buffer[5];
    long got = 0;
    while ((got = source.Read(buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    EXPECT_EQ(got, 0);
    return bytes;
}

TEST(AheadSource, ReadsFromWhereTheDescriptorStandsAndLeavesItThere) {
    const test_support::ScratchFile scratch("file");
    ASSERT_NE(scratch.Stream(), nullptr);
    const std::string bytes = "skip\nid,when\n1,1950-06-15\n";
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), scratch.Stream()), bytes.size());
    ASSERT_EQ(std::fflush(scratch.Stream()), 0);
#if defined(_WIN32)
    const int descriptor = _fileno(scratch.Stream());
    ASSERT_EQ(_lseeki64(descriptor, 5, SEEK_SET), 5);
#else
    const int descriptor = fileno(scratch.Stream());
    ASSERT_EQ(lseek(descriptor, 5, SEEK_SET), 5);
#endif
    AheadSource ahead(descriptor);
    EXPECT_EQ(ReadAll(ahead), bytes.substr(5));
    DescriptorSource reading(descriptor);
    EXPECT_EQ(ReadAll(reading), bytes.substr(5));
}

}  // namespace
}  // namespace ombrel::ufhost
