/*
 * Lets a QML item act as the origin of a drag. Activating the item queues startDrag(), which asks
 * the derived type for a payload through _getDragMimeData(), obtains an optional picture from
 * another item or from a URL, and passes everything to the shared DragNDropUtils instance. A
 * picture rendered from an item arrives later, so that path reaches _startDrag() through a
 * callback, while the others call it directly. The two derived types differ in their payload: one
 * copies an existing QMimeData, the other has one built from a class UUID and an instance name.
 */
#include "dragndrop/dragndropitems.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QtMath>
#include <QtDebug>
#include <QtQuick/private/qquickpixmapcache_p.h>

#include "dragndrop/dragndroputils.h"

BaseDragNDropItem::BaseDragNDropItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

BaseDragNDropItem::~BaseDragNDropItem() = default;

bool BaseDragNDropItem::imageFromSourceIsLoaded() const
{
    // False when no load was begun, and also while the asynchronous load is still running or after
    // it has failed.
    return _loadedImage && _loadedImage->isReady();
}

void BaseDragNDropItem::setactive(bool value)
{
    if (value == _active)
        return;
    // Stored before the signal, so a handler reads the new value, and one that sets active back to
    // false during the signal keeps the drag from being queued.
    _active = value;
    Q_EMIT activeChanged();
    // Started from the event loop: a drag runs its own loop, which must not run inside the
    // evaluation of a binding that set `active` (the binding would see itself again).
    if (_active)
        QMetaObject::invokeMethod(this, &BaseDragNDropItem::startDrag, Qt::QueuedConnection);
}

void BaseDragNDropItem::setsource(QObject* value)
{
    if (value == _source)
        return;
    // Without this, the later destruction of the former source would run the handler and clear the
    // new one.
    disconnect(_sourceDestroyed);
    _source = value;
    if (value != nullptr)
        _sourceDestroyed = connect(value, &QObject::destroyed, this, &BaseDragNDropItem::_onsourceDestroyed);
    Q_EMIT sourceChanged();
}

void BaseDragNDropItem::setsupportedActions(Qt::DropActions value)
{
    if (value == _supportedActions)
        return;
    _supportedActions = value;
    Q_EMIT supportedActionsChanged();
}

void BaseDragNDropItem::setproposedAction(Qt::DropAction value)
{
    if (value == _proposedAction)
        return;
    _proposedAction = value;
    Q_EMIT proposedActionChanged();
}

void BaseDragNDropItem::sethotspot(const QPoint& value)
{
    if (value == _hotspot)
        return;
    _hotspot = value;
    Q_EMIT hotspotChanged();
}

void BaseDragNDropItem::setimageFromItem(QQuickItem* value)
{
    if (value == _imageFromItem)
        return;
    disconnect(_imageFromItemDestroyed);
    _imageFromItem = value;
    if (value != nullptr)
        _imageFromItemDestroyed =
            connect(value, &QObject::destroyed, this, &BaseDragNDropItem::_onimageFromItemDestroyed);
    Q_EMIT imageFromItemChanged();
}

void BaseDragNDropItem::_onsourceDestroyed(QObject* object)
{
    Q_UNUSED(object)
    _source = nullptr;
    // Bindings see null from here on, and the next drag names this item as its source instead.
    Q_EMIT sourceChanged();
}

void BaseDragNDropItem::_onsupportedActionsDestroyed(QObject* object)
{
    Q_UNUSED(object)
}

void BaseDragNDropItem::_onproposedActionDestroyed(QObject* object)
{
    Q_UNUSED(object)
}

void BaseDragNDropItem::_onhotspotDestroyed(QObject* object)
{
    Q_UNUSED(object)
}

void BaseDragNDropItem::_onimageFromItemDestroyed(QObject* object)
{
    Q_UNUSED(object)
    _imageFromItem = nullptr;
    // With the item gone, the next startDrag() falls through to imageFromSource.
    Q_EMIT imageFromItemChanged();
}

void BaseDragNDropItem::setimageFromSource(const QUrl& value)
{
    if (value == _imageFromSource)
        return;
    _imageFromSource = value;
    // Runs before the signal, so handlers that ask imageFromSourceIsLoaded() get the answer for
    // the new URL.
    loadImageFromSource();
    Q_EMIT imageFromSourceChanged();
}

// Loaded through the image cache of the item's QML engine (files, resources, image providers and,
// through the engine's network access, remote URLs).
void BaseDragNDropItem::loadImageFromSource()
{
    // Dropped first so that the previous picture can't accompany the new URL; an empty URL or a
    // missing engine then leaves no image at all.
    _loadedImage.reset();
    QQmlEngine* engine = qmlEngine(this);
    if (_imageFromSource.isEmpty() || engine == nullptr)
        return;
    const QQmlContext* context = qmlContext(this);
    const QUrl url = context != nullptr ? context->resolvedUrl(_imageFromSource) : _imageFromSource;
    _loadedImage = std::make_unique<QQuickPixmap>();
    // Returns before the image is there; readiness is only looked at when a drag starts. The empty
    // rectangle and size request the whole image at its own size.
    _loadedImage->load(engine, url, QRect(), QSize(), QQuickPixmap::Cache | QQuickPixmap::Asynchronous);
}

