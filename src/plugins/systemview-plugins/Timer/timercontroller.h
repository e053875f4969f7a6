/*
 * Declares the state and the view-facing interface of a countdown that is driven by its inputs or
 * by invokable calls. Elapsed time is not a count of ticks: it is a carried total plus the reading
 * of a running clock, so a late tick loses no time. The IOs are held through guarded pointers, and
 * each has a slot that announces its destruction, so bindings read the pointer again. The
 * displayed texts and states are stored in fields with their own change signals, and small private
 * setters stand beside them.
 */
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "document/system/systemviewbaseinstancecontroller.h"

// Counts a duration down and writes an impulsion on "output" at its end, once or repeatedly.
class TimerController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(int timerFinalValue READ timerFinalValue WRITE settimerFinalValue NOTIFY timerFinalValueChanged)
    Q_PROPERTY(QString timerFinalValueHMS READ timerFinalValueHMS NOTIFY timerFinalValueHMSChanged)
    Q_PROPERTY(int repeaterCurrentValue READ repeaterCurrentValue NOTIFY repeaterCurrentValueChanged)
    Q_PROPERTY(SystemViewIO* startInput READ startInput NOTIFY startInputChanged)
    Q_PROPERTY(SystemViewIO* stopInput READ stopInput NOTIFY stopInputChanged)
    Q_PROPERTY(SystemViewIO* duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(SystemViewIO* repeater READ repeater NOTIFY repeaterChanged)
    Q_PROPERTY(SystemViewIO* output READ output NOTIFY outputChanged)
    Q_PROPERTY(bool isStarted READ isStarted NOTIFY isStartedChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(QString countdownHMS READ countdownHMS NOTIFY countdownHMSChanged)
    Q_PROPERTY(int repeatValue READ repeatValue NOTIFY repeatValueChanged)
    Q_PROPERTY(bool collapsibleInputsHaveLinks READ collapsibleInputsHaveLinks NOTIFY collapsibleInputsHaveLinksChanged)

public:
    static const QString TIMER_REPEAT_KEY;
    static const QString TIMER_DURATION_KEY;
    // Twenty ticks fit in one second. The interval limits how soon a tick can notice the end, not
    // how exactly time is measured, because _counted() reads a clock.
    static constexpr int TICK_INTERVAL_MS = 50;

    explicit TimerController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~TimerController() override;

    int timerFinalValue() const { return _timerFinalValue; }
    void settimerFinalValue(int value);
    QString timerFinalValueHMS() const { return _timerFinalValueHMS; }
    int repeaterCurrentValue() const { return _repeaterCurrentValue; }
    // This getter and the four after it return null once their IO has been destroyed, so a caller
    // or a binding has to test the result.
    SystemViewIO* startInput() const { return _startInput; }
    SystemViewIO* stopInput() const { return _stopInput; }
    SystemViewIO* duration() const { return _duration; }
    SystemViewIO* repeater() const { return _repeater; }
    SystemViewIO* output() const { return _output; }
    bool isStarted() const { return _isStarted; }
    bool isPaused() const { return _isPaused; }
    QString countdownHMS() const { return _countdownHMS; }
    int repeatValue() const { return _repeatValue; }
    // Unlike the other property getters, this one has no inline field behind it.
    bool collapsibleInputsHaveLinks() const;

    Q_INVOKABLE void startTime();
    Q_INVOKABLE void pauseTime();
    Q_INVOKABLE void continueTime();
    Q_INVOKABLE void stopTime();
    Q_INVOKABLE void updateDuration(const QString& text);
    Q_INVOKABLE void updateRepeatValue(const QString& text);

    // Seconds (any double, NaN and infinities included) as whole milliseconds within 0 and the
    // largest 32-bit value.
    static int secondsToMilliseconds(double seconds);

    void updateFromIsExpanded(bool isExpanded, bool settingUp) override;
    void updateFromData(const QJsonObject& data, bool settingUp) override;
    QJsonObject exportData() const override;
    bool hasCustomPaint() const override { return true; }
    QPointF getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const override;
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void timerFinalValueChanged();
    void timerFinalValueHMSChanged();
    void repeaterCurrentValueChanged();
    void startInputChanged();
    void stopInputChanged();
    void durationChanged();
    void repeaterChanged();
    void outputChanged();
    void isStartedChanged();
    void isPausedChanged();
    void countdownHMSChanged();
    void repeatValueChanged();
    void collapsibleInputsHaveLinksChanged();

private Q_SLOTS:
    // A destroyed IO: its pointer is already null, its change is told.
    void _onstartInputDestroyed() { Q_EMIT startInputChanged(); }
    void _onstopInputDestroyed() { Q_EMIT stopInputChanged(); }
    void _ondurationDestroyed() { Q_EMIT durationChanged(); }
    void _onrepeaterDestroyed() { Q_EMIT repeaterChanged(); }
    void _onoutputDestroyed() { Q_EMIT outputChanged(); }
    void _onInputStartWritten();
    void _onInputDurationWritten();
    void _onInputRepeaterWritten();
    void _onTimerTimeout();

private:
    // The limit of secondsToMilliseconds is 2,147,483,647 ms, a little under 25 days; a longer
    // duration passed through it comes out as that limit.
    void _updateDuration(double seconds, bool fromView);
    void _setRepeatValue(int value);
    void _setRepeaterCurrentValue(int value);
    void _setStarted(bool value);
    void _setPaused(bool value);
    void _setCountdown(long long ms);
    // Taking the field by reference and the signal as a member pointer lets one helper serve
    // several texts. The signal must belong to this class and take no argument.
    void _setText(QString& member, const QString& text, void (TimerController::*signal)());
    // A QElapsedTimer that was never started or was invalidated has no meaningful elapsed(), hence
    // the isValid() test. With 3000 carried and 1200 on the clock the result is 4200; with an
    // invalid clock it is 3000.
    qint64 _counted() const { return _carried + (_clock.isValid() ? _clock.elapsed() : 0); }

    int _timerFinalValue = 10000;
    QString _timerFinalValueHMS;
    int _repeatValue = 0;
    int _repeaterCurrentValue = 0;
    bool _isStarted = false;
    bool _isPaused = false;
    QString _countdownHMS;
    // Holds the part of the elapsed time that the clock no longer covers. Time moved in here must
    // also leave _clock, or _counted() would include it twice.
    qint64 _carried = 0;
    qint64 _target = 0;
    QElapsedTimer _clock;
    QTimer _tick;
    // QPointer does not own its IO and turns null when the IO is destroyed.
    QPointer<SystemViewIO> _startInput;
    QPointer<SystemViewIO> _stopInput;
    QPointer<SystemViewIO> _duration;
    QPointer<SystemViewIO> _repeater;
    QPointer<SystemViewIO> _output;
};
