/*
 * Checks requested edits to a class's IOs, services, replies and arguments and turns the accepted
 * ones into commands on the shared undo stack. A typical edit passes the null check, is compared
 * with the current value, then is pushed as a command, which makes the change. Two paths bypass
 * commands: the force and hide methods emit a signal on the element itself, and a constraint kind
 * without a value yet is set straight on the IO. Edits made of several steps are wrapped in a
 * macro so that one undo reverts them together. A refused edit is logged and leaves the model as
 * it was.
 */
#include "OmbClass/ombclassmanager.h"

#include <QJSEngine>
#include <QPoint>
#include <QPointF>
#include <QRegularExpression>
#include <QtDebug>

#include "OmbClass/ombclass.h"
#include "OmbClass/ombclasscommands.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/undoredo.h"

namespace {
// A refused call: logged, nothing changes.
bool refuse(const char* method, const char* why)
{
    // The fixed false result lets a check log and fail in one return statement; callers that
    // return void simply ignore it.
    qWarning() << "OmbClassManager:" << method << "refused:" << why;
    return false;
}

// Tests the pointers in the order given and stops at the first null one, so a call logs at most
// one warning. Callers put it first in their conditions: short-circuiting then keeps the later
// comparisons from dereferencing a null element.
bool required(const char* method, std::initializer_list<const QObject*> objects)
{
    for (const QObject* object : objects) {
        if (!object)
            return refuse(method, "an element is missing");
    }
    return true;
}

} // namespace

OmbClassManager::OmbClassManager()
{
    // The object is a function-local static, so a QML engine must not take ownership and delete
    // it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    for (DetailedTypeCategory::Value category : DetailedTypeCategory::allValues())
        _allDetailedTypeCategories.appendEnumValue(category);
}

OmbClassManager* OmbClassManager::instance()
{
    // Built on the first call and shared afterwards, so the category list is filled once.
    static OmbClassManager manager;
    return &manager;
}

OmbClassManager* OmbClassManager::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    // Both parameters are ignored: every engine gets the same object that C++ callers use.
    return instance();
}

// Deletes an IO, first detaching its detailed type if it has one. The type itself stays in the
// library.
void OmbClassManager::deleteIO(OmbClass* systemClass, OmbClassIO* io)
{
    if (!required("deleteIO", {systemClass, io}))
        return;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (!io->detailedType()) {
        handler->deleteIO(systemClass, io, false);
        return;
    }
    // The macro makes detaching and deleting one undo step. The clear command goes first because
    // it looks the IO up again when it runs, which needs the IO to be still in the class. Undo
    // runs backwards, so the type is handed back last.
    UndoRedo::instance()->beginMacro(tr("Delete IO"));
    UndoRedo::instance()->push(new ClearOmbClassIODetailedTypeCommand(systemClass, io));
    handler->deleteIO(systemClass, io, true);
    UndoRedo::instance()->endMacro();
}

void OmbClassManager::forceIODescriptionVisible(OmbClassIO* io)
{
    if (io)
        Q_EMIT io->forceDescriptionTextAreaVisible();
}

void OmbClassManager::updateIODescription(OmbClass* systemClass, OmbClassIO* io, const QString& description)
{
    // An unchanged description is dropped here, which keeps steps without effect off the undo
    // stack. The other description setters follow the same pattern.
    if (required("updateIODescription", {systemClass, io}) && description != io->description())
        UndoRedo::instance()->push(new UpdateOmbClassIODescriptionCommand(systemClass, io, description));
}

void OmbClassManager::forceIOConstraintVisible(OmbClassIO* io)
{
    if (!io)
        return;
    // The kind is set directly, without an undo step, and before the signal, so whoever receives
    // it already sees the new kind. A string IO starts with a pattern, other value types with a
    // minimum.
    io->setconstraintType(io->valueType() == IOValueType::STRING ? IOConstraintType::REGEXP : IOConstraintType::MIN);
    Q_EMIT io->forceConstraintTextfieldVisible();
}

