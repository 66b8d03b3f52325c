/*
 * Declares the script that ties saved level purchases to the covers on the level select. The
 * mirrors and requests are static, so other scripts reach them without a reference to this object,
 * and their values outlive a scene. A request travels one way: it is raised elsewhere, seen in
 * update, carried out by m_open and lowered again.
 */
#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// A declaration is enough here, since the key is taken by reference.
template <class T>
struct SavedKey;

// The two covers over the level select's buttons of levels 7 to 12 and 13 to
// 18, removed once the matching level panel is bought.
class panel_level final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<panel_level>& type);

    // Shared game flags.
    static inline Flag<int> int_panel1{
        0,
        {"panel_level::int_panel1",
         "Mirror of \"panel1\" (levels 7 to 12 bought): loaded by panel_level, set when the cover comes off; "
         "BuyingSystem::panel2 needs it."}};
    static inline Flag<int> int_panel2{
        0,
        {"panel_level::int_panel2",
         "Mirror of \"panel2\" (levels 13 to 18 bought): loaded by panel_level, set when the cover comes off."}};
    static inline Flag<bool> pan1_beli{
        false,
        {"panel_level::pan1_beli",
         "Request: raised by BuyingSystem::panel1 after the charge; panel_level removes the first cover, writes "
         "\"panel1\" and lowers it."}};
    static inline Flag<bool> pan2_beli{
        false,
        {"panel_level::pan2_beli",
         "Request: raised by BuyingSystem::panel2 after the charge; panel_level removes the second cover, writes "
         "\"panel2\" and lowers it."}};

    engine::ObjectRef pan1;
    engine::ObjectRef pan2;
    // Whether the key last loaded by m_load was already in the store.
    bool check_saving = false;

    void start() override;
    void update() override;

    void check_panel();

private:
    int m_load(const SavedKey<int>& key);
    // Uncovers, saves 1 under the key and returns the stored value for the caller to put in its
    // mirror.
    int m_open(const engine::ObjectRef& cover, const SavedKey<int>& key);
    void m_cover(const engine::ObjectRef& cover, int bought);
};

} // namespace game
