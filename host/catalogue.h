// The function catalogue the host reads when it loads the library: one list
// of definitions (the declaration text and entry point of each formula
// function), one of insertion templates and one of examples, all naming the
// functions in the same order.
//
// Threads: the lists are constant data, so their entry points may be called
// from any thread, at any time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/call_records.h"
#include "records/entry_point.h"

namespace ombrel {

using FormulaFunction = std::int32_t(OMBREL_CALL*)(CallBlock* block);

#pragma pack(push, 2)

// Heads each of the three lists.
struct ListHeader {
    std::uint16_t tag;  // always kListHeaderTag
    const void* first;  // the list's first element
};

// An element of the definition list; the list ends with an all-null entry.
struct FunctionDef {
    const char* definition;  // "<result type> <name> (<argument types>)"
    FormulaFunction entryPoint;
    const void* reserved;  // the host's; null in every entry
};

#pragma pack(pop)

inline constexpr std::uint16_t kListHeaderTag = 6;

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(ListHeader, first) == 2);
static_assert(sizeof(ListHeader) == 6);
static_assert(offsetof(FunctionDef, entryPoint) == 4);
static_assert(offsetof(FunctionDef, reserved) == 8);
static_assert(sizeof(FunctionDef) == 12);
#endif

// The lists themselves; the template and example lists end with null.
extern const FunctionDef FunctionDefs[];
extern const char* const FunctionTemplates[];
extern const char* const FunctionExamples[];

}  // namespace ombrel

OMBREL_ENTRY(const ombrel::ListHeader*) UFGetFunctionDefStrings() noexcept;
OMBREL_ENTRY(const ombrel::ListHeader*) UFGetFunctionTemplates() noexcept;
OMBREL_ENTRY(const ombrel::ListHeader*) UFGetFunctionExamples() noexcept;
