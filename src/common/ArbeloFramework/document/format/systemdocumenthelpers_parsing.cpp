// The readers of a document's library: names of parsed elements, snippets, detailed types, scripts,
// class packages and classes, requirements, and the library object that joins them.
#include "document/format/systemdocumenthelpers.h"

#include <QtDebug>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "OmbClass/ombclass.h"
#include "document/system/freename.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

using namespace JsonMessages;

namespace {

// A package path deeper than this is refused: every level of a path becomes a package with its
// own fully qualified name, so a hostile path of a million levels would cost gigabytes.
constexpr qsizetype MAX_PACKAGE_DEPTH = 64;

// These words go into the messages as the kind of an element, both for the element being read and
// for the one that already holds its uuid.
const QString PACKAGE_WORD = QStringLiteral("package");
const QString CLASS_WORD = QStringLiteral("class");
const QString SCRIPT_WORD = QStringLiteral("script");
const QString REQUIREMENT_WORD = QStringLiteral("requirement");

// Paths of elements serve the messages alone, so a caller that passes no error list gets an empty
// string and no text is built for each entry. Code that uses the result must therefore not take it
// for a real path unless errors is set.
QString s_elementPath(QList<JsonDocumentError>* errors, const QString& path, qsizetype index)
{
    return errors ? JsonPath::index(path, index) : QString();
}

// Counts separators, which are one fewer than the levels: a path with 63 separators has 64 levels
// and passes, one with 64 separators has 65 levels and is refused. An empty path means the root
// and is never too deep.
bool s_isTooDeep(const QString& packagePath)
{
    return !packagePath.isEmpty() && packagePath.count(PackageOrElement::SUB_PACKAGE_SEPARATOR) >= MAX_PACKAGE_DEPTH;
}

// Does nothing without an error list, so callers may call it unconditionally. They still have to
// skip the element themselves.
void s_reportTooDeep(QList<JsonDocumentError>* errors, const QString& elementPath)
{
    if (errors)
        JsonPath::report(errors, QStringLiteral("%1 package path is deeper than %2 levels. Element is ignored")
                                     .arg(elementPath)
                                     .arg(MAX_PACKAGE_DEPTH));
}

// The message of an element whose uuid is already used by another element of the same kind of tree.
void s_reportUuidClash(QList<JsonDocumentError>* errors, const QString& elementPath, const QString& kind,
                       const QPair<QString, QString>& packageAndName, const QString& uuid, const QString& heldKind,
                       const QString& heldPackage, const QString& heldName)
{
    // Without an error list there is nothing to do: the decision to skip the element was taken by
    // the caller before this call.
    if (!errors)
        return;
    const auto& [package, name] = packageAndName;
    const QString start = QStringLiteral("%1 can not create %2 (%3, %4) with UUID %5. ").arg(elementPath, kind, package, name, uuid);
    // An entry that names the same package and the same name as the holder of its uuid is the same
    // element met again, so it is skipped without a message. The reader of classes needs another
    // rule for this case and handles it before it calls this function.
    if (package == heldPackage && name == heldName)
        return;
    // At least one of package and name differs from here on. The message names just the part that
    // differs, so that the reader of the report sees what to look for in the other element.
    if (package == heldPackage)
        JsonPath::report(errors, start + QStringLiteral("This UUID is already used by a %1 with the same package and a different name (%2)")
                                             .arg(heldKind, heldName));
    else if (name == heldName)
        JsonPath::report(errors, start + QStringLiteral("This UUID is already used by a %1 with the same name and a different package (%2)")
                                             .arg(heldKind, heldPackage));
    else
        JsonPath::report(errors, start + QStringLiteral("This UUID is already used by a %1 with a different package (%2) and a different name (%3)")
                                             .arg(heldKind, heldPackage, heldName));
}

// The prefixes of a package path, outermost first ("a", "a::b", "a::b::c").
QStringList s_pathPrefixes(const QString& packagePath)
{
    QStringList prefixes;
    // Splitting an empty string would give one empty part, and callers would then make a package
    // without a name. The empty list stands for the root instead.
    if (packagePath.isEmpty())
        return prefixes;
    QString prefix;
    for (const QString& part : packagePath.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        // Both tests are needed to recognise the first part. With the path "::a" the first prefix
        // is empty but already in the list, so the second one becomes "::a" and not "a". Each
        // entry thus stays a true prefix of the path, which the callers rely on when they cut a
        // name out of it by length.
        prefix = prefix.isEmpty() && prefixes.isEmpty() ? part : prefix + PackageOrElement::SUB_PACKAGE_SEPARATOR + part;
        prefixes.append(prefix);
    }
    return prefixes;
}

// Orders packages so that a parent comes before its children, using the number of separators in
// the full name as the depth. The sort is stable, so packages of equal depth keep the order they
// were read in: "b::c", "b", "a" becomes "b", "a", "b::c".
template <typename T>
void s_sortByDepth(QList<T*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const T* a, const T* b) {
        return a->fullyQualifiedName().count(PackageOrElement::SUB_PACKAGE_SEPARATOR)
               < b->fullyQualifiedName().count(PackageOrElement::SUB_PACKAGE_SEPARATOR);
    });
}

// A new random uuid for an element that a reader made, while the table holds its uuid.
template <typename Table>
void s_ensureFreeUuid(PackageOrElement* element, const Table& table)
{
    // The element keeps its own uuid when that is not empty and not in the table. The loop repeats
    // because a generated uuid is checked like any other. The element is not added to the table
    // here: the caller must do that before it checks the next one, or two elements could end with
    // the same uuid.
    QString uuid = element->uuid();
    while (uuid.isEmpty() || table.contains(uuid))
        uuid = ArbeloUtils::generateUUID();
    element->setuuid(uuid);
}

} // namespace

// --- Names of parsed elements --------------------------------------------------------------------

namespace {
// Common part of the three name generators below. With withPackage the table is keyed by fully
// qualified name and a name must be free within its package; without it the table is keyed by the
// bare name, which must then be free in the whole table. The caller has to insert the chosen name
// into the table before it asks for the next one.
template <typename Table>
QString s_generateValidName(const QString& packagePath, const QString& name, const Table& table, bool withPackage,
                            FreeNameHints* hints = nullptr)
{
    Q_ASSERT(!name.isEmpty());
    const QString cleaned = ArbeloUtils::cleanPackageOrClassName(name);
    Q_ASSERT(!cleaned.isEmpty());
    // The assertions above vanish in a release build, so a name of which nothing is left after
    // cleaning is returned empty here and no number is appended to it.
    if (cleaned.isEmpty())
        return cleaned;
    // Must build the key the way the table was filled, otherwise a taken name would look free.
    auto key = [&](const QString& candidate) {
        return withPackage ? PackageOrElement::buildFullyQualifiedName(packagePath, candidate) : candidate;
    };
    auto isTaken = [&](const QString& candidate) { return table.contains(key(candidate)); };
    // The hints remember numbers per package, so the package path is passed as their scope. For
    // names that are unique over the whole table the scope is empty, and all of them share one
    // series of numbers per base.
    if (hints)
        return hints->generate(cleaned, withPackage ? packagePath : QString(), isTaken);
    // Without hints, nothing is remembered between calls, which suits a caller that needs a single
    // name.
    return s_generateFreeName(cleaned, isTaken);
}
} // namespace

