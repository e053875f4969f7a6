/*
 * Gives an extension its window in one of two kinds, QML or widget, and wraps either kind in a
 * view instance with the same set of calls. On the QML side the extension's root item holds the
 * wanted title, colour, sizes and bars as properties with change signals, and the window declares
 * update slots that correspond to them. The item's quit and closing signals likewise have
 * counterparts in the window's _onQuit and _onClosing. The lifecycle calls, from opening to system
 * sleep and wake, are repeated on the view instances and on both window classes, so a new one has
 * to be added at each level.
 */
#pragma once

#include <QCloseEvent>
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <QtQuick/private/qquickevents_p_p.h>

#include "plugins/abstractarbelomoduleplugin.h"
#include "ui/misc/arbeloapplicationwindow.h"

class ArbeloModule;

// The root item of an extension's QML file: its properties set the window's title, colour, size
// limits, size, header, footer and menu bar; `arbeloModule` is the window's controller.
class ArbeloModuleItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString windowTitle READ windowTitle WRITE setwindowTitle NOTIFY windowTitleChanged)
    Q_PROPERTY(QColor windowColor READ windowColor WRITE setwindowColor NOTIFY windowColorChanged)
    Q_PROPERTY(int windowMinimumWidth READ windowMinimumWidth WRITE setwindowMinimumWidth NOTIFY windowMinimumWidthChanged)
    Q_PROPERTY(int windowMinimumHeight READ windowMinimumHeight WRITE setwindowMinimumHeight
                   NOTIFY windowMinimumHeightChanged)
    Q_PROPERTY(int windowMaximumWidth READ windowMaximumWidth WRITE setwindowMaximumWidth NOTIFY windowMaximumWidthChanged)
    Q_PROPERTY(int windowMaximumHeight READ windowMaximumHeight WRITE setwindowMaximumHeight
                   NOTIFY windowMaximumHeightChanged)
    Q_PROPERTY(int windowWidth READ windowWidth WRITE setwindowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(int windowHeight READ windowHeight WRITE setwindowHeight NOTIFY windowHeightChanged)
    Q_PROPERTY(QQuickItem* header READ header WRITE setheader NOTIFY headerChanged)
    Q_PROPERTY(QQuickItem* footer READ footer WRITE setfooter NOTIFY footerChanged)
    Q_PROPERTY(QQuickItem* menuBar READ menuBar WRITE setmenuBar NOTIFY menuBarChanged)
    Q_PROPERTY(bool windowActive READ windowActive NOTIFY windowActiveChanged)
    Q_PROPERTY(ArbeloModule* arbeloModule READ arbeloModule NOTIFY arbeloModuleChanged)

public:
    explicit ArbeloModuleItem(QQuickItem* parent = nullptr);
    ~ArbeloModuleItem() override;

    QString windowTitle() const { return _windowTitle; }
    // The lower-case letter after "set" is deliberate in all these setters: the name must match
    // the WRITE entry of its Q_PROPERTY exactly, or the moc-generated code does not compile.
    void setwindowTitle(const QString& value);
    QColor windowColor() const { return _windowColor; }
    void setwindowColor(const QColor& value);
    int windowMinimumWidth() const { return _windowMinimumWidth; }
    void setwindowMinimumWidth(int value);
    int windowMinimumHeight() const { return _windowMinimumHeight; }
    void setwindowMinimumHeight(int value);
    int windowMaximumWidth() const { return _windowMaximumWidth; }
    void setwindowMaximumWidth(int value);
    int windowMaximumHeight() const { return _windowMaximumHeight; }
    void setwindowMaximumHeight(int value);
    int windowWidth() const { return _windowWidth; }
    void setwindowWidth(int value);
    int windowHeight() const { return _windowHeight; }
    void setwindowHeight(int value);
    QQuickItem* header() const { return _header; }
    void setheader(QQuickItem* value);
    QQuickItem* footer() const { return _footer; }
    void setfooter(QQuickItem* value);
    QQuickItem* menuBar() const { return _menuBar; }
    void setmenuBar(QQuickItem* value);
    // Unlike the other properties this one has no field and no setter, so its value is worked out
    // on each read. QML bindings read it again only when windowActiveChanged is emitted.
    bool windowActive() const;
    ArbeloModule* arbeloModule() const { return _arbeloModule; }
    // Set by the window that shows the item; the item never deletes it.
    void setarbeloModule(ArbeloModule* value);

Q_SIGNALS:
    void windowTitleChanged();
    void windowColorChanged();
    void windowMinimumWidthChanged();
    void windowMinimumHeightChanged();
    void windowMaximumWidthChanged();
    void windowMaximumHeightChanged();
    void windowWidthChanged();
    void windowHeightChanged();
    void headerChanged();
    void footerChanged();
    void menuBarChanged();
    void arbeloModuleChanged();
    // Emitted by the content to close its window without being asked.
    void quit();
    void windowActiveChanged();
    // A close request; setting the event's `accepted` to false keeps the window open.
    void closing(QQuickCloseEvent* close);

private Q_SLOTS:
    // These slots have the signature of QObject::destroyed, which is emitted from the QObject
    // destructor. By then the derived part of the object is gone, so the argument may be compared
    // as an address but not cast back to its former type or used as such.
    void _onheaderDestroyed(QObject*);
    void _onfooterDestroyed(QObject*);
    void _onmenuBarDestroyed(QObject*);
    void _onarbeloModuleDestroyed(QObject*);

protected Q_SLOTS:
    // Fits QQuickItem::windowChanged, which passes null when the item is taken out of its window,
    // so the argument has to be checked before use.
    void _onWindowChanged(QQuickWindow* window);

private:
    // Shared by the header, footer and menu bar setters. The field comes in by reference so that
    // one body can replace any of the three pointers, and the two member pointers name the
    // destroyed slot and the change signal that belong to that field. Passing a slot that belongs
    // to another field would compile without a warning.
    void _setItem(QQuickItem*& field, QQuickItem* value, void (ArbeloModuleItem::*slot)(QObject*),
                  void (ArbeloModuleItem::*changed)());

    QString _windowTitle;
    QColor _windowColor = QColor(QStringLiteral("white"));
    int _windowMinimumWidth = 0;
    int _windowMinimumHeight = 0;
    // 16777215 is 2^24 - 1, the largest size Qt allows for a widget, so a QML file that sets no
    // maximum is in effect unlimited.
    int _windowMaximumWidth = 16777215;
    int _windowMaximumHeight = 16777215;
    // The size a window gets when the QML file names none. It is separate from the width and
    // height that the item inherits from QQuickItem.
    int _windowWidth = 320;
    int _windowHeight = 240;
    // The three bars are plain pointers, which do not turn null when the item behind them is
    // deleted; each therefore has a destroyed slot of its own.
    QQuickItem* _header = nullptr;
    QQuickItem* _footer = nullptr;
    QQuickItem* _menuBar = nullptr;
    ArbeloModule* _arbeloModule = nullptr;
};

