#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <QRectF>
#include <QTemporaryFile>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

#include "base/ZkCustomItemListModel.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "global/arbeloenums.h"
#include "systemview/systemviewcopylinksmode.h"

class EncounteredAgentInfo;
class EncounteredAgentsOnHost;
class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class BaseArbeloSystemViewPlugin;
class Class;
class ConflictingRunningAgentInfo;
class RunningAgentInfo;
class SystemView;
class SystemViewBaseGroupInstance;
class SystemViewBaseIO;
class SystemViewClassInstance;
class SystemViewIO;
class SystemViewBaseLink;
class SystemViewRootInstance;
class Library;

// The process-wide manager of the system view workspace: what the document and its network
// reactions need of it so far (the visible part of the scene, the open palettes, where new
// instances appear, which instance to bring into view, and the order in which a pasted sub-tree's
// instances are checked for conflicts). GUI thread only.
class SystemViewManager : public QObject
{
    Q_OBJECT
    // The properties of the QML interface, in this order, then what the workspace's items read.
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(SystemView* currentSystemView READ currentSystemView NOTIFY currentSystemViewChanged)
    Q_PROPERTY(double targetZoom READ targetZoom WRITE settargetZoom NOTIFY targetZoomChanged)
    Q_PROPERTY(double targetOriginX READ targetOriginX WRITE settargetOriginX NOTIFY targetOriginXChanged)
    Q_PROPERTY(double targetOriginY READ targetOriginY WRITE settargetOriginY NOTIFY targetOriginYChanged)
    Q_PROPERTY(QQuickItem* sceneItem READ sceneItem WRITE setsceneItem NOTIFY sceneItemChanged)
    Q_PROPERTY(QRectF sceneViewport READ sceneViewport WRITE setsceneViewport NOTIFY sceneViewportChanged)
    Q_PROPERTY(double deltaZ READ deltaZ CONSTANT)
    Q_PROPERTY(bool allowAppearAnimation READ allowAppearAnimation NOTIFY allowAppearAnimationChanged)
    Q_PROPERTY(bool showLinks READ showLinks WRITE setshowLinks NOTIFY showLinksChanged)
    Q_PROPERTY(SystemViewBaseInstance* singleSelectedInstance READ singleSelectedInstance NOTIFY
                   singleSelectedInstanceChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* selectedInstances READ selectedInstancesModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* selectedLinks READ selectedLinksModel CONSTANT)
    Q_PROPERTY(bool rubberBandSelectionInstancesFullyInside READ rubberBandSelectionInstancesFullyInside WRITE
                   setrubberBandSelectionInstancesFullyInside NOTIFY rubberBandSelectionInstancesFullyInsideChanged)
    Q_PROPERTY(bool rubberBandSelectionLinksFullyInside READ rubberBandSelectionLinksFullyInside WRITE
                   setrubberBandSelectionLinksFullyInside NOTIFY rubberBandSelectionLinksFullyInsideChanged)
    Q_PROPERTY(SystemViewCopyLinksMode::Value copyLinksMode READ copyLinksMode WRITE setcopyLinksMode NOTIFY
                   copyLinksModeChanged)
    Q_PROPERTY(bool canCut READ canCut NOTIFY canCutChanged)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY canCopyChanged)
    Q_PROPERTY(bool canPasteInstances READ canPasteInstances NOTIFY canPasteInstancesChanged)
    Q_PROPERTY(bool canPasteFromClipboard READ canPasteFromClipboard NOTIFY canPasteFromClipboardChanged)
    Q_PROPERTY(qsizetype numberOfInstancesToPaste READ numberOfInstancesToPaste WRITE setnumberOfInstancesToPaste NOTIFY
                   numberOfInstancesToPasteChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* palettes READ palettesModel CONSTANT)

