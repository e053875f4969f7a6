/*
 * Carries out the actions of an event and converts them, and the values they hold, to JSON.
 * Loading dispatches on "type"; the effects written out here start with names only, do nothing
 * until their pointers are bound, and are saved under those names meanwhile. When applied, they
 * walk the running agents of the instance and whisper a text message to the peers behind them,
 * except that switching an agent on is left to the instance itself. The value conversion is shared
 * with the conditions, so both save a typed value in the same form.
 */
#include "eventstimeline/effect.h"

#include <QJsonArray>
#include <QQmlEngine>
#include <QtDebug>

#include <czmq.h>
#include <ruvidevi.h>

#include "document/system/runningagentinfo.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"
#include "eventstimeline/timelinejson.h"
#include "global/host.h"
#include "global/ioenums.h"

// The named type decides the result, not the variant's own: the text "12" under the integer type
// is saved as the number 12. Data is held as hexadecimal text but saved as base64, so "4869"
// becomes the bytes 48 69 and then "SGk=". A type without a case here, such as an impulsion, gives
// null.
QJsonValue TimelineJson::typedValue(const QVariant& value, const QString& valueTypeName)
{
    switch (IOValueType::enumFromString(valueTypeName)) {
    case IOValueType::INTEGER:
        return value.toLongLong();
    case IOValueType::DOUBLE:
        return value.toDouble();
    case IOValueType::STRING:
        return value.toString();
    case IOValueType::BOOL:
        return value.toBool();
    case IOValueType::DATA:
        return QString::fromLatin1(bytesOfHexText(value.toString()).toBase64());
    default:
        return QJsonValue::Null;
    }
}

QJsonValue TimelineJson::storedValueToJson(const QVariant& value, const QString& valueTypeName)
{
    if (IOValueType::enumFromString(valueTypeName) != IOValueType::UNKNOWN) {
        return TimelineJson::typedValue(value, valueTypeName);
    }
    // With no type name to go by, the variant's own type picks the JSON kind. The listed number
    // types go through double, and a variant of another kind, an unset one included, becomes null.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return QJsonValue::Null;
    }
}

// The list must hold at least one frame, since the failure log reads the first. Frames are passed
// as C strings, so a frame's text ends at its first NUL character.
void Effect::whisperFrames(const QString& peerUuid, const QStringList& frames)
{
    zmsg_t* msg = zmsg_new();
    for (const QString& frame : frames) {
        // zmsg_addstr copies the text, so the temporary UTF-8 buffer may go at the end of the
        // statement.
        zmsg_addstr(msg, frame.toUtf8().constData());
    }
    if (omb_channel_whisper_zmsg(peerUuid.toUtf8().constData(), &msg) == OMB_FAILURE) {
        if (frames.size() == 1) {
            qCritical().noquote() << "Fail to send message" << frames.first() << "to peer" << peerUuid;
        } else {
            qCritical().noquote() << "Fail to send message" << frames.first() << "with" << frames.size()
                                  << "frames to peer" << peerUuid;
        }
    }
    // Runs after success and failure alike. zmsg_destroy accepts a pointer that is already null,
    // so a message the send has taken and cleared is not freed twice.
    zmsg_destroy(&msg);
}

// --- Effect -----------------------------------------------------------------------------------

