#pragma once

// The undo commands of the events timeline. Each keeps order ids, orders, names, times and
// values, never pointers, and finds its objects again in `EventsTimeline` on every run; one that
// finds nothing gives up as every document command does. Snapshots of instances are keyed by the
// timeline's order id, which a timeline keeps for its whole life.
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "eventstimeline/timelineenums.h"
#include "undoredo/undoredo.h"

// What every command of the timeline shares: a run of the player ends before a step changes the
// timeline. The view keeps the model read-only while a run exists, but undo and redo reach it
// from anywhere, and a run goes on with what it planned, not with what the step made.
class TimelineUndoCommand : public SystemDocumentUndoCommand
{
public:
    explicit TimelineUndoCommand(QUndoCommand* parent = nullptr)
        : SystemDocumentUndoCommand(parent)
    {
    }

protected:
    void _redo() final;
    void _undo() final;
    virtual void _redoStep() = 0;
    virtual void _undoStep() = 0;

    // Whether a step found what it acts on; one that did not gives up (its run does not count).
    bool _found(const void* object)
    {
        if (!object) {
            _giveUp();
        }
        return object != nullptr;
    }
};

// --- Events, patterns, reference events -------------------------------------------------------

class CreateEventCommand : public TimelineUndoCommand
{
public:
    explicit CreateEventCommand(const QString& name, QUndoCommand* parent = nullptr);
    qint64 createdOrderId() const { return _createdOrderId; }

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    QString _name;
    qint64 _createdOrderId = 0;
};

