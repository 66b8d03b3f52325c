/*
 * Loads the wheel's sections from JSON, tells the angle at which each one sits, and maps a random
 * draw to a section by weight. Loading happens in two steps: plain values are stored at once,
 * while object paths go to the reference sink, which fills in the pointers. Until then angle()
 * answers 0 for a section.
 */
#include "game/rewards/WheelItem.hpp"

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

#include <cmath>

namespace game {

const char* item_type_name(ITEM_TYPES type) { return type == ITEM_TYPES::Coin ? "Coin" : "None"; }

float WheelItem::angle() const {
    if (!itemObject) return 0.0f;
    const float z = engine::to_euler(itemObject->transform().local_rotation()).z;
    // Rounding to thousandths comes first, so noise such as -0.00001 becomes 0 instead of wrapping
    // to almost 360. A real negative turn is wrapped: -90 gives 270.
    const float wrapped = std::fmod(std::round(z * 1000.0f) / 1000.0f, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// An empty string means success. On an error the text names the section, and the list keeps
// whatever was read before it.
std::string WheelItem::read_list(std::vector<WheelItem>& out, const engine::Json& j, engine::RefSink& refs) {
    if (!j.is_array()) return "expected a list of sections";
    // References point into the list, so it is sized once before they are taken.
    out.clear();
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const engine::Json& s = j[i];
        const std::string at = "section " + std::to_string(i) + ": ";
        if (!s.is_object()) return at + "expected an object";
        WheelItem& item = out[i];
        for (const auto& [key, value] : s.items()) {
            if (key == "itemObject" && value.is_string()) {
                // The callback writes through a reference to this element, so the list must not be
                // resized or moved until the sink has run it.
                refs.defer(value.get<std::string>(), [&item](engine::Object* o) {
                    item.itemObject = o;
                    return std::string();
                });
            } else if (key == "dropChance" && value.is_number()) {
                item.dropChance = value.get<float>();
            } else if (key == "itemSprite" && value.is_string()) {
                item.itemSprite = value.get<std::string>();
            } else if (key == "itemType" && value.is_string() && (value == "None" || value == "Coin")) {
                item.itemType = value == "Coin" ? ITEM_TYPES::Coin : ITEM_TYPES::None;
            } else if (key == "itemValue" && value.is_number_integer()) {
                item.itemValue = value.get<int>();
            } else if (key == "prefix" && value.is_string()) {
                item.prefix = value.get<std::string>();
            } else if (key == "affix" && value.is_string()) {
                item.affix = value.get<std::string>();
            } else {
                return at + "unknown key or value of the wrong kind: \"" + key + "\"";
            }
        }
    }
    return {};
}

// With weights 1, 1 and 2, a draw of 2.5 goes to 1.5, then 0.5, then -1.5, which selects section
// 2.
int section_for_draw(const std::vector<WheelItem>& items, float draw) {
    const int last = static_cast<int>(items.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        draw -= items[i].dropChance;
        if (draw <= 0.0f) return i;
    }
    return last;
}

} // namespace game
