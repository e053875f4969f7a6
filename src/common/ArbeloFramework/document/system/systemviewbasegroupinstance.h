#pragma once

#include <QJsonArray>
#include <optional>

#include "base/ZkCustomItemListModel.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewlazyitemlist.h"
#include "document/system/systemviewlink.h"

class SystemViewClassInstance;
class SystemViewIO;

// An instance that contains others: the root of a view, groups, group tools and agent instances
// used as containers. It owns its children (QObject children, deleted with it), keeps their order
// of addition, stacks them by z, answers the agent questions about its subtree and aggregates two
// flags of it (running agents, active simulations). The content space of a plain group is its
// own space; resizable groups and the root change the content mappings.
class SystemViewBaseGroupInstance : public SystemViewBaseInstance
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* instances READ instancesModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* backLinks READ backLinks CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* frontLinks READ frontLinks CONSTANT)
    Q_PROPERTY(bool containsRunningAgents READ containsRunningAgents NOTIFY containsRunningAgentsChanged)
    Q_PROPERTY(bool containsActiveSimulations READ containsActiveSimulations NOTIFY containsActiveSimulationsChanged)
    Q_PROPERTY(bool hoveredByExternalDragNDrop READ hoveredByExternalDragNDrop WRITE sethoveredByExternalDragNDrop
                   NOTIFY hoveredByExternalDragNDropChanged)

public:
    static const QString JSON_KEY_CHILDREN;

    explicit SystemViewBaseGroupInstance(const QString& uuid, QObject* parent = nullptr);
    ~SystemViewBaseGroupInstance() override;

    bool isGroup() const override { return true; }
    void paintOwnLook(QPainter& painter, const SystemViewThemePalette& palette) const override;
    virtual bool isRoot() const = 0;
    virtual bool canHaveInstances() const { return true; }
    virtual bool canHaveAgentInstances() const;

    // Children.
    AbstractZkCustomItemListModel* instancesModel() { return _instances.model(); }
    QList<SystemViewBaseInstance*> instances() const { return _instances.toList(); }
    virtual bool addInstance(SystemViewBaseInstance* instance);
    virtual bool addInstances(const QList<SystemViewBaseInstance*>& instances);
    virtual bool addInstanceAt(SystemViewBaseInstance* instance, const QPointF& point);
    virtual bool addInstancesAt(const QList<SystemViewBaseInstance*>& instances, const QPointF& point);
    virtual bool removeInstance(SystemViewBaseInstance* instance, bool deleteIt);
    void raiseInstance(SystemViewBaseInstance* instance, double increment);
    // Puts a child at that place in the list of children (the last place for a negative or too
    // large index); the list's order is the drawing order of children of equal z.
    void moveInstanceToIndex(SystemViewBaseInstance* instance, qsizetype index);
    bool hasInstances() const { return !_instances.isEmpty(); }
    Q_INVOKABLE bool hasInstance(SystemViewBaseInstance* instance) const;
    Q_INVOKABLE bool hasInstanceNamed(const QString& name) const;
    QList<SystemViewBaseInstance*> instancesByZOrder(bool descending) const;
    QList<SystemViewBaseInstance*> instancesByCreationOrder() const;
    virtual QRectF instancesBoundingBoxInContent() const;
    // Where a new child of that size may lie in the content, clear of the other children and whole
    // inside `area`: `wanted` (its top left corner) when the rectangle there is; otherwise the
    // clear place of the area nearest to it, a tenth of the area's smaller side away from the
    // area's edges when there is room there. None when the area has no such place, is smaller
    // than the child or is empty, or when the wanted point is not a number. `ignored` (the child
    // being placed) does not count.
    std::optional<QPointF> clearPositionInside(const QSizeF& size, const QPointF& wanted, const QRectF& area,
                                               const SystemViewBaseInstance* ignored = nullptr) const;
    // The same place, never on another child: when the area has none, the nearest clear place of
    // an area grown around it, and at last the place right of all the other children (a child
    // larger than the area, or placed without one, keeps `wanted` when it is clear there). A wanted
    // point that is not a number is given back.
    QPointF freePositionFor(const QSizeF& size, const QPointF& wanted, const QRectF& area,
                            const SystemViewBaseInstance* ignored = nullptr) const;
    void _translateInstance(SystemViewBaseInstance* child, double dx, double dy);

    // Links held by the group (links between its children, or between it and a child, and the
    // segments of links crossing its border), drawn behind (back) or in front of the children.
    // (Each list made when first filled or asked for: most instances hold no links.)
    AbstractZkCustomItemListModel* links() { return _links.model(); }
    AbstractZkCustomItemListModel* backLinks() { return _backLinks.model(); }
    AbstractZkCustomItemListModel* frontLinks() { return _frontLinks.model(); }
    QList<SystemViewBaseLink*> heldLinks() const { return _links.toList(); }
    QList<SystemViewBaseLink*> heldBackLinks() const { return _backLinks.toList(); }
    QList<SystemViewBaseLink*> heldFrontLinks() const { return _frontLinks.toList(); }
    SystemViewBaseLink* getLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                                SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO) const;
    bool hasLink(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO, SystemViewBaseInstance* destination,
                 SystemViewBaseIO* destinationIO) const
    {
        return getLink(source, sourceIO, destination, destinationIO) != nullptr;
    }
    QList<SystemViewBaseLink*> getLinksForInstance(SystemViewBaseInstance* instance) const;
    QList<SystemViewBaseLink*> getLinksForIO(SystemViewBaseIO* io) const;
    QList<SystemViewBaseLink*> getInnerLinks(bool recursive) const;
    // Takes the link (the group becomes its parent); a duplicate is refused and destroyed.
    bool addLink(SystemViewBaseLink* link);
    // Takes a held link out of the group, clears and destroys it.
    bool removeLink(SystemViewBaseLink* link);
    void _clearLinks();
    // Deletes the held links at once (destructors: before the IOs they count on go); with
    // endsGoing, every end goes right after (the whole view): the links leave the IOs untouched.
    void _deleteHeldLinks(bool endsGoing = false);

    // Groups whose border carries implicit IOs: links crossing the border pass through them.
    virtual bool hasImplicitIOs() const { return false; }
    // The implicit IO standing for either IO, on the side given by the first one's direction.
    virtual SystemViewIO* getImplicitIO(SystemViewBaseIO* first, SystemViewBaseIO* second) const
    {
        Q_UNUSED(first);
        Q_UNUSED(second);
        return nullptr;
    }
    // A new implicit IO standing for both IOs, the first one first.
    virtual SystemViewIO* addImplicitIO(SystemViewBaseIO* first, SystemViewBaseIO* second)
    {
        Q_UNUSED(first);
        Q_UNUSED(second);
        return nullptr;
    }

    // Content mappings (identity for a plain group).
    virtual QPointF mapFromContent(const QPointF& point) const { return point; }
    virtual QRectF mapFromContent(const QRectF& rect) const { return rect; }
    virtual QPointF mapToContent(const QPointF& point) const { return point; }
    virtual QRectF mapToContent(const QRectF& rect) const { return rect; }
    virtual QPointF mapFromContentToParentContent(const QPointF& point) const;
    virtual QRectF mapFromContentToParentContent(const QRectF& rect) const;
    virtual QPointF mapFromParentContentToContent(const QPointF& point) const;
    virtual QRectF mapFromParentContentToContent(const QRectF& rect) const;
    QPointF mapFromContentToSystem(const QPointF& point) const { return mapToSystem(mapFromContent(point)); }
    QRectF mapFromContentToSystem(const QRectF& rect) const { return mapToSystem(mapFromContent(rect)); }
    QPointF mapFromSystemToContent(const QPointF& point) const { return mapToContent(mapFromSystem(point)); }
    QRectF mapFromSystemToContent(const QRectF& rect) const { return mapToContent(mapFromSystem(rect)); }

    // Agents below.
    bool hasAnAgentDescendant() const override;
    // The class instances that are agents, depth first in children order, not searched inside.
    QList<SystemViewClassInstance*> getAgentDescendants() const;
    SystemViewBaseGroupInstance* getSelfIfAgentOrAgentAncestor() const;

    // Flags of the subtree.
    bool containsRunningAgents() const { return _containsRunningAgents; }
    bool containsActiveSimulations() const { return _containsActiveSimulations; }
    bool hoveredByExternalDragNDrop() const { return _hoveredByExternalDragNDrop; }
    void sethoveredByExternalDragNDrop(bool value);

    void onAllInstancesReady() override;
    void onAllLinksReady() override;

    QJsonObject exportToJsonObject(bool withChildren) const override;
    QJsonArray exportInstancesToJsonArray(bool withChildren) const;

