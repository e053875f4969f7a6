#pragma once

#include <functional>

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

#include "document/system/systemviewthemepalette.h"
#include "dragndrop/ZkDropArea.h"

class InstanceFrames;
class SystemViewBaseInstance;
class SystemViewInstancePainter;
class SystemViewClassInstance;
class SystemViewGroupToolInstance;
class SystemViewToolInstance;

// The root items of the QML files that show an instance: the contract between a container (which
// hands over the instance and the display state) and the QML file (which reads them, sets back its
// resizing permissions and size limits, and acts on its instance through the item's operations).
// No root item owns its instance; when the instance is destroyed, `instance` becomes null.

// Root of a palette's QML file.
class BaseInstancePaletteRootItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY isCompleteChanged)
    Q_PROPERTY(bool allowsHorizontalResizing READ allowsHorizontalResizing WRITE setallowsHorizontalResizing NOTIFY
                   allowsHorizontalResizingChanged)
    Q_PROPERTY(bool allowsVerticalResizing READ allowsVerticalResizing WRITE setallowsVerticalResizing NOTIFY
                   allowsVerticalResizingChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth WRITE setminimumWidth NOTIFY minimumWidthChanged)
    Q_PROPERTY(int maximumWidth READ maximumWidth WRITE setmaximumWidth NOTIFY maximumWidthChanged)
    Q_PROPERTY(int minimumHeight READ minimumHeight WRITE setminimumHeight NOTIFY minimumHeightChanged)
    Q_PROPERTY(int maximumHeight READ maximumHeight WRITE setmaximumHeight NOTIFY maximumHeightChanged)

public:
    explicit BaseInstancePaletteRootItem(QQuickItem* parent = nullptr);

    bool isComplete() const { return _isComplete; }
    bool allowsHorizontalResizing() const { return _allowsHorizontalResizing; }
    void setallowsHorizontalResizing(bool value);
    bool allowsVerticalResizing() const { return _allowsVerticalResizing; }
    void setallowsVerticalResizing(bool value);
    int minimumWidth() const { return _minimumWidth; }
    void setminimumWidth(int value);
    int maximumWidth() const { return _maximumWidth; }
    void setmaximumWidth(int value);
    int minimumHeight() const { return _minimumHeight; }
    void setminimumHeight(int value);
    int maximumHeight() const { return _maximumHeight; }
    void setmaximumHeight(int value);

    // The instance shown: each kind of palette keeps its own kind, one of another kind gives null.
    virtual void updateInstance(SystemViewBaseInstance* instance) = 0;
    SystemViewBaseInstance* baseInstance() const { return _instance; }

Q_SIGNALS:
    void isCompleteChanged();
    void allowsHorizontalResizingChanged();
    void allowsVerticalResizingChanged();
    void minimumWidthChanged();
    void maximumWidthChanged();
    void minimumHeightChanged();
    void maximumHeightChanged();
    void instanceChanged();
    // Emitted by the container once the palette is in place.
    void ready();
    // Emitted by the palette's QML to ask for closing; the container relays it.
    void close();

protected:
    void componentComplete() override;
    // Shows the instance its kind of palette kept (null for one of another kind).
    void _setInstance(SystemViewBaseInstance* instance);

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _onisCompleteDestroyed(QObject*) {}
    void _onallowsHorizontalResizingDestroyed(QObject*) {}
    void _onallowsVerticalResizingDestroyed(QObject*) {}
    void _onminimumWidthDestroyed(QObject*) {}
    void _onmaximumWidthDestroyed(QObject*) {}
    void _onminimumHeightDestroyed(QObject*) {}
    void _onmaximumHeightDestroyed(QObject*) {}
    // (the instance of the kinds of palette)
    void _oninstanceDestroyed(QObject*);

private:
    bool _isComplete = false;
    bool _allowsHorizontalResizing = true;
    bool _allowsVerticalResizing = true;
    int _minimumWidth = 0;
    int _maximumWidth = -1;
    int _minimumHeight = 0;
    int _maximumHeight = -1;
    SystemViewBaseInstance* _instance = nullptr;
    QMetaObject::Connection _destroyedConnection;
};

