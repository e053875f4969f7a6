#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;
class QQuickWindow;

// The process-wide view of the operating system for the program and for QML: whether the
// machine is awake, whether the user's session is locked, prevention of the system's
// energy-saving throttling, facts about the machine, and the colours of a window's title bar
// and title. A platform subclass does the work; this base gives neutral answers.
class ZkOSUtils : public QObject
{
    Q_OBJECT
    // The meta-object needs the whole window type of the property below.
    Q_MOC_INCLUDE(<QQuickWindow>)
    Q_PROPERTY(QQuickWindow* currentWindow READ currentWindow WRITE setcurrentWindow NOTIFY currentWindowChanged)
    Q_PROPERTY(bool isAwake READ isAwake NOTIFY isAwakeChanged)
    Q_PROPERTY(bool isUserSessionLocked READ isUserSessionLocked NOTIFY isUserSessionLockedChanged)
    Q_PROPERTY(bool hasEnergyEfficiencyFeatures READ hasEnergyEfficiencyFeatures NOTIFY hasEnergyEfficiencyFeaturesChanged)
    Q_PROPERTY(bool preventEnergyEfficiencyFeatures READ preventEnergyEfficiencyFeatures WRITE setpreventEnergyEfficiencyFeatures
                   NOTIFY preventEnergyEfficiencyFeaturesChanged)
    Q_PROPERTY(QString cpuName READ cpuName NOTIFY cpuNameChanged)
    Q_PROPERTY(qint64 physicalMemory READ physicalMemory NOTIFY physicalMemoryChanged)

public:
    explicit ZkOSUtils(QObject* parent = nullptr);
    ~ZkOSUtils() override;

    // The object of the platform subclass.
    static ZkOSUtils* instance();
    static ZkOSUtils* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QQuickWindow* currentWindow() const { return _currentWindow; }
    bool isAwake() const { return _isAwake; }
    bool isUserSessionLocked() const { return _isUserSessionLocked; }
    bool hasEnergyEfficiencyFeatures() const { return _hasEnergyEfficiencyFeatures; }
    bool preventEnergyEfficiencyFeatures() const { return _preventEnergyEfficiencyFeatures; }
    void setpreventEnergyEfficiencyFeatures(bool value);
    QString cpuName() const { return _cpuName; }
    qint64 physicalMemory() const { return _physicalMemory; }
    // Hardware threads (logical processors) of the machine.
    int cpuCores() const { return _cpuCores; }

    virtual void setcurrentWindow(QQuickWindow* window);
    virtual void removeOSGeneratedMenuItems() {}
    virtual void setWindowTitleBarColor(QQuickWindow* window, const QColor& color);
    virtual void setWindowTitleColor(QQuickWindow* window, const QColor& color);

Q_SIGNALS:
    void currentWindowChanged();
    void isAwakeChanged();
    void isUserSessionLockedChanged();
    void hasEnergyEfficiencyFeaturesChanged();
    void preventEnergyEfficiencyFeaturesChanged();
    void cpuNameChanged();
    void physicalMemoryChanged();
    void systemSleep();
    void systemWake();
    void userSessionLocked();
    void userSessionUnlocked();

protected:
    virtual void _enableEnergyEfficiencyFeatures() {}
    virtual void _disableEnergyEfficiencyFeatures() {}

    void _sethasEnergyEfficiencyFeatures(bool value);
    void _setcpuName(const QString& value);
    void _setphysicalMemory(qint64 value);

private Q_SLOTS:
    void _onSystemSleep();
    void _onSystemWake();
    void _onUserSessionLocked();
    void _onUserSessionUnlocked();

private:
    QQuickWindow* _currentWindow = nullptr;
    QMetaObject::Connection _currentWindowConnection;
    bool _isAwake = true;
    bool _isUserSessionLocked = false;
    bool _hasEnergyEfficiencyFeatures = false;
    bool _preventEnergyEfficiencyFeatures = false;
    QString _cpuName = QStringLiteral("Unknown");
    qint64 _physicalMemory = 0;
    int _cpuCores = 0;
};

// Attached to a Window in QML: `ZkWindowDecoration.titleBarColor` and `.titleColor`, passed to
// the platform's ZkOSUtils (which does nothing with them on Linux).
class ZkWindowDecoration : public QObject
{
    Q_OBJECT
    QML_ATTACHED(ZkWindowDecoration)
    Q_PROPERTY(QColor titleBarColor READ titleBarColor WRITE settitleBarColor NOTIFY titleBarColorChanged)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE settitleColor NOTIFY titleColorChanged)

public:
    explicit ZkWindowDecoration(QObject* parent = nullptr);

    static ZkWindowDecoration* qmlAttachedProperties(QObject* object);

    QColor titleBarColor() const { return _titleBarColor; }
    void settitleBarColor(const QColor& value);
    QColor titleColor() const { return _titleColor; }
    void settitleColor(const QColor& value);

Q_SIGNALS:
    void titleBarColorChanged();
    void titleColorChanged();

private:
    QColor _titleBarColor;
    QColor _titleColor;
};
