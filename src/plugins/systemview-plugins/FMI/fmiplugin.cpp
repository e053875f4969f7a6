/*
 * Ties an agent instance to the folder of an unpacked FMU, stored as the --path option of the
 * agent's command line. A folder dropped or typed reaches FMIConfig::updateFMUPath, which reads
 * the model name, has the instance renamed and its agent IOs dropped, and only then writes the
 * path. In the other direction, reading the command line again refreshes the cached path. The
 * controller remembers a folder to hand it to a configuration that has none, and saves and
 * restores the agent IOs with the document.
 */
#include "fmiplugin.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>
#include <QUrl>

#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"

namespace {
const QString OPTION_PATH = QStringLiteral("--path");
const QString OPTION_PATH_SHORT = QStringLiteral("-p");
const QString MODEL_DESCRIPTION_FILE_NAME = QStringLiteral("modelDescription.xml");
} // namespace

FMIConfig::FMIConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host, EncounteredAgentInfo* agentInfo,
                     QObject* parent)
    : SystemViewInternalAgentConfig(instance, host, agentInfo, parent)
{
    AgentOptions::followCommandLine(this);
}

// Leaves the instance's name and IOs alone; updateFMUPath is the way in when those must follow the
// folder.
void FMIConfig::setpathToFMU(const QString& path)
{
    if (path == _pathToFMU)
        return;
    // The field is set before the command line is written: if that write leads to
    // _loadSpecificCommandLineParameters, an equal value is found there and the signals are not
    // emitted a second time.
    _pathToFMU = path;
    _updateConfigCommandLineNoUndoRedo(AgentOptions::write(commandLine(), OPTION_PATH, OPTION_PATH_SHORT, path));
    Q_EMIT pathToFMUChanged();
    Q_EMIT canBeLaunchedChanged();
}

QString FMIConfig::modelName(const QString& folder)
{
    QFile file(QDir(folder).filePath(MODEL_DESCRIPTION_FILE_NAME));
    // A model description is small; anything far larger is no unit of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return {};
    QDomDocument description(QStringLiteral("FMU"));
    if (!description.setContent(&file))
        return {};
    // updateFMUPath takes an empty result as a failure, so a readable description without the
    // attribute yields "NoName" instead. An attribute that is present but empty still comes back
    // empty and is refused.
    return description.documentElement().attribute(QStringLiteral("modelName"), QStringLiteral("NoName"));
}

bool FMIConfig::updateFMUPath(const QString& path)
{
    Q_ASSERT(instance());
    // Q_ASSERT vanishes in release builds, hence the second test.
    if (!instance())
        return false;
    QString folder = path;
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // The folder already applied changes nothing.
    if (path == _pathToFMU)
        return true;
    const QString model = modelName(folder);
    if (model.isEmpty())
        return false;
    // The name is settled before the path is written: when another agent already bears it, the old
    // folder, name and IOs all stay as they were.
    if (!_applyModelName(model, true))
        return false;
    setpathToFMU(folder);
    return true;
}

bool FMIConfig::_applyModelName(const QString& model, bool dropAgentIOs)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* current = handler->currentSystemView();
    // Without a current view there is nothing to compare with and the name is accepted. Finding
    // this very instance is no clash, as when several configurations of one instance take the same
    // folder in turn.
    SystemViewClassInstance* other = current ? current->getAgentByName(model) : nullptr;
    if (other && other != instance()) {
        Q_EMIT agentAlreadyExists(model);
        return false;
    }
    // The unit's folder, the instance's name and its agent IOs change together, outside the undo
    // history (as the command line does): an undo never leaves an instance named after one unit
    // with the IOs of another, or a folder its name does not follow.
    bool changed = false;
    if (dropAgentIOs && !(instance()->agentInputs().isEmpty() && instance()->agentOutputs().isEmpty())) {
        if (SystemView* view = instance()->systemView())
            view->removeAllAgentIOs(instance());
        else
            instance()->removeAllAgentIOs();
        changed = true;
    }
    if (instance()->name() != SystemViewClassInstance::cleanName(model)) {
        instance()->setname(model);
        changed = true;
    }
    if (changed)
        handler->sethasNonUndoableChanges(true);
    return true;
}

bool FMIConfig::canBeLaunched() const
{
    // The disk is looked at on each call, so a folder removed after it was chosen blocks the
    // launch. The inherited conditions are asked last and must hold as well.
    if (_pathToFMU.isEmpty() || !QFileInfo(_pathToFMU).isDir() ||
        !QFileInfo(QDir(_pathToFMU).filePath(MODEL_DESCRIPTION_FILE_NAME)).isFile())
        return false;
    return SystemViewInternalAgentConfig::canBeLaunched();
}

void FMIConfig::_loadSpecificCommandLineParameters()
{
    // The field is assigned directly rather than through setpathToFMU, which would write the
    // command line back while it is being read.
    const QString value = AgentOptions::read(commandLine(), OPTION_PATH, OPTION_PATH_SHORT);
    if (value != _pathToFMU) {
        _pathToFMU = value;
        Q_EMIT pathToFMUChanged();
        Q_EMIT canBeLaunchedChanged();
    }
}

FMIInstanceController::FMIInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                             QString executablePath)
    : ReportingAgentController(document, instance, std::move(executablePath))
{
    // Set once, from the empty start value.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents != _documentsFolder) {
        _documentsFolder = documents;
        Q_EMIT documentsFolderChanged();
    }
    connect(this, &SystemViewInternalAgentControllerWithUniqueCmdLine::configChanged, this,
            &FMIInstanceController::_onConfigChanged);
}

bool FMIInstanceController::canOpenFMUUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    return QFileInfo(path).isDir() && QFileInfo::exists(QDir(path).filePath(MODEL_DESCRIPTION_FILE_NAME));
}

