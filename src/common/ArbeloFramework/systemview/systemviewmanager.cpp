/*
 * Carries out what the workspace asks of the current system view: starting and stopping its
 * agents, deleting and linking its contents, showing palettes and choosing what the viewport
 * should show. Requests are checked here first; edits of the document then go to
 * SystemDocumentHandler, while moves of the viewport leave as signals for the displaying side to
 * act on. Methods that need the current view ask the handler for it when they are called, so they
 * have to cope with there being none. The gesture and the selection do belong to one view and are
 * dropped when the handler reports another. Refused agent starts share a small buffer, so that
 * starting many agents gives one message.
 */
#include "systemview/systemviewmanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QMetaMethod>
#include <QRandomGenerator>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <cmath>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/agentsecrets.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "systemview/systemviewscenestate.h"

namespace {

// Scales, and products of scales, no larger than this count as zero and are not divided by.
constexpr double SCALE_EPSILON = 1e-12;

// A size that is NaN or not positive counts as 0.
double usableSize(double size)
{
    // NaN needs its own test: a comparison with NaN is false, so size <= 0 alone would let it
    // through into the position.
    return std::isnan(size) || size <= 0 ? 0 : size;
}

QString instanceNameForConflictCheck(const QJsonValue& value)
{
    // A value that is no object, or an object without a text name, gives an empty string and so
    // sorts first.
    return value.toObject().value(QStringLiteral("name")).toString();
}

} // namespace

SystemViewManager* SystemViewManager::instance()
{
    // Built at the first call, which is also when the constructor makes its connections.
    static SystemViewManager s_instance;
    return &s_instance;
}

// The engines are ignored: whichever engine asks gets the same object that C++ code uses.
SystemViewManager* SystemViewManager::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

const QString SystemViewManager::DRAGNDROP_KEY_IO = QStringLiteral("IO");
const QString SystemViewManager::DRAGNDROP_KEY_TRIGGER = QStringLiteral("TRIGGER");
const QString SystemViewManager::DRAGNDROP_KEY_SPLITTER = QStringLiteral("SPLITTER");
const QString SystemViewManager::DRAGNDROP_KEY_BASIC_INSTANCE = QStringLiteral("BASIC_INSTANCE");
const QString SystemViewManager::DRAGNDROP_KEY_AGENT_INSTANCE = QStringLiteral("AGENT_INSTANCE");

SystemViewManager::SystemViewManager(QObject* parent)
    : QObject(parent)
{
    // The object is a function-local static, so a QML engine must not take ownership of it and
    // delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::isConnectedChanged, this,
            &SystemViewManager::isConnectedChanged);
    // Made after the relay above, and Qt calls connections in the order they were made: listeners
    // of isConnectedChanged hear of the change before agents are checked.
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::isConnectedChanged, this,
            &SystemViewManager::tellOfAgentsNotSeen);
    // Told once, in the application window: the agents' secrets cannot be saved (a failure before
    // the window shows messages, such as during a start, waits for it).
    connect(AgentSecrets::instance(), &AgentSecrets::notKept, this, &SystemViewManager::_tellSecretsNotKept);
    connect(SystemDocumentHandler::instance(), &SystemDocumentHandler::currentSystemViewChanged, this, [this] {
        // A gesture and a selection belong to the view they were made in.
        _dragged = nullptr;
        _dragOthers.clear();
        _dragRecord.clear();
        _multiDrag = false;
        // Emptied before currentSystemViewChanged goes out, so its listeners do not find instances
        // or links of the view just left still selected.
        unselectLinks();
        unselectInstances();
        Q_EMIT currentSystemViewChanged();
    });
    connect(&_selectedInstances, &AbstractZkCustomItemListModel::countChanged, this,
            &SystemViewManager::_onSelectedInstancesCountChanged);
    // (Programs without a GUI application have no clipboard.)
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                &SystemViewManager::canPasteFromClipboardChanged);
}

