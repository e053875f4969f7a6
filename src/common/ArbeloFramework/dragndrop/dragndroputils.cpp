/*
 * Builds the JSON payloads of drags and runs the drags themselves. The addMimeDataFor... methods
 * write into a given QMimeData, and their mimeDataFor... partners wrap them to return a new one or
 * null. The startDrag() overloads all end in the one that takes a pixmap, which blocks until the
 * drop and guards against a second drag through _dragInProgress. The overload for an item first
 * has PendingDragImage wait for the rendering, and that object owns the payload, through the grab
 * result, until the image is there or the wait is given up.
 */
#include "dragndrop/dragndroputils.h"

#include <QDrag>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtMath>

#include <utility>

// These two types and the four keys below are the format shared with DragNDropManager, which reads
// a payload only under the exact type: a single JSON object under the first, an array of such
// objects under the second.
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.systemview.instance");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCES_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.systemview.instances");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_NAME = QStringLiteral("name");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_CLASS = QStringLiteral("class");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL = QStringLiteral("tool");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA = QStringLiteral("data");
// The library types from here on are not among DragNDropManager::supportedMimeTypes(), so data
// carrying nothing else is refused there as unsupported.
const QString DragNDropUtils::LIBRARY_CLASS_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.library.packagesandclasses");
const QString DragNDropUtils::LIBRARY_CLASS_KEY_UUID = QStringLiteral("uuid");
const QString DragNDropUtils::LIBRARY_CLASS_KEY_ISPACKAGE = QStringLiteral("isPackage");
const QString DragNDropUtils::LIBRARY_REQUIREMENT_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.library.packagesandrequirements");
const QString DragNDropUtils::LIBRARY_REQUIREMENT_KEY_UUID = QStringLiteral("uuid");
const QString DragNDropUtils::LIBRARY_REQUIREMENT_KEY_ISPACKAGE = QStringLiteral("isPackage");
const QString DragNDropUtils::LIBRARY_SCRIPT_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.library.packagesandscripts");
const QString DragNDropUtils::LIBRARY_SCRIPT_KEY_UUID = QStringLiteral("uuid");
const QString DragNDropUtils::LIBRARY_SCRIPT_KEY_ISPACKAGE = QStringLiteral("isPackage");

namespace {

// With alsoAsText the same JSON is also set as plain text, so that a target which knows only text
// can take the drop.
void writeInstancePayload(QMimeData* mimeData, const QString& mimeType, const QJsonDocument& json, bool alsoAsText)
{
    const QByteArray bytes = json.toJson(QJsonDocument::Compact);
    mimeData->setData(mimeType, bytes);
    if (alsoAsText)
        mimeData->setText(QString::fromUtf8(bytes));
}

// Empty data is left out: "t1" alone gives {"tool":"t1"}, and the drop side puts an empty object
// in its place.
QJsonObject toolInstanceObject(const QString& toolUuid, const QJsonObject& data)
{
    QJsonObject object{{DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL, toolUuid}};
    if (!data.isEmpty())
        object.insert(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA, data);
    return object;
}

// The function passed in fills the new object and tells whether it could; on false the object is
// freed and null returned, so a caller never gets an empty payload. Otherwise the caller owns the
// result.
template <typename AddFunction>
QMimeData* newInstancePayload(AddFunction add)
{
    auto* mimeData = new QMimeData();
    if (!add(mimeData)) {
        delete mimeData;
        return nullptr;
    }
    return mimeData;
}

} // namespace

DragNDropUtils::DragNDropUtils(QObject* parent)
    : QObject(parent)
{
}

DragNDropUtils::~DragNDropUtils() = default;

// Only cuts the connections, whose lambdas capture this object. drop() is not used, as it posts a
// call to _holder, and in BaseDragNDropItem the holder is itself being destroyed at this point.
// The result, and the payload as its child, go with the last shared pointer.
PendingDragImage::~PendingDragImage()
{
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        QObject::disconnect(connection);
}