Effect::Effect(QObject* parent)
    : QObject(parent)
{
    _type = EffectType::IOP;
    // Keeps the QML engine from deleting an effect that has no parent but is still held by C++.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QString Effect::INVALID_SHORT_LABEL()
{
    return tr("Invalid effect");
}

// Fallback for a kind that does not override it: it only logs, and no agent is contacted.
void Effect::apply()
{
    qDebug() << "Abstract event. Nothing to be done";
}

void Effect::_setLabel(bool valid, const QString& label)
{
    setisValid(valid);
    setshortLabel(valid ? label : INVALID_SHORT_LABEL());
}

// The loaders for inputs and for agents on/off return an object without a parent, which the caller
// then has to own.
Effect* Effect::loadAnyFrom(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    if (!json.contains(QStringLiteral("type"))) {
        return nullptr;
    }
    switch (timelineEnumFromKey<EffectType>(json.value(QStringLiteral("type")).toString())) {
    case EffectType::IOP:
        return IOPEffect::loadFrom(json, errors);
    case EffectType::SERVICE:
        return ServiceEffect::loadFrom(json, errors);
    case EffectType::MAPPING:
        return MappingEffect::loadFrom(json, errors);
    case EffectType::AGENTONOFF:
        return AgentOnOffEffect::loadFrom(json, errors);
    default:
        return nullptr;
    }
}

// --- Input value ------------------------------------------------------------------------------

IOPEffect::IOPEffect(const QString& agentName, const QString& ioName, const QVariant& value, QObject* parent)
    : Effect(parent)
{
    _agentName = agentName;
    _ioName = ioName;
    _value = value;
    settype(EffectType::IOP);
    // Neither pointer is bound yet, so the call at the end sets the label to "Invalid effect";
    // these connections replace it once both are.
    connect(this, &IOPEffect::instanceChanged, this, [this] { _updateShortLabel(); });
    connect(this, &IOPEffect::ioChanged, this, [this] { _updateShortLabel(); });
    connect(this, &IOPEffect::valueChanged, this, [this] { _updateShortLabel(); });
    _updateShortLabel();
}

IOPEffect::IOPEffect(SystemViewClassInstance* instance, SystemViewBaseIO* io, const QVariant& value, QObject* parent)
    : IOPEffect(instance ? instance->name() : QString(), io ? io->name() : QString(), value, parent)
{
    // The label stays invalid between these two setters, because it needs both pointers.
    setinstance(instance);
    setio(io);
}

void IOPEffect::_updateShortLabel()
{
    if (!_instance || !_io) {
        _setLabel(false, {});
        return;
    }
    QString label = _instance->name() + QLatin1Char('.') + _io->name();
    // Text goes between guillemets, so its ends stay visible: "pump.mode = « go »". An impulsion
    // shows only "pump.mode", and a number reads "pump.speed = 5".
    switch (_io->valueType()) {
    case IOValueType::STRING:
        label += QStringLiteral(" = « ") + _value.toString() + QStringLiteral(" »");
        break;
    case IOValueType::IMPULSION:
        break;
    default:
        label += QStringLiteral(" = ") + _value.toString();
        break;
    }
    _setLabel(true, label);
}

IOPEffect* IOPEffect::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    // Two spellings of each key are read, and the "io" one wins when both are present. The
    // contains test keeps an absent "io" from wiping the name read from "iop". Export writes the
    // "io" spelling only.
    QString ioName = json.value(QStringLiteral("iop")).toString();
    if (json.contains(QStringLiteral("io"))) {
        ioName = json.value(QStringLiteral("io")).toString();
    }
    QString valueType = json.value(QStringLiteral("iopValueType")).toString();
    if (json.contains(QStringLiteral("ioValueType"))) {
        valueType = json.value(QStringLiteral("ioValueType")).toString();
    }
    auto* effect = new IOPEffect(json.value(QStringLiteral("agent")).toString(), ioName,
                                 TimelineJson::storedValue(json.value(QStringLiteral("value")), valueType));
    // The constructor takes no type name, yet exportToJson and writtenText need one while no input
    // is bound.
    effect->setioValueType(valueType);
    effect->setorder(TimelineJson::integer(json.value(QStringLiteral("order")), 0));
    return effect;
}

QJsonObject IOPEffect::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("order"), order());
    json.insert(QStringLiteral("type"), timelineEnumKey<EffectType>(EffectType::IOP));
    json.insert(QStringLiteral("agent"), _instance ? _instance->name() : _agentName);
    json.insert(QStringLiteral("io"), _io ? _io->name() : _ioName);
    // One type name serves both the "ioValueType" entry and the conversion of the value, so the
    // two agree in the saved object.
    const QString valueType = _io ? timelineEnumKey<IOValueType>(_io->valueType()) : _ioValueType;
    json.insert(QStringLiteral("ioValueType"), valueType);
    json.insert(QStringLiteral("value"), _io ? TimelineJson::typedValue(_value, valueType)
                                             : TimelineJson::storedValueToJson(_value, valueType));
    return json;
}

