#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include "base/ZkCustomItemListModel.h"
#include "document/system/systemviewbaseinstance.h"

class EncounteredAgentInfo;
class EncounteredAgentsOnHost;
class QJSEngine;
class QQmlEngine;

// The process-wide manager of the system view workspace: what the document and its network
// reactions need of it so far (the visible part of the scene, the open palettes, where new
// instances appear, which instance to bring into view, and the order in which a pasted sub-tree's
// instances are checked for conflicts). GUI thread only.
class SystemViewManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRectF sceneViewport READ sceneViewport WRITE setsceneViewport NOTIFY sceneViewportChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* palettes READ palettesModel CONSTANT)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)

public:
    static SystemViewManager* instance();
    static SystemViewManager* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QRectF sceneViewport() const { return _sceneViewport; }
    void setsceneViewport(const QRectF& viewport);

    AbstractZkCustomItemListModel* palettesModel() { return &_palettes; }
    QList<SystemViewBaseInstance*> palettes() const { return _palettes.toList(); }
    Q_INVOKABLE void openPalette(SystemViewBaseInstance* instance);
    Q_INVOKABLE void closePalette(SystemViewBaseInstance* instance);
    Q_INVOKABLE void closeAllPalettes();

    // The centre of the visible scene less half the size (a NaN or non-positive size counts as 0),
    // moved by a random offset in [-25, 25) on each axis.
    Q_INVOKABLE QPointF randomInitialPositionInViewport(double width = 0, double height = 0) const;

    // Asks the workspace to show the instance of the current view with that uuid (signal
    // ensureAreaIsVisible); nothing for an unknown uuid or an instance of the first level.
    Q_INVOKABLE void ensureInstanceIsVisible(const QString& uuid);
    void _ensureInstanceIsVisible(SystemViewBaseInstance* instance);

    // Forgets a command line remembered for a class instance on a host, as one undoable edit (the
    // host record goes with its last command line); nothing for other instances.
    Q_INVOKABLE void deleteEncounteredAgentInfo(SystemViewBaseInstance* instance,
                                                EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                EncounteredAgentInfo* encounteredAgentInfo);
    // Gives a remembered command line a new text outside the undo history (the document counts a
    // change that cannot be undone). An empty text is refused with a warning, an unchanged one does
    // nothing; with checkExisting, a text another command line of the host already has (in any
    // option order) is refused with a warning. Running agents of a class instance on that host
    // whose command line is not remembered yet get one.
    Q_INVOKABLE void udapteEncounteredAgentInfoCommandLineNoUndoRedo(SystemViewBaseInstance* instance,
                                                                     EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                                     EncounteredAgentInfo* encounteredAgentInfo,
                                                                     QString value, bool checkExisting = true);

    // Whether the editor's agent is on the network (the network configuration's isConnected).
    bool isConnected() const;
    // Start (stop) every agent of the current system view that is not running (that runs); nothing
    // while the editor is not connected or without a current view.
    Q_INVOKABLE void startAllAgents();
    Q_INVOKABLE void stopAllAgents();

    // The instance objects of a JSON array in the order the conflict check of a paste walks them:
    // by their "name" (QString's comparison; a missing name sorts as empty).
    static QJsonArray s_sortInstancesForConflictCheck(const QJsonArray& instances);

Q_SIGNALS:
    void sceneViewportChanged();
    void isConnectedChanged();
    // The workspace zooms to at least minimumZoom and centres the area (system coordinates).
    void ensureAreaIsVisible(double minimumZoom, QRectF area);

private:
    explicit SystemViewManager(QObject* parent = nullptr);

    QRectF _sceneViewport;
    ZkCustomItemListModel<SystemViewBaseInstance> _palettes;
};
