// Each exported entry point, called as a 32-bit Windows host calls it: from a
// stack aligned to 4 bytes only, the callee popping its own arguments. The
// call is made in assembly, so the test sees exactly how far the stack
// pointer moved, whatever the compiler would have done about it.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/loader/loaded_module.h"
#include "tests/support/patterned_call.h"

#if !defined(__i386__)
#error "this test is for 32-bit x86 Windows"
#endif

namespace ombrel {
namespace {

using loader::LoadedModule;
using test_support::PatternedCall;

struct RawFrame {
    void* function;             // offset 0
    std::uint32_t arguments[2]; // 4, 8: pushed second first
    std::uint32_t padding;      // 12: bytes below a 16-byte boundary
    std::uint32_t result;       // 16: eax after the call
    std::uint32_t popped;       // 20: how many argument bytes the callee removed
};

// Pushes both words whatever the function takes, so that a callee popping
// more than its own arguments shows as well as one popping fewer.
void CallRaw(RawFrame& frame) {
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "andl $-16, %%esp\n\t"
        "subl 12(%%esi), %%esp\n\t"
        "pushl 8(%%esi)\n\t"
        "pushl 4(%%esi)\n\t"
        "movl %%esp, %%ebx\n\t"
        "call *(%%esi)\n\t"
        "movl %%esp, %%ecx\n\t"
        "subl %%ebx, %%ecx\n\t"
        "movl %%edi, %%esp\n\t"
        "movl %%eax, 16(%%esi)\n\t"
        "movl %%ecx, 20(%%esi)\n\t"
        :
        : "S"(&frame)
        : "eax", "ebx", "ecx", "edx", "edi", "memory", "cc");
}

struct EntryCase {
    const char* name;
    std::uint32_t argumentBytes;
};

TEST(CallingConvention, EveryEntryPointPopsItsArgumentsOnAnyAlignment) {
    LoadedModule module("Ombrel.dll");
    ASSERT_TRUE(module.Loaded());
    char text[] = "1950";
    PatternedCall call(2);
    call.SetString(1, text);
    call.SetNumber(2, 5000.0);
    const auto block = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(call.Block()));

    constexpr EntryCase kEntries[] = {
        {"UFInitialize", 0},           {"UFTerminate", 0},          {"UFGetVersion", 0},
        {"UFGetFunctionDefStrings", 0}, {"UFGetFunctionTemplates", 0}, {"UFGetFunctionExamples", 0},
        {"UFErrorRecovery", 8},        {"UFStartJob", 4},           {"UFEndJob", 4},
        {"DTSTo2000", 4},              {"DateTo2000", 4},
    };
    for (const EntryCase& entry : kEntries) {
        void* function = module.Find<void*>(entry.name);
        ASSERT_NE(function, nullptr) << entry.name;
        for (std::uint32_t padding = 0; padding < 16; padding += 4) {
            // UFStartJob/UFEndJob take the block address as a job id: any id will do.
            RawFrame frame{function, {block, 0}, padding, 0, 0};
            CallRaw(frame);
            EXPECT_EQ(frame.popped, entry.argumentBytes) << entry.name << " with padding " << padding;
        }
    }
    EXPECT_STREQ(text, "2050");  // DTSTo2000 did its work through the raw call
}

}  // namespace
}  // namespace ombrel
