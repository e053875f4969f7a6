/*
 * Keeps the state of tool instances and group tool instances in step with the controllers their
 * plug-ins attach, and reads and writes both as JSON. The instance holds the tool's data and, for
 * a plain tool, the expanded flag; changes are stored first and then pushed to the controller,
 * whose own exportData() is what gets saved while it is attached. Attaching a controller replays
 * the stored state to it with settingUp set, so state loaded earlier is not lost. Loading a plain
 * tool goes from data to expanded flag to size and content scale, because each step may depend on
 * what the controller did in the one before.
 */
#include "document/system/systemviewtoolinstance.h"

#include <algorithm>
#include <cmath>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/systemdocumenthandler.h"

// Both exports write the tool key, yet neither initFromJsonObject below reads it: the tool's uuid
// comes from the constructor, so the right kind of instance must be built before it is loaded.
const QString SystemViewToolInstance::JSON_KEY_TOOL = QStringLiteral("tool");
const QString SystemViewToolInstance::JSON_KEY_DATA = QStringLiteral("data");
const QString SystemViewToolInstance::JSON_KEY_ISEXPANDED = QStringLiteral("isExpanded");
const QString SystemViewToolInstance::JSON_KEY_CONTENT_SCALE = QStringLiteral("contentScale");

namespace {
// Equal under a relative tolerance of 1e-12 (an absolute one when either value is 0).
bool toolFuzzyEqual(double a, double b)
{
    // A relative test against 0 would accept nothing but an exact match, hence the absolute one.
    if (a == 0 || b == 0)
        return std::abs(a - b) <= 1e-12;
    // For 100 and 100.00000000005 the difference of about 5e-11 becomes about 50, which is below
    // 100: equal. For 100 and 100.001 it becomes 1e9: different.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// "data" of a tool's JSON: stored when it is an object, reported otherwise.
bool readToolData(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path, QJsonObject& data)
{
    // Missing data is no error: the caller keeps what it has and nothing is reported.
    if (!json.contains(SystemViewToolInstance::JSON_KEY_DATA))
        return false;
    const QJsonValue value = json.value(SystemViewToolInstance::JSON_KEY_DATA);
    if (!value.isObject()) {
        if (errors)
            errors->append(JsonDocumentError(QStringLiteral("%1.%2 must be an object").arg(path, SystemViewToolInstance::JSON_KEY_DATA)));
        return false;
    }
    data = value.toObject();
    return true;
}
} // namespace

// --- Tool instances -----------------------------------------------------------------------------

SystemViewToolInstance::SystemViewToolInstance(const QString& uuid, const QString& toolUuid, const QString& toolName,
                                               QObject* parent)
    : SystemViewBaseLeafInstance(uuid, parent)
    , SystemViewToolState(toolUuid, toolName)
{
    setminimumWidth(30);
    setminimumHeight(30);
    setwidth(100);
    setheight(100);
}

// The destroyed signal is disconnected before the delete, or the slot would run during destruction
// and emit controllerChanged a second time. The member is cleared before the signal, so listeners
// that ask for the controller get null and not one about to be deleted. A controller deleted
// earlier by someone else has already cleared the member through the slot, so it is not deleted
// twice.
SystemViewToolInstance::~SystemViewToolInstance()
{
    if (_controller) {
        disconnect(_controller, &QObject::destroyed, this, &SystemViewToolInstance::_oncontrollerDestroyed);
        SystemViewToolInstanceController* controller = _controller;
        _controller = nullptr;
        Q_EMIT controllerChanged();
        delete controller;
    }
}

// A replaced controller is disconnected but not deleted here. The new one receives the stored data
// first and the expanded flag second, both as set-up, before anyone hears of it through
// controllerChanged. Null detaches.
void SystemViewToolInstance::setcontroller(SystemViewToolInstanceController* controller)
{
    if (controller == _controller)
        return;
    if (_controller)
        disconnect(_controller, &QObject::destroyed, this, &SystemViewToolInstance::_oncontrollerDestroyed);
    _controller = controller;
    if (_controller) {
        connect(_controller, &QObject::destroyed, this, &SystemViewToolInstance::_oncontrollerDestroyed);
        _controller->updateFromData(_data, true);
        _controller->updateFromIsExpanded(_isExpanded, true);
    }
    Q_EMIT controllerChanged();
}

// QObject emits destroyed from its own destructor, when the controller's derived parts are already
// gone, so the pointer may be dropped here but not used.
void SystemViewToolInstance::_oncontrollerDestroyed(QObject*)
{
    _controller = nullptr;
    Q_EMIT controllerChanged();
}

// The one place that changes the flag. An equal value ends here, without a call or a signal. The
// change signal is the controller's, so with notifyController false, or without a controller, the
// change is silent. The flag is stored before the controller is told, so a controller that reads
// it back sees the new value.
void SystemViewToolInstance::_storeIsExpanded(bool value, bool notifyController, bool settingUp)
{
    if (value == _isExpanded)
        return;
    _isExpanded = value;
    if (_controller && notifyController) {
        _controller->updateFromIsExpanded(value, settingUp);
        Q_EMIT _controller->isExpandedChanged();
    }
}

void SystemViewToolInstance::initisExpanded(bool value)
{
    _storeIsExpanded(value, true, true);
}

void SystemViewToolInstance::setisExpanded(bool value, bool notifyController)
{
    _storeIsExpanded(value, notifyController, false);
}

void SystemViewToolInstance::_setisExpanded(bool value, bool notifyController, bool settingUp)
{
    _storeIsExpanded(value, notifyController, settingUp);
}

// The IOs of a tool belong to its controller; until one is attached no lookup succeeds, so callers
// must accept null.
SystemViewBaseIO* SystemViewToolInstance::getIO(SystemViewIOSubType::Value subType, const QString& name,
                                                bool allowFallback) const
{
    if (!_controller)
        return nullptr;
    return _controller->getIO(subType, name, allowFallback);
}

// The parameters are both input and result. Without a controller they stay as they are, which
// means that the proposed size and scale count as valid.
void SystemViewToolInstance::_getValidSizeAndContentScale(double& width, double& height, double& contentScale) const
{
    if (_controller)
        std::tie(width, height, contentScale) = _controller->getValidSizeAndContentScale(width, height, contentScale);
}

void SystemViewToolInstance::onAllInstancesReady()
{
    if (_controller)
        _controller->onAllInstancesReady();
}

void SystemViewToolInstance::onAllLinksReady()
{
    if (!_controller)
        return;
    // The expanded state is applied again now that the links exist. The controller is called
    // directly because _storeIsExpanded would return at once for an unchanged value.
    _controller->onAllLinksReady();
    _controller->updateFromIsExpanded(_isExpanded, true);
}

// The children flag is ignored, since a leaf has none to write.
QJsonObject SystemViewToolInstance::exportToJsonObject(bool) const
{
    QJsonObject json = SystemViewBaseLeafInstance::exportToJsonObject(false);
    json.insert(JSON_KEY_TOOL, _toolUuid);
    // A scale of 1 is left out, which loses nothing: initFromJsonObject reads a missing key as 1.
    if (!toolFuzzyEqual(1, contentScale()))
        json.insert(JSON_KEY_CONTENT_SCALE, contentScale());
    json.insert(JSON_KEY_ISEXPANDED, _isExpanded);
    json.insert(JSON_KEY_DATA, exportData());
    return json;
}

void SystemViewToolInstance::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                const QString& path)
{
    // Kept as read, to be compared further down with the size the base class made of it.
    const QSizeF stored = _getSizeFromJson(json);
    SystemViewBaseLeafInstance::initFromJsonObject(json, errors, path);

    // Remembered before the data is handed over, because the controller may set the expanded state
    // itself while it reads the data. If it turns true into false, the two values differ and a
    // missing flag in the JSON does not undo that choice.
    const bool expandedBefore = _isExpanded;
    QJsonObject data;
    if (readToolData(json, errors, path, data) && data != _data) {
        _data = data;
        if (_controller)
            _controller->updateFromData(data, true);
    }

    if (json.contains(JSON_KEY_ISEXPANDED)) {
        const QJsonValue value = json.value(JSON_KEY_ISEXPANDED);
        if (value.isBool())
            _storeIsExpanded(value.toBool(), true, true);
        else if (errors)
            errors->append(JsonDocumentError(QStringLiteral("%1.%2 must be a boolean").arg(path, JSON_KEY_ISEXPANDED)));
    } else if (_isExpanded == expandedBefore && !_isExpanded
               && (!_controller || _controller->canAssumeMissingIsExpandedFlagMeansTrue())) {
        // Reached when the JSON has no flag and the instance was collapsed both before and after
        // its data was read. A new instance starts expanded and needs no change here.
        _storeIsExpanded(true, true, true);
    }

    // A stored size that the instance did not accept as it was counts as corrected.
    bool corrected = false;
    // A negative width or height, as in a default QSizeF, means there is nothing to compare with.
    if (stored.width() >= 0 && stored.height() >= 0)
        corrected = !toolFuzzyEqual(width(), stored.width()) || !toolFuzzyEqual(height(), stored.height());

    const QJsonValue scaleValue = json.value(JSON_KEY_CONTENT_SCALE);
    // A missing key asks for 1, a value that is not a number for 0. So "contentScale":"2" gives 0,
    // which the next step raises to 0.01 and which later counts as corrected.
    const double requested = json.contains(JSON_KEY_CONTENT_SCALE) ? scaleValue.toDouble(0) : 1.0;
    double scale = std::max(0.01, requested);
    // NaN stands for no limit. The maximum is applied last, so it wins if the two limits
    // contradict each other.
    if (!std::isnan(minimumContentScale()))
        scale = std::max(scale, minimumContentScale());
    if (!std::isnan(maximumContentScale()))
        scale = std::min(scale, maximumContentScale());

    double w = width();
    double h = height();
    _getValidSizeAndContentScale(w, h, scale);
    // Asking for a new size does not mean getting it, so the size is compared before and after the
    // call, and a request without effect is not counted as a correction.
    if (!toolFuzzyEqual(w, width()) || !toolFuzzyEqual(h, height())) {
        const QSizeF before = size();
        setsize(w, h);
        corrected = corrected || !toolFuzzyEqual(before.width(), width()) || !toolFuzzyEqual(before.height(), height());
    }
    setcontentScale(scale);

    // Measured against the requested scale, not the current one. With a minimum of 0.5, a stored
    // 0.25 becomes 0.5 and counts; a missing key under a minimum of 2 counts too, as 1 became 2.
    // For a requested 0 the right side is 0, so any difference counts.
    const bool scaleCorrected = std::abs(scale - requested) * 1e12 > std::min(std::abs(scale), std::abs(requested));
    // The document now differs from what was stored and no undo step covers it. An attached
    // controller can decline this mark; without one it is set.
    if ((corrected || scaleCorrected)
        && (!_controller || _controller->canSetNonUndoableChangesOnInvalidSizeAndContentScale()))
        SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
}

