/*
 * Gives the default behaviour of the controllers that stand between a tool or group tool instance
 * and the code that customises it. Reads go straight to the instance, while saved data and the
 * expanded flag go either through the document handler as an undoable edit or directly into the
 * instance. A tool controller also owns the inputs, outputs and triggers, and lookup, creation and
 * loading share the same two lists. The instance is held by raw pointer and is expected to outlive
 * its controller, so a destroyed signal clears that pointer if the order is ever reversed. Most
 * virtual methods here are neutral defaults for subclasses to replace.
 */
#include "document/system/systemviewbaseinstancecontroller.h"

#include <QJSEngine>
#include <QPainter>
#include <QtDebug>

#include <cmath>

#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"

namespace {
// Shared by the destroyed handlers of both controller kinds, so either one logs the same text.
constexpr const char* INSTANCE_DESTROYED_FIRST = "Something went wrong: instance has been destroyed before our controller";

// The view of an instance, found through the root of its tree.
SystemView* controlledInstanceView(const SystemViewBaseInstance* instance)
{
    // The search starts at the instance itself and climbs one parent group at a time. For a tool
    // inside group B inside group A, where just A has a view, it tests the tool, then B, then A,
    // and returns A's view.
    for (const SystemViewBaseInstance* current = instance; current; current = current->parentGroup()) {
        if (current->systemView())
            return current->systemView();
    }
    // Reached for a null instance, and for a tree in which neither the instance nor a parent group
    // has a view, so callers must be ready for null.
    return nullptr;
}

// Stores a tool's data object in one of the save modes; Instance is a tool or a group tool.
template <class Instance>
void saveToolData(Instance* instance, const QJsonObject& data, SavePropertyMode mode)
{
    Q_ASSERT_X(instance, "saveData", "_instance");
    // The assertion above stops debug builds only; with assertions compiled out, a save without an
    // instance ends here and the data is dropped.
    if (!instance)
        return;
    // The undoable path must leave the instance alone here, because the document handler is the
    // one that receives the change and applies it as an edit.
    if (mode == SavePropertyMode::UNDOABLE) {
        SystemDocumentHandler::instance()->updateInstanceData(instance, data);
        return;
    }
    // The second argument is true for NOT_UNDOABLE_NOTIFY and false for NOT_UNDOABLE_SILENT, which
    // lets a controller store state it has just applied without being called back about it.
    instance->setdata(data, mode == SavePropertyMode::NOT_UNDOABLE_NOTIFY);
}
} // namespace

