// SystemViewManager: copy, cut and paste of instances with their links, images pasted from the
// system clipboard, and the conversion of an instance into a container.
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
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
    _pasteBuffer = _exportCurrentSelection();
    setnumberOfInstancesToPaste(count);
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
    copy();
    deleteSelection();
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

bool SystemViewManager::addSubTreeFromJsonAt(QQuickItem* rootItem, double x, double y, const QJsonObject& subTree)
{
    SystemView* view = currentSystemView();
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (!view || !handler->document() || subTree.value(QStringLiteral("children")).toArray().isEmpty()) {
        qWarning() << "Nothing to paste, or no system view to paste into";
        return false;
    }
    ConflictingInstances conflicts =
        s_conflictingInstances(view, handler->library(), subTree.value(QStringLiteral("children")).toArray());
    Placement placement =
        placementAt(rootItem, x, y,
                    conflicts.containsAgents ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE
                                             : SystemViewParentGroupFilter::DEFAULT);
    if (!placement.ok || !placement.group) {
        qWarning() << "No group to paste into";
        return false;
    }
    // Never into one of the instances copied (the mouse still over them after the copy): beside
    // them, in their group.
    const QJsonArray pasted = subTree.value(QStringLiteral("children")).toArray();
    QSet<QString> originals;
    for (const QJsonValue& value : pasted)
        originals.insert(value.toObject().value(QStringLiteral("uuid")).toString());
    for (SystemViewBaseGroupInstance* group = placement.group; group; group = group->parentGroup()) {
        if (originals.contains(group->uuid()) && group->parentGroup()) {
            placement.group = group->parentGroup();
            placement.position = placement.group->mapFromSystem(x, y);
        }
    }
    // Clear of the instances already there (under the mouse over its originals, the copies hid them).
    const QRectF box = s_instancesBox(pasted);
    placement.position =
        placement.group->freePositionFor(box.size(), placement.position, keepInsideAreaFor(placement), nullptr);
    if (conflicts.containsAgents) {
        if (SystemViewBaseInstance* agent = s_nearestAgent(placement.group))
            conflicts.willBeUntoggled << agent->name();
        if (!conflicts.willBeRenamed.isEmpty() || !conflicts.willBeUntoggled.isEmpty()) {
            Q_EMIT conflictsInAddSubTreeFromJsonAt(placement.group, placement.position, subTree,
                                                   conflicts.willBeUntoggled, conflicts.willBeRenamed);
            return true;
        }
    }
    return forceAddSubTreeFromJsonAt(placement.group, placement.position, subTree);
}

bool SystemViewManager::forceAddSubTreeFromJsonAt(SystemViewBaseGroupInstance* parentGroup,
                                                  const QPointF& positionInParent, const QJsonObject& subTree)
{
    SystemView* view = currentSystemView();
    if (!view || !parentGroup || parentGroup->systemView() != view || subTree.isEmpty()) {
        qWarning() << "forceAddSubTreeFromJsonAt: nothing to paste, or no group of the current view to paste into";
        return false;
    }
    const auto area =
        SystemDocumentHandler::instance()->createLinksAndInstancesFromJson(view, parentGroup, positionInParent, subTree);
    return emitCreatedArea(area.scale, area.area);
}

QRectF SystemViewManager::s_instancesBox(const QJsonArray& instances)
{
    QRectF box;
    for (const QJsonValue& value : instances) {
        const QJsonObject object = value.toObject();
        const auto number = [&object](const char* key) {
            const double read = object.value(QLatin1String(key)).toDouble();
            return std::isfinite(read) ? read : 0.0;
        };
        const QRectF geometry(number("x"), number("y"), std::max(number("width"), 1.0), std::max(number("height"), 1.0));
        box = box.isNull() ? geometry : box.united(geometry);
    }
    return box;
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
        addSubTreeFromJsonAt(_sceneItem.data(), position.x(), position.y(), _pasteBuffer);
    } else if (canPasteFromClipboard()) {
        const QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // Each paste has a file of its own (a drop may be read later): in a folder only this user
        // reads, removed with the manager.
        if (!_pastedImagesFolder || !_pastedImagesFolder->isValid())
            _pastedImagesFolder = std::make_unique<QTemporaryDir>();
        QTemporaryFile file(_pastedImagesFolder->filePath(
            QStringLiteral("pasted_%1_XXXXXX.png").arg(++_pastedImages)));
        file.setAutoRemove(false);
        if (!_pastedImagesFolder->isValid() || !file.open() || file.write(bytes) != bytes.size()) {
            qWarning() << "The pasted image could not be written:" << file.errorString();
            return;
        }
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file.fileName())});
        const QPoint point = window->mapFromGlobal(QCursor::pos());
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
    } else {
        return;
    }
    // (what was copied stays to be pasted again)
    clearSelection();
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
