/*
 * Ties a holder to one QML engine, whose component cache it clears on request, and lets go of the
 * pointer as soon as either of the two is destroyed.
 */
#include "ZkQmlEngine.h"

#include <QQmlEngine>

ZkQmlEngine::ZkQmlEngine(QQmlEngine* engine, QObject* parent)
    : QObject(parent)
    , _qmlEngine(engine)
{
    if (_qmlEngine) {
        _destroyedConnection = connect(_qmlEngine, &QObject::destroyed, this, &ZkQmlEngine::_onqmlEngineDestroyed);
        Q_EMIT qmlEngineChanged();
    }
}

ZkQmlEngine::~ZkQmlEngine()
{
    if (_qmlEngine) {
        disconnect(_destroyedConnection);
        _qmlEngine = nullptr;
        Q_EMIT qmlEngineChanged();
    }
}

ZkQmlEngine* ZkQmlEngine::qmlSingleton(QQmlEngine* engine, QJSEngine*)
{
    // No parent and no ownership mark: the asking engine owns its holder.
    return new ZkQmlEngine(engine);
}

void ZkQmlEngine::clearCache()
{
    if (_qmlEngine)
        _qmlEngine->clearComponentCache();
}

void ZkQmlEngine::_onqmlEngineDestroyed(QObject*)
{
    // The signal comes from the QObject destructor, when the QQmlEngine part is already gone, so
    // the pointer may only be dropped.
    _qmlEngine = nullptr;
    Q_EMIT qmlEngineChanged();
}
