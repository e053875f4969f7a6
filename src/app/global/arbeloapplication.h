#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

// The editor's application object.
// - Files handed over by the platform (open-file events) and the file of the command line are kept
//   as a pending request (openFileRequest) until the controller is ready to open them.
// - The current window: the controller's main window.
// - Input: when the editor comes in front of another application, the click that activates its
//   window (its press within 150 ms of the activation, the moves until its release, the release)
//   never reaches the window's content, and while no window of the editor is active its windows
//   get no hover feedback. Between the editor's own windows the pointer works at once: the click
//   that moves the activation from one to another is an ordinary click, and a window that is not
//   the active one shows its hover feedback.
// - Every window shown (a secondary window such as the library's, a dialog, an agent's log) comes
//   in front of the others and is asked to be active, as window managers do with new windows:
//   without one it would stay behind the window in front, or inactive, so that the first click
//   meant for it would reach the window behind or be taken as its activation. Popups, tooltips
//   and windows that take no focus are left as they are. A secondary window shown where nothing
//   placed it (at the screen's corner; a Quick window or a widget's own window such as the
//   library's, not a dialog) is put over the current window below its header, centred, so that it
//   never covers the menu bar.
// - A menu of the current window's menu bar is drawn in that window: while one is open the window
//   is in front of the editor's other windows (without a window manager nothing raises it on the
//   click), and once none is open the windows it covered come back in front, in the order they
//   were shown (a dialog that an entry opened meanwhile stays in front of them; a popup it opened in
//   the window keeps the window in front).
// - A tool window (such as the timeline's) shown while there is a current window belongs to it
//   (its transient parent, which a window manager keeps it in front of) and, without a window
//   manager, stays in front of it too: a press in the current window brings its tool windows in
//   front again, unless a menu of its bar or a modal popup is open.
// - The current window comes in front of the others to show a modal popup (a question): once the
//   last one has closed, the editor's other windows that it covered (an extension's, the
//   library's, a tool window) come back in front of it, in the order they were shown.
// - A dialog or a secondary window that goes leaves the current window active when no other
//   window is (without a window manager none would be, and keys would reach no window).
// - Keys that the content of a secondary window (the library's, an extension's, an agent's log;
//   not a dialog) leaves to nobody: the document's keys of the current window's menus (new, open,
//   save, save as, undo, redo) act as they do there (new and open bring the current window in
//   front, where the document shows), and Escape closes the window unless a popup of it is open.
//   What the window's content takes itself (a field's own undo, a popup's Escape) stays its own.
// - A quit asks every top-level Quick window to close first, so that a window's own close handling
//   (the save-changes question) can keep the application alive.
class ArbeloApplication : public QApplication
{
    Q_OBJECT

public:
    // A press later than this after the activation of its window is an ordinary press.
    static constexpr qint64 ACTIVATION_CLICK_MS = 150;

    ArbeloApplication(int& argc, char** argv);

    static ArbeloApplication* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    QQuickWindow* currentWindow() const { return _currentWindow; }
    void setcurrentWindow(QQuickWindow* window);

    // A later request replaces one that was not taken.
    void setPendingOpenFileRequest(const QUrl& url);
    bool hasPendingOpenFileRequest() const { return _hasPendingOpenFileRequest; }
    // The pending address, which is no longer pending (empty when there was none).
    QUrl getPendingOpenFileRequest();

    // A menu of the window's menu bar opens: the window comes in front of the other windows.
    void raiseWindowForMenu(QWindow* window);
    // No menu of the bar is open any more: the windows that raiseWindowForMenu covered come back in
    // front (nothing when it did not raise a window), unless `raise` is false (the window shows a
    // popup that an entry opened, which stays in front).
    void restoreWindowsAfterMenu(bool raise = true);
    // The current window came in front of the others to show a modal popup (a question): once the
    // last one is closed, the windows it covered come back in front.
    void currentWindowRaisedToAsk();

Q_SIGNALS:
    void openFileRequest();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private Q_SLOTS:
    void _oncurrentWindowDestroyed(QObject* object);

private:
    // A secondary window shown where nothing placed it (a Quick window, or a widget's own window)
    // goes into the current window's area below its header ("headerBottom", in the window),
    // centred, as large as it fits there.
    void _placeBesideCurrentWindow(QWindow* window);
    void _placeBesideCurrentWindow(QWidget* widget);
    // That place for a window of this size; a null rectangle when there is none.
    QRect _placeBelowCurrentWindowHeader(const QWindow* window, const QSize& size, const QSize& minimum) const;
    // A key press that the content of this top-level window did not take; true when it acted.
    bool _onKeyLeftBySecondaryWindow(QWindow* window, QKeyEvent* key);
    // Once a window has gone: the current window is made active when no other window is.
    void _bringActivatedWindowInFront(QWindow* window);
    void _activateCurrentWindowIfNoneIs(QWindow* closed);
    // The windows shown in front of the current window (its tool windows only, or all of them) come
    // in front of it again, in the order they were shown; nothing while a menu of its bar or a modal
    // popup of it is open.
    void _raiseWindowsOverCurrentWindow(bool toolWindowsOnly);
    // The popups of the current window opened or closed: once the last modal one has closed, the
    // windows shown in front of it come in front again.
    void _followPopupsOfCurrentWindow();
    void _onCurrentWindowPopupsChanged();

    QQuickWindow* _currentWindow = nullptr;
    // The windows that came in front when shown, the last shown last.
    QList<QPointer<QWindow>> _shownInFront;
    // The window raised for a menu, until its menus are closed.
    QPointer<QWindow> _raisedForMenu;
    QMetaObject::Connection _popupsConnection;
    bool _popupsCheckPending = false;
    bool _currentWindowShowsModalPopup = false;
    // The current window came in front of the others for the modal popups it shows (a question, or
    // what a menu's entry opened).
    bool _currentWindowCoversWindows = false;
    // The window this object made active after another went (no click of the user's to take).
    QPointer<QWindow> _activatedByCode;
    QElapsedTimer _activationTimer;
    // One of the editor's windows lost the activation in the event being handled (cleared once the
    // event loop runs again): an activation then moves between the editor's own windows.
    bool _ownWindowJustDeactivated = false;
    bool _justActivated = false;
    bool _activationPressSwallowed = false;
    bool _hasPendingOpenFileRequest = false;
    QUrl _pendingOpenFileUrl;
};
