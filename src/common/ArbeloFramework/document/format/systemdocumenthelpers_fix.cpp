// Repair of system JSON imported into the open document: a document, a system view, or pasted and
// dropped content. Works on JSON values only; the document and the target view are only queried.
#include "document/format/systemdocumenthelpers.h"

#include <QSet>
#include <initializer_list>
#include <memory>

#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"

using namespace JsonMessages;

namespace {

// Bound as references, not copied: setting up these constants then does not depend on whether the
// strings they refer to, which belong to another class, have been constructed yet.
const QString& KEY_LIBRARY = SystemDocument::JSON_KEY_LIBRARY;
const QString& KEY_SYSTEMVIEWS = SystemDocument::JSON_KEY_SYSTEMVIEWS;
const QString KEY_UUID = QStringLiteral("uuid");
const QString KEY_NAME = QStringLiteral("name");
const QString KEY_CLASS = QStringLiteral("class");
const QString KEY_TOOL = QStringLiteral("tool");
const QString KEY_AGENT = QStringLiteral("agent");
const QString KEY_DATA = QStringLiteral("data");
const QString KEY_CHILDREN = QStringLiteral("children");
const QString KEY_LINKS = QStringLiteral("links");
const QString KEY_MAPPINGS = QStringLiteral("mappings");
const QString KEY_SPLITS = QStringLiteral("splits");
const QString KEY_OTHERS = QStringLiteral("others");
const QString KEY_SOURCE = QStringLiteral("source");
const QString KEY_DESTINATION = QStringLiteral("destination");
const QString KEY_FROM = QStringLiteral("from");
const QString KEY_TO = QStringLiteral("to");
const QString KEY_DETAILED_TYPE = QStringLiteral("detailed_type");
const QString KEY_SELECTED_AGENT_UUID = QStringLiteral("selectedAgentUuid");
// Last resort for an agent without a name: used when the class it refers to is not found in the
// document's library.
const QString DEFAULT_AGENT_NAME = QStringLiteral("instance");

using UuidChanges = QHash<QString, QString>;

// State of the repair of one view, shared by the recursion through the instance tree. The first
// pass fills the tables at every depth. The tool pass and the link repair read them afterwards, so
// they must not be used before the whole tree has been walked.
struct SystemViewInstancesJsonFixResult
{
    // Also mend the JSON's own faults: instances without a uuid get one, mappings and splits
    // follow the agents the repair renames.
    bool repair = false;
    // Holds the output of the first pass, then that of the tool pass, which replaces it.
    QJsonArray instances;
    bool containsAgents = false;
    bool containsToolReferencingOtherInstance = false;
    // Uuids handed out so far at any depth of this view. The target view does not know them,
    // because nothing is added to it here, so they have to be checked separately.
    QSet<QString> instanceUuids;
    // Keys are the uuids exactly as the JSON wrote them, so lookups are case sensitive, unlike the
    // class and detailed type tables, whose keys are lower case. Instances that had no uuid leave
    // no entry.
    QHash<QString, QString> instanceUuidChanges;
    // Old agent name to the new one (the first rename of a name counts).
    QHash<QString, QString> agentNameChanges;
};

// Carries the optional error list through the repair functions, so that they can build paths and
// report without testing for null themselves.
class Reporter
{
public:
    explicit Reporter(QList<JsonDocumentError>* errors)
        : _errors(errors)
    {
    }
    // With no error list the path would never be read, so an empty string is returned and the cost
    // of building one path per element of a large document is saved.
    QString key(const QString& path, const QString& key) const { return _errors ? JsonPath::key(path, key) : QString(); }
    QString index(const QString& path, qsizetype i) const { return _errors ? JsonPath::index(path, i) : QString(); }
    void operator()(const char* pattern, const QString& path) const
    {
        // The pattern must be Latin-1 text with a %1 that takes the path: "%1 UUID is empty or not
        // defined" becomes a message starting with the path of the faulty instance. Nothing is
        // formatted when there is no list.
        if (_errors)
            JsonPath::report(_errors, QString::fromLatin1(pattern).arg(path));
    }

private:
    // Borrowed from the caller, which must keep the list alive while the reporter is in use. May
    // be null.
    QList<JsonDocumentError>* _errors;
};

// The uuid an imported instance gets: the wished one (trimmed) when neither the target view nor an
// instance repaired before in the same view has it, else a random one that none has.
QString s_systemdocumenthelpers_generateSystemViewInstanceUUID(SystemView* view, const QString& wish,
                                                               const QSet<QString>& given)
{
    // The view settles clashes with its own instances, and the loop those with instances repaired
    // earlier. Each new draw goes through the view again, so the result is free on both sides. If
    // "u1" is free in the view but already in the given set, the loop discards it and takes a
    // random uuid.
    QString uuid = view->generateInstanceUUID(wish);
    while (given.contains(uuid))
        uuid = view->generateInstanceUUID(QString());
    return uuid;
}

// --- Library -----------------------------------------------------------------------------------------

// One IO entry of a class definition: its detailed type follows the detailed types renumbered.
QJsonObject s_systemdocumenthelpers_fixLibraryClassIOAJson(QJsonObject entry,
                                                           const UuidChanges& detailedTypeUuidChanges,
                                                           const Reporter& report, const QString& path)
{
    // With no renumbered type there is nothing to follow, so the entry goes back unchanged and its
    // "detailed_type" is not even checked.
    if (entry.isEmpty() || detailedTypeUuidChanges.isEmpty() || !entry.contains(KEY_DETAILED_TYPE))
        return entry;
    const QJsonValue value = entry.value(KEY_DETAILED_TYPE);
    if (!value.isString()) {
        // A value of the wrong kind is reported, but the entry is kept with it.
        report(MUST_BE_A_STRING, report.key(path, KEY_DETAILED_TYPE));
    } else if (auto it = detailedTypeUuidChanges.constFind(value.toString().toLower());
               it != detailedTypeUuidChanges.constEnd()) {
        entry.insert(KEY_DETAILED_TYPE, it.value());
    }
    return entry;
}

QJsonArray s_systemdocumenthelpers_fixLibraryClassIOAsJson(const QJsonArray& entries,
                                                           const UuidChanges& detailedTypeUuidChanges,
                                                           const Reporter& report, const QString& path)
{
    // This shortcut also skips the checks below: non-object entries are dropped and reported only
    // when at least one detailed type was renumbered.
    if (entries.isEmpty() || detailedTypeUuidChanges.isEmpty())
        return entries;
    QJsonArray fixed;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString entryPath = report.index(path, i);
        if (!entries.at(i).isObject()) {
            report(MUST_BE_AN_OBJECT, entryPath);
            continue;
        }
        const QJsonObject entry = s_systemdocumenthelpers_fixLibraryClassIOAJson(
            entries.at(i).toObject(), detailedTypeUuidChanges, report, entryPath);
        // An empty object is dropped without a report, unlike an entry that is not an object.
        if (!entry.isEmpty())
            fixed.append(entry);
    }
    return fixed;
}