// Takes over the payload and calls `ready` with image and payload once the rendering is done; from
// then on the payload belongs to `ready`. If the wait is dropped first, `ready` is not called and
// the payload is deleted.
void PendingDragImage::wait(QQuickItem* item, const QSharedPointer<QQuickItemGrabResult>& rendering, QMimeData* payload,
                            std::function<void(const QPixmap&, QMimeData*)> ready)
{
    drop();
    // Read now, because the item may have left its window or be gone by the time the image is
    // ready.
    const qreal ratio = dragImageRatio(item);
    // As a child of the result the payload is deleted with it, so no path that gives up the wait
    // has to free it.
    payload->setParent(rendering.data());
    _rendering = rendering;
    QQuickItemGrabResult* grab = rendering.data();
    // The lambda holds the bare pointer: a shared one, stored in a connection of the result
    // itself, would keep the result alive through its own connection.
    _connections.append(QObject::connect(grab, &QQuickItemGrabResult::ready, _holder, [this, grab, payload, ratio, ready] {
        if (_rendering.data() != grab)
            return;
        QPixmap pixmap = QPixmap::fromImage(grab->image());
        // Tells Qt how dense the image is: at a ratio of 2, one 200 pixels wide is drawn 100 units
        // wide.
        pixmap.setDevicePixelRatio(ratio);
        // Must come before drop(), which lets go of the result and would take a payload still
        // parented to it along.
        payload->setParent(nullptr);
        // The wait is cleared before the callback, since that may start a drag and run a nested
        // event loop in which a new wait can begin.
        drop();
        ready(pixmap, payload);
    }));
    if (QQuickWindow* window = item->window()) {
        // A hidden or destroyed window may render no further frame, so the result might never
        // become ready; the wait ends here instead of keeping the payload.
        _connections.append(QObject::connect(window, &QWindow::visibleChanged, _holder, [this, grab](bool visible) {
            if (!visible && _rendering.data() == grab)
                drop();
        }));
        _connections.append(QObject::connect(window, &QObject::destroyed, _holder, [this, grab] {
            if (_rendering.data() == grab)
                drop();
        }));
    }
}

// Gives up the current wait, if there is one; calling it with nothing waiting does no harm.
void PendingDragImage::drop()
{
    for (const QMetaObject::Connection& connection : std::as_const(_connections))
        QObject::disconnect(connection);
    _connections.clear();
    if (_rendering.isNull())
        return;
    // Released from the event loop: this may run inside one of the result's or window's signals.
    QSharedPointer<QQuickItemGrabResult> dropped = std::exchange(_rendering, {});
    dropped->disconnect();
    // The empty lambda exists for its capture: it holds the last reference kept here, and the
    // result is freed with its payload when the queued call is destroyed. That also happens if
    // _holder goes first, as Qt then discards its posted events.
    QMetaObject::invokeMethod(_holder, [dropped] {}, Qt::QueuedConnection);
}

qreal dragImageRatio(QQuickItem* item)
{
    // The window's own ratio comes first, because the application's value is the highest of all
    // screens: with screens at 1 and 2, an item on the first needs 1, not 2.
    if (item != nullptr && item->window() != nullptr)
        return item->window()->effectiveDevicePixelRatio();
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1;
}

DragNDropUtils* DragNDropUtils::instance()
{
    static DragNDropUtils s_instance;
    return &s_instance;
}

void DragNDropUtils::setDragInProgress(bool value)
{
    if (_dragInProgress == value)
        return;
    _dragInProgress = value;
    Q_EMIT dragInProgressChanged();
}

// Writes nothing but a warning when the payload or the UUID is missing. An empty name is left out:
// "c1" with "Pump" gives {"class":"c1","name":"Pump"}, without a name just {"class":"c1"}.
void DragNDropUtils::addMimeDataForSystemViewClassInstance(QMimeData* mimeData, const QString& classUuid,
                                                           const QString& name, bool alsoAsText)
{
    if (mimeData == nullptr || classUuid.isEmpty()) {
        qWarning() << "Can not write a class instance payload without payload or class UUID";
        return;
    }
    QJsonObject object{{SYSTEMVIEW_INSTANCE_KEY_CLASS, classUuid}};
    if (!name.isEmpty())
        object.insert(SYSTEMVIEW_INSTANCE_KEY_NAME, name);
    writeInstancePayload(mimeData, SYSTEMVIEW_INSTANCE_MIMETYPE, QJsonDocument(object), alsoAsText);
}

QMimeData* DragNDropUtils::mimeDataForSystemViewClassInstance(const QString& classUuid, const QString& name,
                                                              bool alsoAsText)
{
    return newInstancePayload([&](QMimeData* mimeData) {
        addMimeDataForSystemViewClassInstance(mimeData, classUuid, name, alsoAsText);
        // Has to match the test in the method called above, which returns nothing: if that one
        // comes to refuse more, this line must too, or an empty payload is handed out. The three
        // partners below follow the same rule.
        return !classUuid.isEmpty();
    });
}

void DragNDropUtils::addMimeDataForSystemViewClassInstances(QMimeData* mimeData, const QStringList& classesUuids,
                                                            bool alsoAsText)
{
    if (mimeData == nullptr || classesUuids.isEmpty()) {
        qWarning() << "Can not write a class instances payload without payload or classes";
        return;
    }
    QJsonArray array;
    // One element per entry, in list order and with repeats kept: "a", "a" asks for two instances
    // of the same class.
    for (const QString& uuid : classesUuids)
        array.append(QJsonObject{{SYSTEMVIEW_INSTANCE_KEY_CLASS, uuid}});
    writeInstancePayload(mimeData, SYSTEMVIEW_INSTANCES_MIMETYPE, QJsonDocument(array), alsoAsText);
}

QMimeData* DragNDropUtils::mimeDataForSystemViewClassInstances(const QStringList& classesUuids, bool alsoAsText)
{
    return newInstancePayload([&](QMimeData* mimeData) {
        addMimeDataForSystemViewClassInstances(mimeData, classesUuids, alsoAsText);
        return !classesUuids.isEmpty();
    });
}

void DragNDropUtils::addMimeDataForSystemViewToolInstance(QMimeData* mimeData, const QString& toolUuid,
                                                          const QJsonObject& data, bool alsoAsText)
{
    if (mimeData == nullptr || toolUuid.isEmpty()) {
        qWarning() << "Can not write a tool instance payload without payload or tool UUID";
        return;
    }
    // Shares the MIME type with the class payload; the key 'tool' in place of 'class' is what
    // tells them apart at the drop.
    writeInstancePayload(mimeData, SYSTEMVIEW_INSTANCE_MIMETYPE, QJsonDocument(toolInstanceObject(toolUuid, data)), alsoAsText);
}

QMimeData* DragNDropUtils::mimeDataForSystemViewToolInstance(const QString& toolUuid, const QJsonObject& data,
                                                             bool alsoAsText)
{
    return newInstancePayload([&](QMimeData* mimeData) {
        addMimeDataForSystemViewToolInstance(mimeData, toolUuid, data, alsoAsText);
        return !toolUuid.isEmpty();
    });
}

void DragNDropUtils::addMimeDataForSystemViewToolInstances(QMimeData* mimeData,
                                                           const QList<QPair<QString, QJsonObject>>& tools,
                                                           bool alsoAsText)
{
    if (mimeData == nullptr || tools.isEmpty()) {
        qWarning() << "Can not write a tool instances payload without payload or tools";
        return;
    }
    QJsonArray array;
    // Each pair holds the tool UUID first and its data second.
    for (const auto& tool : tools)
        array.append(toolInstanceObject(tool.first, tool.second));
    writeInstancePayload(mimeData, SYSTEMVIEW_INSTANCES_MIMETYPE, QJsonDocument(array), alsoAsText);
}

QMimeData* DragNDropUtils::mimeDataForSystemViewToolInstances(const QList<QPair<QString, QJsonObject>>& tools,
                                                              bool alsoAsText)
{
    return newInstancePayload([&](QMimeData* mimeData) {
        addMimeDataForSystemViewToolInstances(mimeData, tools, alsoAsText);
        return !tools.isEmpty();
    });
}

