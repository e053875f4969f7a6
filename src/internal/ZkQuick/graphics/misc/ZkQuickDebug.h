#pragma once

#include <QMutex>
#include <QObject>
#include <QtQml/qqml.h>

#include "enums/ZkQuickDebugVisualizationMode.h"

// Attached to a Window in QML (`ZkQuickDebug.visualizationMode`), switches Qt Quick's
// scene-graph visualisation of that window while the application runs. The mode lives in the
// window's renderer on the render thread: a change arms a one-shot connection to the window's
// next synchronisation, whose slot (render thread, the previous frame over and the GUI thread
// waiting) rebuilds the scene graph with the new mode, then asks the window (GUI thread) for a
// new frame. A mutex guards the connection and every access to the window from the two threads.
class ZkQuickDebug : public QObject
{
    Q_OBJECT
    QML_ATTACHED(ZkQuickDebug)
    Q_PROPERTY(ZkQuickDebugVisualizationMode::Value visualizationMode READ visualizationMode WRITE setvisualizationMode NOTIFY
                   visualizationModeChanged)

public:
    explicit ZkQuickDebug(QObject* parent = nullptr);
    ~ZkQuickDebug() override;

    static ZkQuickDebug* qmlAttachedProperties(QObject* object);
    static QByteArray _visualizationModeToByteArray(ZkQuickDebugVisualizationMode::Value value);

    ZkQuickDebugVisualizationMode::Value visualizationMode() const { return _visualizationMode; }
    void setvisualizationMode(ZkQuickDebugVisualizationMode::Value value);

Q_SIGNALS:
    void visualizationModeChanged();

private Q_SLOTS:
    void _applyVisualizationMode();
    void _applyVisualizationModeFinished();

private:
    void _updateVisualizationMode();

    ZkQuickDebugVisualizationMode::Value _visualizationMode = ZkQuickDebugVisualizationMode::Normal;
    QMutex _mutex;
    QMetaObject::Connection _pendingConnection;
};
