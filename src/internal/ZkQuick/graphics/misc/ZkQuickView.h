#pragma once

#include <QQuickView>

class QQmlEngine;

// The toolkit's QQuickView, base of the editor's secondary windows. It owns its engine (also an
// engine passed in), closes itself on Qt.quit() or Qt.exit() in its QML (those no longer reach
// their earlier receivers), installs the toolkit's engine extensions, can follow the hot
// reloader (unloading and reloading its source on each reload), calls `_onSourceLoaded()` each
// time its status becomes Ready, and deletes itself (deferred) once a close was accepted.
class ZkQuickView : public QQuickView
{
    Q_OBJECT

public:
    explicit ZkQuickView(QWindow* parent = nullptr, bool hotReload = false);
    ZkQuickView(QQmlEngine* engine, QWindow* parent, bool hotReload = false);
    ~ZkQuickView() override;

    void loadSource(const QUrl& url);
    bool hotReload() const { return _hotReload; }

protected:
    // Called each time the status becomes Ready; nothing here.
    virtual void _onSourceLoaded();
    bool event(QEvent* event) override;

protected Q_SLOTS:
    void _onStatusChanged(QQuickView::Status status);
    void _onQtQuitOrExit();
    void _onHotReloadClearingQml();
    void _onHotReloadReloaded();

private:
    void _init();

    bool _hotReload = false;
    QMetaObject::Connection _statusConnection;
    QMetaObject::Connection _hotReloadConnection;
};