bool FMIInstanceController::canOpenAllUrls(const QList<QUrl>& urls) const
{
    // std::all_of is true for an empty list, so emptiness is refused separately; std::any_of below
    // needs no such test, being false for it.
    return !urls.isEmpty() && std::all_of(urls.cbegin(), urls.cend(), &FMIInstanceController::canOpenFMUUrl);
}

bool FMIInstanceController::canOpenAtLeastOneUrl(const QList<QUrl>& urls) const
{
    return std::any_of(urls.cbegin(), urls.cend(), &FMIInstanceController::canOpenFMUUrl);
}

void FMIInstanceController::openUrls(const QList<QUrl>& urls)
{
    if (!instance() || urls.isEmpty() || instance()->agentIsRunning())
        return;
    // Only the first address is used, whatever else was dropped with it.
    const QString path = urls.first().toLocalFile();
    // Once one configuration has renamed the instance and dropped its IOs, the next ones find
    // nothing more to change there and just take the path.
    for (SystemViewInternalAgentConfig* each : configs()) {
        auto* fmiConfig = qobject_cast<FMIConfig*>(each);
        if (fmiConfig && fmiConfig->updateFMUPath(path) && fmiConfig == config())
            _fmuPath = path;
    }
}

void FMIInstanceController::updateConfigFMUPath(SystemViewInternalAgentConfig* config, const QVariant& folder)
{
    auto* fmiConfig = qobject_cast<FMIConfig*>(config);
    if (!fmiConfig || !instance() || instance()->agentIsRunning())
        return;
    QString path;
    // A QUrl is turned into a local path, but text is taken as it stands: parsed as a URL,
    // "/units/pump#2" would lose "#2" as a fragment.
    if (folder.metaType() == QMetaType::fromType<QUrl>()) {
        const QUrl url = folder.toUrl();
        path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    } else {
        path = folder.toString();
    }
    if (fmiConfig->updateFMUPath(path) && fmiConfig == this->config())
        _fmuPath = path;
}

// A configuration with a folder passes it to the controller; one without gets the remembered
// folder. For example, with /units/pump remembered, switching to a configuration whose path is
// empty writes /units/pump as its --path, without renaming the instance or dropping its IOs.
void FMIInstanceController::_onConfigChanged()
{
    auto* fmiConfig = qobject_cast<FMIConfig*>(config());
    if (!fmiConfig)
        return;
    if (!fmiConfig->pathToFMU().isEmpty())
        _fmuPath = fmiConfig->pathToFMU();
    else if (!_fmuPath.isEmpty())
        fmiConfig->setpathToFMU(_fmuPath);
}

// The type is saved as the enum's integer, so renumbering IOValueType would change the meaning of
// documents already saved.
QJsonObject FMIInstanceController::exportData() const
{
    const auto ios = [](const QList<SystemViewIO*>& list) {
        QJsonArray array;
        for (SystemViewIO* io : list)
            array.append(
                QJsonObject {{QStringLiteral("name"), io->name()}, {QStringLiteral("type"), int(io->valueType())}});
        return array;
    };
    if (!instance())
        return {};
    return {{QStringLiteral("inputs"), ios(instance()->agentInputs())},
            {QStringLiteral("outputs"), ios(instance()->agentOutputs())}};
}

void FMIInstanceController::updateFromData(const QJsonObject& data, bool isSettingUp)
{
    // IOs are restored only while the instance is being set up; data that arrives later leaves the
    // present IOs alone.
    if (!isSettingUp || !instance())
        return;
    for (const auto& [key, type] :
         {std::pair {QStringLiteral("inputs"), IOType::INPUT}, std::pair {QStringLiteral("outputs"), IOType::OUTPUT}}) {
        for (const QJsonValue& value : data.value(key).toArray()) {
            const QString name = ArbeloUtils::cleanIOName(value.toObject().value(QStringLiteral("name")).toString());
            // (a type that was not saved reads as 0: the IO stays untyped until its agent runs)
            const auto valueType =
                static_cast<IOValueType::Value>(value.toObject().value(QStringLiteral("type")).toInt(IOValueType::UNKNOWN));
            // A document may hold anything: types out of range and taken names are skipped.
            if (name.isEmpty() || valueType < IOValueType::UNKNOWN || valueType > IOValueType::DATA ||
                instance()->getAgentIO(type, name))
                continue;
            // (an agent IO is made with a type: an untyped one is given its type afterwards)
            SystemViewIO* io = instance()->createAgentIO(
                type, name, valueType == IOValueType::UNKNOWN ? IOValueType::STRING : valueType);
            if (!io)
                continue;
            if (valueType == IOValueType::UNKNOWN)
                io->setvalueType(IOValueType::UNKNOWN);
            // Each IO is added before the next entry is looked up, so a name repeated in one list
            // is taken once.
            instance()->addAgentIO(io, -1);
        }
    }
}

SystemViewInternalAgentConfig* FMIInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                    EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    return new FMIConfig(instance(), host, agentInfo);
}

FMIPlugin::FMIPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<FMIConfig, FMIInstanceController>(
        {tr("Functional Mock-up Interface (FMI)"), 1, QStringLiteral("iconFMI"), QStringLiteral("FMI"),
         QStringLiteral("ombFMU"), true, ReservedAgentAndToolFamilies::FMU_CLASS_UUID,
         QStringLiteral(":/resources/fmu_agent.json"), SystemDocumentIcon::ICON_FMI, "FMIPlugin",
         QStringLiteral("Internal class")});
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/FMI/FMISystemViewItem.qml")));
}

SystemViewClassInstanceController* FMIPlugin::_createController(SystemDocument* doc, SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new FMIInstanceController(doc, instance, agentExecutablePath());
}
