#pragma once

#include <QHash>
#include <QList>

#include "dragndrop/ZkBaseDropArea.h"

// The drop area that receives Qt Quick's drag events. Besides being a drop area itself, it
// routes each event to the drop areas nested inside it (sub drop areas): it searches the items
// under the pointer for areas whose keys and fine-grained match accept the drag, deepest and
// topmost first, offers the event to them in that order through their per-area handlers,
// remembers which area serves each drag source, and moves a drag from area to area with the
// matching entered and exited signals (the new area's entered comes before the old one's exited).
class ZkDropArea : public ZkBaseDropArea
{
    Q_OBJECT
    Q_PROPERTY(bool usePointerOptimizations READ usePointerOptimizations WRITE setusePointerOptimizations NOTIFY
                   usePointerOptimizationsChanged)
    Q_PROPERTY(bool canContainsSubDropAreas READ canContainsSubDropAreas WRITE setcanContainsSubDropAreas NOTIFY
                   canContainsSubDropAreasChanged)
    Q_PROPERTY(bool subDropAreasCanAcceptDragEvents READ subDropAreasCanAcceptDragEvents WRITE
                   setsubDropAreasCanAcceptDragEvents NOTIFY subDropAreasCanAcceptDragEventsChanged)

public:
    explicit ZkDropArea(QQuickItem* parent = nullptr);
    ~ZkDropArea() override;

    bool usePointerOptimizations() const { return _usePointerOptimizations; }
    void setusePointerOptimizations(bool value);
    bool canContainsSubDropAreas() const { return _canContainsSubDropAreas; }
    void setcanContainsSubDropAreas(bool value);
    bool subDropAreasCanAcceptDragEvents() const { return _subDropAreasCanAcceptDragEvents; }
    void setsubDropAreasCanAcceptDragEvents(bool value);

    Q_INVOKABLE ZkBaseDropArea* getTargetForDragSource(QObject* source) const;

Q_SIGNALS:
    void usePointerOptimizationsChanged();
    void canContainsSubDropAreasChanged();
    void subDropAreasCanAcceptDragEventsChanged();
    void targetChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QList<ZkBaseDropArea*> _getCandidatesAt(const QPointF& point, const QMimeData* mimeData);
    ZkBaseDropArea* _getBestCandidateAt(const QPointF& point, const QMimeData* mimeData);
    // Visits `item` and its subtree (point in `item`'s coordinates), appending the candidates in
    // visiting order; with firstOnly, stops at the first (and answers true).
    bool _dropAreaCandidatesAt(QQuickItem* item, const QPointF& point, const QMimeData* mimeData,
                               QList<ZkBaseDropArea*>& candidates, bool firstOnly = false);
    ZkBaseDropArea* _dropAreaBestCandidateAt(QQuickItem* item, const QPointF& point, const QMimeData* mimeData);
    void _addDragTarget(quint64 sourceKey, ZkBaseDropArea* area, bool removePrevious);
    void _removeDragTarget(quint64 sourceKey);
    void _removeAllDragTargets();
    void _onDragTargetDestroyed(QObject* area);

    bool _usePointerOptimizations = false;
    bool _canContainsSubDropAreas = true;
    bool _subDropAreasCanAcceptDragEvents = true;
    QHash<quint64, ZkBaseDropArea*> _targets;
    QHash<quint64, QList<quint64>> _servedSources;
    QHash<quint64, QMetaObject::Connection> _targetConnections;
};

// A drop zone reached only through an enclosing ZkDropArea; it always has a cursor set (arrow
// by default), which also keeps it visible to the pointer optimisations of ZkDropArea.
class ZkDropSubArea : public ZkBaseDropArea
{
    Q_OBJECT
    Q_PROPERTY(Qt::CursorShape cursorShape READ cursorShape WRITE setcursorShape NOTIFY cursorShapeChanged)

public:
    explicit ZkDropSubArea(QQuickItem* parent = nullptr);

    Qt::CursorShape cursorShape() const { return _cursorShape; }
    void setcursorShape(Qt::CursorShape value);

Q_SIGNALS:
    void cursorShapeChanged();

private:
    Qt::CursorShape _cursorShape = Qt::ArrowCursor;
};
