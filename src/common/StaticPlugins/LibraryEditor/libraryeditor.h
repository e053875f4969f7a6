/*
 * Declares the object that QML and the window code share to follow one library window. QML reads
 * its state through properties, each with a change signal, and acts through a few invokable
 * methods, while C++ pushes window changes in through the setters. The controller is owned here
 * and replaced along with the plug-in; the plug-in, panel window and requester are only borrowed.
 * A new editor has no plug-in until init, open or selectPlugin supplies one.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "plugins/basearbelolibraryplugin.h"

class QQuickWindow;

// The state of one library window: its geometry (mirrored into the current controller), its left
// panel, and the current library plug-in with the controller it made for this window.
class LibraryEditor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrimaryWindow READ isPrimaryWindow NOTIFY isPrimaryWindowChanged)
    Q_PROPERTY(int windowWidth READ windowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(int windowHeight READ windowHeight NOTIFY windowHeightChanged)
    Q_PROPERTY(int xPosition READ xPosition NOTIFY xPositionChanged)
    Q_PROPERTY(int yPosition READ yPosition NOTIFY yPositionChanged)
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
    Q_PROPERTY(bool isActiveWindow READ isActiveWindow NOTIFY isActiveWindowChanged)
    Q_PROPERTY(Qt::WindowStates windowState READ windowState NOTIFY windowStateChanged)
    Q_PROPERTY(bool leftPanelVisible READ leftPanelVisible NOTIFY leftPanelVisibleChanged)
    Q_PROPERTY(int leftPanelWidth READ leftPanelWidth WRITE setleftPanelWidth NOTIFY leftPanelWidthChanged)
    Q_PROPERTY(QQuickWindow* leftPanelWindow READ leftPanelWindow NOTIFY leftPanelWindowChanged)
    Q_PROPERTY(bool displaysQWidget READ displaysQWidget NOTIFY displaysQWidgetChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(BaseArbeloLibraryPlugin* currentPlugin READ currentPlugin NOTIFY currentPluginChanged)
    Q_PROPERTY(BaseArbeloLibraryController* currentController READ currentController NOTIFY currentControllerChanged)

public:
    // Left panel width that init gives a primary window; a secondary one gets 0 and a hidden
    // panel.
    static constexpr int PRIMARY_LEFT_PANEL_WIDTH = 290;
    static constexpr int DEFAULT_WINDOW_WIDTH = 1280;
    static constexpr int DEFAULT_WINDOW_HEIGHT = 720;

    explicit LibraryEditor(QObject* parent = nullptr);
    ~LibraryEditor() override;

    bool isPrimaryWindow() const { return _isPrimaryWindow; }
    int windowWidth() const { return _windowWidth; }
    // The size, position and panel width setters store the value, pass it to the current
    // controller if there is one, then signal. An unchanged value does nothing.
    void setwindowWidth(int value);
    int windowHeight() const { return _windowHeight; }
    void setwindowHeight(int value);
    int xPosition() const { return _xPosition; }
    void setxPosition(int value);
    int yPosition() const { return _yPosition; }
    void setyPosition(int value);
    QString windowTitle() const { return _windowTitle; }
    bool isActiveWindow() const { return _isActiveWindow; }
    // Also feeds isVisible, as does setwindowState, so the window has to report both for that
    // property to be right.
    void setisActiveWindow(bool value);
    Qt::WindowStates windowState() const { return _windowState; }
    void setwindowState(Qt::WindowStates value);
    bool leftPanelVisible() const { return _leftPanelVisible; }
    int leftPanelWidth() const { return _leftPanelWidth; }
    // The one property QML can write; the others are read-only there.
    void setleftPanelWidth(int value);
    QQuickWindow* leftPanelWindow() const { return _leftPanelWindow; }
    // The window is not owned. Null is allowed, and the pointer resets itself when the window is
    // destroyed.
    void setleftPanelWindow(QQuickWindow* value);
    QObject* expandQmlViewLastRequester() const { return _expandQmlViewLastRequester; }
    bool displaysQWidget() const;
    bool isVisible() const;
    BaseArbeloLibraryPlugin* currentPlugin() const { return _currentPlugin; }
    // Null when no plug-in is current or the plug-in made no controller. The object is deleted
    // when the plug-in changes, so fetch it again after currentControllerChanged instead of
    // keeping the pointer.
    BaseArbeloLibraryController* currentController() const { return _currentController; }
    // The two limits differ by the primary panel's width: 1000 - 290 = 710, leaving the same room
    // beside the panel in both kinds of window. This is not a property, so QML bindings cannot
    // follow it.
    int windowMinimumWidth() const { return _isPrimaryWindow ? 1000 : 710; }

    // Primary or secondary window; the first library plug-in becomes current, its controller
    // opened on nothing.
    void init(bool isPrimaryWindow);
    // Shows the object with the first library plug-in that can open it.
    void open(QObject* object, const QVariantList& arguments);
    // Drops the current plug-in and its controller.
    void clear();
    // For tests of a library view's panels: makes `controller` current without changing the
    // plug-in. The editor owns it from then on, as it owns the controllers its plug-ins make.
    void setcurrentControllerForTests(BaseArbeloLibraryController* controller) { _setcurrentController(controller); }

    // Switches to the plug-in and opens its controller on nothing; choosing the current one again
    // leaves its content alone.
    Q_INVOKABLE void selectPlugin(BaseArbeloLibraryPlugin* plugin);
    // Asks for the left panel to be expanded over the widget and remembers the requester, which
    // decides whose resetQmlView call is honoured.
    Q_INVOKABLE void expandQmlView(QObject* requester);
    Q_INVOKABLE void resetQmlView(QObject* requester);
    // Used by the window, not offered to QML.
    void setwindowTitle(const QString& value);


Q_SIGNALS:
    void isPrimaryWindowChanged();
    void windowWidthChanged();
    void windowHeightChanged();
    void xPositionChanged();
    void yPositionChanged();
    void isActiveWindowChanged();
    void windowStateChanged();
    void leftPanelVisibleChanged();
    void leftPanelWidthChanged();
    void leftPanelWindowChanged();
    void expandQmlViewLastRequesterChanged();
    // Unlike the other change signals, this one carries the new value.
    void windowTitleChanged(QString value);
    void displaysQWidgetChanged();
    void currentPluginChanged();
    void currentControllerChanged();
    void isVisibleChanged();
    void adjustWindowWidthBy(int width);
    // Relayed from the current controller. The editor does not close anything itself; whoever
    // holds the window has to react.
    void closeWindow();
    // This and resetLeftPanel are requests to the window's view; the editor keeps no expanded
    // flag.
    void expandLeftPanelOverQWidget();
    void resetLeftPanel();

private Q_SLOTS:
    // These slots null the matching raw pointer when its object is destroyed elsewhere, then
    // signal the change.
    void _onCurrentPluginDestroyed();
    void _onCurrentControllerDestroyed();
    void _onleftPanelWindowDestroyed();
    void _onexpandQmlViewLastRequesterDestroyed();

private:
    // Pass true for openController to open a newly made controller on nothing, false when the
    // caller will open it on an object itself.
    void _setcurrentPlugin(BaseArbeloLibraryPlugin* plugin, bool openController);
    // Takes ownership: the previous controller is closed, cleared and deleted, and null just drops
    // it.
    void _setcurrentController(BaseArbeloLibraryController* controller);
    // Private because panel visibility follows from the kind of window and is set only by init.
    void _setleftPanelVisible(bool value);
    void _dropController();
    void _track(const QString& name);

    // The defaults already describe a primary window, so init(true) on a fresh editor finds 290
    // and 1280 in place and sends no geometry signals.
    bool _isPrimaryWindow = true;
    int _windowWidth = DEFAULT_WINDOW_WIDTH;
    int _windowHeight = DEFAULT_WINDOW_HEIGHT;
    int _xPosition = 0;
    int _yPosition = 0;
    bool _isActiveWindow = false;
    // Starts with no flags set, which is Qt::WindowNoState.
    Qt::WindowStates _windowState;
    bool _leftPanelVisible = true;
    int _leftPanelWidth = PRIMARY_LEFT_PANEL_WIDTH;
    // Borrowed, like the requester and plug-in below; the destroyed connections keep these raw
    // pointers from dangling, so assign them only where those connections are managed.
    QQuickWindow* _leftPanelWindow = nullptr;
    QObject* _expandQmlViewLastRequester = nullptr;
    BaseArbeloLibraryPlugin* _currentPlugin = nullptr;
    // Owned, though it has no smart pointer: _setcurrentController deletes it, and the destructor
    // gets there through clear().
    BaseArbeloLibraryController* _currentController = nullptr;
    // Holds the translated "Library" until the current controller or the window sends another
    // title.
    QString _windowTitle;
};
