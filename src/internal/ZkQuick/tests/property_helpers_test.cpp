/*
 * Checks the accessors, signals and slots that the property test classes get, in three flavours:
 * with Qt properties, with signals and slots only, and in a plain C++ class. The first test looks
 * at the meta-object, the second at when setters emit, and the third at what happens when a stored
 * QObject is destroyed. The common rule is that a signal stands for a real change, and that a
 * stored object pointer becomes null once its object dies.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QSignalSpy>

#include <memory>

#include "ZkCppPropertiesTestClass.h"
#include "ZkPureCppPropertiesTestClass.h"
#include "ZkQmlPropertiesTestClass.h"

namespace {

// Reaches the protected setters of the read-only kinds, as a derived class would.
class ReadonlyWriter : public ZkQmlPropertiesTestClass
{
public:
    using ZkQmlPropertiesTestClass::setqt5_myReadonlyObject_signal_value;
};

// Starts at methodOffset, which skips everything inherited, so signals and slots of QObject don't
// enter the count.
int ownCount(const QMetaObject& meta, QMetaMethod::MethodType type)
{
    int n = 0;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        n += meta.method(i).methodType() == type ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(PropertyHelpers, GeneratedMembers)
{
    // These totals are exact: adding or removing a property, signal or slot in a test class means
    // updating them. The second class has no Qt properties but still has 32 signals and 32 slots.
    const QMetaObject& qml = ZkQmlPropertiesTestClass::staticMetaObject;
    EXPECT_EQ(qml.propertyCount() - qml.propertyOffset(), 53);
    EXPECT_EQ(ownCount(qml, QMetaMethod::Signal), 48);
    EXPECT_EQ(ownCount(qml, QMetaMethod::Slot), 32);
    const QMetaObject& cpp = ZkCppPropertiesTestClass::staticMetaObject;
    EXPECT_EQ(cpp.propertyCount() - cpp.propertyOffset(), 0);
    EXPECT_EQ(ownCount(cpp, QMetaMethod::Signal), 32);
    EXPECT_EQ(ownCount(cpp, QMetaMethod::Slot), 32);

    struct Case {
        const char* name;
        bool writable;
        bool constant;
    };
    const Case cases[] = {
        {"qt5_myInt", true, false},
        {"qt5_myObject_override_and_signal_value", true, false},
        {"qt5_myString_custom", true, false},
        {"qt5_myReadonlyReal", false, false},
        {"qt5_myReadonlyObject_override_custom_and_signal_value", false, false},
        {"qt5_myConstantObject2", false, true},
    };
    for (const Case& c : cases) {
        const int index = qml.indexOfProperty(c.name);
        // A misspelt name gives index -1, so the test stops here before reading flags from an
        // invalid property.
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(qml.property(index).isWritable(), c.writable) << c.name;
        EXPECT_EQ(qml.property(index).isConstant(), c.constant) << c.name;
    }

    ZkQmlPropertiesTestClass object;
    EXPECT_EQ(object.qt5_myConstantInt(), 0);
    EXPECT_EQ(object.qt5_myConstantObject(), nullptr);
    EXPECT_NE(object.qt5_myConstantObject2(), nullptr);
    EXPECT_FALSE(object.setProperty("qt5_myReadonlyInt", 3));
    EXPECT_EQ(object.qt5_myReadonlyInt(), 0);
}

TEST(PropertyHelpers, SettersCompareBeforeEmitting)
{
    ZkQmlPropertiesTestClass object;
    QSignalSpy intSpy(&object, &ZkQmlPropertiesTestClass::qt5_myIntChanged);
    // Writes once through the meta-object and once through the setter; the same value by the
    // second route must not emit.
    object.setProperty("qt5_myInt", 5);
    object.setqt5_myInt(5);
    EXPECT_EQ(intSpy.count(), 1);
    EXPECT_EQ(object.qt5_myInt(), 5);

    QSignalSpy realSpy(&object, &ZkQmlPropertiesTestClass::qt5_myRealChanged);
    struct Step {
        double value;
        int signalCount;
    };
    // The comparison is relative. From 1.0, a step of 1e-13 counts as equal and the signal count
    // stays at 1, while 1e-9 is a change. Near zero there is no tolerance: going from 1e-300 to
    // 0.0 still emits, and only the repeated 0.0 is silent.
    const Step steps[] = {{1.0, 1}, {1.0 + 1e-13, 1}, {1.0 + 1e-9, 2}, {1e-300, 3}, {0.0, 4}, {0.0, 4}};
    for (const Step& s : steps) {
        object.setqt5_myReal(s.value);
        EXPECT_EQ(realSpy.count(), s.signalCount) << s.value;
    }

    QSignalSpy stringSpy(&object, &ZkQmlPropertiesTestClass::qt5_myString_signal_valueChanged);
    object.setqt5_myString_signal_value("a");
    object.setqt5_myString_signal_value(QStringLiteral("a"));
    ASSERT_EQ(stringSpy.count(), 1);
    EXPECT_EQ(stringSpy.at(0).at(0), "a");

    // Custom setters of the test classes are empty.
    QSignalSpy customSpy(&object, &ZkQmlPropertiesTestClass::qt5_myInt_customChanged);
    // The write reaches the empty setter, so the value stays 0 and nothing is emitted.
    object.setProperty("qt5_myInt_custom", 9);
    EXPECT_EQ(object.qt5_myInt_custom(), 0);
    EXPECT_EQ(customSpy.count(), 0);
}

TEST(PropertyHelpers, ObjectValuesFollowDestruction)
{
    ZkQmlPropertiesTestClass object;
    QSignalSpy spy(&object, &ZkQmlPropertiesTestClass::qt5_myObject_signal_valueChanged);
    auto a = std::make_unique<QObject>();
    object.setqt5_myObject_signal_value(a.get());
    a.reset();
    EXPECT_EQ(object.qt5_myObject_signal_value(), nullptr);
    // One signal for the assignment and one for the destruction, the latter carrying null.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).value<QObject*>(), nullptr);

    // Replaced value: the old object's destruction changes nothing.
    QSignalSpy plainSpy(&object, &ZkQmlPropertiesTestClass::qt5_myObjectChanged);
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    object.setqt5_myObject(first.get());
    object.setProperty("qt5_myObject", QVariant::fromValue<QObject*>(second.get()));
    // The setter has to stop following the object it replaces. Otherwise this would clear the
    // property or raise the count, which stays at 2 until the second object dies.
    first.reset();
    EXPECT_EQ(object.qt5_myObject(), second.get());
    EXPECT_EQ(plainSpy.count(), 2);
    second.reset();
    EXPECT_EQ(object.qt5_myObject(), nullptr);
    EXPECT_EQ(plainSpy.count(), 3);

    // Read-only kinds follow their objects too.
    ReadonlyWriter writer;
    auto c = std::make_unique<QObject>();
    // Callable here only because the helper class makes the protected setter public.
    writer.setqt5_myReadonlyObject_signal_value(c.get());
    c.reset();
    EXPECT_EQ(writer.qt5_myReadonlyObject_signal_value(), nullptr);

    // Members without a Qt property behave alike.
    ZkCppPropertiesTestClass members;
    QSignalSpy memberSpy(&members, &ZkCppPropertiesTestClass::qt5_myObjectChanged);
    auto d = std::make_unique<QObject>();
    members.setqt5_myObject(d.get());
    d.reset();
    EXPECT_EQ(members.qt5_myObject(), nullptr);
    EXPECT_EQ(memberSpy.count(), 2);

    ZkPureCppPropertiesTestClass pure;
    int value = 3;
    // A plain pointer is stored as given, and setting two members leaves the third at its initial
    // 0.
    pure.setmyIntPointer(&value);
    pure.setmyReal(2.5);
    EXPECT_EQ(pure.myIntPointer(), &value);
    EXPECT_EQ(pure.myReal(), 2.5);
    EXPECT_EQ(pure.myInt(), 0);
}
