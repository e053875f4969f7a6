#pragma once

// A bound on the shutdown that a kill signal (SIGINT, SIGTERM) starts, counted from the signal
// itself rather than from the moment the GUI thread gets to it: a thread of its own, waiting from
// start-up, is woken by the signal handler (one byte on a pipe, async-signal-safe) and, when the
// process is still there after the limit, writes the prepared crash marker and ends it by that
// signal (its default action). The handlers installed before (the crash signal handler's) still run, after the wake.
namespace KillDeadline {

// Call once, after the crash signal handler is installed. False when it could not be set up.
bool install(int limitSeconds);

} // namespace KillDeadline