// The window of a QML extension: an application window with a QML engine of its own whose root
// item comes from the extension's QML file; it owns its controller.
class ArbeloModuleQuickWindow : public ArbeloApplicationWindow
{
    Q_OBJECT

public:
    ArbeloModuleQuickWindow(ArbeloModule* arbeloModule, QWindow* parent = nullptr);
    ~ArbeloModuleQuickWindow() override;

    ArbeloModule* arbeloModule() const { return _arbeloModule; }

    // These calls are not virtual here, unlike those of the widget window: a QML extension
    // supplies its behaviour through its QML file and controller, not by subclassing the window.
    void onOpened(QObject* object, const QVariantList& customArguments);
    void onApplicationAboutToQuit();
    void onApplicationCrashed();
    void onApplicationKilled();
    void onSystemSleep();
    void onSystemWake();

Q_SIGNALS:
    void arbeloModuleChanged();

private Q_SLOTS:
    void _onarbeloModuleDestroyed(QObject*);

protected Q_SLOTS:
    void _onQuit();
    // The event comes as a pointer, so a change to its accepted flag is seen by whoever sent it.
    // The decision has to be made before the slot returns.
    void _onClosing(QQuickCloseEvent* close);
    void _updateColor();
    void _updateTitle();
    // One slot serves both minimum width and minimum height, and _updateMaximumSize does the same
    // for the maximum, whereas the current width and height have a slot each.
    void _updateMinimumSize();
    void _updateMaximumSize();
    void _updateWidth();
    void _updateHeight();
    void _updateHeader();
    void _updateFooter();
    void _updateMenuBar();

protected:
    // The root item comes from the QML source, so its properties can be read and its signals
    // connected only from this point on.
    void _onSourceLoaded() override;

private:
    ArbeloModuleItem* _item() const;

