/*
 * Couples one tool instance of the system view with an Event or a Pattern of the timeline, and
 * with one input and one output IO. The bound objects and their ids are separate properties with
 * separate signals, the ids being read-only from outside. The event and the pattern are plain
 * pointers kept beside lists of their connections, while the IOs sit in QPointer, so the two kinds
 * behave differently when an object is deleted.
 */
#pragma once

#include <QPointer>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "toolcommon.h"

#include "eventstimeline/event.h"
#include "eventstimeline/pattern.h"

// Stands for one event (or pattern) of the events timeline: "trigger" runs it, "finished" fires
// after each of its runs.
class EventController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(Event* baseEvent READ baseEvent WRITE setbaseEvent NOTIFY baseEventChanged)
    Q_PROPERTY(qint64 baseEventId READ baseEventId NOTIFY baseEventIdChanged)
    Q_PROPERTY(Pattern* pattern READ pattern WRITE setpattern NOTIFY patternChanged)
    Q_PROPERTY(qint64 patternId READ patternId NOTIFY patternIdChanged)
    Q_PROPERTY(SystemViewIO* input READ input WRITE setinput NOTIFY inputChanged)
    Q_PROPERTY(SystemViewIO* output READ output WRITE setoutput NOTIFY outputChanged)

public:
    explicit EventController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~EventController() override;

    Event* baseEvent() const { return _baseEvent; }
    void setbaseEvent(Event* event);
    qint64 baseEventId() const { return _baseEventId; }
    Pattern* pattern() const { return _pattern; }
    void setpattern(Pattern* pattern);
    qint64 patternId() const { return _patternId; }
    SystemViewIO* input() const { return _input; }
    // The setter neither compares nor emits by itself: it hands the field and its change signal to
    // the helper that the output uses too.
    void setinput(SystemViewIO* io) { ToolCommon::holdWatched(this, _input, io, &EventController::inputChanged); }
    SystemViewIO* output() const { return _output; }
    void setoutput(SystemViewIO* io) { ToolCommon::holdWatched(this, _output, io, &EventController::outputChanged); }
    // The name shown: the bound event's, else the bound pattern's, else "...".
    QString label() const;

    void updateFromData(const QJsonObject& data, bool settingUp) override;
    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void baseEventChanged();
    void baseEventIdChanged();
    void patternChanged();
    void patternIdChanged();
    void inputChanged();
    void outputChanged();

private Q_SLOTS:
    void _onEventDestroyed();
    void _runEventNow();
    void _notifyEventRan();
    void _updateEventId();
    void _updatePatternId();

private:
    void _setBaseEventId(qint64 id);
    void _setPatternId(qint64 id);

    // Not a QPointer: deleting the event does not null this field, so it has to be cleared before
    // anything reads it again. The same holds for the pattern below.
    Event* _baseEvent = nullptr;
    qint64 _baseEventId = 0;
    Pattern* _pattern = nullptr;
    qint64 _patternId = 0;
    QList<QMetaObject::Connection> _eventConnections;
    QList<QMetaObject::Connection> _patternConnections;
    // Reads as null once the IO is deleted, so callers of input() must expect null.
    QPointer<SystemViewIO> _input;
    QPointer<SystemViewIO> _output;
};
