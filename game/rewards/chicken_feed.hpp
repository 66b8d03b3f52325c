#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class chicken_feed {
public:
    static inline bool klik_feed = false;
    static inline bool buy_chicken_feed = false;
};

} // namespace game
