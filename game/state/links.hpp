#pragma once

namespace game {

// Addresses the game opens. Change them here only.
struct Links {
    static constexpr const char* store_page = "https://store.bearblade.example/app/bearblade";
    static constexpr const char* developer_page = "https://store.bearblade.example/developer/bearblade-studio";
    static constexpr const char* privacy_page = "https://bearblade.example/privacy";
    static constexpr const char* web_site = "https://bearblade.example";
};

} // namespace game