// Carries a constraint value over to another kind. A range is held as a point, x being the low
// bound and y the high one; an integer IO uses QPoint, other value types QPointF.
QVariant OmbClassManager::_convertConstraintValue(IOValueType::Value valueType, IOConstraintType::Value oldType,
                                                  IOConstraintType::Value newType, const QVariant& value)
{
    const bool integer = valueType == IOValueType::INTEGER;
    switch (newType) {
    case IOConstraintType::MIN:
    case IOConstraintType::MAX:
        // Leaving a range keeps x for either kind: an integer range of 2 to 8 becomes 2.
        if (oldType == IOConstraintType::RANGE)
            return integer ? QVariant(value.toPoint().x()) : QVariant(value.toPointF().x());
        return integer ? QVariant(value.toInt()) : QVariant(value.toDouble());
    case IOConstraintType::RANGE:
        if (oldType == IOConstraintType::RANGE)
            return value;
        // A single bound fills both ends, so a minimum of 5 becomes the range 5 to 5, which is not
        // inverted.
        if (integer)
            return QPoint(value.toInt(), value.toInt());
        return QPointF(value.toDouble(), value.toDouble());
    default:
        // The remaining kinds take over no number, so the result is an invalid QVariant.
        return {};
    }
}

void OmbClassManager::updateIOConstraintType(OmbClass* systemClass, OmbClassIO* io,
                                             IOConstraintType::Value constraintType)
{
    if (!required("updateIOConstraintType", {systemClass, io}) || constraintType == io->constraintType())
        return;
    // NONE is tested apart from the possible kinds, so removing a constraint is accepted for any
    // value type.
    if (constraintType != IOConstraintType::NONE
        && !OmbConstraint::possibleKinds(io->valueType()).contains(constraintType)) {
        refuse("updateIOConstraintType", "the kind does not fit the IO's value type");
        return;
    }
    // With no value to convert or restore, the kind alone changes and no undo step is created.
    // Once a value exists, the command below records kind and value together.
    if (!io->constraintValue().isValid()) {
        io->setconstraintType(constraintType);
        return;
    }
    const QVariant converted =
        _convertConstraintValue(io->valueType(), io->constraintType(), constraintType, io->constraintValue());
    UndoRedo::instance()->push(new UpdateOmbClassIOConstraintTypeCommand(systemClass, io, constraintType, converted));
}

void OmbClassManager::updateIOConstraintValue(OmbClass* systemClass, OmbClassIO* io, const QVariant& constraintValue)
{
    if (!required("updateIOConstraintValue", {systemClass, io}))
        return;
    // An invalid QVariant skips the fit check on purpose: the command takes it as a request to
    // remove the constraint.
    if (constraintValue.isValid()
        && !OmbConstraint::isValueValid(io->constraintType(), constraintValue, io->valueType())) {
        refuse("updateIOConstraintValue", "the value does not fit the IO's constraint");
        return;
    }
    UndoRedo::instance()->push(new UpdateOmbClassIOConstraintValueCommand(systemClass, io, constraintValue));
}

// Builds the value from typed text according to the IO's current kind. The second text matters for
// a range alone, where it is the high bound.
void OmbClassManager::updateIOConstraintValue(OmbClass* systemClass, OmbClassIO* io, const QString& constraintValue,
                                              const QString& constraintValueBonus)
{
    if (!required("updateIOConstraintValue", {systemClass, io}))
        return;
    const bool integer = io->valueType() == IOValueType::INTEGER;
    const bool numeric = integer || io->valueType() == IOValueType::DOUBLE;
    // A number of the IO's value type (a 32-bit integer, a finite double); anything else is 0.
    const auto number = [integer](const QString& text) {
        int i = 0;
        double d = 0;
        // Parsing ignores surrounding blanks. The fallback has the IO's own number type, so the
        // QVariant holds an int or a double as expected.
        if (integer)
            return OmbConstraint::parseInteger(text.trimmed(), &i) ? QVariant(i) : QVariant(0);
        return OmbConstraint::parseDouble(text.trimmed(), &d) ? QVariant(d) : QVariant(0.0);
    };
    QVariant value;
    switch (io->constraintType()) {
    case IOConstraintType::MIN:
    case IOConstraintType::MAX:
        if (!numeric) {
            refuse("updateIOConstraintValue", "the IO's value type has no numeric constraint");
            return;
        }
        value = number(constraintValue);
        break;
    case IOConstraintType::RANGE: {
        if (!numeric) {
            refuse("updateIOConstraintValue", "the IO's value type has no numeric constraint");
            return;
        }
        const QVariant low = number(constraintValue);
        const QVariant high = number(constraintValueBonus);
        // Comparing as doubles serves both number types, since a 32-bit integer fits a double
        // exactly. Equal bounds pass. Unreadable text counts as 0 here: "abc" and "10" give 0 to
        // 10, while "abc" and "-3" are refused because 0 exceeds -3.
        if (low.toDouble() > high.toDouble()) {
            refuse("updateIOConstraintValue", "the low bound exceeds the high bound");
            return;
        }
        value = integer ? QVariant(QPoint(low.toInt(), high.toInt())) : QVariant(QPointF(low.toDouble(), high.toDouble()));
        break;
    }
    case IOConstraintType::REGEXP:
        if (io->valueType() != IOValueType::STRING) {
            refuse("updateIOConstraintValue", "only a string IO takes a pattern");
            return;
        }
        // Emptiness needs its own test because an empty pattern compiles.
        if (constraintValue.isEmpty() || !isRegexValid(constraintValue)) {
            refuse("updateIOConstraintValue", "the pattern is empty or does not compile");
            return;
        }
        value = constraintValue;
        break;
    case IOConstraintType::NONE:
        // Without a kind there is nothing to interpret the text by, so the call ends without a
        // step or a warning.
        return;
    }
    UndoRedo::instance()->push(new UpdateOmbClassIOConstraintValueCommand(systemClass, io, value));
}

