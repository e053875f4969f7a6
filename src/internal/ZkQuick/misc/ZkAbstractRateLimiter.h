#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>

#include "enums/ZkUpdateBehavior.h"

// What ZkDebounce and ZkThrottle share: a value goes in through inputValue and comes out through
// outputValue after the subclass's timing rule; a single-shot timer of `delay` milliseconds. Before
// the component is complete, input changes are only stored; completion outputs the current input.
class ZkAbstractRateLimiter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int delay READ delay WRITE setdelay NOTIFY delayChanged)
    Q_PROPERTY(ZkUpdateBehavior::Value updateBehavior READ updateBehavior WRITE setupdateBehavior NOTIFY updateBehaviorChanged)
    Q_PROPERTY(QVariant inputValue READ inputValue WRITE setinputValue NOTIFY inputValueChanged)
    Q_PROPERTY(QVariant outputValue READ outputValue NOTIFY outputValueChanged)

public:
    static constexpr int DEFAULT_DELAY = 20;

    explicit ZkAbstractRateLimiter(QObject* parent = nullptr);
    ~ZkAbstractRateLimiter() override;

    int delay() const { return _delay; }
    void setdelay(int value);

    ZkUpdateBehavior::Value updateBehavior() const { return _updateBehavior; }
    void setupdateBehavior(ZkUpdateBehavior::Value value);

    QVariant inputValue() const { return _inputValue; }
    void setinputValue(const QVariant& value);

    QVariant outputValue() const { return _outputValue; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void delayChanged();
    void updateBehaviorChanged();
    void inputValueChanged();
    void outputValueChanged();

protected:
    // A new input value arrived after completion; `_pending` is already set.
    virtual void _onInputChanged() = 0;
    // The delay ran out.
    virtual void _onTimerTriggered() = 0;
    // Called on completion, before the current input is output.
    virtual void _onCompleted() {}

    void _outputInput();

    int _delay = DEFAULT_DELAY;
    ZkUpdateBehavior::Value _updateBehavior = ZkUpdateBehavior::LEADING_AND_TRAILING;
    QVariant _inputValue;
    QVariant _outputValue;
    QTimer _timer;
    bool _completed = false;
    bool _pending = false;
};
