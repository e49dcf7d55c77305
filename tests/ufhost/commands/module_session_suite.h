// What the in-process ufhost suites share: one session with the built module
// for the whole suite, and an input file of each test's own, since ctest runs
// the tests side by side.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tools/ufhost/session/module_session.h"

namespace ombrel::ufhost {

class ModuleSessionSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { session_ = new ModuleSession(OMBREL_MODULE_PATH); }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }

    // The path of this test's input file, named for the suite and the test,
    // in the test process's own scratch folder.
    static std::string InputPath() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        return test_support::ScratchFolder::Path() + test->test_suite_name() + "-" + test->name();
    }

    // Writes `bytes` as this test's input file; false, with the failure
    // recorded, when it cannot.
    static bool WriteInput(const std::string& bytes) {
        std::FILE* file = std::fopen(InputPath().c_str(), "wb");
        EXPECT_NE(file, nullptr) << InputPath();
        if (file == nullptr) return false;
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        EXPECT_TRUE(whole) << InputPath();
        EXPECT_EQ(std::fclose(file), 0) << InputPath();
        return whole;
    }

    static ModuleSession& Session() { return *session_; }

private:
    inline static ModuleSession* session_ = nullptr;
};

}  // namespace ombrel::ufhost