// Finds a free name by appending a number, and remembers for each scope and base which numbers
// were found taken. The memory assumes that a name once taken stays taken: if one were freed, its
// number would be passed over, though the result would still be a free name, since isTaken
// confirms each result.
QString FreeNameHints::generate(const QString& name, const QString& scope,
                                const std::function<bool(const QString&)>& isTaken)
{
    // A free name is returned as it is, number included, so a document without clashes keeps its
    // names unchanged.
    if (!isTaken(name))
        return name;
    // Counting goes on from the number the name already has. If the split gives the base "Pump"
    // and the number 3, the first candidate is "Pump_4" and not "Pump_3_1".
    const auto [base, suffix] = ArbeloUtils::splitNameAndNumberSuffix(name);
    // The line feed keeps scope and base apart in the key, so that scope "ab" with base "c" does
    // not share its numbers with scope "a" and base "bc". The reference stays valid because
    // nothing is inserted into _next until the function returns.
    QHash<qint64, qint64>& next = _next[scope + QLatin1Char('\n') + base];
    // The numbers met taken point to a higher one; following and compressing these links finds the
    // first free number after the name's own in near-constant time, however many names share a base.
    QList<qint64> path;
    // The conversion to 64 bits comes before the addition, so that a suffix at the top of a
    // smaller integer type does not overflow.
    qint64 number = qint64(suffix) + 1;
    QString candidate;
    for (;;) {
        // A link says that this number and those up to its target were found taken, so the search
        // jumps ahead without calling isTaken. The number is noted in path as well, so that its
        // link is renewed at the end.
        if (auto it = next.constFind(number); it != next.constEnd()) {
            path.append(number);
            number = it.value();
            continue;
        }
        candidate = QStringLiteral("%1_%2").arg(base).arg(number);
        if (!isTaken(candidate))
            break;
        // Known to be taken now: it gets a link below, and the search tries its neighbour, which
        // may itself have a link to follow.
        path.append(number);
        ++number;
    }
    // Points each number passed on the way straight to the free one. Example for a base without a
    // suffix whose numbers 1 to 3 are taken: the first call tests 1, 2, 3 and 4, returns 4 and
    // links 1, 2 and 3 to 4. Once 4 is in the caller's table, the next call jumps from 1 to 4,
    // finds it taken, returns 5 and links 1 and 4 to 5.
    for (qint64 taken : path)
        next.insert(taken, number);
    return candidate;
}

// The name must be free among the classes of the same package; two packages may each have a class
// of that name. The table has to be keyed by fully qualified name, and the result is cleaned when
// it differs from the name given.
QString s_systemdocumenthelpers_generateValidClassName(const QString& packagePath, const QString& name,
                                                       const QHash<QString, Class*>& classesByFullName,
                                                       FreeNameHints* hints)
{
    return s_generateValidName(packagePath, name, classesByFullName, true, hints);
}

// Same rule as for classes, on the table of scripts: a script and a class with the same full name
// do not disturb each other, because each kind has its own table.
QString s_systemdocumenthelpers_generateValidScriptName(const QString& packagePath, const QString& name,
                                                        const QHash<QString, Script*>& scriptsByFullName,
                                                        FreeNameHints* hints)
{
    return s_generateValidName(packagePath, name, scriptsByFullName, true, hints);
}

// Requirement names are unique over all packages, so there is no package path here and the table
// is keyed by the bare name. Two requirements called "R" in different packages therefore clash,
// and the second one is renamed.
QString s_systemdocumenthelpers_generateValidRequirementName(const QString& name,
                                                             const QHash<QString, Requirement*>& requirementsByName,
                                                             FreeNameHints* hints)
{
    return s_generateValidName(QString(), name, requirementsByName, false, hints);
}

// --- Snippets and detailed types -----------------------------------------------------------------

QList<Snippet*> s_systemdocumenthelpers_parseSnippets(SystemDocument* document, const QJsonArray& snippets,
                                                      bool legacyV3Keys, QList<JsonDocumentError>* errors,
                                                      const QString& path)
{
    // The snippets returned are not registered in the library by this function. parseLibrary does
    // that afterwards with _addUserSnippet, which is why duplicates within the array need a table
    // of their own here.
    Q_ASSERT(document);
    QList<Snippet*> result;
    if (!document || snippets.isEmpty())
        return result;
    Library* library = document->library();
    // The two formats differ here in the key that holds the uuid. The key is also put into the
    // messages, so that they name the field which is really in the file.
    const QString uuidKey = legacyV3Keys ? QStringLiteral("identity") : Snippet::JSON_KEY_UUID;
    // Snippets made by this call, by uuid. A lookup in the library would not find them yet, and a
    // second entry with the same uuid would make a second snippet.
    QHash<QString, Snippet*> created;
    for (qsizetype i = 0; i < snippets.size(); ++i) {
        const QString entryPath = s_elementPath(errors, path, i);
        if (!snippets.at(i).isObject()) {
            if (errors)
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(entryPath));
            continue;
        }
        const QJsonObject entry = snippets.at(i).toObject();
        const QString uuid = entry.value(uuidKey).toString();
        // A value that is missing or is not a string also becomes an empty string here, so these
        // cases share one message.
        if (uuid.isEmpty()) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1.%2 must not be empty. A snippet must have an UUID").arg(entryPath, uuidKey));
            continue;
        }
        Snippet* held = library->getSnippet(uuid);
        // Tested before any comparison: an entry may not claim the uuid of a snippet that is not
        // editable, even if its content is the same, and this is reported as an error of its own.
        if (held && !held->isEditable()) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1.%2 UUID %3 is reserved to a predefined snippet").arg(entryPath, uuidKey, uuid));
            continue;
        }
        if (!held)
            held = created.value(uuid);
        // The first holder of a uuid wins, whether it comes from the library or from an earlier
        // entry, and is left unchanged. An identical entry is skipped silently, so reading the
        // same snippets a second time yields neither elements nor messages. What follows serves
        // only to choose the message.
        if (held) {
            if (!errors || Snippet::areSame(held, entry))
                continue;
            if (Snippet::haveSameCode(held, entry))
                JsonPath::report(errors, QStringLiteral("%1.%2 a snippet with the same UUID (%3) and code is already defined with another name (%4)")
                                             .arg(entryPath, uuidKey, uuid, held->name()));
            else
                JsonPath::report(errors, QStringLiteral("%1.%2 a snippet with the same UUID (%3) and a different code is already defined")
                                             .arg(entryPath, uuidKey, uuid));
            continue;
        }
        // The uuid is handed over separately because it may have been read under the legacy key.
        Snippet* snippet = Snippet::fromJson(entry, false, uuid, errors, entryPath);
        if (!snippet) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 failed to create snippet with UUID %2").arg(entryPath, uuid));
            continue;
        }
        // Must be recorded before the next entry is looked at, so that a repeated uuid is
        // recognised.
        created.insert(uuid, snippet);
        result.append(snippet);
    }
    return result;
}

