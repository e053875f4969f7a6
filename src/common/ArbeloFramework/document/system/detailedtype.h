#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include "document/jsondocumenterror.h"
#include "enums/ZkAbstractQmlEnumClass.h"
#include "global/ioenums.h"
#include "properties/ZkPropertyHelpers.h"

// Kind of specification of a detailed type.
class DetailedTypeCategory : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        CUSTOM = 0,
        JSON = 1,
        PROTOBUF = 2,
        ZEROMQ = 3,
        XML = 4,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(DetailedTypeCategory)

public Q_SLOTS:
    static QList<DetailedTypeCategory::Value> allValues();
    QString enumToString(int value) override;
};

// A named data-type specification (a JSON schema, a message definition...) refining a value type;
// IOs refer to it by uuid. Its fully qualified name joins the value type's key (unless UNKNOWN),
// the category's key (unless CUSTOM) and the short name with "::".
class DetailedType : public QObject
{
    Q_OBJECT
    ZK_QML_PROPERTY(QString, uuid)
    ZK_QML_PROPERTY(IOValueType::Value, ioValueType)
    ZK_QML_PROPERTY(DetailedTypeCategory::Value, category)
    ZK_QML_PROPERTY(QString, name)
    ZK_QML_CUSTOM_PROPERTY(QString, specification)

public:
    static const QString JSON_KEY_UUID;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_SPECIFICATION;
    static const QString TYPE_NAME_SEPARATOR;

    // An empty uuid is replaced by a new random one.
    explicit DetailedType(const QString& uuid = QString(), QObject* parent = nullptr);

    // Sets value type, category and name from a fully qualified name.
    void loadFullName(const QString& fullName);
    QString fullyQualifiedName() const;

    QJsonObject exportToJson() const;
    // A new detailed type owned by the caller, or null when the uuid or the name is missing.
    static DetailedType* fromJson(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path);

    // Same fully qualified name and same specification as plain text (uuids are not compared).
    static bool areSame(DetailedType* typeA, DetailedType* typeB);
    static bool areSame(DetailedType* existingDetailedType, const QJsonObject& json);
    static bool haveSameSpecification(DetailedType* existingDetailedType, const QJsonObject& json);

Q_SIGNALS:
    // The specification changed (what IOs referring to the type compare).
    void propertyChanged();
};
