// The catalogue lists: their exact texts, their order and their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/date_to_2000.h"
#include "functions/dts_to_2000.h"
#include "host/catalogue.h"

namespace ombrel {
namespace {

std::vector<std::string> Strings(const ListHeader* header) {
    std::vector<std::string> texts;
    for (auto* text = static_cast<const char* const*>(header->first); *text != nullptr; ++text) {
        texts.emplace_back(*text);
    }
    return texts;
}

TEST(Catalogue, DefinitionsNameBothFunctionsThenEnd) {
    const ListHeader* header = UFGetFunctionDefStrings();
    ASSERT_EQ(header->tag, 6);
    const auto* entry = static_cast<const FunctionDef*>(header->first);
    EXPECT_STREQ(entry[0].definition, "Date DateTo2000 (Date, Number)");
    EXPECT_EQ(entry[0].entryPoint, &DateTo2000);
    EXPECT_STREQ(entry[1].definition, "String DTSTo2000(String, Number)");
    EXPECT_EQ(entry[1].entryPoint, &DTSTo2000);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entry[i].reserved, nullptr);
    }
    EXPECT_EQ(entry[2].definition, nullptr);
    EXPECT_EQ(entry[2].entryPoint, nullptr);
    EXPECT_EQ(entry[2].reserved, nullptr);
}

TEST(Catalogue, TemplatesAndExamplesInTheSameOrder) {
    EXPECT_EQ(UFGetFunctionTemplates()->tag, 6);
    EXPECT_EQ(Strings(UFGetFunctionTemplates()), (std::vector<std::string>{"DateTo2000 (!, )", "DTSTo2000 (!, )"}));
    EXPECT_EQ(UFGetFunctionExamples()->tag, 6);
    // Each example is a tab (byte 9), then the text.
    std::vector<std::string> texts;
    for (const std::string& example : Strings(UFGetFunctionExamples())) {
        EXPECT_EQ(example.empty() ? 0 : example.front(), 9) << example;
        texts.push_back(example.empty() ? example : example.substr(1));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"DateTo2000 (Date, Number)", "DTSTo2000 (DateTimeString, Number)"}));
}

// The host may keep what it was handed.
TEST(Catalogue, SamePointersOnEveryCall) {
    EXPECT_EQ(UFGetFunctionDefStrings(), UFGetFunctionDefStrings());
    EXPECT_EQ(UFGetFunctionTemplates(), UFGetFunctionTemplates());
    EXPECT_EQ(UFGetFunctionExamples(), UFGetFunctionExamples());
    EXPECT_NE(UFGetFunctionTemplates(), UFGetFunctionExamples());
}

}  // namespace
}  // namespace ombrel