public:
    static SystemViewManager* instance();
    static SystemViewManager* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QRectF sceneViewport() const { return _sceneViewport; }
    void setsceneViewport(const QRectF& viewport);

    // The keys of the drags that stay inside a view, which the drop areas of its items take: an
    // IO's connection point, a trigger's, a splitter's, and an instance or an agent moved into a
    // group.
    static const QString DRAGNDROP_KEY_IO;
    static const QString DRAGNDROP_KEY_TRIGGER;
    static const QString DRAGNDROP_KEY_SPLITTER;
    static const QString DRAGNDROP_KEY_BASIC_INSTANCE;
    static const QString DRAGNDROP_KEY_AGENT_INSTANCE;

    AbstractZkCustomItemListModel* palettesModel() { return &_palettes; }
    QList<SystemViewBaseInstance*> palettes() const { return _palettes.toList(); }
    Q_INVOKABLE void openPalette(SystemViewBaseInstance* instance);
    Q_INVOKABLE void closePalette(SystemViewBaseInstance* instance);
    void closeAllPalettes();

    // The QML item that draws an instance: its plug-in's item when it has a valid one, else the
    // default item of its kind (a class instance's, or the fallbacks of a tool whose plug-in is
    // missing and of an unsupported kind). The palette likewise (empty: no palette). The second
    // argument is not read: a binding passes a changing value to be evaluated again.
    Q_INVOKABLE QUrl getInstanceViewUrl(SystemViewBaseInstance* instance,
                                        const QVariant& qmlExtraFlagToForceUpdate = {}) const;
    Q_INVOKABLE QUrl getInstancePaletteUrl(SystemViewBaseInstance* instance,
                                           const QVariant& qmlExtraFlagToForceUpdate = {}) const;

    // The centre of the visible scene less half the size (a NaN or non-positive size counts as 0),
    // moved by a random offset in [-25, 25) on each axis.
    Q_INVOKABLE QPointF randomInitialPositionInViewport(double width = 0, double height = 0) const;
    // Asks the workspace to show the instance (signal ensureAreaIsVisible), given itself (from
    // QML too) or by its uuid in the current view; nothing for an unknown uuid, an instance of
    // another view or one of the first level.
    void ensureInstanceIsVisible(const QString& uuid);
    Q_INVOKABLE void ensureInstanceIsVisible(SystemViewBaseInstance* instance);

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
    // An agent was not started: the user is told why (agentStartRefused). While all agents start,
    // the reasons are gathered into one message, sent once all were asked to start.
    void refuseAgentStart(const QString& reason);
    // Once connected: the agents of the current view that run on this machine but that the
    // editor cannot see (with security while its connection has none, or the other way round),
    // named in `agentsNotSeen`.
    void tellOfAgentsNotSeen();

    // The instance objects of a JSON array in the order the conflict check of a paste walks them:
    // by their "name" (QString's comparison; a missing name sorts as empty).
    static QJsonArray s_sortInstancesForConflictCheck(const QJsonArray& instances);

    // The content item of the current view's workspace (its coordinates are the view's system
    // coordinates); null when that item is destroyed.
    QQuickItem* sceneItem() const { return _sceneItem.data(); }
    void setsceneItem(QQuickItem* item);

    // --- Where new instances go, and their creation ---
    // The innermost group instance of the current view that may receive a new instance at (x, y)
    // (coordinates of rootItem; a null rootItem stands for the scene item): groups are searched
    // topmost first through their shown items; a group that refuses (it takes no instances, or no
    // agent instances with ADD_AGENT_INSTANCE) hides its children. The view's root for a NaN
    // coordinate, FORCE_ROOT_INSTANCE or an empty view; null (with a warning) without a current view
    // or scene item.
    Q_INVOKABLE SystemViewBaseGroupInstance* parentGroupAt(
        QQuickItem* rootItem, double x, double y,
        SystemViewParentGroupFilter::Value filter = SystemViewParentGroupFilter::DEFAULT) const;
    SystemViewBaseGroupInstance* parentGroupAt(QQuickItem* rootItem, const QPointF& point,
                                               SystemViewParentGroupFilter::Value filter) const;
    // The group under a window position and the position in its content (null group when there is
    // no scene item or no current view).
    std::pair<SystemViewBaseGroupInstance*, QPointF> getParentGroupAndRelativePositionAtWindowPosition(
        const QPointF& windowPosition, SystemViewParentGroupFilter::Value filter) const;

    // Creation at a point of rootItem (a NaN coordinate: a random point of the visible scene). Each
    // is one undo step; the new instance is brought into view. False when nothing was created (a
    // missing view, class, plug-in or group is refused with a warning). An agent created inside
    // another agent needs the user's confirmation: the conflictsIn... signal is emitted instead, and
    // the force... operation creates it.
    Q_INVOKABLE bool createInstanceFromClassAt(QQuickItem* rootItem, double x, double y, Class* classObject,
                                               SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                               const QString& instanceName, bool isAgent);
    Q_INVOKABLE bool createClassAndInstanceAt(QQuickItem* rootItem, double x, double y, const QString& classTypeUuid,
                                              const QString& classFullyQualifiedName, SystemDocumentColor::Value color,
                                              SystemDocumentIcon::Value icon, const QString& instanceName,
                                              bool isAgent);
    Q_INVOKABLE bool createInstanceFromClassUuidAt(QQuickItem* rootItem, double x, double y, const QString& classUuid,
                                                   const QString& instanceName);
    Q_INVOKABLE bool createInstanceFromToolUuidAt(QQuickItem* rootItem, double x, double y, const QString& toolUuid,
                                                  const QJsonObject& data = QJsonObject());
    Q_INVOKABLE bool createInstanceFromPluginAt(QQuickItem* rootItem, double x, double y,
                                                BaseArbeloSystemViewPlugin* plugin, bool usePluginData = true,
                                                const QJsonObject& data = QJsonObject());
    Q_INVOKABLE bool forceCreateInstanceFromPluginAt(SystemViewBaseGroupInstance* parentGroup,
                                                     const QPointF& positionInParent, bool centerInstance,
                                                     BaseArbeloSystemViewPlugin* plugin, bool usePluginData = true,
                                                     const QJsonObject& data = QJsonObject());
    Q_INVOKABLE bool createInstancesFromDragNDrop(QQuickItem* rootItem, double x, double y,
                                                  const QJsonArray& instancesData);
    Q_INVOKABLE bool forceCreateInstancesFromDragNDrop(SystemViewBaseGroupInstance* parentGroup,
                                                       const QPointF& positionInParent, const QJsonArray& instancesData);
    // Instances made by system-view plug-ins for addresses dropped on (or opened in) the window, all
    // centred at the window position in the group under it (a group that takes agents when one of
    // the plug-ins makes agents); two plug-ins or more make one undo step. The created instances are
    // brought into view (nothing without a view, a scene item or a group there).
    void createInstancesFromPluginsWithUrlsAtWindowPosition(
        const QList<std::pair<BaseArbeloSystemViewPlugin*, QList<QUrl>>>& groups, const QPointF& windowPosition);
    // A tool linked to an IO dropped at (x, y) of item: an observer of an output, starting at the
    // point, or a writer of an input, ending at it; made and linked in one undo step (nothing for a
    // trigger or an IO of unknown type, a splitter's IO, no tool plug-in, no view or no group there).
    Q_INVOKABLE void createToolFromIORelativeToItem(QQuickItem* item, SystemViewBaseInstance* instance,
                                                    SystemViewIO* io, double x, double y);
    // The group itself when it is an agent, else its nearest agent ancestor, else null.
    static SystemViewBaseInstance* s_nearestAgent(SystemViewBaseGroupInstance* group);

    // --- The editing of the current view by the workspace ---
    // The document's current view (null without document).
    SystemView* currentSystemView() const;

    // Selection of instances and links (systemviewmanager_selection.cpp), kept in selection order.
    // With multiple (the Control key), the instance or link is added to (removed from) the
    // selection; without it, it becomes the whole selection (an instance selected already leaves
    // the selection as it is: a tap's switch narrows it). A locked instance is never selected (a
    // plain tap on it empties the selection), and the selection never holds an instance with one of
    // its groups or contents. A plain tap on the only selected instance or link unselects it; on one
    // of several selected instances, it leaves that one alone selected. Null arguments are refused
    // with a warning.
    Q_INVOKABLE void selectInstance(SystemViewBaseInstance* instance, bool multiple = false);
    void unselectInstance(SystemViewBaseInstance* instance, bool multiple = false);
    Q_INVOKABLE void switchInstanceSelection(SystemViewBaseInstance* instance, bool multiple = false);
    Q_INVOKABLE void switchLinkSelection(SystemViewBaseLink* link, bool multiple = false);
    // The instances of the group (the view's root when null) whose geometry lies inside the area
    // (in the group's content coordinates) become the selection (added to it with multiple).
    void selectInstancesInArea(SystemViewBaseGroupInstance* group, const QRectF& area, bool multiple = false);
    Q_INVOKABLE void unselectAll();
    void unselectInstances();
    // The link added to the selection (with multiple) or made the whole selection; nothing when it
    // is selected already.
    void selectLink(SystemViewBaseLink* link, bool multiple = false);
    // The link taken out of the selection (with multiple) or the whole selection emptied; nothing
    // when it is not selected.
    void unselectLink(SystemViewBaseLink* link, bool multiple = false);
    void unselectLinks();
    // Whether an instance or a link is selected.
    bool hasSelection() const { return _selectedInstances.count() > 0 || _selectedLinks.count() > 0; }
    // Empties both selections and nothing else: the flags of what was selected and the
    // connections made for it stay as they are (for a view whose instances and links go anyway).
    void _fastResetSelection();
    // The rubber band: start empties the selection; each update whose area (in qmlRootItem's
    // coordinates) rounds to another integer rectangle makes the selection what the area takes: the
    // instances wholly inside it (or touched by it), a group's content when the area touches the
    // group's item, and the links whose curve the area touches (or that lie wholly inside it);
    // locked instances and their content are never taken.
    Q_INVOKABLE void startRubberBandSelection();
    Q_INVOKABLE void updateRubberBandSelection(SystemViewRootInstance* systemViewRoot, QQuickItem* qmlRootItem,
                                               const QRectF& qmlArea, bool onlyFullyContainedInstances,
                                               bool onlyFullyContainedLinks);
    Q_INVOKABLE void finishRubberBandSelection();
    bool rubberBandSelectionInstancesFullyInside() const { return _rubberBandSelectionInstancesFullyInside; }
    void setrubberBandSelectionInstancesFullyInside(bool value);
    bool rubberBandSelectionLinksFullyInside() const { return _rubberBandSelectionLinksFullyInside; }
    void setrubberBandSelectionLinksFullyInside(bool value);
    // The selected instances of the current view and the selected links, in selection order.
    QList<SystemViewBaseInstance*> selectedInstances() const;
    QList<SystemViewBaseLink*> selectedLinks() const;
    AbstractZkCustomItemListModel* selectedInstancesModel() { return &_selectedInstances; }
    AbstractZkCustomItemListModel* selectedLinksModel() { return &_selectedLinks; }
    SystemViewBaseInstance* singleSelectedInstance() const { return _singleSelectedInstance.data(); }
    int selectedInstancesCount() const { return int(selectedInstances().size()); }
    int selectedLinksCount() const { return int(selectedLinks().size()); }
    // Deletes the selected links and instances, in one undo step; a selection holding running agents
    // (or the view's root) is refused with canNotDeleteSelection.
    Q_INVOKABLE void deleteSelection();

    // Moving by drag: startDragInstance takes the instance, with the other selected instances when
    // it is one of several selected (a multi-drag, which raises the others in selection order and
    // then the dragged one, each with its groups, above their siblings; a single drag raises
    // nothing); dragInstance shifts them live by the step since the previous call (in the parent
    // content of the dragged instance; an instance in another group moves by the same distance on
    // screen, whatever the content scales between them); finishDragInstance makes the whole
    // gesture one undo step holding every instance whose geometry or z changed (nothing when none
    // did). Instances deleted mid-gesture are left out; a new start forgets a gesture still open.
    Q_INVOKABLE void startDragInstance(SystemViewBaseInstance* instance);
    Q_INVOKABLE void dragInstance(SystemViewBaseInstance* instance, double dx, double dy);
    Q_INVOKABLE void finishDragInstance(SystemViewBaseInstance* instance);
    // The same gesture as the instance frame makes it with the mouse: the instance follows the
    // pointer (a point of the window), held where the press held it (pressPosition; the first
    // point moved to when it is not given), whatever its groups do meanwhile.
    void startMoving(SystemViewBaseInstance* instance, const QPointF& pressPosition = QPointF(qQNaN(), qQNaN()));
    void moveTo(const QPointF& pointerPosition);
    void endMoving();
    bool isMoving() const { return !_dragged.isNull(); }
    // The z step by which instances are stacked above their siblings.
    static constexpr double s_deltaZ = 0.01;
    double deltaZ() const { return s_deltaZ; }

    // Resizing by a handle (origin: the handle dragged) and fitting to the content, each one undo
    // step holding what changed with it: for a resize any instance of the view (geometry and
    // content scale), for a fit a group's children and the group (geometry). A new start discards a
    // resize still open.
    Q_INVOKABLE void startResizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin);
    Q_INVOKABLE void resizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin, double x,
                                    double y, double width, double height);
    Q_INVOKABLE void finishResizeInstance(SystemViewBaseInstance* instance, QQuickItem::TransformOrigin origin);
    Q_INVOKABLE void fitInstanceToContent(SystemViewBaseInstance* instance);

    // --- Edits of instances (each one undo step through the document handler) ---
    Q_INVOKABLE bool isAgentNameAlreadyUsed(const QString& name) const;
    Q_INVOKABLE QString generateValidAgentName(const QString& candidateName) const;
    // An agent gets the wished name made free among the view's agents (an empty name is refused);
    // another instance gets the name as it is.
    Q_INVOKABLE void updateInstanceName(SystemViewBaseInstance* instance, const QString& name);
    // Sets a z that is not set yet, without undo step.
    Q_INVOKABLE void initInstanceZ(SystemViewBaseInstance* instance, double z);
    // A new z as an undo step; nothing for a locked instance.
    Q_INVOKABLE void raiseInstance(SystemViewBaseInstance* instance, double z);
    Q_INVOKABLE bool isOverlappedBySiblings(SystemViewBaseInstance* instance) const;
    // Making an instance an agent checks first for an agent of the same name and for agents among
    // its ancestors and descendants: those that may stop being agents are reported by
    // conflictsInUpdateInstanceIsAgent (the change waits for forceUpdateInstanceIsAgent), others
    // refuse the change (canNotUpdateInstanceIsAgent, then cancelUpdateInstanceIsAgent).
    Q_INVOKABLE void updateInstanceIsAgent(SystemViewBaseInstance* instance, bool isAgent);
    Q_INVOKABLE void forceUpdateInstanceIsAgent(SystemViewBaseInstance* instance, bool isAgent);
    Q_INVOKABLE void updateInstanceColor(SystemViewBaseInstance* instance, SystemDocumentColor::Value color);
    Q_INVOKABLE void updateInstanceIcon(SystemViewBaseInstance* instance, SystemDocumentIcon::Value icon);
    Q_INVOKABLE void updateInstanceComment(SystemViewBaseInstance* instance, const QString& comment);
    Q_INVOKABLE void updateInstanceSimulationDuration(SystemViewBaseInstance* instance, const QString& durationStr);
    // A class instance that is an agent: its controller starts it, else its known launch configurations.
    Q_INVOKABLE void turnOnInstance(SystemViewBaseInstance* instance);
    Q_INVOKABLE void turnOffInstance(SystemViewBaseInstance* instance);
    // Deletes the instance with its links (one undo step); the root, a running agent and a group
    // holding running agents are refused (canNotDeleteInstance says why).
    Q_INVOKABLE void deleteInstance(SystemViewBaseInstance* instance);
    // Which IO of instance1's input/output pair (or of its trigger pair) a link to io2 takes: across
    // a group and its content the IO of the same kind as io2, else the opposite kind.
    Q_INVOKABLE SystemViewIO* getCandidateIOForLink(SystemViewBaseInstance* instance1, SystemViewIO* inputIo1,
                                                    SystemViewIO* outputIo1, SystemViewBaseInstance* instance2,
                                                    SystemViewBaseIO* io2) const;
    Q_INVOKABLE SystemViewBaseIO* getCandidateTriggerForLink(SystemViewBaseInstance* instance1,
                                                             SystemViewBaseInstance* instance2,
                                                             SystemViewBaseIO* io2) const;

    // For a class instance whose single running agent is not of its class (the palette offers both):
    // changeInstanceClass gives the instance the library's class of the same package and name as
    // newClass (a copy of newClass added to the library when there is none), rebuilds its links and
    // takes the agent in again; detachRunningIntoNewAgent leaves the instance as a non-agent and puts
    // the conflicting agent in a new agent instance of its own class, 60 units right of and below it.
    // Neither is an undo step: the document counts a change that cannot be undone. Wrong arguments
    // (null, no view, not exactly one running agent, a record without class, a class type without
    // plug-in) are refused with a warning.
    Q_INVOKABLE void changeInstanceClass(SystemViewClassInstance* instance, Class* newClass);
    Q_INVOKABLE void detachRunningIntoNewAgent(SystemViewClassInstance* instance,
                                               ConflictingRunningAgentInfo* conflictingAgentInfo);

    // --- Copy, cut and paste (systemviewmanager_clipboard.cpp) ---
    // Which links a copy takes besides those inside a copied group (CopyLinksMode).
    enum CopyLinksMode {
        COPY_NO_LINKS = SystemViewCopyLinksMode::NONE,
        COPY_SELECTED_LINKS = SystemViewCopyLinksMode::SELECTED,
        COPY_LINKS_BETWEEN_SELECTED_INSTANCES = SystemViewCopyLinksMode::BETWEEN_SELECTED_INSTANCES,
        COPY_SELECTED_LINKS_AND_LINKS_BETWEEN_SELECTED_INSTANCES =
            SystemViewCopyLinksMode::SELECTED_AND_BETWEEN_SELECTED_INSTANCES,
        COPY_ALL_LINKS = SystemViewCopyLinksMode::ALL,
    };
    SystemViewCopyLinksMode::Value copyLinksMode() const { return SystemViewCopyLinksMode::Value(_copyLinksMode); }
    void setcopyLinksMode(SystemViewCopyLinksMode::Value mode) { setcopyLinksMode(int(mode)); }
    // (the same from a number, such as one of CopyLinksMode; refused with a warning out of range)
    void setcopyLinksMode(int mode);
    // Copy and cut keep the selected instances (with their sub-trees, the first-level one's position
    // kept, the others' made relative to its parent's content) and their links in the manager, not
    // in the system clipboard, until they are pasted (once, under the mouse), or until the next copy
    // or cut, clearPaste or clear. Cut refuses (canNotCutSelection) what cannot be deleted. With
    // nothing to paste, a paste drops an image of the system clipboard on the window as a PNG file:
    // a new "pasted_XXXXXX.png" of the system's temporary folder per paste, kept with the manager.
    bool canCopy() const { return selectedInstancesCount() > 0; }
    bool canCut() const { return selectedInstancesCount() > 0; }
    bool canPasteInstances() const { return !_pasteBuffer.isEmpty(); }
    qsizetype numberOfInstancesToPaste() const { return _numberOfInstancesToPaste; }
    void setnumberOfInstancesToPaste(qsizetype value);
    bool canPasteFromClipboard() const;
    Q_INVOKABLE void copy();
    Q_INVOKABLE void cut();
    Q_INVOKABLE void paste(QQuickWindow* window);
    Q_INVOKABLE void clearPaste();
    // Forgets what is to be pasted and the selection (the document is being closed).
    void clear();
    QJsonObject pasteBuffer() const { return _pasteBuffer; }
    QJsonObject _exportCurrentSelection() const;
    // Pastes a sub-tree ("children" and "links") at (x, y) of rootItem (null: the scene item) into
    // the group there, as one undo step, the top left corner of its instances at that point or, when
    // they would lie over instances of the group, at the nearest clear place (at the first level,
    // inside the part of the view in sight when it has room); false when nothing was made. A sub-tree holding agents
    // whose names are taken (they will be renamed), or pasted into an agent (which stops being one),
    // waits for the user's confirmation: conflictsInAddSubTreeFromJsonAt is emitted instead (true is
    // returned) and forceAddSubTreeFromJsonAt pastes it.
    Q_INVOKABLE void addSubTreeFromJsonAt(QQuickItem* rootItem, const QPointF& position, const QJsonObject& subTree);
    Q_INVOKABLE void forceAddSubTreeFromJsonAt(SystemViewBaseGroupInstance* parentGroup,
                                               const QPointF& positionInParent, const QJsonObject& subTree);
    // What pasting instance objects into a view would do to agents: whether any (at any depth) is an
    // agent, and the new name of each pasted agent whose name is taken (given out in name order,
    // each new name once); willBeUntoggled is left to the caller. Objects whose class the library
    // does not have are passed over.
    struct ConflictingInstances
    {
        bool containsAgents = false;
        QStringList willBeUntoggled;
        QJsonObject willBeRenamed;
    };
    static ConflictingInstances s_conflictingInstances(SystemView* view, Library* library, const QJsonArray& instances);
    // The rectangle that instance objects ("x", "y", "width" and "height") take together.

    // The extension windows opened on an instance: code generation, the library (only when the
    // instance allows it) and the conflicts of one of its running agents. Null arguments do nothing.
    Q_INVOKABLE void openCodeGeneration(SystemViewBaseInstance* instance);
    Q_INVOKABLE void openLibrary(SystemViewBaseInstance* instance);
    Q_INVOKABLE void openConflicts(SystemViewBaseInstance* instance, RunningAgentInfo* agentInfo);
    Q_INVOKABLE void openConflictWindow(SystemViewClassInstance* instance, RunningAgentInfo* agentInfo);

    // Turns a class instance into a container as one undo step; the root, other kinds, agents and
    // instances holding running agents are refused (canNotConvertInstanceIntoContainer says why).
    Q_INVOKABLE void convertIntoContainer(SystemViewBaseInstance* instance);

    // Locks (unlocks) an instance as one undo step; a locked instance leaves the selection (the rest
    // of the selection stays). An instance whose kind cannot be locked is not locked.
    Q_INVOKABLE void lockInstance(SystemViewBaseInstance* instance);
    Q_INVOKABLE void unlockInstance(SystemViewBaseInstance* instance);
    // Selects the chain of links through which values flow into and out of the link: backwards
    // through the links entering its source IO (or the splitter it leaves), forwards through the
    // links leaving its destination IO (or the splitter it enters), never from an instance's inputs
    // to its outputs. A link crossing group borders is selected as its segments. Without multiple,
    // the other links leave the selection first (the instances stay).
    Q_INVOKABLE void selectLinkChain(SystemViewBaseLink* link, bool multiple = false);

    // Links: whether the two IOs may be joined (either order), and joining them as one undo step.
    Q_INVOKABLE bool canCreateLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                   SystemViewBaseInstance* instance2, SystemViewBaseIO* io2) const;
    Q_INVOKABLE void createLink(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                SystemViewBaseInstance* instance2, SystemViewBaseIO* io2);

    // Counts the Qt Quick items that show an instance (while shown, the instance is displayed in
    // the view: links stop at its border instead of at its nearest displayed group).
    void setInstanceItemShown(SystemViewBaseInstance* instance, bool shown);

    // --- The view state the workspace heads for, and the views of the document ---
    double targetZoom() const { return _targetZoom; }
    void settargetZoom(double value);
    double targetOriginX() const { return _targetOriginX; }
    void settargetOriginX(double value);
    double targetOriginY() const { return _targetOriginY; }
    void settargetOriginY(double value);
    // Off while a view is being made current (instances appear without animation).
    bool allowAppearAnimation() const { return _allowAppearAnimation; }
    void setallowAppearAnimation(bool value);
    bool showLinks() const { return _showLinks; }
    void setshowLinks(bool value);
    // Through the document handler; null views are refused with a warning. Selecting a view pushes
    // the undoable switch, whose redo and undo make it current through doSelectSystemView.
    Q_INVOKABLE void createSystemView();
    Q_INVOKABLE void deleteSystemView(SystemView* systemView);
    Q_INVOKABLE void duplicateSystemView(SystemView* systemView);
    Q_INVOKABLE bool isSystemViewNameAlreadyUsed(const QString& name) const;
    Q_INVOKABLE void updateSystemViewName(SystemView* systemView, const QString& value);
    Q_INVOKABLE void selectSystemView(SystemView* systemView);
    // The only way a view becomes current (the switch command, done and undone): the open palettes
    // close, instances appear without animation meanwhile, and 20 ms later the workspace is asked
    // to fit the view (fitAllInView). Nothing when the view is current already.
    void doSelectSystemView(SystemView* systemView);
    // Asks the workspace to fit the instance's area (fitToArea, system coordinates); nothing for an
    // instance of another view than the current one.
    Q_INVOKABLE void fitViewportToInstance(SystemViewBaseInstance* instance);

