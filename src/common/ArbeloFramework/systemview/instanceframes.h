#pragma once

#include <QHash>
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

// The instance frames of a group's content (InstanceFrame, made in C++: they are no QML type).
// A content file that declares a SortFilterInstancesInsideViewport named "frameInstances" gets one
// frame per row of it, a child item of the content made when the row appears and dropped when it
// goes, given the row's instance, the content as its contentLayer, the filter's
// localRawVisibleArea as its parentVisibleArea and the content's contentScaleToRoot (a property of
// the file's, 1 without it) as its contentScaleAbove; the frames make their parts from
// "ResizableInstanceContainerItem.qml" in the content's context. Other content files get no
// frames.
class InstanceFrames : public QObject
{
    Q_OBJECT

public:
    explicit InstanceFrames(BaseInstanceViewContentRootItem* content);
    ~InstanceFrames() override;

    // Once the content is complete: finds the filter and makes the frames of its rows.
    void start();

private Q_SLOTS:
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

    BaseInstanceViewContentRootItem* _content;
    QPointer<QmlSortFilterInstancesInsideViewport> _filter;
    int _objectRole = -1;
    QPointer<QQmlComponent> _parts;
    QHash<SystemViewBaseInstance*, QPointer<InstanceFrame>> _frames;
};
