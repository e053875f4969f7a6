// Class instances: agent mode, triggers and the simulation timer, mute, conflicts, colour and icon.
#include <QTime>
#include <QtDebug>

#include <memory>

#include "document/system/conflict.h"
#include "document/system/io.h"
#include "document/system/library.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocumenthandler.h"

// --- Agent mode ---------------------------------------------------------------------------------

void SystemViewClassInstance::setisAgent(bool value)
{
    if (value == _isAgent)
        return;
    // A refused change is only logged: the flag keeps its value and no signal goes out. An
    // instance without a class refuses every change through here.
    if (!_classObject || !_classObject->instanceCanChangeIsAgent()) {
        qWarning() << "Can not change isAgent flag of instance" << uuid();
        return;
    }
    _setIsAgent(value);
}

// Applies the flag without asking the class, so the permission check stays with the caller. The
// flag is stored before the signals, so receivers already read the new value. Since equal values
// return early, !value is the old value given to isAgentToggled.
void SystemViewClassInstance::_setIsAgent(bool value)
{
    if (value == _isAgent)
        return;
    _isAgent = value;
    _emitIsAgentChanged();
    Q_EMIT isAgentToggled(!value, value);
}

bool SystemViewClassInstance::canChangeIsAgent() const
{
    return _classObject && _classObject->instanceCanChangeIsAgent();
}

bool SystemViewClassInstance::isPureAgent() const
{
    // An agent with no class counts as pure, because nothing allows its flag to be changed.
    return _isAgent && (!_classObject || !_classObject->instanceCanChangeIsAgent());
}

// --- Triggers and simulation --------------------------------------------------------------------

QString SystemViewClassInstance::timeText(qint64 milliseconds)
{
    // One day is 86400000 ms. The bound keeps the hours at 23 or less, so two digits are enough
    // and the text has exactly 12 characters.
    constexpr qint64 day = 24LL * 3600 * 1000;
    if (milliseconds < 0 || milliseconds >= day)
        return {};
    // "HH:mm:ss.zzz", written digit by digit: every instance read from a document formats its
    // duration, and a time format (or a printf) costs several allocations each time.
    QString text(12, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](qint64 value, int digits) {
        // Digits are filled from the right and padded with zeros: put(7, 2) writes '7' at index 1,
        // then '0' at index 0. Digits beyond the given width would be dropped, so each caller
        // passes a value that fits.
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = QChar(u'0' + char16_t(value % 10));
        out += digits;
    };
    const qint64 seconds = milliseconds / 1000;
    // For 3723004 ms, seconds is 3723: hours are 1, minutes 62 % 60 = 2, seconds 3 and
    // milliseconds 4, giving "01:02:03.004". The four fields and three separators must fill all 12
    // characters, as the string starts uninitialized.
    put(seconds / 3600, 2);
    *out++ = u':';
    put(seconds / 60 % 60, 2);
    *out++ = u':';
    put(seconds % 60, 2);
    *out++ = u'.';
    put(milliseconds % 1000, 3);
    return text;
}

void SystemViewClassInstance::setsimulationDuration(int milliseconds)
{
    milliseconds = std::max(milliseconds, 0);
    if (milliseconds == _simulationDuration)
        return;
    _simulationDuration = milliseconds;
    const QString text = timeText(milliseconds);
    // Different durations can share a text: those of a day or more all give an empty one. The
    // signal therefore depends on the text and not on the number.
    if (text != _simulationDurationStr) {
        _simulationDurationStr = text;
        Q_EMIT simulationDurationStrChanged();
    }
}

bool SystemViewClassInstance::handleSimulationTimer() const
{
    // A running countdown stays shown even if the links that started it are removed meanwhile.
    if (_simulationTimerActive())
        return true;
    // The timer is used when at least one trigger is not linked to a descendant. When both are,
    // the instances inside the group carry the task between the two ports.
    return _triggerIn && _triggerOut && _triggerIn->hasLinks()
           && (!_triggerIn->isLinkedToDescendant() || !_triggerOut->isLinkedToDescendant());
}

void SystemViewClassInstance::_setSimulationActive(bool value)
{
    if (value == _simulationActive)
        return;
    _simulationActive = value;
    Q_EMIT simulationActiveChanged();
}

void SystemViewClassInstance::_recomputeSimulationActive()
{
    _setSimulationActive(_simulationTimerActive() || containsActiveSimulations());
}

