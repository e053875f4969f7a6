#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickItemGrabResult;

// Takes a picture of a Qt Quick item, or of the window holding it, and saves it as a PNG file
// named with a date-time stamp in `directory`, or puts it on the clipboard. Grabbing completes
// on a later frame: results come as signals. One process-wide object, owned by the program.
class ZkSnapshotHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString directory READ directory WRITE setdirectory NOTIFY directoryChanged)
    // The file that the last successful save wrote (empty before one), set before saveItemSucceeded.
    Q_PROPERTY(QString lastSavedFilePath READ lastSavedFilePath NOTIFY saveItemSucceeded)

public:
    static inline const QString DEFAULT_PREFIX = QStringLiteral("snapshot");
    static inline const QString DEFAULT_SUFFIX = QStringLiteral("-yyyy-MM-dd--hh-mm-ss-zzz");

    explicit ZkSnapshotHelper(QObject* parent = nullptr);

    static ZkSnapshotHelper* instance();
    static ZkSnapshotHelper* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QString directory() const { return _directory; }
    void setdirectory(const QString& path);
    QString lastSavedFilePath() const { return _lastSavedFilePath; }

    Q_INVOKABLE void saveItem(QQuickItem* item, const QSize& snapshotSize = QSize(), const QString& fileNamePrefix = DEFAULT_PREFIX,
                              const QString& dateTimeStampSuffix = DEFAULT_SUFFIX, int quality = -1);
    Q_INVOKABLE void saveWindowOfItem(QQuickItem* item, const QSize& snapshotSize = QSize(),
                                      const QString& fileNamePrefix = DEFAULT_PREFIX,
                                      const QString& dateTimeStampSuffix = DEFAULT_SUFFIX, int quality = -1);
    Q_INVOKABLE bool saveItemGrabResult(QQuickItemGrabResult* grabResult, const QString& fileNamePrefix = DEFAULT_PREFIX,
                                        const QString& dateTimeStampSuffix = DEFAULT_SUFFIX, int quality = -1);
    Q_INVOKABLE void copyItemToClipboard(QQuickItem* item, const QSize& snapshotSize = QSize());
    Q_INVOKABLE void copyWindowOfItemToClipboard(QQuickItem* item, const QSize& snapshotSize = QSize());
    Q_INVOKABLE bool copyItemGrabResultToClipboard(QQuickItemGrabResult* grabResult);

    // The path the next save would write with these prefix and suffix.
    QString snapshotPath(const QString& fileNamePrefix, const QString& dateTimeStampSuffix) const;

Q_SIGNALS:
    void directoryChanged();
    void saveItemSucceeded();
    void saveItemFailed();
    void copyToClipboardSucceeded();
    void copyToClipboardFailed();

private:
    // Size to grab `item` at, or false when it cannot be grabbed (null, no window).
    static bool _targetSize(QQuickItem* item, const QSize& snapshotSize, QSize* target);
    // Removes the reactions to a grab result and keeps it alive until the next event-loop pass.
    void _releaseLater(const QSharedPointer<QQuickItemGrabResult>& grab);

    QString _directory;
    QString _lastSavedFilePath;
};