// Returns the new types by uuid, without adding them to the library. The hash does not keep the
// order of the array; parseLibrary restores it before it adds the types.
QHash<QString, DetailedType*> SystemDocumentHelpers::parseLibraryDetailedTypes(SystemDocument* document,
                                                                               const QJsonArray& detailedTypes,
                                                                               QList<JsonDocumentError>* errors,
                                                                               const QString& path)
{
    Q_ASSERT(document);
    QHash<QString, DetailedType*> result;
    if (!document || detailedTypes.isEmpty())
        return result;
    Library* library = document->library();
    for (qsizetype i = 0; i < detailedTypes.size(); ++i) {
        const QString entryPath = s_elementPath(errors, path, i);
        if (!detailedTypes.at(i).isObject()) {
            if (errors)
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(entryPath));
            continue;
        }
        const QJsonObject entry = detailedTypes.at(i).toObject();
        const QString uuid = entry.value(DetailedType::JSON_KEY_UUID).toString();
        if (uuid.isEmpty()) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1.%2 must not be empty. A detailed type must have an UUID")
                                             .arg(entryPath, DetailedType::JSON_KEY_UUID));
            continue;
        }
        DetailedType* held = library->getDetailedType(uuid);
        // Noted before held is looked up again in the result, since afterwards the two sources can
        // no longer be told apart. It affects the choice of a message and nothing else.
        const bool heldByLibrary = held != nullptr;
        if (!held)
            held = result.value(uuid);
        if (held) {
            // An identical entry is no conflict, and without an error list there is nothing to
            // tell. In both cases the type already known stays as it is and the entry is dropped.
            if (!errors || DetailedType::areSame(held, entry))
                continue;
            if (DetailedType::haveSameSpecification(held, entry))
                JsonPath::report(errors, QStringLiteral("%1.%2 a detailed type with the same UUID (%3) and specification is already defined with another name (%4)")
                                             .arg(entryPath, DetailedType::JSON_KEY_UUID, uuid, held->name()));
            else
                JsonPath::report(errors, (heldByLibrary ? QStringLiteral("%1.%2 a detailed type with the same UUID (%3) and a different specification is already defined")
                                                        : QStringLiteral("%1.%2 a a detailed type with the same UUID (%3) and a different specification is already defined"))
                                             .arg(entryPath, DetailedType::JSON_KEY_UUID, uuid));
            continue;
        }
        DetailedType* detailedType = DetailedType::fromJson(entry, errors, entryPath);
        if (!detailedType) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 failed to create detailed type with UUID %2").arg(entryPath, uuid));
            continue;
        }
        // The table is keyed by the uuid read: the library indexes the type under its own uuid.
        if (detailedType->uuid() != uuid)
            detailedType->setuuid(uuid);
        result.insert(uuid, detailedType);
    }
    return result;
}

// Turns the uuids stored in the IOs into pointers to the library's detailed types. The types must
// already be in the library, so parseLibrary reads and adds that section before the classes. The
// label is the start of the messages and may be empty when there is no error list.
void s_systemdocumenthelpers_updateDetailedTypesRefsInIOs(SystemDocument* document, const QList<IO*>& ios,
                                                          QList<JsonDocumentError>* errors, const QString& label)
{
    if (ios.isEmpty())
        return;
    Q_ASSERT(document);
    if (!document)
        return;
    Library* library = document->library();
    for (IO* io : ios) {
        // The cast also yields null for a null pointer, so such an entry is passed over. IOs of
        // other classes and IOs without a detailed type need no reference.
        if (!qobject_cast<OmbClassIO*>(io) || io->detailedTypeUuid().isEmpty())
            continue;
        // An unknown uuid is reported, and the IO itself is left untouched.
        if (DetailedType* detailedType = library->getDetailedType(io->detailedTypeUuid()))
            io->setdetailedType(detailedType);
        else if (errors)
            JsonPath::report(errors, QStringLiteral("%1.%2 has an invalid detailed type. UUID unknown.").arg(label, io->name()));
    }
}

// --- Package trees read from a flat array (scripts, classes) ------------------------------------

namespace {

// The tables of one reading of a flat array of packages and leaves (scripts or classes) that name
// their place by a package path: uuids known (the library's, then those made here), leaves and
// packages by fully qualified name, and the packages only implied by a path (made when a path
// needs them, replaced by an explicit package of the same name read later).
template <typename Node, typename PackageT, typename LeafT>
class PackageTreeReading
{
public:
    // Fills the tables with what the library already has, so that an entry of the array clashes
    // with a library element just as it does with an earlier entry. These elements are not put
    // into created, which is how the two cases are told apart later.
    PackageTreeReading(const QList<LeafT*>& leaves, const QList<PackageT*>& packages)
    {
        for (LeafT* leaf : leaves) {
            Q_ASSERT(leaf);
            known.insert(leaf->uuid(), leaf);
            leavesByName.insert(leaf->fullyQualifiedName(), leaf);
        }
        for (PackageT* package : packages) {
            Q_ASSERT(package);
            known.insert(package->uuid(), package);
            // A package without a full name cannot be the target of a path, so it is left out of
            // the names. Its uuid stays reserved in known.
            if (!package->fullyQualifiedName().isEmpty())
                packagesByName.insert(package->fullyQualifiedName(), package);
        }
    }

    // A package read from the entry of that uuid: it takes the place of an implied package of its
    // name; false when a package of that name exists (the caller reports and deletes it).
    bool acceptPackage(PackageT* package, const QString& uuid, QList<PackageT*>& accepted)
    {
        const QString fullName = package->fullyQualifiedName();
        // A name is never in _implied and packagesByName at once: ensurePackagePath makes an
        // implied package only if neither table has the name. So when one is removed here, the
        // check below cannot fail. Deleting it leaves nothing dangling in this reading, as
        // elements name their package by path and not by pointer.
        if (PackageT* implied = _implied.take(fullName)) {
            _impliedOrder.removeOne(implied);
            delete implied;
        }
        // On refusal the package is in none of the tables, and the caller still owns it.
        if (packagesByName.contains(fullName))
            return false;
        _accept(package, uuid);
        accepted.append(package);
        packagesByName.insert(fullName, package);
        return true;
    }

    // A leaf read from the entry of that uuid, renamed when its name is taken in its package.
    template <typename GenerateName>
    QString acceptLeaf(LeafT* leaf, const QString& uuid, QList<LeafT*>& accepted, GenerateName generateName)
    {
        // The name read is returned, not the one chosen: the caller compares it with the leaf's
        // present name to see whether a rename has to be reported.
        const QString readName = leaf->name();
        const QString validName = generateName(leaf->package(), readName, leavesByName, &_hints);
        if (validName != readName)
            leaf->setname(validName);
        _accept(leaf, uuid);
        accepted.append(leaf);
        // Comes after the renaming, because the full name contains the name. Inserted earlier, the
        // leaf would be filed under a name it does not have and would hide the element that owns
        // it.
        leavesByName.insert(leaf->fullyQualifiedName(), leaf);
        return readName;
    }

    // Every prefix of the path that no package has becomes an implied package, outermost first.
    template <typename Make>
    void ensurePackagePath(const QString& packagePath, Make makePackage)
    {
        const QStringList prefixes = s_pathPrefixes(packagePath);
        for (qsizetype k = 0; k < prefixes.size(); ++k) {
            const QString& prefix = prefixes.at(k);
            // Explicit packages and implied ones both satisfy a path. For "a::b::c" with "a"
            // known, the loop skips "a" and makes "a::b" and "a::b::c".
            if (packagesByName.contains(prefix) || _implied.contains(prefix))
                continue;
            const QString parentPath = k == 0 ? QString() : prefixes.at(k - 1);
            // Cuts the last part out of the prefix. For "a::b" the parent "a" has 1 character and
            // the separator 2, so the name starts at index 3 and is "b". The outermost prefix has
            // no parent and is taken whole.
            const QString name = prefix.mid(k == 0 ? 0 : parentPath.size() + PackageOrElement::SUB_PACKAGE_SEPARATOR.size());
            PackageT* implied = makePackage(name);
            // The deeper prefixes are given up as well, since they would be packages without a
            // parent.
            if (!implied)
                return;
            implied->setname(name);
            implied->setpackage(parentPath);
            // The new package is not entered in known yet. Its uuid stays provisional until
            // finish, so an entry read later can still use that uuid for itself.
            _implied.insert(prefix, implied);
            _impliedOrder.append(implied);
        }
    }

    // What differs between the readers of scripts and of classes.
    struct Entries {
        // The leaf's name in the messages ("script", "class") and at the start of a sentence.
        QString leafWord;
        QString leafWordCapitalised;
        // Reports an entry whose uuid is held already (createdHere: by an entry read before).
        std::function<void(const QString& entryPath, const QJsonObject& entry, const QString& uuid, bool isPackage,
                           Node* held, bool createdHere)>
            reportHeldUuid;
        // The new package or leaf of an entry, not yet read from it; null skips the entry.
        std::function<Node*(const QString& entryPath, const QJsonObject& entry, const QString& uuid, bool isPackage)>
            create;
        // Receives the leaf's package path, its name, the table of leaves and the hints of this
        // reading, and returns a name that is free in that table.
        QString (*generateLeafName)(const QString&, const QString&, const QHash<QString, LeafT*>&, FreeNameHints*);
        // Called on each leaf accepted (may be empty).
        std::function<void(LeafT* leaf)> leafAccepted;
        // A package that a path implies (the reading gives it its name and place).
        std::function<PackageT*(const QString& name)> makeImpliedPackage;
    };