void SystemViewClassInstance::_onTriggerIn()
{
    Q_ASSERT_X(_triggerIn, "_onTriggerIn", "_triggerIn");
    Q_ASSERT_X(_triggerOut, "_onTriggerIn", "_triggerOut");
    if (!_triggerIn || !_triggerOut)
        return;
    // Set directly and not recomputed, because the timer has not started yet; when both triggers
    // are linked to descendants it is not started here at all.
    _setSimulationActive(true);
    SystemSimulationContext context = _triggerIn->currentSimulationContext();
    context.logEntry(QStringLiteral("Task %1 started").arg(name()));
    // Kept until the countdown ends, when the finish entry is added and the context is passed to
    // the output trigger.
    _currentSimulationContext = context;
    if (!_triggerIn->isLinkedToDescendant() || !_triggerOut->isLinkedToDescendant()) {
        // A new trigger during a countdown restarts both the clock and the timer, so the task
        // begins again with its full duration.
        _elapsedTimer.start();
        if (!_simulationTimer) {
            // No interval: the countdown ticks on every pass of the event loop.
            _simulationTimer = std::make_unique<QTimer>();
            connect(_simulationTimer.get(), &QTimer::timeout, this,
                    &SystemViewClassInstance::_onSimulationTimerTimeout);
        }
        _simulationTimer->start();
        // Emitted after the start, since handleSimulationTimer() reads whether the timer is
        // active.
        Q_EMIT handleSimulationTimerChanged();
    }
}

void SystemViewClassInstance::_onSimulationTimerTimeout()
{
    Q_ASSERT_X(_triggerOut, "_onSimulationTimerTimeout", "_triggerOut");
    if (!_triggerOut)
        return;
    // Measured from the clock and not by counting ticks, so late or uneven timeouts do not
    // lengthen the task by more than the last delay. A duration of 0 finishes on the first
    // timeout.
    const qint64 remaining = qint64(_simulationDuration) - _elapsedTimer.elapsed();
    // With a duration of 5000 and 1200 ms elapsed, 3800 remain and the text is "00:00:03.800". At
    // 5003 ms the remainder is -3, which gives an empty text and clears the countdown.
    const QString countdown = timeText(remaining);
    if (countdown != _simulationCountdownStr) {
        _simulationCountdownStr = countdown;
        Q_EMIT simulationCountdownStrChanged();
    }
    if (remaining > 0)
        return;
    // The timer must be stopped before the signals below: handleSimulationTimer() and
    // _recomputeSimulationActive() both treat an active timer as a task still running.
    _simulationTimer->stop();
    _currentSimulationContext.logEntry(QStringLiteral("Task %1 finished").arg(name()));
    // The context has to be in place before the written signal, so that its receivers find the log
    // of this task. The active flag is left alone here and is recomputed later in _onTriggerOut.
    _triggerOut->setcurrentSimulationContext(_currentSimulationContext);
    Q_EMIT handleSimulationTimerChanged();
    _triggerOut->emitWrittenSignal();
}

void SystemViewClassInstance::_onTriggerEvent(QObject* owner, SystemViewTriggerIO* trigger,
                                              SystemViewTriggerIO::Event event)
{
    // The callback is static, so the owner registered with a trigger must be a
    // SystemViewClassInstance.
    auto* self = static_cast<SystemViewClassInstance*>(owner);
    switch (event) {
    case SystemViewTriggerIO::Event::Written:
        if (trigger == self->_triggerIn) {
            self->_onTriggerIn();
        } else if (trigger == self->_triggerOut) {
            // Once the receivers of the written signal are done, as the links' next tasks.
            QMetaObject::invokeMethod(self, &SystemViewClassInstance::_onTriggerOut, Qt::QueuedConnection);
        }
        break;
    case SystemViewTriggerIO::Event::HasLinksChanged:
        // Only the input trigger's links count in handleSimulationTimer(), so a change on the
        // output needs no signal.
        if (trigger == self->_triggerIn)
            Q_EMIT self->handleSimulationTimerChanged();
        break;
    case SystemViewTriggerIO::Event::LinkedToDescendantChanged:
        self->_onTriggerLinkedToDescendantsChanged();
        break;
    }
}

void SystemViewClassInstance::_onTriggerOut()
{
    // The timer has stopped by then if the task ended normally, so the flag drops unless a
    // simulation is still active inside the group.
    _recomputeSimulationActive();
}

void SystemViewClassInstance::_onTriggerLinkedToDescendantsChanged()
{
    Q_ASSERT_X(_triggerIn, "_onTriggerLinkedToDescendantsChanged", "_triggerIn");
    Q_ASSERT_X(_triggerOut, "_onTriggerLinkedToDescendantsChanged", "_triggerOut");
    if (!_triggerIn || !_triggerOut)
        return;
    // When both triggers now lead to descendants, the active flag is left as it is: the task may
    // be on its way through the content without a timer to show it.
    if (_simulationActive && (!_triggerIn->isLinkedToDescendant() || !_triggerOut->isLinkedToDescendant()))
        _recomputeSimulationActive();
    Q_EMIT handleSimulationTimerChanged();
}

void SystemViewClassInstance::_updateSimulationActive()
{
    _recomputeSimulationActive();
}

