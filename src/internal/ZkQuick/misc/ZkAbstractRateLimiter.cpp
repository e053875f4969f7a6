#include "ZkAbstractRateLimiter.h"

ZkAbstractRateLimiter::ZkAbstractRateLimiter(QObject* parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    _timer.setInterval(_delay);
    connect(&_timer, &QTimer::timeout, this, [this]() { _onTimerTriggered(); });
}

ZkAbstractRateLimiter::~ZkAbstractRateLimiter()
{
    _timer.disconnect(this);
    _timer.stop();
}

void ZkAbstractRateLimiter::setdelay(int value)
{
    value = qMax(0, value);
    if (value != _delay) {
        _delay = value;
        _timer.setInterval(value);
        Q_EMIT delayChanged();
    }
}

void ZkAbstractRateLimiter::setupdateBehavior(ZkUpdateBehavior::Value value)
{
    if (value != _updateBehavior) {
        _updateBehavior = value;
        Q_EMIT updateBehaviorChanged();
    }
}

void ZkAbstractRateLimiter::setinputValue(const QVariant& value)
{
    if (value == _inputValue) {
        return;
    }
    _inputValue = value;
    if (_completed) {
        _pending = true;
        _onInputChanged();
    }
    Q_EMIT inputValueChanged();
}

void ZkAbstractRateLimiter::componentComplete()
{
    _completed = true;
    _onCompleted();
    _outputInput();
}

void ZkAbstractRateLimiter::_outputInput()
{
    if (_outputValue != _inputValue) {
        _outputValue = _inputValue;
        Q_EMIT outputValueChanged();
    }
}
