/*
 * Builds events, edits their effects and conditions, saves and loads them as JSON, and runs them.
 * Effects and conditions follow one scheme: an item made through the typed add methods gets the
 * next free number and goes to the end, while one read from JSON keeps its own number and pushes
 * later ones up. Removal closes the gap again, so list position and number stay in step. Changes
 * to the triggering are relayed as a single signal, on which the instances placed on a timeline
 * drop their planned executions. Running applies the effects without looking at the conditions, so
 * the caller checks those first.
 */
#include "eventstimeline/event.h"

#include <QJsonArray>
#include <QQmlEngine>

#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/condition.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"
#include "eventstimeline/timelinejson.h"

const QString Event::DATA_KEY_EVENT_IDENTITY = QStringLiteral("event");

AbstractTimelineItem::AbstractTimelineItem(const QString& name, qint64 orderId, TimelineItemType::Value type,
                                           QObject* parent)
    : QObject(parent)
{
    _type = type;
    _name = name;
    _orderId = orderId;
    // Without this the QML engine could take ownership of a parentless item handed to it by an
    // invokable method, and garbage-collect it while C++ still points at it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

// --- Triggering -------------------------------------------------------------------------------

Triggering::Triggering(QObject* parent)
    : QObject(parent)
{
    _temporality = Temporality::IMMEDIATE;
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QJsonObject Triggering::exportToJson() const
{
    QJsonObject json;
    // Written as a text key rather than a number: loadFrom() reads it back with toString().
    json.insert(QStringLiteral("temporality"), timelineEnumKey<Temporality>(_temporality));
    json.insert(QStringLiteral("duration"), _duration);
    json.insert(QStringLiteral("random"), _random);
    json.insert(QStringLiteral("randomMin"), _randomMin);
    json.insert(QStringLiteral("randomMax"), _randomMax);
    json.insert(QStringLiteral("repeat"), _repeat);
    json.insert(QStringLiteral("repeatInterval"), _repeatInterval);
    return json;
}

// The result has no parent, so it belongs to the caller; Event::loadFrom() passes it on to the new
// event, which deletes it.
Triggering* Triggering::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    auto* triggering = new Triggering();
    if (json.contains(QStringLiteral("temporality"))) {
        triggering->settemporality(
            Temporality::Value(timelineEnumFromKey<Temporality>(json.value(QStringLiteral("temporality")).toString())));
    }
    // A missing key leaves the default of the new triggering alone; a key that is present goes
    // through the setter, with 0 given as the fallback value.
    const auto readInteger = [&json](const char* key, auto setter) {
        const QString k = QString::fromLatin1(key);
        if (json.contains(k)) {
            setter(TimelineJson::integer(json.value(k), 0));
        }
    };
    readInteger("duration", [triggering](qint64 v) { triggering->setduration(v); });
    readInteger("randomMin", [triggering](qint64 v) { triggering->setrandomMin(v); });
    readInteger("randomMax", [triggering](qint64 v) { triggering->setrandomMax(v); });
    readInteger("repeatInterval", [triggering](qint64 v) { triggering->setrepeatInterval(v); });
    // A present value that is not a boolean reads as false, whereas a missing key keeps the
    // default.
    if (json.contains(QStringLiteral("random"))) {
        triggering->setrandom(json.value(QStringLiteral("random")).toBool(false));
    }
    if (json.contains(QStringLiteral("repeat"))) {
        triggering->setrepeat(json.value(QStringLiteral("repeat")).toBool(false));
    }
    return triggering;
}

// --- Event ------------------------------------------------------------------------------------

Event::Event(const QString& name, qint64 orderId, Triggering* triggering, QObject* parent)
    : AbstractTimelineItem(name, orderId, TimelineItemType::EVENT, parent)
{
    // The triggering gets no parent here; the destructor deletes it.
    _triggering = triggering ? triggering : new Triggering();
    // Covers a triggering deleted from elsewhere: the pointer is then cleared instead of dangling,
    // which is why the methods below test it before use.
    connect(_triggering, &QObject::destroyed, this, &Event::_ontriggeringDestroyed);
    // Every field ends in the same signal, so a listener such as EventInstance needs one
    // connection to learn that its planned times are out of date. A field added to Triggering has
    // to be connected here too.
    connect(_triggering, &Triggering::temporalityChanged, this, &Event::triggeringUpdated);
    connect(_triggering, &Triggering::durationChanged, this, &Event::triggeringUpdated);
    connect(_triggering, &Triggering::randomChanged, this, &Event::triggeringUpdated);
    connect(_triggering, &Triggering::randomMinChanged, this, &Event::triggeringUpdated);
    connect(_triggering, &Triggering::randomMaxChanged, this, &Event::triggeringUpdated);
    connect(_triggering, &Triggering::repeatChanged, this, &Event::triggeringUpdated);
    connect(_triggering, &Triggering::repeatIntervalChanged, this, &Event::triggeringUpdated);
    connect(&_conditions, &AbstractZkCustomItemListModel::countChanged, this, &Event::hasConditionsChanged);
    connect(this, &AbstractTimelineItem::orderIdChanged, this, &Event::_updateData);
    // The base constructor set the order id before the connection above existed, so the first
    // value has to be computed by hand.
    _updateData();
}

Event::~Event()
{
    _effects.deleteAllItems();
    _conditions.deleteAllItems();
    _freeExecutions.deleteAllItems();
    if (_triggering) {
        // Cut first, otherwise the delete would call _ontriggeringDestroyed() and emit
        // triggeringChanged() from an event that is being destroyed.
        disconnect(_triggering, nullptr, this, nullptr);
        delete _triggering;
    }
}

void Event::_ontriggeringDestroyed(QObject*)
{
    _triggering = nullptr;
    Q_EMIT triggeringChanged();
}

void Event::_updateData()
{
    // For an event with order id 7 this gives {"event": 7}. It is rebuilt whenever the order id
    // changes.
    setdata(QJsonObject{{DATA_KEY_EVENT_IDENTITY, orderId()}});
}

QJsonObject Event::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), name());
    json.insert(QStringLiteral("orderId"), orderId());
    // Null once the triggering was deleted from outside; the key is then left out, and loading
    // such JSON gives the event a default triggering.
    if (_triggering) {
        json.insert(QStringLiteral("triggering"), _triggering->exportToJson());
    }
    QJsonArray effects;
    // The array keeps the list order, which is also the order in which run() applies the effects.
    for (Effect* effect : _effects.toList()) {
        if (effect) {
            effects.append(effect->exportToJson());
        }
    }
    json.insert(QStringLiteral("effects"), effects);
    QJsonArray conditions;
    for (Condition* condition : _conditions.toList()) {
        if (condition) {
            conditions.append(condition->exportToJson());
        }
    }
    json.insert(QStringLiteral("conditions"), conditions);
    return json;
}

