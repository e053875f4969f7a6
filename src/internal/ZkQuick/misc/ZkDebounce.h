#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>

#include "enums/ZkUpdateBehavior.h"

// Passes inputValue on to outputValue once the input has been quiet for `delay` milliseconds.
// With LEADING_AND_TRAILING (default) the first change of a burst goes out at once and the last
// one when the burst has ended; LEADING keeps only the first, TRAILING only the last.
class ZkDebounce : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int delay READ delay WRITE setdelay NOTIFY delayChanged)
    Q_PROPERTY(ZkUpdateBehavior::Value updateBehavior READ updateBehavior WRITE setupdateBehavior NOTIFY updateBehaviorChanged)
    Q_PROPERTY(QVariant inputValue READ inputValue WRITE setinputValue NOTIFY inputValueChanged)
    Q_PROPERTY(QVariant outputValue READ outputValue NOTIFY outputValueChanged)

public:
    static constexpr int DEFAULT_DELAY = 20;

    explicit ZkDebounce(QObject* parent = nullptr);
    ~ZkDebounce() override;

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
    bool _completed = false;
    bool _pending = false;
};
