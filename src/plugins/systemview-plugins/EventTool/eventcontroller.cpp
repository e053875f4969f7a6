/*
 * Ties a tool instance to one event or one pattern of the timeline, runs it on request and signals
 * when it ran. updateFromData reads the stored identity, looks the item up and hands it to
 * setbaseEvent or setpattern, which connect its signals. An impulsion on the input goes to
 * _runEventNow, and the item's justRan signal leads to an impulsion on the output. If the item's
 * order id changes, the stored identity follows; if the item is destroyed, references and ids are
 * dropped.
 */
#include "eventcontroller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QQmlEngine>
#include <QQmlInfo>

#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "eventstimeline/event.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/pattern.h"
#include "global/arbeloutils.h"
#include "toolcommon.h"

EventController::EventController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceSize(200, 52);
    setinstanceMinimumSize(200, 52);
    // Only the height gets an upper limit, so it is held at 52 while the width can grow from 200.
    setinstanceMaximumHeight(52);
    _input = createInput(QStringLiteral("trigger"), IOValueType::IMPULSION, -1);
    if (_input) {
        connect(_input, &SystemViewBaseIO::written, this, &EventController::_runEventNow);
        connect(_input, &QObject::destroyed, this, &EventController::inputChanged);
    }
    _output = createOutput(QStringLiteral("finished"), IOValueType::IMPULSION, -1);
    if (_output)
        connect(_output, &QObject::destroyed, this, &EventController::outputChanged);
}

EventController::~EventController()
{
    // The connections come from timeline items that may outlive this controller. They are cut here
    // so that no signal reaches a slot during the rest of the destruction.
    for (const auto& connection : std::as_const(_eventConnections))
        disconnect(connection);
    for (const auto& connection : std::as_const(_patternConnections))
        disconnect(connection);
}

void EventController::_setBaseEventId(qint64 id)
{
    if (id == _baseEventId)
        return;
    _baseEventId = id;
    Q_EMIT baseEventIdChanged();
}

void EventController::_setPatternId(qint64 id)
{
    if (id == _patternId)
        return;
    _patternId = id;
    Q_EMIT patternIdChanged();
}

void EventController::setbaseEvent(Event* event)
{
    if (event == _baseEvent)
        return;
    // The previous event has to be cut off first, or its runs would still write this instance's
    // output.
    for (const auto& connection : std::as_const(_eventConnections))
        disconnect(connection);
    _eventConnections.clear();
    _baseEvent = event;
    if (event) {
        _eventConnections << connect(event, &Event::justRan, this, &EventController::_notifyEventRan)
                          << connect(event, &QObject::destroyed, this, &EventController::_onEventDestroyed)
                          << connect(event, &AbstractTimelineItem::orderIdChanged, this, &EventController::_updateEventId);
        // Set before baseEventChanged is emitted, so a handler of that signal already reads the
        // matching id.
        _setBaseEventId(event->orderId());
    }
    Q_EMIT baseEventChanged();
}

void EventController::setpattern(Pattern* pattern)
{
    if (pattern == _pattern)
        return;
    for (const auto& connection : std::as_const(_patternConnections))
        disconnect(connection);
    _patternConnections.clear();
    _pattern = pattern;
    if (pattern) {
        _patternConnections << connect(pattern, &Pattern::justRan, this, &EventController::_notifyEventRan)
                            << connect(pattern, &QObject::destroyed, this, &EventController::_onEventDestroyed)
                            << connect(pattern, &AbstractTimelineItem::orderIdChanged, this, &EventController::_updatePatternId);
        // Passing null leaves the id alone, which is why updateFromData and _onEventDestroyed
        // follow setpattern(nullptr) with _setPatternId(-1).
        _setPatternId(pattern->orderId());
    }
    Q_EMIT patternChanged();
}

QString EventController::label() const
{
    // The event takes precedence if both are set; with neither, the placeholder is shown.
    if (_baseEvent)
        return _baseEvent->name();
    if (_pattern)
        return _pattern->name();
    return tr("...");
}