// --- Group tools --------------------------------------------------------------------------------

SystemViewGroupToolInstance::SystemViewGroupToolInstance(const QString& uuid, const QString& toolUuid,
                                                         const QString& toolName, QObject* parent)
    : SystemViewBaseResizableGroupWithImplicitIOsInstance(uuid, parent)
    , SystemViewToolState(toolUuid, toolName)
{
}

SystemViewGroupToolInstance::~SystemViewGroupToolInstance()
{
    // The order matters: the controller is detached through setcontroller(), which disconnects it
    // and tells listeners it is gone, and deleted from the saved pointer afterwards. Deleting null
    // does nothing.
    _unsubscribeFromChildren();
    SystemViewGroupToolInstanceController* controller = _controller;
    setcontroller(nullptr);
    delete controller;
}

// Must mirror the connections made in setcontroller() and needs a controller that is not null. The
// minimum height connection may never have been made; disconnecting it then has no effect.
void SystemViewGroupToolInstance::_disconnectController()
{
    disconnect(_controller, &QObject::destroyed, this, &SystemViewGroupToolInstance::_oncontrollerDestroyed);
    disconnect(_controller, &SystemViewGroupToolInstanceController::forceCornerResizingPreservesAspectRatioChanged,
               this, &SystemViewBaseInstance::cornerResizingPreservesAspectRatioChanged);
    disconnect(_controller, &SystemViewGroupToolInstanceController::minimumHeightChanged, this,
               &SystemViewGroupToolInstance::_updateMinimumHeight);
}

