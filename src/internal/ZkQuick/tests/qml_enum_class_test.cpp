#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"

#include "enums/ZkAbstractQmlEnumClass.h"
#include "enums/ZkFillRule.h"

namespace {

// Keys A = 0, B = 5, C = 2, NEG = -1: declaration order differs from numeric order and -1 is a
// real value.
class KeyedTestEnum : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
public:
    enum Value { A = 0, B = 5, C = 2, NEG = -1 };
    Q_ENUM(Value)
    ZK_QML_ENUM_CLASS_BODY(KeyedTestEnum)
public Q_SLOTS:
    static QList<KeyedTestEnum::Value> allValues() { return zkQmlEnumAllValues<KeyedTestEnum>(); }
};

// Display strings differ from keys; two values share one display string.
class LabelledTestEnum : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
public:
    enum Value { FIRST = 10, SECOND = 20, THIRD = 30 };
    Q_ENUM(Value)
    ZK_QML_ENUM_CLASS_BODY(LabelledTestEnum)
public Q_SLOTS:
    static QList<LabelledTestEnum::Value> allValues() { return zkQmlEnumAllValues<LabelledTestEnum>(); }
    QString enumToString(int value) override
    {
        switch (value) {
        case FIRST:
            return QStringLiteral("First one");
        case SECOND:
        case THIRD:
            return QStringLiteral("Later");
        default:
            return {};
        }
    }
};

// Breaks the wrapper rule: no "Value" enumerator.
class NoValueTestEnum : public ZkAbstractQmlEnumClass
{
    Q_OBJECT
public:
    int getEnumeratorIndex() override { return staticMetaObject.indexOfEnumerator("Value"); }
    QMetaEnum getEnumerator(int index) override { return staticMetaObject.enumerator(index); }
};

} // namespace

TEST(QmlEnumClass, KeyConversionsBothWays)
{
    auto* e = KeyedTestEnum::instance();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e, KeyedTestEnum::instance());
    EXPECT_EQ(e, KeyedTestEnum::qmlSingleton(nullptr, nullptr));
    EXPECT_EQ(QJSEngine::objectOwnership(e), QJSEngine::CppOwnership);

    struct Case {
        const char* key;
        int value;
        bool ok;
    };
    const Case cases[] = {
        {"A", 0, true}, {"B", 5, true}, {"C", 2, true}, {"NEG", -1, true},
        {"b", -1, false}, // case-sensitive
        {"", -1, false},  {"D", -1, false},
    };
    for (const Case& c : cases) {
        ZkLogCapture log;
        bool ok = !c.ok;
        EXPECT_EQ(e->enumFromKey(QString::fromLatin1(c.key), &ok), c.value) << c.key;
        EXPECT_EQ(ok, c.ok) << c.key;
        EXPECT_EQ(log.count("enumFromKey warning: key", "zkquick.general"), c.ok ? 0 : 1) << c.key;
        if (c.ok) {
            EXPECT_EQ(e->enumToKey(c.value), QString::fromLatin1(c.key));
            EXPECT_EQ(e->enumToString(c.value), QString::fromLatin1(c.key));
        }
    }
    EXPECT_EQ(e->enumToKey(3), QString());
    EXPECT_EQ(e->enumToString(3), QString());

    EXPECT_EQ(e->allKeys(), (QStringList{"A", "B", "C", "NEG"}));
    EXPECT_EQ(e->allValuesAsString(), (QStringList{"A", "B", "C", "NEG"}));
    EXPECT_EQ(KeyedTestEnum::allValues(),
              (QList<KeyedTestEnum::Value>{KeyedTestEnum::A, KeyedTestEnum::B, KeyedTestEnum::C, KeyedTestEnum::NEG}));

    EXPECT_GE(KeyedTestEnum::staticMetaObject.indexOfMethod("allValues()"), 0);

    // A class that keeps the base enumToString matches keys.
    bool ok = false;
    EXPECT_EQ(e->enumFromString("C", &ok), 2);
    EXPECT_TRUE(ok);
}

