#include "document/system/io.h"

#include "document/system/systemviewbaseio.h"
#include "global/arbeloutils.h"

const QString IO::JSON_KEY_NAME = QStringLiteral("name");
const QString IO::JSON_KEY_TYPE = QStringLiteral("type");
const QString IO::DEFAULT_INPUT_NAME = QStringLiteral("new_input");
const QString IO::DEFAULT_OUTPUT_NAME = QStringLiteral("new_output");
const QString IO::DEFAULT_ATTRIBUTE_NAME = QStringLiteral("new_attribute");

void IO::_bindView(SystemViewIO* view)
{
    _views.bind(view);
}

void IO::_unbindView(SystemViewIO* view)
{
    _views.unbind(view);
}

IO::IO(IOType::Value type, const QString& name, IOValueType::Value valueType, QObject* parent)
    : DocumentSectionBlock(parent)
    , _type(type)
    , _valueType(valueType)
{
    setname(name);
    setsection(sectionOfKind(type));
    connect(this, &IO::nameChanged, this, &IO::recomputeConflicts);
    connect(this, &IO::typeChanged, this, &IO::recomputeConflicts);
    connect(this, &IO::valueTypeChanged, this, &IO::recomputeConflicts);
    connect(this, &IO::detailedTypeChanged, this, &IO::recomputeConflicts);
}

IO::~IO()
{
    // Each view leaves the list before it is told (a call may unbind or delete others).
    _views.unbindAll([](SystemViewIO* view) { view->_onIODestroyed(); });
    // Only a private detailed type dies with the IO; a shared one stays with the library.
    if (_detailedType) {
        DetailedType* detailedType = _detailedType;
        const bool owned = _ownsDetailedType;
        disconnect(detailedType, nullptr, this, nullptr);
        _detailedType = nullptr;
        _ownsDetailedType = false;
        if (owned)
            delete detailedType;
    }
}

QString IO::cleanName(const QString& name)
{
    return ArbeloUtils::cleanIOName(name);
}

QString IO::sectionOfKind(IOType::Value type)
{
    switch (type) {
    case IOType::INPUT:
        return QStringLiteral("inputs");
    case IOType::OUTPUT:
        return QStringLiteral("outputs");
    case IOType::ATTRIBUTE:
        return QStringLiteral("attributes");
    }
    return {};
}

void IO::setname(const QString& name)
{
    const QString cleaned = cleanName(name);
    if (cleaned == _name)
        return;
    _name = cleaned;
    Q_EMIT nameChanged();
    _views.tell([](SystemViewIO* view) { Q_EMIT view->nameChanged(); });
}

void IO::setvalueType(IOValueType::Value value)
{
    if (value == _valueType)
        return;
    _valueType = value;
    Q_EMIT valueTypeChanged();
    _views.tell([](SystemViewIO* view) { view->_onIOValueTypeChanged(); });
}

void IO::setdetailedTypeUuid(const QString& uuid)
{
    if (uuid == _detailedTypeUuid)
        return;
    _detailedTypeUuid = uuid;
    Q_EMIT detailedTypeUuidChanged();
}

void IO::_releaseDetailedType()
{
    if (!_detailedType)
        return;
    DetailedType* old = _detailedType;
    const bool owned = _ownsDetailedType;
    disconnect(old, &QObject::destroyed, this, &IO::_ondetailedTypeDestroyed);
    disconnect(old, &DetailedType::propertyChanged, this, &IO::recomputeConflicts);
    _detailedType = nullptr;
    _ownsDetailedType = false;
    if (owned)
        delete old;
}

void IO::setdetailedType(DetailedType* detailedType, bool takeOwnership)
{
    if (detailedType == _detailedType) {
        if (detailedType)
            _ownsDetailedType = takeOwnership;
        return;
    }
    _releaseDetailedType();
    _detailedType = detailedType;
    _ownsDetailedType = detailedType && takeOwnership;
    if (_detailedType) {
        connect(_detailedType, &QObject::destroyed, this, &IO::_ondetailedTypeDestroyed);
        connect(_detailedType, &DetailedType::propertyChanged, this, &IO::recomputeConflicts);
    }
    Q_EMIT detailedTypeChanged();
}

void IO::resetDetailedType()
{
    if (_detailedType) {
        _releaseDetailedType();
        Q_EMIT detailedTypeChanged();
    }
    setdetailedTypeUuid(QString());
}

void IO::_ondetailedTypeDestroyed(QObject*)
{
    _detailedType = nullptr;
    _ownsDetailedType = false;
    Q_EMIT detailedTypeChanged();
}

void IO::setisMuted(bool muted)
{
    if (muted == _isMuted)
        return;
    _isMuted = muted;
    Q_EMIT isMutedChanged();
    _views.tell([](SystemViewIO* view) { Q_EMIT view->isMutedChanged(); });
}

QJsonObject IO::exportToJsonObject() const
{
    QJsonObject json;
    json.insert(JSON_KEY_NAME, _name);
    json.insert(JSON_KEY_TYPE, IOValueType::instance()->enumToString(_valueType));
    _customExportToJsonObject(json);
    return json;
}

QHash<QString, QString> IO::exportToCodeGen() const
{
    QHash<QString, QString> dict;
    dict.insert(QStringLiteral("name"), _name);
    dict.insert(QStringLiteral("type"), IOValueType::instance()->enumToString(_valueType));
    if (_detailedType) {
        dict.insert(QStringLiteral("detailedTypeFullName"), _detailedType->fullyQualifiedName());
        dict.insert(QStringLiteral("detailedTypeName"), _detailedType->name());
        dict.insert(QStringLiteral("detailedTypeCategory"),
                    DetailedTypeCategory::instance()->enumToKey(_detailedType->category()));
        dict.insert(QStringLiteral("detailedTypeSpecification"),
                    ArbeloUtils::cSafeStringFromRichText(_detailedType->specification()));
    }
    _customExportToCodeGen(dict);
    return dict;
}

void IO::_customExportToJsonObject(QJsonObject&) const {}
void IO::_customExportToCodeGen(QHash<QString, QString>&) const {}