QJsonObject s_systemdocumenthelpers_fixLibraryClassJson(QJsonObject systemClass,
                                                        const UuidChanges& detailedTypeUuidChanges,
                                                        const Reporter& report, const QString& path)
{
    // A class needs work only when a detailed type was renumbered and the class has a definition
    // that could refer to it.
    if (systemClass.isEmpty() || detailedTypeUuidChanges.isEmpty() || !systemClass.contains(PackageOrClass::JSON_KEY_DEFINITION))
        return systemClass;
    const QString definitionPath = report.key(path, PackageOrClass::JSON_KEY_DEFINITION);
    const QJsonValue value = systemClass.value(PackageOrClass::JSON_KEY_DEFINITION);
    if (!value.isObject()) {
        report(MUST_BE_AN_OBJECT, definitionPath);
        // The class itself is kept, malformed definition included. Only the following of detailed
        // types is given up.
        return systemClass;
    }
    // Qt's JSON objects are values, so this is a copy. Changes made to it count only once it is
    // inserted back into the class after the loop.
    QJsonObject definition = value.toObject();
    // These three arrays hold the IO entries that are searched for a "detailed_type". An absent
    // one is not created, and one that is not an array is reported and left in place.
    for (const QString& key : {QStringLiteral("attributes"), QStringLiteral("inputs"), QStringLiteral("outputs")}) {
        if (!definition.contains(key))
            continue;
        const QString keyPath = report.key(definitionPath, key);
        if (definition.value(key).isArray())
            definition.insert(key, s_systemdocumenthelpers_fixLibraryClassIOAsJson(
                                       definition.value(key).toArray(), detailedTypeUuidChanges, report, keyPath));
        else
            report(MUST_BE_AN_ARRAY, keyPath);
    }
    systemClass.insert(PackageOrClass::JSON_KEY_DEFINITION, definition);
    return systemClass;
}

// Matches imported detailed types to the library by fully qualified name first and by uuid second.
// Each uuid replaced goes into detailedTypeUuidChanges, which the class repair needs, so this must
// run before it.
QJsonArray s_systemdocumenthelpers_fixLibraryDetailedTypesJson(Library* library, const QJsonArray& array,
                                                               UuidChanges& detailedTypeUuidChanges,
                                                               const Reporter& report, const QString& path)
{
    QJsonArray fixed;
    QSet<QString> given;
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isObject()) {
            report(MUST_BE_AN_OBJECT, report.index(path, i));
            continue;
        }
        QJsonObject entry = array.at(i).toObject();
        // A temporary object, built only to learn the uuid and full name as the real reader would
        // see them. It is freed at the end of the iteration, and the JSON entry is what goes on.
        std::unique_ptr<DetailedType> read(DetailedType::fromJson(entry, nullptr, QString()));
        // An entry that cannot be read as a detailed type is dropped, and this function adds no
        // report for it.
        if (!read)
            continue;
        const QString uuid = read->uuid();
        // A type of the same name is already in the library, so the imported one takes over its
        // uuid and references lead to the existing type. Uuids that differ only in case count as
        // equal and are left as written.
        if (DetailedType* existing = library->getDetailedTypeWithFullName(read->fullyQualifiedName())) {
            if (existing->uuid().compare(uuid, Qt::CaseInsensitive) != 0) {
                detailedTypeUuidChanges.insert(uuid.toLower(), existing->uuid());
                entry.insert(KEY_UUID, existing->uuid());
            }
        } else {
            QString drawn = uuid;
            // The uuid is kept when neither the library nor an earlier entry has it. If the
            // library uses "t1" for a type of another name, a new uuid such as "t9" is drawn, "t1"
            // is mapped to "t9" and the entry is rewritten. An empty uuid skips the loop and stays
            // empty.
            while (!uuid.isEmpty() && (library->hasDetailedTypeWithUUID(drawn) || given.contains(drawn)))
                drawn = library->generateDetailedTypeUUID(QString());
            if (drawn != uuid) {
                detailedTypeUuidChanges.insert(uuid.toLower(), drawn);
                entry.insert(KEY_UUID, drawn);
            }
            // Recorded even when the uuid was kept, so that a later entry with the same uuid but
            // another name gets one of its own.
            given.insert(drawn);
        }
        fixed.append(entry);
    }
    return fixed;
}

// Reconciles packages and classes with the library in array order. An element known by name takes
// the existing uuid, and a new one keeps its own if it is free. classUuidChanges receives the
// class uuids replaced, which the view repair then applies to the instances' "class" references.
QJsonArray s_systemdocumenthelpers_fixLibraryClassesJson(Library* library, const QJsonArray& array,
                                                         const UuidChanges& detailedTypeUuidChanges,
                                                         UuidChanges& classUuidChanges, const Reporter& report,
                                                         const QString& path)
{
    QJsonArray fixed;
    QSet<QString> given;
    QHash<QString, QString> newClassUuids; // fully qualified name -> uuid given
    // Must be called with a uuid that is not empty. Packages and classes draw from one pool, both
    // in the library and in the given set, so a class cannot end up with the uuid of a package met
    // earlier. The generator is asked again while its answer is already given, since the library
    // knows only its own elements.
    auto drawUuid = [&](const QString& uuid) {
        QString drawn = uuid;
        while (library->hasPackageOrClassWithUUID(drawn) || given.contains(drawn))
            drawn = library->generatePackageOrClassUUID(QString());
        return drawn;
    };
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString elementPath = report.index(path, i);
        if (!array.at(i).isObject()) {
            report(MUST_BE_AN_OBJECT, elementPath);
            continue;
        }
        QJsonObject element = array.at(i).toObject();
        const QString uuid = element.value(KEY_UUID).toString();
        // Nothing can refer by uuid to an element that has none, so it needs no table entry, and
        // drawUuid is never called with an empty string.
        if (uuid.isEmpty()) {
            fixed.append(element);
            continue;
        }
        const auto [packagePath, name] = Class::getPackageAndClassFromJsonObject(element);
        // Stays empty for an element without a name. It is then matched to nothing by name, and
        // only its uuid is checked for clashes.
        const QString fullName = name.isEmpty() ? QString() : PackageOrElement::buildFullyQualifiedName(packagePath, name);
        // A missing or non-boolean flag makes the element a class. Package uuids that change are
        // not recorded in classUuidChanges, because that table serves instances, which refer to
        // classes.
        if (element.value(PackageOrClass::JSON_KEY_IS_PACKAGE).toBool(false)) {
            if (Package* existing = fullName.isEmpty() ? nullptr : library->getPackageWithPath(fullName)) {
                // The imported package stands for the library's package at the same path, so it
                // takes that uuid unless the two differ only in case.
                if (existing->uuid().compare(uuid, Qt::CaseInsensitive) != 0)
                    element.insert(KEY_UUID, existing->uuid());
            } else {
                const QString drawn = drawUuid(uuid);
                if (drawn != uuid)
                    element.insert(KEY_UUID, drawn);
                given.insert(drawn);
            }
            fixed.append(element);
            continue;
        }
        Class* existing = nullptr;
        if (!name.isEmpty()) {
            // An empty path means the root package. A path the library does not have yet gives no
            // package, hence no existing class, and the class is handled as new.
            Package* package = packagePath.isEmpty() ? library->rootPackage() : library->getPackageWithPath(packagePath);
            existing = package ? package->getClassWithName(name) : nullptr;
        }
        if (existing) {
            if (existing->uuid().compare(uuid, Qt::CaseInsensitive) != 0) {
                // View instances that name the imported uuid are redirected to the library's
                // class. The key is lower case because the instance repair lowers its reference
                // before looking it up.
                classUuidChanges.insert(uuid.toLower(), existing->uuid());
                element.insert(KEY_UUID, existing->uuid());
            }
        } else if (const QString earlier = newClassUuids.value(fullName); !fullName.isEmpty() && !earlier.isEmpty()) {
            if (earlier.compare(uuid, Qt::CaseInsensitive) != 0) {
                classUuidChanges.insert(uuid.toLower(), earlier);
                element.insert(KEY_UUID, earlier);
            }
        } else {
            const QString drawn = drawUuid(uuid);
            if (drawn != uuid) {
                classUuidChanges.insert(uuid.toLower(), drawn);
                element.insert(KEY_UUID, drawn);
            }
            // The definition is rewritten for a class that is new to the library.
            // detailedTypeUuidChanges must be complete by now, which is why the detailed types
            // section is handled first.
            element =
                s_systemdocumenthelpers_fixLibraryClassJson(element, detailedTypeUuidChanges, report, elementPath);
            given.insert(drawn);
            // A class without a name is not registered, otherwise two unnamed classes would be
            // taken for one and share a uuid.
            if (!fullName.isEmpty())
                newClassUuids.insert(fullName, drawn);
        }
        fixed.append(element);
    }
    return fixed;
}

