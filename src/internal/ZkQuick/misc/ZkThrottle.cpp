#include "ZkThrottle.h"

ZkThrottle::ZkThrottle(QObject* parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    _timer.setInterval(_delay);
    connect(&_timer, &QTimer::timeout, this, &ZkThrottle::_onTimerTriggered);
}

ZkThrottle::~ZkThrottle()
{
    _timer.disconnect(this);
    _timer.stop();
}

void ZkThrottle::setdelay(int value)
{
    value = qMax(0, value);
    if (value != _delay) {
        _delay = value;
        _timer.setInterval(value);
        Q_EMIT delayChanged();
    }
}

void ZkThrottle::setupdateBehavior(ZkUpdateBehavior::Value value)
{
    if (value != _updateBehavior) {
        _updateBehavior = value;
        Q_EMIT updateBehaviorChanged();
    }
}

void ZkThrottle::setinputValue(const QVariant& value)
{
    if (value == _inputValue) {
        return;
    }
    _inputValue = value;
    if (_completed) {
        _pending = true;
        const bool timerRunning = _timer.isActive();
        const bool leadingEdge = _updateBehavior == ZkUpdateBehavior::LEADING
            || (_updateBehavior == ZkUpdateBehavior::LEADING_AND_TRAILING && !timerRunning);
        if (leadingEdge && (!_sinceLastOutput.isValid() || _sinceLastOutput.elapsed() >= _delay)) {
            _pending = false;
            _sinceLastOutput.restart();
            _outputInput();
        }
        // A running timer is left alone: one trailing output per delay, not a restart.
        if (!timerRunning && _updateBehavior != ZkUpdateBehavior::LEADING) {
            _timer.start();
        }
    }
    Q_EMIT inputValueChanged();
}

void ZkThrottle::componentComplete()
{
    _completed = true;
    _sinceLastOutput.start();
    _outputInput();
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

void ZkThrottle::_outputInput()
{
    if (_outputValue != _inputValue) {
        _outputValue = _inputValue;
        Q_EMIT outputValueChanged();
    }
}
