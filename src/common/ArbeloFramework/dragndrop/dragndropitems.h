#pragma once

#include <memory>

#include <QImage>
#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

#include "dragndrop/dragndroputils.h"

class QQuickPixmap;

// The base of the Qt Quick items that start drags: QML sets the drag's parameters, then sets
// `active` to true (or calls startDrag()). The payload comes from the subclass. The drag image is
// the rendering of `imageFromItem`, else the image loaded from `imageFromSource`, else none.
class BaseDragNDropItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setactive NOTIFY activeChanged)
    Q_PROPERTY(QObject* source READ source WRITE setsource NOTIFY sourceChanged)
    Q_PROPERTY(Qt::DropActions supportedActions READ supportedActions WRITE setsupportedActions NOTIFY
                   supportedActionsChanged)
    Q_PROPERTY(Qt::DropAction proposedAction READ proposedAction WRITE setproposedAction NOTIFY proposedActionChanged)
    Q_PROPERTY(QPoint hotspot READ hotspot WRITE sethotspot NOTIFY hotspotChanged)
    Q_PROPERTY(QQuickItem* imageFromItem READ imageFromItem WRITE setimageFromItem NOTIFY imageFromItemChanged)
    Q_PROPERTY(QUrl imageFromSource READ imageFromSource WRITE setimageFromSource NOTIFY imageFromSourceChanged)

public:
    explicit BaseDragNDropItem(QQuickItem* parent = nullptr);
    ~BaseDragNDropItem() override;

    bool active() const { return _active; }
    void setactive(bool value);
    QObject* source() const { return _source.data(); }
    void setsource(QObject* value);
    Qt::DropActions supportedActions() const { return _supportedActions; }
    void setsupportedActions(Qt::DropActions value);
    Qt::DropAction proposedAction() const { return _proposedAction; }
    void setproposedAction(Qt::DropAction value);
    QPoint hotspot() const { return _hotspot; }
    void sethotspot(const QPoint& value);
    QQuickItem* imageFromItem() const { return _imageFromItem.data(); }
    void setimageFromItem(QQuickItem* value);
    QUrl imageFromSource() const { return _imageFromSource; }
    void setimageFromSource(const QUrl& value);
    // Whether the image of imageFromSource has been loaded.
    bool imageFromSourceIsLoaded() const;

public Q_SLOTS:
    void startDrag();

Q_SIGNALS:
    void activeChanged();
    void sourceChanged();
    void supportedActionsChanged();
    void proposedActionChanged();
    void hotspotChanged();
    void imageFromItemChanged();
    void imageFromSourceChanged();
    void dragStarted();
    void dragFinished(Qt::DropAction dropAction);

protected:
    // A new payload that the caller takes over, or null when none can be built.
    virtual QMimeData* _getDragMimeData() const = 0;

private Q_SLOTS:
    // An object property's object gone: the property becomes null and is told (the value
    // properties' slots have nothing to follow).
    void _onsourceDestroyed(QObject* object);
    void _onsupportedActionsDestroyed(QObject* object);
    void _onproposedActionDestroyed(QObject* object);
    void _onhotspotDestroyed(QObject* object);
    void _onimageFromItemDestroyed(QObject* object);

private:
    // The drag itself, its two signals told again by this item once.
    void _startDrag(const QPixmap& pixmap, QMimeData* mimeData);
    void loadImageFromSource();

    bool _active = false;
    QPointer<QObject> _source;
    QMetaObject::Connection _sourceDestroyed;
    Qt::DropActions _supportedActions = Qt::CopyAction;
    Qt::DropAction _proposedAction = Qt::CopyAction;
    QPoint _hotspot;
    QPointer<QQuickItem> _imageFromItem;
    QMetaObject::Connection _imageFromItemDestroyed;
    QUrl _imageFromSource;
    // The picture of imageFromSource, through the image cache of the item's QML engine (image
    // providers included).
    std::unique_ptr<QQuickPixmap> _loadedImage;
    // A drag waiting for the rendering of imageFromItem.
    PendingDragImage _pendingImage{this};
};

// A drag source whose payload is a copy of a ready QMimeData object (the object stays its owner's).
class DragNDropItem : public BaseDragNDropItem
{
    Q_OBJECT
    Q_PROPERTY(QMimeData* mimeData READ mimeData WRITE setmimeData NOTIFY mimeDataChanged)

public:
    explicit DragNDropItem(QQuickItem* parent = nullptr);

    QMimeData* mimeData() const { return _mimeData.data(); }
    void setmimeData(QMimeData* value);

Q_SIGNALS:
    void mimeDataChanged();

protected:
    QMimeData* _getDragMimeData() const override;

private Q_SLOTS:
    void _onmimeDataDestroyed(QObject* object);

private:
    QPointer<QMimeData> _mimeData;
    QMetaObject::Connection _mimeDataDestroyed;
};

// A drag source whose payload is one instance of a library class, with a wished instance name.
class CreateClassInstanceDragNDropItem : public BaseDragNDropItem
{
    Q_OBJECT
    Q_PROPERTY(QString classUuid READ classUuid WRITE setclassUuid NOTIFY classUuidChanged)
    Q_PROPERTY(QString instanceName READ instanceName WRITE setinstanceName NOTIFY instanceNameChanged)

public:
    explicit CreateClassInstanceDragNDropItem(QQuickItem* parent = nullptr);

    QString classUuid() const { return _classUuid; }
    void setclassUuid(const QString& value);
    QString instanceName() const { return _instanceName; }
    void setinstanceName(const QString& value);

Q_SIGNALS:
    void classUuidChanged();
    void instanceNameChanged();

protected:
    QMimeData* _getDragMimeData() const override;

private Q_SLOTS:
    // (Value properties: nothing to follow.)
    void _onclassUuidDestroyed(QObject* object);
    void _oninstanceNameDestroyed(QObject* object);

private:
    QString _classUuid;
    QString _instanceName;
};