void BaseDragNDropItem::startDrag()
{
    DragNDropUtils* utils = DragNDropUtils::instance();
    // Tested before the payload is created, so this early return has nothing to free.
    if (utils->dragInProgress()) {
        qmlWarning(this) << "startDrag() can not be called while a drag-n-drop is in progess";
        return;
    }
    // From here on the payload belongs to this call, and each path below must hand it on. Null
    // means the derived type has already logged why, and no drag starts.
    QMimeData* mimeData = _getDragMimeData();
    if (mimeData == nullptr)
        return;

    if (_imageFromItem) {
        if (!_imageFromSource.isEmpty())
            qmlWarning(this) << "both imageFromItem and imageFromSource are set, startDrag() will use imageFromItem";
        QQuickItem* item = _imageFromItem.data();
        // Rounded up so that a fractional edge isn't cut: 20.3 x 10 gives 21 x 10. A zero width or
        // height makes the size empty, and the grab is then not attempted.
        const QSize size(qCeil(item->width()), qCeil(item->height()));
        // Comes before the new grab, so an earlier pending image can't start its drag even if this
        // grab fails.
        _pendingImage.drop();
        const QSharedPointer<QQuickItemGrabResult> result =
            size.isEmpty() ? QSharedPointer<QQuickItemGrabResult>() : item->grabToImage(size);
        // A failed grab costs only the picture; the drag still goes ahead with a null pixmap.
        if (result.isNull()) {
            qmlWarning(this) << "grabToImage() has failed";
            _startDrag(QPixmap(), mimeData);
            return;
        }
        // Until the image is ready the rendering owns the payload: a newer drag asked meanwhile
        // takes its place, and it goes with its payload when the image can no longer come (its
        // window hidden or gone) or when this item goes.
        _pendingImage.wait(item, result, mimeData,
                           [this](const QPixmap& pixmap, QMimeData* payload) { _startDrag(pixmap, payload); });
        // No drag has begun at this point; the callback starts it once the image is ready.
        return;
    }

    QPixmap pixmap;
    if (!_imageFromSource.isEmpty()) {
        if (!imageFromSourceIsLoaded())
            qmlWarning(this) << "startDrag() can not use imageFromSource: image " << _imageFromSource.toString()
                             << " is not yet loaded";
        else
            pixmap = QPixmap::fromImage(_loadedImage->image());
    }
    _startDrag(pixmap, mimeData);
}

void BaseDragNDropItem::_startDrag(const QPixmap& pixmap, QMimeData* mimeData)
{
    // Checked again because the event loop may have run since startDrag() made the same test. This
    // method owns mimeData, hence the delete on refusal.
    DragNDropUtils* utils = DragNDropUtils::instance();
    if (utils->dragInProgress()) {
        // Another drag began while the image was rendered.
        qmlWarning(this) << "startDrag() can not be called while a drag-n-drop is in progess";
        delete mimeData;
        return;
    }
    // Connected before the drag is started, so that signals emitted during that call are relayed.
    // Single-shot because the utils object is shared: a lasting connection would also relay the
    // drags of other items.
    connect(utils, &DragNDropUtils::dragStarted, this, &BaseDragNDropItem::dragStarted, Qt::SingleShotConnection);
    connect(utils, &DragNDropUtils::dragFinished, this, &BaseDragNDropItem::dragFinished, Qt::SingleShotConnection);
    QObject* dragSource = _source ? _source.data() : this;
    utils->startDrag(pixmap, dragSource, mimeData, _hotspot, _supportedActions, _proposedAction);
}

DragNDropItem::DragNDropItem(QQuickItem* parent)
    : BaseDragNDropItem(parent)
{
}

void DragNDropItem::setmimeData(QMimeData* value)
{
    if (value == _mimeData)
        return;
    // Ties the destruction handler to the current object only, as for the source in the base
    // class.
    disconnect(_mimeDataDestroyed);
    _mimeData = value;
    if (value != nullptr)
        _mimeDataDestroyed = connect(value, &QObject::destroyed, this, &DragNDropItem::_onmimeDataDestroyed);
    Q_EMIT mimeDataChanged();
}

void DragNDropItem::_onmimeDataDestroyed(QObject* object)
{
    Q_UNUSED(object)
    _mimeData = nullptr;
    Q_EMIT mimeDataChanged();
}

QMimeData* DragNDropItem::_getDragMimeData() const
{
    if (!_mimeData) {
        qmlWarning(this) << "MimeData is not defined";
        return nullptr;
    }
    // A copy, because the drag consumes its payload (_startDrag() may delete it) while the object
    // behind the property must survive for the next drag. Data is copied format by format: with
    // text/plain and text/html set, the loop makes two setData() calls.
    auto* copy = new QMimeData;
    for (const QString& format : _mimeData->formats())
        copy->setData(format, _mimeData->data(format));
    return copy;
}

CreateClassInstanceDragNDropItem::CreateClassInstanceDragNDropItem(QQuickItem* parent)
    : BaseDragNDropItem(parent)
{
}

void CreateClassInstanceDragNDropItem::setclassUuid(const QString& value)
{
    if (value == _classUuid)
        return;
    _classUuid = value;
    Q_EMIT classUuidChanged();
}

void CreateClassInstanceDragNDropItem::setinstanceName(const QString& value)
{
    if (value == _instanceName)
        return;
    _instanceName = value;
    Q_EMIT instanceNameChanged();
}

void CreateClassInstanceDragNDropItem::_onclassUuidDestroyed(QObject* object)
{
    Q_UNUSED(object)
}

void CreateClassInstanceDragNDropItem::_oninstanceNameDestroyed(QObject* object)
{
    Q_UNUSED(object)
}

QMimeData* CreateClassInstanceDragNDropItem::_getDragMimeData() const
{
    // Only the UUID is required; an empty instance name is passed on as it is. Returning null
    // makes startDrag() stop before it prepares any picture.
    if (_classUuid.isEmpty()) {
        qWarning() << "Can not create mime data without a class UUID";
        return nullptr;
    }
    return DragNDropUtils::mimeDataForSystemViewClassInstance(_classUuid, _instanceName);
}
