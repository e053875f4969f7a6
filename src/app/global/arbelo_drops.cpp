// Drops on the main window's drop areas: the editor's own payloads (library classes, tools,
// instances) become instances at the drop; of dropped files and addresses, documents open, SysML
// models are imported at the drop (when the converter is there), anything else goes to the
// system-view plug-ins that open it.
#include "global/arbelo.h"
#include "global/analytics.h"

#include <QFileInfo>
#include <QPointF>
#include <QQuickItem>
#include <QtDebug>

#include <cmath>

#include "dragndrop/dragndropmanager.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "visure/sysmlv2.h"

namespace {
// Gives null when the event, its raw event or the mime data is missing, so callers need one null
// check. The data stays the event's: it is read during the event and not kept.
const QMimeData* mimeDataOfDropEvent(const ZkDropAreaEvent* event)
{
    return event && event->rawEvent() ? event->rawEvent()->mimeData() : nullptr;
}

// A mime object that lists no formats counts as no data, just as null does.
bool dropHasData(const QMimeData* mimeData)
{
    return mimeData != nullptr && !mimeData->formats().isEmpty();
}
} // namespace

// These are compared with QFileInfo::suffix() put in lower case, so an entry has to be lower case
// and without its dot, or no file would match it.
QStringList Arbelo::supportedFileExtensions()
{
    return {SYSTEM_FILE_EXTENSION, PLATFORM_FILE_EXTENSION};
}

void Arbelo::_setupDrops()
{
    // The payload goes in through handleMimeData(), and what has to be made comes back through the
    // signals connected below. Arbelo is the manager's parent and so deletes it.
    _dragNDropManager = new DragNDropManager(this);
    SystemViewManager* manager = SystemViewManager::instance();
    // The manager's positions are the window's (see handleMimeDataOfDropAreaEvent); the creations
    // take them in the view's own coordinates, those of its scene item (zoom and pan applied). No
    // drop point (NaN) stays none.
    const auto inView = [manager](double x, double y) {
        // Without a scene item there is nothing to map into, so the point goes on unchanged. NaN
        // is tested on both axes because half a point is no drop point either.
        QQuickItem* scene = manager->sceneItem();
        if (scene == nullptr || std::isnan(x) || std::isnan(y))
            return QPointF(x, y);
        // With a scene item at (100, 0) scaled by 2 about its top-left corner, window point (300,
        // 100) becomes (100, 50).
        return scene->mapFromScene(QPointF(x, y));
    };
    // What was made is counted in the usage analytics' system-view category.
    const auto record = [](const QString& action) {
        Analytics::instance()->trackEvent(Analytics::SYSTEMVIEW_CATEGORY, action);
    };
    // The handlers run long after this method has returned, so they hold copies of the manager
    // pointer and both helpers. Capturing those by reference would leave them dangling.
    connect(_dragNDropManager, &DragNDropManager::createClassInstance, this,
            [manager, inView, record](double x, double y, const QString& classUuid, const QString& name) {
                const QPointF at = inView(x, y);
                if (manager->createInstanceFromClassUuidAt(manager->sceneItem(), at.x(), at.y(), classUuid, name))
                    record(QStringLiteral("Class instance (library)"));
            });
    connect(_dragNDropManager, &DragNDropManager::createToolInstance, this,
            [manager, inView, record](double x, double y, const QString& toolUuid, const QJsonObject& data) {
                const QPointF at = inView(x, y);
                if (!manager->createInstanceFromToolUuidAt(manager->sceneItem(), at.x(), at.y(), toolUuid, data))
                    return;
                // The plug-in is looked up for its name alone, once the instance exists; a
                // creation that failed has returned above and is not counted.
                const BaseArbeloSystemViewPlugin* plugin = PluginManager::instance()->getSystemViewPlugin(toolUuid);
                if (plugin == nullptr)
                    record(QStringLiteral("Uknown"));
                else
                    record(plugin->name().isEmpty() ? QStringLiteral("Unknown") : plugin->name());
            });
    connect(_dragNDropManager, &DragNDropManager::createInstances, this,
            [manager, inView, record](double x, double y, const QJsonArray& instances) {
                const QPointF at = inView(x, y);
                // The whole array counts as one event, however many instances it holds.
                if (manager->createInstancesFromDragNDrop(manager->sceneItem(), at.x(), at.y(), instances))
                    record(QStringLiteral("Multiple instances (drag-n-drop)"));
            });
    connect(_dragNDropManager, &DragNDropManager::mimeDataNotHandled, this, [this](const QString& message) {
        Q_EMIT openFileErrorPopup(tr("Dropped data is invalid and cannot be loaded"), message);
    });
}