    ArbeloModule* _arbeloModule = nullptr;
};

// The window of a widget extension, made by the plug-in.
class ArbeloModuleQWidgetWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ArbeloModuleQWidgetWindow(QWidget* parent = nullptr);

    virtual void onOpened(QObject* object, const QVariantList& customArguments);
    // The empty bodies let a plug-in's window override just the events it cares about. Only
    // onOpened has an implementation outside the class.
    virtual void onApplicationAboutToQuit() {}
    virtual void onApplicationCrashed() {}
    virtual void onApplicationKilled() {}
    virtual void onSystemSleep() {}
    virtual void onSystemWake() {}

Q_SIGNALS:
    // A close request; ignoring the event keeps the window open.
    void closing(QCloseEvent* event);

protected:
    // Qt calls this for each close request. The event lives only for the duration of the call, so
    // handlers of closing must be connected directly; a queued one would run too late to ignore it
    // and would hold a dangling pointer.
    void closeEvent(QCloseEvent* event) override;
};

// One open QML window of an extension.
class ArbeloModuleQuickViewInstance : public AbstractArbeloModuleViewInstance
{
    Q_OBJECT

public:
    ArbeloModuleQuickViewInstance(ArbeloModuleQuickWindow* window, bool isPrimary, QObject* parent = nullptr);
    ~ArbeloModuleQuickViewInstance() override;

    ArbeloModuleQuickWindow* window() const { return _window; }

    QPoint position() const override;
    void setposition(const QPoint& position) override;
    QSize size() const override;
    void setsize(const QSize& size) override;
    void raise() override;
    void show() override;
    void open(QObject* object, const QVariantList& customArguments) override;
    void onApplicationAboutToQuit() override;
    void onApplicationCrashed() override;
    void onApplicationKilled() override;
    void onSystemSleep() override;
    void onSystemWake() override;

protected Q_SLOTS:
    void _onWindowDestroyed();

private:
    // Starts out null and is not a guarded pointer, so code that uses window() has to allow for a
    // window that has gone.
    ArbeloModuleQuickWindow* _window = nullptr;
};

// One open widget window of an extension.
class ArbeloModuleQWidgetViewInstance : public AbstractArbeloModuleViewInstance
{
    Q_OBJECT

public:
    ArbeloModuleQWidgetViewInstance(ArbeloModuleQWidgetWindow* window, bool isPrimary, QObject* parent = nullptr);
    ~ArbeloModuleQWidgetViewInstance() override;

    ArbeloModuleQWidgetWindow* window() const { return _window; }

    QPoint position() const override;
    void setposition(const QPoint& position) override;
    QSize size() const override;
    void setsize(const QSize& size) override;
    void raise() override;
    void show() override;
    void open(QObject* object, const QVariantList& customArguments) override;
    void onApplicationAboutToQuit() override;
    void onApplicationCrashed() override;
    void onApplicationKilled() override;
    void onSystemSleep() override;
    void onSystemWake() override;

protected Q_SLOTS:
    // Takes no argument although QObject::destroyed sends one; Qt lets a slot ignore trailing
    // signal arguments.
    void _onWindowDestroyed();

private:
    ArbeloModuleQWidgetWindow* _window = nullptr;
};
