#pragma once

#include <QPointer>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "toolcommon.h"
#include "document/system/systemviewinternalagentconfig.h"

#include "document/system/script.h"
class SystemDocument;

// A launch configuration of the script tool, registered for QML only.
class OmbAgentConfig : public SystemViewInternalAgentConfig
{
    Q_OBJECT

public:
    using SystemViewInternalAgentConfig::SystemViewInternalAgentConfig;
};

// Binds a tool instance to a script of the library: "run" starts it, "stop" stops it, "finished"
// fires when its process ends. Scripts run only for a document whose scripts the user allowed
// (`setScriptsAllowed`): a document received from someone else cannot start programs on its own
// as soon as a value reaches one of its script tools.
class OmbInstanceController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(Script* script READ script NOTIFY scriptChanged)
    Q_PROPERTY(SystemViewIO* runInput READ runInput WRITE setrunInput NOTIFY runInputChanged)
    Q_PROPERTY(SystemViewIO* stopInput READ stopInput WRITE setstopInput NOTIFY stopInputChanged)
    Q_PROPERTY(SystemViewIO* finishedOutput READ finishedOutput WRITE setfinishedOutput NOTIFY finishedOutputChanged)

public:
    static const QString JSON_KEY_SCRIPT_UUID;

    explicit OmbInstanceController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~OmbInstanceController() override;

    Script* script() const { return _script; }
    void setscript(Script* script);
    SystemViewIO* runInput() const { return _runInput; }
    void setrunInput(SystemViewIO* io) { ToolCommon::holdWatched(this, _runInput, io, &OmbInstanceController::runInputChanged); }
    SystemViewIO* stopInput() const { return _stopInput; }
    void setstopInput(SystemViewIO* io) { ToolCommon::holdWatched(this, _stopInput, io, &OmbInstanceController::stopInputChanged); }
    SystemViewIO* finishedOutput() const { return _finishedOutput; }
    void setfinishedOutput(SystemViewIO* io)
    {
        ToolCommon::holdWatched(this, _finishedOutput, io, &OmbInstanceController::finishedOutputChanged);
    }

    // Whether the script tools of that document may start their scripts (false until allowed).
    static bool scriptsAllowed(const SystemDocument* document);
    static void setScriptsAllowed(SystemDocument* document, bool allowed);

    void updateFromData(const QJsonObject& data, bool settingUp) override;

Q_SIGNALS:
    void scriptChanged();
    void runInputChanged();
    void stopInputChanged();
    void finishedOutputChanged();

private Q_SLOTS:
    void _runScript();
    void _stopScript();
    void _scriptFinished();
    void _onScriptDestroyed();

private:
    QPointer<Script> _script;
    QList<QMetaObject::Connection> _scriptConnections;
    QPointer<SystemViewIO> _runInput;
    QPointer<SystemViewIO> _stopInput;
    QPointer<SystemViewIO> _finishedOutput;
};
