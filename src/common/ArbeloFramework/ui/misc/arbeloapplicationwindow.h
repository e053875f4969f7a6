#pragma once

#include "ui/misc/dynamicapplicationwindow.h"

// The editor's application window: a DynamicApplicationWindow that owns its engine (also one
// handed in), gives it the toolkit's and every framework module's engine extensions, closes only
// itself when its QML calls Qt.quit() or Qt.exit(), and deletes itself once a close is accepted.
class ArbeloApplicationWindow : public DynamicApplicationWindow
{
    Q_OBJECT

public:
    explicit ArbeloApplicationWindow(QWindow* parent = nullptr);
    ArbeloApplicationWindow(QQmlEngine* engine, QWindow* parent);
    ~ArbeloApplicationWindow() override;

    void loadSource(const QUrl& url);
    bool qtQuitOrExitRequested() const { return _qtQuitOrExitRequested; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Called each time the status becomes Ready; nothing here.
    virtual void _onSourceLoaded();

protected Q_SLOTS:
    void _onStatusChanged(QQuickView::Status status);
    void _onQtQuitOrExit();
    // Handlers of the hot reloader's clearingQml() and reloaded(); connected by whoever wants them.
    void _onHotReloadClearingQml();
    void _onHotReloadReloaded();
    void _onSystemWake();

protected:
    bool _qtQuitOrExitRequested = false;

private:
    void _init();

    QMetaObject::Connection _statusConnection;
};