// Any existing local path passes, folders included, whatever its extension. A web address fails
// here, even though it may travel along with a local file.
bool Arbelo::_isSupportedFile(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

// Stricter than _isSupportedFile(): the path must be a file, not a folder, and end with one of the
// editor's own extensions, in upper or lower case.
bool Arbelo::_isArbeloFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.isFile() && supportedFileExtensions().contains(info.suffix().toLower());
}

// One existing local path is enough to accept the whole drop. The predicate is passed as a plain
// function pointer, so it has to stay static.
bool Arbelo::_containsSupportedFiles(const QList<QUrl>& urls)
{
    return std::any_of(urls.cbegin(), urls.cend(), &Arbelo::_isSupportedFile);
}

QList<QUrl> Arbelo::_getUrlsOfSupportedFiles(const QList<QUrl>& urls)
{
    QList<QUrl> result;
    std::copy_if(urls.cbegin(), urls.cend(), std::back_inserter(result), &Arbelo::_isSupportedFile);
    return result;
}

QList<QUrl> Arbelo::_getUrlsOfArbeloFiles(const QList<QUrl>& urls)
{
    QList<QUrl> result;
    std::copy_if(urls.cbegin(), urls.cend(), std::back_inserter(result), &Arbelo::_isArbeloFile);
    return result;
}

// The hover check, the drop and the parent group filter share this test, so that an area does not
// announce a drop it would then ignore. Null data is allowed and refused.
bool Arbelo::_canHandleMimeData(const QMimeData* mimeData) const
{
    if (!dropHasData(mimeData))
        return false;
    // Addresses take precedence: data carrying both addresses and an editor payload is judged by
    // its addresses, and handleMimeDataOfDropAreaEvent() branches the same way.
    if (!mimeData->hasUrls())
        return _dragNDropManager->canHandleMimeData(mimeData);
    return _containsSupportedFiles(mimeData->urls());
}

bool Arbelo::canHandleMimeDataOfDropAreaEvent(ZkDropAreaEvent* event) const
{
    return _canHandleMimeData(mimeDataOfDropEvent(event));
}

bool Arbelo::canHandleMimeDataOfDropAreaDrag(ZkDropAreaDrag* drag) const
{
    return drag != nullptr && _canHandleMimeData(drag->mimeData());
}

// Tries the kinds of content in a fixed order: editor payload, documents, then the other
// addresses. parentGroupFilterForDropAreaEvent() follows the same order, so a change here has to
// be made there too.
void Arbelo::handleMimeDataOfDropAreaEvent(ZkDropAreaEvent* event, QQuickItem* item)
{
    const QMimeData* mimeData = mimeDataOfDropEvent(event);
    if (!_canHandleMimeData(mimeData))
        return;
    // The event is not null here, since data could be read from it. Its coordinates are those of
    // the drop area; without an item they are taken as the window's.
    QPointF position(event->x(), event->y());
    if (item != nullptr)
        position = item->mapToScene(position);
    if (!mimeData->hasUrls()) {
        _dragNDropManager->handleMimeData(mimeData, position.x(), position.y());
        return;
    }
    const QList<QUrl> urls = mimeData->urls();
    // The first document wins; the rest of the drop is left.
    const QList<QUrl> documents = _getUrlsOfArbeloFiles(urls);
    if (!documents.isEmpty()) {
        _processOpenArbeloFileRequest(documents.constFirst());
        return;
    }
    // The full list goes on, not just the local files, so a web address dropped beside a local
    // file still reaches the plug-ins.
    _processOpenOtherUrlsRequest(urls, position);
}

