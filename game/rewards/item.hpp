#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"

#include <string>

namespace engine {
class Object;
}

namespace game {

template <class T>
struct SavedKey;

// A shop offer for a level group, sold by name: "panel2", or "panel3" once
// "panel2" is bought. Any other name sells nothing.
class item final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<item>& type);

    int cost = 0;
    std::string itemname;
    engine::ObjectRef gembok_2;
    engine::ObjectRef gembok_3;
    int group_2 = 0;
    int group_3 = 0;
    bool check_saving = false;

    void awake() override;

    void bought();

private:
    void check_oke();
    int m_check_group(const SavedKey<int>& key, const engine::ObjectRef& padlock);
    int m_sell(const SavedKey<int>& key, const engine::ObjectRef& padlock);
};

} // namespace game
