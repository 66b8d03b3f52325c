/*
 * Reports a broken invariant and ends the program; stderr is flushed first because abort need not
 * do so.
 */
#include "engine/core/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assertion_failed(const char* rule, const char* condition, const char* file, int line) {
    std::fprintf(stderr, "Invariant broken: %s (%s) at %s:%d\n", rule, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine
