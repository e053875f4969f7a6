/*
 * Decides whether the stored tests of an event currently hold, and turns those tests into JSON and
 * back. Loading picks a concrete condition from the "type" key and fills it with names alone; the
 * instance and output pointers stay null until something else sets them. Until then a condition
 * reports invalid, verifies as false and exports the names it was loaded with; once bound, the
 * label, the check and the export read the live objects instead. Changes to the properties a label
 * shows are connected to a rebuild, so label and validity move together. A proxy model at the end
 * lists agent instances by name.
 */
#include "eventstimeline/condition.h"

#include <QQmlEngine>

#include "eventstimeline/timelinejson.h"
#include "global/ioenums.h"

// --- Condition --------------------------------------------------------------------------------

Condition::Condition(QObject* parent)
    : QObject(parent)
{
    // VALUE is the default kind: ValueCondition keeps it, while AgentCondition replaces it. The
    // order stays -1 until a loader or another caller sets one.
    _type = ConditionType::VALUE;
    _order = -1;
    // Without this, the QML engine could take over an object that has no parent and delete it
    // while C++ still points to it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

QString Condition::INVALID_SHORT_LABEL()
{
    return tr("Unknown condition");
}

void Condition::_setLabel(bool valid, const QString& label)
{
    // The given label counts only when valid, so callers pass an empty one along with false.
    setisValid(valid);
    setshortLabel(valid ? label : INVALID_SHORT_LABEL());
}

// The loaders create the condition without a parent, so the caller has to own the result, and must
// check it for null first.
Condition* Condition::loadAnyFrom(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    if (!json.contains(QStringLiteral("type"))) {
        return nullptr;
    }
    switch (timelineEnumFromKey<ConditionType>(json.value(QStringLiteral("type")).toString())) {
    case ConditionType::VALUE:
        return ValueCondition::loadFrom(json, errors);
    case ConditionType::AGENT:
        return AgentCondition::loadFrom(json, errors);
    default:
        return nullptr;
    }
}

// --- Value condition --------------------------------------------------------------------------

ValueCondition::ValueCondition(const QString& agentName, const QString& outputName, const QString& outputValueType,
                               Operator::Value valueOperator, const QVariant& value, QObject* parent)
    : Condition(parent)
{
    _agentName = agentName;
    _outputName = outputName;
    _outputValueType = outputValueType;
    _valueOperator = valueOperator;
    _value = value;
    // The fields above are written without signals, hence the direct call at the end; later
    // changes arrive through these connections.
    connect(this, &ValueCondition::instanceChanged, this, &ValueCondition::_updateShortLabel);
    connect(this, &ValueCondition::outputChanged, this, &ValueCondition::_updateShortLabel);
    connect(this, &ValueCondition::valueOperatorChanged, this, &ValueCondition::_updateShortLabel);
    connect(this, &ValueCondition::valueChanged, this, &ValueCondition::_updateShortLabel);
    _updateShortLabel();
}

ValueCondition::ValueCondition(SystemViewClassInstance* instance, SystemViewBaseIO* output,
                               Operator::Value valueOperator, const QVariant& value, QObject* parent)
    : ValueCondition(instance ? instance->name() : QString(), output ? output->name() : QString(),
                     output ? timelineEnumKey<IOValueType>(output->valueType()) : QString(), valueOperator, value,
                     parent)
{
    // The delegated constructor has taken only names and made the connections, so these setters
    // can refresh the label. It turns valid once both pointers are set.
    setinstance(instance);
    setoutput(output);
}

// The symbols carry their own spaces, so a label can be joined directly. An unknown operator gives
// a null string.
QString ValueCondition::operatorSymbol(int valueOperator)
{
    switch (valueOperator) {
    case Operator::EQUAL:
        return QStringLiteral(" = ");
    case Operator::NOT_EQUAL:
        return QStringLiteral(" != ");
    case Operator::LESS:
        return QStringLiteral(" < ");
    case Operator::LESS_OR_EQUAL:
        return QStringLiteral(" <= ");
    case Operator::GREATER:
        return QStringLiteral(" > ");
    case Operator::GREATER_OR_EQUAL:
        return QStringLiteral(" >= ");
    default:
        return {};
    }
}

void ValueCondition::_updateShortLabel()
{
    if (!_instance || !_output) {
        _setLabel(false, {});
        return;
    }
    // For an instance "pump", an output "level", GREATER_OR_EQUAL and 10 this gives "pump.level >=
    // 10"; an impulsion output stops at "pump.level".
    QString label = _instance->name() + QLatin1Char('.') + _output->name();
    if (_output->valueType() != IOValueType::IMPULSION) {
        label += operatorSymbol(_valueOperator) + _value.toString();
    }
    _setLabel(true, label);
}

namespace {

// Sign of the comparison of two values of one kind: -1, 0 or 1; `unordered` for NaN.
struct Comparison
{
    bool less = false;
    bool greater = false;
    bool equal = false;
};

template <typename T>
Comparison compareOrdered(const T& cur, const T& v)
{
    return {cur < v, cur > v, cur == v};
}

} // namespace

// Works in two steps: the switch on the type reduces both values to three flags, then the operator
// picks its answer from them. Both sides are first converted to the output's type, so the text
// "12" equals the integer 12. A failed numeric conversion gives 0, so "abc" compares as 0.
bool ValueCondition::compare(IOValueType::Value valueType, const QVariant& current, Operator::Value valueOperator,
                             const QVariant& value)
{
    Comparison c;
    switch (valueType) {
    case IOValueType::INTEGER:
        c = compareOrdered(current.toInt(), value.toInt());
        break;
    case IOValueType::DOUBLE: {
        const double cur = current.toDouble();
        const double v = value.toDouble();
        // Equality comes from zkPropertyEquals, so EQUAL and NOT_EQUAL follow that helper, while
        // the four ordering operators rest on plain < and >.
        c = {cur < v, cur > v, zkPropertyEquals(cur, v)};
        break;
    }
    case IOValueType::STRING:
        // Text order, sensitive to case and not numeric: "10" is less than "9".
        c = compareOrdered(current.toString(), value.toString());
        break;
    case IOValueType::BOOL:
        c = compareOrdered(current.toBool(), value.toBool());
        break;
    case IOValueType::DATA: {
        const QByteArray cur = current.toByteArray();
        // The stored side is hexadecimal text and the current side raw bytes, so the text is
        // decoded before the two can be compared. Bytes 01 FF sort before 02.
        const QByteArray v = TimelineJson::bytesOfHexText(value.toString());
        // QByteArray orders lexicographically by unsigned bytes, a proper prefix first.
        c = compareOrdered(cur, v);
        break;
    }
    // An impulsion output ends up here, for instance: NOT_EQUAL gives true and EQUAL false
    // whatever the two values are. That matches what the switch below would give with all three
    // flags false.
    default:
        // Values of other types never compare: only the negated operators hold.
        switch (valueOperator) {
        case Operator::NOT_EQUAL:
        case Operator::LESS_OR_EQUAL:
        case Operator::GREATER_OR_EQUAL:
            return true;
        default:
            return false;
        }
    }
    switch (valueOperator) {
    case Operator::EQUAL:
        return c.equal;
    case Operator::NOT_EQUAL:
        return !c.equal;
    case Operator::LESS:
        return c.less;
    case Operator::LESS_OR_EQUAL:
        // Negates the opposite flag, so a pair that is neither less nor greater satisfies both
        // this operator and GREATER_OR_EQUAL.
        return !c.greater;
    case Operator::GREATER:
        return c.greater;
    case Operator::GREATER_OR_EQUAL:
        return !c.less;
    default:
        return false;
    }
}

bool ValueCondition::verify() const
{
    // The range test relies on EQUAL being the lowest and GREATER_OR_EQUAL the highest operator.
    // One added outside that range would fail here even if compare handled it.
    if (!_instance || !_output || _valueOperator < Operator::EQUAL || _valueOperator > Operator::GREATER_OR_EQUAL) {
        return false;
    }
    return compare(_output->valueType(), _output->currentValue(), _valueOperator, _value);
}

ValueCondition* ValueCondition::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    // Read first because storedValue needs the type name to interpret the JSON value.
    const QString valueType = json.value(QStringLiteral("outputValueType")).toString();
    // Without an "operator" key the condition tests for equality.
    Operator::Value valueOperator = Operator::EQUAL;
    if (json.contains(QStringLiteral("operator"))) {
        valueOperator = Operator::Value(timelineEnumFromKey<Operator>(json.value(QStringLiteral("operator")).toString()));
    }
    auto* condition = new ValueCondition(json.value(QStringLiteral("agent")).toString(),
                                         json.value(QStringLiteral("output")).toString(), valueType, valueOperator,
                                         TimelineJson::storedValue(json.value(QStringLiteral("value")), valueType));
    condition->setorder(TimelineJson::integer(json.value(QStringLiteral("order")), 0));
    return condition;
}

