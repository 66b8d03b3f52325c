#include "fuzz/picture_input.hpp"

#include <cstddef>
#include <cstdint>

// Downloaded pictures, PNG and JPEG or anything else a server sends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::decode_picture_bytes({data, size});
    return 0;
}
