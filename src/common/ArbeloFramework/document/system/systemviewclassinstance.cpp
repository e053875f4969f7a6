// Class instances: class binding, class and agent IOs, services, controller and minimum height.
// Agent mode, triggers and simulation, mute, conflicts, colour and icon are in
// systemviewclassinstance_agent.cpp; running agents and hosts in systemviewclassinstance_running.cpp.
#include "document/system/systemviewclassinstance.h"

#include <QMetaMethod>
#include <QtDebug>

#include "document/system/conflict.h"
#include "document/system/io.h"
#include "document/system/service.h"
#include "global/arbeloutils.h"

namespace {
// Class and agent lists exist for these two types only. The list accessors treat anything that is
// not INPUT as an output, so callers use this test to keep other types from ending up in the
// output lists.
bool isInputOrOutput(IOType::Value type)
{
    return (type == IOType::INPUT) || (type == IOType::OUTPUT);
}
} // namespace

SystemViewClassInstance::SystemViewClassInstance(const QString& uuid, Class* classObject, QObject* parent)
    : SystemViewBaseResizableGroupWithImplicitIOsInstance(uuid, parent)
{
    Q_ASSERT_X(classObject, "SystemViewClassInstance", "classObject");
    _setGroupMinimumWidth(defaultGroupMinimumWidth());
    _setGroupMinimumHeight(defaultGroupMinimumHeight());
    setiosTopMargin(IOS_TOP_MARGIN);
    setcontentTopMargin(CONTENT_TOP_MARGIN);
    setwidth(250);
    setheight(100);
    setcanOpenCodeGeneration(true);
    setcanOpenLibrary(true);
    setcanOpenPalette(true);

    // Q_ASSERT_X disappears from builds made with QT_NO_DEBUG, so a null class is tested for again
    // here. An instance whose class has no triggers keeps both trigger pointers null, and getIO()
    // then returns null for them.
    if (classObject && classObject->instanceHasTriggers()) {
        // Held by the instance (QObject children) and followed through their watchers.
        _triggerIn = new SystemViewTriggerIO(true, this);
        _triggerIn->setWatcher(this, &SystemViewClassInstance::_onTriggerEvent);
        connect(_triggerIn, &QObject::destroyed, this, &SystemViewClassInstance::_ontriggerInDestroyed);
        Q_EMIT triggerInChanged();
        _triggerOut = new SystemViewTriggerIO(false, this);
        _triggerOut->setWatcher(this, &SystemViewClassInstance::_onTriggerEvent);
        connect(_triggerOut, &QObject::destroyed, this, &SystemViewClassInstance::_ontriggerOutDestroyed);
        Q_EMIT triggerOutChanged();
    }
    setsimulationDuration(DEFAULT_SIMULATION_DURATION_MS);
    // The IO lists are followed through their count watchers (no connection to a list that no
    // view shows): the minimum height, and the name index of an agent list that gets its rows
    // (the agent lists get theirs when they are made).
    for (SystemViewOnDemandItemList<SystemViewIO>* list : {&_inputs, &_outputs})
        list->setCountWatcher(this, &SystemViewClassInstance::_onClassIOListCountChanged);

    connect(this, &SystemViewClassInstance::agentIsRunningChanged, this,
            &SystemViewClassInstance::canHaveInstancesChanged);
    connect(this, &SystemViewClassInstance::agentIsRunningChanged, this,
            &SystemViewClassInstance::_notifyAncestorIsRunningAgent);
    connect(this, &SystemViewBaseInstance::hasARunningAgentAncestorChanged, this,
            &SystemViewClassInstance::canHaveInstancesChanged);
    // Queued, so the recomputation runs from the event loop, after the code that emitted the
    // request has finished its own changes. Qt does not merge queued calls: three requests give
    // three recomputations.
    connect(this, &SystemViewClassInstance::recomputeConflictsRequest, this,
            &SystemViewClassInstance::_recomputeConflicts, Qt::QueuedConnection);

    // Comes after the count watchers are set, so that the first IOs, appended in here, already
    // reach _onClassIOListCountChanged().
    setclassObject(classObject);
    _updateGeometryData(true);
}