void SystemViewClassInstance::_updateContainsActiveSimulation()
{
    // The base goes first, so that containsActiveSimulations() is read after its update.
    SystemViewBaseResizableGroupWithImplicitIOsInstance::_updateContainsActiveSimulation();
    _recomputeSimulationActive();
}

// --- Mute ---------------------------------------------------------------------------------------

bool SystemViewClassInstance::_allAgentsMuted() const
{
    // Without this test the loop would find no unmuted agent and report an instance with no
    // running agents as muted.
    if (_runningAgentsInfo.isEmpty())
        return false;
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (!info || !info->isMuted())
            return false;
    }
    return true;
}

void SystemViewClassInstance::_setIsMutedFlag(bool value)
{
    if (value == _isMuted)
        return;
    _isMuted = value;
    Q_EMIT isMutedChanged();
}

void SystemViewClassInstance::_updateIsMuted()
{
    _setIsMutedFlag(_allAgentsMuted());
}

void SystemViewClassInstance::_updateAgentOutputIsMutedFromInstances(const QString& outputName)
{
    Q_ASSERT_X(!outputName.isEmpty(), "_updateAgentOutputIsMutedFromInstances", "!outputName.isEmpty()");
    if (outputName.isEmpty())
        return;
    // Without the fallback the controller is not asked to supply a missing output, so an unknown
    // name ends in the warning below.
    auto* output = qobject_cast<SystemViewIO*>(getIO(SystemViewIOSubType::OUTPUT, outputName, false));
    if (!output) {
        qWarning() << "Output" << outputName << "is unknown for" << name();
        return;
    }
    IO* classIO = output->io();
    if (!classIO)
        return;
    // Starts true only when agents run. An agent that lacks the output does not count against
    // muting: with one agent muted and another without the output, the result is true; a third one
    // with it unmuted makes it false.
    bool muted = !_runningAgentsInfo.isEmpty();
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        if (!info) {
            muted = false;
            break;
        }
        IO* agentOutput = info->definition().getIO(IOType::OUTPUT, outputName);
        if (agentOutput && !agentOutput->isMuted()) {
            muted = false;
            break;
        }
    }
    // The flag is written to the IO behind the port, not to the port itself.
    classIO->setisMuted(muted);
}

// --- Conflicts ----------------------------------------------------------------------------------

void SystemViewClassInstance::_recomputeConflicts()
{
    Q_ASSERT_X(_classObject, "_recomputeConflicts", "_classObject");
    Library* library = SystemDocumentHandler::instance()->library();
    Q_ASSERT_X(library, "_recomputeConflicts", "library");
    if (!_classObject || !library)
        return;
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        Q_ASSERT_X(info, "_recomputeConflicts", "runningAgent");
        if (!info)
            continue;
        // The temporary class lives for one pass of the loop. If the definition yields no class,
        // the conflict list stays empty and the agent's earlier conflicts are cleared.
        std::unique_ptr<Class> agentClass(library->createClassFromRuvideviDefinition(info->definitionJson(), false));
        QList<Conflict*> conflicts;
        if (agentClass)
            conflicts = _classObject->computeConflictsWith(agentClass.get());
        // The conflicts hold copies of what they need of the temporary class.
        agentClass.reset();
        if (conflicts.isEmpty())
            clearConflictsForAgent(info->agentUuid());
        else
            registerConflicts(info->agentUuid(), conflicts);
    }
}

void SystemViewClassInstance::clearConflictsForAgent(const QString& agentUuid)
{
    if (agentUuid.isEmpty() || _conflictsByAgent.isEmpty())
        return;
    // Deletes the conflicts, so pointers obtained from getConflictsForAgent() end here. An unknown
    // agent gives an empty list, and the signals still follow.
    qDeleteAll(_conflictsByAgent.take(agentUuid));
    Q_EMIT hasConflictsChanged();
    Q_EMIT agentsCountWithConflictsChanged();
}

void SystemViewClassInstance::registerConflicts(const QString& agentUuid, const QList<Conflict*>& conflicts)
{
    if (agentUuid.isEmpty())
        return;
    // The instance takes ownership of the new conflicts and deletes the agent's previous ones
    // first, so the list must not contain a conflict that is already registered. With an empty
    // uuid nothing is taken over.
    clearConflictsForAgent(agentUuid);
    if (conflicts.isEmpty())
        return;
    _conflictsByAgent.insert(agentUuid, conflicts);
    for (Conflict* conflict : conflicts) {
        auto* serviceConflict = qobject_cast<ServiceConflict*>(conflict);
        // Only a service that the agent has and the class lacks passes: no original but a
        // divergent one. It gets a row of its own among the services.
        if (!serviceConflict || serviceConflict->originalService() || !serviceConflict->divergentService())
            continue;
        Service* divergent = serviceConflict->divergentService();
        // If several agents have the same extra service, the first one registered supplies the row
        // and the others add none.
        if (getSystemViewService(divergent->name()))
            continue;
        // The conflict must give up the service: clearing conflicts deletes the conflict but
        // leaves the row, which still refers to the service.
        serviceConflict->setownsDivergentService(false);
        _services.appendRow(new SystemViewService(this, divergent, true, this));
    }
    Q_EMIT hasConflictsChanged();
    Q_EMIT agentsCountWithConflictsChanged();
}

