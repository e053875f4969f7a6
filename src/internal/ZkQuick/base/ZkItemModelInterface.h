#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

// Item API shared by the toolkit's list models and proxies. Pure interface: no state and no
// virtual destructor, so an object is never deleted through it. Models that implement it answer
// qobject_cast / qt_metacast to "ZkItemModelInterface"; code that holds a plain item model finds
// it with dynamic_cast.
class ZkItemModelInterface
{
public:
    static constexpr const char* ItemDateRoleName_QtObject = "QtObject";
    static constexpr const char* ItemDateRoleName_qtObject = "qtObject";

    virtual qsizetype count() const = 0;
    virtual qsizetype size() const = 0;
    virtual bool isEmpty() const = 0;
    virtual QList<QObject*> toQObjectList() const = 0;
    virtual QObject* get(qsizetype index) const = 0;
    virtual bool contains(QObject* item) const = 0;
    virtual qsizetype indexOf(QObject* item) const = 0;
    virtual QList<QVariant> toVariantList() const = 0;

protected:
    ~ZkItemModelInterface() = default;
};

#define ZkItemModelInterface_iid "ZkItemModelInterface"
Q_DECLARE_INTERFACE(ZkItemModelInterface, ZkItemModelInterface_iid)

// Reads the item object that a toolkit model stores in a row: a stored QObject pointer as is,
// any other value through the metatype conversion (null when it cannot be converted).
inline QObject* zkItemFromVariant(const QVariant& value)
{
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return *reinterpret_cast<QObject* const*>(value.constData());
    if (value.canConvert<QObject*>())
        return value.value<QObject*>();
    return nullptr;
}
