/*
 * Keeps the value, timestamp and link counts of the ports of system views and announces their
 * changes. A value passed to write, directly or through writeInUIThread, is converted, stored with
 * its timestamp, then announced by emitWrittenSignal to a hook for derived classes, to the
 * receivers of written and to the link ends, in that order. The base class reads name and value
 * type through virtual methods: a trigger answers with constants, a SystemViewIO with its bound IO
 * or else its own fields. A wildcard keeps a resolved value type beside the declared one.
 */
#include "document/system/systemviewbaseio.h"

#include <QPointer>

#include <QJSEngine>
#include <QtDebug>

#include <cstring>

#include "document/system/io.h"
#include "global/arbeloutils.h"

const QString SystemViewBaseIO::JSON_KEY_NAME = QStringLiteral("name");
const QString SystemViewBaseIO::JSON_KEY_TYPE = QStringLiteral("type");
const QString SystemViewTriggerIO::SYSTEMVIEWTRIGGERIO_INPUT_NAME = QStringLiteral("TRIGGER_IN");
const QString SystemViewTriggerIO::SYSTEMVIEWTRIGGERIO_OUTPUT_NAME = QStringLiteral("TRIGGER_OUT");

// --- Base ---------------------------------------------------------------------------------------

SystemViewBaseIO::SystemViewBaseIO(QObject* parent)
    : QObject(parent)
{
    // The QML engine never destroys an object that has a parent (an instance holds its IOs so):
    // only a free IO needs to be marked as the C++ side's, which costs it a record of its own.
    if (!parent)
        QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    connect(this, &SystemViewBaseIO::writeInUIThread, this, &SystemViewBaseIO::write);
}

SystemViewBaseIO::~SystemViewBaseIO()
{
    // The derived parts are already destroyed here, so nothing reached from this call may use
    // name(), valueType() or the other pure virtual methods.
    _linkEnds.ownerDestroyed();
}

void SystemViewBaseIO::_emitResolvedValueTypeChanged()
{
    Q_EMIT resolvedValueTypeChanged();
    _linkEnds.resolvedValueTypeChanged();
}

QJsonObject SystemViewBaseIO::exportToJson() const
{
    // Exports the declared value type, not the resolved one: a wildcard linked to an integer is
    // still written as a wildcard.
    return {{JSON_KEY_NAME, name()}, {JSON_KEY_TYPE, IOValueType::keyOf(valueType())}};
}

void SystemViewBaseIO::setcurrentValue(const QVariant& value)
{
    // The types are compared as well because QVariant's == converts between numeric types: int 1
    // equals double 1.0, and that change of type would otherwise be dropped.
    if (value.metaType() == _currentValue.metaType() && value == _currentValue)
        return;
    _currentValue = value;
    Q_EMIT currentValueChanged();
}

void SystemViewBaseIO::setcurrentTimestamp(qint64 timestamp)
{
    if (timestamp != _currentTimestamp)
        _storeTimestamp(timestamp);
}

void SystemViewBaseIO::_storeTimestamp(qint64 timestamp)
{
    // Read before the store, to detect a crossing of the marker: going from NO_TIMESTAMP to 500
    // emits both signals, from 500 to 600 only currentTimestampChanged.
    const bool hadTimestamp = hasOmbTimestamp();
    _currentTimestamp = timestamp;
    Q_EMIT currentTimestampChanged();
    if (hadTimestamp != hasOmbTimestamp())
        Q_EMIT hasOmbTimestampChanged();
}

void SystemViewBaseIO::write(const QVariant& value, qint64 timestamp)
{
    bool ok = false;
    // The target is the declared value type, even for a wildcard whose resolved type differs.
    const QVariant converted = IOValueType::convertQVariantToType(value, valueType(), &ok);
    if (!ok)
        return;
    // Value and timestamp are both stored before written goes out, so its receivers see a matching
    // pair. A receiver of currentValueChanged still reads the previous timestamp. Writing an equal
    // value skips currentValueChanged but still reaches emitWrittenSignal.
    setcurrentValue(converted);
    if (timestamp != _currentTimestamp)
        _storeTimestamp(timestamp);
    emitWrittenSignal();
}