SystemViewClassInstance::~SystemViewClassInstance()
{
    // The watchers go before anything is deleted: emptying the lists further down changes their
    // counts, and that would call back into an instance that is being taken apart.
    for (SystemViewOnDemandItemList<SystemViewIO>* list : {&_inputs, &_outputs})
        list->setCountWatcher(nullptr, nullptr);
    // existing() gives null for an agent list that was never made, whereas going through
    // _agentList() would ask for its model just to detach from it.
    for (ZkCustomItemListModel<SystemViewIO>* list : {_agentInputs.existing(), _agentOutputs.existing()}) {
        if (list)
            list->setCountWatcher(nullptr, nullptr);
    }
    // The name indexes are not kept up to date while the lists empty (they go with the instance).
    for (ZkCustomItemListModel<SystemViewIO>* list : {_agentInputs.existing(), _agentOutputs.existing()}) {
        if (list)
            disconnect(list, nullptr, this, nullptr);
    }
    if (_runningAgentsInfo.existing())
        disconnect(_runningAgentsInfo.existing(), nullptr, this, nullptr);
    for (const QList<QMetaObject::Connection>& connections : std::as_const(_runningAgentConnections)) {
        for (const QMetaObject::Connection& connection : connections)
            disconnect(connection);
    }
    _runningAgentConnections.clear();
    _unsubscribeFromChildren();
    // The instance deletes its controller. Setting it to null first removes the connections and
    // lets listeners of controllerChanged() see a null controller, not one that is half destroyed.
    if (_controller) {
        SystemViewClassInstanceController* old = _controller;
        setcontroller(nullptr);
        delete old;
    }
    // Unbinding leaves _classObject set on purpose: the loop over the running agents below still
    // needs it to lower the class's count.
    if (_classObject)
        _classObject->_unbindInstance(this);
    // The links count on the IOs: they go first.
    _deleteHeldLinks();
    _inputs.deleteAllItems();
    _outputs.deleteAllItems();
    _services.deleteAllItems();
    _agentInputs.deleteAllItems();
    _agentOutputs.deleteAllItems();
    // The running agents leave the class's count of running instances with the instance.
    const QList<RunningAgentInfo*> running = _runningAgentsInfo.toList();
    _runningAgentsInfo.clear();
    for (RunningAgentInfo* info : running) {
        if (_classObject && info)
            _classObject->decrementRunningClassInstances();
        delete info;
    }
    // The objects are deleted through this map alone. The map by host and the attached pointer are
    // only reset, without a delete of their own.
    qDeleteAll(_encounteredAgentsOnHostByIpAndHost);
    _encounteredAgentsOnHostByIpAndHost.clear();
    _encounteredAgentsOnHostByHost.clear();
    _encounteredAgentsOnHostAttachedToArbelo = nullptr;
    _allEncounteredAgentsOnHost.deleteAllItems();
    for (const QList<Conflict*>& conflicts : std::as_const(_conflictsByAgent))
        qDeleteAll(conflicts);
    _conflictsByAgent.clear();
    // The order matters: watcher and destroyed connection off, pointer to null, signal, and only
    // then the delete. Whoever reads the trigger in answer to triggerInChanged() gets null, and
    // _ontriggerInDestroyed() does not run and announce the change a second time.
    if (_triggerIn) {
        _triggerIn->setWatcher(nullptr, nullptr);
        disconnect(_triggerIn, &QObject::destroyed, this, &SystemViewClassInstance::_ontriggerInDestroyed);
        SystemViewTriggerIO* trigger = _triggerIn;
        _triggerIn = nullptr;
        Q_EMIT triggerInChanged();
        delete trigger;
    }
    if (_triggerOut) {
        _triggerOut->setWatcher(nullptr, nullptr);
        disconnect(_triggerOut, &QObject::destroyed, this, &SystemViewClassInstance::_ontriggerOutDestroyed);
        SystemViewTriggerIO* trigger = _triggerOut;
        _triggerOut = nullptr;
        Q_EMIT triggerOutChanged();
        delete trigger;
    }
}

QString SystemViewClassInstance::cleanName(const QString& name)
{
    return ArbeloUtils::cleanSystemViewInstanceName(name);
}

void SystemViewClassInstance::setname(const QString& name)
{
    // The name is cleaned before the base class sees it, so what is stored and compared there is
    // the cleaned form and may differ from the text passed in.
    SystemViewBaseResizableGroupWithImplicitIOsInstance::setname(cleanName(name));
}

void SystemViewClassInstance::_beforeNameChanged()
{
    SystemViewBaseResizableGroupWithImplicitIOsInstance::_beforeNameChanged();
    for (SystemViewService* service : _services.toList()) {
        // Only services that both name this instance as theirs and are its QObject children are
        // told. The base class has done its part by then.
        if (service && service->classInstance() == this && service->parent() == this)
            service->_onClassInstanceRenamed();
    }
}

// --- Class binding ------------------------------------------------------------------------------

void SystemViewClassInstance::setclassObject(Class* classObject)
{
    if (classObject == _classObject)
        return;
    if (_classObject) {
        _classObject->_unbindInstance(this);
        _deleteClassItems();
    }
    _classObject = classObject;
    if (_classObject) {
        _classObject->_bindInstance(this);
        // The class can only switch agent mode on here. An instance that is already an agent stays
        // one when it gets a class that is not an agent by default; only a null class switches the
        // mode off, below.
        if (_classObject->instanceIsAgentByDefault() && !_isAgent)
            _setIsAgent(true);
        // The view IOs are gathered first and appended in one call, in the order the class gives
        // them, instead of growing the list row by row.
        QList<SystemViewIO*> inputs;
        for (IO* io : _classObject->getInputs())
            inputs.append(_createIO(io));
        _inputs.appendRows(inputs);
        QList<SystemViewIO*> outputs;
        for (IO* io : _classObject->getOutputs())
            outputs.append(_createIO(io));
        _outputs.appendRows(outputs);
        QList<SystemViewService*> services;
        // The third argument says whether the service comes from an agent: false for those of the
        // class, true in addAgentService().
        for (Service* service : _classObject->getServices())
            services.append(new SystemViewService(this, service, false, this));
        _services.appendRows(services);
    } else if (_isAgent) {
        _setIsAgent(false);
    }
    // An instance without a colour or icon of its own shows that of its class, so a new class
    // changes what is shown. An explicit one is not affected and needs no signal.
    if (!_colorIsExplicit)
        Q_EMIT colorChanged();
    if (!_iconIsExplicit)
        Q_EMIT iconChanged();
    // Called directly because the count watchers do not cover every case: a class without IOs
    // changes no count, and a controller that defines the height turns the following of counts
    // off.
    _updateMinimumHeight();
    Q_EMIT classObjectChanged();
    Q_EMIT canHaveInstancesChanged();
    Q_EMIT canChangeIsAgentChanged();
    Q_EMIT cornerResizingPreservesAspectRatioChanged();
}