// Returns an event without a parent, owned by the caller. Array entries that are not objects, or
// that cannot be loaded, are skipped, so one bad entry does not cost the whole event.
Event* Event::loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    const QString name = json.value(QStringLiteral("name")).toString();
    const qint64 orderId = TimelineJson::integer(json, QStringLiteral("orderId"), 0, -1);
    Triggering* triggering = nullptr;
    if (json.contains(QStringLiteral("triggering"))) {
        triggering = Triggering::loadFrom(json.value(QStringLiteral("triggering")).toObject(), errors);
    }
    QList<Effect*> effects;
    for (const QJsonValue& value : json.value(QStringLiteral("effects")).toArray()) {
        if (value.isObject()) {
            if (Effect* effect = Effect::loadAnyFrom(value.toObject(), errors)) {
                effects.append(effect);
            }
        }
    }
    QList<Condition*> conditions;
    for (const QJsonValue& value : json.value(QStringLiteral("conditions")).toArray()) {
        if (value.isObject()) {
            if (Condition* condition = Condition::loadAnyFrom(value.toObject(), errors)) {
                conditions.append(condition);
            }
        }
    }
    auto* event = new Event(name, orderId, triggering);
    // Rows follow the saved arrays as they are; nothing is sorted or renumbered by `order` here.
    event->_effects.appendRows(effects);
    if (!conditions.isEmpty()) {
        event->_conditions.appendRows(conditions);
    }
    return event;
}