// --- Instances and links -----------------------------------------------------------------------------

bool s_systemdocumenthelpers_systemViewToolReferencesOtherInstance(const QString& toolId)
{
    // Surrounding spaces and letter case are ignored. Both passes over the instances use this
    // test, so they agree on which tools hold a reference to another instance.
    const QString id = toolId.trimmed();
    return id.compare(ReservedAgentAndToolFamilies::SERVICECALLER, Qt::CaseInsensitive) == 0
           || id.compare(ReservedAgentAndToolFamilies::SERVICEOBSERVER, Qt::CaseInsensitive) == 0;
}

// An object naming a class is a class instance, whatever else it holds: the system view reader
// reads "class" before "tool", and so does the repair.
bool s_isClassInstance(const QJsonObject& object)
{
    return object.contains(KEY_CLASS);
}

// First pass, depth first: gives each instance its uuid before its children are visited, remaps
// class references and settles agent names. Skipping an instance drops its whole subtree.
// References between instances are left alone here, because their targets may come later in the
// walk.
QJsonArray s_systemdocumenthelpers_fixSystemViewInstancesJson(SystemViewInstancesJsonFixResult& record,
                                                              Library* library, SystemView* view,
                                                              const QJsonArray& instances,
                                                              const UuidChanges& classUuidChanges,
                                                              const Reporter& report, const QString& path)
{
    QJsonArray fixed;
    QSet<QString> usedNames;
    for (qsizetype i = 0; i < instances.size(); ++i) {
        const QString elementPath = report.index(path, i);
        if (!instances.at(i).isObject()) {
            report(MUST_BE_AN_OBJECT, elementPath);
            continue;
        }
        QJsonObject instance = instances.at(i).toObject();
        if (instance.isEmpty()) {
            report(EMPTY_OBJECT, elementPath);
            continue;
        }
        const QString uuid = instance.value(KEY_UUID).toString();
        // Without the repair option, an instance that has no uuid is lost together with its
        // children.
        if (uuid.isEmpty() && !record.repair) {
            report("%1 UUID is empty or not defined", elementPath);
            continue;
        }
        if (uuid.isEmpty())
            report("%1 UUID is empty or not defined. The instance gets a new UUID", elementPath);
        // An empty uuid is passed on as an empty wish, which yields a random one.
        const QString newUuid =
            s_systemdocumenthelpers_generateSystemViewInstanceUUID(view, uuid, record.instanceUuids);
        // Trimming counts as a change as well: " u1 " becomes "u1" and is recorded, so links that
        // spell it with the spaces still find their instance.
        if (newUuid != uuid) {
            instance.insert(KEY_UUID, newUuid);
            // An empty old uuid is not a usable key: no link or tool can name an instance by it.
            if (!uuid.isEmpty())
                record.instanceUuidChanges.insert(uuid, newUuid);
        }
        // Must follow every instance given a uuid, changed or not, or a later duplicate in the
        // same view would keep the same one.
        record.instanceUuids.insert(newUuid);

        if (s_isClassInstance(instance)) {
            const QString classUuid = instance.value(KEY_CLASS).toString();
            // Follows the class to the uuid it has after the library repair. The table is empty
            // for a single view or pasted content, and the reference then stays as it is.
            if (auto it = classUuidChanges.constFind(classUuid.toLower()); !classUuid.isEmpty() && it != classUuidChanges.constEnd())
                instance.insert(KEY_CLASS, it.value());
            // The presence of the key marks an agent, whatever its value. Names of other class
            // instances are not touched.
            if (instance.contains(KEY_AGENT)) {
                record.containsAgents = true;
                QString name = instance.value(KEY_NAME).toString();
                if (name.isEmpty()) {
                    name = DEFAULT_AGENT_NAME;
                    // Read after the class reference was remapped above, so the lookup uses the
                    // uuid the class has in the library. The name comes from the class's default
                    // instance name, else from the class name. A class that is only in the
                    // imported JSON is not in the library yet, and the fallback name stays.
                    const QString reference = instance.value(KEY_CLASS).toString();
                    if (reference.isEmpty()) {
                        report("%1 class reference is empty or not defined", elementPath);
                        // With neither a name nor a class there is nothing to name the agent
                        // after, so it is dropped along with its children.
                        continue;
                    }
                    if (Class* systemClass = library->getClassWithUUID(reference))
                        name = systemClass->defaultInstanceName().isEmpty() ? systemClass->name()
                                                                            : systemClass->defaultInstanceName();
                }
                QString valid = view->generateValidAgentName(name);
                auto [base, number] = ArbeloUtils::splitNameAndNumberSuffix(valid);
                // Counting goes on from the number the name already ends with. If the split gives
                // "bot" and 2 and "bot_2" is in usedNames, "bot_3" is tried next, then "bot_4".
                // Each candidate passes through the view, so it is checked against the target
                // view's agents too.
                qint64 next = number;
                while (usedNames.contains(valid)) {
                    ++next;
                    valid = view->generateValidAgentNameFromPreviousName(valid,
                                                                         QStringLiteral("%1_%2").arg(base).arg(next));
                }
                if (valid != name) {
                    usedNames.insert(valid);
                    instance.insert(KEY_NAME, valid);
                    const QString written = instance.value(KEY_NAME).toString();
                    // s_fixReferences reads this table for mappings and splits. When "bot" had to
                    // become "bot_2", a mapping from "bot" is rewritten to "bot_2". Without the
                    // repair option the table stays empty and mappings keep the names they had.
                    if (record.repair && !record.agentNameChanges.contains(name))
                        record.agentNameChanges.insert(name, written);
                }
            }
        } else if (instance.contains(KEY_TOOL)) {
            if (s_systemdocumenthelpers_systemViewToolReferencesOtherInstance(instance.value(KEY_TOOL).toString()))
                record.containsToolReferencingOtherInstance = true;
        }

        if (instance.contains(KEY_CHILDREN)) {
            const QString childrenPath = report.key(elementPath, KEY_CHILDREN);
            if (instance.value(KEY_CHILDREN).isArray()) {
                // The same record goes down the tree, so uuids are unique across all depths of the
                // view and the tables cover it whole.
                instance.insert(KEY_CHILDREN, s_systemdocumenthelpers_fixSystemViewInstancesJson(
                                                  record, library, view, instance.value(KEY_CHILDREN).toArray(),
                                                  classUuidChanges, report, childrenPath));
            } else {
                // Only the malformed list is removed. The instance itself is kept, now without
                // children.
                instance.remove(KEY_CHILDREN);
                report(MUST_BE_AN_ARRAY, childrenPath);
            }
        }
        fixed.append(instance);
    }
    return fixed;
}

