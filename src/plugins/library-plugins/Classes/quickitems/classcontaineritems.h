// Items that instantiate the QML file a class type names for a page, a block or a table of
// contents entry, and push their context (controller, element, block, flags) into it; and the
// root items those files derive from.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>

class Classes;
class Class;
class DocumentSectionBlock;
class Package;
class PackageOrClass;
// The properties expose pointers to types that are only declared here, while moc's generated code
// needs their full definitions. These macros give them to that code without adding includes for
// users of the header.
Q_MOC_INCLUDE("document/system/packageorelement.h")
Q_MOC_INCLUDE("document/system/class.h")
Q_MOC_INCLUDE("document/system/documentsection.h")
Q_MOC_INCLUDE("classes.h")

// --- Root items: their properties are written by their container only ---

class BasePackageOrClassRootItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(Classes* controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(PackageOrClass* packageOrClass READ packageOrClass NOTIFY packageOrClassChanged)

public:
    explicit BasePackageOrClassRootItem(QQuickItem* parent = nullptr);
    Classes* controller() const;
    // Called by the container when it fills the item and again on later changes. The property has
    // no WRITE accessor, so QML can bind to it but not assign it.
    void setcontroller(Classes* value);
    PackageOrClass* packageOrClass() const;
    void setpackageOrClass(PackageOrClass* value);

Q_SIGNALS:
    void controllerChanged();
    void packageOrClassChanged();
    // Emitted by the container once the item is filled, parented, anchored and sized.
    // Component.onCompleted runs before that, while controller and element are still null, so code
    // that needs them belongs in a handler of this signal.
    void ready();

private Q_SLOTS:
    // Connected to destroyed(); the QPointer reads null by then, so announcing the change is all
    // that is left to do.
    void _oncontrollerDestroyed(QObject*);
    void _onpackageOrClassDestroyed(QObject*);

private:
    QPointer<Classes> _controller;
    QPointer<PackageOrClass> _packageOrClass;
};

// Adds no members: it is the type that PackageOrClassViewContainer requires of its root item,
// which keeps block and entry roots out.
class BasePackageOrClassViewRootItem : public BasePackageOrClassRootItem
{
    Q_OBJECT

public:
    using BasePackageOrClassRootItem::BasePackageOrClassRootItem;
};

class PackageViewRootItem : public BasePackageOrClassViewRootItem
{
    Q_OBJECT
    Q_PROPERTY(Package* package READ package NOTIFY packageChanged)

public:
    explicit PackageViewRootItem(QQuickItem* parent = nullptr);
    // Computed by a cast at each call, so it follows the element without a copy of its own. Null
    // when there is no element or it is not a Package.
    Package* package() const;

Q_SIGNALS:
    void packageChanged();
};

class ClassViewRootItem : public BasePackageOrClassViewRootItem
{
    Q_OBJECT
    Q_PROPERTY(Class* classObject READ classObject NOTIFY classObjectChanged)

public:
    explicit ClassViewRootItem(QQuickItem* parent = nullptr);
    // Null whenever the element is not a Class, so bindings in a page have to cope with null.
    Class* classObject() const;

Q_SIGNALS:
    void classObjectChanged();
};

class ClassBlockRootItem : public BasePackageOrClassRootItem
{
    Q_OBJECT
    Q_PROPERTY(DocumentSectionBlock* block READ block NOTIFY blockChanged)
    Q_PROPERTY(double visibleY READ visibleY NOTIFY visibleYChanged)
    Q_PROPERTY(bool isLastBlockInSection READ isLastBlockInSection NOTIFY isLastBlockInSectionChanged)
    Q_PROPERTY(bool isLastBlockInList READ isLastBlockInList NOTIFY isLastBlockInListChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY isExpandedChanged)

public:
    using BasePackageOrClassRootItem::BasePackageOrClassRootItem;
    DocumentSectionBlock* block() const;
    void setblock(DocumentSectionBlock* value);
    double visibleY() const { return _visibleY; }
    void setvisibleY(double value);
    bool isLastBlockInSection() const { return _isLastBlockInSection; }
    void setisLastBlockInSection(bool value);
    bool isLastBlockInList() const { return _isLastBlockInList; }
    void setisLastBlockInList(bool value);
    bool isExpanded() const { return _isExpanded; }
    void setisExpanded(bool value);

Q_SIGNALS:
    void blockChanged();
    void visibleYChanged();
    void isLastBlockInSectionChanged();
    void isLastBlockInListChanged();
    void isExpandedChanged();
    // Passed on from the container's focusBlockOnAdd(). It leaves no state behind, so a handler
    // attached later misses it.
    void focusOnAdd();
    // A request from the QML side: the item cannot write isExpanded itself, so it emits this, and
    // the container sets the flag and pushes it back.
    void expand();

private Q_SLOTS:
    void _onblockDestroyed(QObject*);

private:
    QPointer<DocumentSectionBlock> _block;
    double _visibleY = 0;
    bool _isLastBlockInSection = false;
    bool _isLastBlockInList = false;
    bool _isExpanded = false;
};

