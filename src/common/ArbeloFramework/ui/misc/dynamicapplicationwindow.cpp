/*
 * Loads a QML root item into the content area of a Controls window and keeps their sizes in step.
 * setSource() drops the old root and component, then runs continueExecute() at once or when
 * loading ends; the object created there goes to _setRootObject(), which parents it and starts the
 * size handling. setContent() joins that path with a component and object made elsewhere. The
 * resize mode decides which item is listened to and which way _updateSize() copies the size.
 * Engine and root are guarded pointers, so they read as null once deleted elsewhere.
 */
#include "ui/misc/dynamicapplicationwindow.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QResizeEvent>
#include <QtDebug>

#include <QtQuick/private/qquickitem_p.h>

#include <algorithm>
#include <cmath>

namespace {

const QString INVALID_ENGINE = QStringLiteral("DynamicApplicationWindow: invalid qml engine.");
const QString INVALID_ROOT = QStringLiteral("DynamicApplicationWindow: invalid root object.");

int roundedDimension(qreal value)
{
    return int(std::round(value)); // halves away from zero
}

// |a - b| * 10^12 > min(|a|, |b|): the two sizes are not the same.
bool differs(qreal a, qreal b)
{
    // The tolerance is relative: against 800, a gap of 1e-10 gives 100 and counts as equal, while
    // 1e-9 gives 1000 and counts as different. Two zeros are equal, but zero differs from any
    // other value.
    return std::abs(a - b) * 1000000000000. > std::min(std::abs(a), std::abs(b));
}

} // namespace

DynamicApplicationWindow::DynamicApplicationWindow(QWindow* parent)
    : QQuickApplicationWindow(parent)
{
    _init(nullptr);
}

DynamicApplicationWindow::DynamicApplicationWindow(QQmlEngine* qmlEngine, QWindow* parent)
    : QQuickApplicationWindow(parent)
{
    Q_ASSERT_X(qmlEngine, "DynamicApplicationWindow", "qmlEngine");
    _init(qmlEngine);
}

DynamicApplicationWindow::~DynamicApplicationWindow()
{
    // The item holds a plain pointer to this listener, so it is unregistered before the item is
    // deleted.
    if (_root) {
        _removeGeometryListener();
        delete _root.data();
    }
    _initialProperties.clear();
    // Only forgotten here: a component made by _execute() is a child of this window and is deleted
    // with its children.
    _component = nullptr;
    if (_resizeTimer.isActive())
        _resizeTimer.stop();
}

void DynamicApplicationWindow::_init(QQmlEngine* engine)
{
    // An engine made here is a child of the window; one handed in keeps the parent it has.
    _engine = engine != nullptr ? engine : new QQmlEngine(this);
    // The qualified call gives the root of the whole scene, not the area between header and footer
    // that the application window's own contentItem() returns.
    QQuickItem* sceneContent = QQuickWindow::contentItem();
    if (QQmlEngine::contextForObject(sceneContent) == nullptr)
        QQmlEngine::setContextForObject(sceneContent, _engine->rootContext());
    // An engine has one incubation controller, so a shared engine keeps the one it already has.
    if (_engine->incubationController() == nullptr)
        _engine->setIncubationController(incubationController());
    // A script wrapper now, owned by C++, so that the garbage collector never takes the item.
    QQmlEngine::setObjectOwnership(sceneContent, QQmlEngine::CppOwnership);
    _engine->newQObject(sceneContent);
}

QQmlEngine* DynamicApplicationWindow::engine() const
{
    return _engine.data();
}

QQmlContext* DynamicApplicationWindow::rootContext() const
{
    return _engine ? _engine->rootContext() : nullptr;
}

QQuickItem* DynamicApplicationWindow::rootObject() const
{
    return _root.data();
}

void DynamicApplicationWindow::setSource(const QUrl& url)
{
    // The same URL is loaded again, not skipped. When loading finishes at once, statusChanged()
    // comes before sourceChanged().
    _source = url;
    _execute();
    emit sourceChanged();
}

void DynamicApplicationWindow::setInitialProperties(const QVariantMap& initialProperties)
{
    // Read only when a root object is created, so set them before setSource(); a root already
    // shown is not changed.
    _initialProperties = initialProperties;
}

void DynamicApplicationWindow::setContent(const QUrl& url, QQmlComponent* component, QObject* item)
{
    _source = url;
    _component = component;
    if (_component != nullptr && _component->isError()) {
        _logComponentErrors();
        emit statusChanged(status());
        return;
    }
    // The item is taken over either way: an accepted one becomes a child of the content area, a
    // refused one is deleted.
    if (!_setRootObject(item))
        delete item;
    emit statusChanged(status());
}

