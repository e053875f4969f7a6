/*
 * Saving and copying share one path: the size is worked out in device pixels, the item is asked
 * for a grab, and a lambda on the result's ready signal hands the image to the file or the
 * clipboard method and emits the outcome. The window variants do the same with the window's
 * content item. The two grab-result methods can also be called directly; they then report through
 * their return value and emit nothing.
 */
#include "ZkSnapshotHelper.h"

#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include <cmath>

ZkSnapshotHelper::ZkSnapshotHelper(QObject* parent)
    : QObject(parent)
    , _directory(QDir::currentPath())
{
    // The object is a function-local static, so a QML engine that receives it as a singleton must
    // not delete it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

ZkSnapshotHelper* ZkSnapshotHelper::instance()
{
    static ZkSnapshotHelper _instance;
    return &_instance;
}

ZkSnapshotHelper* ZkSnapshotHelper::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

void ZkSnapshotHelper::setdirectory(const QString& path)
{
    if (path == _directory)
        return;
    _directory = path;
    // mkpath() runs only when the folder is missing. The path is kept even if that fails, and
    // saveItemGrabResult() tries again at each save.
    if (!QDir(path).exists() && !QDir().mkpath(path))
        qWarning() << "directory" << path << "can not be used to save snapshot (it does not exist and can not be created)";
    Q_EMIT directoryChanged();
}

void ZkSnapshotHelper::_releaseLater(const QSharedPointer<QQuickItemGrabResult>& grab)
{
    // The grab result is still emitting: the last reference goes on the next event-loop pass.
    QMetaObject::invokeMethod(this, [keep = grab] { Q_UNUSED(keep); }, Qt::QueuedConnection);
    // The ready connection lives in the grab result and its lambda holds a reference to that
    // result, so the two would keep each other alive without this. The queued call above must
    // already hold its own reference.
    grab->disconnect(this);
}

bool ZkSnapshotHelper::_targetSize(QQuickItem* item, const QSize& snapshotSize, QSize* target)
{
    if (!item || !item->window())
        return false;
    const qreal ratio = item->window()->devicePixelRatio();
    if (qFuzzyCompare(ratio, 1.0)) {
        *target = snapshotSize;
        return true;
    }
    // An unset size (-1 x -1) or 0 x 0 falls back to the item's size, cut to whole units. The
    // result is scaled and rounded: 333 x 50 at a ratio of 1.5 becomes 500 x 75.
    const QSize base = snapshotSize.isValid() && !snapshotSize.isNull() ? snapshotSize : QSize(int(item->width()), int(item->height()));
    *target = QSize(int(std::lround(base.width() * ratio)), int(std::lround(base.height() * ratio)));
    return true;
}

QString ZkSnapshotHelper::snapshotPath(const QString& fileNamePrefix, const QString& dateTimeStampSuffix) const
{
    // The three values are filled in together, so a "%2" inside the folder name stays as it is.
    // The suffix is a date-time format: "-hh-mm" at 14:05 with the prefix "snapshot" ends in
    // "snapshot-14-05.png".
    return QStringLiteral("%1/%2%3.png").arg(_directory, fileNamePrefix, QDateTime::currentDateTime().toString(dateTimeStampSuffix));
}

void ZkSnapshotHelper::saveItem(QQuickItem* item, const QSize& snapshotSize, const QString& fileNamePrefix,
                                const QString& dateTimeStampSuffix, int quality)
{
    QSize target;
    if (!_targetSize(item, snapshotSize, &target)) {
        Q_EMIT saveItemFailed();
        return;
    }
    const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage(target);
    if (!grab)
        return;
    QQuickItemGrabResult* result = grab.data();
    // The connection holds the grab result until it is ready.
    connect(result, &QQuickItemGrabResult::ready, this, [this, grab, fileNamePrefix, dateTimeStampSuffix, quality] {
        if (saveItemGrabResult(grab.data(), fileNamePrefix, dateTimeStampSuffix, quality))
            Q_EMIT saveItemSucceeded();
        else
            Q_EMIT saveItemFailed();
        _releaseLater(grab);
    });
}

void ZkSnapshotHelper::saveWindowOfItem(QQuickItem* item, const QSize& snapshotSize, const QString& fileNamePrefix,
                                        const QString& dateTimeStampSuffix, int quality)
{
    if (!item || !item->window()) {
        Q_EMIT saveItemFailed();
        return;
    }
    saveItem(item->window()->contentItem(), snapshotSize, fileNamePrefix, dateTimeStampSuffix, quality);
}

bool ZkSnapshotHelper::saveItemGrabResult(QQuickItemGrabResult* grabResult, const QString& fileNamePrefix,
                                          const QString& dateTimeStampSuffix, int quality)
{
    if (!grabResult)
        return false;
    // The folder may have gone since it was chosen: it is made again.
    if (!QDir(_directory).exists() && !QDir().mkpath(_directory)) {
        qWarning() << "Can not save item grab result, directory" << _directory << "does not exist or is read-only";
        return false;
    }
    const QString path = snapshotPath(fileNamePrefix, dateTimeStampSuffix);
    // A negative quality takes the grab result's own saving; others are capped at 100, the top of
    // QImage's range, and the ".png" ending selects the format.
    const bool saved = quality < 0 ? grabResult->saveToFile(path)
                                   : grabResult->image().save(path, nullptr, std::min(quality, 100));
    // A failed save leaves the path of the last good one in place.
    if (saved)
        _lastSavedFilePath = path;
    return saved;
}

void ZkSnapshotHelper::copyItemToClipboard(QQuickItem* item, const QSize& snapshotSize)
{
    QSize target;
    if (!_targetSize(item, snapshotSize, &target)) {
        Q_EMIT copyToClipboardFailed();
        return;
    }
    const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage(target);
    if (!grab)
        return;
    connect(grab.data(), &QQuickItemGrabResult::ready, this, [this, grab] {
        if (copyItemGrabResultToClipboard(grab.data()))
            Q_EMIT copyToClipboardSucceeded();
        else
            Q_EMIT copyToClipboardFailed();
        _releaseLater(grab);
    });
}

void ZkSnapshotHelper::copyWindowOfItemToClipboard(QQuickItem* item, const QSize& snapshotSize)
{
    if (!item || !item->window()) {
        Q_EMIT copyToClipboardFailed();
        return;
    }
    copyItemToClipboard(item->window()->contentItem(), snapshotSize);
}

bool ZkSnapshotHelper::copyItemGrabResultToClipboard(QQuickItemGrabResult* grabResult)
{
    if (!grabResult)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        qWarning() << "Clipboard is not defined";
        return false;
    }
    clipboard->setImage(grabResult->image(), QClipboard::Clipboard);
    return true;
}