// Takes ownership of the payload: QDrag gets it, or it is deleted if another drag is running. The
// call returns only after the drag has ended. IgnoreAction can mean a refused start as well as a
// drag without a drop, but a refused start emits neither dragStarted nor dragFinished.
Qt::DropAction DragNDropUtils::startDrag(const QPixmap& pixmap, QObject* source, QMimeData* mimeData,
                                         const QPoint& hotspot, Qt::DropActions supportedActions,
                                         Qt::DropAction proposedAction)
{
    if (_dragInProgress) {
        qWarning() << "Can not call startDrag when a drag-n-drop is in progress";
        delete mimeData;
        return Qt::IgnoreAction;
    }
    if (mimeData == nullptr) {
        qWarning() << "Can not call startDrag without mime data";
        return Qt::IgnoreAction;
    }
    // Set before the signal, so that a slot of dragStarted sees the new state and cannot start a
    // second drag.
    setDragInProgress(true);
    Q_EMIT dragStarted();

    // The drag is a child of the source, which may be destroyed while exec() runs its event loop;
    // the QPointer then turns null and the deleteLater() below is skipped.
    QPointer<QDrag> drag = new QDrag(source != nullptr ? source : this);
    drag->setMimeData(mimeData);
    drag->setHotSpot(hotspot);
    // Without a pixmap the payload's own image is shown, if it has one.
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    else if (mimeData->hasImage())
        drag->setPixmap(QPixmap::fromImage(qvariant_cast<QImage>(mimeData->imageData())));
    const Qt::DropAction action = drag->exec(supportedActions, proposedAction);
    if (drag)
        drag->deleteLater();

    // Cleared before dragFinished, so that a slot of that signal may start the next drag.
    setDragInProgress(false);
    Q_EMIT dragFinished(action);
    return action;
}

Qt::DropAction DragNDropUtils::startDrag(const QImage& image, QObject* source, QMimeData* mimeData,
                                         const QPoint& hotspot, Qt::DropActions supportedActions,
                                         Qt::DropAction proposedAction)
{
    // A null image becomes a null pixmap, so the fallback to the payload's image applies here too.
    return startDrag(QPixmap::fromImage(image), source, mimeData, hotspot, supportedActions, proposedAction);
}

// Usually returns before the drag begins, as the rendering is ready only after a later frame; the
// outcome comes through the signals. _dragInProgress stays false during the wait, and the state is
// tested again when the image arrives: if another drag runs by then, the payload is deleted and
// this one does not start.
void DragNDropUtils::startDrag(QQuickItem* item, QObject* source, QMimeData* mimeData, const QPoint& hotspot,
                               Qt::DropActions supportedActions, Qt::DropAction proposedAction)
{
    if (_dragInProgress) {
        qWarning() << "Can not call startDrag when a drag-n-drop is in progress";
        delete mimeData;
        return;
    }
    if (item == nullptr) {
        startDrag(QPixmap(), source, mimeData, hotspot, supportedActions, proposedAction);
        return;
    }
    // Rounded up so that no part of a fractional size is cut: 99.2 by 40 becomes 100 by 40.
    const QSize size(qCeil(item->width()), qCeil(item->height()));
    // A newer drag replaces one still waiting for its image.
    _pendingImage.drop();
    const QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(size);
    // Qt gives no result, for one, when the item is in no visible window. The drag then starts at
    // once without the item's picture.
    if (result.isNull()) {
        qWarning() << "grabToImage() has failed";
        startDrag(QPixmap(), source, mimeData, hotspot, supportedActions, proposedAction);
        return;
    }
    // The source may go meanwhile.
    QPointer<QObject> guardedSource = source;
    // If the source is destroyed during the wait, the guarded pointer yields null and the drag
    // gets this object as its source.
    _pendingImage.wait(item, result, mimeData,
                       [this, guardedSource, hotspot, supportedActions, proposedAction](const QPixmap& pixmap,
                                                                                        QMimeData* payload) {
                           startDrag(pixmap, guardedSource.data(), payload, hotspot, supportedActions, proposedAction);
                       });
}
