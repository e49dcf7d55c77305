#include "host/catalogue.h"

#include "functions/date_to_2000.h"
#include "functions/dts_to_2000.h"

namespace ombrel {

// Everything here is constant-initialised: the host may keep these pointers
// from load to unload, and no constructor runs before it first asks.
// The texts are the host's to parse and show: byte for byte, including the
// missing blank before the parenthesis in the second definition.
constinit const FunctionDef FunctionDefs[] = {
    {"Date DateTo2000 (Date, Number)", &DateTo2000, nullptr},
    {"String DTSTo2000(String, Number)", &DTSTo2000, nullptr},
    {nullptr, nullptr, nullptr},
};

constinit const char* const FunctionTemplates[] = {
    "DateTo2000 (!, )",
    "DTSTo2000 (!, )",
    nullptr,
};

// Each example begins with a tab.
constinit const char* const FunctionExamples[] = {
    "\tDateTo2000 (Date, Number)",
    "\tDTSTo2000 (DateTimeString, Number)",
    nullptr,
};

namespace {

constinit const ListHeader kDefinitionList = {kListHeaderTag, FunctionDefs};
constinit const ListHeader kTemplateList = {kListHeaderTag, FunctionTemplates};
constinit const ListHeader kExampleList = {kListHeaderTag, FunctionExamples};

}  // namespace

}  // namespace ombrel

OMBREL_ENTRY(const ombrel::ListHeader*) UFGetFunctionDefStrings() noexcept { return &ombrel::kDefinitionList; }

OMBREL_ENTRY(const ombrel::ListHeader*) UFGetFunctionTemplates() noexcept { return &ombrel::kTemplateList; }

OMBREL_ENTRY(const ombrel::ListHeader*) UFGetFunctionExamples() noexcept { return &ombrel::kExampleList; }
