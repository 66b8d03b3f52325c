#include "fuzz/store_input.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// In memory where the system offers it: the store syncs the disk as it opens.
struct ScratchFolder {
    std::filesystem::path path = (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                            : std::filesystem::temp_directory_path()) /
                                 ("bearblade-store-fuzz-" + std::to_string(getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

// The saved progress store opened on whatever a file holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    fuzz::open_store_on_bytes(folder.path, {reinterpret_cast<const char*>(data), size});
    return 0;
}