Q_SIGNALS:
    // Navigation commands, carried out by the view's workspace.
    void left();
    void right();
    void up();
    void down();
    void zoomIn();
    void zoomOut();
    void resetZoom();
    void fitAllInView();
    void fitToArea(QRectF area);
    // Messages the application window shows as message boxes.
    void openFileErrorPopup(QString title, QString informativeText);
    void openDetailedFileErrorPopup(QString title, QString error, QString errorDetails,
                                    bool addCheckFileMessageInDetails = false);
    void canCopyChanged();
    void canCutChanged();
    void singleSelectedInstanceChanged();
    void rubberBandSelectionInstancesFullyInsideChanged();
    void rubberBandSelectionLinksFullyInsideChanged();
    void targetZoomChanged();
    void targetOriginXChanged();
    void targetOriginYChanged();
    void allowAppearAnimationChanged();
    void showLinksChanged();
    void currentSystemViewChanged();
    void sceneViewportChanged();
    void isConnectedChanged();
    // The workspace zooms to at least scale (the smallest zoom to keep) and centres the area
    // (system coordinates).
    void ensureAreaIsVisible(double scale, QRectF area);
    void sceneItemChanged();
    void canNotDeleteInstance(QString message);
    void canNotDeleteSelection();
    // An agent of the document was not started on this machine; the message says why.
    void agentStartRefused(QString message);
    void agentsNotSeen(QString message);
    void cancelUpdateInstanceIsAgent(SystemViewClassInstance* instance);
    void canNotUpdateInstanceIsAgent(SystemViewClassInstance* instance, QString message);
    void conflictsInUpdateInstanceIsAgent(SystemViewClassInstance* instanceToMarkAsAgent, QJsonObject willBeRenamed,
                                          QStringList willBeUntoggled);
    void copyLinksModeChanged();
    void numberOfInstancesToPasteChanged();
    void canPasteInstancesChanged();
    void canPasteFromClipboardChanged();
    void canNotCutSelection();
    void canNotConvertInstanceIntoContainer(QString message);
    // Creations that would put an agent inside another agent wait for the user's confirmation.
    void conflictsInCreateInstanceFromPluginAt(SystemViewBaseGroupInstance* parentGroup, QPointF positionInParent,
                                               bool centerInstance, BaseArbeloSystemViewPlugin* plugin,
                                               bool usePluginData, QJsonObject data, QString agentToUntoggle);
    void conflictsInAddSubTreeFromJsonAt(SystemViewBaseGroupInstance* parentGroup, QPointF positionInParent,
                                         QJsonObject jsonSubTreeToPaste, QStringList willBeUntoggled,
                                         QJsonObject willBeRenamed);
    void conflictsInCreateInstancesFromDragNDrop(SystemViewBaseGroupInstance* parentGroup, QPointF positionInPrent,
                                                 QJsonArray instancesData, QString agentToUntoggle);