// --- Effects ----------------------------------------------------------------------------------

qint64 Event::_nextEffectId() const
{
    // Starting from 0 makes the first id 1, which leaves 0 free as the "nothing added" result.
    // Gaps are not filled: orders 1, 2 and 5 give 6.
    qint64 highest = 0;
    for (Effect* effect : _effects.toList()) {
        if (effect) {
            highest = std::max(highest, effect->order());
        }
    }
    return highest + 1;
}

// Takes over the effect and numbers it after all the others, so appending keeps the list sorted.
// The order is set before the append so that views of the model see the new row already numbered.
qint64 Event::_addCreatedEffect(Effect* effect)
{
    if (!effect) {
        return 0;
    }
    effect->setorder(_nextEffectId());
    // Stays set until closeAllEffectsInEditionMode(); effects added from JSON do not get it.
    effect->setinEditionMode(true);
    _effects.appendRow(effect);
    return effect->order();
}

qint64 Event::addIOPEffect(SystemViewClassInstance* instance, SystemViewBaseIO* io, const QVariant& value)
{
    return _addCreatedEffect(new IOPEffect(instance, io, value));
}

qint64 Event::addAgentOnOffEffect(SystemViewClassInstance* instance, bool on)
{
    return _addCreatedEffect(new AgentOnOffEffect(instance, on));
}

qint64 Event::addMappingEffect(SystemViewClassInstance* instance, SystemViewBaseIO* input,
                               SystemViewClassInstance* otherInstance, SystemViewBaseIO* otherOutput, bool on)
{
    return _addCreatedEffect(new MappingEffect(instance, input, otherInstance, otherOutput, on));
}

qint64 Event::addServiceEffect(SystemViewClassInstance* instance, SystemViewService* service,
                               const QList<ServiceEffectArgument*>& arguments)
{
    return _addCreatedEffect(new ServiceEffect(instance, service, arguments));
}

// The items of `list` whose order is `order` or more move up by one; returns the row before which
// an item of that order belongs, so that the list stays in the order of `order` (the event applies
// its effects in list order).
template <typename T>
static int shiftUpFrom(ZkCustomItemListModel<T>& list, qint64 order)
{
    // Inserting at order 2 into 1, 2, 3 turns them into 1, 3, 4 and returns row 1, where the new
    // item fits.
    int row = -1;
    const QList<T*> items = list.toList();
    for (int i = 0; i < items.size(); ++i) {
        T* item = items.at(i);
        if (item && item->order() >= order) {
            item->setorder(item->order() + 1);
            // Only the first match counts: in a sorted list the new item belongs right before it.
            if (row < 0) {
                row = i;
            }
        }
    }
    // Nothing had to move, so the item goes to the end; for an empty list that is row 0.
    return row < 0 ? int(items.size()) : row;
}

// Removing order 2 from 1, 2, 3 leaves 1, 2. An order that is not in the list changes nothing.
template <typename T>
static void removeAndShiftDown(ZkCustomItemListModel<T>& list, qint64 order)
{
    T* found = nullptr;
    for (T* item : list.toList()) {
        if (item && item->order() == order) {
            found = item;
            break;
        }
    }
    if (!found) {
        return;
    }
    // The strict comparison leaves the item to be removed untouched.
    for (T* item : list.toList()) {
        if (item && item->order() > order) {
            item->setorder(item->order() - 1);
        }
    }
    // Taken out of the model before the delete, so that the model does not hold a pointer to a
    // freed item.
    list.remove(found);
    delete found;
}