void DynamicApplicationWindow::setResizeMode(QQuickView::ResizeMode mode)
{
    if (mode == _resizeMode)
        return;
    // Must run under the old mode, because _resizeMode tells which item the listener sits on.
    _removeGeometryListener();
    _resizeMode = mode;
    if (_root)
        _initResize();
    emit resizeModeChanged();
}

QQuickView::Status DynamicApplicationWindow::status() const
{
    if (!_engine)
        return QQuickView::Error;
    if (_component == nullptr)
        return QQuickView::Null;
    // The QML compiled, but no root item came of it or the item has since been deleted.
    if (_component->status() == QQmlComponent::Ready && !_root)
        return QQuickView::Error;
    // The cast works because both enums list Null, Ready, Loading and Error in the same order.
    return QQuickView::Status(_component->status());
}

QList<QQmlError> DynamicApplicationWindow::errors() const
{
    QList<QQmlError> result;
    if (_component != nullptr)
        result = _component->errors();
    QQmlError error;
    if (!_engine) {
        error.setDescription(INVALID_ENGINE);
        result.append(error);
    } else if (_component != nullptr && _component->status() == QQmlComponent::Ready && !_root) {
        error.setDescription(INVALID_ROOT);
        result.append(error);
    }
    return result;
}

QSize DynamicApplicationWindow::sizeHint() const
{
    if (_root) {
        // Both sides must be positive: a root of 0 x 300 gives the window's size instead.
        const QSize size(roundedDimension(_root->width()), roundedDimension(_root->height()));
        if (size.width() > 0 && size.height() > 0)
            return size;
    }
    return QQuickApplicationWindow::size();
}

void DynamicApplicationWindow::_execute()
{
    if (!_engine) {
        qWarning().noquote() << INVALID_ENGINE;
        return;
    }
    if (_root) {
        _removeGeometryListener();
        delete _root.data();
    }
    // This also deletes a component that setContent() stored.
    delete _component;
    _component = nullptr;
    if (_source.isEmpty())
        return;
    _component = new QQmlComponent(_engine, _source, this);
    // Local sources are usually loaded by now; a source still loading continues from the signal.
    if (!_component->isLoading())
        continueExecute();
    else
        connect(_component, &QQmlComponent::statusChanged, this, &DynamicApplicationWindow::continueExecute);
}

void DynamicApplicationWindow::continueExecute()
{
    Q_ASSERT_X(_component, "DynamicApplicationWindow::continueExecute", "_component");
    if (_component == nullptr)
        return;
    // Disconnected first, so that a later status change cannot create a second root.
    disconnect(_component, &QQmlComponent::statusChanged, this, &DynamicApplicationWindow::continueExecute);
    if (_component->isError()) {
        _logComponentErrors();
        emit statusChanged(status());
        return;
    }
    QObject* obj = _initialProperties.isEmpty() ? _component->create()
                                                : _component->createWithInitialProperties(_initialProperties);
    // Creation can fail after a clean compile, and may leave a partly built object to delete.
    if (_component->isError()) {
        _logComponentErrors();
        emit statusChanged(status());
        delete obj;
        return;
    }
    if (!_setRootObject(obj))
        delete obj;
    emit statusChanged(status());
}

bool DynamicApplicationWindow::_setRootObject(QObject* obj)
{
    if (obj == _root.data())
        return true;
    if (_root) {
        _removeGeometryListener();
        delete _root.data();
    }
    // No object counts as accepted, as there is nothing for the caller to delete; status() reports
    // Error if the component is ready.
    if (obj == nullptr)
        return true;
    if (auto* item = qobject_cast<QQuickItem*>(obj)) {
        _root = item;
        item->setFlag(QQuickItem::ItemIsViewport);
        QQuickItem* content = QQuickApplicationWindow::contentItem();
        // The first call places the item in the scene, the second makes the content area its
        // owner.
        item->setParentItem(content);
        item->setParent(content);
        // Taken before _initResize(), which may stretch the root. A window not yet sized takes
        // this size in either mode: at 0 x 0 with a root of 800 x 600 it becomes 800 x 600.
        _initialSize = _rootObjectSize();
        if ((_resizeMode == QQuickView::SizeViewToRootObject || geometry().width() <= 1 || geometry().height() <= 1)
            && _initialSize != size()) {
            resize(_initialSize);
        }
        _initResize();
        return true;
    }
    if (qobject_cast<QWindow*>(obj) != nullptr) {
        qWarning().noquote().nospace() << "DynamicApplicationWindow does not support using a window as a root item." << Qt::endl
                             << Qt::endl
                             << "If you wish to create your root window from QML, consider using QQmlApplicationEngine instead."
                             << Qt::endl;
        return false;
    }
    qWarning().noquote().nospace() << "DynamicApplicationWindow only supports loading of root objects that derive from QQuickItem."
                         << Qt::endl
                         << Qt::endl
                         << "Ensure your QML code is written for QtQuick 2, and uses a root that is or" << Qt::endl
                         << "inherits from QtQuick's Item (not a Timer, QtObject, etc)." << Qt::endl;
    return false;
}