void SystemViewClassInstance::_onClassColorChanged()
{
    Q_EMIT colorChanged();
}

void SystemViewClassInstance::_onClassIconChanged()
{
    Q_EMIT iconChanged();
}

// Differs by the case of one letter from _onclassObjectDestroyed() below. This one treats the
// class as already gone: it does not unbind, and it clears the pointer before deleting the items,
// so code that runs during the deletion finds no class.
void SystemViewClassInstance::_onClassObjectDestroyed()
{
    qWarning() << "Something went wrong: class of instance (uuid=" << uuid() << ") has been destroyed";
    _classObject = nullptr;
    _deleteClassItems();
    Q_EMIT classObjectChanged();
    Q_EMIT canHaveInstancesChanged();
    Q_EMIT canChangeIsAgentChanged();
}

// Here the class is still called to unbind the instance. When _classObject is already null there
// is nothing left to do, so a second call is harmless and emits nothing.
void SystemViewClassInstance::_onclassObjectDestroyed()
{
    if (!_classObject)
        return;
    // The IOs of the class go with it: they point into it.
    _classObject->_unbindInstance(this);
    _classObject = nullptr;
    _deleteClassItems();
    Q_EMIT classObjectChanged();
}

// All services go, those of agents included, because both kinds share _services. The agent IOs
// live in lists of their own and stay; removeAllAgentIOs() empties those.
void SystemViewClassInstance::_deleteClassItems()
{
    _inputs.deleteAllItems();
    _outputs.deleteAllItems();
    _services.deleteAllItems();
}

void SystemViewClassInstance::setcomment(const QString& comment)
{
    if (comment == _comment)
        return;
    _comment = comment;
    Q_EMIT commentChanged();
}

bool SystemViewClassInstance::canHaveInstances() const
{
    return _classObject && _classObject->instanceCanHaveChildren();
}

bool SystemViewClassInstance::canHaveAgentInstances() const
{
    if (!canHaveInstances())
        return false;
    // An agent can hold agent instances only while it has no running agent and its class lets the
    // agent mode be changed. An instance that is not an agent leaves the answer to the base class.
    if (_isAgent)
        return _classObject && _classObject->instanceCanChangeIsAgent() && _runningAgentsInfo.isEmpty();
    return SystemViewBaseResizableGroupWithImplicitIOsInstance::canHaveAgentInstances();
}

void SystemViewClassInstance::onAllLinksReady()
{
    if (_controller)
        _controller->onAllLinksReady();
}

// --- Controller and minimum height --------------------------------------------------------------

void SystemViewClassInstance::setcontroller(SystemViewClassInstanceController* controller)
{
    if (controller == _controller)
        return;
    if (_controller) {
        disconnect(_controller, &QObject::destroyed, this, &SystemViewClassInstance::_oncontrollerDestroyed);
        // Asked again when the controller is replaced, so a controller has to give the same answer
        // for as long as it is set; otherwise this disconnect would not match the connect made
        // below.
        if (_controller->definesMinimumHeight())
            disconnect(_controller, &SystemViewClassInstanceController::minimumHeightChanged, this,
                       &SystemViewClassInstance::_updateMinimumHeight);
        disconnect(_controller, &SystemViewClassInstanceController::canBeLaunchedChanged, this,
                   &SystemViewClassInstance::canBeLaunchedChanged);
    }
    _controller = controller;
    if (_controller) {
        connect(_controller, &QObject::destroyed, this, &SystemViewClassInstance::_oncontrollerDestroyed);
        if (_controller->definesMinimumHeight()) {
            connect(_controller, &SystemViewClassInstanceController::minimumHeightChanged, this,
                    &SystemViewClassInstance::_updateMinimumHeight);
            // With its own minimum height, the controller reports changes through
            // minimumHeightChanged(), and the number of IOs no longer matters. The count watchers
            // read this flag before they recompute anything.
            _followsIOCounts = false;
        }
        connect(_controller, &SystemViewClassInstanceController::canBeLaunchedChanged, this,
                &SystemViewClassInstance::canBeLaunchedChanged);
        if (!_controller->definesMinimumHeight())
            _followsIOCounts = true;
    } else {
        _followsIOCounts = true;
    }
    // Needed at once, because the source of the height may have changed without a signal from the
    // new controller or a change in the IO counts.
    _updateMinimumHeight();
    Q_EMIT canBeLaunchedChanged();
    Q_EMIT controllerChanged();
}

void SystemViewClassInstance::_oncontrollerDestroyed()
{
    _controller = nullptr;
    Q_EMIT controllerChanged();
}

void SystemViewClassInstance::_ontriggerInDestroyed()
{
    _triggerIn = nullptr;
    Q_EMIT triggerInChanged();
}

void SystemViewClassInstance::_ontriggerOutDestroyed()
{
    _triggerOut = nullptr;
    Q_EMIT triggerOutChanged();
}

