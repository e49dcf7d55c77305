// The catalogue lists: their exact texts (tests/support/expected_catalogue.txt),
// their order and their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/date_to_2000.h"
#include "functions/dts_to_2000.h"
#include "host/catalogue.h"
#include "tests/support/expected_catalogue.h"

namespace ombrel {
namespace {

using test_support::Expected;

// Copies the texts out by following the pointer array at `first` up to its null pointer. The
// header carries no count that this loop uses, so a list without that null would be read past its
// end; a null in the first place gives an empty vector.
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
    // An assertion that stops the test, since the lines below index `functions[0]` and
    // `functions[1]`.
    ASSERT_EQ(Expected().functions.size(), 2U);
    ASSERT_EQ(Expected().Names(), (std::vector<std::string>{"DateTo2000", "DTSTo2000"}));
    EXPECT_EQ(std::string(entry[0].definition), Expected().functions[0].definition);
    // Compares addresses, so an entry with the right text but the other function's entry point
    // still fails.
    EXPECT_EQ(entry[0].entryPoint, &DateTo2000);
    EXPECT_EQ(std::string(entry[1].definition), Expected().functions[1].definition);
    EXPECT_EQ(entry[1].entryPoint, &DTSTo2000);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entry[i].reserved, nullptr);
    }
    // The third record must be null in every field: it ends the list right after the two
    // functions.
    EXPECT_EQ(entry[2].definition, nullptr);
    EXPECT_EQ(entry[2].entryPoint, nullptr);
    EXPECT_EQ(entry[2].reserved, nullptr);
}

TEST(Catalogue, TemplatesAndExamplesInTheSameOrder) {
    EXPECT_EQ(UFGetFunctionTemplates()->tag, 6);
    // Comparing whole vectors catches a missing, extra or reordered text, not just a wrong one.
    EXPECT_EQ(Strings(UFGetFunctionTemplates()), Expected().Templates());
    EXPECT_EQ(UFGetFunctionExamples()->tag, 6);
    // Each example is a tab (byte 9), then the text.
    for (const std::string& example : Expected().Examples()) EXPECT_EQ(example.substr(0, 1), "\t") << example;
    EXPECT_EQ(Strings(UFGetFunctionExamples()), Expected().Examples());
}

// The table's version is the one the build stamps on the module.
TEST(Catalogue, TheTablesFileVersionIsTheProjects) { EXPECT_EQ(Expected().fileVersion, OMBREL_PROJECT_VERSION); }

// The host may keep what it was handed.
TEST(Catalogue, SamePointersOnEveryCall) {
    // Compares the header addresses, not the texts: a list rebuilt on each call with equal
    // contents would fail here.
    EXPECT_EQ(UFGetFunctionDefStrings(), UFGetFunctionDefStrings());
    EXPECT_EQ(UFGetFunctionTemplates(), UFGetFunctionTemplates());
    EXPECT_EQ(UFGetFunctionExamples(), UFGetFunctionExamples());
    EXPECT_NE(UFGetFunctionTemplates(), UFGetFunctionExamples());
}

}  // namespace
}  // namespace ombrel
