#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include "document/system/systemviewbaseinstancecontroller.h"

class EncounteredAgentInfo;
class SystemDocument;
class SystemViewClassInstance;

// What a class plug-in attaches to its instances: a controller owned by its class instance (which
// deletes it). This base answers like an instance without special needs; plug-ins override what
// they handle (minimum height, launching, start requests, fallback IOs for saved links, data).
class SystemViewClassInstanceController : public SystemViewBaseInstanceController
{
    Q_OBJECT
    Q_PROPERTY(bool canBeLaunched READ canBeLaunched NOTIFY canBeLaunchedChanged)

public:
    SystemViewClassInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                      QObject* parent = nullptr);
    ~SystemViewClassInstanceController() override;

    SystemViewClassInstance* instance() const { return _instance; }
    // The instance's document; null once the document is destroyed.
    SystemDocument* document() const { return _document; }
    // The minimum height the controller asks for, read when definesMinimumHeight() is true.
    double minimumHeight() const { return _minimumHeight; }
    // Stores and announces a new minimum height (nearly equal values are the same).
    void setminimumHeight(double value);

    // The virtual operations, in the order plug-ins built apart rely on.
    virtual void updateFromData(const QJsonObject& data, bool isSettingUp);
    virtual QJsonObject exportData() const { return {}; }
    virtual bool canBeLaunched() const { return false; }
    // Starts every encountered agent of the instance (the base asks the instance).
    virtual void turnOn();
    // Starts one encountered agent (the base makes the instance request it).
    virtual void turnOn(EncounteredAgentInfo* info);
    // Whether the controller supplies the instance's minimum height.
    virtual bool definesMinimumHeight() const = 0;
    // The IO a link names that the instance lacks (the base has none to give).
    virtual SystemViewBaseIO* fallbackMissingInput(const QString& name);
    virtual SystemViewBaseIO* fallbackMissingOutput(const QString& name);
    virtual bool acceptsLinksOn(SystemViewBaseIO* io) const;
    virtual void onAllLinksReady() {}
    // Files dropped on the instance (the base ignores them).
    virtual void openUrls(const QList<QUrl>& urls) { Q_UNUSED(urls) }
    // Options of the agent's command line whose values are secret besides those that
    // ArbeloUtils::maskedCommandLine's rule finds (short forms such as "-s"): documents keep them masked.
    virtual QStringList secretOptions() const { return {}; }

Q_SIGNALS:
    void minimumHeightChanged();
    void instanceChanged();
    void documentChanged();
    void canBeLaunchedChanged();

private Q_SLOTS:
    void _onInstanceDestroyed();
    void _onDocumentDestroyed();

private:
    double _minimumHeight = 0;
    SystemDocument* _document;
    SystemViewClassInstance* _instance;
};
