#pragma once

#include "engine/core/fwd.hpp"

#include <string>

namespace game {

// Addresses the game opens. Change them here only.
struct Links {
    static constexpr const char* store_page = "https://store.bearblade.example/app/bearblade";
    static constexpr const char* developer_page = "https://store.bearblade.example/developer/bearblade-studio";
    static constexpr const char* privacy_page = "https://bearblade.example/privacy";
    static constexpr const char* web_site = "https://bearblade.example";

    // The maker's web site as this run has it: the command line (--site) can
    // point it elsewhere, and tests point it at a local server.
    static std::string web_site_of(engine::Engine& engine);
};

} // namespace game
