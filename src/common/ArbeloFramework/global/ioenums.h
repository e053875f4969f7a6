#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "enums/ZkAbstractQmlEnumClass.h"
#include "ruvidevi.h"

// Kind of an IO; the numbers are those of the agent-network library's IO kinds.
class IOType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        INPUT = 1,
        OUTPUT = 2,
        ATTRIBUTE = 3,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(IOType)

public Q_SLOTS:
    static QList<IOType::Value> allValues() { return zkQmlEnumAllValues<IOType>(); }
};

// Kind of constraint that a class IO may carry on its values.
class IOConstraintType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        NONE = 0,
        MIN = 1,
        MAX = 2,
        RANGE = 3,
        REGEXP = 4,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(IOConstraintType)

public Q_SLOTS:
    static QList<IOConstraintType::Value> allValues() { return zkQmlEnumAllValues<IOConstraintType>(); }
};

// Value type of an IO: the agent-network library's value types (0 to 6, same numbers) and three
// kinds that exist only in the editor (trigger ports and the two kinds of wildcard IOs).
class IOValueType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        TRIGGER = -3,
        WILDCARD = -2,
        WILDCARD_SINGLE_MAPPING = -1,
        UNKNOWN = 0,
        INTEGER = 1,
        DOUBLE = 2,
        STRING = 3,
        BOOL = 4,
        IMPULSION = 5,
        DATA = 6,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(IOValueType)

public:
    Q_INVOKABLE QString tooltipLabel(int value) const;

    // The value named by the text (exact key); UNKNOWN for any other text. QML reaches the
    // base's enumFromString slot instead.
    static IOValueType::Value enumFromString(const QString& text);
    // enumFromString, with the editor-only kinds as OMB_UNKNOWN_T.
    static omb_io_value_type_t c_enumFromString(const QString& text);
    // The library's value type; the editor-only kinds give OMB_UNKNOWN_T.
    static omb_io_value_type_t toC_enum(IOValueType::Value value);

    // Value types offered for a class IO of the given kind and for a service argument.
    static QList<int> typesForClassIO(IOType::Value ioType);
    static QList<int> typesForClassServiceArgument();
    static QStringList typesForClassIOAsStrings(IOType::Value ioType);
    static QStringList typesForClassServiceArgumentAsStrings();

    // The enumerator's name ("INTEGER"...), "UNKNOWN" for a value that has none. Any thread.
    static QString keyOf(int value);

    // The value converted to the form an IO of the value type stores, with the agent network's
    // rules; ok (may be null) tells whether the value can be stored. A refused value gives an
    // invalid QVariant and is logged. Keeps no state: any thread.
    static QVariant convertQVariantToType(const QVariant& value, IOValueType::Value type, bool* ok = nullptr);

public Q_SLOTS:
    QString enumToString(int value) override;
    static QList<IOValueType::Value> allValues() { return zkQmlEnumAllValues<IOValueType>(); }
};
