#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/scene/registry.hpp"

#include <string>
#include <vector>

namespace engine {
class Object;
}

namespace game {

// Kinds of prize; a text label of the prize row serves each kind from 1 up.
enum class ITEM_TYPES { None = 0, Coin = 1 };
inline constexpr ITEM_TYPES k_last_item_type = ITEM_TYPES::Coin;
const char* item_type_name(ITEM_TYPES type);

// One section of the wheel. Its object's turn about z is the section's angle,
// and a copy of it is the prize display, whose first child is the prize picture.
struct WheelItem {
    engine::ObjectRef itemObject{"wheelItems[].itemObject"};
    float dropChance = 1.0f;
    std::string itemSprite;
    ITEM_TYPES itemType = ITEM_TYPES::None;
    int itemValue = 1;
    std::string prefix = "x";
    std::string affix;

    // The section's angle in degrees, from 0 up to 360.
    float angle() const;

    // Reads a list of sections: {"itemObject": path, "dropChance": 1,
    // "itemSprite": file, "itemType": "Coin", "itemValue": 50, "prefix": "x",
    // "affix": ""}, every key optional.
    static std::string read_list(std::vector<WheelItem>& out, const engine::Json& j, engine::RefSink& refs);
};

// What a simulated series of spins won.
struct WheelResults {
    std::string output;
    std::vector<WheelItem> itemsWon;
};

// The section a draw from [0, total weight] lands in: the first whose running
// weight reaches the draw, so a draw on a boundary goes to the earlier
// section and a draw of 0 to the first; past the end (rounding), the last.
// -1 for no sections.
int section_for_draw(const std::vector<WheelItem>& items, float draw);

} // namespace game
