// SystemViewManager: copy, cut and paste of instances with their links, images pasted from the
// system clipboard, and the conversion of an instance into a container.
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryFile>
#include <QtDebug>

#include <cmath>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewlink.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_import.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"

namespace {

// The links a selected link stands for: itself, or the links of the chains a segment belongs to.
void addStandingFor(SystemViewBaseLink* link, QSet<SystemViewLink*>& links)
{
    if (auto* whole = qobject_cast<SystemViewLink*>(link))
        links.insert(whole);
    else if (link && link->isInLinkchain())
        for (SystemViewLink* chain : link->linkchains())
            links.insert(chain);
    else
        qWarning() << "Invalid link" << link;
}

// The uuids of the instances of a copied sub-tree, the nested ones too.
void collectUuids(const QJsonArray& instances, QSet<QString>& uuids)
{
    for (const QJsonValue& value : instances) {
        const QJsonObject object = value.toObject();
        uuids.insert(object.value(QStringLiteral("uuid")).toString());
        collectUuids(object.value(QStringLiteral("children")).toArray(), uuids);
    }
}

// The IO of `view` that one end of a copied link names, with its instance.
SystemViewBaseIO* linkEndIO(SystemView* view, const QJsonObject& link, bool source)
{
    using L = SystemViewBaseLink;
    SystemViewBaseInstance* instance =
        view->getInstanceByUuid(link.value(source ? L::JSON_KEY_SOURCE : L::JSON_KEY_DESTINATION).toString());
    const QJsonObject io = link.value(source ? L::JSON_KEY_SOURCE_IO : L::JSON_KEY_DESTINATION_IO).toObject();
    bool ok = false;
    const int subType = SystemViewIOSubType::instance()->enumFromKey(io.value(L::JSON_KEY_IO_TYPE).toString(), &ok);
    if (!instance || !ok)
        return nullptr;
    return instance->getIO(SystemViewIOSubType::Value(subType),
                           ArbeloUtils::cleanIOName(io.value(L::JSON_KEY_IO_NAME).toString()), true);
}

// Whether a link between a copy and an instance that was not copied would take the place of a link
// that instance holds: its IO holds one link at a time (an observer's, a splitter's input), or one
// link per kind of value (a wildcard) and already has one of that kind. `copiedType` is the value
// type of the copy's end (unknown when its original is gone).
bool wouldDisplaceALink(SystemView* view, SystemViewBaseIO* kept, IOValueType::Value copiedType, bool typeKnown)
{
    if (!kept->hasLinks())
        return false;
    if (kept->valueType() == IOValueType::WILDCARD_SINGLE_MAPPING)
        return true;
    if (kept->valueType() != IOValueType::WILDCARD)
        return false;
    if (!typeKnown)
        return true;
    const auto accumulates = [](IOValueType::Value type) {
        return type == IOValueType::TRIGGER || type == IOValueType::IMPULSION;
    };
    for (SystemViewLink* link : view->getLinksForInstanceIO(kept)) {
        SystemViewBaseIO* far = link->sourceIO() == kept ? link->destinationIO() : link->sourceIO();
        if (!far)
            continue;
        const IOValueType::Value type = far->valueType();
        if (!(accumulates(type) && accumulates(copiedType)) && type == copiedType)
            return true;
    }
    return false;
}

// The links of a copied sub-tree that its copies can take in `view`: a link to an instance that
// was not copied is left out where it would take the place of one of that instance's links (the
// copy of an agent linked to an observer is not linked to the same observer, which shows one
// source).
QJsonArray linksTheCopiesCanTake(SystemView* view, const QJsonObject& subTree)
{
    QSet<QString> copied;
    collectUuids(subTree.value(QStringLiteral("children")).toArray(), copied);
    QJsonArray kept;
    for (const QJsonValue& value : subTree.value(QStringLiteral("links")).toArray()) {
        const QJsonObject link = value.toObject();
        const bool sourceCopied = copied.contains(link.value(SystemViewBaseLink::JSON_KEY_SOURCE).toString());
        const bool destinationCopied = copied.contains(link.value(SystemViewBaseLink::JSON_KEY_DESTINATION).toString());
        if (sourceCopied != destinationCopied) {
            SystemViewBaseIO* outside = linkEndIO(view, link, !sourceCopied);
            SystemViewBaseIO* original = linkEndIO(view, link, sourceCopied);
            if (outside
                && wouldDisplaceALink(view, outside, original ? original->valueType() : IOValueType::UNKNOWN, original)) {
                qInfo() << "The copy is not linked to" << outside->name()
                        << "of an instance that was not copied: it holds a link of that kind already";
                continue;
            }
        }
        kept.append(value);
    }
    return kept;
}

} // namespace