// The tools that address another instance by uuid follow the instances whose uuid changed.
QJsonArray s_systemdocumenthelpers_postfixSystemViewInstancesJson(const SystemViewInstancesJsonFixResult& record,
                                                                  const QJsonArray& instances)
{
    // The pass copies the whole tree, so it runs only when a tool refers to an instance and some
    // uuid has changed.
    if (instances.isEmpty() || !record.containsToolReferencingOtherInstance || record.instanceUuidChanges.isEmpty())
        return instances;
    QJsonArray fixed;
    for (const QJsonValue& value : instances) {
        if (!value.isObject())
            continue;
        QJsonObject instance = value.toObject();
        // Class instances are excluded as in the first pass, even when they also hold a "tool"
        // key. A tool whose data is not an object has no reference to follow.
        if (!s_isClassInstance(instance)
            && s_systemdocumenthelpers_systemViewToolReferencesOtherInstance(instance.value(KEY_TOOL).toString())
            && instance.value(KEY_DATA).isObject()) {
            QJsonObject data = instance.value(KEY_DATA).toObject();
            const QString selected = data.value(KEY_SELECTED_AGENT_UUID).toString();
            // The table is looked up with the uuid exactly as written. A selection that is absent
            // from it, such as an instance that kept its uuid, stays unchanged.
            if (auto it = record.instanceUuidChanges.constFind(selected);
                !selected.isEmpty() && it != record.instanceUuidChanges.constEnd()) {
                data.insert(KEY_SELECTED_AGENT_UUID, it.value());
                // Both levels are copies, so the data has to go back into the instance, and the
                // instance into the new array, for the change to survive.
                instance.insert(KEY_DATA, data);
            }
        }
        if (instance.value(KEY_CHILDREN).isArray())
            instance.insert(KEY_CHILDREN, s_systemdocumenthelpers_postfixSystemViewInstancesJson(
                                              record, instance.value(KEY_CHILDREN).toArray()));
        fixed.append(instance);
    }
    return fixed;
}

