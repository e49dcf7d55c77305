// The DLL's version resource, and ufhost.exe's, read back as Windows shows
// them to a user.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/expected_catalogue.h"

namespace {

using ombrel::test_support::Expected;

// The table's file version as the fixed part holds it, two 16-bit numbers
// in each half, and as the string part spells it.
DWORD VersionHigh() {
    const std::vector<unsigned> parts = Expected().FileVersionParts();
    return parts.size() == 4 ? static_cast<DWORD>(parts[0] << 16 | parts[1]) : 0xFFFFFFFFu;
}
DWORD VersionLow() {
    const std::vector<unsigned> parts = Expected().FileVersionParts();
    return parts.size() == 4 ? static_cast<DWORD>(parts[2] << 16 | parts[3]) : 0xFFFFFFFFu;
}
std::string VersionWithCommas() {
    std::string text;
    for (const unsigned part : Expected().FileVersionParts()) text += (text.empty() ? "" : ", ") + std::to_string(part);
    return text;
}

class VersionResource : public ::testing::Test {
protected:
    void SetUp() override { Read("Ombrel.dll"); }
    // Replaces data_ as a whole, so Fixed and Value answer for the file read last. SetUp loads the
    // DLL; a fatal failure there keeps the test body from running.
    void Read(const char* file) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
        ASSERT_GT(size, 0u) << file;
        data_.assign(size, 0);
        ASSERT_TRUE(GetFileVersionInfoA(file, 0, size, data_.data())) << file;
    }
    VS_FIXEDFILEINFO Fixed() {
        // VerQueryValueA points into data_ and copies nothing, so the structure is returned by
        // value and stays valid after another Read. On failure the zeroed structure comes back
        // with the failure already recorded.
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(data_.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
            length < sizeof *fixed) {
            ADD_FAILURE() << "no fixed part";
            return {};
        }
        return *fixed;
    }
    std::string Value(const char* name) {
        void* value = nullptr;
        UINT length = 0;
        // The block name is the language and the code page, four hex digits each: 1009 and 04b0.
        // It has to agree with the Translation entry, which StringsAndTranslation checks.
        const std::string path = std::string("\\StringFileInfo\\100904b0\\") + name;
        if (!VerQueryValueA(data_.data(), path.c_str(), &value, &length)) {
            // A readable marker, so that an absent name fails the caller's comparison and no null
            // pointer reaches std::string.
            return "<missing>";
        }
        return static_cast<const char*>(value);
    }
    std::vector<char> data_;
};

TEST_F(VersionResource, FixedPart) {
    const VS_FIXEDFILEINFO fixed = Fixed();
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.dwFileVersionMS, VersionHigh());
    EXPECT_EQ(fixed.dwFileVersionLS, VersionLow());
    EXPECT_EQ(fixed.dwProductVersionMS, VersionHigh());
    EXPECT_EQ(fixed.dwProductVersionLS, VersionLow());
    // Only the flag bits set in the mask are valid, so the others are dropped before comparing.
    EXPECT_EQ(fixed.dwFileFlags & fixed.dwFileFlagsMask, static_cast<DWORD>(VS_FF_PRERELEASE));
    EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_DLL));
}

// ufhost.exe, beside the tests, carries the same version as a program.
TEST_F(VersionResource, UfhostHasTheSameVersion) {
    // Takes the place of the DLL's data that SetUp loaded; everything below is about the program.
    Read("ufhost.exe");
    const VS_FIXEDFILEINFO fixed = Fixed();
    EXPECT_EQ(fixed.dwFileVersionMS, VersionHigh());
    EXPECT_EQ(fixed.dwFileVersionLS, VersionLow());
    EXPECT_EQ(fixed.dwProductVersionMS, VersionHigh());
    EXPECT_EQ(fixed.dwProductVersionLS, VersionLow());
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(Value("FileVersion"), VersionWithCommas());
    EXPECT_EQ(Value("OriginalFilename"), "ufhost.exe");
}

TEST_F(VersionResource, StringsAndTranslation) {
    EXPECT_EQ(Value("FileVersion"), VersionWithCommas());
    EXPECT_EQ(Value("ProductVersion"), VersionWithCommas());
    EXPECT_EQ(Value("FileDescription"), "UFL to convert 20th century dates to 21st century dates");
    EXPECT_EQ(Value("InternalName"), "Ombrel");
    EXPECT_EQ(Value("OriginalFilename"), "Ombrel.dll");
    EXPECT_EQ(Value("Comments"), "This UDF converts 20th century dates to 21st century dates");

    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // Four bytes are one pair of 16-bit words, hence a single translation. This must hold before
    // translation[1] is read.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x1009);
    // 1200 is 0x04b0, the code page half of the block name that Value looks up.
    EXPECT_EQ(translation[1], 1200);
}

// The resource itself is filed under English (Canada).
TEST_F(VersionResource, ResourceLanguage) {
    // Mapped as data only: the resources can be searched, but the DLL's entry point does not run.
    HMODULE module = LoadLibraryExA("Ombrel.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Type 16 is RT_VERSION. The same resource must be found under 0x1009 and must not exist under
    // 0x0409.
    EXPECT_NE(FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 0x1009), nullptr);
    EXPECT_EQ(FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 0x0409), nullptr);
    FreeLibrary(module);
}

}  // namespace
