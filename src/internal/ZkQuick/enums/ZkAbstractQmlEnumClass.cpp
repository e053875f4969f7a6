#include "ZkAbstractQmlEnumClass.h"

#include "ZkQuickGeneral.h"

#include <atomic>

ZkAbstractQmlEnumClass::ZkAbstractQmlEnumClass(QObject* parent)
    : QObject(parent)
{
    // No QML engine may ever delete a wrapper: they are process-wide singletons.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

int ZkAbstractQmlEnumClass::cachedEnumeratorIndex()
{
    // "Value" is the only enumerator of every wrapper class, so its index is the same in all of
    // them: look it up once. A class that breaks that rule (no "Value") must not spoil the cache
    // for the others, hence only a found index is kept, and the enumerator itself is checked.
    static std::atomic<int> enumIndex{-1};
    int index = enumIndex.load(std::memory_order_relaxed);
    if (index < 0) {
        index = getEnumeratorIndex();
        if (index < 0) {
            return -1;
        }
        enumIndex.store(index, std::memory_order_relaxed);
    }
    return getEnumerator(index).isValid() ? index : -1;
}

QString ZkAbstractQmlEnumClass::enumToString(int value)
{
    return enumToKey(value);
}

QString ZkAbstractQmlEnumClass::enumToKey(int value)
{
    const int index = getEnumeratorIndex();
    if (index < 0) {
        return {};
    }
    const char* key = getEnumerator(index).valueToKey(value);
    return key ? QString::fromLatin1(key) : QString();
}

int ZkAbstractQmlEnumClass::enumFromKey(const QString& key, bool* ok)
{
    if (ok) {
        *ok = false;
    }
    const int index = cachedEnumeratorIndex();
    if (index < 0) {
        return -1;
    }
    bool found = false;
    const QByteArray latin1 = key.toLatin1();
    const int value = getEnumerator(index).keyToValue(latin1.constData(), &found);
    if (found) {
        if (ok) {
            *ok = true;
        }
        return value;
    }
    if (ZkQuickGeneral().isWarningEnabled()) {
        const QMetaObject* meta = metaObject();
        qCWarning(ZkQuickGeneral) << (meta ? meta->className() : "ZkAbstractQmlEnumClass")
                                  << "::enumFromKey warning: key '" << key << "' does not exist";
    }
    return -1;
}

int ZkAbstractQmlEnumClass::enumFromString(const QString& stringValue, bool* ok)
{
    if (ok) {
        *ok = false;
    }
    const int index = cachedEnumeratorIndex();
    if (index < 0) {
        return -1;
    }
    const QMetaEnum metaEnum = getEnumerator(index);
    int result = -1;
    bool matched = false;
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        const int value = metaEnum.value(i);
        if (enumToString(value) == stringValue) {
            result = value;
            matched = true;
        }
    }
    if (ok) {
        *ok = matched;
    }
    return result;
}

QStringList ZkAbstractQmlEnumClass::allKeys()
{
    QStringList keys;
    const int index = cachedEnumeratorIndex();
    if (index < 0) {
        return keys;
    }
    const QMetaEnum metaEnum = getEnumerator(index);
    keys.reserve(metaEnum.keyCount());
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        keys.append(QString::fromLatin1(metaEnum.key(i)));
    }
    return keys;
}

QStringList ZkAbstractQmlEnumClass::allValuesAsString()
{
    QStringList strings;
    const int index = cachedEnumeratorIndex();
    if (index < 0) {
        return strings;
    }
    const QMetaEnum metaEnum = getEnumerator(index);
    strings.reserve(metaEnum.keyCount());
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        strings.append(enumToString(metaEnum.value(i)));
    }
    return strings;
}