class DeleteEventCommand : public TimelineUndoCommand
{
public:
    explicit DeleteEventCommand(qint64 eventOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    struct PatternOccurrence
    {
        qint64 patternOrderId;
        qsizetype index;
        qint64 startTime;
    };

    qint64 _eventOrderId;
    QJsonObject _eventJson;
    QHash<qint64, QList<QJsonObject>> _instancesByTimeline;
    QList<PatternOccurrence> _patternOccurrences;
};

class DuplicateEventCommand : public TimelineUndoCommand
{
public:
    DuplicateEventCommand(qint64 timelineOrderId, qint64 eventOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _timelineOrderId;
    qint64 _copyOrderId = 0;
};

class RenameEventCommand : public TimelineUndoCommand
{
public:
    RenameEventCommand(qint64 eventOrderId, const QString& newName, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    QString _oldName;
    QString _newName;
};

class RenamePatternCommand : public TimelineUndoCommand
{
public:
    RenamePatternCommand(qint64 patternOrderId, const QString& newName, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _patternOrderId;
    QString _oldName;
    QString _newName;
};

class MoveTimelineItemInListCommand : public TimelineUndoCommand
{
public:
    MoveTimelineItemInListCommand(qint64 from, qint64 to, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    // An item the move gave other ids: its id after the move, and its ids before (a pattern's
    // reference events in the order of its list).
    struct Renumbered
    {
        bool pattern = false;
        qint64 after = 0;
        qint64 before = 0;
        QList<qint64> referencesBefore;
    };

    qint64 _from;
    qint64 _to;
    // Where the redo put the item: undo moves it from there back to `_from`, then gives every
    // item the ids it had (where the move had to go elsewhere than the shift, the reverse move
    // alone would not give them back).
    qint64 _landed = 0;
    QList<Renumbered> _renumbered;
};

class AddEventInstanceToEventLineCommand : public TimelineUndoCommand
{
public:
    AddEventInstanceToEventLineCommand(qint64 eventOrderId, qint64 timelineOrderId, qint64 startTime,
                                       QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _timelineOrderId;
    qint64 _startTime;
};

class DeleteEventInstanceCommand : public TimelineUndoCommand
{
public:
    DeleteEventInstanceCommand(qint64 timelineOrderId, qint64 eventOrderId, qint64 startTime,
                               QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    qint64 _eventOrderId;
    qint64 _startTime;
    // The instance's row on its line when deleted: the undo puts it back there, so the line's
    // instances (and the saved document) keep their order.
    qsizetype _row = -1;
};

class AddPatternInstanceToPatternLineCommand : public TimelineUndoCommand
{
public:
    AddPatternInstanceToPatternLineCommand(qint64 timelineOrderId, qint64 patternOrderId, qint64 startTime,
                                           QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    qint64 _patternOrderId;
    qint64 _startTime;
    qint64 _createdStartTime = 0;
};

class DeletePatternInstanceCommand : public TimelineUndoCommand
{
public:
    DeletePatternInstanceCommand(qint64 timelineOrderId, qint64 patternOrderId, qint64 startTime,
                                 QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    qint64 _patternOrderId;
    qint64 _startTime;
    // The deleted instance as saved: undo gives back its reference-event instances where they were.
    QJsonObject _instanceJson;
};

class ChangeInstanceStartTimeCommand : public TimelineUndoCommand
{
public:
    // An instance of a reference event names its pattern instance by that instance's start
    // (`holderStartTime`, -1 for the other instances): two instances of one event that
    // overlapping pattern instances put at one time are told apart by it.
    ChangeInstanceStartTimeCommand(qint64 timelineOrderId, qint64 itemOrderId, qint64 oldStartTime,
                                   qint64 newStartTime, qint64 holderStartTime = -1, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    qint64 _itemOrderId;
    qint64 _oldStartTime;
    qint64 _newStartTime;
    // A moved pattern instance: how far its events moved, and its start after the move.
    bool _patternMoved = false;
    qint64 _eventShift = 0;
    qint64 _movedStartTime = 0;
    // A moved event of a pattern instance: the instance's start before the move (-1: none), and
    // after it (-1: the move was refused).
    qint64 _holderStartTime = -1;
    qint64 _movedHolderStartTime = -1;
    void _redoReferenceEventMove();
    void _undoReferenceEventMove();
};

class CreatePatternCommand : public TimelineUndoCommand
{
public:
    // Pairs of (event order id, start time) of the merged instances.
    CreatePatternCommand(qint64 timelineOrderId, const QList<QPair<qint64, qint64>>& pairs,
                         QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    qint64 _createdOrderId = 0;
    QList<QPair<qint64, qint64>> _pairs;
};

class DeletePatternCommand : public TimelineUndoCommand
{
public:
    explicit DeletePatternCommand(qint64 patternOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _patternOrderId;
    QJsonObject _patternJson;
    // The base events that had a reference event (the master pattern may name more).
    QList<qint64> _referenceBaseEventIds;
    QHash<qint64, QList<QJsonObject>> _instancesByTimeline;
};

class DeleteReferenceEventFromPattern : public TimelineUndoCommand
{
public:
    explicit DeleteReferenceEventFromPattern(qint64 referenceEventOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _patternOrderId = 0;
    qint64 _baseEventOrderId = 0;
    qint64 _referenceEventOrderId;
    // timeline order id -> pattern instance start -> start times of the reference event's instances
    QHash<qint64, QHash<qint64, QList<qint64>>> _instanceTimes;
};

// --- Effects and conditions -------------------------------------------------------------------

class AddIOPEffectCommand : public TimelineUndoCommand
{
public:
    AddIOPEffectCommand(qint64 eventOrderId, const QString& agentName, const QString& ioName, const QVariant& value,
                        QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    QString _agentName;
    QString _ioName;
    QVariant _value;
    qint64 _createdOrder = 0;
};

class AddAgentOnOffEffectCommand : public TimelineUndoCommand
{
public:
    AddAgentOnOffEffectCommand(qint64 eventOrderId, const QString& agentName, bool on, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _createdOrder = 0;
    QString _agentName;
    bool _on;
};

class AddMappingEffectCommand : public TimelineUndoCommand
{
public:
    AddMappingEffectCommand(qint64 eventOrderId, const QString& agentName, const QString& inputName,
                            const QString& otherAgentName, const QString& otherOutputName, bool on,
                            QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _createdOrder = 0;
    QString _agentName;
    QString _inputName;
    QString _otherAgentName;
    QString _otherOutputName;
    bool _on;
};

class AddServiceEffectCommand : public TimelineUndoCommand
{
public:
    // Keeps the names and values of the arguments: every redo makes new argument objects.
    AddServiceEffectCommand(qint64 eventOrderId, const QString& agentName, const QString& serviceName,
                            const QList<QPair<QString, QVariant>>& arguments, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _createdOrder = 0;
    QString _agentName;
    QString _serviceName;
    QList<QPair<QString, QVariant>> _arguments;
};

class CreateEmptyValueConditionCommand : public TimelineUndoCommand
{
public:
    explicit CreateEmptyValueConditionCommand(qint64 eventOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _createdOrder = 0;
};

class CreateEmptyAgentConditionCommand : public TimelineUndoCommand
{
public:
    explicit CreateEmptyAgentConditionCommand(qint64 eventOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _createdOrder = 0;
};

class DeleteEffectCommand : public TimelineUndoCommand
{
public:
    DeleteEffectCommand(qint64 eventOrderId, qint64 order, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _order;
    QJsonObject _json;
};

class DeleteConditionCommand : public TimelineUndoCommand
{
public:
    DeleteConditionCommand(qint64 eventOrderId, qint64 order, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    qint64 _order;
    QJsonObject _json;
};

class MoveEffectInListCommand : public TimelineUndoCommand
{
public:
    MoveEffectInListCommand(qint64 eventOrderId, int from, int to, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    int _from;
    int _to;
};

// The updates of an effect or a condition keep its whole saved form before and after: redo and
// undo write one or the other back and bind it by name in the current view.
class UpdateEffectOrConditionCommand : public TimelineUndoCommand
{
public:
    enum class Kind { IOP, AGENTONOFF, MAPPING, SERVICE, VALUE_CONDITION, AGENT_CONDITION };

