/*
 * Carries the shared behaviour of extensions: guarded property setters, the choice between reusing
 * and creating a window, and the fan-out of application events. open() and openWith() end in a
 * view instance that the subclass supplies through _createViewInstance() and that is kept in
 * _instances, the list the event hooks and the cleanup methods walk. An instance leaves that list
 * when its window dies and viewDestroyed reaches _onViewInstanceDestroyed(), or when the whole
 * list is deleted at once.
 */
#include "plugins/abstractarbelomoduleplugin.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QWindow>
#include <QtDebug>

#include "global/analytics.h"

AbstractArbeloModuleViewInstance::AbstractArbeloModuleViewInstance(bool isPrimary, QObject* parent)
    : QObject(parent)
    , _isPrimary(isPrimary)
{
    // Keeps the QML engine from garbage-collecting this object once QML has seen it; instances are
    // created without a parent, so the engine could otherwise claim them.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AbstractArbeloModulePlugin::AbstractArbeloModulePlugin(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AbstractArbeloModulePlugin::~AbstractArbeloModulePlugin()
{
    // The view classes in arbelomodulewindows.cpp disconnect from their window before deleting it,
    // so this does not come back through _onViewInstanceDestroyed().
    _instances.deleteAllItems();
}

void AbstractArbeloModulePlugin::setname(const QString& value)
{
    // Notifying only on a real change spares QML bindings a pointless re-evaluation; the other
    // setters follow the same pattern.
    if (_name != value) {
        _name = value;
        Q_EMIT nameChanged();
    }
}

void AbstractArbeloModulePlugin::setallowsMultipleInstances(bool value)
{
    if (_allowsMultipleInstances != value) {
        _allowsMultipleInstances = value;
        Q_EMIT allowsMultipleInstancesChanged();
    }
}

void AbstractArbeloModulePlugin::setdistinguishesBetweenPrimaryAndSecondaryInstances(bool value)
{
    if (_distinguishesBetweenPrimaryAndSecondaryInstances != value) {
        _distinguishesBetweenPrimaryAndSecondaryInstances = value;
        Q_EMIT distinguishesBetweenPrimaryAndSecondaryInstancesChanged();
    }
}

void AbstractArbeloModulePlugin::setisInModulesMenu(bool value)
{
    if (_isInModulesMenu != value) {
        _isInModulesMenu = value;
        Q_EMIT isInModulesMenuChanged();
    }
}

void AbstractArbeloModulePlugin::setmodulesMenuLabel(const QString& value)
{
    if (_modulesMenuLabel != value) {
        _modulesMenuLabel = value;
        Q_EMIT modulesMenuLabelChanged();
    }
}

void AbstractArbeloModulePlugin::setmodulesMenuIcon(const QUrl& value)
{
    if (_modulesMenuIcon != value) {
        _modulesMenuIcon = value;
        Q_EMIT modulesMenuIconChanged();
    }
}

void AbstractArbeloModulePlugin::clear()
{
    _instances.deleteAllItems();
}

void AbstractArbeloModulePlugin::loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    Q_UNUSED(json);
    Q_UNUSED(errors);
}

void AbstractArbeloModulePlugin::addUndoRedoOnInstanceDeletion(QUndoStack* undoStack, SystemView* systemView,
                                                               SystemViewBaseInstance* instance)
{
    Q_UNUSED(undoStack);
    Q_UNUSED(systemView);
    Q_UNUSED(instance);
}

void AbstractArbeloModulePlugin::onApplicationAboutToQuit()
{
    if (_instances.isEmpty())
        return;
    // The hook has to run before deleteAllItems(), because deleting an instance also deletes the
    // window and controller that the hook is meant for.
    for (AbstractArbeloModuleViewInstance* instance : _instances.toList())
        instance->onApplicationAboutToQuit();
    _instances.deleteAllItems();
}

void AbstractArbeloModulePlugin::onApplicationCrashed()
{
    // Unlike the quit hook, this one leaves the instances alive and in the list.
    for (AbstractArbeloModuleViewInstance* instance : _instances.toList())
        instance->onApplicationCrashed();
}

void AbstractArbeloModulePlugin::onApplicationKilled()
{
    for (AbstractArbeloModuleViewInstance* instance : _instances.toList())
        instance->onApplicationKilled();
}

