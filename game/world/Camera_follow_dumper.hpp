#pragma once

namespace game {

// Holds the shared game flags this behaviour owns; its script is added here
// when the behaviour is built.
class Camera_follow_dumper {
public:
    static inline int gate = 0;
    static inline bool change_cam = false;
};

} // namespace game
