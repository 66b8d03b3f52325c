/*
 * Stores the bear's position, the checkpoint number and the scene name when the player enters the
 * trigger, and puts the bear back when the scene loads with a number stored. The steps must run in
 * order: start reads the store, the first update restores, and the next physics step ignores
 * trigger entries.
 */
#include "game/player/checkpoint.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/enemies/enemy_script.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace game {

const engine::TypeRegistration<checkpoint> registration("checkpoint");

void checkpoint::describe(engine::TypeBuilder<checkpoint>& type) {
    type.field("bear", &checkpoint::bear)
        .field("dummy", &checkpoint::dummy)
        .field("cameraman", &checkpoint::cameraman)
        .field("chkpoint", &checkpoint::chkpoint)
        .field("namax", &checkpoint::namax)
        .op("checking_pref", &checkpoint::checking_pref)
        .op("check_nama", &checkpoint::check_nama);
}

void checkpoint::start() {
    checking_pref();
    // Waits for the first frame, when every object of the scene has started.
    if (chkpoint >= 1) load_chkpoint = true;
}

void checkpoint::checking_pref() {
    auto& store = engine().store();
    chkpoint = load_or_create(store, keys::chkpoint);
    // Past the first test the stored number is not 0, so a result of 0 from saved_for can only
    // mean that the point belongs to another scene.
    if (chkpoint == 0 || saved_for(store, scene().name()) != 0) return;
    // Another level's point lies anywhere in this one: a pit, the void. It
    // counts as none, so this level starts at its start.
    write(store, keys::chkpoint, 0);
    store.flush();
    chkpoint = 0;
}

int checkpoint::saved_for(const engine::Store& store, const std::string& scene_name) {
    const std::string owner = read(store, keys::chkpoint_scene);
    // A point stored without a scene name is accepted in whichever level asks.
    return owner.empty() || owner == scene_name ? read(store, keys::chkpoint) : 0;
}

void checkpoint::check_nama() {
    static constexpr std::array<std::string_view, 5> k_names = {"checkpoint_01", "checkpoint_02", "checkpoint_03",
                                                                "checkpoint_04", "checkpoint_05"};
    // A display text of "checkpoint_03 (Object)" matches at i = 2 and gives 3. With no match
    // chkpoint keeps the value it had.
    for (std::size_t i = 0; i < k_names.size(); ++i)
        if (namax == std::string(k_names[i]) + " (Object)") chkpoint = static_cast<int>(i) + 1;
}

// Passes the mark on by one step: the first call after a restore moves it into
// m_step_after_restore, the second clears it. Player entries reported between those two calls are
// dropped.
void checkpoint::fixed_update() { m_step_after_restore = std::exchange(m_bear_put_back, false); }

void checkpoint::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player") || m_step_after_restore) return;
    namax = object().display_text();
    check_nama();
    if (!has_ref(*this, bear)) return;
    const engine::Vec3 p = bear->transform().position();
    auto& store = engine().store();
    write(store, keys::x, p.x);
    write(store, keys::y, p.y);
    write(store, keys::z, p.z);
    write(store, keys::chkpoint, chkpoint);
    write(store, keys::chkpoint_scene, scene().name());
    // One flush after all five writes, so the position goes out together with the number and scene
    // it belongs to.
    store.flush();
}

void checkpoint::update() {
    if (load_chkpoint) m_restore();
}

void checkpoint::m_restore() {
    load_chkpoint = false;
    // The enemies' request is raised before the reference checks below, so it goes out even when
    // no bear is set.
    enemy_script::pos_enemy_int = chkpoint;
    enemy_script::update_enemy_pos = true;
    x = m_read_coordinate(keys::x);
    y = m_read_coordinate(keys::y);
    z = m_read_coordinate(keys::z);
    if (!has_ref(*this, bear)) return;
    bear->transform().set_position({x, y + 1.0f, z});
    m_bear_put_back = true;
    if (!has_ref(*this, dummy) || !has_ref(*this, cameraman)) return;
    const engine::Vec3 target = dummy->transform().position();
    const engine::Vec3 rig = cameraman->transform().position();
    // The rig takes x and y from dummy but keeps its own z, so its depth in front of the scene
    // stays as placed.
    cameraman->transform().set_position({target.x, target.y, rig.z});
}

float checkpoint::m_read_coordinate(const SavedKey<float>& key) {
    // A damaged save must not throw the bear out of the world.
    const float value = read(engine().store(), key);
    // NaN and both infinities fail here, and only the bad axis is replaced: a stored (NaN, 2, 0)
    // puts the bear at (0, 3, 0) after the lift of one.
    if (std::isfinite(value)) return value;
    engine().log().warning("checkpoint on \"" + object().path() + "\": saved \"" + std::string(key.name) +
                           "\" is not a finite number; read as 0");
    return 0.0f;
}

} // namespace game
