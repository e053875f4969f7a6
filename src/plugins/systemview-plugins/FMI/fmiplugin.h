// The FMU wrapper as an agent class of the editor: the folder of the unit in the command line.
#pragma once

#include "document/system/systemviewinternalagentcontroller.h"
#include "shippedagentplugin.h"

class FMIConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT
    Q_PROPERTY(QString pathToFMU READ pathToFMU NOTIFY pathToFMUChanged)

public:
    FMIConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
              QObject* parent = nullptr);
    QString pathToFMU() const { return _pathToFMU; }
    void setpathToFMU(const QString& path);
    // Applies an unpacked unit: reads its model name, refuses it when another agent of the
    // current view bears that name (agentAlreadyExists), else names the instance after the
    // model, drops the instance's agent IOs with their links and writes --path, all outside the
    // undo history (the document is marked changed).
    bool updateFMUPath(const QString& path);
    // The model name of the unit in that folder, empty when its description cannot be read.
    static QString modelName(const QString& folder);
    // Launchable only with a folder that holds the model description.
    bool canBeLaunched() const override;

Q_SIGNALS:
    void pathToFMUChanged();
    void agentAlreadyExists(const QString& agentName);

protected:
    void _loadSpecificCommandLineParameters() override;

private:
    // Names the instance after the model (refused when another agent of the current view bears
    // that name), dropping its agent IOs with their links when asked.
    bool _applyModelName(const QString& model, bool dropAgentIOs);

    QString _pathToFMU;
};

// The instance's agent IOs are kept under its "data" (inputs and outputs with their value types),
// so that links to them survive while the agent is not running.
class FMIInstanceController
    : public ReportingAgentController<SystemViewInternalAgentControllerWithUniqueCmdLine, FMIInstanceController>
{
    Q_OBJECT
    Q_PROPERTY(QString documentsFolder READ documentsFolder NOTIFY documentsFolderChanged)

public:
    FMIInstanceController(SystemDocument* document, SystemViewClassInstance* instance, QString executablePath);
    bool definesMinimumHeight() const override { return false; }
    void attachToArbelo() override { _initFromArbelo<FMIConfig>(); }
    QString documentsFolder() const { return _documentsFolder; }
    QString rememberedFMUPath() const { return _fmuPath; }

    // Whether the address is a local folder holding a model description.
    static bool canOpenFMUUrl(const QUrl& url);
    Q_INVOKABLE bool canOpenAllUrls(const QList<QUrl>& urls) const;
    Q_INVOKABLE bool canOpenAtLeastOneUrl(const QList<QUrl>& urls) const;
    // A dropped folder, applied to every command line of the instance (the item's drop area).
    Q_INVOKABLE void openUrls(const QList<QUrl>& urls) override;
    // A folder chosen or typed in the palette, as a local path (or a file URL) taken whole: a "#" or
    // a "?" in it is part of the name.
    Q_INVOKABLE void updateConfigFMUPath(SystemViewInternalAgentConfig* config, const QVariant& folder);

    QJsonObject exportData() const override;
    void updateFromData(const QJsonObject& data, bool isSettingUp) override;

private Q_SLOTS:
    void _onConfigChanged();

Q_SIGNALS:
    void agentStartFailed(const QString& program, const QString& reason);
    void documentsFolderChanged();

protected:
    SystemViewInternalAgentConfig* _createConfig(EncounteredAgentsOnHost* host,
                                                 EncounteredAgentInfo* agentInfo) override;

private:
    QString _documentsFolder;
    QString _fmuPath;
};

class FMIPlugin : public ShippedAgentClassPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0" FILE "fmiplug.json")

public:
    // (only an instance takes an FMU folder, dropped on it: the plug-in opens no dropped file)
    explicit FMIPlugin(QObject* parent = nullptr);

protected:
    SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                         SystemViewClassInstance* instance) override;
};