class ClassBlockEntryRootItem : public BasePackageOrClassRootItem
{
    Q_OBJECT
    Q_PROPERTY(DocumentSectionBlock* block READ block NOTIFY blockChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool dragged READ dragged NOTIFY draggedChanged)
    Q_PROPERTY(QQuickItem* parentItemWhenDragged READ parentItemWhenDragged NOTIFY parentItemWhenDraggedChanged)
    Q_PROPERTY(QQuickItem* listViewToScroll READ listViewToScroll NOTIFY listViewToScrollChanged)

public:
    using BasePackageOrClassRootItem::BasePackageOrClassRootItem;
    DocumentSectionBlock* block() const;
    void setblock(DocumentSectionBlock* value);
    bool hovered() const { return _hovered; }
    void sethovered(bool value);
    bool dragged() const { return _dragged; }
    void setdragged(bool value);
    QQuickItem* parentItemWhenDragged() const { return _parentItemWhenDragged; }
    void setparentItemWhenDragged(QQuickItem* value);
    QQuickItem* listViewToScroll() const { return _listViewToScroll; }
    void setlistViewToScroll(QQuickItem* value);

Q_SIGNALS:
    void blockChanged();
    void hoveredChanged();
    void draggedChanged();
    void parentItemWhenDraggedChanged();
    void listViewToScrollChanged();
    // Travels from the container to the item, the opposite way to autoScrollTo().
    void updateBlockIndex(int fromIndex, int toIndex);
    void autoScrollTo();

private Q_SLOTS:
    void _onblockDestroyed(QObject*);
    void _onparentItemWhenDraggedDestroyed(QObject*);
    void _onlistViewToScrollDestroyed(QObject*);

private:
    QPointer<DocumentSectionBlock> _block;
    bool _hovered = false;
    bool _dragged = false;
    // Held weakly and watched, so that bindings are told and read null when the other item is
    // deleted.
    QPointer<QQuickItem> _parentItemWhenDragged;
    QPointer<QQuickItem> _listViewToScroll;
};

// --- Containers ---

class BasePackageOrClassContainer : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(Classes* controller READ controller WRITE setcontroller NOTIFY controllerChanged)
    Q_PROPERTY(PackageOrClass* packageOrClass READ packageOrClass WRITE setpackageOrClass NOTIFY packageOrClassChanged)
    Q_PROPERTY(QUrl source READ source WRITE setsource NOTIFY sourceChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)

public:
    explicit BasePackageOrClassContainer(QQuickItem* parent = nullptr);
    ~BasePackageOrClassContainer() override;

    Classes* controller() const;
    void setcontroller(Classes* value);
    PackageOrClass* packageOrClass() const;
    void setpackageOrClass(PackageOrClass* value);
    QUrl source() const { return _source; }
    void setsource(const QUrl& value);
    // Null without a source, before the container is complete, after a failed load, and still
    // while _initItem() runs.
    QQuickItem* item() const { return _item; }

Q_SIGNALS:
    void controllerChanged();
    void packageOrClassChanged();
    void sourceChanged();
    void itemChanged();

protected:
    void componentComplete() override;
    // Values handed to the QML engine when it creates the item; the base has none. It is asked
    // again for each new item, so an override should read the current members.
    virtual QVariantMap _initialProperties() const;
    // Fills a new item before item() returns it, so an override must work on its argument. The
    // overrides here warn and return when the root has the wrong type; the item is then still
    // placed in the container.
    virtual void _initItem(QQuickItem* item);
    // The base's share of _initItem: controller and element, when the item is a root item.
    bool _initBase(QQuickItem* item);

private Q_SLOTS:
    void _onitemDestroyed(QObject* object);
    // Runs both when the property is set to another object and when the object is destroyed;
    // either way the pointer already holds the new state.
    void _onControllerDestroyed();
    void _onPackageOrClassDestroyed();
    void _onItemImplicitWidthChanged();
    void _onItemImplicitHeightChanged();

private:
    void _createItem();
    // Returns an item without a parent, which the caller must take over, or null after a failure.
    QQuickItem* _createItemFromUrl(const QUrl& url);
    void _clearItem();

    QPointer<Classes> _controller;
    QPointer<PackageOrClass> _packageOrClass;
    QUrl _source;
    // A plain pointer, so it has to be cleared by hand: _clearItem() does so on replacement, and
    // _onitemDestroyed() when the item dies by other means.
    QQuickItem* _item = nullptr;
};

