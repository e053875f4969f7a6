#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QUrl>

// The editor's application object.
// - Files handed over by the platform (open-file events) and the file of the command line are kept
//   as a pending request (openFileRequest) until the controller is ready to open them.
// - The current window: the controller's main window.
// - Input: the click that activates a window of the editor (its press within 150 ms of the
//   activation, the moves until its release, the release) never reaches the window's content, and
//   windows that are not active get no hover feedback. The pointer leaving a window always passes
//   (a window that lost the activation while hovered would keep its feedback), and so does a
//   release whose press reached the content (it would stay pressed).
// - A quit asks every top-level window to close first, so that a window's own close handling (the
//   save-changes question) can keep the application alive.
class ArbeloApplication : public QApplication
{
    Q_OBJECT

public:
    // A press later than this after the activation of its window is an ordinary press.
    static constexpr qint64 ACTIVATION_CLICK_MS = 150;

    ArbeloApplication(int& argc, char** argv);

    static ArbeloApplication* instance();

    QQuickWindow* currentWindow() const { return _currentWindow; }
    void setcurrentWindow(QQuickWindow* window);

    // A later request replaces one that was not taken.
    void setPendingOpenFileRequest(const QUrl& url);
    bool hasPendingOpenFileRequest() const { return _hasPendingOpenFileRequest; }
    // The pending address, which is no longer pending (empty when there was none).
    QUrl getPendingOpenFileRequest();

Q_SIGNALS:
    void openFileRequest();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private Q_SLOTS:
    void _oncurrentWindowDestroyed(QObject* object);

private:
    QQuickWindow* _currentWindow = nullptr;
    QElapsedTimer _activationTimer;
    bool _justActivated = false;
    bool _activationPressSwallowed = false;
    bool _hasPendingOpenFileRequest = false;
    QUrl _pendingOpenFileUrl;
};