SystemViewInstancesJsonFixResult s_systemdocumenthelpers_fixSystemViewInstancesJson(Library* library, SystemView* view,
                                                                                    const QJsonArray& instances,
                                                                                    const UuidChanges& classUuidChanges,
                                                                                    bool repair, const Reporter& report,
                                                                                    const QString& path)
{
    SystemViewInstancesJsonFixResult record;
    // Must be set before the walk, which reads it at each instance without a uuid and at each
    // agent renamed.
    record.repair = repair;
    if (instances.isEmpty())
        return record;
    record.instances = s_systemdocumenthelpers_fixSystemViewInstancesJson(record, library, view, instances,
                                                                          classUuidChanges, report, path);
    // Needs the finished uuid table. A service observer at the start of the array may select "u1"
    // while the instance "u1" comes last and only then becomes "u9", so a single pass would miss
    // it.
    record.instances = s_systemdocumenthelpers_postfixSystemViewInstancesJson(record, record.instances);
    return record;
}

// Entries that name instances: what is not an object goes, and the keys naming an instance follow
// the table of changes (exact comparison). Links name their ends by uuid; mappings and splits name
// their agents by name, which follow the agents renamed only with the repair (the table is
// empty otherwise).
QJsonArray s_fixReferences(const QJsonArray& entries, std::initializer_list<QString> keys,
                           const QHash<QString, QString>& changes, const Reporter& report, const QString& path)
{
    QJsonArray fixed;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!entries.at(i).isObject()) {
            report(MUST_BE_AN_OBJECT, report.index(path, i));
            continue;
        }
        QJsonObject entry = entries.at(i).toObject();
        for (const QString& key : keys) {
            const QString reference = entry.value(key).toString();
            // One lookup per key, never chained: with "a" changed to "b" and "b" changed to "c", a
            // reference to "a" becomes "b", the new identity of that instance. An empty or unknown
            // reference is left for the reader to judge.
            if (auto it = changes.constFind(reference); !reference.isEmpty() && it != changes.constEnd())
                entry.insert(key, it.value());
        }
        fixed.append(entry);
    }
    return fixed;
}

QJsonArray s_systemdocumenthelpers_fixSystemViewLinksJson(const SystemViewInstancesJsonFixResult& record,
                                                          const QJsonArray& links, const Reporter& report,
                                                          const QString& path)
{
    return s_fixReferences(links, {KEY_SOURCE, KEY_DESTINATION}, record.instanceUuidChanges, report, path);
}

QJsonArray s_systemdocumenthelpers_fixSystemViewMappingsJson(const SystemViewInstancesJsonFixResult& record,
                                                             const QJsonArray& mappings, const Reporter& report,
                                                             const QString& path)
{
    return s_fixReferences(mappings, {KEY_FROM, KEY_TO}, record.agentNameChanges, report, path);
}

QJsonArray s_systemdocumenthelpers_fixSystemViewSplitsJson(const SystemViewInstancesJsonFixResult& record,
                                                           const QJsonArray& splits, const Reporter& report,
                                                           const QString& path)
{
    return s_fixReferences(splits, {KEY_FROM, KEY_TO}, record.agentNameChanges, report, path);
}