SystemViewBaseInstanceController::SystemViewBaseInstanceController(QObject* parent)
    : QObject(parent)
{
    // The QML engine may claim and garbage-collect a parentless object returned by an invokable
    // call. Explicit C++ ownership prevents that, so the controller's lifetime stays with the C++
    // side.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// --- Tool controllers ---------------------------------------------------------------------------

SystemViewToolInstanceController::SystemViewToolInstanceController(SystemViewToolInstance* instance, QObject* parent)
    : SystemViewBaseInstanceController(parent)
    , _instance(instance)
{
    Q_ASSERT_X(instance, "SystemViewToolInstanceController", "instance");
    // The pointer is raw, so this connection is what tells the controller that its instance has
    // gone.
    if (instance)
        connect(instance, &QObject::destroyed, this, &SystemViewToolInstanceController::_onInstanceDestroyed);
}

// By the time this runs the subclass part is already destroyed, so virtual calls made by slots
// reacting to the signals below reach this class's versions and not the overrides.
SystemViewToolInstanceController::~SystemViewToolInstanceController()
{
    clearIOs();
    // Going through the setters, and not a bare delete, disconnects each trigger first and
    // announces its removal. Both calls do nothing when there is no trigger.
    setHasTriggerIn(false);
    setHasTriggerOut(false);
    // In the normal order the controller dies first, and the link is cut so that the error handler
    // cannot run for it. After an early instance death the pointer is already null and there is
    // nothing to cut.
    if (_instance)
        disconnect(_instance, &QObject::destroyed, this, &SystemViewToolInstanceController::_onInstanceDestroyed);
}

// QObject emits destroyed from its own destructor, when the tool part of the instance no longer
// exists. This slot may therefore clear the pointer but must not call a tool method through it.
void SystemViewToolInstanceController::_onInstanceDestroyed()
{
    // The instance deletes its controller first: this is an internal error, logged, and the
    // controller no longer reaches the instance.
    _instance = nullptr;
    qCritical() << INSTANCE_DESTROYED_FIRST;
}

// Asserts in debug builds; with assertions compiled out it returns null once the instance has been
// destroyed, so callers that can run that late need a check.
SystemViewToolInstance* SystemViewToolInstanceController::instance() const
{
    Q_ASSERT_X(_instance, "SystemViewToolInstanceController::instance", "_instance");
    return _instance;
}

SystemView* SystemViewToolInstanceController::instanceSystemView() const
{
    Q_ASSERT_X(_instance, "SystemViewToolInstanceController::instanceSystemView", "_instance");
    return controlledInstanceView(_instance);
}

// Instance accessors: a controller without its instance answers 0 (or nothing) and changes nothing.
#define TOOL_CONTROLLER_GETTER(TYPE, NAME, GETTER)                                                 \
    TYPE SystemViewToolInstanceController::NAME() const                                            \
    {                                                                                              \
        Q_ASSERT_X(_instance, #NAME, "_instance");                                                 \
        return _instance ? TYPE(_instance->GETTER()) : TYPE();                                     \
    }
// Forwards the value and sends no notice from here, unlike the geometry setters further down. TYPE
// is pasted whole into the signature, which is why an argument such as const QSizeF& works.
#define TOOL_CONTROLLER_SETTER(NAME, SETTER, TYPE)                                                 \
    void SystemViewToolInstanceController::NAME(TYPE value)                                        \
    {                                                                                              \
        Q_ASSERT_X(_instance, #NAME, "_instance");                                                 \
        if (_instance)                                                                             \
            _instance->SETTER(value);                                                              \
    }
// Without an instance, TYPE() gives 0.0, false or an empty object, but a default QSizeF is the
// invalid size -1 by -1. In the geometry setters below, raising a minimum width from 50 to 80 on a
// tool 100 wide may leave the size alone, yet 50 and 80 differ, so one notice is sent. NaN never
// equals itself, so without the isnan pair a bound staying NaN would be announced on every call.
TOOL_CONTROLLER_GETTER(double, instanceMinimumWidth, minimumWidth)
TOOL_CONTROLLER_GETTER(double, instanceMinimumHeight, minimumHeight)
TOOL_CONTROLLER_GETTER(QSizeF, instanceMinimumSize, minimumSize)
TOOL_CONTROLLER_GETTER(double, instanceMaximumWidth, maximumWidth)
TOOL_CONTROLLER_GETTER(double, instanceMaximumHeight, maximumHeight)
TOOL_CONTROLLER_GETTER(QSizeF, instanceMaximumSize, maximumSize)
TOOL_CONTROLLER_GETTER(double, instanceWidth, width)
TOOL_CONTROLLER_GETTER(double, instanceHeight, height)
TOOL_CONTROLLER_GETTER(QSizeF, instanceSize, size)
TOOL_CONTROLLER_GETTER(double, instanceMinimumConentScale, minimumContentScale)
TOOL_CONTROLLER_GETTER(double, instanceMaximumContentScale, maximumContentScale)
TOOL_CONTROLLER_GETTER(bool, instanceCornerResizingPreservesAspectRatio, cornerResizingPreservesAspectRatio)
TOOL_CONTROLLER_GETTER(bool, instanceIsExpanded, isExpanded)
TOOL_CONTROLLER_GETTER(QJsonObject, instanceData, data)
// One value of the instance's geometry: a change of the value (a bound too, even when the size
// stays) is announced as one geometry change.
#define TOOL_CONTROLLER_GEOMETRY_SETTER(NAME, GETTER, SETTER)                                      \
    void SystemViewToolInstanceController::NAME(double value)                                      \
    {                                                                                              \
        Q_ASSERT_X(_instance, #NAME, "_instance");                                                 \
        if (!_instance)                                                                            \
            return;                                                                                \
        const double before = _instance->GETTER();                                                 \
        const bool sizeChanged = _instance->SETTER(value);                                         \
        const double after = _instance->GETTER();                                                  \
        if (sizeChanged || !(before == after || (std::isnan(before) && std::isnan(after))))        \
            _instance->_notifyGeometryChanged();                                                   \
    }
TOOL_CONTROLLER_GEOMETRY_SETTER(setinstanceMinimumWidth, minimumWidth, _setMinimumWidth)
TOOL_CONTROLLER_GEOMETRY_SETTER(setinstanceMinimumHeight, minimumHeight, _setMinimumHeight)
TOOL_CONTROLLER_GEOMETRY_SETTER(setinstanceMaximumWidth, maximumWidth, _setMaximumWidth)
TOOL_CONTROLLER_GEOMETRY_SETTER(setinstanceMaximumHeight, maximumHeight, _setMaximumHeight)
TOOL_CONTROLLER_GEOMETRY_SETTER(setinstanceWidth, width, _setWidth)
TOOL_CONTROLLER_GEOMETRY_SETTER(setinstanceHeight, height, _setHeight)
#undef TOOL_CONTROLLER_GEOMETRY_SETTER
TOOL_CONTROLLER_SETTER(setinstanceMinimumSize, setminimumSize, const QSizeF&)
TOOL_CONTROLLER_SETTER(setinstanceMaximumSize, setmaximumSize, const QSizeF&)
TOOL_CONTROLLER_SETTER(setinstanceSize, setsize, const QSizeF&)
TOOL_CONTROLLER_SETTER(setinstanceMinimumContentScale, setminimumContentScale, double)
TOOL_CONTROLLER_SETTER(setinstanceMaximumContentScale, setmaximumContentScale, double)
TOOL_CONTROLLER_SETTER(setinstanceCornerResizingPreservesAspectRatio, setcornerResizingPreservesAspectRatio, bool)
#undef TOOL_CONTROLLER_GETTER
#undef TOOL_CONTROLLER_SETTER

void SystemViewToolInstanceController::setinstanceMinimumSize(double width, double height)
{
    // The two-number overloads just pack their arguments, so both forms of each size setter take
    // one route to the instance.
    setinstanceMinimumSize(QSizeF(width, height));
}

void SystemViewToolInstanceController::setinstanceMaximumSize(double width, double height)
{
    setinstanceMaximumSize(QSizeF(width, height));
}

void SystemViewToolInstanceController::setinstanceSize(double width, double height)
{
    setinstanceSize(QSizeF(width, height));
}

void SystemViewToolInstanceController::saveData(const QJsonObject& data, SavePropertyMode mode)
{
    saveToolData(_instance, data, mode);
}

void SystemViewToolInstanceController::saveIsExpanded(bool expand, SavePropertyMode mode)
{
    Q_ASSERT_X(_instance, "saveIsExpanded", "_instance");
    if (!_instance)
        return;
    // As with the data object, an undoable change is handed to the document handler and the
    // instance is not touched directly.
    if (mode == SavePropertyMode::UNDOABLE) {
        SystemDocumentHandler::instance()->updateInstanceIsExpanded(_instance, expand);
        return;
    }
    // True asks for the notifying form; the silent mode passes false.
    _instance->setisExpanded(expand, mode == SavePropertyMode::NOT_UNDOABLE_NOTIFY);
}

std::tuple<double, double, double> SystemViewToolInstanceController::getValidSizeAndContentScale(double width, double height,
                                                                                                 double contentScale) const
{
    // Accepts any request unchanged: 120, 80 and 1.5 come back as 120, 80 and 1.5. A subclass with
    // a fixed ratio or a size grid overrides this to answer with corrected values.
    return {width, height, contentScale};
}

void SystemViewToolInstanceController::updateFromIsExpanded(bool, bool) {}

// The base keeps no state derived from the data object, so there is nothing to refresh. A subclass
// that caches parsed values must override this, or undo and redo will leave its cache behind.
void SystemViewToolInstanceController::updateFromData(const QJsonObject&, bool) {}

QJsonObject SystemViewToolInstanceController::exportData() const
{
    Q_ASSERT(_instance);
    // Exports the stored object as it is; a subclass holding live state that is not yet in the
    // data has to override this to include it.
    return _instance ? _instance->data() : QJsonObject();
}

SystemViewIO* SystemViewToolInstanceController::fallbackMissingInput(const QString&)
{
    // With this default, a lookup that allows the fallback still ends in null, the same as one
    // that does not.
    return nullptr;
}

SystemViewIO* SystemViewToolInstanceController::fallbackMissingOutput(const QString&)
{
    return nullptr;
}

// A tool that paints itself places every port at half its height, inputs on the left edge and
// outputs on the right one, unless it says otherwise.
QPointF SystemViewToolInstanceController::getPaintPositionOfTriggerOrIO(SystemViewBaseIO* io) const
{
    Q_ASSERT(_instance);
    if (!_instance)
        return {};
    // For a tool 200 wide and 100 high, an input lands at (0, 50) and an output at (200, 50). A
    // null IO is treated like an output and gets the right edge.
    return {io && io->isInput() ? 0.0 : _instance->width(), _instance->height() / 2};
}

bool SystemViewToolInstanceController::isPaintedIOCollapsed(SystemViewIO* io) const
{
    // Leaves the decision to the instance's default rule, and answers false when there is no
    // instance.
    return _instance && _instance->defaultIsPaintedIOCollapsed(io);
}

void SystemViewToolInstanceController::paintInstance(QPainter&, const SystemViewThemePalette&)
{
    // Nothing: a tool that paints itself draws everything (the instance draws tools that do not).
}

bool SystemViewToolInstanceController::isExpanded() const
{
    // Has no assertion, unlike instanceIsExpanded, so it can be read without an instance and then
    // gives false.
    return _instance && _instance->isExpanded();
}

SystemViewIO* SystemViewToolInstanceController::getInput(const QString& name) const
{
    // An empty name names no input, even an input created without a name.
    if (name.isEmpty())
        return nullptr;
    // A linear search in list order with an exact, case-sensitive match; the first hit wins. Null
    // entries are stepped over before their name is read.
    for (SystemViewIO* io : _inputs.toList()) {
        if (io && io->name() == name)
            return io;
    }
    return nullptr;
}

// Not const, because the fallback is a non-const virtual that may add an output to this
// controller. Callers that only want to know whether a name is taken must pass false.
SystemViewIO* SystemViewToolInstanceController::getOutput(const QString& name, bool allowFallback)
{
    // An empty name names no output, not even one the fallback would make.
    if (name.isEmpty())
        return nullptr;
    for (SystemViewIO* io : _outputs.toList()) {
        if (io && io->name() == name)
            return io;
    }
    // The fallback is asked only after the whole list has failed to match, so it can never shadow
    // an existing output.
    return allowFallback ? fallbackMissingOutput(name) : nullptr;
}

SystemViewBaseIO* SystemViewToolInstanceController::getIO(SystemViewIOSubType::Value subType, const QString& name,
                                                          bool allowFallback)
{
    // The trigger cases ignore both the name and the fallback flag, since there is at most one
    // trigger per direction. Leaving out a default case lets the compiler warn when a new subtype
    // is added but not handled.
    switch (subType) {
    case SystemViewIOSubType::INPUT:
        return getInput(name, allowFallback);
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
    // Asking for the state the tool already has stops here, so it leaves no empty step in the undo
    // history.
    if (!_instance || expand == _instance->isExpanded())
        return;
    saveIsExpanded(expand, SavePropertyMode::UNDOABLE);
}

// Swaps the pointer without deleting the previous trigger. The one stored here is later deleted by
// setHasTriggerIn(false), which the destructor also calls, so it must be heap-allocated and not
// deleted elsewhere as well.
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

void SystemViewToolInstanceController::setwarningWhenIOExists(bool value)
{
    if (_warningWhenIOExists == value)
        return;
    _warningWhenIOExists = value;
    Q_EMIT warningWhenIOExistsChanged();
}

SystemViewIO* SystemViewToolInstanceController::createIO(IOType::Value type, const QString& name,
                                                         IOValueType::Value valueType, long long index)
{
    // Turns a wrong kind into a logged refusal before the shared helper is reached, where the same
    // value would trip an assertion.
    if (type != IOType::INPUT && type != IOType::OUTPUT) {
        qWarning() << "SystemViewToolInstanceController can not create an IO with type"
                   << IOType::instance()->enumToString(type);
        return nullptr;
    }
    return _createAndAddIO(type, name, valueType, index);
}

SystemViewIO* SystemViewToolInstanceController::createInput(const QString& name, IOValueType::Value valueType,
                                                            long long index)
{
    return _createAndAddIO(IOType::INPUT, name, valueType, index);
}

SystemViewIO* SystemViewToolInstanceController::createOutput(const QString& name, IOValueType::Value valueType,
                                                             long long index)
{
    return _createAndAddIO(IOType::OUTPUT, name, valueType, index);
}

// The single place where named IOs are made, used by the create calls and by JSON loading, so the
// duplicate check and the choice of class hold for both.
SystemViewIO* SystemViewToolInstanceController::_createAndAddIO(IOType::Value type, const QString& name,
                                                                IOValueType::Value valueType, long long index)
{
    Q_ASSERT(type == IOType::INPUT || type == IOType::OUTPUT);
    if (type != IOType::INPUT && type != IOType::OUTPUT)
        return nullptr;
    // Inputs and outputs are checked separately, so an input and an output may both be called
    // "value". Both lookups answer null for an empty name, so unnamed IOs never count as
    // duplicates of each other.
    SystemViewBaseIO* existing = nullptr;
    if (type == IOType::INPUT)
        existing = (!name.isEmpty() && !_inputs.isEmpty()) ? getInput(name) : nullptr;
    else
        existing = getOutput(name, false);
    // The existing IO is left untouched and is not returned: null tells the caller that nothing
    // was created. The flag affects only the log line.
    if (existing) {
        if (_warningWhenIOExists)
            qWarning() << "Warning:" << IOType::instance()->enumToString(type) << name << "already exists with type"
                       << IOValueType::instance()->enumToString(existing->valueType());
        return nullptr;
    }
    SystemViewIO* io = (valueType == IOValueType::WILDCARD || valueType == IOValueType::WILDCARD_SINGLE_MAPPING)
                           ? new SystemViewWildcardIO(type, name, valueType)
                           : new SystemViewIO(type, name, valueType, false);
    io->setname(name);
    // Must be a reference, since a row has to be added to the member list itself. From then on the
    // list's owner deletes the IO, through clearIOs or deleteIO.
    ZkCustomItemListModel<SystemViewIO>& list = type == IOType::INPUT ? _inputs : _outputs;
    // With three rows, index 1 inserts before the second one, while 3 or -1 appends. The range
    // test comes before the cast to int, so only a value below the row count is narrowed.
    if (index >= 0 && index < list.count())
        list.insertRow(int(index), io);
    else
        list.appendRow(io);
    return io;
}

void SystemViewToolInstanceController::loadInputsFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors,
                                                          const QString& path)
{
    _loadIOsFromJson(IOType::INPUT, array, errors, path);
}

void SystemViewToolInstanceController::loadOutputsFromJson(const QJsonArray& array, QList<JsonDocumentError>* errors,
                                                           const QString& path)
{
    _loadIOsFromJson(IOType::OUTPUT, array, errors, path);
}

// A bad element is reported and skipped, and the loop goes on, so one mistake does not cost the
// remaining IOs. The list is not cleared first: loaded entries are added after those already
// there.
void SystemViewToolInstanceController::_loadIOsFromJson(IOType::Value type, const QJsonArray& array,
                                                        QList<JsonDocumentError>* errors, const QString& path)
{
    Q_ASSERT(type == IOType::INPUT || type == IOType::OUTPUT);
    for (qsizetype i = 0; i < array.size(); ++i) {
        // With path "inputs" and i equal to 2 this gives "inputs[2]". The text is built only when
        // there is an error list to receive it.
        const QString elementPath = errors ? QStringLiteral("%1[%2]").arg(path).arg(i) : QString();
        // Each message carries a %1 that is replaced by the element's path; with a null error list
        // the problem passes silently.
        const auto report = [errors, &elementPath](const QString& message) {
            if (errors)
                errors->append(JsonDocumentError(message.arg(elementPath)));
        };
        if (!array.at(i).isObject()) {
            report(QStringLiteral("%1 must be an object"));
            continue;
        }
        const QJsonObject object = array.at(i).toObject();
        // toString yields an empty string for a missing key and also for a value that is not a
        // string, so a name given as the number 5 is reported as missing.
        const QString name = object.value(QStringLiteral("name")).toString();
        const QString typeText = object.value(QStringLiteral("type")).toString();
        if (name.isEmpty())
            report(QStringLiteral("%1 does not have a name"));
        if (typeText.isEmpty())
            report(QStringLiteral("%1 does not have a value type"));
        // The skip waits until both fields have been tested, so an element lacking both gets two
        // errors in one pass.
        if (name.isEmpty() || typeText.isEmpty())
            continue;
        // A name already used in the same list makes the helper return null, which is reported
        // here while the earlier IO stays. Index -1 appends, so the IOs keep the order of the
        // array.
        if (!_createAndAddIO(type, name, IOValueType::enumFromString(typeText), -1))
            report(QStringLiteral("%1 failed to create IO"));
    }
}

SystemViewIO* SystemViewToolInstanceController::getInput(const QString& name, bool useFallback)
{
    if (name.isEmpty())
        return nullptr;
    // With no inputs there is nothing to search, so the fallback is asked at once; the outcome
    // matches that of the longer path below.
    if (_inputs.isEmpty())
        return useFallback ? fallbackMissingInput(name) : nullptr;
    // The one-argument call picks the const overload, which only searches and never uses the
    // fallback.
    if (SystemViewIO* io = getInput(name))
        return io;
    return useFallback ? fallbackMissingInput(name) : nullptr;
}

// Maps the kind onto the subtype overload. Triggers cannot be reached this way: any kind other
// than INPUT or OUTPUT gives null.
SystemViewBaseIO* SystemViewToolInstanceController::getIO(IOType::Value type, const QString& name, bool useFallback)
{
    if (type == IOType::INPUT)
        return getIO(SystemViewIOSubType::INPUT, name, useFallback);
    if (type == IOType::OUTPUT)
        return getIO(SystemViewIOSubType::OUTPUT, name, useFallback);
    return nullptr;
}

void SystemViewToolInstanceController::deleteIO(SystemViewIO* io)
{
    Q_ASSERT(io);
    if (!io)
        return;
    // The IO leaves its list before it is deleted, so that the model and the views bound to it do
    // not keep a pointer to a dead object.
    if (io->type() == IOType::OUTPUT)
        _outputs.remove(io);
    else if (io->type() == IOType::INPUT)
        _inputs.remove(io);
    else
        qWarning() << "SystemViewToolInstanceController can not delete an IO with type"
                   << IOType::instance()->enumToString(io->type());
    delete io;
}

// Deletes the IOs themselves and not just the rows, so pointers obtained earlier from the lookups
// or from inputs() and outputs() become invalid. The triggers are not in these lists and stay.
void SystemViewToolInstanceController::clearIOs()
{
    _inputs.deleteAllItems();
    _outputs.deleteAllItems();
}

void SystemViewToolInstanceController::setHasTriggerIn(bool hasTrigger)
{
    // Compares the wish with what exists, so a second call with true keeps the current trigger and
    // emits nothing.
    if (hasTrigger == (_triggerIn != nullptr))
        return;
    if (hasTrigger) {
        _triggerIn = new SystemViewTriggerIO(true);
        // If other code deletes the trigger, this connection resets the pointer, so triggerIn()
        // does not hand out a dead object.
        connect(_triggerIn, &QObject::destroyed, this, &SystemViewToolInstanceController::_ontriggerInDestroyed);
        Q_EMIT triggerInChanged();
        return;
    }
    // The order matters. Disconnecting first keeps the delete from running _ontriggerInDestroyed
    // and announcing the change twice. Clearing the pointer before the signal means listeners
    // already read null, while the old object stays alive until they have returned.
    SystemViewTriggerIO* trigger = _triggerIn;
    disconnect(trigger, &QObject::destroyed, this, &SystemViewToolInstanceController::_ontriggerInDestroyed);
    _triggerIn = nullptr;
    Q_EMIT triggerInChanged();
    delete trigger;
}

// Mirrors the trigger input; the constructor argument is false here and true there.
void SystemViewToolInstanceController::setHasTriggerOut(bool hasTrigger)
{
    if (hasTrigger == (_triggerOut != nullptr))
        return;
    if (hasTrigger) {
        _triggerOut = new SystemViewTriggerIO(false);
        connect(_triggerOut, &QObject::destroyed, this, &SystemViewToolInstanceController::_ontriggerOutDestroyed);
        Q_EMIT triggerOutChanged();
        return;
    }
    // Same sequence as for the input: disconnect, clear, announce, and only then delete.
    SystemViewTriggerIO* trigger = _triggerOut;
    disconnect(trigger, &QObject::destroyed, this, &SystemViewToolInstanceController::_ontriggerOutDestroyed);
    _triggerOut = nullptr;
    Q_EMIT triggerOutChanged();
    delete trigger;
}

// Runs only when the trigger is deleted from outside, because setHasTriggerIn disconnects before
// its own delete. The object is already being destroyed, so the argument is ignored and only the
// pointer is cleared.
void SystemViewToolInstanceController::_ontriggerInDestroyed(QObject*)
{
    _triggerIn = nullptr;
    Q_EMIT triggerInChanged();
}

void SystemViewToolInstanceController::_ontriggerOutDestroyed(QObject*)
{
    _triggerOut = nullptr;
    Q_EMIT triggerOutChanged();
}

// --- Group-tool controllers ---------------------------------------------------------------------

SystemViewGroupToolInstanceController::SystemViewGroupToolInstanceController(SystemViewGroupToolInstance* instance,
                                                                             QObject* parent)
    : SystemViewBaseInstanceController(parent)
    , _instance(instance)
{
    Q_ASSERT_X(instance, "SystemViewGroupToolInstanceController", "instance");
    // As in the tool controller, this keeps the raw pointer from outliving the group tool
    // unnoticed.
    if (instance)
        connect(instance, &QObject::destroyed, this, &SystemViewGroupToolInstanceController::_onInstanceDestroyed);
}

SystemViewGroupToolInstanceController::~SystemViewGroupToolInstanceController()
{
    if (_instance)
        disconnect(_instance, &QObject::destroyed, this, &SystemViewGroupToolInstanceController::_onInstanceDestroyed);
}

// Clears the pointer so that later calls, including the destructor's disconnect, skip the dead
// group tool.
void SystemViewGroupToolInstanceController::_onInstanceDestroyed()
{
    _instance = nullptr;
    qCritical() << INSTANCE_DESTROYED_FIRST;
}

SystemViewGroupToolInstance* SystemViewGroupToolInstanceController::instance() const
{
    Q_ASSERT_X(_instance, "SystemViewGroupToolInstanceController::instance", "_instance");
    return _instance;
}

SystemView* SystemViewGroupToolInstanceController::instanceSystemView() const
{
    Q_ASSERT_X(_instance, "SystemViewGroupToolInstanceController::instanceSystemView", "_instance");
    // The search begins at the group tool itself, so one that has a view of its own returns it
    // without climbing.
    return controlledInstanceView(_instance);
}

QJsonObject SystemViewGroupToolInstanceController::instanceData() const
{
    Q_ASSERT_X(_instance, "SystemViewGroupToolInstanceController::instanceData", "_instance");
    return _instance ? _instance->data() : QJsonObject();
}

void SystemViewGroupToolInstanceController::saveData(const QJsonObject& data, SavePropertyMode mode)
{
    // The same template serves tools and group tools, so the three save modes behave alike for
    // both.
    saveToolData(_instance, data, mode);
}

void SystemViewGroupToolInstanceController::setminimumHeight(double value)
{
    // qFuzzyCompare is relative, to about one part in 10^12. Against 100, a value of
    // 100.00000000001 counts as equal and is not stored, while 100.001 is. Against the initial 0,
    // any non-zero value counts as a change, and 0 itself does not.
    if (qFuzzyCompare(value, _minimumHeight))
        return;
    _minimumHeight = value;
    Q_EMIT minimumHeightChanged();
}

void SystemViewGroupToolInstanceController::setforceCornerResizingPreservesAspectRatio(bool value)
{
    // Setting the same value again emits nothing, which keeps bindings that write back what they
    // read from looping.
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

// Nothing is derived from the data here; a group tool controller that caches parts of it must
// override this to follow undo and redo.
void SystemViewGroupToolInstanceController::updateFromData(const QJsonObject&, bool) {}

QJsonObject SystemViewGroupToolInstanceController::exportData() const
{
    // Returns the same object as instanceData but without an assertion, so exporting without an
    // instance quietly gives an empty object.
    return _instance ? _instance->data() : QJsonObject();
}

void SystemViewGroupToolInstanceController::paintInstanceBackground(QPainter&, const SystemViewThemePalette&)
{
    // Nothing: a group tool draws its own background.
}
