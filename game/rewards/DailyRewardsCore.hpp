#pragma once

#include "engine/core/script.hpp"
#include "engine/scene/registry.hpp"
#include "game/rewards/date_text.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class DailyRewards;

// Handlers that scripts subscribe while they are enabled, each under its owner.
template <class... Args>
class Subscribers {
public:
    void subscribe(const void* owner, std::function<void(Args...)> handler) {
        m_handlers.emplace_back(owner, std::move(handler));
    }
    void unsubscribe(const void* owner) {
        std::erase_if(m_handlers, [owner](const auto& h) { return h.first == owner; });
    }
    void raise(Args... args) const {
        // A handler may subscribe or unsubscribe; the ones subscribed now run.
        const auto handlers = m_handlers;
        for (const auto& h : handlers) h.second(args...);
    }

private:
    std::vector<std::pair<const void*, std::function<void(Args...)>>> m_handlers;
};

// The calendar's clock, read from the device and advanced by real time, and
// the one instance of the calendar.
class DailyRewardsCore : public engine::Script {
public:
    // The one instance, while it lives.
    static inline DailyRewards* instance = nullptr;

    bool isSingleton = true;
    LocalTime now;
    bool isInitialized = false;
    Subscribers<bool, std::string> onInitialize;

    // The instance, looked up in `scene` when there is none, and made on a
    // hidden object of its own when the scene has none either.
    static DailyRewards& get_instance(engine::Scene& scene);

    // Brings the clock up to the device's, paused or not.
    void TickTime();
    // "HH:MM:SS" of the hours, minutes and seconds parts of `span`.
    static std::string GetFormattedTime(Ticks span);

protected:
    void m_read_clock();
};

} // namespace game