class PackageOrClassViewContainer : public BasePackageOrClassContainer
{
    Q_OBJECT

public:
    using BasePackageOrClassContainer::BasePackageOrClassContainer;

protected:
    void _initItem(QQuickItem* item) override;
};

class ClassBlockContainer : public BasePackageOrClassContainer
{
    Q_OBJECT
    Q_PROPERTY(DocumentSectionBlock* block READ block WRITE setblock NOTIFY blockChanged)
    Q_PROPERTY(double visibleY READ visibleY WRITE setvisibleY NOTIFY visibleYChanged)
    Q_PROPERTY(bool isLastBlockInSection READ isLastBlockInSection WRITE setisLastBlockInSection NOTIFY
                   isLastBlockInSectionChanged)
    Q_PROPERTY(bool isLastBlockInList READ isLastBlockInList WRITE setisLastBlockInList NOTIFY isLastBlockInListChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setisExpanded NOTIFY isExpandedChanged)

public:
    using BasePackageOrClassContainer::BasePackageOrClassContainer;
    DocumentSectionBlock* block() const;
    void setblock(DocumentSectionBlock* value);
    double visibleY() const { return _visibleY; }
    void setvisibleY(double value);
    bool isLastBlockInSection() const { return _isLastBlockInSection; }
    void setisLastBlockInSection(bool value);
    bool isLastBlockInList() const { return _isLastBlockInList; }
    void setisLastBlockInList(bool value);
    bool isExpanded() const { return _isExpanded; }
    void setisExpanded(bool value);
    Q_INVOKABLE void focusBlockOnAdd();

Q_SIGNALS:
    void blockChanged();
    void visibleYChanged();
    void isLastBlockInSectionChanged();
    void isLastBlockInListChanged();
    void isExpandedChanged();

protected Q_SLOTS:
    void _onBlockDestroyed();
    void _expand();

protected:
    QVariantMap _initialProperties() const override;
    void _initItem(QQuickItem* item) override;

private:
    // Cast anew on each call, so it cannot lag behind item(). Null without an item, with a root of
    // another type, and during _initItem(); the setters then only store the value.
    ClassBlockRootItem* _root() const { return qobject_cast<ClassBlockRootItem*>(item()); }
    QPointer<DocumentSectionBlock> _block;
    // These values are kept here as well as in the root item, so they survive a change of source
    // and can be given to the next item.
    double _visibleY = 0;
    bool _isLastBlockInSection = false;
    bool _isLastBlockInList = false;
    bool _isExpanded = false;
};

// Counterpart of ClassBlockContainer for contents entries: it has hover and drag state in place of
// expansion, and relays signals both ways between its user and the item.
class ClassBlockEntryContainer : public BasePackageOrClassContainer
{
    Q_OBJECT
    Q_PROPERTY(DocumentSectionBlock* block READ block WRITE setblock NOTIFY blockChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE sethovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool dragged READ dragged WRITE setdragged NOTIFY draggedChanged)
    Q_PROPERTY(QQuickItem* parentItemWhenDragged READ parentItemWhenDragged WRITE setparentItemWhenDragged NOTIFY
                   parentItemWhenDraggedChanged)
    Q_PROPERTY(QQuickItem* listViewToScroll READ listViewToScroll WRITE setlistViewToScroll NOTIFY
                   listViewToScrollChanged)

public:
    using BasePackageOrClassContainer::BasePackageOrClassContainer;
    DocumentSectionBlock* block() const;
    void setblock(DocumentSectionBlock* value);
    bool hovered() const { return _hovered; }
    void sethovered(bool value);
    bool dragged() const { return _dragged; }
    void setdragged(bool value);
    QQuickItem* parentItemWhenDragged() const { return _parentItemWhenDragged; }
    void setparentItemWhenDragged(QQuickItem* value);
    QQuickItem* listViewToScroll() const { return _listViewToScroll; }
    void setlistViewToScroll(QQuickItem* value);

Q_SIGNALS:
    void blockChanged();
    void hoveredChanged();
    void draggedChanged();
    void parentItemWhenDraggedChanged();
    void listViewToScrollChanged();
    void updateBlockIndex(int fromIndex, int toIndex);
    // Re-emitted from the item, so users of the container need not connect to an item that may be
    // replaced.
    void autoScrollTo();

protected Q_SLOTS:
    void _onBlockDestroyed();

protected:
    QVariantMap _initialProperties() const override;
    void _initItem(QQuickItem* item) override;

private:
    ClassBlockEntryRootItem* _root() const { return qobject_cast<ClassBlockEntryRootItem*>(item()); }
    QPointer<DocumentSectionBlock> _block;
    bool _hovered = false;
    bool _dragged = false;
    QQuickItem* _parentItemWhenDragged = nullptr;
    QQuickItem* _listViewToScroll = nullptr;
};
