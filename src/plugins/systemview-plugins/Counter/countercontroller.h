/*
 * Holds the state of a counter tool: a total, a running count and guarded pointers to its three
 * inputs and one output. QML reads these as properties and acts through the total's setter,
 * updateTotal and resetCounter. updateTotal also saves the total as an undoable change, while the
 * setter only stores it and notifies. The count has no public setter; it moves through _count and
 * resetCounter.
 */
#pragma once

#include <QPointer>

#include "document/system/systemviewbaseinstancecontroller.h"

// Counts the impulsions on "input" and writes "output" each time the count reaches the total.
class CounterController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(int counterFinalValue READ counterFinalValue WRITE setcounterFinalValue NOTIFY counterFinalValueChanged)
    Q_PROPERTY(int counterCurrentValue READ counterCurrentValue NOTIFY counterCurrentValueChanged)
    Q_PROPERTY(SystemViewIO* input READ input NOTIFY inputChanged)
    Q_PROPERTY(SystemViewIO* reset READ reset NOTIFY resetChanged)
    Q_PROPERTY(SystemViewIO* total READ total NOTIFY totalChanged)
    Q_PROPERTY(SystemViewIO* output READ output NOTIFY outputChanged)
    Q_PROPERTY(bool shownInputsHaveLinks READ shownInputsHaveLinks NOTIFY shownInputsHaveLinksChanged)

public:
    static const QString COUNTER_COUNTER_JSON_KEY_TOTAL;

    explicit CounterController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~CounterController() override;

    int counterFinalValue() const { return _counterFinalValue; }
    void setcounterFinalValue(int value);
    int counterCurrentValue() const { return _counterCurrentValue; }
    // Null once the IO has been destroyed, since the member is a QPointer; the same holds for the
    // other three.
    SystemViewIO* input() const { return _input; }
    SystemViewIO* reset() const { return _reset; }
    SystemViewIO* total() const { return _total; }
    SystemViewIO* output() const { return _output; }
    bool shownInputsHaveLinks() const;

    Q_INVOKABLE void updateTotal(int value);
    Q_INVOKABLE void resetCounter();

    void updateFromIsExpanded(bool isExpanded, bool settingUp) override;
    void updateFromData(const QJsonObject& data, bool settingUp) override;
    QJsonObject exportData() const override;
    bool hasCustomPaint() const override { return true; }
    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

    // The parameter is a long long so that large values are limited before they are narrowed to
    // int: -5, 0 and 1 give 1, 7 gives 7 and 3000000000 gives 2147483647.
    static int clampTotal(long long value) { return value >= 2 ? int(std::min<long long>(value, INT_MAX)) : 1; }

Q_SIGNALS:
    void counterFinalValueChanged();
    void counterCurrentValueChanged();
    void inputChanged();
    void resetChanged();
    void totalChanged();
    void outputChanged();
    void shownInputsHaveLinksChanged();

private Q_SLOTS:
    // A destroyed IO: its pointer is already null, its change is told.
    void _oninputDestroyed() { Q_EMIT inputChanged(); }
    void _ontotalDestroyed() { Q_EMIT totalChanged(); }
    void _onresetDestroyed() { Q_EMIT resetChanged(); }
    void _onoutputDestroyed() { Q_EMIT outputChanged(); }
    void _count();
    void _onTotalChanged();

private:
    // Emits only on a real change, so a reset at a count of 0 is silent.
    void _setCount(int value);

    // Stays between 1 and INT_MAX, because after this default it is written only by the setter,
    // which clamps.
    int _counterFinalValue = 1;
    // 0 means that nothing was counted since creation or the last reset; a finished round goes on
    // at 1 instead.
    int _counterCurrentValue = 0;
    QPointer<SystemViewIO> _input;
    QPointer<SystemViewIO> _total;
    QPointer<SystemViewIO> _reset;
    QPointer<SystemViewIO> _output;
};
