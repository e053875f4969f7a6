/*
 * Limits the output rate with two clocks: the time since the last output decides whether a change
 * may go out at once, and the timer delivers a pending value at the end of a delay.
 */
#include "ZkThrottle.h"

void ZkThrottle::_onInputChanged()
{
    const bool timerRunning = _timer.isActive();
    const bool leadingEdge = _updateBehavior == ZkUpdateBehavior::LEADING
        || (_updateBehavior == ZkUpdateBehavior::LEADING_AND_TRAILING && !timerRunning);
    if (leadingEdge && (!_sinceLastOutput.isValid() || _sinceLastOutput.elapsed() >= _delay)) {
        // Keeps the timer from sending the same value again.
        _pending = false;
        _sinceLastOutput.restart();
        _outputInput();
    }
    // A running timer is left alone: one trailing output per delay, not a restart.
    if (!timerRunning && _updateBehavior != ZkUpdateBehavior::LEADING) {
        _timer.start();
    }
}

void ZkThrottle::_onTimerTriggered()
{
    if (!_pending) {
        return;
    }
    _pending = false;
    if (_updateBehavior != ZkUpdateBehavior::LEADING) {
        _sinceLastOutput.restart();
        _outputInput();
    }
}