protected:
    // A window that comes to show the manager's messages is told what waited for it.
    void connectNotify(const QMetaMethod& signal) override;

private:
    explicit SystemViewManager(QObject* parent = nullptr);
    // The message that the agents' secrets are not saved, in the window's popup once a window
    // shows the messages (it waits until then).
    void _tellSecretsNotKept();

    struct DragRecord
    {
        QPointer<SystemViewBaseInstance> instance;
        QRectF geometry;
        double z = 0;
    };
    void _unselectInstanceNow(SystemViewBaseInstance* instance);
    // Unselects the instance and stops following its agent for canCut (the selection model is left as is).
    void _releaseSelectedInstance(SystemViewBaseInstance* instance);
    // A locked instance is never selected; a plain tap on it empties the selection. True when the
    // instance is locked (the tap is over).
    bool _tapOnLockedInstance(SystemViewBaseInstance* instance, bool multiple);
    // A deleted instance leaves the drag gesture (it is neither moved nor put back).
    void _forgetInDragGesture(SystemViewBaseInstance* instance);
    void _clearDragGesture();
    void _selectLinkNow(SystemViewBaseLink* link);
    void _unselectLinkNow(SystemViewBaseLink* link);
    void _selectLinkChainRecursively(SystemView* view, SystemViewBaseLink* link, bool backward, bool forward);
    static bool _linkInRect(QQuickItem* item, const QRectF& rect, SystemViewBaseLink* link, bool onlyFullyContained);
    static void _getInstancesAndLinksFromRect(QQuickItem* item, const QRectF& rect, bool onlyFullyContainedInstances,
                                              bool onlyFullyContainedLinks, bool ignoreLockedInstances,
                                              SystemViewBaseInstance* instance,
                                              QList<SystemViewBaseInstance*>& instances,
                                              QList<SystemViewBaseLink*>& links);
    // Whether `first` is drawn below `second` (ordering the instances a move raises).
    static bool s_isStackedBelow(const SystemViewBaseInstance* first, const SystemViewBaseInstance* second);
    static void _raiseInstanceAndAncestors(SystemViewBaseInstance* instance, double step);

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only the scene item and the single
    // selected instance hold objects, so only their slots act (the property becomes null, and its
    // change is told); the others are there for the properties that hold values.
    void _ontargetZoomDestroyed(QObject*) {}
    void _ontargetOriginXDestroyed(QObject*) {}
    void _ontargetOriginYDestroyed(QObject*) {}
    void _onsceneItemDestroyed(QObject*);
    void _onsceneViewportDestroyed(QObject*) {}
    void _onallowAppearAnimationDestroyed(QObject*) {}
    void _onshowLinksDestroyed(QObject*) {}
    void _onsingleSelectedInstanceDestroyed(QObject*);
    void _onrubberBandSelectionInstancesFullyInsideDestroyed(QObject*) {}
    void _onrubberBandSelectionLinksFullyInsideDestroyed(QObject*) {}
    void _oncopyLinksModeDestroyed(QObject*) {}
    void _onnumberOfInstancesToPasteDestroyed(QObject*) {}
    // The selection's count changed: singleSelectedInstance again, canCopy and canCut told.
    void _onSelectedInstancesCountChanged();