QList<Conflict*> SystemViewClassInstance::getConflictsForAgent(const QString& agentUuid) const
{
    Q_ASSERT_X(!agentUuid.isEmpty(), "getConflictsForAgent", "!agentUuid.isEmpty()");
    return _conflictsByAgent.value(agentUuid);
}

QList<RunningAgentInfo*> SystemViewClassInstance::getAgentsWithConficts() const
{
    QList<RunningAgentInfo*> agents;
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        Q_ASSERT_X(info, "getAgentsWithConficts", "runningAgent");
        // Goes through the running agents in list order, so conflicts registered for an agent that
        // is not in the list are counted by agentsCountWithConflicts() but not returned here.
        if (info && _conflictsByAgent.contains(info->agentUuid()))
            agents.append(info);
    }
    return agents;
}

bool SystemViewClassInstance::hasConflictsForAgent(const QString& agentUuid, const QVariant& extraQmlFlag) const
{
    // The value is unused; passing a property as this argument makes a QML binding evaluate the
    // call again when that property changes.
    Q_UNUSED(extraQmlFlag);
    if (agentUuid.isEmpty())
        return false;
    const auto it = _conflictsByAgent.constFind(agentUuid);
    return it != _conflictsByAgent.constEnd() && !it->isEmpty();
}

bool SystemViewClassInstance::hasConflictingAgents() const
{
    for (RunningAgentInfo* info : _runningAgentsInfo.toList()) {
        // Looks at the kind of the running agent info, not at the registered conflicts, so it can
        // differ from hasConflicts().
        if (info && info->isConflictingAgentInfo())
            return true;
    }
    return false;
}

// --- Colour and icon ----------------------------------------------------------------------------

SystemDocumentColor::Value SystemViewClassInstance::_inheritedColor() const
{
    return _classObject ? _classObject->color() : SystemDocumentColor::GREY;
}

SystemDocumentIcon::Value SystemViewClassInstance::_inheritedIcon() const
{
    return _classObject ? _classObject->icon() : SystemDocumentIcon::ICON_CLASS;
}

SystemDocumentColor::Value SystemViewClassInstance::color() const
{
    return _colorIsExplicit ? _explicitColor : _inheritedColor();
}

void SystemViewClassInstance::setcolor(SystemDocumentColor::Value color)
{
    // _explicitColor keeps its last value after a reset and is GREY at first, so equality here
    // does not mean that the colour is already explicit.
    if (color != _explicitColor) {
        _explicitColor = color;
        _colorIsExplicit = true;
        Q_EMIT colorChanged();
        return;
    }
    if (_colorIsExplicit)
        return;
    // Setting GREY on a new instance comes here. The colour becomes explicit even if the class is
    // grey too, so later class colours no longer apply; the signal is sent only when the visible
    // colour differs.
    _colorIsExplicit = true;
    if (color != _inheritedColor())
        Q_EMIT colorChanged();
}

void SystemViewClassInstance::resetcolor()
{
    if (!_colorIsExplicit)
        return;
    // The stored colour is kept, which allows the comparison between what was shown and what the
    // class now gives.
    _colorIsExplicit = false;
    if (_explicitColor != _inheritedColor())
        Q_EMIT colorChanged();
}

SystemDocumentIcon::Value SystemViewClassInstance::icon() const
{
    return _iconIsExplicit ? _explicitIcon : _inheritedIcon();
}

void SystemViewClassInstance::seticon(SystemDocumentIcon::Value icon)
{
    if (icon != _explicitIcon) {
        _explicitIcon = icon;
        _iconIsExplicit = true;
        Q_EMIT iconChanged();
        return;
    }
    if (_iconIsExplicit)
        return;
    // Reached when the icon equals the stored one but was not in force, as with Value(0) on a new
    // instance or the same icon set again after a reset.
    _iconIsExplicit = true;
    if (icon != _inheritedIcon())
        Q_EMIT iconChanged();
}

void SystemViewClassInstance::reseticon()
{
    if (!_iconIsExplicit)
        return;
    // From here icon() follows the class again, or gives ICON_CLASS without one; receivers are
    // told only if that changes the icon shown.
    _iconIsExplicit = false;
    if (_explicitIcon != _inheritedIcon())
        Q_EMIT iconChanged();
}