class ClassInstancePaletteRootItem : public BaseInstancePaletteRootItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewClassInstance* instance READ instance NOTIFY instanceChanged)

public:
    using BaseInstancePaletteRootItem::BaseInstancePaletteRootItem;
    SystemViewClassInstance* instance() const;
    void updateInstance(SystemViewBaseInstance* instance) override;
};

class ToolInstancePaletteRootItem : public BaseInstancePaletteRootItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewToolInstance* instance READ instance NOTIFY instanceChanged)

public:
    using BaseInstancePaletteRootItem::BaseInstancePaletteRootItem;
    SystemViewToolInstance* instance() const;
    void updateInstance(SystemViewBaseInstance* instance) override;
};

class GroupToolInstancePaletteRootItem : public BaseInstancePaletteRootItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewGroupToolInstance* instance READ instance NOTIFY instanceChanged)

public:
    using BaseInstancePaletteRootItem::BaseInstancePaletteRootItem;
    SystemViewGroupToolInstance* instance() const;
    void updateInstance(SystemViewBaseInstance* instance) override;
};

// Root of the QML file that shows the inside of a group (its children and links). When the file
// names the filter of its instances, the content makes their frames and tells them of what they
// follow in the view (InstanceFrames): one connection of each for the content instead of one per
// instance.
class BaseInstanceViewContentRootItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* instance READ instance NOTIFY instanceChanged)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY isCompleteChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(QRectF parentVisibleArea READ parentVisibleArea NOTIFY parentVisibleAreaChanged)

public:
    explicit BaseInstanceViewContentRootItem(QQuickItem* parent = nullptr);

    SystemViewBaseInstance* instance() const { return _instance; }
    bool isComplete() const { return _isComplete; }
    double zoom() const { return _zoom; }
    QRectF parentVisibleArea() const { return _parentVisibleArea; }

    // Written by the content loader; each returns whether the value changed (and then emits).
    bool setinstance(SystemViewBaseInstance* instance);
    bool setzoom(double zoom);
    bool setparentVisibleArea(const QRectF& area);

Q_SIGNALS:
    void instanceChanged();
    void isCompleteChanged();
    void zoomChanged();
    void parentVisibleAreaChanged();

protected:
    void componentComplete() override;

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _oninstanceDestroyed(QObject*);
    void _onisCompleteDestroyed(QObject*) {}
    void _onzoomDestroyed(QObject*) {}
    void _onparentVisibleAreaDestroyed(QObject*) {}

private:
    // (The frames read what the content tells them from its frame maker.)
    friend class InstanceFrame;
    // The frames of its instances, once the file is complete (null before).
    InstanceFrames* instanceFrames() const { return _instanceFrames; }

    SystemViewBaseInstance* _instance = nullptr;
    QMetaObject::Connection _destroyedConnection;
    bool _isComplete = false;
    double _zoom = 1.0;
    QRectF _parentVisibleArea;
    InstanceFrames* _instanceFrames = nullptr;
};