void AbstractArbeloModulePlugin::onSystemSleep()
{
    for (AbstractArbeloModuleViewInstance* instance : _instances.toList())
        instance->onSystemSleep();
}

void AbstractArbeloModulePlugin::onSystemWake()
{
    for (AbstractArbeloModuleViewInstance* instance : _instances.toList())
        instance->onSystemWake();
}

void AbstractArbeloModulePlugin::open(const QVariantList& customArguments, bool priorityToPrimaryInstance)
{
    openWith(nullptr, customArguments, priorityToPrimaryInstance);
}

void AbstractArbeloModulePlugin::openWith(QObject* object, const QVariantList& customArguments,
                                          bool priorityToPrimaryInstance)
{
    const QList<AbstractArbeloModuleViewInstance*> open = _instances.toList();
    // One window only: it receives the new request.
    if (open.size() == 1 && !_allowsMultipleInstances) {
        open.first()->open(object, customArguments);
        open.first()->raise();
        _reportOpening();
        return;
    }
    // Several windows, of which the primary one is asked for.
    if (_allowsMultipleInstances && !open.isEmpty() && _distinguishesBetweenPrimaryAndSecondaryInstances
        && priorityToPrimaryInstance) {
        for (AbstractArbeloModuleViewInstance* instance : open) {
            if (instance->isPrimary()) {
                instance->open(object, customArguments);
                instance->raise();
                _reportOpening();
                return;
            }
        }
    }

    // With both flags set and no priority asked for, this is !true || !true || false, so the new
    // window is secondary. If priority was asked for, the loop above found no primary window, and
    // the new one takes that role.
    const bool isPrimary =
        !_allowsMultipleInstances || !_distinguishesBetweenPrimaryAndSecondaryInstances || priorityToPrimaryInstance;
    AbstractArbeloModuleViewInstance* instance = _createViewInstance(isPrimary);
    if (!instance) {
        qCritical() << "void AbstractArbeloModulePlugin::openWith(QObject *, const QVariantList &, bool)"
                    << "error: failed to create a new view instance of our module (" << _name << "," << this << ")";
        return;
    }
    connect(instance, &AbstractArbeloModuleViewInstance::viewDestroyed, this,
            &AbstractArbeloModulePlugin::_onViewInstanceDestroyed);
    // Runs before show(), so the content receives its object and arguments before the window
    // appears.
    instance->open(object, customArguments);

    if (!isPrimary) {
        if (offsetSecondaryWindows()) {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            // The new window is not shown yet, so the active one found here is the window the user
            // was working in. With the default offset, an active window at (100, 80) puts the new
            // one at (120, 100); with no active window the position stays untouched.
            for (qsizetype i = windows.size() - 1; i >= 0; --i) {
                QWindow* window = windows.at(i);
                if (window && window->isVisible() && window->isActive()) {
                    instance->setposition(window->geometry().topLeft() + secondaryWindowOffset());
                    break;
                }
            }
        }
        const QSize size = secondaryWindowOverriddenSize();
        // The default QSize(-1, -1) fails this test, so a subclass must turn the override on and
        // also supply both dimensions.
        if (overrideSizeOfSecondaryWindows() && size.width() >= 0 && size.height() >= 0)
            instance->setsize(size);
    }

    _instances.appendRow(instance);
    instance->show();
    _reportOpening();
}

void AbstractArbeloModulePlugin::_reportOpening()
{
    // Reached for reused and new windows alike; a failed creation returns earlier and is not
    // counted.
    Analytics::instance()->trackEvent(Analytics::EXTENSIONS_CATEGORY,
                                      _name.isEmpty() ? QStringLiteral("Unnamed") : _name, QString(), 0);
}

void AbstractArbeloModulePlugin::_onViewInstanceDestroyed()
{
    // sender() is set only while a signal is being delivered, so a direct call to this slot does
    // nothing.
    auto* instance = qobject_cast<AbstractArbeloModuleViewInstance*>(sender());
    if (!instance)
        return;
    disconnect(instance, &AbstractArbeloModuleViewInstance::viewDestroyed, this,
               &AbstractArbeloModulePlugin::_onViewInstanceDestroyed);
    _instances.remove(instance);
    // The instance is still inside its own viewDestroyed emission, so its deletion has to wait for
    // the event loop.
    instance->deleteLater();
}
