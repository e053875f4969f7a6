/*
 * Counts down a set duration and writes an impulsion on the output when a period ends, then
 * repeats or stops. Time is measured by _clock, not by counting ticks: _carried holds what was
 * counted before the clock last started, _target is the length of the current period, and _tick
 * only prompts a check of both. The start input cycles through start, pause and continue, while
 * the stop input resets everything. Duration and repeat count come from the view, the inputs or
 * saved data, and pass through setters that signal only real changes.
 */
#include "timercontroller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/arbeloutils.h"
#include "toolcommon.h"

const QString TimerController::TIMER_REPEAT_KEY = QStringLiteral("repeat");
const QString TimerController::TIMER_DURATION_KEY = QStringLiteral("duration");

namespace {
constexpr double TIMER_IO_HEIGHT = 22;

// Clamps before narrowing to int, so a countdown that has run past its end shows as zero instead
// of a negative time.
QString timerText(long long ms)
{
    return ArbeloUtils::formatMillisecondsToHHmmsszzz(int(std::clamp<long long>(ms, 0, INT_MAX)));
}

// A JSON number that is integral, as an int within the 32-bit range; else `otherwise`.
int integralValue(const QJsonValue& value, int otherwise)
{
    if (!value.isDouble())
        return otherwise;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::floor(number))
        return otherwise;
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined. So 7.0 gives 7, 7.5 gives `otherwise`, and 3e9 gives INT_MAX.
    return int(std::clamp(number, double(INT_MIN), double(INT_MAX)));
}
} // namespace

TimerController::TimerController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
    , _timerFinalValueHMS(timerText(10000))
{
    // Equal minimum and maximum fix the width at 250; only the height varies, with the expanded
    // state.
    setinstanceWidth(250);
    setinstanceMinimumWidth(250);
    setinstanceMaximumWidth(250);
    updateFromIsExpanded(instanceIsExpanded(), true);
    // Ties the destruction of an input or output to the slot given for it, and hands the pointer
    // back, null included, so that creation and connection fit in one statement.
    auto watch = [this](SystemViewIO* io, void (TimerController::*onDestroyed)()) {
        if (io)
            connect(io, &QObject::destroyed, this, onDestroyed);
        return io;
    };
    _startInput = watch(createInput(QStringLiteral("start"), IOValueType::IMPULSION, -1), &TimerController::_onstartInputDestroyed);
    if (_startInput)
        connect(_startInput, &SystemViewBaseIO::written, this, &TimerController::_onInputStartWritten);
    _stopInput = watch(createInput(QStringLiteral("stop"), IOValueType::IMPULSION, -1), &TimerController::_onstopInputDestroyed);
    if (_stopInput) {
        connect(_stopInput, &SystemViewBaseIO::written, this, &TimerController::stopTime);
        // Stop, duration and repeat report link changes because they fold into a single marker
        // when the instance is collapsed, and that marker depends on whether one of them is
        // linked.
        connect(_stopInput, &SystemViewBaseIO::hasLinksChanged, this, &TimerController::collapsibleInputsHaveLinksChanged);
    }
    _duration = watch(createInput(QStringLiteral("duration"), IOValueType::DOUBLE, -1), &TimerController::_ondurationDestroyed);
    if (_duration) {
        connect(_duration, &SystemViewBaseIO::written, this, &TimerController::_onInputDurationWritten);
        connect(_duration, &SystemViewBaseIO::hasLinksChanged, this, &TimerController::collapsibleInputsHaveLinksChanged);
    }
    _repeater = watch(createInput(QStringLiteral("repeat"), IOValueType::INTEGER, -1), &TimerController::_onrepeaterDestroyed);
    if (_repeater) {
        connect(_repeater, &SystemViewBaseIO::written, this, &TimerController::_onInputRepeaterWritten);
        connect(_repeater, &SystemViewBaseIO::hasLinksChanged, this, &TimerController::collapsibleInputsHaveLinksChanged);
    }
    _output = watch(createOutput(QStringLiteral("output"), IOValueType::IMPULSION, -1), &TimerController::_onoutputDestroyed);
    _tick.setInterval(TICK_INTERVAL_MS);
    connect(&_tick, &QTimer::timeout, this, &TimerController::_onTimerTimeout);
}

TimerController::~TimerController()
{
    // The connections would otherwise last until the QObject base is destroyed, so an input or
    // output dying in between would call a slot on a half-destroyed controller.
    _tick.stop();
    for (SystemViewIO* io : {_startInput.data(), _stopInput.data(), _duration.data(), _repeater.data(), _output.data()})
        if (io)
            disconnect(io, nullptr, this, nullptr);
}

