#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include "document/jsondocumenterror.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "eventstimeline/timelineenums.h"
#include "properties/ZkPropertyHelpers.h"

// One action of an event: write an input, start or stop an agent, add or remove a mapping, call
// a service. An effect names the agent instances, IOs and services it acts on and keeps a pointer
// beside each name, bound by name in the current system view and cleared when the object goes;
// the name is what is saved. An effect whose references are not all bound is invalid: it shows
// "Invalid effect" and applying it does nothing.
class Effect : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(EffectType::Value, type)
    ZK_QML_PROPERTY(QString, shortLabel)
    // Place of the effect in its event, from 1; also its identity within the event.
    ZK_QML_PROPERTY(qint64, order)
    ZK_QML_PROPERTY(bool, inEditionMode)
    ZK_QML_PROPERTY(bool, isValid)

public:
    explicit Effect(QObject* parent = nullptr);

    static QString INVALID_SHORT_LABEL();

    virtual QJsonObject exportToJson() const = 0;

    // Whispers one message of text frames to a peer; logs a failure. Any thread.
    static void whisperFrames(const QString& peerUuid, const QStringList& frames);

    // Reads an effect of the kind its "type" names; null without "type" or for an unknown kind.
    static Effect* loadAnyFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);

public Q_SLOTS:
    virtual void apply();

protected:
    // Sets validity and label: the label when `valid`, "Invalid effect" otherwise.
    void _setLabel(bool valid, const QString& label);
};

// Writes a value into an input of an agent instance (a "SET_INPUT" whisper to each of its
// running agents).
class IOPEffect : public Effect
{
    Q_OBJECT

    ZK_QML_PROPERTY(SystemViewClassInstance*, instance)
    ZK_CPP_PROPERTY(QString, agentName)
    ZK_QML_PROPERTY(SystemViewBaseIO*, io)
    ZK_CPP_PROPERTY(QString, ioName)
    // Name of the input's value type as read from JSON (used while `io` is unbound).
    ZK_CPP_PROPERTY(QString, ioValueType)
    // A data value is held as hexadecimal text.
    ZK_QML_PROPERTY(QVariant, value)

public:
    IOPEffect(const QString& agentName, const QString& ioName, const QVariant& value, QObject* parent = nullptr);
    IOPEffect(SystemViewClassInstance* instance, SystemViewBaseIO* io, const QVariant& value,
              QObject* parent = nullptr);

    static IOPEffect* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    QJsonObject exportToJson() const override;
    // The value as the agent is sent it: a data value's hexadecimal digits without the line
    // breaks it may be typed with.
    QString writtenText() const;

public Q_SLOTS:
    void apply() override;

private Q_SLOTS:
    void _updateShortLabel();
};
