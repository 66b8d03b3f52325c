#pragma once

// Internal invariants: a broken one is a fault in our code, never in data, so
// it stops the program at once with the rule it broke. Checked in the test and
// sanitizer builds (BEARBLADE_ASSERTS); the shipped game pays nothing for them.
#if defined(BEARBLADE_ASSERTS)
#define ENGINE_ASSERT(condition, rule) \
    ((condition) ? static_cast<void>(0) : ::engine::assertion_failed(rule, #condition, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition, rule) static_cast<void>(sizeof(!(condition)))
#endif

namespace engine {

// Writes "Invariant broken: RULE (CONDITION) at FILE:LINE" to stderr and aborts.
[[noreturn]] void assertion_failed(const char* rule, const char* condition, const char* file, int line);

} // namespace engine