// Keeps the order read from the JSON, which puts a removed effect back where it was. Load errors
// are collected only locally; the caller sees just the 0.
qint64 Event::addEffect(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    Effect* effect = Effect::loadAnyFrom(json, errors);
    if (!effect) {
        return 0;
    }
    // Must run before the insertion, or the new effect would be shifted along with the others.
    const int row = shiftUpFrom(_effects, effect->order());
    _effects.insertRow(row, effect);
    return effect->order();
}

Effect* Event::getEffect(qint64 id) const
{
    for (Effect* effect : _effects.toList()) {
        if (effect && effect->order() == id) {
            return effect;
        }
    }
    return nullptr;
}

void Event::removeEffect(qint64 id)
{
    removeAndShiftDown(_effects, id);
}

void Event::closeAllEffectsInEditionMode()
{
    for (Effect* effect : _effects.toList()) {
        if (effect) {
            effect->setinEditionMode(false);
        }
    }
}

// --- Conditions -------------------------------------------------------------------------------

qint64 Event::_nextConditionId() const
{
    qint64 highest = 0;
    for (Condition* condition : _conditions.toList()) {
        if (condition) {
            highest = std::max(highest, condition->order());
        }
    }
    return highest + 1;
}

qint64 Event::_addCreatedCondition(Condition* condition)
{
    if (!condition) {
        return 0;
    }
    // Same scheme as for effects, with a numbering of its own: effect 1 and condition 1 can exist
    // side by side.
    condition->setorder(_nextConditionId());
    condition->setinEditionMode(true);
    _conditions.appendRow(condition);
    return condition->order();
}

qint64 Event::addValueCondition(SystemViewClassInstance* instance, SystemViewBaseIO* output,
                                Operator::Value valueOperator, const QVariant& value)
{
    return _addCreatedCondition(new ValueCondition(instance, output, valueOperator, value));
}

qint64 Event::addAgentCondition(SystemViewClassInstance* instance, bool shallBeStarted)
{
    return _addCreatedCondition(new AgentCondition(instance, shallBeStarted));
}

qint64 Event::addCondition(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    Condition* condition = Condition::loadAnyFrom(json, errors);
    if (!condition) {
        return 0;
    }
    // Room is made first, as in addEffect(), so that the loaded condition keeps its saved order.
    const int row = shiftUpFrom(_conditions, condition->order());
    _conditions.insertRow(row, condition);
    return condition->order();
}

Condition* Event::getCondition(qint64 order) const
{
    for (Condition* condition : _conditions.toList()) {
        if (condition && condition->order() == order) {
            return condition;
        }
    }
    return nullptr;
}

void Event::removeCondition(qint64 order)
{
    removeAndShiftDown(_conditions, order);
}

void Event::closeAllConditionsInEditionMode()
{
    for (Condition* condition : _conditions.toList()) {
        if (condition) {
            condition->setinEditionMode(false);
        }
    }
}

// Conditions are not tested here; EventInstance::verifyConditions() does that. justRan() comes
// after the last effect was applied, and also when there are no effects.
void Event::run()
{
    for (Effect* effect : _effects.toList()) {
        if (effect) {
            effect->apply();
        }
    }
    Q_EMIT justRan();
}

// --- Free executions --------------------------------------------------------------------------

void Event::addFreeExecution(qint64 time)
{
    // Recorded as executed from the start, since the run was made by hand; planned executions
    // begin as NOMINAL in EventInstance.
    _freeExecutions.appendRow(new EventExecution(time, EventExecutionState::EXECUTED));
}

// With runs at 100, 250 and 400, a time of 250 keeps only the one at 100. The limit itself is
// included.
void Event::clearFreeExecutions(qint64 time)
{
    if (time == 0) {
        _freeExecutions.deleteAllItems();
        return;
    }
    for (EventExecution* execution : _freeExecutions.toList()) {
        if (execution && execution->time() >= time) {
            // Out of the model first, then freed, as in removeAndShiftDown().
            _freeExecutions.remove(execution);
            delete execution;
        }
    }
}
