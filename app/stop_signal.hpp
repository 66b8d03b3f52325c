#pragma once

// SIGINT and SIGTERM end a run as its end would, so what it made (a replay's
// fresh data folder, a recording's file) is cleaned up or finished, and the
// saved progress is flushed.
void stop_on_signals();
// The signal that asked the run to stop, or 0.
int stop_signal();
// After the run has cleaned up: ends the process by the signal that stopped
// it, so its parent sees how it ended. Returns when no signal came.
void end_by_stop_signal();