// Each reference is resolved on its own: with only the instance bound, the agent name is the live
// one while the output name and type are those loaded. A renamed agent is thus saved under its new
// name.
QJsonObject ValueCondition::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), timelineEnumKey<ConditionType>(ConditionType::VALUE));
    json.insert(QStringLiteral("order"), order());
    json.insert(QStringLiteral("agent"), _instance ? _instance->name() : _agentName);
    json.insert(QStringLiteral("output"), _output ? _output->name() : _outputName);
    json.insert(QStringLiteral("operator"), timelineEnumKey<Operator>(_valueOperator));
    if (_output) {
        const QString valueType = timelineEnumKey<IOValueType>(_output->valueType());
        json.insert(QStringLiteral("outputValueType"), valueType);
        // The bound output's present type decides the JSON form, even if another type name was
        // loaded.
        json.insert(QStringLiteral("value"), TimelineJson::typedValue(_value, valueType));
    } else {
        // An unbound condition keeps what it was given.
        if (!_outputValueType.isEmpty()) {
            json.insert(QStringLiteral("outputValueType"), _outputValueType);
        }
        json.insert(QStringLiteral("value"), TimelineJson::storedValueToJson(_value, _outputValueType));
    }
    return json;
}

// --- Agent condition --------------------------------------------------------------------------

