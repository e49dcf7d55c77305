// The built module as the host meets it: every exported name, the catalogue
// read as bytes at the host's offsets, and the functions called through the
// catalogue's own pointers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/loader/catalogue_lists.h"
#include "tools/loader/entry_points.h"
#include "tools/loader/raw_bytes.h"
#include "tests/module/built_module.h"
#include "tests/support/expected_catalogue.h"
#include "tests/support/patterned_call.h"

namespace ombrel {
namespace {

using loader::At;
using test_support::PatternedCall;

using NoArguments = loader::LifecycleEntry;
using Version = loader::VersionEntry;
using List = loader::ListEntry;
using ErrorRecovery = loader::ErrorRecoveryEntry;
using Job = loader::JobEntry;
using FormulaFunction = loader::FormulaEntry;

constexpr std::size_t kPointer = sizeof(void*);

// The catalogue's lists, read as ufhost reads them.
const unsigned char* FirstElement(const void* header) {
    EXPECT_TRUE(loader::HasListHeader(header));
    const unsigned char* first = loader::FirstListElement(header);
    EXPECT_NE(first, nullptr);
    return first;
}

// A text the module hands out, or "(null)".
std::string Text(const char* text) { return text == nullptr ? "(null)" : text; }

std::vector<std::string> StringList(const void* header) {
    return loader::TextList(header).value_or(std::vector<std::string>{"(no valid list)"});
}

using EntryPoints = test_support::BuiltModule;
using test_support::Expected;

TEST_F(EntryPoints, AllElevenNamesAreExported) {
    const char* kNames[] = {"UFInitialize", "UFTerminate", "UFGetVersion", "UFGetFunctionDefStrings",
                            "UFGetFunctionTemplates", "UFGetFunctionExamples", "UFErrorRecovery",
                            "UFStartJob", "UFEndJob", "DateTo2000", "DTSTo2000"};
    for (const char* name : kNames) {
        EXPECT_NE(module_.Find<void (*)()>(name), nullptr) << name;
    }
    EXPECT_EQ(module_.Find<void (*)()>("DateTo2000@4"), nullptr);
    EXPECT_EQ(module_.Find<void (*)()>("GetArgument"), nullptr);
}

TEST_F(EntryPoints, LifecycleAndVersion) {
    EXPECT_EQ(Find<Version>("UFGetVersion")(), Expected().interfaceVersion);
    EXPECT_EQ(Find<NoArguments>("UFTerminate")(), 0);
    EXPECT_EQ(Find<NoArguments>("UFInitialize")(), 0);
    EXPECT_EQ(Find<NoArguments>("UFTerminate")(), 0);
}

// Definition entries are three pointers each: text, entry point, null.
TEST_F(EntryPoints, CatalogueReadFromBytes) {
    const unsigned char* entry = FirstElement(Find<List>("UFGetFunctionDefStrings")());
    // Each function is exported under its own name.
    for (const test_support::ExpectedFunction& expected : Expected().functions) {
        EXPECT_EQ(Text(At<const char*>(entry, 0)), expected.definition);
        EXPECT_EQ(At<FormulaFunction>(entry, kPointer), Find<FormulaFunction>(expected.name.c_str()));
        EXPECT_EQ(At<const void*>(entry, 2 * kPointer), nullptr);
        entry += loader::kDefinitionEntrySize;
    }
    for (std::size_t field = 0; field < 3; ++field) {
        EXPECT_EQ(At<const void*>(entry, field * kPointer), nullptr);
    }
    EXPECT_EQ(StringList(Find<List>("UFGetFunctionTemplates")()), Expected().Templates());
    EXPECT_EQ(StringList(Find<List>("UFGetFunctionExamples")()), Expected().Examples());
}

// As a host runs a report: start, call through the catalogue, ask for the
// text of a failure, end.
TEST_F(EntryPoints, ReportJobCallingThroughTheCatalogue) {
    const unsigned char* entry = FirstElement(Find<List>("UFGetFunctionDefStrings")());
    const auto dateTo2000 = At<FormulaFunction>(entry, kPointer);
    const auto dtsTo2000 = At<FormulaFunction>(entry + 3 * kPointer, kPointer);

    Find<Job>("UFStartJob")(42);
    PatternedCall dateCall(2);
    dateCall.SetDate(1, 2433447);
    dateCall.SetNumber(2, 5000.0);
    EXPECT_EQ(dateTo2000(dateCall.Block()), 0);
    EXPECT_EQ(dateCall.ResultDate(), 2469972);

    char text[] = "Dec 31, 1950";
    PatternedCall stringCall(2);
    stringCall.SetString(1, text);
    stringCall.SetNumber(2, 5000.0);
    EXPECT_EQ(dtsTo2000(stringCall.Block()), -1);
    EXPECT_EQ(Text(Find<ErrorRecovery>("UFErrorRecovery")(stringCall.Block(), 12345)), Expected().errors.at(0));
    Find<Job>("UFEndJob")(42);
    Find<Job>("UFEndJob")(42);
}

}  // namespace
}  // namespace ombrel