// Works without a Qt connection: the owner given to setCountWatcher() comes back as a plain
// QObject and is cast to this class, so only an instance of this class may be registered as the
// owner.
void SystemViewClassInstance::_onIOListCountChanged(QObject* owner, AbstractZkCustomItemListModel* list)
{
    auto* self = static_cast<SystemViewClassInstance*>(owner);
    if (self->_followsIOCounts)
        self->_onIOCountChanged();
    // The list is recognised by its address. existing() is compared, so that the check does not
    // bring the other agent list into being.
    if (list == self->_agentInputs.existing())
        self->_onAgentListCountChanged(IOType::INPUT);
    else if (list == self->_agentOutputs.existing())
        self->_onAgentListCountChanged(IOType::OUTPUT);
}

void SystemViewClassInstance::_onClassIOListCountChanged(QObject* owner, AbstractZkCustomItemListModel*)
{
    auto* self = static_cast<SystemViewClassInstance*>(owner);
    if (self->_followsIOCounts)
        self->_onIOCountChanged();
}

double SystemViewClassInstance::_computeMinimumHeight() const
{
    // A controller's height is used but never goes below 100: a controller that asks for 60 gets
    // 100, one that asks for 240 gets 240.
    if (_controller && _controller->definesMinimumHeight())
        return qMax(_controller->minimumHeight(), 100.0);
    // Class, agent and implicit IOs are added up per side. With 3 class inputs, 1 agent input and
    // no implicit one, the input side counts 4.
    return computeMinHeightFromIoCount(_inputs.count() + _agentInputs.count() + implicitInputs().size(),
                                       _outputs.count() + _agentOutputs.count() + implicitOutputs().size());
}

// --- Class IOs ----------------------------------------------------------------------------------

SystemViewOnDemandItemList<SystemViewIO>& SystemViewClassInstance::_classList(IOType::Value type)
{
    return type == IOType::INPUT ? _inputs : _outputs;
}

const SystemViewOnDemandItemList<SystemViewIO>& SystemViewClassInstance::_classList(IOType::Value type) const
{
    return type == IOType::INPUT ? _inputs : _outputs;
}

// For changing the list: it goes through model(). The const overload below returns the lazy holder
// instead and suits mere questions, which is why some non-const methods call it through
// std::as_const.
ZkCustomItemListModel<SystemViewIO>& SystemViewClassInstance::_agentList(IOType::Value type)
{
    return *(type == IOType::INPUT ? _agentInputs : _agentOutputs).model();
}

const SystemViewLazyItemList<SystemViewIO>& SystemViewClassInstance::_agentList(IOType::Value type) const
{
    return type == IOType::INPUT ? _agentInputs : _agentOutputs;
}

void SystemViewClassInstance::_insertAt(ZkCustomItemListModel<SystemViewIO>& list, SystemViewIO* io, qint64 index)
{
    // An index outside the rows means "at the end". In a list of 3, both -1 and 3 append, while 1
    // puts the IO before the present second row.
    if (index < 0 || index >= list.count())
        list.appendRow(io);
    else
        list.insertRow(int(index), io);
}

void SystemViewClassInstance::_insertAt(SystemViewOnDemandItemList<SystemViewIO>& list, SystemViewIO* io, qint64 index)
{
    if (index < 0 || index >= list.count())
        list.appendRow(io);
    else
        list.insertRow(int(index), io);
}

void SystemViewClassInstance::_connectOutputValueType(SystemViewIO* io)
{
    // The lambda keeps a bare pointer to the IO. That holds because the IO is also the sender: Qt
    // drops the connection when the IO is destroyed, so the lambda can't run with a dead pointer.
    connect(io, &SystemViewBaseIO::valueTypeChanged, this,
            [this, io] { Q_EMIT outputValueTypeChanged(io, io->valueType()); });
}

void SystemViewClassInstance::_connectClassOutput(SystemViewIO* io)
{
    _connectOutputValueType(io);
    connect(io, &SystemViewBaseIO::nameChanged, this, [this, io] { _updateIOIsInRunningInstance(io); });
}

// Connects the outputs that exist when somebody first listens to outputValueTypeChanged(). Until
// then they cost no connections. It may run only once per instance, as a second pass would connect
// each output twice and emit the signal twice per change.
void SystemViewClassInstance::_followOutputs()
{
    if (_outputsFollowed)
        return;
    // From here on _createIO() and createAgentIO() connect new outputs themselves, so this method
    // need not be called again for them.
    _outputsFollowed = true;
    for (SystemViewIO* io : _outputs.toList()) {
        if (io)
            _connectClassOutput(io);
    }
    for (SystemViewIO* io : _agentOutputs.toList()) {
        if (io)
            _connectOutputValueType(io);
    }
}

// Qt calls this whenever something connects to a signal of the instance, which makes it the place
// to notice the first listener of outputValueTypeChanged(). The flag is tested first, so later
// connections skip the comparison of signals.
void SystemViewClassInstance::connectNotify(const QMetaMethod& signal)
{
    SystemViewBaseResizableGroupWithImplicitIOsInstance::connectNotify(signal);
    if (!_outputsFollowed && signal == QMetaMethod::fromSignal(&SystemViewClassInstance::outputValueTypeChanged))
        _followOutputs();
}

