#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "base/ZkCustomItemListModel.h"
#include "document/system/systemviewbaseinstance.h"

class EncounteredAgentInfo;
class EncounteredAgentsOnHost;
class QJSEngine;
class QQmlEngine;
class SystemView;
class SystemViewBaseGroupInstance;
class SystemViewBaseIO;
class SystemViewBaseLink;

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
    Q_PROPERTY(SystemView* currentSystemView READ currentSystemView NOTIFY currentSystemViewChanged)
    Q_PROPERTY(int selectedInstancesCount READ selectedInstancesCount NOTIFY selectionChanged)
    Q_PROPERTY(int selectedLinksCount READ selectedLinksCount NOTIFY selectionChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY isMovingChanged)
    Q_PROPERTY(QRectF sceneCullArea READ sceneCullArea NOTIFY sceneCullAreaChanged)
    Q_PROPERTY(double workspaceZoom READ workspaceZoom WRITE setworkspaceZoom NOTIFY workspaceZoomChanged)

public:
    static SystemViewManager* instance();
    static SystemViewManager* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QRectF sceneViewport() const { return _sceneViewport; }
    void setsceneViewport(const QRectF& viewport);
    // The area whose first-level instances and links the workspace keeps on screen: the visible
    // scene grown by half its size on each side and rounded out to a coarse grid (steps of the
    // largest power of 2 or 10 below a tenth of its extent), so that panning changes it rarely.
    QRectF sceneCullArea() const { return _sceneCullArea; }
    static QRectF s_cullAreaFor(const QRectF& viewport);
    // The zoom of the workspace (the items draw simpler looks when zoomed far out).
    double workspaceZoom() const { return _workspaceZoom; }
    void setworkspaceZoom(double zoom);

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

    // --- The editing of the current view by the workspace ---
    // The document's current view (null without document).
    SystemView* currentSystemView() const;

    // Selection of instances and links. With multiple (the Control key), the instance or link is
    // added to (removed from) the selection; without it, it becomes the whole selection. A locked
    // instance is never selected. Null arguments are refused with a warning.
    Q_INVOKABLE void selectInstance(SystemViewBaseInstance* instance, bool multiple = false);
    Q_INVOKABLE void switchInstanceSelection(SystemViewBaseInstance* instance, bool multiple = false);
    Q_INVOKABLE void switchLinkSelection(SystemViewBaseLink* link, bool multiple = false);
    // The instances of the group (the view's root when null) whose geometry lies inside the area
    // (in the group's content coordinates) become the selection (added to it with multiple).
    Q_INVOKABLE void selectInstancesInArea(SystemViewBaseGroupInstance* group, const QRectF& area, bool multiple = false);
    Q_INVOKABLE void clearSelection();
    QList<SystemViewBaseInstance*> selectedInstances() const;
    QList<SystemViewBaseLink*> selectedLinks() const;
    int selectedInstancesCount() const { return int(selectedInstances().size()); }
    int selectedLinksCount() const { return int(selectedLinks().size()); }
    // Deletes the selected links and instances, in one undo step.
    Q_INVOKABLE void deleteSelection();

    // Moving by drag: startMoving takes the instance (with the other selected instances of the same
    // group when it is selected), moveBy shifts them live (parent content units), endMoving makes
    // the whole gesture one undo step (nothing when they did not move). Instances deleted
    // mid-gesture are left out.
    Q_INVOKABLE void startMoving(SystemViewBaseInstance* instance);
    Q_INVOKABLE void moveBy(double dx, double dy);
    Q_INVOKABLE void endMoving();
    bool isMoving() const { return !_moving.isEmpty(); }

    // Links: whether the two IOs may be joined (either order), and joining them as one undo step.
    Q_INVOKABLE bool canCreateLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                   SystemViewBaseInstance* instance2, SystemViewBaseIO* io2) const;
    Q_INVOKABLE bool createLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                SystemViewBaseInstance* instance2, SystemViewBaseIO* io2);

    // Where an IO's connection point sits on its instance (instance coordinates), as the export
    // paints it; (0, 0) for a null argument.
    Q_INVOKABLE QPointF ioPosition(SystemViewBaseInstance* instance, SystemViewBaseIO* io) const;
    // Counts the Qt Quick items that show an instance (while shown, the instance is displayed in
    // the view: links stop at its border instead of at its nearest displayed group).
    Q_INVOKABLE void setInstanceItemShown(SystemViewBaseInstance* instance, bool shown);
    // The origin of a group's content in the group's own coordinates.
    Q_INVOKABLE QPointF contentOrigin(SystemViewBaseGroupInstance* group) const;

Q_SIGNALS:
    void sceneCullAreaChanged();
    void workspaceZoomChanged();
    void currentSystemViewChanged();
    void selectionChanged();
    void isMovingChanged();
    void sceneViewportChanged();
    void isConnectedChanged();
    // The workspace zooms to at least minimumZoom and centres the area (system coordinates).
    void ensureAreaIsVisible(double minimumZoom, QRectF area);

private:
    explicit SystemViewManager(QObject* parent = nullptr);

    struct MovingInstance
    {
        QPointer<SystemViewBaseInstance> instance;
        QRectF formerGeometry;
    };

    QRectF _sceneViewport;
    QRectF _sceneCullArea;
    double _workspaceZoom = 1.0;
    QList<MovingInstance> _moving;
    ZkCustomItemListModel<SystemViewBaseInstance> _palettes;
};
