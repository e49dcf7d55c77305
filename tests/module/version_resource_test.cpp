// The DLL's version resource, read back as Windows shows it to a user.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA("Ombrel.dll", &ignored);
        ASSERT_GT(size, 0u);
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA("Ombrel.dll", 0, size, data_.data()));
    }
    std::string Value(const char* name) {
        void* value = nullptr;
        UINT length = 0;
        const std::string path = std::string("\\StringFileInfo\\100904b0\\") + name;
        if (!VerQueryValueA(data_.data(), path.c_str(), &value, &length)) {
            return "<missing>";
        }
        return static_cast<const char*>(value);
    }
    std::vector<char> data_;
};

TEST_F(VersionResource, FixedPart) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00060000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000003u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00060000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000003u);
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, static_cast<DWORD>(VS_FF_PRERELEASE));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResource, StringsAndTranslation) {
    EXPECT_EQ(Value("FileVersion"), "6, 0, 0, 3");
    EXPECT_EQ(Value("ProductVersion"), "6, 0, 0, 3");
    EXPECT_EQ(Value("FileDescription"), "UFL to convert 20th century dates to 21st century dates");
    EXPECT_EQ(Value("InternalName"), "Ombrel");
    EXPECT_EQ(Value("OriginalFilename"), "Ombrel.dll");
    EXPECT_EQ(Value("Comments"), "This UDF converts 20th century dates to 21st century dates");

    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x1009);
    EXPECT_EQ(translation[1], 1200);
}

// The resource itself is filed under English (Canada).
TEST_F(VersionResource, ResourceLanguage) {
    HMODULE module = LoadLibraryExA("Ombrel.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 0x1009), nullptr);
    EXPECT_EQ(FindResourceExA(module, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), 0x0409), nullptr);
    FreeLibrary(module);
}

}  // namespace