SystemViewIO* SystemViewClassInstance::_createIO(IO* io)
{
    Q_ASSERT_X(io, "_createIO", "io");
    // A QObject child of the instance, so that the IO's instance is known from the IO.
    auto* viewIO = new SystemViewIO(io, this);
    if (io->type() == IOType::OUTPUT && _outputsFollowed)
        _connectClassOutput(viewIO);
    return viewIO;
}

SystemViewIO* SystemViewClassInstance::getClassIO(IO* io) const
{
    Q_ASSERT_X(io, "getClassIO", "io");
    if (!io || !isInputOrOutput(io->type()))
        return nullptr;
    // Compares the IO pointer, not the name, and looks at class IOs only; an agent IO of the same
    // name is not found here.
    for (SystemViewIO* viewIO : _classList(io->type()).toList()) {
        if (viewIO && viewIO->io() == io)
            return viewIO;
    }
    return nullptr;
}

SystemViewIO* SystemViewClassInstance::getClassIO(IOType::Value type, const QString& name) const
{
    Q_ASSERT_X(isInputOrOutput(type), "getClassIO", "(type == IOType::INPUT) || (type == IOType::OUTPUT)");
    // The name is looked up in the class first, then the view IO by pointer. Null therefore has
    // two causes: the class has no such IO, which is logged, or this instance has no view for it,
    // which is not.
    IO* io = _classObject ? _classObject->getIO(type, name) : nullptr;
    if (!io) {
        qWarning() << "Class does not have an" << IOType::instance()->enumToKey(type) << "named" << name;
        return nullptr;
    }
    return getClassIO(io);
}

void SystemViewClassInstance::addClassIO(IOType::Value type, const QString& name, qint64 index)
{
    Q_ASSERT_X(_classObject, "addClassIO", "_classObject");
    Q_ASSERT_X(isInputOrOutput(type), "addClassIO", "(type == IOType::INPUT) || (type == IOType::OUTPUT)");
    IO* io = _classObject && isInputOrOutput(type) ? _classObject->getIO(type, name) : nullptr;
    if (!io) {
        qWarning() << "Class does not have an" << IOType::instance()->enumToKey(type) << "named" << name;
        return;
    }
    // There is no check for a view IO that is already there, so the caller must call this once per
    // IO. An index out of range, such as -1, appends.
    _insertAt(_classList(type), _createIO(io), index);
}

void SystemViewClassInstance::removeClassIO(IOType::Value type, const QString& name)
{
    Q_ASSERT_X(_classObject, "removeClassIO", "_classObject");
    Q_ASSERT_X(isInputOrOutput(type), "removeClassIO", "(type == IOType::INPUT) || (type == IOType::OUTPUT)");
    if (!isInputOrOutput(type))
        return;
    // The name is resolved through the class, so the class must still have the IO when this is
    // called. If it was taken out of the class before, nothing is found and the view IO stays in
    // the list.
    SystemViewIO* io = getClassIO(type, name);
    if (!io) {
        qWarning() << "Class does not have an" << IOType::instance()->enumToKey(type) << "named" << name;
        return;
    }
    // Out of the list before the delete, so that the list at no time holds a pointer to a deleted
    // IO.
    _classList(type).remove(io);
    delete io;
}

void SystemViewClassInstance::moveClassIO(IOType::Value type, qint64 from, qint64 to)
{
    Q_ASSERT_X(isInputOrOutput(type), "moveClassIO", "(type == IOType::INPUT) || (type == IOType::OUTPUT)");
    if (!isInputOrOutput(type))
        return;
    SystemViewOnDemandItemList<SystemViewIO>& list = _classList(type);
    const qint64 count = list.count();
    // Both indexes must be existing rows: with 3 inputs, 0 to 2 are accepted and a move to 3 is
    // refused with a warning. The check also makes the conversion to int below harmless.
    if (from < 0 || to < 0 || from >= count || to >= count) {
        if (type == IOType::INPUT)
            qWarning() << "Can't move input from index" << from << "to" << to << "class has only" << count << "inputs";
        else
            qWarning() << "Can't move output from index" << from << "to" << to << "class has only" << count << "outputs";
        return;
    }
    list.move(int(from), int(to));
}

// Moves the same SystemViewIO object from the agent list to the class list instead of making a new
// one, so pointers to it stay valid. An IO that is not in the agent list is left as it is.
void SystemViewClassInstance::transformAgentIoIntoClassIo(SystemViewIO* agentIO, IO* referenceIO, qint64 index)
{
    Q_ASSERT_X(agentIO, "transformAgentIoIntoClassIo", "agentIO");
    Q_ASSERT_X(referenceIO, "transformAgentIoIntoClassIo", "referenceIO");
    if (!agentIO || !referenceIO)
        return;
    const IOType::Value type = agentIO->type();
    if (!std::as_const(*this)._agentList(type).contains(agentIO))
        return;
    // Removed first: this takes the IO out of the name index and ends the following of its name,
    // so a name change caused by setio() does not reach the index.
    _agentList(type).remove(agentIO);
    agentIO->setio(referenceIO);
    _insertAt(_classList(type), agentIO, index);
}

