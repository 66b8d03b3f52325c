/*
 * Plays each input as the raw answer to one picture download, reusing a single server and client
 * across all inputs.
 */
#include "fuzz/http_input.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

// Whatever a server answers to a picture download.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::RawHttpServer server;
    static const std::unique_ptr<engine::CurlHttpClient> client = fuzz::make_fuzz_client();
    fuzz::fetch_response_bytes(*client, server, {reinterpret_cast<const char*>(data), size});
    return 0;
}
