// The records through which the host passes a formula function its arguments
// and takes back its result.
//
// Both belong to the host and live for one call. The library reads and writes
// only the fields named here and leaves every other byte as it found it. The
// host builds them with 2-byte packing, so a pointer may sit at an offset that
// is only a multiple of 2; every access therefore goes through memcpy, which
// is defined for any alignment and whatever the host stored in the bytes.
//
// Threads: a call's records belong to the thread that makes the call, and
// nothing here keeps state, so calls with records of their own may run on
// several threads at once.
//
// In the host's 32-bit process the offsets are fixed (asserted below). A build
// with wider pointers keeps the same field order and packing, with each
// pointer-wide field W bytes wide: the result slot at 2, the first argument at
// 10 + 20 = 30 for W = 8; an argument's next pointer at 2 and its value at 16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar/day_number.h"

namespace ombrel {

#pragma pack(push, 2)

struct ArgRecord;

// Written once per call: a Date, a string pointer, or an error index.
union ResultSlot {
    std::int32_t dayNumber;
    char* string;
    std::uintptr_t word;
};

// What the definition string declares decides which member an argument holds.
union ArgValue {
    std::int32_t dayNumber;  // Date
    double number;           // Number: the formula value times 100
    char* string;            // String: zero-terminated, may be rewritten in place
};

struct ArgRecord {
    std::uint16_t hostTag;
    ArgRecord* next;  // null after the last argument
    std::uint8_t hostFields[6];
    ArgValue value;
};

struct CallBlock {
    std::uint16_t hostTag;
    ResultSlot result;
    std::uint8_t hostFields[20];
    ArgRecord* firstArgument;
};

#pragma pack(pop)

inline constexpr std::size_t kResultSlotWidth = sizeof(ResultSlot);

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(CallBlock, result) == 2);
static_assert(sizeof(ResultSlot) == 4);
static_assert(offsetof(CallBlock, hostFields) == 6);
static_assert(offsetof(CallBlock, firstArgument) == 26);
static_assert(sizeof(CallBlock) == 30);
static_assert(offsetof(ArgRecord, next) == 2);
static_assert(offsetof(ArgRecord, hostFields) == 6);
static_assert(offsetof(ArgRecord, value) == 12);
static_assert(sizeof(ArgRecord) == 20);
#else
static_assert(offsetof(CallBlock, result) == 2);
static_assert(sizeof(ResultSlot) == 8);
static_assert(offsetof(CallBlock, firstArgument) == 30);
static_assert(offsetof(ArgRecord, next) == 2);
static_assert(offsetof(ArgRecord, value) == 16);
#endif
static_assert(sizeof(ArgValue) == 8);

namespace record_detail {

template <typename T, typename Record>
T Load(const Record* record, std::size_t offset) noexcept {
    T value;
    // T is the field's own type, a pointer for the pointer fields: its size is the width to copy.
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + offset, sizeof(T));  // NOLINT(bugprone-sizeof-expression)
    return value;
}

template <typename T>
void StoreResult(CallBlock* block, T value) noexcept {
    static_assert(sizeof(T) == kResultSlotWidth);
    std::memcpy(reinterpret_cast<unsigned char*>(block) + offsetof(CallBlock, result), &value, sizeof(T));
}

}  // namespace record_detail

inline ArgRecord* FirstArgument(const CallBlock* block) noexcept {
    return record_detail::Load<ArgRecord*>(block, offsetof(CallBlock, firstArgument));
}

inline ArgRecord* NextArgument(const ArgRecord* record) noexcept {
    return record_detail::Load<ArgRecord*>(record, offsetof(ArgRecord, next));
}

inline DayNumber DateValue(const ArgRecord* record) noexcept {
    return record_detail::Load<std::int32_t>(record, offsetof(ArgRecord, value));
}

inline double NumberValue(const ArgRecord* record) noexcept {
    return record_detail::Load<double>(record, offsetof(ArgRecord, value));
}

// The high 32 bits of a Number's bits, read alone: sign, exponent and the
// top of the significand, enough to place a Number among whole numbers below
// 2^21 without loading the rest.
inline std::uint32_t NumberHighWord(const ArgRecord* record) noexcept {
    static_assert(sizeof(double) == 8);
    return record_detail::Load<std::uint32_t>(record, offsetof(ArgRecord, value) + sizeof(std::uint32_t));
}

inline char* StringValue(const ArgRecord* record) noexcept {
    return record_detail::Load<char*>(record, offsetof(ArgRecord, value));
}

// Each result fills the whole slot: a Date is widened with its sign where the
// slot is wider than 32 bits, so its low 32 bits read back as the DayNumber.
inline void SetDateResult(CallBlock* block, DayNumber dayNumber) noexcept {
    record_detail::StoreResult(block, static_cast<std::intptr_t>(dayNumber));
}

inline void SetStringResult(CallBlock* block, char* string) noexcept {
    record_detail::StoreResult(block, string);
}

// A failed call leaves its error index in the slot; the host reads it back
// through the error-text entry point, from the slot's low 16 bits.
inline void SetErrorResult(CallBlock* block, std::uint16_t errorIndex) noexcept {
    record_detail::StoreResult(block, static_cast<std::uintptr_t>(errorIndex));
}

inline std::uint16_t ErrorIndexOf(const CallBlock* block) noexcept {
    return record_detail::Load<std::uint16_t>(block, offsetof(CallBlock, result));
}

// The record of argument n, counted from 1, or null when the chain ends
// before it. Argument 0 does not exist and gives null. Inline, so that every
// formula function walks its two arguments without a call in every build,
// the DLL's included, which is not optimised across files.
inline ArgRecord* GetArgument(const CallBlock* block, std::uint16_t n) noexcept {
    if (block == nullptr || n == 0) {
        return nullptr;
    }
    ArgRecord* record = FirstArgument(block);
    for (std::uint16_t step = 1; step < n; ++step) {
        if (record == nullptr) {
            return nullptr;
        }
        record = NextArgument(record);
    }
    return record;
}

}  // namespace ombrel
