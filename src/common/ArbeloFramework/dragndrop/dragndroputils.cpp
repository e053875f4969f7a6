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

const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.systemview.instance");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCES_MIMETYPE =
    QStringLiteral("application/vnd.ruvidevi.arbelo.systemview.instances");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_NAME = QStringLiteral("name");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_CLASS = QStringLiteral("class");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL = QStringLiteral("tool");
const QString DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA = QStringLiteral("data");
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

void writeInstancePayload(QMimeData* mimeData, const QString& mimeType, const QJsonDocument& json, bool alsoAsText)
{
    const QByteArray bytes = json.toJson(QJsonDocument::Compact);
    mimeData->setData(mimeType, bytes);
    if (alsoAsText)
        mimeData->setText(QString::fromUtf8(bytes));
}

QJsonObject toolInstanceObject(const QString& toolUuid, const QJsonObject& data)
{
    QJsonObject object{{DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_TOOL, toolUuid}};
    if (!data.isEmpty())
        object.insert(DragNDropUtils::SYSTEMVIEW_INSTANCE_KEY_DATA, data);
    return object;
}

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

DragNDropUtils::~DragNDropUtils()
{
    for (const QMetaObject::Connection& connection : std::as_const(_pendingGrabConnections))
        disconnect(connection);
    _pendingGrab.reset();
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
    setDragInProgress(true);
    Q_EMIT dragStarted();

    QPointer<QDrag> drag = new QDrag(source != nullptr ? source : this);
    drag->setMimeData(mimeData);
    drag->setHotSpot(hotspot);
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    else if (mimeData->hasImage())
        drag->setPixmap(QPixmap::fromImage(qvariant_cast<QImage>(mimeData->imageData())));
    const Qt::DropAction action = drag->exec(supportedActions, proposedAction);
    if (drag)
        drag->deleteLater();

    setDragInProgress(false);
    Q_EMIT dragFinished(action);
    return action;
}

Qt::DropAction DragNDropUtils::startDrag(const QImage& image, QObject* source, QMimeData* mimeData,
                                         const QPoint& hotspot, Qt::DropActions supportedActions,
                                         Qt::DropAction proposedAction)
{
    return startDrag(QPixmap::fromImage(image), source, mimeData, hotspot, supportedActions, proposedAction);
}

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
    const QSize size(qCeil(item->width()), qCeil(item->height()));
    qreal ratio = 1;
    if (item->window() != nullptr)
        ratio = item->window()->effectiveDevicePixelRatio();
    else if (qGuiApp != nullptr)
        ratio = qGuiApp->devicePixelRatio();
    // A newer drag replaces one still waiting for its image.
    _dropPendingGrab();
    const QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(size);
    if (result.isNull()) {
        qWarning() << "grabToImage() has failed";
        startDrag(QPixmap(), source, mimeData, hotspot, supportedActions, proposedAction);
        return;
    }
    // Until the image is ready the grab result owns the payload; the source may go meanwhile.
    mimeData->setParent(result.data());
    _pendingGrab = result;
    QPointer<QObject> guardedSource = source;
    QQuickItemGrabResult* grab = result.data();
    _pendingGrabConnections.append(
        connect(grab, &QQuickItemGrabResult::ready, this,
                [this, grab, mimeData, ratio, guardedSource, hotspot, supportedActions, proposedAction] {
                    if (_pendingGrab.data() != grab)
                        return;
                    QPixmap pixmap = QPixmap::fromImage(grab->image());
                    pixmap.setDevicePixelRatio(ratio);
                    mimeData->setParent(nullptr);
                    // The result is released after its own signal has returned.
                    QSharedPointer<QQuickItemGrabResult> done = std::exchange(_pendingGrab, {});
                    _dropPendingGrab();
                    grab->disconnect();
                    QMetaObject::invokeMethod(this, [done] {}, Qt::QueuedConnection);
                    startDrag(pixmap, guardedSource.data(), mimeData, hotspot, supportedActions, proposedAction);
                }));
    // The image never comes once its window is hidden or gone.
    if (QQuickWindow* window = item->window()) {
        _pendingGrabConnections.append(connect(window, &QWindow::visibleChanged, this, [this, grab](bool visible) {
            if (!visible && _pendingGrab.data() == grab)
                _dropPendingGrab();
        }));
        _pendingGrabConnections.append(connect(window, &QObject::destroyed, this, [this, grab] {
            if (_pendingGrab.data() == grab)
                _dropPendingGrab();
        }));
    }
}

void DragNDropUtils::_dropPendingGrab()
{
    for (const QMetaObject::Connection& connection : std::as_const(_pendingGrabConnections))
        disconnect(connection);
    _pendingGrabConnections.clear();
    if (_pendingGrab.isNull())
        return;
    // Released from the event loop: this may run inside one of the result's or window's signals.
    QSharedPointer<QQuickItemGrabResult> dropped = std::exchange(_pendingGrab, {});
    dropped->disconnect();
    QMetaObject::invokeMethod(this, [dropped] {}, Qt::QueuedConnection);
}