    // Reads a flat array of packages and leaves, each entry naming its place by a package path;
    // the new elements go to packages and leaves, implied packages included.
    void read(const QJsonArray& array, const Entries& how, QList<PackageT*>& packages, QList<LeafT*>& leaves,
              QList<JsonDocumentError>* errors, const QString& path)
    {
        // For each entry the order is fixed: check the uuid, create, fill from the object, check
        // the depth, accept, then complete the path. An entry that fails a step before acceptance
        // leaves the tables as they were. Call this once per object, because the list of implied
        // packages is not emptied and a second call would hand them out again.
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString entryPath = s_elementPath(errors, path, i);
            if (!array.at(i).isObject()) {
                if (errors)
                    JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(entryPath));
                continue;
            }
            const QJsonObject entry = array.at(i).toObject();
            const QString uuid = entry.value(Node::JSON_KEY_UUID).toString();
            if (uuid.isEmpty()) {
                if (errors)
                    JsonPath::report(errors, QStringLiteral("%1 %2 does not have an UUID").arg(entryPath, how.leafWord));
                continue;
            }
            // An entry without this key, or with a value that is not a boolean, is taken for a
            // leaf.
            const bool isPackage = entry.value(Node::JSON_KEY_IS_PACKAGE).toBool(false);
            // Done before create, so that no element is built for a uuid that is already held. The
            // holder may be a package while the entry is a leaf or the reverse, since both kinds
            // share one table of uuids.
            if (Node* held = known.value(uuid)) {
                // The callback runs only with an error list present, so it may report without
                // testing for one.
                if (errors)
                    how.reportHeldUuid(entryPath, entry, uuid, isPackage, held, created.contains(uuid));
                continue;
            }
            // From here until acceptance this function owns the element, and each way out of the
            // loop body has to delete it.
            Node* element = how.create(entryPath, entry, uuid, isPackage);
            if (!element)
                continue;
            element->initFromJsonObject(entry, errors, entryPath);
            // Copied now because the element may be deleted before the path is used for the last
            // time, at the end of the loop body.
            const QString packagePath = element->package();
            // The path is known only after the element has read it from the object. The test has
            // to come before acceptance and before ensurePackagePath, which would otherwise make a
            // package for each level.
            if (s_isTooDeep(packagePath)) {
                s_reportTooDeep(errors, entryPath);
                delete element;
                continue;
            }
            // The type of the object decides here, not the flag of the entry.
            if (auto* package = qobject_cast<PackageT*>(element)) {
                if (!acceptPackage(package, uuid, packages)) {
                    if (errors)
                        JsonPath::report(errors, QStringLiteral("%1 Package '%2' already contains a package named '%3'. Package with UUID (%4) is ignored")
                                                     .arg(entryPath, packagePath, package->name(), uuid));
                    // The package is deleted after the message, which still uses its name. The one
                    // accepted first keeps its place.
                    delete package;
                }
            } else {
                // Valid because create returns either a PackageT or a LeafT, and the first was
                // ruled out by the cast above.
                auto* leaf = static_cast<LeafT*>(element);
                const QString readName = acceptLeaf(leaf, uuid, leaves, how.generateLeafName);
                if (errors && leaf->name() != readName)
                    JsonPath::report(errors, QStringLiteral("%1 Package '%2' already contains a %3 named '%4'. %5 with UUID (%6) is renamed '%7'")
                                                 .arg(entryPath, packagePath, how.leafWord, readName, how.leafWordCapitalised, uuid, leaf->name()));
                // Called after the renaming, so the callback sees the final name.
                if (how.leafAccepted)
                    how.leafAccepted(leaf);
            }
            // Comes last because the implied packages are made with what create noted about this
            // entry, such as the class plug-in. It concerns the parents of the element; a package
            // of this same name that is read later replaces the implied one.
            ensurePackagePath(packagePath, how.makeImpliedPackage);
        }
        finish(packages);
    }

    // The implied packages join the accepted ones with uuids of their own; parents come first.
    void finish(QList<PackageT*>& packages)
    {
        // Runs after the last entry, when the uuids of all accepted elements are known: an entry's
        // uuid always has precedence over that of an implied package, which is replaced if the two
        // are equal. Entering each one in known at once keeps the implied packages distinct from
        // one another too.
        for (PackageT* implied : std::as_const(_impliedOrder)) {
            s_ensureFreeUuid(implied, known);
            known.insert(implied->uuid(), implied);
            packages.append(implied);
        }
        // Needed because implied packages are appended at the end even if accepted packages lie
        // inside them. With "a::b" read and "a" implied the list is "a::b", "a" before the sort
        // and "a", "a::b" after it.
        s_sortByDepth(packages);
    }

    // Packages and leaves together, since a uuid may be used once across both. An element can be
    // found under two keys here, see _accept.
    QHash<QString, Node*> known;
    // The part of known that comes from entries of this array. Implied packages are not in it.
    QHash<QString, Node*> created;
    QHash<QString, LeafT*> leavesByName;
    // Explicit packages only. The implied ones stay in _implied, so that an explicit package of
    // the same name is not refused as a duplicate.
    QHash<QString, PackageT*> packagesByName;

private:
    void _accept(Node* element, const QString& uuid)
    {
        // A uuid the library changed on creation (trimmed, say) may be one made here already.
        s_ensureFreeUuid(element, known);
        // Both the uuid of the entry and the one the element ended up with are recorded. If the
        // two differ, a later entry that repeats the uuid as written in the file is still
        // recognised as held.
        for (const QString& key : {uuid, element->uuid()}) {
            known.insert(key, element);
            created.insert(key, element);
        }
    }

    // Implied packages by full name, for the lookup when a path is completed or an explicit
    // package arrives.
    QHash<QString, PackageT*> _implied;
    // The same packages in the order they were made. The hash has no stable order, and without
    // this list the result could differ from run to run.
    QList<PackageT*> _impliedOrder;
    // Shared by all leaves of one reading, so that many leaves with the same name do not each
    // search from the first number again.
    FreeNameHints _hints;
};

} // namespace

// --- Scripts and script packages -----------------------------------------------------------------

LibraryParsingResult s_systemdocumenthelpers_parseScripts(SystemDocument* document, const QJsonArray& entries,
                                                          QList<JsonDocumentError>* errors, const QString& path)
{
    // The elements returned are not yet added to the library; parseLibrary does this. The general
    // course is in PackageTreeReading::read, and this function supplies what is particular to
    // scripts.
    Q_ASSERT(document);
    LibraryParsingResult result;
    if (!document || entries.isEmpty())
        return result;
    Library* library = document->library();
    PackageTreeReading<PackageOrScriptOrReport, ScriptPackage, Script> tables(library->scriptsList(),
                                                                              library->scriptPackagesList());
    decltype(tables)::Entries how;
    how.leafWord = SCRIPT_WORD;
    how.leafWordCapitalised = SCRIPT_WORD;
    // The last parameter is left unnamed because scripts make no difference between a holder from
    // the library and one from this array. An entry equal in uuid, package and name is passed over
    // silently in both cases.
    how.reportHeldUuid = [errors](const QString& entryPath, const QJsonObject& entry, const QString& uuid,
                                  bool isPackage, PackageOrScriptOrReport* held, bool) {
        s_reportUuidClash(errors, entryPath, isPackage ? PACKAGE_WORD : SCRIPT_WORD,
                          Script::getPackageAndScriptFromJsonObject(entry), uuid,
                          held->type() == PackageScriptType::PACKAGE ? PACKAGE_WORD : SCRIPT_WORD, held->package(),
                          held->name());
    };
    // The cast gives both branches of the conditional a common type. Name and package are left
    // empty because read fills them from the entry right after this call.
    how.create = [library](const QString&, const QJsonObject&, const QString& uuid, bool isPackage) {
        return isPackage ? static_cast<PackageOrScriptOrReport*>(library->createScriptPackage(QString(), uuid))
                         : library->createScript(uuid, QString(), QString());
    };
    how.generateLeafName = &s_systemdocumenthelpers_generateValidScriptName;
    // The uuid passed is empty; finish makes sure that the package ends with one that is free.
    how.makeImpliedPackage = [library](const QString& name) { return library->createScriptPackage(name, QString()); };
    tables.read(entries, how, result.scriptPackages, result.scripts, errors, path);
    return result;
}

