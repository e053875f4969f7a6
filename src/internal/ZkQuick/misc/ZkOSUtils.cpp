/*
 * Keeps the operating system's state for C++ and QML and signals its changes. A platform subclass
 * emits the sleep, wake, lock and unlock signals; the base listens to its own signals, and its
 * slots update the flags and call the energy-saving hooks. Setters store the value before they
 * emit, so a listener reads the new one. ZkWindowDecoration passes colours on to the shared
 * instance for the window it is attached to.
 */
#include "ZkOSUtils.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>
#include <QtQml/qqmlinfo.h>

#include "misc/ZkLinuxUtils.h"

ZkOSUtils::ZkOSUtils(QObject* parent)
    : QObject(parent)
    , _cpuCores(QThread::idealThreadCount())
{
    // qmlSingleton hands QML a function-local static, so the engine must never take ownership and
    // delete it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    connect(this, &ZkOSUtils::systemSleep, this, &ZkOSUtils::_onSystemSleep);
    connect(this, &ZkOSUtils::systemWake, this, &ZkOSUtils::_onSystemWake);
    connect(this, &ZkOSUtils::userSessionLocked, this, &ZkOSUtils::_onUserSessionLocked);
    connect(this, &ZkOSUtils::userSessionUnlocked, this, &ZkOSUtils::_onUserSessionUnlocked);
}

ZkOSUtils::~ZkOSUtils()
{
    disconnect(this, &ZkOSUtils::systemSleep, this, &ZkOSUtils::_onSystemSleep);
    disconnect(this, &ZkOSUtils::systemWake, this, &ZkOSUtils::_onSystemWake);
    disconnect(this, &ZkOSUtils::userSessionLocked, this, &ZkOSUtils::_onUserSessionLocked);
    disconnect(this, &ZkOSUtils::userSessionUnlocked, this, &ZkOSUtils::_onUserSessionUnlocked);
    disconnect(_currentWindowConnection);
}

ZkOSUtils* ZkOSUtils::instance()
{
    return ZkLinuxUtils::instance();
}

ZkOSUtils* ZkOSUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

void ZkOSUtils::setcurrentWindow(QQuickWindow* window)
{
    if (window == _currentWindow)
        return;
    // Without this, the later destruction of the previous window would clear the new one.
    disconnect(_currentWindowConnection);
    _currentWindow = window;
    if (window) {
        // The window is only borrowed, so its destruction must null the pointer before anyone
        // reads it again.
        _currentWindowConnection = connect(window, &QObject::destroyed, this, [this] {
            _currentWindow = nullptr;
            Q_EMIT currentWindowChanged();
        });
    }
    Q_EMIT currentWindowChanged();
}

void ZkOSUtils::setWindowTitleBarColor(QQuickWindow*, const QColor&)
{
}

void ZkOSUtils::setWindowTitleColor(QQuickWindow*, const QColor&)
{
}

void ZkOSUtils::setpreventEnergyEfficiencyFeatures(bool value)
{
    if (value == _preventEnergyEfficiencyFeatures)
        return;
    _preventEnergyEfficiencyFeatures = value;
    // Both hooks are empty in the base, so without an override only the flag and its signal
    // change.
    if (value)
        _disableEnergyEfficiencyFeatures();
    else
        _enableEnergyEfficiencyFeatures();
    Q_EMIT preventEnergyEfficiencyFeaturesChanged();
}

void ZkOSUtils::_sethasEnergyEfficiencyFeatures(bool value)
{
    if (value == _hasEnergyEfficiencyFeatures)
        return;
    _hasEnergyEfficiencyFeatures = value;
    Q_EMIT hasEnergyEfficiencyFeaturesChanged();
}

void ZkOSUtils::_setcpuName(const QString& value)
{
    if (value == _cpuName)
        return;
    _cpuName = value;
    Q_EMIT cpuNameChanged();
}

void ZkOSUtils::_setphysicalMemory(qint64 value)
{
    if (value == _physicalMemory)
        return;
    _physicalMemory = value;
    Q_EMIT physicalMemoryChanged();
}

void ZkOSUtils::_onSystemSleep()
{
    // The test covers only the flag and its signal: a second sleep signal still runs the hook
    // below.
    if (_isAwake) {
        _isAwake = false;
        Q_EMIT isAwakeChanged();
    }
    // No prevention is held while the machine sleeps.
    _enableEnergyEfficiencyFeatures();
}

void ZkOSUtils::_onSystemWake()
{
    if (!_isAwake) {
        _isAwake = true;
        Q_EMIT isAwakeChanged();
    }
    // Sleep leaves the requested setting untouched, which is how prevention is restored here.
    if (_preventEnergyEfficiencyFeatures)
        _disableEnergyEfficiencyFeatures();
}

void ZkOSUtils::_onUserSessionLocked()
{
    if (_isUserSessionLocked)
        return;
    _isUserSessionLocked = true;
    Q_EMIT isUserSessionLockedChanged();
}

void ZkOSUtils::_onUserSessionUnlocked()
{
    if (!_isUserSessionLocked)
        return;
    _isUserSessionLocked = false;
    Q_EMIT isUserSessionLockedChanged();
}

// --- ZkWindowDecoration ----------------------------------------------------------------------

ZkWindowDecoration::ZkWindowDecoration(QObject* parent)
    : QObject(parent)
{
}

ZkWindowDecoration* ZkWindowDecoration::qmlAttachedProperties(QObject* object)
{
    // A wrong target only brings a warning: the object is still made and remembers its colours,
    // but the casts in the setters give null and nothing reaches the platform.
    if (!qobject_cast<QQuickWindow*>(object))
        qmlWarning(object) << "warning: ZkWindowDecoration must be attached to a Window";
    // The target becomes the parent, so it deletes this object with itself and the setters can
    // find their window.
    return new ZkWindowDecoration(object);
}

void ZkWindowDecoration::settitleBarColor(const QColor& value)
{
    // The member starts as an invalid QColor, which differs from black, so a first assignment of
    // black is still passed on.
    if (value == _titleBarColor)
        return;
    _titleBarColor = value;
    if (auto* window = qobject_cast<QQuickWindow*>(parent()))
        ZkOSUtils::instance()->setWindowTitleBarColor(window, value);
    Q_EMIT titleBarColorChanged();
}

void ZkWindowDecoration::settitleColor(const QColor& value)
{
    if (value == _titleColor)
        return;
    _titleColor = value;
    if (auto* window = qobject_cast<QQuickWindow*>(parent()))
        ZkOSUtils::instance()->setWindowTitleColor(window, value);
    Q_EMIT titleColorChanged();
}