void EventController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    setbaseEvent(nullptr);
    // -1 stands for no id. It has to be set separately because setbaseEvent(nullptr) does not
    // touch the id.
    _setBaseEventId(-1);
    setpattern(nullptr);
    _setPatternId(-1);
    EventsTimeline* timeline = EventsTimeline::instance();
    if (data.contains(Event::DATA_KEY_EVENT_IDENTITY)) {
        const qint64 id = data.value(Event::DATA_KEY_EVENT_IDENTITY).toInteger(0);
        // The id is stored before the lookup and kept if that fails. With an identity of 7 and no
        // such event, or no timeline at all, baseEventId is 7, there is no event, the label is
        // "..." and a warning is logged.
        _setBaseEventId(id);
        if (Event* event = timeline ? timeline->getEvent(id) : nullptr)
            setbaseEvent(event);
        else
            qmlWarning(this) << "Unknown event with id " << id;
    } else if (data.contains(Pattern::DATA_KEY_PATTERN_IDENTITY)) {
        // Reached only if the data has no event identity, so data with both keys selects the
        // event.
        const qint64 id = data.value(Pattern::DATA_KEY_PATTERN_IDENTITY).toInteger(0);
        _setPatternId(id);
        if (Pattern* pattern = timeline ? timeline->getPattern(id) : nullptr)
            setpattern(pattern);
        else
            qmlWarning(this) << "Unknown pattern with id " << id;
    }
}

void EventController::_runEventNow()
{
    if (_baseEvent)
        _baseEvent->run();
    if (_pattern)
        _pattern->run();
}

void EventController::_notifyEventRan()
{
    // Follows the item's justRan signal and not the input, so a run that was started elsewhere
    // writes the output too.
    ToolCommon::writeImpulsion(_output);
}

void EventController::_updateEventId()
{
    if (!_baseEvent || !instance())
        return;
    _setBaseEventId(_baseEvent->orderId());
    // The new id is put into the existing data, so that its other keys survive the save.
    QJsonObject data = instanceData();
    data.insert(Event::DATA_KEY_EVENT_IDENTITY, _baseEventId);
    // The id follows the timeline's own change (and its undo): the data keeps up without an undo
    // step of its own.
    saveData(data, SavePropertyMode::NOT_UNDOABLE_SILENT);
}

void EventController::_updatePatternId()
{
    if (!_pattern || !instance())
        return;
    _setPatternId(_pattern->orderId());
    QJsonObject data = instanceData();
    data.insert(Pattern::DATA_KEY_PATTERN_IDENTITY, _patternId);
    saveData(data, SavePropertyMode::NOT_UNDOABLE_SILENT);
}

// Connected to the destruction of the event and of the pattern alike, so the loss of either clears
// both. Nothing is saved here, so this method leaves the identity in the instance data as it is.
void EventController::_onEventDestroyed()
{
    for (const auto& connection : std::as_const(_eventConnections))
        disconnect(connection);
    _eventConnections.clear();
    _baseEvent = nullptr;
    _setBaseEventId(-1);
    setpattern(nullptr);
    _setPatternId(-1);
    Q_EMIT baseEventChanged();
}

void EventController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette)
{
    const double W = instanceWidth();
    const double H = instanceHeight();
    // The depth of the pointed ends is half the height on a wide instance. At 200 by 52, m is 26
    // and the corners are (26, 0), (174, 0), (200, 26), (174, 52), (26, 52) and (0, 26).
    const double m = std::min(W / 2, H / 2);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPolygonF hexagon({{m, 0}, {W - m, 0}, {W, H / 2}, {W - m, H}, {m, H}, {0, H / 2}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.toolDefaultFillColor());
    painter.drawPath(ArbeloUtils::roundedPolygon(hexagon, 5));
    QFont font(QStringLiteral("Asap Condensed"));
    font.setPointSizeF(20);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(palette.textColor());
    // The label keeps 30 free on both sides for the points and ports, which leaves 140 of a width
    // of 200; a longer name is elided to that width.
    painter.drawText(QRectF(30, 0, W - 60, H), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(label(), Qt::ElideRight, W - 60));
    if (_input)
        SystemViewBaseInstance::paintIO(painter, palette, _input, QPointF(0, H / 2), 1);
    if (_output)
        SystemViewBaseInstance::paintIO(painter, palette, _output, QPointF(W, H / 2), 1);
}
