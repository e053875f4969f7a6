#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>

#include "enums/ZkUpdateBehavior.h"

// Passes inputValue on to outputValue at most about once per `delay` milliseconds. With
// LEADING_AND_TRAILING (default) a change goes out at once when the last output is old enough,
// and the latest value of a burst at the end of each delay; LEADING only outputs changes that
// come `delay` after the last output (others are dropped), TRAILING only at the end of a delay.
class ZkThrottle : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int delay READ delay WRITE setdelay NOTIFY delayChanged)
    Q_PROPERTY(ZkUpdateBehavior::Value updateBehavior READ updateBehavior WRITE setupdateBehavior NOTIFY updateBehaviorChanged)
    Q_PROPERTY(QVariant inputValue READ inputValue WRITE setinputValue NOTIFY inputValueChanged)
    Q_PROPERTY(QVariant outputValue READ outputValue NOTIFY outputValueChanged)

public:
    static constexpr int DEFAULT_DELAY = 20;

    explicit ZkThrottle(QObject* parent = nullptr);
    ~ZkThrottle() override;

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

private Q_SLOTS:
    void _onTimerTriggered();

private:
    void _outputInput();

    int _delay = DEFAULT_DELAY;
    ZkUpdateBehavior::Value _updateBehavior = ZkUpdateBehavior::LEADING_AND_TRAILING;
    QVariant _inputValue;
    QVariant _outputValue;
    QTimer _timer;
    QElapsedTimer _sinceLastOutput; // invalid until completion
    bool _completed = false;
    bool _pending = false;
};