void SystemViewBaseIO::emitWrittenSignal()
{
    if (_writtenSignalBlocked)
        return;
    // A receiver may delete the IO.
    const QPointer<SystemViewBaseIO> self(this);
    // A count rather than a flag, since a receiver may write to this IO again: it goes 1, 2, 1, 0,
    // and the inner emission ending does not hide the outer one.
    ++_emittingWritten;
    _beforeWritten();
    if (self)
        Q_EMIT written();
    if (self)
        _linkEnds.written();
    // The counter is a member, so it may be touched only if the IO survived its receivers.
    if (self)
        --_emittingWritten;
}

void SystemViewBaseIO::incrementLinksCountAsSource()
{
    ++_linksCountAsSource;
    // The total of both directions decides: with one link already arriving, a first leaving link
    // makes 2 and hasLinks does not change.
    if (linksCount() == 1)
        _emitHasLinksChanged();
}

void SystemViewBaseIO::decrementLinksCountAsSource()
{
    Q_ASSERT_X(_linksCountAsSource > 0, "decrementLinksCountAsSource", "_linksCountAsSource > 0");
    // Q_ASSERT_X vanishes in release builds; there an unmatched decrement is ignored, and the
    // count cannot go negative and upset the tests for 0 and 1.
    if (_linksCountAsSource <= 0)
        return;
    --_linksCountAsSource;
    if (linksCount() == 0)
        _emitHasLinksChanged();
}

void SystemViewBaseIO::incrementLinksCountAsDestination()
{
    ++_linksCountAsDestination;
    if (linksCount() == 1)
        _emitHasLinksChanged();
}

void SystemViewBaseIO::decrementLinksCountAsDestination()
{
    Q_ASSERT_X(_linksCountAsDestination > 0, "decrementLinksCountAsDestination", "_linksCountAsDestination > 0");
    if (_linksCountAsDestination <= 0)
        return;
    --_linksCountAsDestination;
    if (linksCount() == 0)
        _emitHasLinksChanged();
}

void SystemViewBaseIO::_emitHasLinksChanged()
{
    _beforeHasLinksChanged();
    Q_EMIT hasLinksChanged();
}

QString SystemViewBaseIO::cleanName(const QString& name)
{
    return ArbeloUtils::cleanIOName(name);
}

QVariant SystemViewBaseIO::ioValueToQVariant(omb_io_value_type_t type, const void* value, size_t size)
{
    switch (type) {
    case OMB_INTEGER_T: {
        if (!value)
            return {};
        qint32 number = 0;
        // Copied bytewise because the raw pointer need not be aligned for the number's type.
        std::memcpy(&number, value, sizeof(number));
        return QVariant(int(number));
    }
    case OMB_DOUBLE_T: {
        if (!value)
            return {};
        double number = 0;
        std::memcpy(&number, value, sizeof(number));
        return QVariant(number);
    }
    case OMB_STRING_T:
        // Reads up to the terminating zero and ignores size. A null pointer gives a QVariant
        // holding a null string, whereas for numbers and booleans it gives an invalid QVariant.
        return value ? QString::fromUtf8(static_cast<const char*>(value)) : QString();
    case OMB_BOOL_T:
        if (!value)
            return {};
        return QVariant(*static_cast<const unsigned char*>(value) != 0);
    case OMB_DATA_T:
        if (!value)
            return QByteArray();
        // Makes a deep copy, so the result outlives the caller's buffer; zero bytes inside the
        // data are kept.
        return QByteArray(static_cast<const char*>(value), qsizetype(size));
    default:
        return {};
    }
}

// --- Triggers -----------------------------------------------------------------------------------

