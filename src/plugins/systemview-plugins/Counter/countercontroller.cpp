/*
 * Counts impulsions up to a total and writes an impulsion on the output when the total is reached.
 * The constructor wires the inputs to slots: an impulsion goes to _count, a new total to
 * _onTotalChanged and a reset to resetCounter. The total can also come from updateTotal or from
 * stored data, and each of these ways passes it through clampTotal. The total is saved, while the
 * count lives only in the object and is not part of exportData. Painting reads the same state and
 * takes the port positions from getPaintPositionOfTriggerOrIO.
 */
#include "countercontroller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "toolcommon.h"

const QString CounterController::COUNTER_COUNTER_JSON_KEY_TOTAL = QStringLiteral("total");

namespace {
constexpr double COUNTER_IO_HEIGHT = 22;

// An IO whose destruction clears the pointer and calls the controller's handler.
template<typename Slot>
SystemViewIO* watchedIO(CounterController* controller, SystemViewIO* io, Slot onDestroyed)
{
    // A null io passes through unconnected, which is why the constructor tests the stored member
    // before it connects further signals.
    if (io)
        QObject::connect(io, &QObject::destroyed, controller, onDestroyed);
    return io;
}
} // namespace

CounterController::CounterController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceSize(138, 94);
    // Equal minimum and maximum widths hold the width at 138, while the height may vary from 50 to
    // 94.
    setinstanceMinimumSize(138, 50);
    setinstanceMaximumSize(138, 94);
    _input = watchedIO(this, createInput(QStringLiteral("input"), IOValueType::IMPULSION, -1), &CounterController::_oninputDestroyed);
    if (_input)
        connect(_input, &SystemViewBaseIO::written, this, &CounterController::_count);
    _total = watchedIO(this, createInput(QStringLiteral("total"), IOValueType::INTEGER, -1), &CounterController::_ontotalDestroyed);
    if (_total) {
        connect(_total, &SystemViewBaseIO::hasLinksChanged, this, &CounterController::shownInputsHaveLinksChanged);
        connect(_total, &SystemViewBaseIO::written, this, &CounterController::_onTotalChanged);
    }
    _reset = watchedIO(this, createInput(QStringLiteral("reset"), IOValueType::IMPULSION, -1), &CounterController::_onresetDestroyed);
    if (_reset) {
        connect(_reset, &SystemViewBaseIO::hasLinksChanged, this, &CounterController::shownInputsHaveLinksChanged);
        connect(_reset, &SystemViewBaseIO::written, this, &CounterController::resetCounter);
    }
    _output = watchedIO(this, createOutput(QStringLiteral("output"), IOValueType::IMPULSION, -1), &CounterController::_onoutputDestroyed);
}

CounterController::~CounterController()
{
    // After this body the object is no longer a CounterController, so an IO that is destroyed
    // later must not reach its slots. The test is needed because an IO may already be gone, which
    // leaves its pointer null.
    for (SystemViewIO* io : {_input.data(), _total.data(), _reset.data(), _output.data()})
        if (io)
            disconnect(io, nullptr, this, nullptr);
}

bool CounterController::shownInputsHaveLinks() const
{
    return (_total && _total->hasLinks()) || (_reset && _reset->hasLinks());
}

void CounterController::setcounterFinalValue(int value)
{
    // The comparison uses the clamped value: with a total of 1, a value of 0 or -3 becomes 1 and
    // emits nothing.
    const int clamped = clampTotal(value);
    if (clamped == _counterFinalValue)
        return;
    _counterFinalValue = clamped;
    Q_EMIT counterFinalValueChanged();
}

void CounterController::_setCount(int value)
{
    if (value == _counterCurrentValue)
        return;
    _counterCurrentValue = value;
    Q_EMIT counterCurrentValueChanged();
}

void CounterController::_count()
{
    // With a total of 3 and a count of 0, the impulsions give 1, 2 and 3, and the output is
    // written at 3. The fourth impulsion skips this block and starts the next round at 1.
    if (_counterCurrentValue < _counterFinalValue) {
        _setCount(_counterCurrentValue + 1);
        if (_counterCurrentValue == _counterFinalValue)
            ToolCommon::writeImpulsion(_output);
        return;
    }
    // With a total of 1 each impulsion completes a round. From the second one on, the count is
    // already 1 and the block above is skipped, so the output has to be written here.
    if (_counterFinalValue == 1)
        ToolCommon::writeImpulsion(_output);
    // A round restarts at 1, not 0, because this impulsion is its first. The same happens if the
    // total was lowered below the count: a count of 5 with a total of 3 goes to 1 without an
    // output.
    _setCount(1);
}

void CounterController::_onTotalChanged()
{
    if (!_total)
        return;
    bool ok = false;
    const long long value = _total->currentValue().toLongLong(&ok);
    // A value that does not convert to an integer counts as 0, which clampTotal turns into 1.
    const int clamped = clampTotal(ok ? value : 0);
    if (clamped == _counterFinalValue)
        return;
    // The member has to be set before the save, because exportData reads the total from it.
    setcounterFinalValue(clamped);
    // Each total that arrives over a link is one undo step.
    saveData(exportData(), SavePropertyMode::UNDOABLE);
}