AgentCondition::AgentCondition(const QString& agentName, bool shallBeStarted, QObject* parent)
    : Condition(parent)
{
    _agentName = agentName;
    _shallBeStarted = shallBeStarted;
    settype(ConditionType::AGENT);
    connect(this, &AgentCondition::instanceChanged, this, &AgentCondition::_updateShortLabel);
    connect(this, &AgentCondition::shallBeStartedChanged, this, &AgentCondition::_updateShortLabel);
    _updateShortLabel();
}

AgentCondition::AgentCondition(SystemViewClassInstance* instance, bool shallBeStarted, QObject* parent)
    : AgentCondition(instance ? instance->name() : QString(), shallBeStarted, parent)
{
    setinstance(instance);
}

void AgentCondition::_updateShortLabel()
{
    if (!_instance) {
        _setLabel(false, {});
        return;
    }
    _setLabel(true, tr("%1 => %2").arg(_instance->name(), _shallBeStarted ? tr("ON") : tr("OFF")));
}

bool AgentCondition::verify() const
{
    // Unbound gives false whichever state is expected, so an agent that was not found does not
    // count as stopped. With shallBeStarted false, a bound instance passes when it is not running.
    if (!_instance) {
        return false;
    }
    return _instance->agentIsRunning() == _shallBeStarted;
}

AgentCondition* AgentCondition::loadFrom(const QJsonObject& json, QList<JsonDocumentError>&)
{
    // A missing or non-boolean "shallBeStarted" loads as false, which makes the condition expect a
    // stopped agent.
    auto* condition = new AgentCondition(json.value(QStringLiteral("agent")).toString(),
                                         json.value(QStringLiteral("shallBeStarted")).toBool(false));
    condition->setorder(TimelineJson::integer(json.value(QStringLiteral("order")), 0));
    return condition;
}

QJsonObject AgentCondition::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("type"), timelineEnumKey<ConditionType>(ConditionType::AGENT));
    json.insert(QStringLiteral("order"), order());
    json.insert(QStringLiteral("agent"), _instance ? _instance->name() : _agentName);
    json.insert(QStringLiteral("shallBeStarted"), _shallBeStarted);
    return json;
}

// --- Agent list -------------------------------------------------------------------------------

AgentInstanceSortFilter::AgentInstanceSortFilter(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

bool AgentInstanceSortFilter::filterAccepts(QObject* item, int) const
{
    // The cast gives null for a null item or an object of another class, so such rows are left
    // out.
    auto* instance = qobject_cast<SystemViewClassInstance*>(item);
    return instance && instance->isAgent();
}

// The row number breaks ties and keeps the order strict: "Pump" in row 2 and "pump" in row 5 have
// equal names, so row 2 stays ahead. Pairs that fail the cast are ordered by row as well.
bool AgentInstanceSortFilter::isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const
{
    auto* a = qobject_cast<SystemViewClassInstance*>(item1);
    auto* b = qobject_cast<SystemViewClassInstance*>(item2);
    if (a && b) {
        // Letter case does not count; names equal but for it keep the source's order.
        const int byName = a->name().compare(b->name(), Qt::CaseInsensitive);
        if (byName != 0) {
            return byName < 0;
        }
    }
    return sourceRow1 < sourceRow2;
}
