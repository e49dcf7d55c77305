// One formula call written as text, "DateTo2000(1950-06-15, 50)": parsed
// against the catalogue, made through host-built records, and its result
// shown as the host shows it.
#pragma once

#include <string>
#include <string_view>

#include "tools/ufhost/parsing/date_text.h"
#include "tools/ufhost/session/module_session.h"

namespace ombrel::ufhost {

// A call of a function of (Date or String, Number), the kind the module
// has: its first argument as text, a Date as written (or written from
// Date(y, m, d) in the first date format), and the Number as the host passes it.
struct FormulaCall {
    const CatalogueFunction* function;
    std::string value;
    double number;  // times 100
};

// Throws RunError::Usage for an unknown function, one of another kind, a wrong
// number or kind of arguments, or a malformed literal; the Number is read by
// the rule of every command's Number (NumberArgument), with `numberAsGiven`.
FormulaCall ParseFormulaCall(std::string_view text, const ModuleSession& session, const DateFormats& formats,
                             bool numberAsGiven);

// The result as text, through the same conversion as map: a Date that does
// not move comes back as it was written. Throws RunError::Usage for a value that
// is no date, RunError::Failed with the module's error text.
std::string Evaluate(const FormulaCall& call, const ModuleSession& session, const DateFormats& formats);

}  // namespace ombrel::ufhost