// Repairs the instances first, then the links with the tables that this produced. The input object
// is not modified. Keys other than the children and the links pass through as they are.
SystemViewJsonFixResult s_systemdocumenthelpers_fixSystemViewJson(SystemDocument* document, SystemView* view,
                                                                  const QJsonObject& json, bool linksAsArray,
                                                                  const UuidChanges& classUuidChanges, bool repair,
                                                                  const Reporter& report, const QString& path)
{
    SystemViewJsonFixResult result;
    if (json.isEmpty()) {
        report(EMPTY_OBJECT, path);
        // The result's empty JSON tells the caller that there is no view to import.
        return result;
    }
    QJsonObject fixed = json;
    if (fixed.contains(KEY_CHILDREN)) {
        const QString childrenPath = report.key(path, KEY_CHILDREN);
        if (fixed.value(KEY_CHILDREN).isArray()) {
            const SystemViewInstancesJsonFixResult record = s_systemdocumenthelpers_fixSystemViewInstancesJson(
                document->library(), view, fixed.value(KEY_CHILDREN).toArray(), classUuidChanges, repair, report,
                childrenPath);
            fixed.insert(KEY_CHILDREN, record.instances);
            result.containsAgents = record.containsAgents;
            if (fixed.contains(KEY_LINKS)) {
                const QString linksPath = report.key(path, KEY_LINKS);
                const QJsonValue links = fixed.value(KEY_LINKS);
                // The form of the links is chosen by the caller and not guessed from the JSON, so
                // links in the other form are reported and removed.
                if (linksAsArray) {
                    if (links.isArray()) {
                        fixed.insert(KEY_LINKS, s_systemdocumenthelpers_fixSystemViewLinksJson(record, links.toArray(),
                                                                                               report, linksPath));
                    } else {
                        fixed.remove(KEY_LINKS);
                        report(MUST_BE_AN_ARRAY, linksPath);
                    }
                } else if (links.isObject()) {
                    QJsonObject linksObject = links.toObject();
                    // Other keys of the links object are kept without being checked. A section
                    // that is not an array is removed alone, and the remaining sections are still
                    // repaired.
                    for (const QString& key : {KEY_MAPPINGS, KEY_SPLITS, KEY_OTHERS}) {
                        if (!linksObject.contains(key))
                            continue;
                        const QString keyPath = report.key(linksPath, key);
                        if (!linksObject.value(key).isArray()) {
                            linksObject.remove(key);
                            report(MUST_BE_AN_ARRAY, keyPath);
                            continue;
                        }
                        const QJsonArray array = linksObject.value(key).toArray();
                        // Mappings and splits follow agent names, while the other links follow
                        // instance uuids, so each section must go to the function that uses the
                        // matching table.
                        if (key == KEY_MAPPINGS)
                            linksObject.insert(
                                key, s_systemdocumenthelpers_fixSystemViewMappingsJson(record, array, report, keyPath));
                        else if (key == KEY_SPLITS)
                            linksObject.insert(
                                key, s_systemdocumenthelpers_fixSystemViewSplitsJson(record, array, report, keyPath));
                        else
                            linksObject.insert(
                                key, s_systemdocumenthelpers_fixSystemViewLinksJson(record, array, report, keyPath));
                    }
                    // Puts the edited copy back; without this the repaired sections would be lost.
                    fixed.insert(KEY_LINKS, linksObject);
                } else {
                    fixed.remove(KEY_LINKS);
                    report(MUST_BE_AN_OBJECT, linksPath);
                }
            }
        } else {
            report(MUST_BE_AN_ARRAY, childrenPath);
            // Links join instances, and with no readable list of children there is nothing for
            // them to join.
            fixed.remove(KEY_LINKS);
        }
    } else {
        // A view without children is valid and not reported, but its links would have no ends, so
        // they go.
        fixed.remove(KEY_LINKS);
    }
    result.json = fixed;
    return result;
}

// Searches depth first and stops at the first agent found. It applies the same test as the repair,
// a "class" key together with an "agent" key, but can be used on JSON that was not repaired.
bool s_systemdocumenthelpers_systemViewInstancesJsonContainsAgents(const QJsonArray& instances)
{
    for (const QJsonValue& value : instances) {
        // A value that is not an object converts to an empty one and is skipped, so malformed
        // input needs no separate check.
        const QJsonObject instance = value.toObject();
        if (instance.isEmpty())
            continue;
        if (instance.contains(KEY_CLASS) && instance.contains(KEY_AGENT))
            return true;
        if (instance.value(KEY_CHILDREN).isArray() &&
            s_systemdocumenthelpers_systemViewInstancesJsonContainsAgents(instance.value(KEY_CHILDREN).toArray()))
            return true;
    }
    return false;
}

// The views of an imported document, each repaired against the one target view with a record of
// its own: uuids are made unique within a view and against the target view.
QJsonArray s_systemdocumenthelpers_fixSystemViewsJson(SystemDocument* document, SystemView* view,
                                                      const QJsonArray& views, const UuidChanges& classUuidChanges,
                                                      bool repair, const Reporter& report, const QString& path)
{
    QJsonArray fixed;
    for (qsizetype i = 0; i < views.size(); ++i) {
        const QString viewPath = report.index(path, i);
        if (!views.at(i).isObject()) {
            report(MUST_BE_AN_OBJECT, viewPath);
            continue;
        }
        const SystemViewJsonFixResult result = s_systemdocumenthelpers_fixSystemViewJson(
            document, view, views.at(i).toObject(), false, classUuidChanges, repair, report, viewPath);
        // Besides views that were empty from the start, this leaves out a view that held nothing
        // but links, since removing them empties it.
        if (!result.json.isEmpty())
            fixed.append(result.json);
    }
    return fixed;
}

} // namespace

