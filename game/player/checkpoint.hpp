#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

#include <string>

namespace engine {
class Object;
class Store;
} // namespace engine

namespace game {

template <class T>
struct SavedKey;

// A checkpoint: passing it saves the bear's place; a level that loads with a
// checkpoint saved puts the bear, the camera rig and the ninjas back there.
// Every instance does the whole job, so several in a scene agree.
class checkpoint final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<checkpoint>& type);

    engine::ObjectRef bear;
    engine::ObjectRef dummy;
    engine::ObjectRef cameraman;
    int chkpoint = 0;
    bool load_chkpoint = false;
    std::string namax;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    void start() override;
    void update() override;
    void fixed_update() override;
    void on_trigger_enter(engine::Object& other) override;

    void checking_pref();
    void check_nama();

    // The checkpoint saved for the level scene `scene_name`: 0 when none is,
    // or when the one saved was passed in another level.
    static int saved_for(const engine::Store& store, const std::string& scene_name);

private:
    void m_restore();
    float m_read_coordinate(const SavedKey<float>& key);

    // The physics step after a restore finds the bear inside the trigger it
    // was put into. That is no pass, or the stored point would climb one unit
    // with every load.
    bool m_bear_put_back = false;
    bool m_step_after_restore = false;
};

} // namespace game
