// Snippets and detailed types of the library.
#include <QCoreApplication>
#include <QDirIterator>
#include <QtDebug>

#include "OmbClass/ombclass.h"
#include "document/system/freename.h"
#include "document/system/library.h"
#include "global/reservedagentandtoolfamilies.h"

// --- Snippets -----------------------------------------------------------------------------------

void Library::_initSnippets()
{
    // Snippets are collected here and handed to the model in a single appendRows call after the
    // loop, so the model grows once and not once per file.
    QList<Snippet*> kept;
    QDirIterator files(PREDEFINED_SNIPPETS_DIRECTORY, {QStringLiteral("*.json"), QStringLiteral("*.xml")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        QStringList errors;
        Snippet* snippet = path.endsWith(QLatin1String(".xml")) ? Snippet::fromXml(path, &errors, true, QString())
                                                                : Snippet::fromJson(path, &errors, true, QString());
        if (!snippet) {
            qWarning() << "Snippet: failed to parse snippet file" << path << ", errors=" << errors.join(QStringLiteral(", "));
            continue;
        }
        // The UUID is the key in _snippetByUuid and _registerSnippet asserts that it is set, so
        // this test has to come before registration.
        if (snippet->uuid().isEmpty()) {
            qWarning() << "Embedded snippet does not have a UUID. Skipping file" << path;
            delete snippet;
            continue;
        }
        // The first file met with a given UUID wins. If two files both carry "u1", the second
        // snippet is deleted here and the map keeps pointing at the first.
        if (_snippetByUuid.contains(snippet->uuid())) {
            qWarning() << "Snippet with UUID" << snippet->uuid() << "is already defined. Skipping file" << path;
            delete snippet;
            continue;
        }
        _registerSnippet(snippet);
        kept.append(snippet);
    }
    _predefinedSnippets.appendRows(kept);
}

void Library::_registerSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet && !snippet->uuid().isEmpty());
    _snippetByUuid.insert(snippet->uuid(), snippet);
}

// Drops the map entry only if it still points at this very snippet. _registerSnippet uses insert,
// which replaces an existing value, so another snippet may since have taken the same UUID and must
// stay reachable.
void Library::_unregisterSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet && !snippet->uuid().isEmpty());
    if (_snippetByUuid.value(snippet->uuid()) == snippet)
        _snippetByUuid.remove(snippet->uuid());
}

// Searches predefined and user snippets alike, since both go through _registerSnippet. Returns
// null for an empty or unknown UUID.
Snippet* Library::getSnippet(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _snippetByUuid.value(uuid);
}

// Only builds the object. It is neither in the UUID map nor in _userSnippets until it is passed to
// addUserSnippet or addUserSnippets.
Snippet* Library::createUserSnippet(const QString& wishedUuid, const QString& name, const QString& code)
{
    return new Snippet(_generateSnippetUUID(wishedUuid), name, code, false, nullptr);
}

void Library::_addUserSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet);
    if (!snippet)
        return;
    _registerSnippet(snippet);
    _userSnippets.appendRow(snippet);
}

void Library::addUserSnippet(Snippet* snippet)
{
    _addUserSnippet(snippet);
}

void Library::addUserSnippets(const QList<Snippet*>& snippets)
{
    for (Snippet* snippet : snippets)
        _addUserSnippet(snippet);
}

// Accepts only a snippet listed in _userSnippets. A null or predefined one trips the assertion in
// debug builds and is ignored in release builds.
void Library::removeUserSnippet(Snippet* snippet)
{
    Q_ASSERT(snippet && _userSnippets.toList().contains(snippet));
    if (!snippet || !_userSnippets.toList().contains(snippet))
        return;
    // The snippet leaves the map and the model before its deletion is scheduled, so getSnippet can
    // no longer return it. deleteLater keeps the object alive until control returns to the event
    // loop, which lets handlers already running finish with it.
    _unregisterSnippet(snippet);
    _userSnippets.remove(snippet);
    snippet->deleteLater();
}

// Returns true only if a user snippet was found; an unknown UUID gives false and changes nothing.
bool Library::removeUserSnippet(const QString& uuid)
{
    Snippet* snippet = getSnippet(uuid);
    if (!snippet)
        return false;
    // Built-in snippets are never removed.
    Q_ASSERT(!snippet->isPredefined());
    if (snippet->isPredefined())
        return false;
    removeUserSnippet(snippet);
    return true;
}