void SystemViewManager::setcopyLinksMode(int mode)
{
    if (mode < COPY_NO_LINKS || mode > COPY_ALL_LINKS) {
        qWarning() << "No copy mode of links" << mode;
        return;
    }
    if (mode == _copyLinksMode)
        return;
    _copyLinksMode = mode;
    Q_EMIT copyLinksModeChanged();
}

QJsonObject SystemViewManager::_exportCurrentSelection() const
{
    const QList<SystemViewBaseInstance*> selected = selectedInstances();
    SystemView* view = currentSystemView();
    if (selected.isEmpty() || !view)
        return {};
    const bool selectedLinks = _copyLinksMode == COPY_SELECTED_LINKS || _copyLinksMode == COPY_ALL_LINKS
                               || _copyLinksMode == COPY_SELECTED_LINKS_AND_LINKS_BETWEEN_SELECTED_INSTANCES;
    const bool touchingLinks = _copyLinksMode != COPY_NO_LINKS && _copyLinksMode != COPY_SELECTED_LINKS;
    QSet<SystemViewLink*> links;
    if (selectedLinks)
        for (SystemViewBaseLink* link : this->selectedLinks())
            addStandingFor(link, links);

    SystemViewBaseInstance* shallowest = selected.first();
    for (SystemViewBaseInstance* instance : selected)
        if (instance->depth() < shallowest->depth())
            shallowest = instance;
    const QSet<SystemViewBaseInstance*> selectedSet(selected.cbegin(), selected.cend());
    QJsonArray children;
    for (SystemViewBaseInstance* instance : selected) {
        QJsonObject json = instance->exportToJsonObject(true);
        if (instance != shallowest) {
            const QPointF position = shallowest->mapFromSystemToParentContent(instance->mapToSystem(QPointF(0, 0)));
            json.insert(QStringLiteral("x"), position.x());
            json.insert(QStringLiteral("y"), position.y());
        }
        children.append(json);
        for (SystemViewLink* inner : view->getInnerLinksForInstance(instance))
            links.insert(inner);
        SystemViewBaseGroupInstance* parent = instance->parentGroup();
        if (!touchingLinks || !parent)
            continue;
        QSet<SystemViewLink*> touching;
        for (SystemViewBaseLink* link : parent->getLinksForInstance(instance))
            addStandingFor(link, touching);
        for (SystemViewLink* link : std::as_const(touching)) {
            if (_copyLinksMode == COPY_ALL_LINKS
                || (selectedSet.contains(link->source()) && selectedSet.contains(link->destination())))
                links.insert(link);
        }
    }
    QList<SystemViewLink*> sorted(links.cbegin(), links.cend());
    view->sortLinks(sorted, false);
    // Every link in the form that names its ends by uuid, whatever its type: a paste gives its
    // instances other uuids (and its agents other names) and reads the links back by uuid.
    QJsonArray linksJson;
    for (SystemViewLink* link : std::as_const(sorted))
        if (link)
            linksJson.append(link->exportToJsonObjectAs(SystemViewLinkType::LINK));
    return {{QStringLiteral("children"), children}, {QStringLiteral("links"), linksJson}};
}

void SystemViewManager::copy()
{
    const qsizetype count = selectedInstancesCount();
    if (count == 0)
        return;
    setnumberOfInstancesToPaste(count);
    _pasteBuffer = _exportCurrentSelection();
    Q_EMIT canPasteInstancesChanged();
}

void SystemViewManager::cut()
{
    const QList<SystemViewBaseInstance*> selected = selectedInstances();
    if (selected.isEmpty())
        return;
    SystemView* view = currentSystemView();
    if (!view || !view->canDeleteInstances(selected)) {
        Q_EMIT canNotCutSelection();
        return;
    }
    setnumberOfInstancesToPaste(selected.size());
    _pasteBuffer = _exportCurrentSelection();
    deleteSelection();
    Q_EMIT canPasteInstancesChanged();
}