void SystemViewClassInstance::transformClassIoIntoAgentIO(SystemViewIO* classIO)
{
    Q_ASSERT_X(classIO, "transformClassIoIntoAgentIO", "classIO");
    if (!classIO)
        return;
    const IOType::Value type = classIO->type();
    SystemViewOnDemandItemList<SystemViewIO>& list = _classList(type);
    if (!list.contains(classIO))
        return;
    // The reverse of transformAgentIoIntoClassIo(), again with the same object. It leaves the
    // class list while it still refers to the IO of the class.
    list.remove(classIO);
    IO* previous = classIO->io();
    Q_ASSERT_X(previous, "transformClassIoIntoAgentIO", "prevIO");
    if (previous) {
        // Name and value type are copied from the class IO and set again once the link to it is
        // cut, so the view IO carries them on its own.
        const QString name = previous->name();
        const IOValueType::Value valueType = previous->valueType();
        classIO->setio(nullptr);
        classIO->setname(name);
        classIO->setvalueType(valueType);
    }
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (!info)
            continue;
        // The first running agent that defines an IO of this type and name decides the value type
        // and replaces the one taken over from the class. If no agent has it, the type of the
        // class stays.
        if (IO* agentIO = info->definition().getIO(type == IOType::INPUT ? IOType::INPUT : IOType::OUTPUT,
                                                   classIO->name())) {
            classIO->setvalueType(agentIO->valueType());
            break;
        }
    }
    // Appended last, when the name is final, so the name index records the right one straight
    // away.
    _agentList(type).appendRow(classIO);
}

// --- Agent IOs ----------------------------------------------------------------------------------

SystemViewIO* SystemViewClassInstance::getAgentIO(IOType::Value type, const QString& name) const
{
    if (!isInputOrOutput(type))
        return nullptr;
    // Finds the first agent row with the name through the index. A name that is not in the index
    // has no row, so the search ends without looking at the list.
    auto found = _agentNames(type).byName.find(name);
    if (found == _agentNames(type).byName.end())
        return nullptr;
    // A null first means that rows with this name exist but it is not known which comes first. The
    // list is searched once and the result kept in the index, even though this method is const,
    // until the next change clears it.
    if (!found->first) {
        for (SystemViewIO* io : _agentList(type).toList()) {
            if (io && io->name() == name) {
                found->first = io;
                break;
            }
        }
    }
    return found->first;
}

// --- Agent IO names -----------------------------------------------------------------------------

SystemViewClassInstance::AgentIONameIndex& SystemViewClassInstance::_agentNames(IOType::Value type) const
{
    return type == IOType::INPUT ? _agentInputNames : _agentOutputNames;
}

void SystemViewClassInstance::_onAgentListCountChanged(IOType::Value type)
{
    // The count changes after the rows that came into the empty list are in: they are indexed
    // then, and the rows' signals followed from there on.
    AgentIONameIndex& index = _agentNames(type);
    // The index starts with the first rows a list gets. The const list is asked, so an empty one
    // does not have to be made, and the flag keeps the signals from being connected twice when the
    // list empties and fills again.
    if (index.followed || std::as_const(*this)._agentList(type).isEmpty())
        return;
    index.followed = true;
    _followAgentRows(type);
    _reindexAgentIOs(type);
}

void SystemViewClassInstance::_followAgentRows(IOType::Value type)
{
    ZkCustomItemListModel<SystemViewIO>* list = &_agentList(type);
    connect(list, &QAbstractItemModel::rowsInserted, this,
            [this, type](const QModelIndex&, int first, int last) { _indexAgentRows(type, first, last); });
    // Taken before the removal, because the rows can still be read from the list by their numbers
    // then.
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, type](const QModelIndex&, int first, int last) { _unindexAgentRows(type, first, last); });
    // Moves only change which of several rows of one name comes first: the index is rebuilt.
    connect(list, &QAbstractItemModel::rowsMoved, this, [this, type] { _reindexAgentIOs(type); });
    connect(list, &QAbstractItemModel::layoutChanged, this, [this, type] { _reindexAgentIOs(type); });
    connect(list, &QAbstractItemModel::modelReset, this, [this, type] { _reindexAgentIOs(type); });
}

void SystemViewClassInstance::_addAgentIOName(AgentIONameIndex& index, const QString& name, SystemViewIO* io, int rows)
{
    AgentIONameIndex::Name& entry = index.byName[name];
    // Only a name's first row is known to be the first. Any later one may have been inserted above
    // it, so the pointer is cleared and getAgentIO() searches when asked. Example: IO A named "x"
    // gives first = A, rows = 1; then B, also "x", gives first = null, rows = 2.
    entry.first = entry.rows == 0 ? io : nullptr;
    entry.rows += rows;
}

void SystemViewClassInstance::_dropAgentIOName(AgentIONameIndex& index, const QString& name, int rows)
{
    auto found = index.byName.find(name);
    if (found == index.byName.end())
        return;
    // With A and B both named "x", dropping A leaves rows = 1 and first = null, and the next
    // lookup finds B. Dropping B too brings rows to 0 and removes the name.
    found->rows -= rows;
    if (found->rows <= 0)
        index.byName.erase(found);
    else
        found->first = nullptr;
}

void SystemViewClassInstance::_indexAgentRows(IOType::Value type, int first, int last)
{
    const QList<SystemViewIO*>& rows = _agentList(type).toList();
    AgentIONameIndex& index = _agentNames(type);
    // The range is cut to the rows that exist, so a negative start or an end beyond the list does
    // no harm.
    for (int row = qMax(first, 0); row <= last && row < rows.size(); ++row) {
        SystemViewIO* io = rows.at(row);
        if (!io)
            continue;
        AgentIONameIndex::Indexed& indexed = index.byIO[io];
        // The same IO may stand in several rows. They are counted, and the name is recorded and
        // followed at the first one only, so one rename is handled once.
        if (indexed.rows++ == 0) {
            indexed.name = io->name();
            indexed.renamed = connect(io, &SystemViewBaseIO::nameChanged, this,
                                      [this, type, io] { _onAgentIORenamed(type, io); });
        }
        _addAgentIOName(index, indexed.name, io, 1);
    }
}