// --- Detailed types -----------------------------------------------------------------------------

DetailedType* Library::getDetailedType(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _detailedTypeByUuid.value(uuid);
}

bool Library::hasDetailedTypeWithUUID(const QString& uuid) const
{
    return !uuid.isEmpty() && _detailedTypeByUuid.contains(uuid);
}

// Matches either the qualified or the short name and returns the first hit in list order. Given
// "Real", an earlier type "a::Real" is returned even if a later type has exactly "Real" as its
// qualified name.
DetailedType* Library::getDetailedTypeWithFullName(const QString& fullName) const
{
    if (fullName.isEmpty())
        return nullptr;
    for (DetailedType* type : _detailedTypes.toList()) {
        if (type && (type->fullyQualifiedName() == fullName || type->name() == fullName))
            return type;
    }
    return nullptr;
}

// Keeps the UUID map and the list model in step: the map serves lookups by UUID, the list serves
// searches by name. A type without a UUID is refused because it could not be found or removed by
// key.
void Library::addDetailedType(DetailedType* detailedType)
{
    Q_ASSERT(detailedType && !detailedType->uuid().isEmpty());
    if (!detailedType || detailedType->uuid().isEmpty())
        return;
    _detailedTypeByUuid.insert(detailedType->uuid(), detailedType);
    _detailedTypes.appendRow(detailedType);
}

void Library::addDetailedTypes(const QList<DetailedType*>& detailedTypes)
{
    for (DetailedType* detailedType : detailedTypes)
        addDetailedType(detailedType);
}

// The type leaves both containers before it is deleted, so neither holds a dangling pointer. An
// unknown or empty UUID does nothing.
void Library::removeDetailedType(const QString& uuid)
{
    DetailedType* detailedType = getDetailedType(uuid);
    if (!detailedType)
        return;
    _detailedTypeByUuid.remove(uuid);
    _detailedTypes.remove(detailedType);
    delete detailedType;
}

void Library::clearIoDetailedType(IO* ioToUpdate)
{
    Q_ASSERT(ioToUpdate);
    if (ioToUpdate && ioToUpdate->detailedType())
        ioToUpdate->setdetailedType(nullptr);
}

DetailedType* Library::duplicateDetailedType(DetailedType* detailedType)
{
    Q_ASSERT(detailedType);
    if (!detailedType)
        return nullptr;
    auto* copy = new DetailedType();
    copy->loadFullName(detailedType->fullyQualifiedName());
    // The free name is derived from the one just loaded, so loadFullName must run first. The copy
    // joins the library only at the end; added earlier, it would find its own name already taken.
    copy->setname(generateValidDetailedTypeName(copy->name()));
    copy->setspecification(detailedType->specification());
    addDetailedType(copy);
    return copy;
}

QString Library::generateValidDetailedTypeName(const QString& name)
{
    Q_ASSERT(!name.isEmpty());
    return s_generateFreeName(name, [this](const QString& candidate) { return isDetailedTypeNameAlreadyUsed(candidate); });
}

// Compares short names only, so two types in different packages still clash if both are called
// "Real".
bool Library::isDetailedTypeNameAlreadyUsed(const QString& name) const
{
    for (DetailedType* type : _detailedTypes.toList()) {
        if (type && type->name() == name)
            return true;
    }
    return false;
}

// Scans the inputs, outputs and attributes of the OmbClass entries; classes of other kinds are
// skipped. Expects a non-null type, because null would match the first OmbClassIO that has no type
// set.
bool Library::isDetailedTypeUsed(DetailedType* detailedType) const
{
    for (Class* systemClass : _classes.toList()) {
        auto* ombClass = qobject_cast<OmbClass*>(systemClass);
        if (!ombClass)
            continue;
        for (const QList<IO*>& ios : {ombClass->getInputs(), ombClass->getOutputs(), ombClass->getAttributes()}) {
            for (IO* io : ios) {
                if (qobject_cast<OmbClassIO*>(io) && io->detailedType() == detailedType)
                    return true;
            }
        }
    }
    return false;
}