void SystemViewManager::setnumberOfInstancesToPaste(qsizetype value)
{
    if (value == _numberOfInstancesToPaste)
        return;
    _numberOfInstancesToPaste = value;
    Q_EMIT numberOfInstancesToPasteChanged();
}

void SystemViewManager::clearPaste()
{
    _pasteBuffer = QJsonObject();
    setnumberOfInstancesToPaste(0);
    // (always: the Edit menu reads it again)
    Q_EMIT canPasteInstancesChanged();
}

void SystemViewManager::clear()
{
    clearPaste();
    unselectAll();
}

bool SystemViewManager::canPasteFromClipboard() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasImage();
}

void SystemViewManager::addSubTreeFromJsonAt(QQuickItem* rootItem, const QPointF& position, const QJsonObject& subTree)
{
    if (subTree.isEmpty())
        return;
    SystemView* view = currentSystemView();
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (!view || !handler->document()) {
        qWarning() << "No system view to paste into";
        return;
    }
    // (a sub-tree without instances makes nothing)
    if (subTree.value(QStringLiteral("children")).toArray().isEmpty())
        return;
    ConflictingInstances conflicts =
        s_conflictingInstances(view, handler->library(), subTree.value(QStringLiteral("children")).toArray());
    Placement placement =
        placementAt(rootItem, position.x(), position.y(),
                    conflicts.containsAgents ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE
                                             : SystemViewParentGroupFilter::DEFAULT);
    if (!placement.ok || !placement.group) {
        qWarning() << "No group to paste into";
        return;
    }
    if (conflicts.containsAgents) {
        if (SystemViewBaseInstance* agent = s_nearestAgent(placement.group))
            conflicts.willBeUntoggled << agent->name();
        if (!conflicts.willBeRenamed.isEmpty() || !conflicts.willBeUntoggled.isEmpty()) {
            Q_EMIT conflictsInAddSubTreeFromJsonAt(placement.group, placement.position, subTree,
                                                   conflicts.willBeUntoggled, conflicts.willBeRenamed);
            return;
        }
    }
    forceAddSubTreeFromJsonAt(placement.group, placement.position, subTree);
}

void SystemViewManager::forceAddSubTreeFromJsonAt(SystemViewBaseGroupInstance* parentGroup,
                                                  const QPointF& positionInParent, const QJsonObject& subTree)
{
    SystemView* view = currentSystemView();
    if (!view || !parentGroup || parentGroup->systemView() != view || subTree.isEmpty()) {
        qWarning() << "forceAddSubTreeFromJsonAt: nothing to paste, or no group of the current view to paste into";
        return;
    }
    QJsonObject pasted = subTree;
    if (pasted.contains(QStringLiteral("links")))
        pasted.insert(QStringLiteral("links"), linksTheCopiesCanTake(view, subTree));
    const auto area =
        SystemDocumentHandler::instance()->createLinksAndInstancesFromJson(view, parentGroup, positionInParent, pasted);
    emitCreatedArea(area.scale, area.area);
}

SystemViewManager::ConflictingInstances SystemViewManager::s_conflictingInstances(SystemView* view, Library* library,
                                                                                  const QJsonArray& instances)
{
    ConflictingInstances result;
    if (!view || !library)
        return result;
    QStringList givenOut;
    for (const QJsonValue& value : s_sortInstancesForConflictCheck(instances)) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("name")).toString();
        if (object.contains(QStringLiteral("agent"))) {
            result.containsAgents = true;
            Class* classObject = library->getClassWithUUID(object.value(QStringLiteral("class")).toString());
            if (!classObject)
                continue;
            const QString wished = name.isEmpty() ? classObject->name() : name;
            // A name made only of characters an instance name cannot hold is left to the paste,
            // which names such an instance itself.
            if (ArbeloUtils::cleanSystemViewInstanceName(wished).isEmpty())
                continue;
            QString candidate = view->generateValidAgentName(wished);
            for (int attempts = 0; givenOut.contains(candidate) && attempts < 100000; ++attempts) {
                const auto [base, number] = ArbeloUtils::splitNameAndNumberSuffix(candidate);
                candidate = view->generateValidAgentNameFromPreviousName(
                    wished, QStringLiteral("%1_%2").arg(base).arg(number + 1));
            }
            if (candidate != wished) {
                givenOut << candidate;
                result.willBeRenamed.insert(wished, candidate);
            }
        } else if (object.value(QStringLiteral("children")).isArray()) {
            const ConflictingInstances inner =
                s_conflictingInstances(view, library, object.value(QStringLiteral("children")).toArray());
            result.containsAgents = result.containsAgents || inner.containsAgents;
            for (auto it = inner.willBeRenamed.begin(); it != inner.willBeRenamed.end(); ++it)
                result.willBeRenamed.insert(it.key(), it.value());
        }
    }
    return result;
}