// Foretells which parent group the drop would use, without making anything. Where the drop would
// be refused or would open a document, the answer is the root.
SystemViewParentGroupFilter::Value Arbelo::parentGroupFilterForDropAreaEvent(ZkDropAreaEvent* event) const
{
    const QMimeData* mimeData = mimeDataOfDropEvent(event);
    if (!_canHandleMimeData(mimeData))
        return SystemViewParentGroupFilter::FORCE_ROOT_INSTANCE;
    if (!mimeData->hasUrls())
        return _dragNDropManager->parentGroupFilterForMimeData(mimeData);
    const QList<QUrl> urls = mimeData->urls();
    if (!_getUrlsOfArbeloFiles(urls).isEmpty())
        return SystemViewParentGroupFilter::FORCE_ROOT_INSTANCE;
    QList<QUrl> others;
    // One SysML model settles the answer, because the drop would then import the models and leave
    // the other addresses.
    for (const QUrl& url : urls) {
        if (SysMLV2::instance()->canOpenUrl(url))
            return SystemViewParentGroupFilter::DEFAULT;
        others << url;
    }
    if (others.isEmpty())
        return SystemViewParentGroupFilter::FORCE_ROOT_INSTANCE;
    QList<QString> errors; // (told at the drop)
    const auto groups = PluginManager::instance()->getSystemViewPluginsToOpenUrls(others, errors);
    // One plug-in that will make an agent is enough to ask for a group that can take agents, even
    // if the others make plain instances. Entries without a plug-in are passed over.
    const bool makesAgents = std::any_of(groups.cbegin(), groups.cend(),
                                         [](const auto& group) { return group.first && group.first->willCreateAgentInstance(); });
    return makesAgents ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE : SystemViewParentGroupFilter::DEFAULT;
}

// The drop has tested the file already, but it may be gone by now, so the path is checked again.
// Each failed check ends in its own popup, and nothing is requested.
void Arbelo::_processOpenArbeloFileRequest(const QUrl& url)
{
    raiseMainWindow();
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.exists()) {
        Q_EMIT openFileErrorPopup(tr("Can not open file '%1'").arg(path), tr("File does not exist"));
        return;
    }
    // Tested before the extension, so that a folder gets its own message and not one about an
    // unknown file type.
    if (info.isDir()) {
        Q_EMIT openFileErrorPopup(tr("Can not import directory '%1'").arg(path), tr("You can only open files"));
        return;
    }
    if (!supportedFileExtensions().contains(info.suffix().toLower())) {
        Q_EMIT openFileErrorPopup(tr("Can not open file '%1'").arg(path), tr("Unknown file type %1").arg(info.suffix()));
        return;
    }
    // The window asks about unsaved changes first.
    Q_EMIT openFileRequest(path);
}

void Arbelo::_processOpenOtherUrlsRequest(const QList<QUrl>& urls, const QPointF& windowPosition)
{
    if (urls.isEmpty()) {
        qWarning() << "A drop without addresses was handed to the plug-ins";
        return;
    }
    raiseMainWindow();
    // Sorts the addresses in one pass, keeping their order within both lists.
    QList<QUrl> models;
    QList<QUrl> others;
    for (const QUrl& url : urls)
        (SysMLV2::instance()->canOpenUrl(url) ? models : others) << url;
    if (!models.isEmpty()) {
        // The other addresses of the drop are left.
        _importSysMLV2Urls(models, windowPosition.x(), windowPosition.y());
        return;
    }
    QList<QString> errors;
    const auto groups = PluginManager::instance()->getSystemViewPluginsToOpenUrls(others, errors);
    // Errors and groups do not exclude each other: with three addresses of which one fails, the
    // popup names that one and the other two can still be opened below.
    if (!errors.isEmpty())
        Q_EMIT openDetailedFileErrorPopup(QStringLiteral("Failed to open the following elements"), QString(),
                                          QStringList(errors).join(QStringLiteral("\n\n")), false);
    // Each plug-in makes its instances at the drop, in the group there, as one undo step.
    if (!groups.isEmpty())
        SystemViewManager::instance()->createInstancesFromPluginsWithUrlsAtWindowPosition(groups, windowPosition);
}
