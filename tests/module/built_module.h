// The built module, loaded by file name as the host loads it: what every
// test of the module as a file starts from.
#pragma once

#include <gtest/gtest.h>

#include "tools/loader/loaded_module.h"

namespace ombrel::test_support {

class BuiltModule : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module_.Loaded()) << OMBREL_MODULE_PATH; }

    // The entry point by name; a test that finds none fails.
    template <typename Function>
    Function Find(const char* name) {
        auto function = module_.Find<Function>(name);
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    loader::LoadedModule module_{OMBREL_MODULE_PATH};
};

}  // namespace ombrel::test_support