void SystemViewManager::paste(QQuickWindow* window)
{
    if (!window) {
        qWarning() << "paste: no window given";
        return;
    }
    if (!_pasteBuffer.isEmpty()) {
        if (!_sceneItem) {
            qWarning() << "paste: no workspace to paste into";
            return;
        }
        const QPointF position = _sceneItem->mapFromGlobal(QCursor::pos());
        addSubTreeFromJsonAt(_sceneItem.data(), position, _pasteBuffer);
    } else if (canPasteFromClipboard()) {
        const QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Each paste has a file of its own, kept with the manager: a drop may be read later, and the
        // instance made of the first paste still uses its file when a second one comes.
        auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("pasted_XXXXXX.png")));
        if (file->open() && file->write(bytes) == bytes.size()) {
            file->close();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(file->fileName())});
            _pastedImages.push_back(std::move(file));
            const QPoint point = window->mapFromGlobal(QCursor::pos());
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &enter);
            QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &drop);
        } else {
            // Not dropped: the window would be handed a file that is missing or cut short.
            qWarning() << "The pasted image could not be written:" << file->errorString();
        }
    } else {
        return;
    }
    // A copy is pasted once: copy again to paste it again.
    clearPaste();
    unselectAll();
}

void SystemViewManager::convertIntoContainer(SystemViewBaseInstance* instance)
{
    SystemView* view = instance ? instance->systemView() : nullptr;
    if (!view) {
        qWarning() << "convertIntoContainer: no instance of a system view given";
        return;
    }
    if (instance == view->rootInstance()) {
        Q_EMIT canNotConvertInstanceIntoContainer(QString());
        return;
    }
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance) {
        Q_EMIT canNotConvertInstanceIntoContainer(tr("Instance is not a class instance"));
        return;
    }
    if (classInstance->isAgent()) {
        Q_EMIT canNotConvertInstanceIntoContainer(tr("It is an agent\nYou must first set its isAgent flag to false"));
        return;
    }
    if (classInstance->containsRunningAgents()) {
        Q_EMIT canNotConvertInstanceIntoContainer(
            tr("It contains running agent(s)\nYou must first stop running agent(s) or disconnect Arbelo"));
        return;
    }
    SystemDocumentHandler::instance()->convertInstanceIntoContainer(instance);
}

void SystemViewManager::openCodeGeneration(SystemViewBaseInstance* instance)
{
    if (instance)
        PluginManager::instance()->openExtensionWith(ReservedExtensions::CODE_GENERATION, instance, {}, false);
}

void SystemViewManager::openLibrary(SystemViewBaseInstance* instance)
{
    if (instance && instance->canOpenLibrary())
        PluginManager::instance()->openExtensionWith(ReservedExtensions::LIBRARY, instance, {}, true);
}

void SystemViewManager::openConflicts(SystemViewBaseInstance* instance, RunningAgentInfo* agentInfo)
{
    if (instance)
        PluginManager::instance()->openExtensionWith(ReservedExtensions::CONFLICTS, instance,
                                                     {QVariant::fromValue(agentInfo)}, false);
}

void SystemViewManager::openConflictWindow(SystemViewClassInstance* instance, RunningAgentInfo* agentInfo)
{
    // Kept for the QML that calls it; the conflicts extension is opened by openConflicts.
    if (!instance || !agentInfo)
        qWarning() << "openConflictWindow: no instance or no running agent given";
}