void SystemViewClassInstance::_unindexAgentRows(IOType::Value type, int first, int last)
{
    const QList<SystemViewIO*>& rows = _agentList(type).toList();
    AgentIONameIndex& index = _agentNames(type);
    for (int row = qMax(first, 0); row <= last && row < rows.size(); ++row) {
        // The IO may be on its way out (destroyed elsewhere): only its pointer is used.
        auto found = index.byIO.find(rows.at(row));
        if (found == index.byIO.end())
            continue;
        // The recorded name is used, not the one the IO reports, since the entry in byName was
        // made under the recorded one.
        _dropAgentIOName(index, found->name, 1);
        if (--found->rows <= 0) {
            disconnect(found->renamed);
            index.byIO.erase(found);
        }
    }
}

void SystemViewClassInstance::_reindexAgentIOs(IOType::Value type)
{
    AgentIONameIndex& index = _agentNames(type);
    // The old rename connections must go before the entries that hold them are cleared.
    // _indexAgentRows() makes new ones, and leftovers would call _onAgentIORenamed() several times
    // per rename.
    for (const AgentIONameIndex::Indexed& indexed : std::as_const(index.byIO))
        disconnect(indexed.renamed);
    index.byIO.clear();
    index.byName.clear();
    // For an empty list the last row is -1, so the loop does not run and the index stays empty.
    _indexAgentRows(type, 0, int(_agentList(type).count()) - 1);
}

void SystemViewClassInstance::_onAgentIORenamed(IOType::Value type, SystemViewIO* io)
{
    AgentIONameIndex& index = _agentNames(type);
    auto found = index.byIO.find(io);
    if (found == index.byIO.end())
        return;
    const QString name = io->name();
    if (name == found->name)
        return;
    // By now the IO already has its new name, so the old one is known only from the index. All
    // rows of the IO change over together: an IO in 2 rows takes 2 off the old name and adds 2 to
    // the new one.
    _dropAgentIOName(index, found->name, found->rows);
    found->name = name;
    _addAgentIOName(index, name, io, found->rows);
}

qint64 SystemViewClassInstance::getAgentIOIndex(SystemViewBaseIO* io) const
{
    Q_ASSERT_X(io, "getAgentIOIndex", "io");
    auto* viewIO = qobject_cast<SystemViewIO*>(io);
    // An IO of another kind gives -1 here, as does null, since qobject_cast returns null for both.
    if (!viewIO)
        return -1;
    return _agentList(viewIO->type()).indexOf(viewIO);
}

SystemViewIO* SystemViewClassInstance::createAgentIO(IOType::Value type, const QString& name,
                                                     IOValueType::Value valueType)
{
    Q_ASSERT_X(isInputOrOutput(type), "createAgentIO", "type == IOType::INPUT || type == IOType::OUTPUT");
    Q_ASSERT_X(!name.isEmpty(), "createAgentIO", "!name.isEmpty()");
    Q_ASSERT_X(valueType != IOValueType::UNKNOWN, "createAgentIO", "valueType != IOValueType::UNKNOWN");
    // Made without a parent and not put in any list: the caller owns it until addAgentIO() takes
    // it over.
    auto* io = new SystemViewIO(type, name, valueType, false, nullptr);
    if (type == IOType::OUTPUT && _outputsFollowed)
        _connectOutputValueType(io);
    return io;
}

void SystemViewClassInstance::addAgentIO(SystemViewIO* io, qint64 index)
{
    Q_ASSERT_X(io, "addAgentIO", "io");
    if (!io)
        return;
    // The instance becomes the parent, so the IO belongs to it from here on.
    io->setParent(this);
    _insertAt(_agentList(io->type()), io, index);
    // Runs after the insertion, so that the IO can already be found among the agent IOs of the
    // instance.
    _updateIOIsInRunningInstance(io);
}

void SystemViewClassInstance::removeAgentIO(SystemViewIO* io)
{
    Q_ASSERT_X(io, "removeAgentIO", "io");
    if (!io)
        return;
    // Taking the IO out of the list also disconnects the index from its name, so the delete that
    // follows leaves no entry behind in the index.
    _agentList(io->type()).remove(io);
    delete io;
}

void SystemViewClassInstance::removeAgentIO(IOType::Value type, const QString& name)
{
    Q_ASSERT_X(isInputOrOutput(type), "removeAgentIO", "type == IOType::INPUT || type == IOType::OUTPUT");
    Q_ASSERT_X(!name.isEmpty(), "removeAgentIO", "!name.isEmpty()");
    // If several agent IOs have this name, the one in the first row is removed and the others
    // stay.
    SystemViewIO* io = getAgentIO(type, name);
    Q_ASSERT_X(io, "removeAgentIO", "io");
    if (!io)
        return;
    _agentList(type).remove(io);
    delete io;
}

void SystemViewClassInstance::removeAllAgentIOs()
{
    _agentInputs.deleteAllItems();
    _agentOutputs.deleteAllItems();
}

