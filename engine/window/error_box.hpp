#pragma once

#include <string>

namespace engine {

// Tells a player who started the game from a desktop menu, with no terminal
// to read, why it stops: a message box that waits for them to close it. Where
// no box can be shown it does nothing; the caller still writes its message to
// the standard error.
void show_error_box(const std::string& title, const std::string& message);

} // namespace engine