// Gives a message that found no listener another chance: a new connection to openFileErrorPopup
// queues one more attempt to tell it. Connections to other signals queue nothing.
void SystemViewManager::connectNotify(const QMetaMethod& signal)
{
    // (Once the connection is made.)
    if (signal == QMetaMethod::fromSignal(&SystemViewManager::openFileErrorPopup))
        QMetaObject::invokeMethod(this, &SystemViewManager::_tellSecretsNotKept, Qt::QueuedConnection);
}

void SystemViewManager::_tellSecretsNotKept()
{
    // (Counting the window's handlers: a signal once handled in QML stays "connected" for good.)
    if (receivers(SIGNAL(openFileErrorPopup(QString, QString))) == 0)
        return;
    // Fetched only once a handler is known to exist. With the early return above, the text stays
    // with AgentSecrets until a later connection asks again. An empty text means there is nothing
    // to tell.
    const QString message = AgentSecrets::instance()->takeUntold();
    if (!message.isEmpty())
        Q_EMIT openFileErrorPopup(tr("Secrets are not saved"), message);
}

bool SystemViewManager::isConnected() const
{
    return NetworkConfiguration::instance()->isConnected();
}

void SystemViewManager::startAllAgents()
{
    if (!isConnected()) {
        qWarning() << "Can't start all agents: Arbelo is not connected";
        return;
    }
    SystemView* view = SystemDocumentHandler::instance()->currentSystemView();
    if (!view) {
        qWarning() << "Can't start all agents: no current system view";
        return;
    }
    _gatheredRefusals.clear();
    // While this is set, refuseAgentStart collects reasons instead of emitting them. If three
    // agents are refused during the loop, two of them for the same reason, the user gets one
    // message of two lines. A refusal arriving after the loop is emitted on its own.
    _gatheringRefusals = true;
    // Only agents that their controller, or one of the hosts they were seen on, can launch, and
    // that do not run already: a recorder replaying an agent, or a proxy relaying it, is no copy of
    // it that runs.
    const auto runs = [](SystemViewClassInstance* instance) {
        const QList<RunningAgentInfo*> running = instance->getAllRunningAgentInfo();
        // Null entries are skipped, and an empty list gives false, so an agent with no running
        // information counts as not running.
        return std::any_of(running.begin(), running.end(), [](RunningAgentInfo* info) { return info && !info->isStandIn(); });
    };
    for (SystemViewClassInstance* instance : view->getAllAgentInstances()) {
        if (instance && instance->isAgent() && !runs(instance) && instance->canBeLaunched())
            instance->turnOn();
    }
    // Cleared before the signal is emitted, so a refusal caused by one of its handlers is told
    // directly rather than added to a list that is about to be cleared.
    _gatheringRefusals = false;
    if (!_gatheredRefusals.isEmpty())
        Q_EMIT agentStartRefused(_gatheredRefusals.join(QLatin1Char('\n')));
    _gatheredRefusals.clear();
}

void SystemViewManager::refuseAgentStart(const QString& reason)
{
    // Outside startAllAgents a reason goes out as often as it is given. Repeats are dropped only
    // while gathering, by comparing the whole text.
    if (!_gatheringRefusals)
        Q_EMIT agentStartRefused(reason);
    else if (!_gatheredRefusals.contains(reason))
        _gatheredRefusals.append(reason);
}