LibraryParsingResult SystemDocumentHelpers::parseLibraryPackagesAndScripts(SystemDocument* document,
                                                                           const QJsonArray& entries,
                                                                           QList<JsonDocumentError>* errors,
                                                                           const QString& path)
{
    return s_systemdocumenthelpers_parseScripts(document, entries, errors, path);
}

QList<Snippet*> SystemDocumentHelpers::parseLibrarySnippets(SystemDocument* document, const QJsonArray& snippets,
                                                            QList<JsonDocumentError>* errors, const QString& path)
{
    return s_systemdocumenthelpers_parseSnippets(document, snippets, false, errors, path);
}

// Differs from parseLibrarySnippets only in the key under which the uuid is read.
QList<Snippet*> SystemDocumentHelpers::parseArbeloV3Snippets(SystemDocument* document, const QJsonArray& snippets,
                                                             QList<JsonDocumentError>* errors, const QString& path)
{
    return s_systemdocumenthelpers_parseSnippets(document, snippets, true, errors, path);
}

// --- Class packages and classes ------------------------------------------------------------------

LibraryParsingResult SystemDocumentHelpers::parseLibraryPackagesAndClasses(SystemDocument* document,
                                                                           const QJsonArray& array,
                                                                           QList<JsonDocumentError>* errors,
                                                                           const QString& path)
{
    Q_ASSERT(document);
    LibraryParsingResult result;
    if (!document || array.isEmpty())
        return result;
    Library* library = document->library();
    // Classes and packages already in the library, those defined by plug-ins included if the lists
    // contain them, take part in the checks for uuids and names.
    PackageTreeReading<PackageOrClass, Package, Class> tables(library->classesList(), library->packagesList());
    decltype(tables)::Entries how;
    how.leafWord = CLASS_WORD;
    how.leafWordCapitalised = QStringLiteral("Class");
    how.reportHeldUuid = [errors](const QString& elementPath, const QJsonObject& object, const QString& uuid,
                                  bool isPackage, PackageOrClass* held, bool createdHere) {
        const QPair<QString, QString> packageAndName = Class::getPackageAndClassFromJsonObject(object);
        const QString kind = isPackage ? PACKAGE_WORD : CLASS_WORD;
        const QString heldKind = held->isPackage() ? PACKAGE_WORD : CLASS_WORD;
        // Tested first, so an entry that claims the uuid of an immutable element is reported even
        // if package and name agree.
        if (held->immutable())
            JsonPath::report(errors, QStringLiteral("%1 can not create %2 (%3, %4) with UUID %5. A plugin already defines a %6 (%7, %8) with this UUID")
                                         .arg(elementPath, kind, packageAndName.first, packageAndName.second, uuid, heldKind,
                                              held->package(), held->name()));
        else if (packageAndName.first == held->package() && packageAndName.second == held->name()) {
            // The same class in the library and in the array is normal when a library is read
            // again, so it passes without a message. The same class twice within one array is
            // reported as duplicated.
            if (createdHere)
                JsonPath::report(errors, QStringLiteral("%1 %2 (%3, %4) with UUID %5 is duplicated.")
                                             .arg(elementPath, kind, packageAndName.first, packageAndName.second, uuid));
        } else
            s_reportUuidClash(errors, elementPath, kind, packageAndName, uuid, heldKind, held->package(), held->name());
    };
    // The class plug-in of the entry read last: its implied packages and its classes' IOs use it.
    QString plugin;
    // Writes plugin, which the two other callbacks read through their own references. This works
    // because read finishes an entry, with its leaf and its implied packages, before it creates
    // the next one. An entry skipped before this call does not reach the other callbacks either.
    how.create = [library, errors, &plugin](const QString& elementPath, const QJsonObject& object, const QString& uuid,
                                            bool isPackage) {
        plugin = object.value(PackageOrClass::JSON_KEY_PLUGIN).toString();
        // This name is accepted in any case of letters as another name of the built-in class type,
        // and the replacement is not reported. It has to come before the test for unknown
        // plug-ins, which would otherwise see the name as written.
        if (plugin.compare(QStringLiteral("capella_class"), Qt::CaseInsensitive) == 0)
            plugin = ReservedClassType::OMB_CLASS;
        // An unknown plug-in does not cost the user the class: it is read as the built-in type,
        // and the message names the type that was found. This applies to packages as well.
        if (!PluginManager::instance()->isClassPluginKnownForType(plugin)) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 Unknown plugin type '%2'. Class with UUID (%3) is interpreted with plugin '%4'")
                                             .arg(elementPath, plugin, uuid, ReservedClassType::OMB_CLASS));
            plugin = ReservedClassType::OMB_CLASS;
        }
        return isPackage ? static_cast<PackageOrClass*>(library->createPackage(plugin, uuid))
                         : library->createClass(plugin, uuid);
    };
    how.generateLeafName = &s_systemdocumenthelpers_generateValidClassName;
    // Links the IOs of the new class to the library's detailed types. Classes of other plug-ins
    // are left alone.
    how.leafAccepted = [document, errors, &plugin](Class* systemClass) {
        if (plugin != ReservedClassType::OMB_CLASS || !qobject_cast<OmbClass*>(systemClass))
            return;
        // Taken after a possible renaming, so the messages below name the class as it will appear
        // in the library.
        const QString fullName = systemClass->fullyQualifiedName();
        const std::pair<const char*, IOType::Value> kinds[] = {
            {"Input", IOType::INPUT}, {"Output", IOType::OUTPUT}, {"Attribute", IOType::ATTRIBUTE}};
        for (const auto& [label, type] : kinds)
            s_systemdocumenthelpers_updateDetailedTypesRefsInIOs(
                document, systemClass->getIOs(type), errors,
                errors ? QStringLiteral("%1 %2").arg(QLatin1String(label), fullName) : QString());
    };
    // The implied package gets the plug-in of the entry whose path needs it. If several entries
    // lie in the same package, the first of them decides, because the package exists when the
    // others are read.
    how.makeImpliedPackage = [library, &plugin](const QString&) { return library->createPackage(plugin, QString()); };
    tables.read(array, how, result.packages, result.classes, errors, path);
    return result;
}

// --- Requirement packages and requirements -------------------------------------------------------

namespace {

// The requirement tree being read: library elements first, then the elements of the array, each
// placed as the last child of its package. Its pre-order is the order the elements are added in.
// Each node counts the nodes of its subtree and each parent keeps a Fenwick tree over the subtree
// sizes of its children, so that the pre-order index of a node is found in O(depth x log n).
class RequirementTree
{
public:
    struct Node {
        PackageOrRequirement* element = nullptr;
        Node* parent = nullptr;
        // Fixed once assigned, because children are only ever appended and never removed or
        // reordered.
        qsizetype position = 0; // among the parent's children
        qsizetype size = 1;     // nodes of the subtree, this one included
        // Held through pointers so that a node keeps its address when the vector grows. The reader
        // of requirements stores node addresses in packagesByPath and libraryNodes while it goes
        // on appending.
        std::vector<std::unique_ptr<Node>> children;
        std::vector<qsizetype> fenwick; // over the children's sizes, 1-based
    };