// Root of the QML file that shows an instance in a view. Being a nested drop zone, it takes the
// drags whose keys it lists: "IO" and "TRIGGER", and for a group that may receive instances
// "BASIC_INSTANCE" (and "AGENT_INSTANCE" when it may receive agents).
//
// A file that declares a child item named "instanceLookArea" gets the instance's painted look (the
// exports' painting, SystemViewInstancePainter) made once the file is complete, just above that
// child, at its place and size and visible while it is, and showing the item's instance. The look takes the
// area's properties of the same names as its switches (paintIOLabels, paintClassInputs,
// paintAgentInputs, paintClassOutputs, paintAgentOutputs) and the area's themePalette as its
// palette, and tells whether it paints the IO names in the area's paintsIOLabels; the file's
// property instanceLook, when it declares one, holds the look.
class BaseInstanceViewRootItem : public ZkDropSubArea
{
    Q_OBJECT
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY isCompleteChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(QRectF parentVisibleArea READ parentVisibleArea NOTIFY parentVisibleAreaChanged)
    Q_PROPERTY(bool allowsHorizontalResizing READ allowsHorizontalResizing WRITE setallowsHorizontalResizing NOTIFY
                   allowsHorizontalResizingChanged)
    Q_PROPERTY(bool allowsVerticalResizing READ allowsVerticalResizing WRITE setallowsVerticalResizing NOTIFY
                   allowsVerticalResizingChanged)
    Q_PROPERTY(bool allowsCornerResizing READ allowsCornerResizing WRITE setallowsCornerResizing NOTIFY
                   allowsCornerResizingChanged)
    Q_PROPERTY(bool showDraggableHeader READ showDraggableHeader WRITE setshowDraggableHeader NOTIFY
                   showDraggableHeaderChanged)
    Q_PROPERTY(bool realHovered READ realHovered NOTIFY realHoveredChanged)
    Q_PROPERTY(bool forceHovered READ forceHovered WRITE setforceHovered NOTIFY forceHoveredChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool dragged READ dragged NOTIFY draggedChanged)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY lockedChanged)
    Q_PROPERTY(bool paletteButtonActiveFocusOnPress READ paletteButtonActiveFocusOnPress WRITE
                   setpaletteButtonActiveFocusOnPress NOTIFY paletteButtonActiveFocusOnPressChanged)

public:
    explicit BaseInstanceViewRootItem(QQuickItem* parent = nullptr);
    ~BaseInstanceViewRootItem() override;

    bool isComplete() const { return _isComplete; }
    double zoom() const { return _zoom; }
    QRectF parentVisibleArea() const { return _parentVisibleArea; }
    bool allowsHorizontalResizing() const { return _allowsHorizontalResizing; }
    void setallowsHorizontalResizing(bool value);
    bool allowsVerticalResizing() const { return _allowsVerticalResizing; }
    void setallowsVerticalResizing(bool value);
    bool allowsCornerResizing() const { return _allowsCornerResizing; }
    void setallowsCornerResizing(bool value);
    // Forgets an explicit corner permission: back to "both directions allowed".
    void resetallowsCornerResizing();
    bool showDraggableHeader() const { return _showDraggableHeader; }
    void setshowDraggableHeader(bool value);
    bool realHovered() const { return _realHovered; }
    bool forceHovered() const { return _forceHovered; }
    void setforceHovered(bool value);
    bool hovered() const { return _realHovered || _forceHovered; }
    bool pressed() const { return _pressed; }
    bool dragged() const { return _dragged; }
    bool selected() const;
    bool locked() const;
    bool paletteButtonActiveFocusOnPress() const { return _paletteButtonActiveFocusOnPress; }
    void setpaletteButtonActiveFocusOnPress(bool value);

    // Written by the instance container; each returns whether the value changed (and then emits).
    bool setzoom(double value);
    bool setparentVisibleArea(const QRectF& value);
    bool setrealHovered(bool value);
    bool setpressed(bool value);
    bool setdragged(bool value);

    // The instance shown: each kind of item keeps its own kind, one of another kind gives null.
    virtual void updateInstance(SystemViewBaseInstance* instance) = 0;
    virtual SystemViewBaseInstance* _getInstance() const = 0;

    Q_INVOKABLE void selectInstance(bool multiSelection = false);
    Q_INVOKABLE void openPalette();
    Q_INVOKABLE void closePalette();
    Q_INVOKABLE void deleteInstance();

    // The keys of every view item, before those of groups.
    static QStringList defaultDropKeys();

Q_SIGNALS:
    void isCompleteChanged();
    void zoomChanged();
    void parentVisibleAreaChanged();
    void allowsHorizontalResizingChanged();
    void allowsVerticalResizingChanged();
    void allowsCornerResizingChanged();
    void showDraggableHeaderChanged();
    void realHoveredChanged();
    void forceHoveredChanged();
    void hoveredChanged();
    void pressedChanged();
    void draggedChanged();
    void selectedChanged();
    void lockedChanged();
    void paletteButtonActiveFocusOnPressChanged();
    void instanceChanged();
    // The container must read the resizing permissions and the header flag again.
    void updateContainer();
    // Emitted by the container once the item is in place.
    void ready();
    // Emitted by the QML file when a press lands inside the item's overlay; relayed by the container.
    void overlayInnerPress(Qt::KeyboardModifiers modifiers);