void CounterController::updateTotal(int value)
{
    // Returning on an equal total keeps an edit that changes nothing from adding an undo step.
    const int clamped = clampTotal(value);
    if (clamped == _counterFinalValue)
        return;
    setcounterFinalValue(clamped);
    saveData(exportData(), SavePropertyMode::UNDOABLE);
}

void CounterController::resetCounter()
{
    _setCount(0);
}

void CounterController::updateFromIsExpanded(bool isExpanded, bool settingUp)
{
    // The expanded height is 94. Collapsed it is 60 if reset or total has a link, which leaves
    // room for the port they share, and 50 otherwise.
    Q_UNUSED(settingUp)
    setinstanceHeight(isExpanded ? 94 : (shownInputsHaveLinks() ? 60 : 50));
}

void CounterController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    if (data.isEmpty()) {
        // Empty data sets the default total of 1, whereas data that merely lacks the key leaves
        // the current total as it is.
        setcounterFinalValue(1);
        return;
    }
    if (!data.contains(COUNTER_COUNTER_JSON_KEY_TOTAL))
        return;
    const QJsonValue value = data.value(COUNTER_COUNTER_JSON_KEY_TOTAL);
    const double number = value.toDouble(0);
    // A fraction or a value that is not a number becomes 0 and then 1: 3.0 gives 3, but 2.5 gives
    // 1. The clamp to 1e18 keeps the cast within the range of long long, since casting a double
    // outside it is undefined.
    const bool integral = value.isDouble() && number == std::floor(number);
    setcounterFinalValue(clampTotal(integral ? (long long)std::clamp(number, -1e18, 1e18) : 0));
}

QJsonObject CounterController::exportData() const
{
    return {{COUNTER_COUNTER_JSON_KEY_TOTAL, _counterFinalValue}};
}

QPointF CounterController::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    const double w = instanceWidth();
    const double h = instanceHeight();
    if (io == _input)
        return {0, 18};
    if (io == _output)
        return {w, 18};
    // Collapsed, reset and total share one point. At a height of 60 its y is 60 - 4 - 11 = 45, the
    // same as the height - 15 at which paintInstance draws the collapsed port.
    if (!instanceIsExpanded())
        return {0, h - 4 - COUNTER_IO_HEIGHT / 2};
    if (io == _reset)
        return {0, COUNTER_IO_HEIGHT / 2 + 34};
    // Expanded, reset sits at 11 + 34 = 45 and total one row further down, at 11 + 22 + 34 + 2 =
    // 69.
    if (io == _total)
        return {0, COUNTER_IO_HEIGHT / 2 + COUNTER_IO_HEIGHT + 34 + 2};
    return {io && io->isInput() ? 0 : w, h / 2};
}

void CounterController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double W = instanceWidth();
    // At a width of 138, w is 46: the count spans x 14 to 60, the slash is centred at 69 and the
    // box of the total spans 78 to 124.
    const double w = (W - 46) / 2;
    painter.setRenderHint(QPainter::Antialiasing, true);
    instance()->defaultPaintInstance(painter, palette, false, false, false);
    QFont bold(QStringLiteral("Asap"));
    bold.setPointSizeF(14);
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(palette.textColor());
    const QFontMetricsF metrics(bold);
    painter.drawText(QRectF(14, 6, w, 24), Qt::AlignCenter,
                     metrics.elidedText(QString::number(_counterCurrentValue), Qt::ElideRight, w));
    ToolCommon::fillCentred(painter, ToolCommon::glyphPath(QStringLiteral("Asap"), 12, QStringLiteral("/")),
                            QPointF(14 + w + 9, 18), ToolCommon::SECONDARY_TEXT);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToolCommon::VALUE_BOX);
    painter.drawRoundedRect(QRectF(14 + w + 18, 6, w, 24), 3, 3);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(14 + w + 22, 6, w - 10, 24), Qt::AlignCenter,
                     metrics.elidedText(QString::number(_counterFinalValue), Qt::ElideRight, w - 10));
    if (_input)
        SystemViewBaseInstance::paintIO(painter, palette, _input, getPaintPositionOfTriggerOrIO(_input), 1);
    if (_output)
        SystemViewBaseInstance::paintIO(painter, palette, _output, getPaintPositionOfTriggerOrIO(_output), 1);
    if (instanceIsExpanded()) {
        if (_reset) {
            // The button, then the port and its label.
            const QPointF at = getPaintPositionOfTriggerOrIO(_reset);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToolCommon::DARK_BADGE);
            painter.drawRoundedRect(QRectF(at.x() + 11, at.y() - 11, 38, 22), 3, 3);
            SystemViewBaseInstance::paintIO(painter, palette, _reset, at, 1);
            SystemViewBaseInstance::paintIOLabel(painter, palette, _reset, at, W, false, 3);
        }
        if (_total) {
            const QPointF at = getPaintPositionOfTriggerOrIO(_total);
            SystemViewBaseInstance::paintIO(painter, palette, _total, at, 1);
            SystemViewBaseInstance::paintIOLabel(painter, palette, _total, at, W, false, 2);
        }
    } else if (shownInputsHaveLinks()) {
        SystemViewBaseInstance::paintCollapsedIO(painter, palette, QPointF(0, instanceHeight() - 15), 1);
    }
}