void OmbClassManager::forceIODetailedTypeVisible(OmbClassIO* io)
{
    if (io)
        Q_EMIT io->forceDetailedTypeEditionItemVisible();
}

void OmbClassManager::hideIODetailedType(OmbClassIO* io)
{
    if (io)
        Q_EMIT io->hideIODetailedTypeEditionItem();
}

void OmbClassManager::forceIODetailedTypeSpecificationVisible(OmbClassIO* io)
{
    if (io)
        Q_EMIT io->forceDetailedTypeSpecificationTextAreaVisible();
}

void OmbClassManager::updateIODetailedType(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType)
{
    if (required("updateIODetailedType", {systemClass, io, detailedType}))
        UndoRedo::instance()->push(new UpdateOmbClassIODetailedTypeCommand(systemClass, io, detailedType));
}

void OmbClassManager::duplicateIODetailedType(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType)
{
    // The command adds the copy to the library and assigns it to the IO, so both belong to one
    // undo step.
    if (required("duplicateIODetailedType", {systemClass, io, detailedType}))
        UndoRedo::instance()->push(new DuplicateOmbClassIODetailedTypeCommand(systemClass, io, detailedType));
}

void OmbClassManager::clearIODetailedType(OmbClass* systemClass, OmbClassIO* io)
{
    // An IO without a detailed type has nothing to clear and gets no undo step.
    if (required("clearIODetailedType", {systemClass, io}) && io->detailedType())
        UndoRedo::instance()->push(new ClearOmbClassIODetailedTypeCommand(systemClass, io));
}

void OmbClassManager::updateIODetailedTypeCategory(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType,
                                                   DetailedTypeCategory::Value newCategory)
{
    // The comparison is with the detailed type passed in, which lives in the library; the change
    // therefore reaches every IO that uses it.
    if (required("updateIODetailedTypeCategory", {systemClass, io, detailedType})
        && newCategory != detailedType->category())
        UndoRedo::instance()->push(new UpdateOmbClassIODetailedTypeCategoryCommand(systemClass, io, detailedType, newCategory));
}

void OmbClassManager::updateIODetailedTypeSpecification(OmbClass* systemClass, OmbClassIO* io,
                                                        DetailedType* detailedType, const QString& newSpecification)
{
    // As with the category, this edits the shared library type, not a private copy of the IO.
    if (required("updateIODetailedTypeSpecification", {systemClass, io, detailedType})
        && newSpecification != detailedType->specification())
        UndoRedo::instance()->push(new UpdateOmbClassIODetailedTypeSpecificationCommand(systemClass, io, detailedType, newSpecification));
}

void OmbClassManager::forceServiceDescriptionVisible(OmbClassService* service)
{
    if (service)
        Q_EMIT service->forceDescriptionTextAreaVisible();
}

void OmbClassManager::updateServiceDescription(OmbClass* systemClass, OmbClassService* service,
                                               const QString& description)
{
    if (required("updateServiceDescription", {systemClass, service}) && description != service->description())
        UndoRedo::instance()->push(new UpdateOmbClassServiceDescriptionCommand(systemClass, service, description));
}