    // `changes` holds the fields to write ("agent", "io", "value", "on", "input", "otherAgent",
    // "otherOutput", "service", "argumentValues", "output", "operator", "shallBeStarted").
    UpdateEffectOrConditionCommand(Kind kind, qint64 eventOrderId, qint64 order, const QVariantMap& changes,
                                   QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    QObject* _find() const;

    Kind _kind;
    qint64 _eventOrderId;
    qint64 _order;
    QVariantMap _changes;
    QVariantMap _before;
};

class UpdateIOPEffectCommand : public UpdateEffectOrConditionCommand
{
public:
    UpdateIOPEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName, const QString& ioName,
                           const QVariant& value, QUndoCommand* parent = nullptr);
};

class UpdateAgentOnOffEffectCommand : public UpdateEffectOrConditionCommand
{
public:
    UpdateAgentOnOffEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName, bool on,
                                  QUndoCommand* parent = nullptr);
};

class UpdateMappingEffectCommand : public UpdateEffectOrConditionCommand
{
public:
    UpdateMappingEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName, const QString& inputName,
                               const QString& otherAgentName, const QString& otherOutputName, bool on,
                               QUndoCommand* parent = nullptr);
};

class UpdateServiceEffectCommand : public UpdateEffectOrConditionCommand
{
public:
    UpdateServiceEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName, const QString& serviceName,
                               const QList<QVariant>& argumentValues, QUndoCommand* parent = nullptr);
};

class UpdateValueConditionCommand : public UpdateEffectOrConditionCommand
{
public:
    UpdateValueConditionCommand(qint64 eventOrderId, qint64 order, const QString& agentName, const QString& outputName,
                                Operator::Value valueOperator, const QVariant& value, QUndoCommand* parent = nullptr);
};

class UpdateAgentConditionCommand : public UpdateEffectOrConditionCommand
{
public:
    UpdateAgentConditionCommand(qint64 eventOrderId, qint64 order, const QString& agentName, bool shallBeStarted,
                                QUndoCommand* parent = nullptr);
};

// --- Timelines and triggering -----------------------------------------------------------------

class CreateEmptyTimelineCommand : public TimelineUndoCommand
{
public:
    explicit CreateEmptyTimelineCommand(const QString& name, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    QString _name;
    qint64 _createdOrderId = -1;
};

class DuplicateTimelineCommand : public TimelineUndoCommand
{
public:
    explicit DuplicateTimelineCommand(qint64 timelineOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    qint64 _copyOrderId = -1;
};

class RenameTimelineCommand : public TimelineUndoCommand
{
public:
    RenameTimelineCommand(qint64 timelineOrderId, const QString& newName, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    QString _oldName;
    QString _newName;
};

class DeleteTimelineCommand : public TimelineUndoCommand
{
public:
    explicit DeleteTimelineCommand(qint64 timelineOrderId, QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _timelineOrderId;
    QJsonObject _json;
    // Place in the list of timelines: undo puts it back there.
    qsizetype _index = -1;
};

class UpdateTriggeringTemporalityCommand : public TimelineUndoCommand
{
public:
    UpdateTriggeringTemporalityCommand(qint64 eventOrderId, Temporality::Value temporality,
                                       QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    Temporality::Value _newTemporality;
    // The seven settings as redo found them.
    Temporality::Value _temporality = Temporality::Value(0);
    qint64 _duration = 0;
    bool _random = false;
    qint64 _randomMin = 0;
    qint64 _randomMax = 0;
    bool _repeat = false;
    qint64 _repeatInterval = 0;
};

// One setting of a triggering, by its property name ("duration", "random", "randomMin",
// "randomMax", "repeat", "repeatInterval").
class UpdateTriggeringSettingCommand : public TimelineUndoCommand
{
public:
    UpdateTriggeringSettingCommand(qint64 eventOrderId, const char* setting, const QVariant& value,
                                   QUndoCommand* parent = nullptr);

protected:
    void _redoStep() override;
    void _undoStep() override;

private:
    qint64 _eventOrderId;
    const char* _setting;
    QVariant _newValue;
    QVariant _oldValue;
};

#define ARBELO_TRIGGERING_SETTING_COMMAND(ClassName, setting, Type)                                 \
    class ClassName : public UpdateTriggeringSettingCommand                                        \
    {                                                                                              \
    public:                                                                                        \
        ClassName(qint64 eventOrderId, Type value, QUndoCommand* parent = nullptr)                 \
            : UpdateTriggeringSettingCommand(eventOrderId, setting, QVariant::fromValue(value), parent) \
        {                                                                                          \
        }                                                                                          \
    };

ARBELO_TRIGGERING_SETTING_COMMAND(UpdateTriggeringDurationCommand, "duration", qint64)
ARBELO_TRIGGERING_SETTING_COMMAND(UpdateTriggeringRandomCommand, "random", bool)
ARBELO_TRIGGERING_SETTING_COMMAND(UpdateTriggeringRandomMinCommand, "randomMin", qint64)
ARBELO_TRIGGERING_SETTING_COMMAND(UpdateTriggeringRandomMaxCommand, "randomMax", qint64)
ARBELO_TRIGGERING_SETTING_COMMAND(UpdateTriggeringRepeatCommand, "repeat", bool)
ARBELO_TRIGGERING_SETTING_COMMAND(UpdateTriggeringRepeatIntervalCommand, "repeatInterval", qint64)
