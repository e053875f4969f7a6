#pragma once

#include "base/ZkSortFilterProxyModel.h"
#include "eventstimeline/effect.h"

// Adds or removes the mapping from an output of `otherInstance` to an input of `instance`, as a
// link of the current system view.
class MappingEffect : public Effect
{
    Q_OBJECT

    ZK_QML_PROPERTY(SystemViewClassInstance*, instance)
    ZK_QML_PROPERTY(QString, agentName)
    ZK_QML_PROPERTY(SystemViewBaseIO*, input)
    ZK_QML_PROPERTY(QString, inputName)
    ZK_QML_PROPERTY(SystemViewClassInstance*, otherInstance)
    ZK_QML_PROPERTY(QString, otherAgentName)
    ZK_QML_PROPERTY(SystemViewBaseIO*, otherOutput)
    ZK_QML_PROPERTY(QString, otherOutputName)
    ZK_QML_PROPERTY(bool, on)

public:
    MappingEffect(const QString& agentName, const QString& inputName, const QString& otherAgentName,
                  const QString& otherOutputName, bool on, QObject* parent = nullptr);
    MappingEffect(SystemViewClassInstance* instance, SystemViewBaseIO* input, SystemViewClassInstance* otherInstance,
                  SystemViewBaseIO* otherOutput, bool on, QObject* parent = nullptr);

    static MappingEffect* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    QJsonObject exportToJson() const override;

Q_SIGNALS:
    // Emitted by apply(); reaches _createMapping on the GUI thread (queued from another thread).
    void createMappingRequest(bool map);

public Q_SLOTS:
    void apply() override;

private Q_SLOTS:
    void _updateShortLabel();
    void _createMapping(bool map);

private:
    void _init();
};

// A list of agent instances without one chosen instance (the mapping effect's editor). Choosing
// another instance filters the rows again at once.
class MappingEffectAgentSortFilter : public ZkSortFilterProxyModel
{
    Q_OBJECT

    Q_PROPERTY(SystemViewClassInstance* instanceToFilter READ instanceToFilter WRITE setinstanceToFilter NOTIFY
                   instanceToFilterChanged)
    ZK_CPP_CUSTOM_PROPERTY(SystemViewClassInstance*, instanceToFilter)

public:
    explicit MappingEffectAgentSortFilter(QObject* parent = nullptr);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
};
