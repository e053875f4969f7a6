/*
 * Adds up active time from the gaps between successive calls.
 */
#include "applicationtimecounters.h"

void ApplicationTimeCounters::start(qint64 now)
{
    _started = true;
    _startTime = now;
    // Counted from the start, not on the caller's clock: started at 1000 and deactivated at 4000,
    // the first gap is 3000 - 0 = 3000 ms.
    _lastActiveTimestamp = 0;
}

void ApplicationTimeCounters::trackCumulative(qint64 now)
{
    if (!_started)
        return;
    const qint64 elapsedNow = elapsed(now);
    _cumulativeActiveTime += elapsedNow - _lastActiveTimestamp;
    _lastActiveTimestamp = elapsedNow;
}

void ApplicationTimeCounters::onStateChanged(Qt::ApplicationState state, qint64 now)
{
    if (!_started)
        return;
    const qint64 elapsedNow = elapsed(now);
    if (state != Qt::ApplicationActive)
        _cumulativeActiveTime += elapsedNow - _lastActiveTimestamp;
    _lastActiveTimestamp = elapsedNow;
}