// Explains grey boxes after a change of connection: it finds agents whose process runs on this
// machine with the other security setting than the network's. Nothing is started or stopped here;
// the result is one warning and one signal naming them all.
void SystemViewManager::tellOfAgentsNotSeen()
{
    NetworkConfiguration* network = NetworkConfiguration::instance();
    SystemView* view = SystemDocumentHandler::instance()->currentSystemView();
    if (!network->isConnected() || !view)
        return;
    const bool secured = network->isConnectionSecured();
    QStringList unseen;
    for (SystemViewClassInstance* instance : view->getAllAgentInstances()) {
        // An instance without a controller, or with one of another kind, gives null here and is
        // passed over, since only the internal controller has configurations to look through.
        auto* controller = instance ? qobject_cast<SystemViewInternalAgentController*>(instance->controller()) : nullptr;
        if (!controller || !instance->isAgent())
            continue;
        for (SystemViewInternalAgentConfig* config : controller->configs()) {
            if (!config || !config->isOnLocalMachine())
                continue;
            // The process is looked up on this machine by its command line, because the network
            // does not show an agent that runs with the other security setting.
            const auto process = SystemViewInternalAgentController::runningLocalProcess(
                config->commandLine(), controller->secretOptionVariables());
            // An id of 0 means that no process was found. With a secured network, a process found
            // with secured false is reported, while one with secured true is not.
            if (process.id != 0 && process.secured != secured) {
                unseen << instance->name();
                // One mismatching configuration is enough; going on could list the same instance
                // several times.
                break;
            }
        }
    }
    if (unseen.isEmpty())
        return;
    // Sorted so that the message does not depend on the order in which the view lists its
    // instances.
    unseen.sort();
    const QString names = unseen.join(QStringLiteral(", "));
    const QString message =
        secured ? tr("Security is on: Arbelo sees only agents that run with security. These agents run on this machine "
                     "without security, so Arbelo cannot see them and their boxes stay grey: %1.\nThey are not started "
                     "again; stop them, or turn Security off to see them.")
                      .arg(names)
                : tr("Security is off: Arbelo cannot see agents that run with security. These agents run on this "
                     "machine with security, so their boxes stay grey: %1.\nThey are not started again; stop them, "
                     "or turn Security on to see them.")
                      .arg(names);
    // Without noquote the text would be logged in quotation marks with its line break escaped.
    qWarning().noquote() << message;
    Q_EMIT agentsNotSeen(message);
}

void SystemViewManager::stopAllAgents()
{
    if (!isConnected()) {
        qWarning() << "Can't stop all agents: Arbelo is not connected";
        return;
    }
    SystemView* view = SystemDocumentHandler::instance()->currentSystemView();
    if (!view) {
        qWarning() << "Can't stop all agents: no current system view";
        return;
    }
    for (SystemViewClassInstance* instance : view->getAllAgentInstances()) {
        // Agents not reported as running are passed over, so a repeated call sends nothing to
        // those that have already stopped.
        if (instance && instance->isAgent() && instance->agentIsRunning())
            instance->turnOff();
    }
}

void SystemViewManager::setsceneViewport(const QRectF& viewport)
{
    // QRectF compares approximately, so rounding noise from the scene neither signals a change nor
    // reaches the scene state.
    if (viewport == _sceneViewport)
        return;
    _sceneViewport = viewport;
    Q_EMIT sceneViewportChanged();
    // The new rectangle is stored and signalled first, so whatever the scene state triggers
    // already reads the new viewport.
    SystemViewSceneState::instance()->followViewport(viewport);
}

void SystemViewManager::openPalette(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "Can not open the palette of no instance";
        return;
    }
    if (!instance->canOpenPalette()) {
        qWarning() << "Instance" << instance->objectName() << "(" << instance->name() << ") can not open palette";
        return;
    }
    // An instance has at most one row here; asking again for a palette that is already open
    // changes nothing.
    if (!_palettes.contains(instance))
        _palettes.appendRow(instance);
}

void SystemViewManager::closePalette(SystemViewBaseInstance* instance)
{
    if (instance && _palettes.contains(instance))
        _palettes.remove(instance);
}

void SystemViewManager::closeAllPalettes()
{
    _palettes.clear();
}

