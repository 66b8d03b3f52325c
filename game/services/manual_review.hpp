#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class manual_review {
public:
    static inline bool for_review = false;
    static inline bool go_review = false;
};

} // namespace game
