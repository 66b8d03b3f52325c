#include "engine/services/games_service.hpp"

namespace engine {

const char* to_string(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success:
        return "success";
    case SignInStatus::InternalError:
        return "internal error";
    case SignInStatus::Cancelled:
        return "cancelled";
    }
    return "unknown";
}

void GamesService::deliver() {
    collect_answers();
    // An answer may ask again; what it asks is answered next frame.
    auto due = std::exchange(m_answers, {});
    const unsigned serial = m_scene_serial;
    for (auto& answer : due) {
        // An answer that changed the scene at once leaves the rest without their scene.
        if (m_scene_serial != serial) return;
        answer();
    }
}

} // namespace engine
