/*
 * Turns a timeline effect into a link made or removed in the current system view, and provides a
 * proxy model that hides one chosen instance from a list. An effect holds each end twice, as a
 * name and as a pointer: the names come from JSON or from the given objects, while the label and
 * the execution depend on the pointers. Until all four pointers are set, apply() does nothing.
 * Once they are, apply() emits a signal and _createMapping() does the work on the document.
 */
#include "eventstimeline/mappingeffect.h"

#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "eventstimeline/timelinejson.h"

// Stores names only, so the effect stays unbound until the four pointers are set. The fields are
// written directly, before _init() connects the handlers.
MappingEffect::MappingEffect(const QString& agentName, const QString& inputName, const QString& otherAgentName,
                             const QString& otherOutputName, bool on, QObject* parent)
    : Effect(parent)
{
    _agentName = agentName;
    _inputName = inputName;
    _otherAgentName = otherAgentName;
    _otherOutputName = otherOutputName;
    _on = on;
    _init();
}

// Delegating first stores the names and connects the handlers, so the setters below run with the
// label handler already in place. A null argument gives an empty name and leaves the effect
// incomplete.
MappingEffect::MappingEffect(SystemViewClassInstance* instance, SystemViewBaseIO* input,
                             SystemViewClassInstance* otherInstance, SystemViewBaseIO* otherOutput, bool on,
                             QObject* parent)
    : MappingEffect(instance ? instance->name() : QString(), input ? input->name() : QString(),
                    otherInstance ? otherInstance->name() : QString(), otherOutput ? otherOutput->name() : QString(),
                    on, parent)
{
    setinstance(instance);
    setinput(input);
    setotherInstance(otherInstance);
    setotherOutput(otherOutput);
}

void MappingEffect::_init()
{
    settype(EffectType::MAPPING);
    connect(this, &MappingEffect::instanceChanged, this, &MappingEffect::_updateShortLabel);
    connect(this, &MappingEffect::inputChanged, this, &MappingEffect::_updateShortLabel);
    connect(this, &MappingEffect::otherInstanceChanged, this, &MappingEffect::_updateShortLabel);
    connect(this, &MappingEffect::otherOutputChanged, this, &MappingEffect::_updateShortLabel);
    connect(this, &MappingEffect::onChanged, this, &MappingEffect::_updateShortLabel);
    connect(this, &MappingEffect::createMappingRequest, this, &MappingEffect::_createMapping);
    // The connections cover later changes only, so the first label is set by hand.
    _updateShortLabel();
}

void MappingEffect::_updateShortLabel()
{
    if (!_instance || !_input || !_otherInstance || !_otherOutput) {
        _setLabel(false, {});
        return;
    }
    // The source comes first although the fields start with the target: output "out" of "A" to
    // input "in" of "B" reads "A.out => B.in", or "A.out =/=> B.in" when the effect removes the
    // link. The multi-argument arg() substitutes in one pass, so a name that contains "%1" stays
    // as it is.
    _setLabel(true, tr("%1.%2 %3 %4.%5")
                        .arg(_otherInstance->name(), _otherOutput->name(),
                             _on ? QStringLiteral("=>") : QStringLiteral("=/=>"), _instance->name(), _input->name()));
}

// Missing keys give empty names, and a missing "on" gives false, which means removal. The result
// has names but no pointers.
MappingEffect* MappingEffect::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    auto* effect = new MappingEffect(
        json.value(QStringLiteral("agent")).toString(), json.value(QStringLiteral("input")).toString(),
        json.value(QStringLiteral("otherAgent")).toString(), json.value(QStringLiteral("otherOutput")).toString(),
        json.value(QStringLiteral("on")).toBool(false));
    effect->setorder(TimelineJson::integer(json.value(QStringLiteral("order")), 0));
    return effect;
}

QJsonObject MappingEffect::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), timelineEnumKey<EffectType>(EffectType::MAPPING));
    json.insert(QStringLiteral("order"), order());
    // The live object's name wins, so a rename is saved. An end that isn't bound writes back its
    // stored name, so loading and saving without binding loses nothing.
    json.insert(QStringLiteral("agent"), _instance ? _instance->name() : _agentName);
    json.insert(QStringLiteral("input"), _input ? _input->name() : _inputName);
    json.insert(QStringLiteral("otherAgent"), _otherInstance ? _otherInstance->name() : _otherAgentName);
    json.insert(QStringLiteral("otherOutput"), _otherOutput ? _otherOutput->name() : _otherOutputName);
    json.insert(QStringLiteral("on"), _on);
    return json;
}

void MappingEffect::apply()
{
    if (!_instance || !_input || !_otherInstance || !_otherOutput) {
        return;
    }
    Q_EMIT createMappingRequest(_on);
}

// The link is made or removed as the user's own link would be: a created link is connected
// (its mapping reaches the running agents) and the document records the change, which is not
// undoable.
void MappingEffect::_createMapping(bool map)
{
    // Checked again after apply(), because a queued signal arrives later and the ends may have
    // changed in between.
    if (!_instance || !_input || !_otherInstance || !_otherOutput) {
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = handler ? handler->currentSystemView() : nullptr;
    if (!view) {
        return;
    }
    if (map) {
        // Both ends must be agents, and the view must accept the link. Otherwise the effect ends
        // here and the document isn't marked as changed.
        if (!view->canCreateLink(_otherInstance, _otherOutput, _instance, _input) || !_otherInstance->isAgent()
            || !_instance->isAgent()) {
            return;
        }
        if (view->createLink(_otherInstance, _otherOutput, _instance, _input)) {
            handler->sethasNonUndoableChanges(true);
        }
        return;
    }
    // Removing a link that doesn't exist changes nothing and leaves the document unmarked.
    if (SystemViewLink* link = view->getLink(_otherInstance, _otherOutput, _instance, _input)) {
        view->_deleteLink(link);
        handler->sethasNonUndoableChanges(true);
    }
}

MappingEffectAgentSortFilter::MappingEffectAgentSortFilter(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

void MappingEffectAgentSortFilter::setinstanceToFilter(SystemViewClassInstance* value)
{
    if (_instanceToFilter == value) {
        return;
    }
    // The old instance is untracked before the pointer is overwritten, since afterwards it could
    // no longer be reached. SLOT() looks the slot up by its text at run time, so renaming the slot
    // means changing both strings.
    zkPropertyUntrack(this, _instanceToFilter, SLOT(_oninstanceToFilterDestroyed(QObject*)));
    _instanceToFilter = value;
    zkPropertyTrack(this, _instanceToFilter, SLOT(_oninstanceToFilterDestroyed(QObject*)));
    invalidateFilter();
    Q_EMIT instanceToFilterChanged();
}

// Compares object identity, not names: another instance with the same name stays in the list. With
// no instance chosen, every row passes.
bool MappingEffectAgentSortFilter::filterAccepts(QObject* item, int) const
{
    return !_instanceToFilter || item != _instanceToFilter;
}