// Gives the top left corner that centres an item of this size in the viewport, moved a little at
// random. For a viewport of 800 by 600 at the origin and an item of 200 by 100, that is (300, 250)
// plus the jitter. An unusable size counts as 0, which puts the corner itself near the centre.
QPointF SystemViewManager::randomInitialPositionInViewport(double width, double height) const
{
    // generateDouble lies in [0, 1), so the shift runs from -25 up to just below 25. Without it,
    // equally large items created one after another in an unmoved viewport would cover each other
    // exactly.
    const double jitterX = 50 * QRandomGenerator::global()->generateDouble() - 25;
    const double jitterY = 50 * QRandomGenerator::global()->generateDouble() - 25;
    return {_sceneViewport.x() + _sceneViewport.width() / 2 - usableSize(width) / 2 + jitterX,
            _sceneViewport.y() + _sceneViewport.height() / 2 - usableSize(height) / 2 + jitterY};
}

void SystemViewManager::ensureInstanceIsVisible(const QString& uuid)
{
    if (uuid.isEmpty())
        return;
    SystemView* view = SystemDocumentHandler::instance()->currentSystemView();
    if (!view)
        return;
    // A uuid the view does not know is ignored without a warning, unlike a null instance given to
    // the other overload.
    if (SystemViewBaseInstance* instance = view->getInstanceByUuid(uuid))
        ensureInstanceIsVisible(instance);
}

void SystemViewManager::ensureInstanceIsVisible(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "Can not bring no instance into view";
        return;
    }
    SystemView* view = SystemDocumentHandler::instance()->currentSystemView();
    // The instance must be the very object the current view finds under its uuid, which rules out
    // instances of other views. Without a current view this test is skipped.
    if ((view && view->getInstanceByUuid(instance->uuid()) != instance))
        return;
    SystemViewBaseGroupInstance* parent = instance->parentGroup();
    // Nothing is done for an instance in no group or directly in the root group; only nested ones
    // are brought into view.
    if (!parent || (view && parent == view->rootInstance()))
        return;
    // The zoom from which the instance's surroundings are shown at full size. It stays 1 unless
    // the parent is a class instance. With a parent content scale of 0.5 it becomes 1 / 0.5 = 2,
    // and if the groups further out multiply to 0.5 as well, 2 / 0.5 = 4.
    double minimumZoom = 1;
    if (qobject_cast<SystemViewClassInstance*>(parent)) {
        const double scale = parent->contentScale();
        // A content scale of practically zero cannot be inverted, so the zoom falls back to 1.
        minimumZoom = std::abs(scale) <= SCALE_EPSILON ? 1 : 1 / scale;
        double product = 1;
        // Starts one level above the parent, whose own scale is already accounted for, and goes up
        // to the outermost group.
        for (SystemViewBaseGroupInstance* group = parent->parentGroup(); group; group = group->parentGroup())
            product *= group->contentScale();
        // A product near zero is left out, as dividing by it would ask for an enormous or infinite
        // zoom.
        if (std::abs(product) > SCALE_EPSILON && !qFuzzyCompare(product, 1.0))
            minimumZoom /= product;
    }
    // The rectangle is in the instance's own coordinates, hence the origin at 0, 0 and not at the
    // instance's position; mapToSystem converts it.
    Q_EMIT ensureAreaIsVisible(minimumZoom, instance->mapToSystem(QRectF(0, 0, instance->width(), instance->height())));
}

void SystemViewManager::deleteEncounteredAgentInfo(SystemViewBaseInstance* instance,
                                                   EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                   EncounteredAgentInfo* encounteredAgentInfo)
{
    if (!instance || !encounteredAgentsOnHost || !encounteredAgentInfo) {
        qWarning() << "Can not edit a remembered command line without instance, host and command line";
        return;
    }
    // Remembered command lines are handled for class instances only; for another kind of instance
    // the call ends without a warning.
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        SystemDocumentHandler::instance()->deleteEncounteredAgentInfo(classInstance, encounteredAgentsOnHost,
                                                                      encounteredAgentInfo);
}