    // Stands for the root package itself. It has no element, and neither the index nor the
    // pre-order counts it.
    Node* root() { return &_root; }

    // Adds the element as last child and updates the counts up to the root. With "b" added below
    // "a", a child of the root, the slot of "b" in the tree of "a" grows by 1, then the size of
    // "a" and its slot in the tree of the root, and finally the size of the root.
    Node* append(Node* parent, PackageOrRequirement* element)
    {
        auto node = std::make_unique<Node>();
        node->element = element;
        node->parent = parent;
        node->position = qsizetype(parent->children.size());
        // The address is taken before the move, which empties the local pointer.
        Node* added = node.get();
        parent->children.push_back(std::move(node));
        // The slot has to exist before the loop adds to it. It starts with the sizes of the
        // earlier siblings it covers; the 1 of the new node itself comes from the loop.
        _grow(parent);
        for (Node* child = added; child->parent; child = child->parent) {
            // The new node already has the size 1 from its initialiser, so only its ancestors
            // grow.
            if (child != added)
                ++child->size;
            _add(child->parent, child->position, 1);
        }
        // The loop ends at the node without a parent and so never reaches the root, which is
        // counted here.
        ++_root.size;
        return added;
    }

    // Index of the node in the pre-order of the tree, the root excluded.
    qsizetype indexOf(const Node* node) const
    {
        // Each level adds the subtrees of the earlier siblings and 1 for the step down; the start
        // at -1 leaves out the root. Example: the root has "a" with the children "x" and "y",
        // followed by "b". For "b" this gives -1 + 1 + 3 = 3. For "y" it gives -1 + 1 + 1 = 1 at
        // its own level, then + 1 + 0 = 2 at the level of "a".
        qsizetype index = -1;
        for (const Node* current = node; current->parent; current = current->parent)
            index += 1 + _prefix(current->parent, current->position);
        return index;
    }

    // Whether nothing follows the subtree of the node in the pre-order.
    static bool endsTheTree(const Node* node)
    {
        // True if the node and each of its ancestors is the last child of its parent. For the root
        // the loop does not run and the answer is true, so an element appended to the root always
        // goes to the end.
        for (const Node* current = node; current->parent; current = current->parent) {
            if (current->position + 1 != qsizetype(current->parent->children.size()))
                return false;
        }
        return true;
    }

    // Visits the descendants but not the node itself, a parent before its children. The visitor
    // must not append to the tree, since that could move the list being walked.
    template <typename Visit>
    static void preOrder(const Node* node, Visit visit)
    {
        for (const auto& child : node->children) {
            visit(child.get());
            preOrder(child.get(), visit);
        }
    }

private:
    // Appends the last child's slot to the parent's Fenwick tree.
    static void _grow(Node* parent)
    {
        // Expects the new child to be in the list already, so that its size is the 1-based number
        // of the slot.
        const qsizetype n = qsizetype(parent->children.size()); // 1-based slot of the new child
        qsizetype value = 0;
        // Slot n covers the children (n - lowbit(n), n]: sum the earlier ones it covers.
        const qsizetype low = n & -n;
        // Walks the slots that make up the range, without touching the children. For n = 4 the
        // lowest bit is 4, so slot 3 is added, then slot 2, which covers children 1 and 2, and the
        // walk ends at 0. For n = 3 the lowest bit is 1, the slot covers the new child alone and
        // the sum stays 0.
        for (qsizetype j = n - 1; j > n - low; j -= j & -j)
            value += parent->fenwick[size_t(j - 1)];
        parent->fenwick.push_back(value);
    }

    // Position counts from 0 and slots from 1, hence the 1 added at the start. With 4 children a
    // change at position 2 goes to slot 3, then to slot 4, and stops because the next would be 8.
    static void _add(Node* parent, qsizetype position, qsizetype delta)
    {
        for (qsizetype j = position + 1; j <= qsizetype(parent->fenwick.size()); j += j & -j)
            parent->fenwick[size_t(j - 1)] += delta;
    }

    // Sum of the sizes of the children before the position.
    static qsizetype _prefix(const Node* parent, qsizetype position)
    {
        qsizetype sum = 0;
        // The position equals the number of children before it, so it is at the same time the slot
        // of the last of them and needs no shift. For position 3 the slots 3 and 2 are added,
        // which cover child 3 and children 1 to 2; for position 0 the sum is 0.
        for (qsizetype j = position; j > 0; j -= j & -j)
            sum += parent->fenwick[size_t(j - 1)];
        return sum;
    }

    Node _root;
};

} // namespace

