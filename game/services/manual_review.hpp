/*
 * Declares the script that shows the rating panel on request. Both request flags are static, so
 * other scripts can raise them without holding an instance, while the panel reference and the
 * loaded value belong to each instance.
 */
#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// Asks for a rating after each finished level, until the player has followed
// the rating link once.
class manual_review final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<manual_review>& type);

    static inline Flag<bool> for_review{
        false,
        {"manual_review::for_review",
         "Request: raised by collide_finish at the finish; manual_review shows the rating panel while \"review\" "
         "is 0 and lowers it, and lowers it when it is created."}};
    static inline Flag<bool> go_review{
        false,
        {"manual_review::go_review",
         "Request: raised by LVL_controller::Rateus once the store page opened; manual_review hides the rating "
         "panel and lowers it."}};

    engine::ObjectRef review;
    // The "review" value as check_pref last loaded it; it can lag behind the store.
    int int_udh_review = 0;

    void awake() override;
    void start() override;
    void update() override;

    void check_pref();
};

} // namespace game
