/*
 * Forwards both calls to C-linkage functions, turning the lock's int answer into a bool.
 */
#include "engine/store/web_saves.hpp"

extern "C" {
void bearblade_write_back_saves();
int bearblade_holds_saves_lock();
}

namespace engine {

void write_back_saves() { bearblade_write_back_saves(); }

bool holds_saves_lock() { return bearblade_holds_saves_lock() != 0; }

} // namespace engine