SystemViewTriggerIO::SystemViewTriggerIO(bool isInput, QObject* parent)
    : SystemViewBaseIO(parent)
    , _isInput(isInput)
{
}

QString SystemViewTriggerIO::name() const
{
    return _isInput ? SYSTEMVIEWTRIGGERIO_INPUT_NAME : SYSTEMVIEWTRIGGERIO_OUTPUT_NAME;
}

void SystemViewTriggerIO::setname(const QString& name)
{
    qWarning().noquote().nospace() << "Can not set the name of a SystemViewTriggerIO (value=" << name << ")";
}

void SystemViewTriggerIO::setvalueType(IOValueType::Value valueType)
{
    qWarning().noquote().nospace() << "Can not set value type of a SystemViewTriggerIO - value="
                                   << IOValueType::keyOf(valueType);
}

SystemViewIOSubType::Value SystemViewTriggerIO::subType() const
{
    return _isInput ? SystemViewIOSubType::TRIGGER_IN : SystemViewIOSubType::TRIGGER_OUT;
}

void SystemViewTriggerIO::incrementLinksToDescendantCount()
{
    // Only the step from 0 to 1 is announced, with the watcher told before the signal's receivers;
    // further links change nothing visible.
    if (++_linksToDescendantCount == 1) {
        _tell(Event::LinkedToDescendantChanged);
        Q_EMIT isLinkedToDescendantChanged();
    }
}

void SystemViewTriggerIO::decrementLinksToDescendantCount()
{
    Q_ASSERT_X(_linksToDescendantCount > 0, "decrementLinksToDescendantCount", "_linksToDescendantCount > 0");
    if (_linksToDescendantCount <= 0)
        return;
    if (--_linksToDescendantCount == 0) {
        _tell(Event::LinkedToDescendantChanged);
        Q_EMIT isLinkedToDescendantChanged();
    }
}

// --- Inputs, outputs and attributes -------------------------------------------------------------

SystemViewIO::SystemViewIO(IOType::Value type, const QString& name, IOValueType::Value valueType, bool isImplicit,
                           QObject* parent)
    : SystemViewBaseIO(parent)
    , _type(type)
    , _valueType(valueType)
    , _isImplicit(isImplicit)
{
    // No IO is bound yet, so this takes the stand-alone path and stores the cleaned name.
    setname(name);
}

SystemViewIO::SystemViewIO(IO* io, QObject* parent)
    : SystemViewBaseIO(parent)
    , _type(io ? io->type() : IOType::INPUT)
    , _valueType(IOValueType::UNKNOWN)
    , _isImplicit(false)
{
    Q_ASSERT_X(io, "SystemViewIO", "io");
    // With a null io this returns at once, leaving an unbound INPUT of value type UNKNOWN with an
    // empty name.
    setio(io);
}

SystemViewIO::~SystemViewIO()
{
    // The IO keeps this object among its views, linked through the neighbour pointers stored here,
    // so it has to leave while those members still exist.
    if (_io)
        _io->_unbindView(this);
}

QString SystemViewIO::name() const
{
    return _io ? _io->name() : _name;
}

void SystemViewIO::setname(const QString& name)
{
    if (_io) {
        qWarning() << "Can not set the name of a SystemViewIO attached to an IO";
        return;
    }
    // Cleaning comes before the comparison, so a name that cleans to the current one emits
    // nothing.
    const QString cleaned = ArbeloUtils::cleanIOName(name);
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
}

IOType::Value SystemViewIO::type() const
{
    return _io ? _io->type() : _type;
}

IOValueType::Value SystemViewIO::valueType() const
{
    return _io ? _io->valueType() : _valueType;
}

void SystemViewIO::setvalueType(IOValueType::Value valueType)
{
    _setvalueType(valueType, true);
}