void SystemViewManager::udapteEncounteredAgentInfoCommandLineNoUndoRedo(SystemViewBaseInstance* instance,
                                                                        EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                                        EncounteredAgentInfo* encounteredAgentInfo,
                                                                        QString value, bool checkExisting)
{
    if (!instance || !encounteredAgentsOnHost || !encounteredAgentInfo) {
        qWarning() << "Can not edit a remembered command line without instance, host and command line";
        return;
    }
    if (value.isEmpty()) {
        qWarning() << "Command line for host" << encounteredAgentsOnHost->hostname() << "is empty";
        return;
    }
    // Returning here keeps an unchanged value from marking the document as changed.
    if (value == encounteredAgentInfo->commandLine())
        return;
    // With checkExisting false, the duplicate test is left to the caller and the value is written
    // even if another entry of this host already has it.
    if (checkExisting) {
        EncounteredAgentInfo* existing = encounteredAgentsOnHost->getExistingEncounteredAgentInfo(value);
        if (existing && existing != encounteredAgentInfo) {
            qWarning() << "Command line" << value << "for host" << encounteredAgentsOnHost->hostname()
                       << "already exists";
            return;
        }
    }
    // The edit below bypasses the undo commands, so the document has to be told separately that it
    // holds changes undo cannot take back.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
    encounteredAgentsOnHost->updateEncounteredAgentInfoCommandLine(encounteredAgentInfo, value);

    // The agents running on that host keep a remembered command line each.
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance)
        return;
    const QString ipAddress = encounteredAgentsOnHost->ipAddress();
    // An empty address identifies no host, yet it would match every running agent whose address is
    // empty too.
    if (ipAddress.isEmpty())
        return;
    for (RunningAgentInfo* running : classInstance->getAllRunningAgentInfo()) {
        if (!running || running->ipAddress() != ipAddress)
            continue;
        const QString commandLine = running->commandLine();
        // After an entry is edited from A to B, an agent still running with A finds no entry for
        // its line. One for A is then created again beside B.
        if (!commandLine.isEmpty() && !encounteredAgentsOnHost->getExistingEncounteredAgentInfo(commandLine))
            classInstance->getOrCreateEncounteredAgentInfo(encounteredAgentsOnHost, commandLine);
    }
}

// Puts instances into an order that depends on their names, so that two lists can be compared
// whatever order they were stored in. The argument stays as it is; a sorted copy is returned.
QJsonArray SystemViewManager::s_sortInstancesForConflictCheck(const QJsonArray& instances)
{
    QList<QJsonValue> sorted(instances.begin(), instances.end());
    std::sort(sorted.begin(), sorted.end(), [](const QJsonValue& a, const QJsonValue& b) {
        // Compares code units without regard to the locale, so "B" comes before "a" on any
        // machine. std::sort is not stable: entries with equal names may end up in either order.
        return instanceNameForConflictCheck(a).compare(instanceNameForConflictCheck(b), Qt::CaseSensitive) < 0;
    });
    QJsonArray result;
    for (const QJsonValue& value : std::as_const(sorted))
        result.append(value);
    return result;
}

// --- Editing of the current view -----------------------------------------------------------------

SystemView* SystemViewManager::currentSystemView() const
{
    return SystemDocumentHandler::instance()->currentSystemView();
}

