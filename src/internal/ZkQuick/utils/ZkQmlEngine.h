#pragma once

#include <QObject>
#include <QPointer>

class QJSEngine;
class QQmlEngine;

// A QML singleton bound to the engine that asks for it: each engine gets its own holder (owned
// by that engine), and `clearCache()` empties that engine's component cache. The engine itself
// is not exposed to QML.
class ZkQmlEngine : public QObject
{
    Q_OBJECT

public:
    explicit ZkQmlEngine(QQmlEngine* engine, QObject* parent = nullptr);
    ~ZkQmlEngine() override;

    static ZkQmlEngine* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QQmlEngine* qmlEngine() const { return _qmlEngine; }

public Q_SLOTS:
    void clearCache();

Q_SIGNALS:
    void qmlEngineChanged();

private Q_SLOTS:
    void _onqmlEngineDestroyed(QObject* object);

private:
    QQmlEngine* _qmlEngine = nullptr;
    QMetaObject::Connection _destroyedConnection;
};
