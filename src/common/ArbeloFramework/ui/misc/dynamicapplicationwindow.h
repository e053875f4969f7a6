#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QQmlError>
#include <QQuickView>
#include <QUrl>
#include <QVariantMap>

#include <QtQuick/private/qquickitemchangelistener_p.h>
#include <QtQuickTemplates2/private/qquickapplicationwindow_p.h>

class QQmlComponent;
class QQmlContext;
class QQmlEngine;

// A Qt Quick Controls application window whose content item comes from a QML source loaded at
// run time, the way QQuickView loads a plain window's: the QML supplies only the root item, which
// becomes the child of the window's content item (between header and footer). It keeps its
// engine (its own or one handed in), reports loading errors, and keeps the window's size and the
// root item's size in step according to the resize mode (following the window, the root item fills
// the area left between menu bar, header and footer).
class DynamicApplicationWindow : public QQuickApplicationWindow, public QQuickItemChangeListener
{
    Q_OBJECT
    Q_PROPERTY(QQuickView::ResizeMode resizeMode READ resizeMode WRITE setResizeMode NOTIFY resizeModeChanged)
    Q_PROPERTY(QQuickView::Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit DynamicApplicationWindow(QWindow* parent = nullptr);
    DynamicApplicationWindow(QQmlEngine* qmlEngine, QWindow* parent);
    ~DynamicApplicationWindow() override;

    QQmlEngine* engine() const;
    QQmlContext* rootContext() const;
    QQuickItem* rootObject() const;
    QUrl source() const { return _source; }

    QQuickView::ResizeMode resizeMode() const { return _resizeMode; }
    void setResizeMode(QQuickView::ResizeMode mode);

    QQuickView::Status status() const;
    QList<QQmlError> errors() const;

    QSize sizeHint() const;
    QSize initialSize() const { return _initialSize; }

public Q_SLOTS:
    void setSource(const QUrl& url);
    void setInitialProperties(const QVariantMap& initialProperties);
    void setContent(const QUrl& url, QQmlComponent* component, QObject* item);

Q_SIGNALS:
    void resizeModeChanged();
    void statusChanged(QQuickView::Status value);
    void sourceChanged();

protected:
    void _execute();
    bool _setRootObject(QObject* obj);
    void _initResize();
    void _updateSize();
    QSize _rootObjectSize() const;

    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void itemGeometryChanged(QQuickItem* item, QQuickGeometryChange change, const QRectF& oldGeometry) override;

private Q_SLOTS:
    void continueExecute();

private:
    void _init(QQmlEngine* engine);
    void _logComponentErrors() const;
    void _removeGeometryListener();

    QBasicTimer _resizeTimer;
    QQuickView::ResizeMode _resizeMode = QQuickView::SizeViewToRootObject;
    QSize _initialSize = QSize(-1, -1);
    QUrl _source;
    QPointer<QQmlEngine> _engine;
    QPointer<QQuickItem> _root;
    QQmlComponent* _component = nullptr;
    QVariantMap _initialProperties;
};