bool TimerController::collapsibleInputsHaveLinks() const
{
    return (_stopInput && _stopInput->hasLinks()) || (_duration && _duration->hasLinks())
           || (_repeater && _repeater->hasLinks());
}

// Drops fractions of a millisecond. NaN, zero and negative values give 0, and infinity or anything
// too long for an int gives INT_MAX, so the result is never negative.
int TimerController::secondsToMilliseconds(double seconds)
{
    if (std::isnan(seconds) || seconds <= 0)
        return 0;
    const double ms = std::floor(seconds * 1000);
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

void TimerController::_setText(QString& member, const QString& text, void (TimerController::*signal)())
{
    if (member == text)
        return;
    member = text;
    Q_EMIT(this->*signal)();
}

void TimerController::settimerFinalValue(int value)
{
    value = std::max(value, 0);
    if (value == _timerFinalValue)
        return;
    // The number is stored before the text signal goes out, and the text before the number signal,
    // so a handler of either one reads a matching pair.
    _timerFinalValue = value;
    _setText(_timerFinalValueHMS, timerText(value), &TimerController::timerFinalValueHMSChanged);
    Q_EMIT timerFinalValueChanged();
}

// Holds the repeat count as -1 for endless, 0 for a single period, or the number of extra periods.
// Every negative value is folded into -1 because other code compares with exactly -1.
void TimerController::_setRepeatValue(int value)
{
    value = value < 0 ? -1 : value;
    if (value == _repeatValue)
        return;
    _repeatValue = value;
    Q_EMIT repeatValueChanged();
}

void TimerController::_setRepeaterCurrentValue(int value)
{
    if (value == _repeaterCurrentValue)
        return;
    _repeaterCurrentValue = value;
    Q_EMIT repeaterCurrentValueChanged();
}

void TimerController::_setStarted(bool value)
{
    if (value == _isStarted)
        return;
    _isStarted = value;
    Q_EMIT isStartedChanged();
}

void TimerController::_setPaused(bool value)
{
    if (value == _isPaused)
        return;
    _isPaused = value;
    Q_EMIT isPausedChanged();
}

void TimerController::_setCountdown(long long ms)
{
    _setText(_countdownHMS, timerText(ms), &TimerController::countdownHMSChanged);
}

void TimerController::startTime()
{
    // A zero duration has nothing to count, so the output fires at once and the timer never enters
    // the started state.
    if (_timerFinalValue == 0) {
        ToolCommon::writeImpulsion(_output);
        return;
    }
    if (_isStarted)
        return;
    if (instance())
        Q_EMIT instance()->undoRedoDataIsObsolete();
    _carried = 0;
    _target = _timerFinalValue;
    // The countdown text is filled before _isStarted changes, because paintInstance switches to
    // that text as soon as the timer counts as started.
    _setText(_countdownHMS, _timerFinalValueHMS, &TimerController::countdownHMSChanged);
    _clock.start();
    _tick.start();
    _setStarted(true);
    _setPaused(false);
}

void TimerController::pauseTime()
{
    if (!_isStarted || _isPaused)
        return;
    // The elapsed time must be added before the clock is invalidated. With a target of 10000 ms,
    // pausing after 3000 leaves 3000 in _carried and shows 7000; continueTime then restarts the
    // clock from zero on top of it.
    _carried += _clock.elapsed();
    _clock.invalidate();
    _setCountdown(std::max<qint64>(_target - _carried, 0));
    _tick.stop();
    _setPaused(true);
}

void TimerController::continueTime()
{
    if (!_isStarted)
        return;
    _clock.start();
    _tick.start();
    _setPaused(false);
}

// Ends the run early or after the last period and puts the display back to the full duration. It
// writes nothing on the output, so a stop from the input gives no impulsion. The repeat counter
// returns to 0 for the next start.
void TimerController::stopTime()
{
    if (!_isStarted)
        return;
    _tick.stop();
    _clock.invalidate();
    _setStarted(false);
    _setPaused(false);
    _carried = 0;
    _target = _timerFinalValue;
    _setCountdown(_timerFinalValue);
    _setRepeaterCurrentValue(0);
}

void TimerController::_onTimerTimeout()
{
    if (!_isStarted || _isPaused)
        return;
    const qint64 counted = _counted();
    const qint64 remaining = _target - counted;
    _setCountdown(remaining);
    // The period goes on only while time remains and the count is within the current duration. The
    // second test matters when the duration was shortened during the run: at 6000 ms counted, a
    // cut from 10000 to 5000 ends the period on the next tick.
    if (remaining > 0 && counted <= _timerFinalValue)
        return;
    bool again = true;
    if (_repeatValue == -1) {
        _setRepeaterCurrentValue(0);
    } else {
        // The counter is raised first, then compared, so a repeat value of 2 gives three periods:
        // the counter reaches 1 and 2, which go on, then 3, which stops. Endless mode keeps it at
        // 0.
        _setRepeaterCurrentValue(_repeaterCurrentValue + 1);
        again = _repeaterCurrentValue <= _repeatValue;
    }
    if (again) {
        // Ticks arrive late, so the excess is carried into the next period to keep repeats from
        // drifting. With 10000 ms set and 10020 counted, 20 is carried and the display starts at
        // 20000 - 10020 = 9980.
        _carried = counted - _timerFinalValue;
        _target = _timerFinalValue;
        _setCountdown(2LL * _timerFinalValue - counted);
        _clock.start();
    } else {
        stopTime();
    }
    // Written last, once the timer has been rearmed or stopped, so whatever reacts to the
    // impulsion finds the new state. An output linked back to start can then begin a new run after
    // the final period.
    ToolCommon::writeImpulsion(_output);
}

void TimerController::_onInputStartWritten()
{
    if (!_isStarted)
        startTime();
    else if (!_isPaused)
        pauseTime();
    else
        continueTime();
}

// Takes the duration in seconds from both the view and the input. Only an edit from the view
// becomes an undo step; an unchanged value saves nothing.
void TimerController::_updateDuration(double seconds, bool fromView)
{
    const int ms = secondsToMilliseconds(seconds);
    if (ms == _timerFinalValue)
        return;
    const SavePropertyMode mode = fromView ? SavePropertyMode::UNDOABLE : SavePropertyMode::NOT_UNDOABLE_NOTIFY;
    if (_isStarted) {
        // Pausing moves the running time into _carried, so the clock can restart below without
        // losing what was already counted.
        pauseTime();
        settimerFinalValue(ms);
        saveData(exportData(), mode);
        _clock.start();
        _tick.start();
        _setPaused(false);
        return;
    }
    settimerFinalValue(ms);
    // exportData reads the members, so the save has to follow the setter.
    saveData(exportData(), mode);
}

void TimerController::updateDuration(const QString& text)
{
    if (text.isEmpty())
        return;
    _updateDuration(ArbeloUtils::durationStringToMs(text) / 1000.0, true);
}

void TimerController::_onInputDurationWritten()
{
    if (!_duration)
        return;
    bool ok = false;
    const double seconds = _duration->currentValue().toDouble(&ok);
    // A value that does not read as a number counts as 0, which makes the next start fire
    // immediately.
    _updateDuration(ok ? seconds : 0, false);
}

void TimerController::updateRepeatValue(const QString& text)
{
    int value = 0;
    // Accepts the word in the user's language as well as the plain English one. Other text that is
    // not a whole number means 0, no repeat.
    if (text == tr("infinite") || text == QLatin1String("infinite")) {
        value = -1;
    } else {
        bool ok = false;
        value = text.toInt(&ok, 10);
        if (!ok)
            value = 0;
    }
    // Folded before the comparison, since _repeatValue holds no negative but -1: entering -5 in
    // endless mode is then seen as no change and adds no undo step.
    value = value < 0 ? -1 : value;
    if (value == _repeatValue)
        return;
    _setRepeatValue(value);
    saveData(exportData(), SavePropertyMode::UNDOABLE);
}

void TimerController::_onInputRepeaterWritten()
{
    if (!_repeater)
        return;
    bool ok = false;
    const long long read = _repeater->currentValue().toLongLong(&ok);
    // Clamped rather than cast directly, so that 4294967297 becomes INT_MAX instead of wrapping
    // round to 1.
    int value = ok ? int(std::clamp<long long>(read, INT_MIN, INT_MAX)) : 0;
    value = value < 0 ? -1 : value;
    if (value == _repeatValue)
        return;
    _setRepeatValue(value);
    saveData(exportData(), SavePropertyMode::NOT_UNDOABLE_NOTIFY);
}

void TimerController::updateFromIsExpanded(bool isExpanded, bool settingUp)
{
    Q_UNUSED(settingUp)
    const double height = isExpanded ? 125 : 60;
    // The upper limit is lifted first. Growing from 60 to 125 would otherwise set a minimum of 125
    // while the maximum was still 60.
    setinstanceMaximumHeight(qQNaN());
    setinstanceMinimumHeight(height);
    setinstanceHeight(height);
    setinstanceMaximumHeight(height);
}

// A missing key gives the default, 10000 ms or no repeat, while a key whose value is not a whole
// number gives 0.
void TimerController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    settimerFinalValue(data.contains(TIMER_DURATION_KEY) ? integralValue(data.value(TIMER_DURATION_KEY), 0) : 10000);
    _setRepeatValue(data.contains(TIMER_REPEAT_KEY) ? integralValue(data.value(TIMER_REPEAT_KEY), 0) : 0);
}