void SystemViewGroupToolInstance::setcontroller(SystemViewGroupToolInstanceController* controller)
{
    if (controller == _controller)
        return;
    if (_controller)
        _disconnectController();
    _controller = controller;
    if (_controller) {
        connect(_controller, &QObject::destroyed, this, &SystemViewGroupToolInstance::_oncontrollerDestroyed);
        connect(_controller, &SystemViewGroupToolInstanceController::forceCornerResizingPreservesAspectRatioChanged,
                this, &SystemViewBaseInstance::cornerResizingPreservesAspectRatioChanged);
        if (_controller->definesMinimumHeight())
            connect(_controller, &SystemViewGroupToolInstanceController::minimumHeightChanged, this,
                    &SystemViewGroupToolInstance::_updateMinimumHeight);
        // The data goes in before the minimum height is updated, since the controller's answer may
        // depend on it.
        _controller->updateFromData(_data, true);
    }
    // Also needed when detaching, because the height then comes from the implicit IO counts again.
    _updateMinimumHeight();
    Q_EMIT cornerResizingPreservesAspectRatioChanged();
    Q_EMIT controllerChanged();
}

void SystemViewGroupToolInstance::_oncontrollerDestroyed(QObject*)
{
    _controller = nullptr;
    Q_EMIT controllerChanged();
}

