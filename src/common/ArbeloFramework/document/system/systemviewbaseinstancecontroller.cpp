#include "document/system/systemviewbaseinstancecontroller.h"

#include <QJSEngine>
#include <QPainter>

#include "document/system/systemviewtoolinstance.h"

SystemViewBaseInstanceController::SystemViewBaseInstanceController(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// --- Tool controllers ---------------------------------------------------------------------------

SystemViewToolInstanceController::SystemViewToolInstanceController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewBaseInstanceController(parent)
    , _instance(instance)
{
}

void SystemViewToolInstanceController::getValidSizeAndContentScale(double&, double&, double&) const {}

void SystemViewToolInstanceController::updateFromIsExpanded(bool, bool) {}

void SystemViewToolInstanceController::updateFromData(const QJsonObject&, bool) {}

QJsonObject SystemViewToolInstanceController::exportData() const
{
    Q_ASSERT(_instance);
    return _instance ? _instance->data() : QJsonObject();
}

SystemViewBaseIO* SystemViewToolInstanceController::fallbackMissingInput(const QString&)
{
    return nullptr;
}

SystemViewBaseIO* SystemViewToolInstanceController::fallbackMissingOutput(const QString&)
{
    return nullptr;
}

QPointF SystemViewToolInstanceController::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(_instance);
    return _instance ? _instance->defaultGetPaintPositionOfTriggerOrIO(io) : QPointF();
}

bool SystemViewToolInstanceController::isPaintedIOCollapsed(SystemViewIO* io) const
{
    return _instance && _instance->defaultIsPaintedIOCollapsed(io);
}

void SystemViewToolInstanceController::paintInstance(QPainter& painter, const SystemViewThemePalette& palette) const
{
    if (_instance)
        _instance->defaultPaintInstance(painter, palette, true, true, true);
}

bool SystemViewToolInstanceController::isExpanded() const
{
    return _instance && _instance->isExpanded();
}

SystemViewIO* SystemViewToolInstanceController::getInput(const QString& name) const
{
    for (SystemViewIO* io : _inputs.toList()) {
        if (io && io->name() == name)
            return io;
    }
    return nullptr;
}

SystemViewBaseIO* SystemViewToolInstanceController::getOutput(const QString& name, bool allowFallback)
{
    for (SystemViewIO* io : _outputs.toList()) {
        if (io && io->name() == name)
            return io;
    }
    return allowFallback ? fallbackMissingOutput(name) : nullptr;
}

SystemViewBaseIO* SystemViewToolInstanceController::getIO(SystemViewIOSubType::Value subType, const QString& name,
                                                          bool allowFallback)
{
    switch (subType) {
    case SystemViewIOSubType::INPUT: {
        if (name.isEmpty())
            return nullptr;
        if (_inputs.isEmpty())
            return allowFallback ? fallbackMissingInput(name) : nullptr;
        if (SystemViewIO* io = getInput(name))
            return io;
        return allowFallback ? fallbackMissingInput(name) : nullptr;
    }
    case SystemViewIOSubType::OUTPUT:
        return getOutput(name, allowFallback);
    case SystemViewIOSubType::TRIGGER_IN:
        return _triggerIn;
    case SystemViewIOSubType::TRIGGER_OUT:
        return _triggerOut;
    case SystemViewIOSubType::UNKNOWN:
        break;
    }
    return nullptr;
}

void SystemViewToolInstanceController::expandOrCollapse(bool expand)
{
    if (!_instance || expand == _instance->isExpanded())
        return;
    _saveIsExpanded(expand);
}

void SystemViewToolInstanceController::_saveIsExpanded(bool isExpanded)
{
    if (_instance)
        _instance->setisExpanded(isExpanded, true);
}

void SystemViewToolInstanceController::_settriggerIn(SystemViewTriggerIO* trigger)
{
    if (trigger == _triggerIn)
        return;
    _triggerIn = trigger;
    Q_EMIT triggerInChanged();
}

void SystemViewToolInstanceController::_settriggerOut(SystemViewTriggerIO* trigger)
{
    if (trigger == _triggerOut)
        return;
    _triggerOut = trigger;
    Q_EMIT triggerOutChanged();
}

// --- Group-tool controllers ---------------------------------------------------------------------

SystemViewGroupToolInstanceController::SystemViewGroupToolInstanceController(SystemViewGroupToolInstance* instance,
                                                                             QObject* parent)
    : SystemViewBaseInstanceController(parent)
    , _instance(instance)
{
}

void SystemViewGroupToolInstanceController::setminimumHeight(double value)
{
    if (qFuzzyCompare(value, _minimumHeight))
        return;
    _minimumHeight = value;
    Q_EMIT minimumHeightChanged();
}

void SystemViewGroupToolInstanceController::setforceCornerResizingPreservesAspectRatio(bool value)
{
    if (value == _forceCornerResizingPreservesAspectRatio)
        return;
    _forceCornerResizingPreservesAspectRatio = value;
    Q_EMIT forceCornerResizingPreservesAspectRatioChanged();
}

void SystemViewGroupToolInstanceController::setotherResizingPreservesAspectRatio(bool value)
{
    if (value == _otherResizingPreservesAspectRatio)
        return;
    _otherResizingPreservesAspectRatio = value;
    Q_EMIT otherResizingPreservesAspectRatioChanged();
}

void SystemViewGroupToolInstanceController::updateFromData(const QJsonObject&, bool) {}

QJsonObject SystemViewGroupToolInstanceController::exportData() const
{
    return _instance ? _instance->data() : QJsonObject();
}

void SystemViewGroupToolInstanceController::paintInstanceBackground(QPainter& painter,
                                                                    const SystemViewThemePalette&) const
{
    if (!_instance)
        return;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, int(_instance->width()), int(_instance->height())));
}
