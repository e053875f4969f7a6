#pragma once

#include "misc/ZkAbstractRateLimiter.h"

// Passes inputValue on to outputValue once the input has been quiet for `delay` milliseconds.
// With LEADING_AND_TRAILING (default) the first change of a burst goes out at once and the last
// one when the burst has ended; LEADING keeps only the first, TRAILING only the last.
class ZkDebounce : public ZkAbstractRateLimiter
{
    Q_OBJECT

public:
    explicit ZkDebounce(QObject* parent = nullptr)
        : ZkAbstractRateLimiter(parent)
    {
    }

protected:
    void _onInputChanged() override;
    void _onTimerTriggered() override;
};
