#include "document/system/detailedtype.h"

#include <QJSEngine>
#include <QUuid>
#include <memory>

#include "global/arbeloutils.h"

const QString DetailedType::JSON_KEY_UUID = QStringLiteral("uuid");
const QString DetailedType::JSON_KEY_NAME = QStringLiteral("name");
const QString DetailedType::JSON_KEY_SPECIFICATION = QStringLiteral("specification");
const QString DetailedType::TYPE_NAME_SEPARATOR = QStringLiteral("::");

QList<DetailedTypeCategory::Value> DetailedTypeCategory::allValues()
{
    return zkQmlEnumAllValues<DetailedTypeCategory>();
}

QString DetailedTypeCategory::enumToString(int value)
{
    switch (value) {
    case CUSTOM:
        return tr("Custom");
    case JSON:
        return tr("JSON");
    case PROTOBUF:
        return tr("Protobuf");
    case ZEROMQ:
        return tr("ZeroMQ");
    case XML:
        return tr("XML");
    default:
        return tr("Unknown");
    }
}

namespace {
// Drops the leading "::" pairs of a name.
QString dropLeadingSeparators(QString text)
{
    while (text.startsWith(DetailedType::TYPE_NAME_SEPARATOR))
        text.remove(0, DetailedType::TYPE_NAME_SEPARATOR.size());
    return text;
}
} // namespace

DetailedType::DetailedType(const QString& uuid, QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _uuid = uuid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : uuid;
    _ioValueType = IOValueType::UNKNOWN;
    _category = DetailedTypeCategory::CUSTOM;
}

void DetailedType::setspecification(const QString& value)
{
    if (value == _specification)
        return;
    _specification = value;
    Q_EMIT specificationChanged();
    Q_EMIT propertyChanged();
}

void DetailedType::loadFullName(const QString& fullName)
{
    IOValueType::Value valueType = IOValueType::UNKNOWN;
    DetailedTypeCategory::Value category = DetailedTypeCategory::CUSTOM;
    QString name = fullName;
    if (fullName.contains(TYPE_NAME_SEPARATOR)) {
        const QString rest = dropLeadingSeparators(fullName);
        name = rest;
        qsizetype i = rest.indexOf(TYPE_NAME_SEPARATOR);
        bool ok = false;
        // A rest without a further separator is a name, even when it spells a value-type key.
        if (i >= 0) {
            const int value = IOValueType::instance()->enumFromKey(rest.left(i), &ok);
            if (ok) {
                valueType = static_cast<IOValueType::Value>(value);
                name = rest.mid(i + TYPE_NAME_SEPARATOR.size());
            }
        }
        if (name.contains(TYPE_NAME_SEPARATOR)) {
            const QString trimmed = dropLeadingSeparators(name);
            const qsizetype j = trimmed.indexOf(TYPE_NAME_SEPARATOR);
            if (j >= 0) {
                const int value = DetailedTypeCategory::instance()->enumFromKey(trimmed.left(j), &ok);
                if (ok) {
                    category = static_cast<DetailedTypeCategory::Value>(value);
                    name = trimmed.mid(j + TYPE_NAME_SEPARATOR.size());
                }
            }
        }
    }
    setioValueType(valueType);
    setcategory(category);
    setname(name);
}

QString DetailedType::fullyQualifiedName() const
{
    QStringList parts;
    if (_ioValueType != IOValueType::UNKNOWN)
        parts.append(IOValueType::instance()->enumToKey(_ioValueType));
    if (_category != DetailedTypeCategory::CUSTOM)
        parts.append(DetailedTypeCategory::instance()->enumToKey(_category));
    parts.append(_name);
    return parts.join(TYPE_NAME_SEPARATOR);
}

QJsonObject DetailedType::exportToJson() const
{
    QJsonObject json;
    json.insert(JSON_KEY_UUID, _uuid);
    json.insert(JSON_KEY_NAME, fullyQualifiedName());
    json.insert(JSON_KEY_SPECIFICATION, _specification);
    return json;
}

DetailedType* DetailedType::fromJson(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    const QString uuid = json.value(JSON_KEY_UUID).toString();
    if (uuid.isEmpty()) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 can not be empty").arg(path, JSON_KEY_UUID));
        return nullptr;
    }
    const QString fullName = json.value(JSON_KEY_NAME).toString();
    if (fullName.isEmpty()) {
        if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 can not be empty").arg(path, JSON_KEY_NAME));
        return nullptr;
    }
    auto* detailedType = new DetailedType(uuid);
    detailedType->loadFullName(fullName);
    detailedType->setspecification(json.value(JSON_KEY_SPECIFICATION).toString());
    return detailedType;
}

bool DetailedType::areSame(DetailedType* typeA, DetailedType* typeB)
{
    Q_ASSERT(typeA && typeB);
    return typeA->fullyQualifiedName() == typeB->fullyQualifiedName()
           && ArbeloUtils::plainTextFromRichText(typeA->specification())
                  == ArbeloUtils::plainTextFromRichText(typeB->specification());
}

bool DetailedType::areSame(DetailedType* existingDetailedType, const QJsonObject& json)
{
    Q_ASSERT(existingDetailedType);
    std::unique_ptr<DetailedType> temporary(fromJson(json, nullptr, QString()));
    return temporary && areSame(existingDetailedType, temporary.get());
}

bool DetailedType::haveSameSpecification(DetailedType* existingDetailedType, const QJsonObject& json)
{
    Q_ASSERT(existingDetailedType);
    std::unique_ptr<DetailedType> temporary(fromJson(json, nullptr, QString()));
    return temporary
           && ArbeloUtils::plainTextFromRichText(existingDetailedType->specification())
                  == ArbeloUtils::plainTextFromRichText(temporary->specification());
}
