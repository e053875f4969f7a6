/*
 * Lets impulsions in a system start and stop a script. The constructor creates the run and stop
 * inputs, whose writes call _runScript and _stopScript, and the finished output, which is written
 * when the script signals its end. The script itself is set by setscript, which updateFromData
 * calls after looking up a stored uuid in the library.
 */
#include "ombinstancecontroller.h"


#include "document/system/library.h"
#include "document/system/script.h"
#include "document/scriptpermission.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/networkconfiguration.h"
#include "toolcommon.h"

const QString OmbInstanceController::JSON_KEY_SCRIPT_UUID = QStringLiteral("uuid");

OmbInstanceController::OmbInstanceController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewToolInstanceController(instance, parent)
{
    setinstanceSize(256, 70);
    setinstanceMinimumSize(256, 70);
    _runInput = createInput(QStringLiteral("run"), IOValueType::IMPULSION, -1);
    if (_runInput) {
        connect(_runInput, &SystemViewBaseIO::written, this, &OmbInstanceController::_runScript);
        // Passes the input's destruction on as a change, so that whatever reads the property knows
        // to read it again.
        connect(_runInput, &QObject::destroyed, this, &OmbInstanceController::runInputChanged);
    }
    _stopInput = createInput(QStringLiteral("stop"), IOValueType::IMPULSION, -1);
    if (_stopInput) {
        connect(_stopInput, &SystemViewBaseIO::written, this, &OmbInstanceController::_stopScript);
        connect(_stopInput, &QObject::destroyed, this, &OmbInstanceController::stopInputChanged);
    }
    _finishedOutput = createOutput(QStringLiteral("finished"), IOValueType::IMPULSION, -1);
    if (_finishedOutput)
        connect(_finishedOutput, &QObject::destroyed, this, &OmbInstanceController::finishedOutputChanged);
}

OmbInstanceController::~OmbInstanceController()
{
    // The script is not owned here and may outlive the controller, so its signals are cut before
    // the rest is torn down.
    for (const auto& connection : std::as_const(_scriptConnections))
        disconnect(connection);
}

// The permission belongs to the document and not to one tool, so it holds for all the Omb
// instances in it.
bool OmbInstanceController::scriptsAllowed(const SystemDocument* document)
{
    return ScriptPermission::isAllowed(document);
}

void OmbInstanceController::setScriptsAllowed(SystemDocument* document, bool allowed)
{
    ScriptPermission::setAllowed(document, allowed);
}

// Null clears the script, and setting the same one again does nothing. The old connections go
// first; otherwise the former script would still trigger the finished output when it ends.
void OmbInstanceController::setscript(Script* script)
{
    if (script == _script)
        return;
    for (const auto& connection : std::as_const(_scriptConnections))
        disconnect(connection);
    _scriptConnections.clear();
    _script = script;
    if (script) {
        _scriptConnections << connect(script, &Script::scriptFinished, this, &OmbInstanceController::_scriptFinished)
                           << connect(script, &QObject::destroyed, this, &OmbInstanceController::_onScriptDestroyed);
    }
    Q_EMIT scriptChanged();
}

void OmbInstanceController::_onScriptDestroyed()
{
    // The connections ended with the script, so their handles are only forgotten.
    _scriptConnections.clear();
    Q_EMIT scriptChanged();
}

// Clears the current script first, so data whose uuid is missing, empty or unknown to the library
// leaves the tool without one.
void OmbInstanceController::updateFromData(const QJsonObject& data, bool settingUp)
{
    Q_UNUSED(settingUp)
    if (_script)
        setscript(nullptr);
    if (!data.contains(JSON_KEY_SCRIPT_UUID))
        return;
    const QString uuid = data.value(JSON_KEY_SCRIPT_UUID).toString();
    if (uuid.isEmpty())
        return;
    Library* library = SystemDocumentHandler::instance()->library();
    Script* found = library ? library->getScript(uuid) : nullptr;
    if (found)
        setscript(found);
    else
        qWarning() << "Script" << uuid << "does not exist";
}

void OmbInstanceController::_runScript()
{
    if (!_script)
        return;
    // Checked at each run and before anything is launched, so withdrawing the permission takes
    // effect at the next impulsion.
    if (!scriptsAllowed(SystemDocumentHandler::instance()->document())) {
        qWarning() << "Refused to run the script" << _script->name()
                   << ": the scripts of this document have not been allowed to run";
        return;
    }
    if (!NetworkConfiguration::instance()->isConnected()) {
        qWarning() << "Cannot run the script" << _script->name() << ". Arbelo is not connected.";
        return;
    }
    // A runner that does not start is the script's to report.
    if (_script->isRunnable())
        _script->launch();
}

// Needs neither the permission nor a connection, so a running script can still be stopped after
// either is lost.
void OmbInstanceController::_stopScript()
{
    if (_script && _script->isRunning())
        _script->stop();
}

void OmbInstanceController::_scriptFinished()
{
    ToolCommon::writeImpulsion(_finishedOutput);
}
