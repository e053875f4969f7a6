#include "ZkDebounce.h"

ZkDebounce::ZkDebounce(QObject* parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    _timer.setInterval(_delay);
    connect(&_timer, &QTimer::timeout, this, &ZkDebounce::_onTimerTriggered);
}

ZkDebounce::~ZkDebounce()
{
    _timer.disconnect(this);
    _timer.stop();
}

void ZkDebounce::setdelay(int value)
{
    value = qMax(0, value);
    if (value != _delay) {
        _delay = value;
        _timer.setInterval(value);
        Q_EMIT delayChanged();
    }
}

void ZkDebounce::setupdateBehavior(ZkUpdateBehavior::Value value)
{
    if (value != _updateBehavior) {
        _updateBehavior = value;
        Q_EMIT updateBehaviorChanged();
    }
}

void ZkDebounce::setinputValue(const QVariant& value)
{
    if (value == _inputValue) {
        return;
    }
    _inputValue = value;
    if (_completed) {
        _pending = true;
        const bool leading = _updateBehavior == ZkUpdateBehavior::LEADING_AND_TRAILING || _updateBehavior == ZkUpdateBehavior::LEADING;
        if (leading && !_timer.isActive()) {
            _pending = false;
            _outputInput();
        }
        // Every change restarts the quiet period.
        _timer.start();
    }
    Q_EMIT inputValueChanged();
}

void ZkDebounce::componentComplete()
{
    _completed = true;
    _outputInput();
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

void ZkDebounce::_outputInput()
{
    if (_outputValue != _inputValue) {
        _outputValue = _inputValue;
        Q_EMIT outputValueChanged();
    }
}
