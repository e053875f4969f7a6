/*
 * Supplies the setter bodies for the custom Qt-property generators and sets up the one constant
 * property that refers to a real object. The constructor creates that object and publishes its
 * pointer through the constant's backing member; the destructor frees it. The setters store
 * nothing and emit nothing, so writing a custom property has no effect.
 */
#include "ZkQmlPropertiesTestClass.h"

ZkQmlPropertiesTestClass::ZkQmlPropertiesTestClass()
    : QObject(nullptr)
    , _embeddedObject(new QObject())
{
    // Assigned in the body because members are initialised in declaration order: the generated
    // member comes before _embeddedObject, so an initialiser copying it would read an unset
    // pointer.
    _qt5_myConstantObject2 = _embeddedObject;
}

ZkQmlPropertiesTestClass::~ZkQmlPropertiesTestClass()
{
    // Frees the object once for both pointers; _qt5_myConstantObject2 is only an alias and must
    // not be deleted as well.
    delete _embeddedObject;
}

// Custom setters: deliberately empty.
void ZkQmlPropertiesTestClass::setqt5_myInt_custom(int)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReal_custom(double)
{
}

void ZkQmlPropertiesTestClass::setqt5_myString_custom(const QString&)
{
}

void ZkQmlPropertiesTestClass::setqt5_myObject_custom(QObject*)
{
}

// Custom setters of the kind whose change signal carries the value.
void ZkQmlPropertiesTestClass::setqt5_myInt_custom_and_signal_value(int)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReal_custom_and_signal_value(double)
{
}

void ZkQmlPropertiesTestClass::setqt5_myString_custom_and_signal_value(const QString&)
{
}

void ZkQmlPropertiesTestClass::setqt5_myObject_custom_and_signal_value(QObject*)
{
}

// Overridable custom setters, first with a plain change signal, then with a value-carrying one.
void ZkQmlPropertiesTestClass::setqt5_myInt_override_custom(int)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReal_override_custom(double)
{
}

void ZkQmlPropertiesTestClass::setqt5_myString_override_custom(const QString&)
{
}

void ZkQmlPropertiesTestClass::setqt5_myObject_override_custom(QObject*)
{
}

void ZkQmlPropertiesTestClass::setqt5_myInt_override_custom_and_signal_value(int)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReal_override_custom_and_signal_value(double)
{
}

void ZkQmlPropertiesTestClass::setqt5_myString_override_custom_and_signal_value(const QString&)
{
}

void ZkQmlPropertiesTestClass::setqt5_myObject_override_custom_and_signal_value(QObject*)
{
}

// Read-only custom setters, which exist here only in the value-carrying form.
void ZkQmlPropertiesTestClass::setqt5_myReadonlyInt_custom_and_signal_value(int)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReadonlyReal_custom_and_signal_value(double)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReadonlyString_custom_and_signal_value(const QString&)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReadonlyObject_custom_and_signal_value(QObject*)
{
}

// The last group combines read-only, overridable, custom and value-carrying.
void ZkQmlPropertiesTestClass::setqt5_myReadonlyInt_override_custom_and_signal_value(int)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReadonlyReal_override_custom_and_signal_value(double)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReadonlyString_override_custom_and_signal_value(const QString&)
{
}

void ZkQmlPropertiesTestClass::setqt5_myReadonlyObject_override_custom_and_signal_value(QObject*)
{
}
