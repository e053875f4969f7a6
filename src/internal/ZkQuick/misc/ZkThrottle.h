#pragma once

#include <QElapsedTimer>

#include "misc/ZkAbstractRateLimiter.h"

// Passes inputValue on to outputValue at most about once per `delay` milliseconds. With
// LEADING_AND_TRAILING (default) a change goes out at once when the last output is old enough,
// and the latest value of a burst at the end of each delay; LEADING only outputs changes that
// come `delay` after the last output (others are dropped), TRAILING only at the end of a delay.
class ZkThrottle : public ZkAbstractRateLimiter
{
    Q_OBJECT

public:
    explicit ZkThrottle(QObject* parent = nullptr)
        : ZkAbstractRateLimiter(parent)
    {
    }

protected:
    void _onInputChanged() override;
    void _onTimerTriggered() override;
    void _onCompleted() override { _sinceLastOutput.start(); }

private:
    QElapsedTimer _sinceLastOutput; // invalid until completion
};
