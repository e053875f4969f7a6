/*
 * Supplies a focus scope that signals moves, a number validator that accepts decimal commas and a
 * limiter for bursts of requests. The three share no state. In the limiter, throttle() records a
 * request, and that same call, the timer's timeout or componentComplete() turns it into
 * triggered().
 */
#include "ui/quickitems/smallqmltypes.h"

CustomFocusScope::CustomFocusScope(QQuickItem* parent)
    : QQuickFocusScope(parent)
{
}

void CustomFocusScope::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickFocusScope::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.topLeft() != oldGeometry.topLeft()) // QPointF compares fuzzily
        emit positionChanged();
}

CustomDoubleValidator::CustomDoubleValidator(QObject* parent)
    : QDoubleValidator(parent)
{
    // Switching the option can change whether the same text is valid, so listeners are told to
    // validate again.
    connect(this, &CustomDoubleValidator::replaceCommaByDotChanged, this, &QValidator::changed);
}

void CustomDoubleValidator::setreplaceCommaByDot(bool value)
{
    if (value == _replaceCommaByDot)
        return;
    _replaceCommaByDot = value;
    emit replaceCommaByDotChanged();
}

QValidator::State CustomDoubleValidator::validate(QString& input, int& pos) const
{
    if (_replaceCommaByDot)
        input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(input, pos);
}

Throttle::Throttle(QObject* parent)
    : QObject(parent)
{
    _timer.setSingleShot(true);
    _timer.setInterval(_delay);
    connect(&_timer, &QTimer::timeout, this, &Throttle::_maybeEmitTriggered);
}

Throttle::~Throttle()
{
    disconnect(&_timer, nullptr, this, nullptr);
    if (_timer.isActive())
        _timer.stop();
}

void Throttle::setdelay(int value)
{
    const int delay = std::max(0, value);
    if (delay == _delay)
        return;
    _delay = delay;
    _timer.setInterval(delay);
    emit delayChanged();
}

void Throttle::throttle()
{
    _pendingTrigger = true;
    if (!_componentComplete)
        return;
    // With a delay of 17, requests at 0, 5 and 10 ms trigger at 0 and 17. Another at 20 finds the
    // timer idle but only 3 ms elapsed, so it waits for the timer and triggers at 37.
    if (!_timer.isActive() && (!_sinceLastTrigger.isValid() || _sinceLastTrigger.elapsed() >= _delay))
        _emitTriggered();
    if (!_timer.isActive())
        _timer.start();
}

void Throttle::componentComplete()
{
    _componentComplete = true;
    if (_pendingTrigger)
        _emitTriggered();
}

void Throttle::_maybeEmitTriggered()
{
    if (_componentComplete && _pendingTrigger)
        _emitTriggered();
}

void Throttle::_emitTriggered()
{
    // Cleared before the signal, so a handler that calls throttle() again leaves its new request
    // pending.
    _pendingTrigger = false;
    _sinceLastTrigger.restart();
    emit triggered();
}