QSize DynamicApplicationWindow::_rootObjectSize() const
{
    if (!_root)
        return QSize(0, 0);
    const int width = roundedDimension(_root->width());
    const int height = roundedDimension(_root->height());
    return QSize(width < 1 ? 0 : width, height < 1 ? 0 : height);
}

void DynamicApplicationWindow::_initResize()
{
    if (_root && _resizeMode == QQuickView::SizeViewToRootObject)
        QQuickItemPrivate::get(_root)->addItemChangeListener(this, QQuickItemPrivate::Geometry);
    // The root item fills the area left between menu bar, header and footer, which changes with
    // them as well as with the window.
    if (_root && _resizeMode == QQuickView::SizeRootObjectToView)
        QQuickItemPrivate::get(QQuickApplicationWindow::contentItem())
            ->addItemChangeListener(this, QQuickItemPrivate::Geometry);
    _updateSize();
}

void DynamicApplicationWindow::_removeGeometryListener()
{
    // Both conditions need _root, so call this before deleting the item.
    if (_root && _resizeMode == QQuickView::SizeViewToRootObject)
        QQuickItemPrivate::get(_root)->removeItemChangeListener(this, QQuickItemPrivate::Geometry);
    if (_root && _resizeMode == QQuickView::SizeRootObjectToView)
        QQuickItemPrivate::get(QQuickApplicationWindow::contentItem())
            ->removeItemChangeListener(this, QQuickItemPrivate::Geometry);
}

void DynamicApplicationWindow::_updateSize()
{
    if (!_root)
        return;
    if (_resizeMode == QQuickView::SizeViewToRootObject) {
        const QSize newSize(roundedDimension(_root->width()), roundedDimension(_root->height()));
        if (newSize.width() >= 0 && newSize.height() >= 0 && newSize != size())
            resize(newSize);
        return;
    }
    // The area under the menu bar and the header and above the footer (the whole window without
    // them), worked out as the window lays its content out, also before it is shown.
    const auto shownHeight = [](const QQuickItem* item) { return item && item->isVisible() ? item->height() : 0.0; };
    // A window 600 high with a menu bar of 30, a header of 40 and a footer of 20 leaves 510.
    // Hidden bars count as 0, and bars taller than the window give 0, not a negative height.
    const qreal windowWidth = geometry().width();
    const qreal windowHeight = std::max(geometry().height() - shownHeight(menuBar()) - shownHeight(header())
                                            - shownHeight(footer()),
                                        0.0);
    // Only a side that differs is written, which avoids needless geometry changes; when both
    // differ, setSize() makes it one change.
    const bool widthDiffers = differs(windowWidth, _root->width());
    const bool heightDiffers = differs(windowHeight, _root->height());
    if (widthDiffers && heightDiffers)
        _root->setSize(QSizeF(windowWidth, windowHeight));
    else if (widthDiffers)
        _root->setWidth(windowWidth);
    else if (heightDiffers)
        _root->setHeight(windowHeight);
}

void DynamicApplicationWindow::_logComponentErrors() const
{
    if (_component == nullptr)
        return;
    for (const QQmlError& error : _component->errors()) {
        const QByteArray file = error.url().toString().toLatin1();
        // The logger takes the QML file and line as the message's origin; the byte array must
        // outlive this statement, since only its pointer is passed.
        QMessageLogger(file.constData(), error.line(), nullptr).warning().noquote() << error;
    }
}

void DynamicApplicationWindow::timerEvent(QTimerEvent* event)
{
    // A basic timer repeats, so it is stopped after one run. A null event also updates the size at
    // once.
    if (event == nullptr || event->timerId() == _resizeTimer.timerId()) {
        _updateSize();
        _resizeTimer.stop();
        return;
    }
    QQuickApplicationWindow::timerEvent(event);
}

void DynamicApplicationWindow::resizeEvent(QResizeEvent* event)
{
    // The window lays its content area out first; the root item then takes that area's size.
    QQuickApplicationWindow::resizeEvent(event);
    if (_resizeMode == QQuickView::SizeRootObjectToView)
        _updateSize();
}

void DynamicApplicationWindow::itemGeometryChanged(QQuickItem* item, QQuickGeometryChange, const QRectF&)
{
    // The zero timer gathers changes: a root going from 640 x 480 to 800 x 600 in two steps
    // resizes the window once, when control returns to the event loop.
    if (item == _root.data() && _resizeMode == QQuickView::SizeViewToRootObject)
        _resizeTimer.start(0, this);
    else if (item == QQuickApplicationWindow::contentItem() && _resizeMode == QQuickView::SizeRootObjectToView)
        _updateSize();
}
