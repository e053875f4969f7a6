#include "base/ZkEnumListItemData.h"

#include <QJSEngine>

ZkEnumListItemData::ZkEnumListItemData(const QString& key, int value, const QString& name, QObject* parent)
    : QObject(parent)
    , _key(key)
    , _value(value)
    , _name(name)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}