QJsonObject TimerController::exportData() const
{
    // Only the two settings are kept; the progress of a run is not saved.
    return {{TIMER_REPEAT_KEY, _repeatValue}, {TIMER_DURATION_KEY, _timerFinalValue}};
}

QPointF TimerController::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    const double W = instanceWidth();
    if (io == _startInput)
        return {0, TIMER_IO_HEIGHT / 2 + 12};
    if (io == _output)
        return {W, TIMER_IO_HEIGHT / 2 + 12};
    // When collapsed, the three foldable inputs share one point at y = 11 + 28 = 39, which is also
    // where paintInstance draws the collapsed marker. Expanded, stop stays at 39, duration sits at
    // 61 and repeat at 83.
    if (!instanceIsExpanded())
        return {0, TIMER_IO_HEIGHT / 2 + 28};
    if (io == _duration)
        return {0, TIMER_IO_HEIGHT / 2 + 28 + TIMER_IO_HEIGHT};
    if (io == _repeater)
        return {0, TIMER_IO_HEIGHT / 2 + 28 + 2 * TIMER_IO_HEIGHT};
    return {0, TIMER_IO_HEIGHT / 2 + 28};
}

void TimerController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double W = instanceWidth();
    // The time box moves right while the timer is started, to clear the stop button that ends at x
    // = 70.
    const double x = _isStarted ? 76 : 52;
    painter.setRenderHint(QPainter::Antialiasing, true);
    instance()->defaultPaintInstance(painter, palette, false, false, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemViewBaseInstance::paintIOColor(palette, _startInput));
    // A bar centred on y = 23, the height of the start input, joining the left edge to the play
    // button.
    painter.drawRect(QRectF(0, 21, 14, 4));
    if (_isStarted && !_isPaused)
        ArbeloUtils::paintPauseButton(painter, QPointF(14, 11), 32, 24, true);
    else
        ArbeloUtils::paintPlayButton(painter, QPointF(14, 11), 32, 24, true);
    if (_isStarted)
        ArbeloUtils::paintStopButton(painter, QPointF(50, 13), 20, 20, true);
    const double boxWidth = W - x - 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolCommon::VALUE_BOX);
    painter.drawRoundedRect(QRectF(x, 11, boxWidth, 24), 3, 3);
    QFont mono(QStringLiteral("JetBrains Mono"));
    mono.setPointSizeF(18);
    mono.setWeight(QFont::Bold);
    painter.setFont(mono);
    painter.setPen(Qt::white);
    const QString time = _isStarted ? _countdownHMS : _timerFinalValueHMS;
    painter.drawText(QRectF(x, 11, boxWidth - 4, 24), Qt::AlignRight | Qt::AlignVCenter,
                     QFontMetricsF(mono).elidedText(time, Qt::ElideRight, boxWidth - 4));
    if (_repeatValue != 0) {
        QFont caption(QStringLiteral("Asap"));
        caption.setPointSizeF(12);
        caption.setWeight(QFont::Medium);
        painter.setFont(caption);
        painter.setPen(ToolCommon::UNLINKED);
        painter.drawText(QRectF(x, 36, W - x - 10, 20), Qt::AlignRight | Qt::AlignVCenter,
                         _repeatValue == -1 ? tr("infinite mode")
                                            : tr("%1/%2 repeats").arg(_repeaterCurrentValue).arg(_repeatValue));
    }
    if (_startInput)
        SystemViewBaseInstance::paintIO(painter, palette, _startInput, getPaintPositionOfTriggerOrIO(_startInput), 1);
    if (_output)
        SystemViewBaseInstance::paintIO(painter, palette, _output, getPaintPositionOfTriggerOrIO(_output), 1);
    if (instanceIsExpanded()) {
        for (SystemViewIO* io : {_stopInput.data(), _duration.data(), _repeater.data()}) {
            if (!io)
                continue;
            const QPointF at = getPaintPositionOfTriggerOrIO(io);
            SystemViewBaseInstance::paintIO(painter, palette, io, at, 1);
            SystemViewBaseInstance::paintIOLabel(painter, palette, io, at, W, false, 2);
        }
    } else if (collapsibleInputsHaveLinks()) {
        // Collapsed inputs are drawn as one marker, and only if at least one is linked.
        SystemViewBaseInstance::paintCollapsedIO(painter, palette, QPointF(0, 39), 1);
    }
}
