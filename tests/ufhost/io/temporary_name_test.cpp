// The new file beside a file that -o or --in-place replaces: its name is the
// file's with ".ufhost-PID-N", beside it, and never longer than the 255
// bytes that a name may have, cut only between characters.
#include <gtest/gtest.h>

#include <string>

#include "tools/ufhost/io/output_file.h"

namespace ombrel::ufhost {
namespace {

// The last part of a path.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(TemporaryName, IsTheFilesNameWithItsSuffixWhenThatFits) {
    EXPECT_EQ(TemporaryName("folder/data.csv", 4242, 7), "folder/data.csv.ufhost-4242-7");
    EXPECT_EQ(TemporaryName("data.csv", 1, 0), "data.csv.ufhost-1-0");
}

TEST(TemporaryName, StaysWithinTheLongestNameBesideTheFile) {
    // A folder's own length counts for nothing: only the last part is cut.
    const std::string folder = "/" + std::string(300, 'f') + "/";
    for (const std::size_t length : {230U, 240U, 254U, 255U}) {
        for (const std::string& character : {std::string("n"), std::string("\xC3\xA9"), std::string("\xF0\x9F\x93\x85")}) {
            std::string name;
            while (name.size() + character.size() <= length) name += character;
            const std::string temporary = TemporaryName(folder + name, 2147483647, 99);
            SCOPED_TRACE(std::to_string(length) + " bytes of " + std::to_string(character.size()) + "-byte characters");
            EXPECT_EQ(temporary.substr(0, folder.size()), folder);
            const std::string made = NameOf(temporary);
            EXPECT_LE(made.size(), 255U);
            const std::string suffix = ".ufhost-2147483647-99";
            ASSERT_GT(made.size(), suffix.size());
            EXPECT_EQ(made.substr(made.size() - suffix.size()), suffix);
            // What is kept of the name is its start, whole characters only.
            const std::string kept = made.substr(0, made.size() - suffix.size());
            EXPECT_EQ(name.substr(0, kept.size()), kept);
            EXPECT_EQ(kept.size() % character.size(), 0U);
            // All of it where it fits, else as much as fits: not one more
            // character would.
            if (kept.size() < name.size()) {
                EXPECT_GT(kept.size() + character.size() + suffix.size(), 255U);
            }
        }
    }
}

}  // namespace
}  // namespace ombrel::ufhost