TEST(QmlEnumClass, WarningNamesTheConcreteClass)
{
    ZkLogCapture log;
    EXPECT_EQ(KeyedTestEnum::instance()->enumFromKey("x"), -1);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries()[0].type, QtWarningMsg);
    EXPECT_EQ(log.entries()[0].text, "KeyedTestEnum ::enumFromKey warning: key ' \"x\" ' does not exist");
}

TEST(QmlEnumClass, DisplayStringsOfAnOverridingClass)
{
    auto* labelled = LabelledTestEnum::instance();
    EXPECT_EQ(labelled->allValuesAsString(), (QStringList{"First one", "Later", "Later"}));
    EXPECT_EQ(labelled->allStrings(), labelled->allValuesAsString());
    EXPECT_EQ(labelled->allKeys(), (QStringList{"FIRST", "SECOND", "THIRD"}));

    struct Case {
        const char* text;
        int value;
        bool ok;
    };
    const Case cases[] = {
        {"First one", 10, true},
        {"Later", 30, true}, // shared display string: the last value wins
        {"FIRST", -1, false}, // keys are not display strings here
        {"first one", -1, false},
    };
    for (const Case& c : cases) {
        ZkLogCapture log; // no message for an unknown display string
        bool ok = !c.ok;
        EXPECT_EQ(labelled->enumFromString(QString::fromLatin1(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_TRUE(log.entries().isEmpty());
    }

    // The cached enumerator index is shared, the enumerator is the called class's own.
    EXPECT_EQ(KeyedTestEnum::instance()->enumFromString("B"), 5);
    EXPECT_EQ(labelled->enumFromKey("SECOND"), 20);
    EXPECT_EQ(KeyedTestEnum::instance()->enumFromKey("C"), 2);

    // Reachable by name through the meta-object, as the enum list model looks it up.
    EXPECT_GE(LabelledTestEnum::staticMetaObject.indexOfMethod("enumToString(int)"), 0);
    QString viaMeta;
    ASSERT_TRUE(QMetaObject::invokeMethod(labelled, "enumToString", Q_RETURN_ARG(QString, viaMeta), Q_ARG(int, 10)));
    EXPECT_EQ(viaMeta, "First one");
}

TEST(QmlEnumClass, ClassWithoutValueEnumeratorFailsQuietly)
{
    NoValueTestEnum broken;
    ZkLogCapture log;
    bool ok = true;
    EXPECT_EQ(broken.enumFromKey("A", &ok), -1);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(broken.enumFromString("A", &ok), -1);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(broken.allKeys().isEmpty());
    EXPECT_TRUE(broken.allValuesAsString().isEmpty());
    EXPECT_EQ(broken.enumToKey(0), QString());
    EXPECT_TRUE(log.entries().isEmpty());
    // Other wrappers keep working afterwards.
    EXPECT_EQ(KeyedTestEnum::instance()->enumFromKey("B"), 5);
}

// After exit-time destruction QML gets null, native code the same address as before; both are told.
TEST(QmlEnumClass, DestroyedSingletonIsNotHandedToQml)
{
    ZkFillRule* const fillRule = ZkFillRule::instance();
    // Simulates exit-time destruction through the flag the destructor sets.
    ZkFillRule::getOrSetDestroyedFlag(true, true);
    {
        ZkLogCapture log;
        EXPECT_EQ(ZkFillRule::qmlSingleton(nullptr, nullptr), nullptr);
        EXPECT_EQ(ZkFillRule::instance(), fillRule);
        EXPECT_EQ(log.count({"Trying to access destroyed singleton", "ZkFillRule"}), 2);
    }
    ZkFillRule::getOrSetDestroyedFlag(true, false);
    EXPECT_EQ(ZkFillRule::qmlSingleton(nullptr, nullptr), fillRule);

    // A destructor sets the flag, a constructor clears it.
    {
        KeyedTestEnum local;
        EXPECT_FALSE(KeyedTestEnum::getOrSetDestroyedFlag());
    }
    EXPECT_TRUE(KeyedTestEnum::getOrSetDestroyedFlag());
    KeyedTestEnum::getOrSetDestroyedFlag(true, false);
}

#include "qml_enum_class_test.moc"
