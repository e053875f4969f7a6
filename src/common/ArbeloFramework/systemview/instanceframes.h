#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QModelIndex>
#include <QObject>
#include <QPointer>

class BaseInstanceViewContentRootItem;
class InstanceFrame;
class QAbstractItemModel;
class QQmlComponent;
class QmlSortFilterInstancesInsideViewport;
class SystemViewBaseInstance;
class SystemViewThemePalette;

// The instance frames of a group's content (InstanceFrame, made in C++: they are no QML type).
// A content file that declares a SortFilterInstancesInsideViewport named "frameInstances" gets one
// frame per row of it, a child item of the content made when the row appears and dropped when it
// goes, given the row's instance, the content as its contentLayer, the filter's
// localRawVisibleArea as its parentVisibleArea and the content's contentScaleToRoot (a property of
// the file's, 1 without it) as its contentScaleAbove; the frames make their parts from
// "ResizableInstanceContainerItem.qml" in the content's context. Other content files get no
// frames.
//
// It tells its frames of what they follow in the view: the workspace's zoom, the cull area, the
// visible part of the scene, the animations and the drop target (the signals of
// SystemViewSceneState and the manager's sceneViewport), the palette that paints their far-out
// blocks (the file's themePalette, and each of its values) and the zoom below which they are far
// out (the file's headerMinimumZoom, 0 without it).
class InstanceFrames : public QObject
{
    Q_OBJECT

public:
    explicit InstanceFrames(BaseInstanceViewContentRootItem* content);
    ~InstanceFrames() override;

    // Once the content is complete: finds the filter and makes the frames of its rows.
    void start();

    SystemViewThemePalette* palette() const;
    double headerMinimumZoom() const { return _headerMinimumZoom; }

private Q_SLOTS:
    void _onPaletteChanged();
    void _onPaletteValueChanged();
    void _onHeaderMinimumZoomChanged();
    void _onContentScaleChanged();
    void _onVisibleAreaChanged();
    void _onRowsInserted(const QModelIndex& parent, int first, int last);
    void _onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    // Every row again (a reset, a new order, a new source).
    void _sync();

private:
    SystemViewBaseInstance* _instanceAt(int row);
    void _make(SystemViewBaseInstance* instance);
    void _drop(SystemViewBaseInstance* instance);
    double _contentScale() const;
    // Tells every frame (InstanceFrame::ViewChange).
    void _tell(int change);
    // Connects the notify signal of the content's property of that name to this object's slot.
    void _follow(const char* property, const char* slot);

    BaseInstanceViewContentRootItem* _content;
    QPointer<QmlSortFilterInstancesInsideViewport> _filter;
    int _objectRole = -1;
    QPointer<QQmlComponent> _parts;
    QHash<SystemViewBaseInstance*, QPointer<InstanceFrame>> _frames;
    QPointer<QObject> _palette;
    QList<QMetaObject::Connection> _paletteConnections;
    double _headerMinimumZoom = 0;
};