LibraryParsingResult SystemDocumentHelpers::parseLibraryPackagesAndRequirements(SystemDocument* document,
                                                                                const QJsonArray& array,
                                                                                QList<JsonDocumentError>* errors,
                                                                                const QString& path)
{
    Q_ASSERT(document && document->library()->requirementRootPackage());
    LibraryParsingResult result;
    if (!document || array.isEmpty() || !document->library()->requirementRootPackage())
        return result;
    Library* library = document->library();
    using Node = RequirementTree::Node;
    RequirementTree tree;
    // Library elements and accepted entries by uuid. Implied packages are added only after the
    // whole array is read, so they never block the uuid of an entry.
    QHash<QString, PackageOrRequirement*> known;
    FreeNameHints hints;
    QHash<QString, Requirement*> requirementsByName;
    // Explicit and implied packages together, the implied ones being marked by impliedPackages.
    // Nodes are stored and not elements, since an element can be replaced while its node stays.
    QHash<QString, Node*> packagesByPath;
    QHash<QString, RequirementPackage*> impliedPackages; // by uuid
    // Library elements are in the tree so that places and indexes are right, but they must not be
    // returned as new ones.
    QSet<const Node*> libraryNodes;
    // A requirement may be derived from one that stands later in the array, so these links wait
    // until everything is read. The path is kept with the uuids for the messages.
    QList<QPair<Requirement*, QPair<QStringList, QString>>> pendingDerivations;

    // The library's tree, in pre-order.
    std::function<void(RequirementPackage*, Node*)> addLibraryTree = [&](RequirementPackage* package, Node* parent) {
        // Recursion through the std::function follows the library's own order of children, so the
        // tree has the library's pre-order before the first entry is placed.
        for (PackageOrRequirement* child : package->children().toList()) {
            Q_ASSERT(child);
            Node* node = tree.append(parent, child);
            libraryNodes.insert(node);
            known.insert(child->uuid(), child);
            if (auto* childPackage = qobject_cast<RequirementPackage*>(child)) {
                packagesByPath.insert(child->fullyQualifiedName(), node);
                addLibraryTree(childPackage, node);
            } else if (auto* requirement = qobject_cast<Requirement*>(child)) {
                requirementsByName.insert(requirement->name(), requirement);
            }
        }
    };
    // Has to be complete before the first entry: the checks for uuid, name and package path below
    // look only at these tables.
    addLibraryTree(library->requirementRootPackage(), tree.root());

    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString elementPath = s_elementPath(errors, path, i);
        if (!array.at(i).isObject()) {
            if (errors)
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_OBJECT).arg(elementPath));
            continue;
        }
        const QJsonObject object = array.at(i).toObject();
        const QString uuid = object.value(PackageOrRequirement::JSON_KEY_UUID).toString();
        if (uuid.isEmpty()) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 requirement does not have an UUID").arg(elementPath));
            continue;
        }
        const bool isPackage = object.value(RequirementPackage::JSON_KEY_IS_PACKAGE).toBool(false);
        if (PackageOrRequirement* held = known.value(uuid)) {
            if (errors)
                s_reportUuidClash(errors, elementPath, isPackage ? PACKAGE_WORD : REQUIREMENT_WORD,
                                  PackageOrRequirement::getPackageAndNameFromJsonObject(object), uuid,
                                  held->isPackage() ? PACKAGE_WORD : REQUIREMENT_WORD, held->package(), held->name());
            continue;
        }
        QString plugin = object.value(PackageOrRequirement::JSON_KEY_PLUGIN).toString();
        if (!PluginManager::instance()->isRequirementPluginKnownForType(plugin)) {
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 Unknown plugin type '%2'. Requirement with UUID (%3) is interpreted with plugin '%4'")
                                             .arg(elementPath, plugin, uuid, ReservedRequirementType::OMB_REQUIREMENT));
            plugin = ReservedRequirementType::OMB_REQUIREMENT;
        }

        // Placement: the deepest package of the path, made when missing.
        const QJsonValue packageValue = object.value(PackageOrRequirement::JSON_KEY_PACKAGE);
        // A package value that is missing or not a string places the element at the root. The path
        // is cleaned so that it can be compared with the full names used as keys.
        const QString packagePath = packageValue.isString() ? PackageOrElement::cleanPackage(packageValue.toString()) : QString();
        // Unlike in the reading of scripts and classes, the test comes before anything is created,
        // so there is nothing to delete.
        if (s_isTooDeep(packagePath)) {
            s_reportTooDeep(errors, elementPath);
            continue;
        }
        Node* parent = tree.root();
        const QStringList prefixes = s_pathPrefixes(packagePath);
        for (qsizetype k = 0; k < prefixes.size(); ++k) {
            const QString& prefix = prefixes.at(k);
            // The walk goes from the outside in, so parent is always the deepest package found or
            // made so far, and a missing one is appended below it.
            if (Node* existing = packagesByPath.value(prefix)) {
                parent = existing;
                continue;
            }
            RequirementPackage* implied = library->createRequirementPackage(plugin, QString());
            if (!implied)
                break;
            // For "a::b" the name starts at 1 + 2 = 3 and is "b"; the outermost package takes its
            // prefix whole.
            implied->setname(prefix.mid(k == 0 ? 0 : prefixes.at(k - 1).size() + PackageOrElement::SUB_PACKAGE_SEPARATOR.size()));
            implied->setpackage(k == 0 ? QString() : prefixes.at(k - 1));
            // Keyed by the uuid the package has now. This uuid must not change while entries are
            // read, because the lookup for a replacement goes through it.
            impliedPackages.insert(implied->uuid(), implied);
            // Implied packages take their place in the order at once, before the element that
            // needs them, so they come out ahead of their content in the result.
            parent = tree.append(parent, implied);
            packagesByPath.insert(prefix, parent);
        }
        // Insert mode: the element does not go at the end of the whole list.
        const bool insertMode = !RequirementTree::endsTheTree(parent);

        auto place = [&](PackageOrRequirement* element, const QString& what) {
            Node* node = tree.append(parent, element);
            // The index counts the library's elements too, as they are part of the tree, and it
            // holds for the moment of insertion: later entries placed further up can move the
            // element.
            if (insertMode && errors)
                JsonPath::report(errors, QStringLiteral("%1 Package '%2' is created upstream. %3 with UUID (%4) is inserted at the index %5")
                                             .arg(elementPath, element->package(), what, uuid)
                                             .arg(tree.indexOf(node)));
            return node;
        };

        if (isPackage) {
            RequirementPackage* package = library->createRequirementPackage(plugin, uuid);
            if (!package)
                continue;
            package->initFromJsonObject(object, errors, elementPath);
            const QString fullName = package->fullyQualifiedName();
            Node* existing = packagesByPath.value(fullName);
            // An explicit package takes over the node of an implied one. The node stays where it
            // is with its children, so elements already placed inside need no move, and only the
            // element is exchanged.
            if (existing && impliedPackages.contains(existing->element->uuid())) {
                // Removing it from the table also keeps the loop at the end from using a deleted
                // package, and a further entry with the same full name is then refused as a
                // duplicate.
                delete impliedPackages.take(existing->element->uuid());
                existing->element = package;
                known.insert(uuid, package);
                if (errors)
                    JsonPath::report(errors, QStringLiteral("%1 Package '%2' is created upstream. Package with UUID (%3) is inserted at the index %4")
                                                 .arg(elementPath, package->package(), uuid)
                                                 .arg(tree.indexOf(existing)));
            } else if (existing) {
                if (errors)
                    JsonPath::report(errors, QStringLiteral("%1 Package '%2' already contains a package named '%3'. Package with UUID (%4) is ignored")
                                                 .arg(elementPath, package->package(), package->name(), uuid));
                // The package already there stays, and the entries that name this path go into it.
                delete package;
            } else {
                known.insert(uuid, package);
                packagesByPath.insert(fullName, place(package, QStringLiteral("Package")));
            }
            continue;
        }

        Requirement* requirement = library->createRequirement(plugin, uuid);
        if (!requirement)
            continue;
        requirement->initFromJsonObject(object, errors, elementPath);
        const QString readName = requirement->name();
        // The requirement must have read its name by now, and the result must enter
        // requirementsByName before the next entry is named. If "R" is taken and the split gives
        // no number, the next one becomes "R_1", provided that this is free.
        const QString validName = s_systemdocumenthelpers_generateValidRequirementName(readName, requirementsByName, &hints);
        if (validName != readName) {
            requirement->setname(validName);
            if (errors)
                JsonPath::report(errors, QStringLiteral("%1 System already contains a requirement named '%2'. Requirement with UUID (%3) is renamed '%4'")
                                             .arg(elementPath, readName, uuid, validName));
        }
        known.insert(uuid, requirement);
        requirementsByName.insert(requirement->name(), requirement);
        place(requirement, QStringLiteral("Requirement"));

        const QString derivedPath = errors ? JsonPath::key(elementPath, Requirement::JSON_KEY_DERIVED_FROM) : QString();
        if (object.contains(Requirement::JSON_KEY_DERIVED_FROM)) {
            const QJsonValue value = object.value(Requirement::JSON_KEY_DERIVED_FROM);
            if (value.isArray()) {
                QStringList uuids;
                const QJsonArray derived = value.toArray();
                for (qsizetype j = 0; j < derived.size(); ++j) {
                    // An entry that is not a string also becomes an empty string and gets the same
                    // message. The other uuids of the list are still used.
                    const QString derivedUuid = derived.at(j).toString();
                    if (!derivedUuid.isEmpty())
                        uuids.append(derivedUuid);
                    else if (errors)
                        JsonPath::report(errors, QStringLiteral("%1[%2] must be a non empty string").arg(derivedPath).arg(j));
                }
                if (!uuids.isEmpty())
                    pendingDerivations.append({requirement, {uuids, derivedPath}});
            } else if (errors) {
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_ARRAY).arg(derivedPath));
            }
        }
        // Scripts are looked up at once, unlike derivations: they come from the library and not
        // from this array, so they must have been added before. parseLibrary reads the scripts
        // ahead of the requirements for this reason.
        const QString scriptsPath = errors ? JsonPath::key(elementPath, Requirement::JSON_KEY_SCRIPTS) : QString();
        if (object.contains(Requirement::JSON_KEY_SCRIPTS)) {
            const QJsonValue value = object.value(Requirement::JSON_KEY_SCRIPTS);
            if (value.isArray()) {
                const QJsonArray scripts = value.toArray();
                for (qsizetype j = 0; j < scripts.size(); ++j) {
                    const QString entryPath = s_elementPath(errors, scriptsPath, j);
                    const QString scriptUuid = scripts.at(j).toString();
                    if (scriptUuid.isEmpty()) {
                        if (errors)
                            JsonPath::report(errors, QStringLiteral("%1 must be a non empty string").arg(entryPath));
                    } else if (Script* script = library->getScript(scriptUuid)) {
                        requirement->addScript(script);
                    } else if (errors) {
                        // The requirement itself is kept; just the reference that cannot be
                        // resolved is left out.
                        JsonPath::report(errors, QStringLiteral("%1 Requirement with UUID %2 can not reference script with UUID %3. No script has this UUID.")
                                                     .arg(entryPath, uuid, scriptUuid));
                    }
                }
            } else if (errors) {
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_ARRAY).arg(scriptsPath));
            }
        }
    }

    // All entries are in known now, so the order in the array plays no part. Implied packages are
    // not, and a uuid that only such a package has is reported as unknown.
    for (const auto& [requirement, pending] : pendingDerivations) {
        const auto& [uuids, derivedPath] = pending;
        for (const QString& derivedUuid : uuids) {
            PackageOrRequirement* element = known.value(derivedUuid);
            // The cast gives null both for a package and for a uuid that was not found. The two
            // branches below tell these cases apart by looking at the element itself.
            if (auto* from = qobject_cast<Requirement*>(element))
                requirement->addDerivedFrom(from);
            else if (element && errors)
                JsonPath::report(errors, QStringLiteral("%1 Requirement with UUID %2 can not be derived from the package with UUID %3. A requirement can only be derived from another requirement.")
                                             .arg(derivedPath, requirement->uuid(), derivedUuid));
            else if (!element && errors)
                JsonPath::report(errors, QStringLiteral("%1 Requirement with UUID %2 can not be derived from requirement with UUID %3. No requirement has this UUID.")
                                             .arg(derivedPath, requirement->uuid(), derivedUuid));
        }
    }
    // Implied packages keep a uuid that no element of the library or of the array has.
    for (RequirementPackage* implied : std::as_const(impliedPackages)) {
        if (known.contains(implied->uuid()))
            s_ensureFreeUuid(implied, known);
        // Entered at once, so that the next implied package is compared with this one as well.
        known.insert(implied->uuid(), implied);
    }
    // The result follows the tree and not the array: a package comes before its content even if
    // the file lists it later. The caller can therefore add the elements one after the other.
    RequirementTree::preOrder(tree.root(), [&](const Node* node) {
        if (!libraryNodes.contains(node))
            result.requirements.append(node->element);
    });
    return result;
}

