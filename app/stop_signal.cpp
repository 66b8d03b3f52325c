/*
 * The handler only stores the signal's number, which the run polls and raises again at its end.
 */
#include "app/stop_signal.hpp"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void note_stop_signal(int signal) { g_stop_signal = signal; }

} // namespace

void stop_on_signals() {
    std::signal(SIGINT, note_stop_signal);
    std::signal(SIGTERM, note_stop_signal);
}

int stop_signal() { return g_stop_signal; }

void end_by_stop_signal() {
    const int signal = g_stop_signal;
    if (signal == 0) return;
    // With the handler still installed, raise would only store the number again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
