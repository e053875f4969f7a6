#include "ZkDebounce.h"

void ZkDebounce::_onInputChanged()
{
    const bool leading = _updateBehavior == ZkUpdateBehavior::LEADING_AND_TRAILING || _updateBehavior == ZkUpdateBehavior::LEADING;
    if (leading && !_timer.isActive()) {
        _pending = false;
        _outputInput();
    }
    // Every change restarts the quiet period.
    _timer.start();
}

void ZkDebounce::_onTimerTriggered()
{
    if (!_pending) {
        return;
    }
    _pending = false;
    if (_updateBehavior != ZkUpdateBehavior::LEADING) {
        _outputInput();
    }
}