private:
    // Looks up the created instance and brings it into view; false for an empty or unknown uuid.
    bool revealCreatedInstance(const QString& uuid);
    // The group and position of a creation at (x, y) of rootItem: no group and a random position
    // for a NaN coordinate; ok false when the group cannot be found.
    struct Placement
    {
        bool ok = false;
        SystemViewBaseGroupInstance* group = nullptr;
        QPointF position;
        bool random = false;
    };
    Placement placementAt(QQuickItem* rootItem, double x, double y, SystemViewParentGroupFilter::Value filter) const;
    bool emitCreatedArea(double scale, const QRectF& area);

    struct GeometryRecord
    {
        QPointer<SystemViewBaseInstance> instance;
        QRectF geometry;
        double contentScale = 1;
    };
    // The geometry of every instance of the instance's view, and one undo step of what changed
    // since a record (children put back before their groups).
    static QList<GeometryRecord> s_viewGeometry(SystemViewBaseInstance* instance);
    static void s_recordGeometryChanges(const QList<GeometryRecord>& former, bool withContentScale);

    QStringList _gatheredRefusals;
    bool _gatheringRefusals = false;
    QList<GeometryRecord> _geometryBeforeResizing;
    QPointer<QQuickItem> _sceneItem;
    QRectF _sceneViewport;
    QPointer<SystemViewBaseInstance> _dragged;
    QList<QPointer<SystemViewBaseInstance>> _dragOthers;
    QList<DragRecord> _dragRecord;
    bool _multiDrag = false;
    // The mouse's gesture: where the pointer holds the instance (its own coordinates).
    QPointF _dragHold;
    bool _dragHoldKnown = false;
    ZkCustomItemListModel<SystemViewBaseInstance> _selectedInstances;
    ZkCustomItemListModel<SystemViewBaseLink> _selectedLinks;
    QPointer<SystemViewBaseInstance> _singleSelectedInstance;
    bool _rubberBandSelectionInstancesFullyInside = true;
    bool _rubberBandSelectionLinksFullyInside = false;
    QRect _lastRubberBandRect;
    double _targetZoom = 1.0;
    double _targetOriginX = 0;
    double _targetOriginY = 0;
    bool _allowAppearAnimation = true;
    bool _showLinks = true;
    ZkCustomItemListModel<SystemViewBaseInstance> _palettes;
    int _copyLinksMode = COPY_SELECTED_LINKS;
    QJsonObject _pasteBuffer;
    qsizetype _numberOfInstancesToPaste = 0;
    // The files of the pasted images, one per paste, removed with the manager.
    std::vector<std::unique_ptr<QTemporaryFile>> _pastedImages;
};