bool SystemViewGroupToolInstance::cornerResizingPreservesAspectRatio() const
{
    // Children alone are enough to keep the proportions on corner resizes; the controller can add
    // this for an empty group but cannot lift it. Other resizes depend on the controller alone.
    const bool hasChildren = canHaveInstances() && hasInstances();
    if (_controller)
        return hasChildren || _controller->forceCornerResizingPreservesAspectRatio();
    return hasChildren;
}

bool SystemViewGroupToolInstance::otherResizingPreservesAspectRatio() const
{
    return _controller && _controller->otherResizingPreservesAspectRatio();
}

double SystemViewGroupToolInstance::_computeMinimumHeight() const
{
    // The controller's height replaces the one computed from the IO counts. If it says 50 and the
    // group minimum is 80, the result is 80.
    const double height = _controller && _controller->definesMinimumHeight()
                              ? _controller->minimumHeight()
                              : computeMinHeightFromIoCount(implicitInputs().size(), implicitOutputs().size());
    // Never lower than the current group minimum.
    return std::max(height, groupMinimumHeight());
}

// Children come first, so the controller is told when each child has already handled the event.
// onAllLinksReady keeps the same order.
void SystemViewGroupToolInstance::onAllInstancesReady()
{
    for (SystemViewBaseInstance* child : instances())
        child->onAllInstancesReady();
    if (_controller)
        _controller->onAllInstancesReady();
}

void SystemViewGroupToolInstance::onAllLinksReady()
{
    for (SystemViewBaseInstance* child : instances())
        child->onAllLinksReady();
    if (_controller)
        _controller->onAllLinksReady();
}

QJsonObject SystemViewGroupToolInstance::exportToJsonObject(bool withChildren) const
{
    QJsonObject json = SystemViewBaseResizableGroupWithImplicitIOsInstance::exportToJsonObject(withChildren);
    // The same keys as for a plain tool, so readToolData serves both; a group tool adds no
    // expanded flag or content scale here.
    json.insert(SystemViewToolInstance::JSON_KEY_TOOL, _toolUuid);
    json.insert(SystemViewToolInstance::JSON_KEY_DATA, exportData());
    return json;
}

void SystemViewGroupToolInstance::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                     const QString& path)
{
    SystemViewBaseResizableGroupWithImplicitIOsInstance::initFromJsonObject(json, errors, path);
    QJsonObject data;
    // Data that is missing, malformed or equal to the stored data leaves the controller uncalled.
    if (readToolData(json, errors, path, data) && data != _data) {
        _data = data;
        if (_controller)
            _controller->updateFromData(data, true);
    }
}
