/*
 * Gives library classes their common behaviour: passing changes on to the bound instances, finding
 * free names, and reading and writing JSON. Changes of name, package, description and version all
 * lead to `recomputeConflicts`, and that signal, like a colour or icon change, reaches the
 * instances through the `_instances` list. The JSON methods handle the general fields first and
 * leave the content of the definition to the `_custom...` hooks. Name search and `getIOs` likewise
 * go through virtual getters, so their results depend on what a class type overrides. The list
 * must be emptied and its signals disconnected before the destructor ends.
 */
#include "document/system/class.h"

#include "document/system/freename.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/outsideresources.h"

const QString Class::FALLBACK_NAME = QStringLiteral("Unnamed class");

// `uuid` must not be empty. With the values set here `instanceIsPureAgent` is false, because an
// instance is not an agent by default and may change that.
Class::Class(const QString& plugin, const QString& uuid, QObject* parent)
    : PackageOrClass(plugin, uuid, false, DEFAULT_ICON, parent)
{
    Q_ASSERT(!uuid.isEmpty());
    _instanceCanHaveChildren = true;
    _instanceIsAgentByDefault = false;
    _instanceCanChangeIsAgent = true;
    _instanceHasTriggers = true;
    // Signal to signal: each of these changes emits `recomputeConflicts` by itself, so setting
    // name, package and version in a row can tell the instances three times. Colour and icon are
    // not compared between classes and have their own calls.
    connect(this, &PackageOrElement::nameChanged, this, &Class::recomputeConflicts);
    connect(this, &PackageOrElement::packageChanged, this, &Class::recomputeConflicts);
    connect(this, &PackageOrClass::descriptionChanged, this, &Class::recomputeConflicts);
    connect(this, &PackageOrClass::versionChanged, this, &Class::recomputeConflicts);
    connect(this, &PackageOrClass::colorChanged, this,
            [this] { _instances.tell([](SystemViewClassInstance* instance) { instance->_onClassColorChanged(); }); });
    connect(this, &PackageOrClass::iconChanged, this,
            [this] { _instances.tell([](SystemViewClassInstance* instance) { instance->_onClassIconChanged(); }); });
    // Listens to the signal rather than to the four changes, so an emission from a class type
    // reaches the instances as well.
    connect(this, &Class::recomputeConflicts, this, [this] {
        _instances.tell([](SystemViewClassInstance* instance) { instance->_onClassRecomputeConflicts(); });
    });
}

// The instance must not be in a list yet: the links are stored in the instance itself, so it can
// be bound to one class at a time. To change class it has to be unbound from the old one first.
void Class::_bindInstance(SystemViewClassInstance* instance)
{
    _instances.bind(instance);
}

void Class::_unbindInstance(SystemViewClassInstance* instance)
{
    _instances.unbind(instance);
}

Class::~Class()
{
    // Sent while the instances are still bound. The part of a derived class is already destroyed
    // here, so a listener that calls a virtual method such as `getInputs` gets the empty version
    // of this file.
    Q_EMIT willBeDestroyed();
    // Each instance leaves the list before it is told; the list goes before the bases, whose
    // changes would be told to it.
    _instances.unbindAll([](SystemViewClassInstance* instance) { instance->_onClassObjectDestroyed(); });
    // These lambdas read `_instances`, which is destroyed right after this body, while Qt would
    // drop the connections by itself only in the QObject destructor. A null slot removes each
    // connection from that signal to this object.
    disconnect(this, &PackageOrClass::colorChanged, this, nullptr);
    disconnect(this, &PackageOrClass::iconChanged, this, nullptr);
    disconnect(this, &Class::recomputeConflicts, this, nullptr);
}

// --- Free names ---------------------------------------------------------------------------------

QString Class::generateValidIOName(IOType::Value type, const QString& wishedName) const
{
    // The empty previous name means that no name in use may be kept, as for an IO that is new.
    return generateValidIONameFromPreviousName(type, QString(), wishedName);
}

// Cleans the wish, falls back to the default of the kind, then searches for a free name from
// there. Only IOs of the same kind count as taken, so an input and an output may share a name.
QString Class::generateValidIONameFromPreviousName(IOType::Value type, const QString& previousName,
                                                   const QString& wishedName) const
{
    const QString& defaultName = type == IOType::INPUT    ? IO::DEFAULT_INPUT_NAME
                                 : type == IOType::OUTPUT ? IO::DEFAULT_OUTPUT_NAME
                                                          : IO::DEFAULT_ATTRIBUTE_NAME;
    QString candidate = IO::cleanName(wishedName);
    // Tested after cleaning, so a wish made only of characters that `cleanName` drops is treated
    // like an empty one. The default is cleaned as well, so both follow the same rules.
    if (candidate.isEmpty())
        candidate = IO::cleanName(defaultName);
    return s_generateFreeName(candidate, [&](const QString& name) { return getIO(type, name) != nullptr; },
                              previousName);
}

