#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QUrl>
#include <QVariantMap>

class SystemViewBaseInstance;

// An item that creates its one child from a QML file, with initial properties, makes it fill the
// container and follows its implicit size. When the file cannot be loaded (compile errors, a
// failed creation, a root that is not an item), `hasQmlErrors` is set and `errorFallbackSource`
// is loaded instead. A new source is loaded at once; an empty one clears the item.
class BaseViewContainer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setsource NOTIFY sourceChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)
    Q_PROPERTY(bool hasQmlErrors READ hasQmlErrors NOTIFY hasQmlErrorsChanged)
    Q_PROPERTY(QUrl errorFallbackSource READ errorFallbackSource WRITE seterrorFallbackSource NOTIFY
                   errorFallbackSourceChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth NOTIFY minimumWidthChanged)
    Q_PROPERTY(int maximumWidth READ maximumWidth NOTIFY maximumWidthChanged)
    Q_PROPERTY(int minimumHeight READ minimumHeight NOTIFY minimumHeightChanged)
    Q_PROPERTY(int maximumHeight READ maximumHeight NOTIFY maximumHeightChanged)
    Q_PROPERTY(bool allowsHorizontalResizing READ allowsHorizontalResizing NOTIFY allowsHorizontalResizingChanged)
    Q_PROPERTY(bool allowsVerticalResizing READ allowsVerticalResizing NOTIFY allowsVerticalResizingChanged)

public:
    explicit BaseViewContainer(QQuickItem* parent = nullptr);
    ~BaseViewContainer() override;

    QUrl source() const { return _source; }
    void setsource(const QUrl& url);
    QQuickItem* item() const { return _item; }
    bool hasQmlErrors() const { return _hasQmlErrors; }
    QUrl errorFallbackSource() const { return _errorFallbackSource; }
    void seterrorFallbackSource(const QUrl& url);
    int minimumWidth() const { return _minimumWidth; }
    int maximumWidth() const { return _maximumWidth; }
    int minimumHeight() const { return _minimumHeight; }
    int maximumHeight() const { return _maximumHeight; }
    bool allowsHorizontalResizing() const { return _allowsHorizontalResizing; }
    bool allowsVerticalResizing() const { return _allowsVerticalResizing; }

Q_SIGNALS:
    void sourceChanged();
    void itemChanged();
    void hasQmlErrorsChanged();
    void errorFallbackSourceChanged();
    void minimumWidthChanged();
    void maximumWidthChanged();
    void minimumHeightChanged();
    void maximumHeightChanged();
    void allowsHorizontalResizingChanged();
    void allowsVerticalResizingChanged();

protected:
    void componentComplete() override;

    // The properties given to the item when it is created (those the item does not have are left
    // out, so that a plain item can be shown too).
    virtual QVariantMap _initialProperties() const { return {}; }
    // Called once the item exists, before it is placed.
    virtual void _initItem(QQuickItem* item) { Q_UNUSED(item) }
    // Called once the item is placed and sized.
    virtual void _itemReady(QQuickItem* item) { Q_UNUSED(item) }

    void setminimumWidth(int value);
    void setmaximumWidth(int value);
    void setminimumHeight(int value);
    void setmaximumHeight(int value);
    void setallowsHorizontalResizing(bool value);
    void setallowsVerticalResizing(bool value);

protected Q_SLOTS:
    // The container's implicit size is always its item's.
    void _onItemImplicitWidthChanged();
    void _onItemImplicitHeightChanged();

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _onsourceDestroyed(QObject*) {}
    void _onitemDestroyed(QObject*);
    void _onhasQmlErrorsDestroyed(QObject*) {}
    void _onerrorFallbackSourceDestroyed(QObject*) {}
    void _onminimumWidthDestroyed(QObject*) {}
    void _onmaximumWidthDestroyed(QObject*) {}
    void _onminimumHeightDestroyed(QObject*) {}
    void _onmaximumHeightDestroyed(QObject*) {}
    void _onallowsHorizontalResizingDestroyed(QObject*) {}
    void _onallowsVerticalResizingDestroyed(QObject*) {}

private:
    void _createItem();
    void _clearItem();
    // Creates the item from one file; returns whether errors occurred.
    bool _loadItem(const QUrl& url);
    void _followImplicitSize();
    void _setHasQmlErrors(bool value);

    QUrl _source;
    QUrl _errorFallbackSource;
    QPointer<QQuickItem> _item;
    QList<QMetaObject::Connection> _itemConnections;
    bool _hasQmlErrors = false;
    int _minimumWidth = 0;
    int _maximumWidth = -1;
    int _minimumHeight = 0;
    int _maximumHeight = -1;
    bool _allowsHorizontalResizing = true;
    bool _allowsVerticalResizing = true;
};

