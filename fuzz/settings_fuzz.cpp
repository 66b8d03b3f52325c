#include "fuzz/settings_input.hpp"

#include <cstddef>
#include <cstdint>

// The settings file reader and writer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzz::read_settings_bytes({reinterpret_cast<const char*>(data), size})) __builtin_trap();
    return 0;
}