// --- The library object --------------------------------------------------------------------------

LibraryParsingResult SystemDocumentHelpers::parseLibrary(SystemDocument* document, const QJsonObject& libraryJson,
                                                         LibraryParsingFlags flags, QList<JsonDocumentError>* errors,
                                                         const QString& path)
{
    Q_ASSERT(document);
    LibraryParsingResult result;
    if (!document || libraryJson.isEmpty())
        return result;
    Library* library = document->library();
    // The array of a chosen section, or nothing when the section is absent, not chosen or malformed.
    auto section = [&](LibraryParsingFlag flag, const QString& key, QString* sectionPath) -> std::optional<QJsonArray> {
        // A section is read if it was chosen by its own flag or through ALL. One that is not
        // chosen is not even checked for its form.
        if (!flags.testFlag(LibraryParsingFlag::ALL) && !flags.testFlag(flag))
            return std::nullopt;
        if (!libraryJson.contains(key))
            return std::nullopt;
        *sectionPath = errors ? JsonPath::key(path, key) : QString();
        const QJsonValue value = libraryJson.value(key);
        // A malformed section is reported and skipped, and the other sections are still read.
        if (!value.isArray()) {
            if (errors)
                JsonPath::report(errors, QString::fromLatin1(MUST_BE_AN_ARRAY).arg(*sectionPath));
            return std::nullopt;
        }
        return value.toArray();
    };
    QString sectionPath;
    // The order of the sections matters. Detailed types are in the library before the classes
    // whose IOs refer to them, and scripts before the requirements that reference them.
    if (auto array = section(LibraryParsingFlag::DETAILED_TYPES, Library::JSON_KEY_DETAILED_TYPES, &sectionPath)) {
        result.detailedTypes = parseLibraryDetailedTypes(document, *array, errors, sectionPath);
        // In the order of the array, so that the library lists them as the file does.
        QList<DetailedType*> ordered = result.detailedTypes.values();
        // The position of each type's first entry. For the uuids A, B, A the ranks are A = 0 and B
        // = 1, because the third entry was dropped as a repetition. Each type in the result stems
        // from an entry with its uuid, so none is without a rank.
        QHash<DetailedType*, qsizetype> rank;
        for (qsizetype i = 0; i < array->size(); ++i) {
            DetailedType* type = result.detailedTypes.value(array->at(i).toObject().value(DetailedType::JSON_KEY_UUID).toString());
            if (type && !rank.contains(type))
                rank.insert(type, i);
        }
        std::sort(ordered.begin(), ordered.end(), [&](DetailedType* a, DetailedType* b) { return rank.value(a) < rank.value(b); });
        for (DetailedType* type : ordered)
            library->addDetailedType(type);
    }
    if (auto array = section(LibraryParsingFlag::CLASSES, Library::JSON_KEY_CLASSES, &sectionPath)) {
        const LibraryParsingResult classes = parseLibraryPackagesAndClasses(document, *array, errors, sectionPath);
        // Packages go in before classes, and the parser has sorted them by depth, so a parent is
        // added before its children and a package before the classes in it.
        for (Package* package : classes.packages)
            library->addPackage(package);
        for (Class* systemClass : classes.classes) {
            Q_ASSERT(systemClass);
            library->addClass(systemClass);
        }
        result.packages = classes.packages;
        result.classes = classes.classes;
    }
    if (auto array = section(LibraryParsingFlag::SCRIPTS, Library::JSON_KEY_SCRIPTS, &sectionPath)) {
        const LibraryParsingResult scripts = s_systemdocumenthelpers_parseScripts(document, *array, errors, sectionPath);
        for (ScriptPackage* package : scripts.scriptPackages)
            library->addScriptPackage(package);
        for (Script* script : scripts.scripts) {
            Q_ASSERT(script);
            library->addScript(script);
        }
        // Each report is registered before the next one is checked, so two new reports that carry
        // the same uuid end up with different ones: the first keeps it and the second gets a
        // generated one.
        for (Script* script : scripts.scripts) {
            for (ScriptReport* report : script->reportsList()) {
                // A report without a uuid, or with one already taken, gets a new one: the library
                // indexes reports by uuid.
                QString uuid = report->uuid();
                while (uuid.isEmpty() || library->getScriptReport(uuid))
                    uuid = ArbeloUtils::generateUUID();
                report->setuuid(uuid);
                library->_addScriptReport(report);
            }
        }
        result.scriptPackages = scripts.scriptPackages;
        result.scripts = scripts.scripts;
    }
    if (auto array = section(LibraryParsingFlag::REQUIREMENTS, Library::JSON_KEY_REQUIREMENTS, &sectionPath)) {
        const LibraryParsingResult requirements = parseLibraryPackagesAndRequirements(document, *array, errors, sectionPath);
        // The elements are added in the pre-order delivered by the parser, so each package is
        // there before the elements it contains.
        for (PackageOrRequirement* element : requirements.requirements) {
            Q_ASSERT(element);
            library->addPackageOrRequirement(element, -1);
        }
        result.requirements = requirements.requirements;
    }
    if (auto array = section(LibraryParsingFlag::SNIPPETS, Library::JSON_KEY_SNIPPETS, &sectionPath)) {
        result.snippets = s_systemdocumenthelpers_parseSnippets(document, *array, false, errors, sectionPath);
        // The parser has already dropped entries whose uuid the library or an earlier entry holds,
        // so each uuid is added once.
        for (Snippet* snippet : result.snippets)
            library->_addUserSnippet(snippet);
    }
    return result;
}