Q_SIGNALS:
    void containsRunningAgentsChanged();
    void containsActiveSimulationsChanged();
    void hoveredByExternalDragNDropChanged();

protected Q_SLOTS:
    void _updateContainsRunningAgents();
    void _notifyAncestorIsRunningAgent();
    virtual void _updateContainsActiveSimulation();

private Q_SLOTS:
    // The destruction slots of the flags' family: plain values, nothing to follow.
    void _oncontainsRunningAgentsDestroyed(QObject*) {}
    void _oncontainsActiveSimulationsDestroyed(QObject*) {}
    void _onhoveredByExternalDragNDropDestroyed(QObject*) {}

public:
    // Painting: background, then children and links in the content frame, then foreground.
    virtual void _paintSelfBackground(QPainter& painter, const SystemViewThemePalette& palette) const;
    virtual void _paintChildrenAndLinks(QPainter& painter, const SystemViewThemePalette& palette) const;
    virtual void _paintSelfForeground(QPainter& painter, const SystemViewThemePalette& palette) const;
    // Paints the back links (before the children) or the front links (after them) in the content
    // frame: one curve per link, coloured by its source's value type.
    void _paintLinks(QPainter& painter, const SystemViewThemePalette& palette, bool back) const;

protected:
    void _paint(QPainter& painter, const SystemViewThemePalette& palette) const override;
    // Moves the painter into the content frame (resizable groups add their margins first).
    virtual void _transformToContent(QPainter& painter) const;

    virtual void _subscribeToInstance(SystemViewBaseInstance* instance);
    virtual void _unsubscribeToInstance(SystemViewBaseInstance* instance);
    // Run by the first destructor of the chain (the most derived class that overrides the
    // subscriptions), so that the bases do not unsubscribe again.
    void _unsubscribeFromChildren();
    // Takes every child out at once (one pass over the children and the held links, one update
    // of the flags), destroying them when asked, in the order of the list.
    void _removeAllInstances(bool deleteThem);
    // Takes the group's instances out of its object children (they keep their place in the
    // group's list); the instances taken out, in the order they stood there.
    QList<SystemViewBaseInstance*> _detachChildInstances();

    // Told just before the list of instances announces a new count (not while the group goes).
    virtual void _onInstancesCountChanged() {}

private:
    // The moves of an instance that joins this group from another one (or from none).
    void _adopt(SystemViewBaseInstance* instance);
    // Schedules the held links that end on the instance for deletion.
    void _removeLinksOfInstance(SystemViewBaseInstance* instance);

    // Most instances of a view are groups that never hold one (agents, for one).
    SystemViewLazyItemList<SystemViewBaseInstance> _instances{[this](ZkCustomItemListModel<SystemViewBaseInstance>* model) {
        model->setCountWatcher(this, [](QObject* owner, AbstractZkCustomItemListModel*) {
            static_cast<SystemViewBaseGroupInstance*>(owner)->_onInstancesCountChanged();
        });
    }};
    SystemViewLazyItemList<SystemViewBaseLink> _links{nullptr};
    SystemViewLazyItemList<SystemViewBaseLink> _backLinks{nullptr};
    SystemViewLazyItemList<SystemViewBaseLink> _frontLinks{nullptr};
    // The held links by their ends.
    SystemViewLinkIndex _linkIndex;
    bool _containsRunningAgents = false;
    bool _containsActiveSimulations = false;
    bool _hoveredByExternalDragNDrop = false;
    bool _childrenUnsubscribed = false;
};
