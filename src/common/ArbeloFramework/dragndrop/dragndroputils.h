#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QSharedPointer>
#include <QStringList>

#include <functional>

class QMimeData;
class QQuickItem;
class QQuickItemGrabResult;

// A drag waiting for the rendering of an item to be its image. The rendering owns the drag's
// payload meanwhile: a newer wait takes the place of the previous one, and the wait is dropped
// with its payload when the image can no longer come (the item's window hidden or gone) and with
// its holder. GUI thread only.
class PendingDragImage
{
public:
    explicit PendingDragImage(QObject* holder)
        : _holder(holder)
    {
    }
    ~PendingDragImage();
    PendingDragImage(const PendingDragImage&) = delete;
    PendingDragImage& operator=(const PendingDragImage&) = delete;

    // Waits for `rendering` of `item`; once ready, ready(image, payload) runs with the payload
    // handed back to the caller. The image has the device pixel ratio of the item's window.
    void wait(QQuickItem* item, const QSharedPointer<QQuickItemGrabResult>& rendering, QMimeData* payload,
              std::function<void(const QPixmap&, QMimeData*)> ready);
    void drop();

private:
    QObject* _holder;
    QSharedPointer<QQuickItemGrabResult> _rendering;
    QList<QMetaObject::Connection> _connections;
};

// The device pixel ratio of a drag image taken from the item: its window's, else the
// application's, else 1.
qreal dragImageRatio(QQuickItem* item);

// The process's one drag utility: writes the payloads that become system view instances when
// dropped, and runs every drag (one at a time). GUI thread only.
class DragNDropUtils : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dragInProgress READ dragInProgress NOTIFY dragInProgressChanged)

public:
    static const QString SYSTEMVIEW_INSTANCE_MIMETYPE;
    static const QString SYSTEMVIEW_INSTANCES_MIMETYPE;
    static const QString SYSTEMVIEW_INSTANCE_KEY_NAME;
    static const QString SYSTEMVIEW_INSTANCE_KEY_CLASS;
    static const QString SYSTEMVIEW_INSTANCE_KEY_TOOL;
    static const QString SYSTEMVIEW_INSTANCE_KEY_DATA;
    static const QString LIBRARY_CLASS_MIMETYPE;
    static const QString LIBRARY_CLASS_KEY_UUID;
    static const QString LIBRARY_CLASS_KEY_ISPACKAGE;
    static const QString LIBRARY_REQUIREMENT_MIMETYPE;
    static const QString LIBRARY_REQUIREMENT_KEY_UUID;
    static const QString LIBRARY_REQUIREMENT_KEY_ISPACKAGE;
    static const QString LIBRARY_SCRIPT_MIMETYPE;
    static const QString LIBRARY_SCRIPT_KEY_UUID;
    static const QString LIBRARY_SCRIPT_KEY_ISPACKAGE;

    static DragNDropUtils* instance();

    bool dragInProgress() const { return _dragInProgress; }

    // Payload writers. The "add" forms write into a payload; the "mimeDataFor" forms return a new
    // payload that the caller owns. With alsoAsText the same JSON text is the payload's text too.
    // A null payload, an empty uuid or an empty list is refused with a warning (nothing written,
    // null returned).
    static void addMimeDataForSystemViewClassInstance(QMimeData* mimeData, const QString& classUuid,
                                                      const QString& name = QString(), bool alsoAsText = false);
    static QMimeData* mimeDataForSystemViewClassInstance(const QString& classUuid, const QString& name = QString(),
                                                         bool alsoAsText = false);
    static void addMimeDataForSystemViewClassInstances(QMimeData* mimeData, const QStringList& classesUuids,
                                                       bool alsoAsText = false);
    static QMimeData* mimeDataForSystemViewClassInstances(const QStringList& classesUuids, bool alsoAsText = false);
    static void addMimeDataForSystemViewToolInstance(QMimeData* mimeData, const QString& toolUuid,
                                                     const QJsonObject& data = QJsonObject(), bool alsoAsText = false);
    static QMimeData* mimeDataForSystemViewToolInstance(const QString& toolUuid, const QJsonObject& data = QJsonObject(),
                                                        bool alsoAsText = false);
    static void addMimeDataForSystemViewToolInstances(QMimeData* mimeData,
                                                      const QList<QPair<QString, QJsonObject>>& tools,
                                                      bool alsoAsText = false);
    static QMimeData* mimeDataForSystemViewToolInstances(const QList<QPair<QString, QJsonObject>>& tools,
                                                         bool alsoAsText = false);

    // Runs a drag of the payload (the drag takes it over; a refused drag deletes it) and returns
    // the action the drop target chose. Refused, with Qt::IgnoreAction, while another drag runs.
    Qt::DropAction startDrag(const QPixmap& pixmap, QObject* source, QMimeData* mimeData, const QPoint& hotspot,
                             Qt::DropActions supportedActions, Qt::DropAction proposedAction);
    Qt::DropAction startDrag(const QImage& image, QObject* source, QMimeData* mimeData, const QPoint& hotspot,
                             Qt::DropActions supportedActions, Qt::DropAction proposedAction);
    // The drag image is the item's rendering, taken asynchronously (the drag starts on a later
    // frame); without an item the drag runs at once without an image. A rendering that can no
    // longer come (its window hidden or gone, or a newer drag asked meanwhile) drops the drag and
    // frees its payload.
    void startDrag(QQuickItem* item, QObject* source, QMimeData* mimeData, const QPoint& hotspot,
                   Qt::DropActions supportedActions, Qt::DropAction proposedAction);

Q_SIGNALS:
    void dragInProgressChanged();
    void dragStarted();
    void dragFinished(Qt::DropAction dropAction);

private:
    explicit DragNDropUtils(QObject* parent = nullptr);
    ~DragNDropUtils() override;
    void setDragInProgress(bool value);

    bool _dragInProgress = false;
    PendingDragImage _pendingImage{this};
};