void IOPEffect::apply()
{
    if (!_instance || !_io) {
        return;
    }
    // Taken once before the loop, so the agents all get the same text.
    const QString valueText = writtenText();
    const QString ioName = _io->name();
    for (RunningAgentInfo* info : _instance->getAllRunningAgentInfo()) {
        if (!info) {
            continue;
        }
        // An agent without a peer is logged and skipped; the others still get the value.
        if (!info->peer()) {
            qCritical() << "Cannot apply IOPEffect to an instance with a NULL peer. Skipping.";
            continue;
        }
        // The whisper reaches a peer, which may run several agents, so the last frame tells which
        // of them the input belongs to.
        whisperFrames(info->peer()->uuid(), {QStringLiteral("SET_INPUT"), ioName, valueText, info->agentUuid()});
    }
}

QString IOPEffect::writtenText() const
{
    const QString valueType = _io ? timelineEnumKey<IOValueType>(_io->valueType()) : _ioValueType;
    QString text = TimelineJson::valueText(_value);
    // Line breaks are dropped from data only; in a string they are part of the value. Digits typed
    // as "48", a line break and "69" are sent as "4869".
    if (IOValueType::enumFromString(valueType) == IOValueType::DATA) {
        text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    return text;
}

// --- Agent on/off -----------------------------------------------------------------------------

AgentOnOffEffect::AgentOnOffEffect(const QString& agentName, bool on, QObject* parent)
    : Effect(parent)
{
    _agentName = agentName;
    _on = on;
    settype(EffectType::AGENTONOFF);
    connect(this, &AgentOnOffEffect::instanceChanged, this, &AgentOnOffEffect::_updateShortLabel);
    connect(this, &AgentOnOffEffect::onChanged, this, &AgentOnOffEffect::_updateShortLabel);
    _updateShortLabel();
}

AgentOnOffEffect::AgentOnOffEffect(SystemViewClassInstance* instance, bool on, QObject* parent)
    : AgentOnOffEffect(instance ? instance->name() : QString(), on, parent)
{
    setinstance(instance);
}

void AgentOnOffEffect::_updateShortLabel()
{
    if (!_instance) {
        _setLabel(false, {});
        return;
    }
    _setLabel(true, tr("%1 -> %2").arg(_instance->name(), _on ? tr("ON") : tr("OFF")));
}

AgentOnOffEffect* AgentOnOffEffect::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    // A missing or non-boolean "on" loads as false, and the effect then stops the agent.
    auto* effect = new AgentOnOffEffect(json.value(QStringLiteral("agent")).toString(),
                                        json.value(QStringLiteral("on")).toBool(false));
    effect->setorder(TimelineJson::integer(json.value(QStringLiteral("order")), 0));
    return effect;
}

QJsonObject AgentOnOffEffect::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), timelineEnumKey<EffectType>(EffectType::AGENTONOFF));
    json.insert(QStringLiteral("order"), order());
    // The bound instance's current name wins over the loaded one, so a rename is saved.
    json.insert(QStringLiteral("agent"), _instance ? _instance->name() : _agentName);
    json.insert(QStringLiteral("on"), _on);
    return json;
}

void AgentOnOffEffect::apply()
{
    if (!_instance) {
        return;
    }
    // Starting cannot use the loop below, which covers only agents that already run; the instance
    // does it from the agents it has encountered.
    if (_on) {
        _instance->startAllEncounteredAgentInfos();
        return;
    }
    // The order ends whole processes: a recorder replaying the agent, or a proxy relaying it,
    // runs other agents and is not asked.
    for (RunningAgentInfo* info : _instance->getAllRunningAgentInfo()) {
        if (!info || info->isStandIn()) {
            continue;
        }
        if (!info->peer()) {
            qCritical() << "Cannot apply AgentOnOffEffect to an instance with a NULL peer. Skipping.";
            continue;
        }
        // The single frame carries no agent uuid, because the order is meant for the peer as a
        // whole.
        whisperFrames(info->peer()->uuid(), {QStringLiteral("STOP_PEER")});
    }
}
