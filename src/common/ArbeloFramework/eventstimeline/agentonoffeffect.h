/*
 * Declares a timeline effect that switches agents on or off, its target given as an agent name or
 * as a view instance, with conversion to and from JSON; loadFrom() also takes a list for errors.
 */
#pragma once

#include "eventstimeline/effect.h"

// Starts every encountered agent of an instance, or stops its running agents ("STOP_PEER").
class AgentOnOffEffect : public Effect
{
    Q_OBJECT

    ZK_QML_PROPERTY(SystemViewClassInstance*, instance)
    ZK_CPP_PROPERTY(QString, agentName)
    ZK_QML_PROPERTY(bool, on)

public:
    AgentOnOffEffect(const QString& agentName, bool on, QObject* parent = nullptr);
    AgentOnOffEffect(SystemViewClassInstance* instance, bool on, QObject* parent = nullptr);

    static AgentOnOffEffect* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    QJsonObject exportToJson() const override;

public Q_SLOTS:
    void apply() override;

private Q_SLOTS:
    void _updateShortLabel();
};