// Hosts the view item of one instance: hands it the instance, the zoom, the visible area and the
// pointer state, reads back its resizing permissions and header flag, and copies the instance's
// size limits. While it holds an instance, that instance counts one more display on screen.
class InstanceViewContainer : public BaseViewContainer
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* instance READ instance WRITE setinstance NOTIFY instanceChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setzoom NOTIFY zoomChanged)
    Q_PROPERTY(QRectF parentVisibleArea READ parentVisibleArea WRITE setparentVisibleArea NOTIFY
                   parentVisibleAreaChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE sethovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool pressed READ pressed WRITE setpressed NOTIFY pressedChanged)
    Q_PROPERTY(bool dragged READ dragged WRITE setdragged NOTIFY draggedChanged)
    Q_PROPERTY(bool allowsCornerResizing READ allowsCornerResizing NOTIFY allowsCornerResizingChanged)
    Q_PROPERTY(bool showDraggableHeader READ showDraggableHeader NOTIFY showDraggableHeaderChanged)

public:
    explicit InstanceViewContainer(QQuickItem* parent = nullptr);
    ~InstanceViewContainer() override;

    SystemViewBaseInstance* instance() const { return _instance; }
    void setinstance(SystemViewBaseInstance* instance);
    double zoom() const { return _zoom; }
    void setzoom(double value);
    QRectF parentVisibleArea() const { return _parentVisibleArea; }
    void setparentVisibleArea(const QRectF& value);
    bool hovered() const { return _hovered; }
    void sethovered(bool value);
    bool pressed() const { return _pressed; }
    void setpressed(bool value);
    bool dragged() const { return _dragged; }
    void setdragged(bool value);
    bool allowsCornerResizing() const { return _allowsCornerResizing; }
    bool showDraggableHeader() const { return _showDraggableHeader; }

protected:
    // Read-only in QML: copied from the item.
    void setallowsCornerResizing(bool value);
    void setshowDraggableHeader(bool value);

Q_SIGNALS:
    void instanceChanged();
    void zoomChanged();
    void parentVisibleAreaChanged();
    void hoveredChanged();
    void pressedChanged();
    void draggedChanged();
    void allowsCornerResizingChanged();
    void showDraggableHeaderChanged();
    void overlayInnerPress(Qt::KeyboardModifiers modifiers);

protected:
    QVariantMap _initialProperties() const override;
    void _initItem(QQuickItem* item) override;
    void _itemReady(QQuickItem* item) override;

protected Q_SLOTS:
    void _onInstanceDestroyed();
    // The item's resizing permissions and header flag, the instance's size limits (once complete).
    void _updateSelfFromItem();
    void _updateSelfFromInstance();

private Q_SLOTS:
    // One per property, the destruction of the object it holds: only an object's slot acts (the
    // property becomes null, and its change is told); the others are there for the values.
    void _oninstanceDestroyed(QObject*) { _onInstanceDestroyed(); }
    void _onzoomDestroyed(QObject*) {}
    void _onparentVisibleAreaDestroyed(QObject*) {}
    void _onhoveredDestroyed(QObject*) {}
    void _onpressedDestroyed(QObject*) {}
    void _ondraggedDestroyed(QObject*) {}
    void _onallowsCornerResizingDestroyed(QObject*) {}
    void _onshowDraggableHeaderDestroyed(QObject*) {}

private:
    SystemViewBaseInstance* _instance = nullptr;
    QList<QMetaObject::Connection> _instanceConnections;
    double _zoom = 1.0;
    QRectF _parentVisibleArea;
    bool _hovered = false;
    bool _pressed = false;
    bool _dragged = false;
    bool _allowsCornerResizing = false;
    bool _showDraggableHeader = false;
};

// Hosts the palette item of one instance and relays the item's request to close.
class InstancePaletteContainer : public BaseViewContainer
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* instance READ instance WRITE setinstance NOTIFY instanceChanged)

public:
    explicit InstancePaletteContainer(QQuickItem* parent = nullptr);

    SystemViewBaseInstance* instance() const { return _instance; }
    void setinstance(SystemViewBaseInstance* instance);

Q_SIGNALS:
    void instanceChanged();
    void close();

protected:
    QVariantMap _initialProperties() const override;
    void _initItem(QQuickItem* item) override;
    void _itemReady(QQuickItem* item) override;

protected Q_SLOTS:
    void _onInstanceDestroyed();

private Q_SLOTS:
    // The property convention's slot of `instance`.
    void _oninstanceDestroyed(QObject*) { _onInstanceDestroyed(); }

private:
    void _updateItem();
    void _updateSelfFromItem();

    SystemViewBaseInstance* _instance = nullptr;
    QMetaObject::Connection _destroyedConnection;
};