QString Class::generateValidServiceName(const QString& wishedName) const
{
    return generateValidServiceNameFromPreviousName(QString(), wishedName);
}

// Same steps as for IOs, but checked against services only: a service may have the name of an IO.
QString Class::generateValidServiceNameFromPreviousName(const QString& previousName, const QString& wishedName) const
{
    QString candidate = ServiceCommon::cleanName(wishedName);
    if (candidate.isEmpty())
        candidate = ServiceCommon::cleanName(Service::DEFAULT_NAME);
    return s_generateFreeName(candidate, [&](const QString& name) { return getService(name) != nullptr; },
                              previousName);
}

// --- JSON ---------------------------------------------------------------------------------------

QJsonObject Class::exportToJsonObject() const
{
    QJsonObject json = PackageOrClass::exportToJsonObject();
    // Written even when the hook returns an empty object, so what is exported here passes the
    // object test in `initFromJsonObject`.
    json.insert(JSON_KEY_DEFINITION, _customExportToJson());
    return json;
}

void Class::initFromJsonObject(const QJsonObject& json, QList<JsonDocumentError>* errors, const QString& path)
{
    PackageOrClass::initFromJsonObject(json, errors, path);
    // A missing definition is accepted without an error; the general fields read above stay set. A
    // definition of another type than object is reported, and the hook is not called.
    if (!json.contains(JSON_KEY_DEFINITION))
        return;
    // The path serves error messages only, so it is not built when the caller wants none.
    const QString subPath = errors ? JsonPath::key(path, JSON_KEY_DEFINITION) : QString();
    const QJsonValue definition = json.value(JSON_KEY_DEFINITION);
    if (definition.isObject())
        _customInitFromJson(definition.toObject(), errors, subPath);
    else if (errors)
        JsonPath::report(errors, QString::fromLatin1(JsonMessages::MUST_BE_AN_OBJECT).arg(subPath));
}

// The name and package are always set, the package to empty when the definition has no text for
// it. Description and version keep their present value when missing or not a string.
void Class::initFromRuvideviDefinition(const QJsonObject& definition, bool flag, QList<JsonDocumentError>* errors,
                                       const QString& path)
{
    auto [package, className] = getPackageAndClassFromRuvideviDefinition(definition);
    if (className.isEmpty()) {
        className = FALLBACK_NAME;
        if (errors)
            JsonPath::report(errors, QString::fromLatin1(JsonMessages::NO_NAME).arg(path, FALLBACK_NAME));
    }
    setname(className);
    setpackage(package);
    const QJsonValue description = definition.value(JSON_KEY_DESCRIPTION);
    if (description.isString()) {
        const QString html = ArbeloUtils::ensureHtmlDescription(description.toString());
        // The conversion altered the text just loaded, and no undo command stands for that, so the
        // document is marked as changed in a way that undo cannot take back.
        if (html != description.toString())
            SystemDocumentHandler::instance()->sethasNonUndoableChanges(true);
        setdescription(html);
    }
    const QJsonValue version = definition.value(JSON_KEY_VERSION);
    if (version.isString())
        setversion(version.toString());
    // Comes last, so the hook of the class type finds name, package, description and version
    // already set.
    _customInitFromRuvideviDefinition(definition, flag, errors, path);
}

// The class key wins; the name key is used when the first is missing, is not a string or cleans to
// nothing. The name returned can still be empty, which the caller must handle, as
// `initFromRuvideviDefinition` does with FALLBACK_NAME.
QPair<QString, QString> Class::getPackageAndClassFromRuvideviDefinition(const QJsonObject& definition)
{
    QString className;
    const QJsonValue classValue = definition.value(JSON_KEY_DEFINITION_CLASS);
    if (classValue.isString())
        className = ArbeloUtils::cleanPackageOrClassName(classValue.toString());
    const QJsonValue nameValue = definition.value(JSON_KEY_DEFINITION_NAME);
    if (className.isEmpty() && nameValue.isString())
        className = ArbeloUtils::cleanPackageOrClassName(nameValue.toString());
    QString package;
    const QJsonValue packageValue = definition.value(JSON_KEY_DEFINITION_PACKAGE);
    if (packageValue.isString())
        package = cleanPackage(packageValue.toString());
    return {package, className};
}

QPair<QString, QString> Class::getPackageAndClassFromJsonObject(const QJsonObject& json)
{
    // The presence of the key decides, not its value: if it holds a number, the name returned is
    // empty and the definition is not looked at.
    if (json.contains(JSON_KEY_CLASSNAME)) {
        const QJsonValue classValue = json.value(JSON_KEY_CLASSNAME);
        const QString className = classValue.isString() ? ArbeloUtils::cleanPackageOrClassName(classValue.toString())
                                                        : QString();
        const QJsonValue packageValue = json.value(JSON_KEY_PACKAGE);
        const QString package = packageValue.isString() ? cleanPackage(packageValue.toString()) : QString();
        return {package, className};
    }
    const QJsonValue definition = json.value(JSON_KEY_DEFINITION);
    if (definition.isObject())
        return getPackageAndClassFromRuvideviDefinition(definition.toObject());
    return {};
}