protected:
    void componentComplete() override;
    // Shows the instance its kind of item kept (null for one of another kind); `follow` connects
    // the instance's signals that the kind follows besides those of every kind.
    void _setInstance(SystemViewBaseInstance* instance,
                      const std::function<void(QList<QMetaObject::Connection>&)>& follow = {});
    // The drop keys of a group kind: the default ones, and those of the instances the group may
    // receive (the class and group-tool kinds, whenever their instance or what it may receive
    // changes).
    void _updateDragNDropKeys();

    SystemViewBaseInstance* _instance = nullptr;

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _onisCompleteDestroyed(QObject*) {}
    void _onzoomDestroyed(QObject*) {}
    void _onparentVisibleAreaDestroyed(QObject*) {}
    void _onallowsHorizontalResizingDestroyed(QObject*) {}
    void _onallowsVerticalResizingDestroyed(QObject*) {}
    void _onallowsCornerResizingDestroyed(QObject*) {}
    void _onshowDraggableHeaderDestroyed(QObject*) {}
    void _onrealHoveredDestroyed(QObject*) {}
    void _onforceHoveredDestroyed(QObject*) {}
    void _onhoveredDestroyed(QObject*) {}
    void _onpressedDestroyed(QObject*) {}
    void _ondraggedDestroyed(QObject*) {}
    void _onselectedDestroyed(QObject*) {}
    void _onlockedDestroyed(QObject*) {}
    void _onpaletteButtonActiveFocusOnPressDestroyed(QObject*) {}
    // (the instance of the kinds of item)
    void _oninstanceDestroyed(QObject*);

private:
    void _setHovered(bool realHovered, bool forceHovered);
    bool _derivedCornerResizing() const { return _allowsHorizontalResizing && _allowsVerticalResizing; }
    void _refreshDerivedCornerResizing();
    void _makeInstanceLook();

    bool _isComplete = false;
    double _zoom = 1.0;
    QRectF _parentVisibleArea;
    bool _allowsHorizontalResizing = true;
    bool _allowsVerticalResizing = true;
    bool _allowsCornerResizing = true;
    bool _allowsCornerResizingIsExplicit = false;
    bool _showDraggableHeader = false;
    bool _realHovered = false;
    bool _forceHovered = false;
    bool _pressed = false;
    bool _dragged = false;
    bool _paletteButtonActiveFocusOnPress = true;
    QList<QMetaObject::Connection> _instanceConnections;
    QPointer<SystemViewInstancePainter> _look;
};

class BaseClassInstanceViewRootItem : public BaseInstanceViewRootItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewClassInstance* instance READ instance NOTIFY instanceChanged)

public:
    explicit BaseClassInstanceViewRootItem(QQuickItem* parent = nullptr);
    SystemViewClassInstance* instance() const;
    void updateInstance(SystemViewBaseInstance* instance) override;
    SystemViewBaseInstance* _getInstance() const override { return _instance; }
};

class BaseToolInstanceViewRootItem : public BaseInstanceViewRootItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewToolInstance* instance READ instance NOTIFY instanceChanged)

public:
    using BaseInstanceViewRootItem::BaseInstanceViewRootItem;
    SystemViewToolInstance* instance() const;
    void updateInstance(SystemViewBaseInstance* instance) override;
    SystemViewBaseInstance* _getInstance() const override { return _instance; }
};

class BaseGroupToolInstanceViewRootItem : public BaseInstanceViewRootItem
{
    Q_OBJECT
    Q_PROPERTY(SystemViewGroupToolInstance* instance READ instance NOTIFY instanceChanged)

public:
    explicit BaseGroupToolInstanceViewRootItem(QQuickItem* parent = nullptr);
    SystemViewGroupToolInstance* instance() const;
    void updateInstance(SystemViewBaseInstance* instance) override;
    SystemViewBaseInstance* _getInstance() const override { return _instance; }
};
