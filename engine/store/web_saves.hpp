#pragma once

// The browser build keeps the data folder in the browser's IndexedDB: the page
// (web/platform.js) reads it in before main and writes it back when asked.
namespace engine {

// Writes the data folder back to IndexedDB after the files changed. A
// write-back asked for while one runs follows it, so what was flushed before
// a write-back began is kept even if the tab closes during the next.
void write_back_saves();

// True when this tab holds the game's saves; false when another tab of the
// game does, so this one must not open them.
bool holds_saves_lock();

} // namespace engine