// Unlike `initFromRuvideviDefinition`, this passes name and package to the setters without
// cleaning them, has no fallback name, and leaves a field alone when its key is missing or not a
// string.
void Class::_parseGenericInfoFromOmbDefinition(const QJsonObject& definition)
{
    if (definition.value(JSON_KEY_DEFINITION_CLASS).isString())
        setname(definition.value(JSON_KEY_DEFINITION_CLASS).toString());
    if (definition.value(JSON_KEY_DEFINITION_PACKAGE).isString())
        setpackage(definition.value(JSON_KEY_DEFINITION_PACKAGE).toString());
    if (definition.value(JSON_KEY_DESCRIPTION).isString())
        setdescription(OutsideResources::withoutOutsideResources(definition.value(JSON_KEY_DESCRIPTION).toString(), Qt::AutoText));
    if (definition.value(JSON_KEY_VERSION).isString())
        setversion(definition.value(JSON_KEY_VERSION).toString());
}

// --- Operations of class types (empty here) -----------------------------------------------------

QList<IO*> Class::getIOs(IOType::Value type) const
{
    switch (type) {
    case IOType::INPUT:
        return getInputs();
    case IOType::OUTPUT:
        return getOutputs();
    case IOType::ATTRIBUTE:
        return getAttributes();
    }
    // Reached only by a value outside the three kinds.
    return {};
}

// A class type that overrides these lists must override `getIO` and `getService` to match: the
// conflict search lists elements through the first and finds them by name through the second, so
// an element listed but not found would be reported as missing.
QList<IO*> Class::getInputs() const { return {}; }
QList<IO*> Class::getOutputs() const { return {}; }
QList<IO*> Class::getAttributes() const { return {}; }
QList<Service*> Class::getServices() const { return {}; }
// Null also means "name not taken" to the free name search, so here a cleaned wish meets no clash.
IO* Class::getIO(IOType::Value, const QString&) const { return nullptr; }
qlonglong Class::getIOIndex(IO*) { return -1; }
void Class::removeIO(IOType::Value, const QString&) {}
// Returns null here, so a caller working with a plain Class must be ready to get no IO.
IO* Class::createIO(IOType::Value, const QString&, IOValueType::Value, qlonglong) { return nullptr; }
void Class::loadIOFromJson(IOType::Value, const QJsonObject&, qlonglong, QList<JsonDocumentError>*, const QString&) {}
void Class::moveIO(IOType::Value, qlonglong, qlonglong) {}
void Class::updateIOName(IOType::Value, const QString&, const QString&) {}
void Class::applyUndoRedoCommandsBeforeUpdatingIOValueType(IO*, IOValueType::Value) {}
void Class::applyUndoRedoCommandsAfterUpdatingIOValueType(IO*, IOValueType::Value) {}
bool Class::hasUndoRedoCommandsWhenUpdatingIOValueType() const { return false; }
Service* Class::getService(const QString&) const { return nullptr; }
qlonglong Class::getServiceIndex(Service*) { return -1; }
void Class::deleteService(Service*) {}
Service* Class::createService(const QString&, const QJsonArray&, qlonglong, QList<JsonDocumentError>*, const QString&)
{
    return nullptr;
}
void Class::loadServiceFromJson(const QJsonObject&, qlonglong, QList<JsonDocumentError>*, const QString&) {}
void Class::moveService(qlonglong, qlonglong) {}
void Class::updateServiceName(const QString&, const QString&) {}
QJsonObject Class::_customExportToJson() const { return {}; }
void Class::_customInitFromJson(const QJsonObject&, QList<JsonDocumentError>*, const QString&) {}
void Class::_customInitFromRuvideviDefinition(const QJsonObject&, bool, QList<JsonDocumentError>*, const QString&) {}

// The conflict search appends these results to its own list, so an empty list adds nothing.
QList<Conflict*> Class::_computeCustomClassConflicts(Class*) const { return {}; }
QList<Conflict*> Class::_computeCustomIOAConflicts(IO*, IO*) const { return {}; }
QList<Conflict*> Class::_computeCustomServiceConflicts(Service*, Service*) const { return {}; }
QList<Conflict*> Class::_computeCustomReplyConflicts(Service*, Reply*, Reply*) const { return {}; }
QList<Conflict*> Class::_computeCustomServiceArgumentsConflicts(Service*, ServiceArgument*, Service*,
                                                                ServiceArgument*) const
{
    return {};
}
QList<Conflict*> Class::_computeCustomReplyArgumentsConflicts(Service*, Reply*, ServiceArgument*, Reply*,
                                                              ServiceArgument*) const
{
    return {};
}