// Gathers instances and links first, asks whether deletion is allowed, then empties the selection
// and only after that deletes. The two local lists carry the pointers across the emptying of the
// selection.
void SystemViewManager::deleteSelection()
{
    const QList<SystemViewBaseInstance*> instances = SystemView::removeChildrenInstances(selectedInstances());
    // The links of the selection: each selected link, or the links whose segment is selected.
    QList<SystemViewLink*> links;
    for (SystemViewBaseLink* link : selectedLinks()) {
        if (auto* viewLink = qobject_cast<SystemViewLink*>(link)) {
            // A link can be reached more than once, directly or through several of its selected
            // segments, and must be handed on for deletion only once.
            if (!links.contains(viewLink))
                links << viewLink;
        } else {
            // What is selected here is a segment rather than a whole link, so the links that run
            // through it are deleted. One segment can bring in several of them.
            for (SystemViewLink* chain : link->linkchains()) {
                if (chain && !links.contains(chain))
                    links << chain;
            }
        }
    }
    if (instances.isEmpty() && links.isEmpty())
        return;
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current SystemView";
        return;
    }
    // Asked before anything is changed: one refusal stops the whole deletion, links included, and
    // leaves the selection as it was.
    if (!instances.isEmpty() && !view->canDeleteInstances(instances)) {
        Q_EMIT canNotDeleteSelection();
        return;
    }
    // The selection goes with what it holds: the models are emptied, the flags of their members
    // left as they are.
    for (SystemViewBaseInstance* instance : selectedInstances()) {
        // Has to happen while the selection still lists its members. After the reset below they
        // could no longer be found here, and their running state would go on triggering
        // canCutChanged.
        if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
            disconnect(classInstance, &SystemViewClassInstance::agentIsRunningChanged, this,
                       &SystemViewManager::canCutChanged);
    }
    // Comes before the deletion so that the selection models do not hold instances or links that
    // are being deleted.
    _fastResetSelection();
    view->sortLinks(links, true);
    SystemDocumentHandler::instance()->deleteLinksAndInstances(links, instances);
}

bool SystemViewManager::canCreateLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                      SystemViewBaseInstance* instance2, SystemViewBaseIO* io2) const
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current system view";
        return false;
    }
    // A missing end is an ordinary "no" and is not logged, whereas a missing view is.
    if (!instance1 || !io1 || !instance2 || !io2)
        return false;
    // A splitter's ends follow the split rule.
    if (ReservedAgentAndToolFamilies::isSplitter(instance1) || ReservedAgentAndToolFamilies::isSplitter(instance2))
        return view->canCreateSplit(instance1, io1, instance2, io2);
    return view->canCreateLink(instance1, io1, instance2, io2);
}

void SystemViewManager::createLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                   SystemViewBaseInstance* instance2, SystemViewBaseIO* io2)
{
    // Checked here too and not left to the caller, so a link the rules forbid does not reach the
    // document through this method.
    if (!canCreateLink(instance1, io1, instance2, io2)) {
        qWarning() << "createLink: these IOs cannot be linked";
        return;
    }
    SystemDocumentHandler::instance()->createLink(instance1, io1, instance2, io2);
}

// Shown and hidden are counted on the instance, so calls must come in pairs: an item that reported
// itself shown has to report itself hidden once, or the count stays off.
void SystemViewManager::setInstanceItemShown(SystemViewBaseInstance* instance, bool shown)
{
    if (!instance)
        return;
    if (shown)
        instance->increaseSystemViewQmlItems();
    else
        instance->decreaseSystemViewQmlItems();
}

// --- The view state the workspace heads for, and the views of the document ------------------------

void SystemViewManager::settargetZoom(double value)
{
    // Stops the signal when the value is the same, so a binding that writes back what it has just
    // read does not go round in circles.
    if (qFuzzyCompare(value, _targetZoom))
        return;
    _targetZoom = value;
    Q_EMIT targetZoomChanged();
}

void SystemViewManager::settargetOriginX(double value)
{
    // The comparison is relative. From 1000000 to 1000000.0000001 counts as no change, but from
    // exactly 0 even the smallest nonzero value counts as one.
    if (qFuzzyCompare(value, _targetOriginX))
        return;
    _targetOriginX = value;
    Q_EMIT targetOriginXChanged();
}