// Resolves an IO by kind and name in a fixed order: class IOs, then agent IOs, then, if the caller
// allows it, the controller's replacement for a missing IO. If a class input and an agent input
// are both named "speed", the class input is returned.
SystemViewBaseIO* SystemViewClassInstance::getIO(SystemViewIOSubType::Value subType, const QString& name,
                                                 bool fallback) const
{
    switch (subType) {
    case SystemViewIOSubType::INPUT:
    case SystemViewIOSubType::OUTPUT: {
        const IOType::Value type = subType == SystemViewIOSubType::INPUT ? IOType::INPUT : IOType::OUTPUT;
        for (SystemViewIO* io : _classList(type).toList()) {
            if (io && io->name() == name)
                return io;
        }
        if (SystemViewIO* io = getAgentIO(type, name))
            return io;
        // Reached only when neither list has the name. Callers that just want to know whether an
        // IO exists should pass false, so the controller is not asked for a replacement.
        if (fallback && _controller) {
            return type == IOType::INPUT ? _controller->fallbackMissingInput(name)
                                         : _controller->fallbackMissingOutput(name);
        }
        return nullptr;
    }
    // There is one trigger of each direction at most, so the name is ignored. Kinds not listed in
    // this switch give null.
    case SystemViewIOSubType::TRIGGER_IN:
        return _triggerIn;
    case SystemViewIOSubType::TRIGGER_OUT:
        return _triggerOut;
    default:
        return nullptr;
    }
}

// --- Services -----------------------------------------------------------------------------------

Service* SystemViewClassInstance::getService(const QString& name) const
{
    // Covers services of the class and of agents alike; getClassService() below asks the class
    // itself and does not look at the list of this instance.
    SystemViewService* item = getSystemViewService(name);
    return item ? item->service() : nullptr;
}

Service* SystemViewClassInstance::getClassService(const QString& name) const
{
    Q_ASSERT_X(_classObject, "getClassService", "_classObject");
    if (!_classObject)
        return nullptr;
    Service* service = _classObject->getService(name);
    if (!service)
        qWarning() << "Class" << _classObject->name() << "does not have a service named" << name;
    return service;
}

SystemViewService* SystemViewClassInstance::getSystemViewService(const QString& name) const
{
    for (SystemViewService* item : _services.toList()) {
        if (item && item->name() == name)
            return item;
    }
    return nullptr;
}

// Skips agent services, so null can also mean that the name exists but belongs to an agent
// service. getSystemViewAgentService() is the counterpart.
SystemViewService* SystemViewClassInstance::getSystemViewClassService(const QString& name) const
{
    for (SystemViewService* item : _services.toList()) {
        if (item && !item->isAgentService() && item->name() == name)
            return item;
    }
    return nullptr;
}

SystemViewService* SystemViewClassInstance::getSystemViewClassService(Service* service) const
{
    for (SystemViewService* item : _services.toList()) {
        if (item && !item->isAgentService() && item->service() == service)
            return item;
    }
    return nullptr;
}

SystemViewService* SystemViewClassInstance::getSystemViewAgentService(const QString& name) const
{
    for (SystemViewService* item : _services.toList()) {
        if (item && item->isAgentService() && item->name() == name)
            return item;
    }
    return nullptr;
}

void SystemViewClassInstance::addClassService(const QString& name)
{
    Service* classService = getClassService(name);
    if (!classService)
        return;
    // A service known from an agent so far is turned into the class service in place. The item and
    // its row stay, and the name does not show up twice.
    if (SystemViewService* agentItem = getSystemViewAgentService(name)) {
        agentItem->changeService(classService, false);
        return;
    }
    _services.appendRow(new SystemViewService(this, classService, false, this));
}

void SystemViewClassInstance::removeClassService(const QString& name)
{
    Q_ASSERT_X(_classObject, "removeClassService", "_classObject");
    // As with removeClassIO(), the class must still have the service at this point, because the
    // item is found through the class's Service pointer. An agent service of the same name is not
    // touched.
    Service* classService = getClassService(name);
    if (!classService)
        return;
    if (SystemViewService* item = getSystemViewClassService(classService)) {
        _services.remove(item);
        delete item;
    }
}

bool SystemViewClassInstance::addAgentService(Service* service)
{
    Q_ASSERT_X(service, "addAgentService", "service");
    if (!service)
        return false;
    // Names are unique across class and agent services here. False means that the service was not
    // added, and the caller must not count on this instance showing it.
    if (getSystemViewService(service->name())) {
        qWarning() << "Service" << service->name() << "already exists";
        return false;
    }
    _services.appendRow(new SystemViewService(this, service, true, this));
    return true;
}

// Adds without the check for an existing name that addAgentService() makes, so the caller has to
// know that the name is free.
void SystemViewClassInstance::_addAgentService(Service* service)
{
    Q_ASSERT_X(service, "_addAgentService", "service");
    if (service)
        _services.appendRow(new SystemViewService(this, service, true, this));
}

void SystemViewClassInstance::removeSystemViewService(SystemViewService* service)
{
    Q_ASSERT_X(service, "removeSystemViewService", "service");
    if (!service)
        return;
    // Works for class and agent services. The item leaves the list first and is then deleted, so
    // the caller's pointer must not be used afterwards.
    _services.remove(service);
    delete service;
}