QJsonObject SystemDocumentHelpers::fixSystemDocumentJson(SystemDocument* document, SystemView* systemView,
                                                         const QJsonObject& json, bool repair,
                                                         QList<JsonDocumentError>* errors)
{
    Q_ASSERT(document && systemView);
    // Q_ASSERT does nothing in builds without debug checks, so the null case is handled here as
    // well: the JSON is then returned without any repair.
    if (!document || !systemView || json.isEmpty())
        return json.isEmpty() ? QJsonObject() : json;
    const Reporter report(errors);
    Library* library = document->library();
    // The two tables tie the stages together. Detailed types fill the first, classes read it and
    // fill the second, and the views read the second. Changing that order would leave references
    // to uuids that no longer exist in the JSON.
    UuidChanges detailedTypeUuidChanges;
    UuidChanges classUuidChanges;
    QJsonObject fixed = json;
    if (fixed.contains(KEY_LIBRARY)) {
        if (!fixed.value(KEY_LIBRARY).isObject()) {
            // A malformed library is reported and left in place, and the views are still repaired,
            // with an empty table of class changes.
            report(MUST_BE_AN_OBJECT, KEY_LIBRARY);
        } else {
            QJsonObject libraryJson = fixed.value(KEY_LIBRARY).toObject();
            // The order of this array matters: detailed types come before classes, whose IO
            // entries refer to them. Other library sections, such as snippets or scripts, are not
            // listed and stay unchanged.
            const std::pair<const QString*, bool> sections[] = {{&Library::JSON_KEY_DETAILED_TYPES, true},
                                                                {&Library::JSON_KEY_CLASSES, false}};
            for (const auto& [key, isDetailedTypes] : sections) {
                if (!libraryJson.contains(*key))
                    continue;
                const QString sectionPath = report.key(KEY_LIBRARY, *key);
                if (!libraryJson.value(*key).isArray()) {
                    report(MUST_BE_AN_ARRAY, sectionPath);
                    continue;
                }
                const QJsonArray array = libraryJson.value(*key).toArray();
                libraryJson.insert(
                    *key, isDetailedTypes
                              ? s_systemdocumenthelpers_fixLibraryDetailedTypesJson(
                                    library, array, detailedTypeUuidChanges, report, sectionPath)
                              : s_systemdocumenthelpers_fixLibraryClassesJson(library, array, detailedTypeUuidChanges,
                                                                              classUuidChanges, report, sectionPath));
            }
            // The library was edited as a copy, so it has to be stored back into the result.
            fixed.insert(KEY_LIBRARY, libraryJson);
        }
    }
    if (fixed.contains(KEY_SYSTEMVIEWS)) {
        if (!fixed.value(KEY_SYSTEMVIEWS).isArray()) {
            report(MUST_BE_AN_ARRAY, KEY_SYSTEMVIEWS);
        } else {
            fixed.insert(KEY_SYSTEMVIEWS, s_systemdocumenthelpers_fixSystemViewsJson(
                                              document, systemView, fixed.value(KEY_SYSTEMVIEWS).toArray(),
                                              classUuidChanges, repair, report, KEY_SYSTEMVIEWS));
        }
    }
    return fixed;
}

SystemViewJsonFixResult SystemDocumentHelpers::fixSystemViewJson(SystemDocument* document, SystemView* systemView,
                                                                 const QJsonObject& json, QList<JsonDocumentError>* errors,
                                                                 const QString& path, bool linksAsArray)
{
    Q_ASSERT(document && systemView);
    // Returns an empty result when the document or the view is null, where the document repair
    // hands its input back.
    if (!document || !systemView)
        return {};
    // No library comes with a single view, so the table of class changes is empty and class
    // references stay as written. The repair option is off: instances without a uuid are dropped,
    // and mappings and splits keep their agent names.
    return s_systemdocumenthelpers_fixSystemViewJson(document, systemView, json, linksAsArray, UuidChanges(), false,
                                                     Reporter(errors), path);
}

SystemViewJsonFixResult SystemDocumentHelpers::fixSystemViewCopyPasteJson(SystemDocument* document,
                                                                          SystemView* systemView,
                                                                          const QJsonObject& json,
                                                                          QList<JsonDocumentError>* errors,
                                                                          const QString& path)
{
    return fixSystemViewJson(document, systemView, json, errors, path, true);
}

SystemViewParentGroupFilter::Value SystemDocumentHelpers::parentGroupFilterForSystemViewJson(const QJsonObject& json)
{
    // Without a readable list of children the view cannot hold agents, so the filter for agents is
    // not asked for.
    if (json.isEmpty() || !json.value(KEY_CHILDREN).isArray())
        return SystemViewParentGroupFilter::DEFAULT;
    return s_systemdocumenthelpers_systemViewInstancesJsonContainsAgents(json.value(KEY_CHILDREN).toArray())
               ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE
               : SystemViewParentGroupFilter::DEFAULT;
}
