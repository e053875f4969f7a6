#pragma once

#include <QElapsedTimer>
#include <Qt>
#include <QtGlobal>

// Time since the application started and the accumulated time during which it was active,
// from the state changes the application reports. Times are milliseconds on a monotonic clock;
// the operations taking "now" let the accounting run on any clock.
class ApplicationTimeCounters
{
public:
    // Starts (or restarts) the count of elapsed time; the cumulative time is kept.
    void start(qint64 now);
    bool isStarted() const { return _started; }
    // Milliseconds since start; 0 before the application started.
    qint64 elapsed(qint64 now) const { return _started ? now - _startTime : 0; }
    // Whole seconds since start, truncated; 0 before the application started.
    int elapsedSeconds(qint64 now) const { return static_cast<int>(elapsed(now) / 1000); }

    // Adds the time since the last change (whatever the state) to the cumulative time.
    void trackCumulative(qint64 now);
    void onStateChanged(Qt::ApplicationState state, qint64 now);

    qint64 cumulativeActiveTime() const { return _cumulativeActiveTime; }
    int cumulativeActiveSeconds() const { return static_cast<int>(_cumulativeActiveTime / 1000); }

private:
    bool _started = false;
    qint64 _startTime = 0;
    qint64 _lastActiveTimestamp = 0;
    qint64 _cumulativeActiveTime = 0;
};