// The flag exists for wildcards, whose resolved type is stored separately; for other IOs the
// resolved type is the value type, so both signals belong together.
void SystemViewIO::_setvalueType(IOValueType::Value valueType, bool emitResolvedValueTypeChanged)
{
    if (valueType == _valueType)
        return;
    _valueType = valueType;
    Q_EMIT valueTypeChanged();
    if (emitResolvedValueTypeChanged)
        _emitResolvedValueTypeChanged();
}

bool SystemViewIO::isMuted() const
{
    return _io && _io->isMuted();
}

SystemViewIOSubType::Value SystemViewIO::subType() const
{
    switch (type()) {
    case IOType::INPUT:
        return SystemViewIOSubType::INPUT;
    case IOType::OUTPUT:
        return SystemViewIOSubType::OUTPUT;
    default:
        return SystemViewIOSubType::UNKNOWN;
    }
}

void SystemViewIO::setio(IO* io)
{
    if (io == _io)
        return;
    // The old binding is dissolved first, since one pair of neighbour pointers can serve only one
    // IO's views at a time.
    if (_io)
        _io->_unbindView(this);
    _io = io;
    if (_io) {
        // The kind is copied so that it outlasts the binding; name and value type are not. A view
        // built on an OUTPUT and then unbound stays an OUTPUT, but with an empty name and value
        // type UNKNOWN.
        _type = _io->type();
        _io->_bindView(this);
    }
    _emitBindingChanged();
}

void SystemViewIO::setisInRunningInstance(bool value)
{
    if (value == _isInRunningInstance)
        return;
    _isInRunningInstance = value;
    Q_EMIT isInRunningInstanceChanged();
}

void SystemViewIO::_onIODestroyed()
{
    // Cleared before the signals go out, because their receivers call getters that would otherwise
    // follow the pointer into the dying IO.
    _io = nullptr;
    _emitBindingChanged();
}

void SystemViewIO::_onIOValueTypeChanged()
{
    Q_EMIT valueTypeChanged();
    _emitResolvedValueTypeChanged();
}

void SystemViewIO::_emitBindingChanged()
{
    // Emitted without comparing old and new, so receivers may be told of a property that kept its
    // value.
    Q_EMIT nameChanged();
    Q_EMIT typeChanged();
    Q_EMIT valueTypeChanged();
    _emitResolvedValueTypeChanged();
    Q_EMIT isMutedChanged();
}

// --- Wildcards ----------------------------------------------------------------------------------

SystemViewWildcardIO::SystemViewWildcardIO(IOType::Value type, const QString& name, IOValueType::Value valueType,
                                           QObject* parent)
    : SystemViewIO(type, name, valueType, false, parent)
    , _resolvedValueType(valueType)
{
    Q_ASSERT_X((valueType == IOValueType::WILDCARD) || (valueType == IOValueType::WILDCARD_SINGLE_MAPPING),
               "SystemViewWildcardIO",
               "(valueType == IOValueType::WILDCARD) || (valueType == IOValueType::WILDCARD_SINGLE_MAPPING)");
}

void SystemViewWildcardIO::setvalueType(IOValueType::Value valueType)
{
    // The resolved type stays as it was, hence no signal for it; setresolvedValueType or
    // resetResolvedValueType changes it later.
    _setvalueType(valueType, false);
}

void SystemViewWildcardIO::setresolvedValueType(IOValueType::Value valueType)
{
    if (valueType == _resolvedValueType)
        return;
    _resolvedValueType = valueType;
    _emitResolvedValueTypeChanged();
}

void SystemViewWildcardIO::resetResolvedValueType()
{
    // When a link goes away its count must be decremented before this call, otherwise the last
    // link still counts and the fallback is not taken. With links, the resolved type changes only
    // if a party asked here calls setresolvedValueType.
    if (linksCount() > 0) {
        Q_EMIT resolveWildcard();
        linkEnds().resolveWildcard();
    }
    else
        setresolvedValueType(valueType());
}