void SystemViewManager::settargetOriginY(double value)
{
    if (qFuzzyCompare(value, _targetOriginY))
        return;
    _targetOriginY = value;
    Q_EMIT targetOriginYChanged();
}

void SystemViewManager::setallowAppearAnimation(bool value)
{
    if (value == _allowAppearAnimation)
        return;
    _allowAppearAnimation = value;
    Q_EMIT allowAppearAnimationChanged();
}

void SystemViewManager::setshowLinks(bool value)
{
    if (value == _showLinks)
        return;
    _showLinks = value;
    Q_EMIT showLinksChanged();
}

void SystemViewManager::createSystemView()
{
    if (!SystemDocumentHandler::instance()->document()) {
        qWarning() << "createSystemView: no document";
        return;
    }
    SystemDocumentHandler::instance()->createSystemView();
}

void SystemViewManager::deleteSystemView(SystemView* systemView)
{
    if (!systemView) {
        qWarning() << "deleteSystemView: no system view given";
        return;
    }
    SystemDocumentHandler::instance()->deleteSystemView(systemView);
}

void SystemViewManager::duplicateSystemView(SystemView* systemView)
{
    if (!systemView) {
        qWarning() << "duplicateSystemView: no system view given";
        return;
    }
    SystemDocumentHandler::instance()->duplicateSystemView(systemView);
}

bool SystemViewManager::isSystemViewNameAlreadyUsed(const QString& name) const
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // An empty name counts as not used, and so does any name while there is no document; a false
    // result therefore does not mean that the name is valid.
    return !name.isEmpty() && document && document->isSystemViewNameAlreadyUsed(name);
}

void SystemViewManager::updateSystemViewName(SystemView* systemView, const QString& value)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!systemView || !document) {
        qWarning() << "updateSystemViewName: no system view given or no document";
        return;
    }
    // Compared before a name is generated, so confirming the current name does not produce an
    // edit.
    if (systemView->name() == value)
        return;
    // The document generates the final name from the old and the wanted one, so callers should
    // read the name back rather than assume it equals value.
    SystemDocumentHandler::instance()->updateSystemViewName(
        systemView, document->generateValidSystemViewNameFromPreviousName(systemView->name(), value));
}

// Goes through the handler, whereas doSelectSystemView below sets the view on the document
// directly. No view, or the one already current, is ignored.
void SystemViewManager::selectSystemView(SystemView* systemView)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (!systemView || systemView == handler->currentSystemView())
        return;
    handler->selectSystemView(systemView);
}

void SystemViewManager::doSelectSystemView(SystemView* systemView)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!document || document->currentSystemView() == systemView)
        return;
    // Palettes belong to instances of the view being left, so they are closed while that view is
    // still current.
    closeAllPalettes();
    // Off only while the call below runs, so what is created during the switch appears at once.
    // Afterwards it is on, whatever it was before.
    setallowAppearAnimation(false);
    document->setcurrentSystemView(systemView);
    setallowAppearAnimation(true);
    // The short delay returns to the event loop first, which lets the new view's items be set up
    // before the fit. It acts on whatever view is current when the timer fires.
    QTimer::singleShot(20, this, &SystemViewManager::fitAllInView);
}

void SystemViewManager::fitViewportToInstance(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "fitViewportToInstance: no instance given";
        return;
    }
    SystemView* view = currentSystemView();
    // An instance of another view is ignored quietly. Without a current view this test is skipped
    // and the area is still sent.
    if (view && instance->systemView() != view)
        return;
    // An instance in no group, such as a root, has no surroundings in which to be framed.
    if (!instance->parentGroup()) {
        qWarning() << "fitViewportToInstance: the instance is in no group";
        return;
    }
    // Only the area is sent, in system coordinates; unlike ensureAreaIsVisible, no minimum zoom
    // goes with it, so the receiver derives the zoom from the area.
    Q_EMIT fitToArea(instance->mapToSystem(QRectF(0, 0, instance->width(), instance->height())));
}