void OmbClassManager::forceServiceArgumentDescriptionVisible(OmbClassServiceArgument* argument)
{
    if (argument)
        Q_EMIT argument->forceDescriptionTextAreaVisible();
}

void OmbClassManager::updateServiceArgumentDescription(OmbClass* systemClass, OmbClassService* service,
                                                       OmbClassServiceArgument* argument, const QString& description)
{
    if (required("updateServiceArgumentDescription", {systemClass, service, argument})
        && description != argument->description())
        UndoRedo::instance()->push(new UpdateOmbClassServiceArgumentDescriptionCommand(systemClass, service, argument, description));
}

// Arguments of services and replies share one class, so the reply is passed as well: the command
// needs it to find the argument again.
void OmbClassManager::updateReplyArgumentDescription(OmbClass* systemClass, OmbClassService* service,
                                                     OmbClassReply* reply, OmbClassServiceArgument* argument,
                                                     const QString& description)
{
    if (required("updateReplyArgumentDescription", {systemClass, service, reply, argument})
        && description != argument->description())
        UndoRedo::instance()->push(new UpdateOmbClassReplyArgumentDescriptionCommand(systemClass, service, reply, argument, description));
}

void OmbClassManager::forceReplyDescriptionVisible(OmbClassReply* reply)
{
    if (reply)
        Q_EMIT reply->forceDescriptionTextAreaVisible();
}

void OmbClassManager::updateReplyDescription(OmbClass* systemClass, OmbClassService* service, OmbClassReply* reply,
                                             const QString& description)
{
    if (required("updateReplyDescription", {systemClass, service, reply}) && description != reply->description())
        UndoRedo::instance()->push(new UpdateOmbClassReplyDescriptionCommand(systemClass, service, reply, description));
}

bool OmbClassManager::isRegexValid(const QString& regex) const
{
    // Compiles the pattern without matching anything: "[a-z]+" passes, while an unclosed "(" does
    // not.
    return QRegularExpression(regex).isValid();
}

// Adds a detailed type to the library and gives it to the IO as one undo step. All refusals that
// can be known beforehand come before the macro opens, so they leave no empty step on the stack.
void OmbClassManager::createAndRegisterDetailedType(OmbClass* systemClass, OmbClassIO* ombClassIO,
                                                    DetailedTypeCategory::Value category, const QString& name,
                                                    const QString& specification)
{
    Library* library = SystemDocumentHandler::instance()->library();
    if (!required("createAndRegisterDetailedType", {systemClass, ombClassIO, library}))
        return;
    // A nameless type could not be read back (a document's detailed types need a name).
    if (name.trimmed().isEmpty()) {
        refuse("createAndRegisterDetailedType", "a detailed type needs a name");
        return;
    }
    UndoRedo* stack = UndoRedo::instance();
    stack->beginMacro(tr("Create & register detailed type"));
    // The value type is taken from the IO, so the new type matches the IO that will receive it.
    // The name is passed as given: trimming served the emptiness test alone.
    auto* create = new CreateDetailedTypeCommand(category, ombClassIO->valueType(), name, specification);
    // Pushing runs the command at once, which is why the type can be looked up in the library
    // right after.
    UndoRedo::instance()->push(create);
    // The stack keeps the command: its uuid is read before anything else is pushed.
    if (DetailedType* created = library->getDetailedType(create->uuid()))
        UndoRedo::instance()->push(new UpdateOmbClassIODetailedTypeCommand(systemClass, ombClassIO, created));
    else
        refuse("createAndRegisterDetailedType", "the new detailed type is not in the library");
    // Reached on the failure branch too: a macro left open would swallow the edits pushed later.
    stack->endMacro();
}

QmlSortFilterDetailedType::QmlSortFilterDetailedType(QObject* parent)
    : QmlSearchSortFilterProxyModel(parent)
{
}

// Gives the base model the detailed type's name as the item's text. An item that is null or of
// another class yields an empty string, because the cast then returns null.
QString QmlSortFilterDetailedType::_getString(QObject* item) const
{
    auto* detailedType = qobject_cast<DetailedType*>(item);
    return detailedType ? detailedType->name() : QString();
}
