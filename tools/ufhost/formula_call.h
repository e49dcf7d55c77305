// One formula call written as text, "DateTo2000(1950-06-15, 50)": parsed
// against the catalogue, made through host-built records, and its result
// shown as the host shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/date_format.h"
#include "tools/ufhost/module_session.h"

namespace ombrel::ufhost {

struct FormulaValue {
    ValueKind kind;
    std::int32_t date = 0;
    double number = 0;    // times 100, as the host passes it
    std::string text;
};

struct FormulaCall {
    const CatalogueFunction* function;
    std::vector<FormulaValue> arguments;
};

// Throws UsageError for an unknown function, a wrong number or kind of
// arguments, or a malformed literal.
// Date literals are written in `format` or as Date(y, m, d).
FormulaCall ParseFormulaCall(std::string_view text, const ModuleSession& session, const DateFormat& format);

// The result as text, a Date in `format`; throws CallFailed with the
// module's error text.
std::string Evaluate(const FormulaCall& call, const ModuleSession& session, const DateFormat& format);

}  // namespace ombrel::ufhost
