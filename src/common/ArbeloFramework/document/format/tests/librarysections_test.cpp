// The readers of the library sections: free names, snippets, detailed types, scripts, class
// packages and classes, requirements, and the library object.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "document/format/systemdocumenthelpers.h"
#include "document/system/freename.h"
#include "document/system/library.h"
#include "format_test_support.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"

using namespace FormatTest;
namespace H = SystemDocumentHelpers;

namespace {
// Keeps the order of the list, so comparing the result with a QStringList checks the order of the
// elements as well as their names. It works for classes, packages, scripts and requirements alike,
// as it needs nothing but fullyQualifiedName(). The elements must not be null.
template <typename T>
QStringList fullNames(const QList<T*>& list)
{
    QStringList names;
    for (const T* element : list)
        names.append(element->fullyQualifiedName());
    return names;
}
} // namespace

// --- Free names ------------------------------------------------------------------------------------

TEST(ParsedNames, FreeNamesAmongTheElementsReadSoFar)
{
    // The keys are fully qualified names, and a name is only taken within its own package. The
    // values can be null because the keys alone decide what is free.
    QHash<QString, Class*> classes{{"Pump", nullptr}, {"Pump_1", nullptr}, {"a::Pump_7", nullptr}, {"a::b", nullptr}};
    // Pump and Pump_1 are both taken at the root, so the count goes on to 2. The Pump_7 of package
    // a plays no part.
    EXPECT_EQ(s_systemdocumenthelpers_generateValidClassName("", "Pump", classes), "Pump_2");
    // A wish that already ends in a number is counted on from there: a::Pump_7 is taken, so the
    // answer is Pump_8 and not Pump_7_1. The name comes back without its package.
    EXPECT_EQ(s_systemdocumenthelpers_generateValidClassName("a", "Pump_7", classes), "Pump_8");
    EXPECT_EQ(s_systemdocumenthelpers_generateValidClassName("a", "Pump", classes), "Pump");
    // Cleaned even when free: the reader then renames the element.
    EXPECT_EQ(s_systemdocumenthelpers_generateValidClassName("", "Va:lve", classes), "Valve");
    QHash<QString, Script*> scripts{{"p::check", nullptr}};
    EXPECT_EQ(s_systemdocumenthelpers_generateValidScriptName("q", "check", scripts), "check");
    EXPECT_EQ(s_systemdocumenthelpers_generateValidScriptName("p", "check", scripts), "check_1");
    // Requirements are named without a package argument: their names are unique across the whole
    // system, not per package. The placement test further down relies on the same rule.
    QHash<QString, Requirement*> requirements{{"R", nullptr}};
    EXPECT_EQ(s_systemdocumenthelpers_generateValidRequirementName("R", requirements), "R_1");
    EXPECT_EQ(s_systemdocumenthelpers_generateValidRequirementName("S", requirements), "S");
    // A suffix at the top of int's range still gets a next number.
    QHash<QString, Class*> high{{"x_2147483647", nullptr}};
    // 2147483647 is the largest 32-bit int, so adding 1 in that type would overflow. The suffix
    // has to be counted in a wider type to reach 2147483648.
    EXPECT_EQ(s_systemdocumenthelpers_generateValidClassName("", "x_2147483647", high), "x_2147483648");
}

// Checks the hinted generator against the plain one. Hints may only save lookups; they must not
// change a single name, or the names given to elements would depend on which generator was used.
TEST(ParsedNames, HintsGiveTheSameNamesWithoutRetrying)
{
    // Names given one after another, each added to the table: with and without hints the same.
    const QStringList wishes = {"A", "A", "A_1", "A", "A_5", "A_5", "A", "B_2", "B", "B_2", "A_1", "A_4"};
    // Each generator has its own table, so a wrong name from one can't leak into the other and
    // hide the difference. The first three wishes A, A, A_1 give A, A_1, A_2. The later A_5 is
    // wished for while 4 is still open, which tells a real search for a free name from one that
    // merely remembers the highest number.
    QSet<QString> plain, hinted;
    FreeNameHints hints;
    for (const QString& wish : wishes) {
        const QString a = s_generateFreeName(wish, [&](const QString& n) { return plain.contains(n); });
        const QString b = hints.generate(wish, "scope", [&](const QString& n) { return hinted.contains(n); });
        EXPECT_EQ(a, b) << wish.toStdString();
        // Both names must be in their tables before the next wish, since a generator learns what
        // is taken only through its callback.
        plain.insert(a);
        hinted.insert(b);
    }
    // Many clashes on one base stay cheap (each lookup of the table counted).
    QSet<QString> taken;
    // Counts how often the callback is asked, which measures the cost without depending on the
    // speed of the machine.
    qint64 lookups = 0;
    // The argument of insert() is worked out before the insertion, so the callback sees the table
    // without the name being made.
    for (int i = 0; i < 20000; ++i)
        taken.insert(hints.generate("Same", "other scope", [&](const QString& n) {
            ++lookups;
            return taken.contains(n);
        }));
    // A set swallows repeated names, so a size of 20000 proves that every generated name was
    // different.
    EXPECT_EQ(taken.size(), 20000);
    // Allows four lookups a name, 80000 in all. Trying every suffix from 1 for each name would
    // take about 20000 * 20000 / 2, or 200 million.
    EXPECT_LT(lookups, 20000 * 4);
}

// --- Snippets and detailed types -------------------------------------------------------------------

class SnippetsAndTypes : public DocumentTest
{
};

TEST_F(SnippetsAndTypes, SnippetEntriesAgainstTheLibraryAndEachOther)
{
    // The held snippet is put in the library first, so that the entries below can clash with it as
    // well as with each other.
    Snippet* held = library()->createUserSnippet("u-held", "held", "a = 1");
    library()->_addUserSnippet(held);
    // Read at run time, so the test depends on no particular predefined snippet, only on there
    // being at least one.
    const QString builtIn = library()->predefinedSnippetsList().first()->uuid();
    // Entry 0 equals the held snippet and entry 4 equals entry 3: both are passed over without a
    // message. Entries 1 and 2 clash with the held snippet by name and by code, 5 clashes with 3,
    // 6 has no uuid and 7 is no object. Only entry 3 becomes a new snippet.
    QJsonArray entries = array(R"([
        {"uuid": "u-held", "name": "held", "code": "a = 1"},
        {"uuid": "u-held", "name": "other", "code": "a = 1"},
        {"uuid": "u-held", "name": "held", "code": "b = 2"},
        {"uuid": "u-new", "name": "new", "code": "c"},
        {"uuid": "u-new", "name": "new", "code": "c"},
        {"uuid": "u-new", "name": "new", "code": "d"},
        {"name": "no uuid"},
        7
    ])");
    // Appended in code because its uuid is known only at run time. It becomes entry 8, the index
    // its message names.
    entries.append(QJsonObject{{"uuid", builtIn}, {"name", "x"}, {"code", "y"}});
    QList<JsonDocumentError> errors;
    const QList<Snippet*> created = H::parseLibrarySnippets(document.get(), entries, &errors, "library.snippets");
    // An assertion that stops the test, because first() on an empty list is not allowed.
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created.first()->uuid(), "u-new");
    EXPECT_EQ(messages(errors), QStringList({
        "library.snippets[1].uuid a snippet with the same UUID (u-held) and code is already defined with another name (held)",
        "library.snippets[2].uuid a snippet with the same UUID (u-held) and a different code is already defined",
        "library.snippets[5].uuid a snippet with the same UUID (u-new) and a different code is already defined",
        "library.snippets[6].uuid must not be empty. A snippet must have an UUID",
        "library.snippets[7] must be an object",
        QString("library.snippets[8].uuid UUID %1 is reserved to a predefined snippet").arg(builtIn),
    })) << lines(messages(errors));
    // The section reader only returns what it created, so the test deletes it. The held snippet
    // was handed to the library and must not be deleted here.
    qDeleteAll(created);

    // The legacy layout keys the uuid by "identity".
    errors.clear();
    // Entry 0 does carry a "uuid", but this reader looks only at "identity" and so reports it as
    // missing. Entry 1 shows that empty code is accepted.
    const QList<Snippet*> legacy = H::parseArbeloV3Snippets(
        document.get(), array(R"([{"uuid": "x", "name": "a"}, {"identity": "id-1", "name": "b", "code": ""}])"), &errors, "snippets");
    ASSERT_EQ(legacy.size(), 1);
    EXPECT_EQ(legacy.first()->uuid(), "id-1");
    EXPECT_EQ(messages(errors), QStringList({"snippets[0].identity must not be empty. A snippet must have an UUID"}));
    qDeleteAll(legacy);
    EXPECT_TRUE(H::parseLibrarySnippets(document.get(), QJsonArray(), &errors, "s").isEmpty());
}

TEST_F(SnippetsAndTypes, DetailedTypeEntriesAndTheIOsThatNameThem)
{
    QList<JsonDocumentError> errors;
    // The result is keyed by uuid. Entry 1 repeats entry 0 and is dropped silently; entries 2 and
    // 3 reuse t1 with another name and another specification and are reported. The messages give
    // only the last part of the name, "point".
    QHash<QString, DetailedType*> types = H::parseLibraryDetailedTypes(document.get(), array(R"([
        {"uuid": "t1", "name": "STRING::JSON::point", "specification": "{}"},
        {"uuid": "t1", "name": "STRING::JSON::point", "specification": "{}"},
        {"uuid": "t1", "name": "STRING::JSON::other", "specification": "{}"},
        {"uuid": "t1", "name": "STRING::JSON::point", "specification": "[]"},
        {"name": "x"}, "no"
    ])"), &errors, "library.detailedTypes");
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(messages(errors), QStringList({
        "library.detailedTypes[2].uuid a detailed type with the same UUID (t1) and specification is already defined with another name (point)",
        "library.detailedTypes[3].uuid a a detailed type with the same UUID (t1) and a different specification is already defined",
        "library.detailedTypes[4].uuid must not be empty. A detailed type must have an UUID",
        "library.detailedTypes[5] must be an object",
    })) << lines(messages(errors));
    // From here on the library holds t1. Both the comparison of specifications and the binding of
    // the class inputs below need it there.
    library()->addDetailedType(types.value("t1"));

    // A rich-text specification counts as the same as its plain text.
    errors.clear();
    types = H::parseLibraryDetailedTypes(document.get(), array(R"([
        {"uuid": "t1", "name": "STRING::JSON::point", "specification": "<html><body><p>{}</p></body></html>"}])"),
                                         &errors, "d");
    // Both checks are needed: no new type shows that the uuid was recognised, and no error shows
    // that the specification counted as equal. A different one would be reported, as entry 3 was
    // above.
    EXPECT_TRUE(types.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << lines(messages(errors));

    // A class of the built-in type binds its IOs to the library's detailed types.
    errors.clear();
    const LibraryParsingResult result = H::parseLibraryPackagesAndClasses(document.get(), array(R"([
        {"uuid": "c1", "plugin": "ruvidevi_class", "className": "Sensor", "definition": {
            "inputs": [{"name": "in", "type": "STRING", "detailed_type": "t1"},
                       {"name": "bad", "type": "STRING", "detailed_type": "missing"}]}}])"),
                                                                           &errors, "library.classes");
    ASSERT_EQ(result.classes.size(), 1);
    const QList<IO*> inputs = result.classes.first()->getInputs();
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs.at(0)->detailedType(), library()->getDetailedType("t1"));
    // An unknown detailed type leaves the input in place with no type bound, but the uuid it asked
    // for is kept, so the broken reference can still be seen.
    EXPECT_EQ(inputs.at(1)->detailedType(), nullptr);
    EXPECT_EQ(inputs.at(1)->detailedTypeUuid(), "missing");
    // Looks for this one message only, so other messages from reading the class do not fail the
    // test.
    EXPECT_TRUE(messages(errors).contains("Input Sensor.bad has an invalid detailed type. UUID unknown.")) << lines(messages(errors));
    qDeleteAll(result.classes);
}

// --- Scripts -----------------------------------------------------------------------------------------

class ScriptsReader : public DocumentTest
{
};

TEST_F(ScriptsReader, ClashesRenamingAndImplicitPackages)
{
    // The library starts with the package lib and the script lib::check. Its package is set before
    // the script is added, so the library receives it under its full name.
    ScriptPackage* lib = library()->addScriptPackage(QStringLiteral("lib"));
    Script* held = library()->createScript("s-held", "check", "");
    held->setpackage("lib");
    library()->addScript(held);
    QList<JsonDocumentError> errors;
    // Entry 0 matches the held script and says nothing. Entries 1 to 3 reuse its uuid with another
    // name, another package, or both, and are rejected. Entry 5 brings in P and P::Q by its path
    // alone, 6 collides with it by name, 7 then describes Q explicitly, 8 repeats a package the
    // library has, and 9 implies R.
    const LibraryParsingResult result = s_systemdocumenthelpers_parseScripts(document.get(), array(R"([
        {"uuid": "s-held", "name": "check", "package": "lib"},
        {"uuid": "s-held", "name": "other", "package": "lib"},
        {"uuid": "s-held", "name": "check", "package": "else"},
        {"uuid": "s-held", "isPackage": true, "name": "x", "package": "y"},
        {"name": "no uuid", "isPackage": true},
        {"uuid": "s1", "name": "run", "package": "P::Q"},
        {"uuid": "s2", "name": "run", "package": "P::Q"},
        {"uuid": "p1", "isPackage": true, "name": "Q", "package": "P"},
        {"uuid": "p2", "isPackage": true, "name": "lib"},
        {"uuid": "s3", "name": "run", "package": "R"}
    ])"), &errors, "library.scripts");
    EXPECT_EQ(messages(errors), QStringList({
        "library.scripts[1] can not create script (lib, other) with UUID s-held. This UUID is already used by a script with the same package and a different name (check)",
        "library.scripts[2] can not create script (else, check) with UUID s-held. This UUID is already used by a script with the same name and a different package (lib)",
        "library.scripts[3] can not create package (y, x) with UUID s-held. This UUID is already used by a script with a different package (lib) and a different name (check)",
        "library.scripts[4] script does not have an UUID",
        "library.scripts[6] Package 'P::Q' already contains a script named 'run'. script with UUID (s2) is renamed 'run_1'",
        "library.scripts[8] Package '' already contains a package named 'lib'. Package with UUID (p2) is ignored",
    })) << lines(messages(errors));
    EXPECT_EQ(fullNames(result.scripts), QStringList({"P::Q::run", "P::Q::run_1", "R::run"}));
    // Parents first; the explicit Q replaced the implicit one and kept its uuid.
    ASSERT_EQ(result.scriptPackages.size(), 3);
    EXPECT_EQ(result.scriptPackages.last()->fullyQualifiedName(), "P::Q");
    EXPECT_EQ(result.scriptPackages.last()->uuid(), "p1");
    // Compared as a set, because only parents before children matters; P and R are unrelated and
    // may come in either order.
    EXPECT_EQ(QSet<QString>({result.scriptPackages.at(0)->fullyQualifiedName(), result.scriptPackages.at(1)->fullyQualifiedName()}),
              QSet<QString>({"P", "R"}));
    // Packages go in before the scripts that name them, in list order, so a parent is there before
    // its child.
    for (ScriptPackage* package : result.scriptPackages)
        library()->addScriptPackage(package);
    for (Script* script : result.scripts)
        library()->addScript(script);
    EXPECT_EQ(library()->getScriptWithPackageAndName("P::Q", "run_1")->uuid(), "s2");
    // Still only the held check: neither the rejected entries nor the ignored package p2 left
    // anything behind in lib.
    EXPECT_EQ(lib->children().count(), 1);

    // Without an error list the same objects, no comparison.
    const LibraryParsingResult again = s_systemdocumenthelpers_parseScripts(document.get(), array(R"([
        {"uuid": "s1", "name": "zzz"}, {"uuid": "n1", "name": "run", "package": "P::Q"}])"), nullptr, QString());
    // s1 is already in the library, so no second object is made even though its name differs. n1
    // finds run and run_1 taken in P::Q by the scripts added above and becomes run_2.
    EXPECT_EQ(fullNames(again.scripts), QStringList({"P::Q::run_2"}));
    qDeleteAll(again.scripts);
    EXPECT_TRUE(s_systemdocumenthelpers_parseScripts(document.get(), QJsonArray(), &errors, "x").scripts.isEmpty());
}

// --- Class packages and classes ----------------------------------------------------------------------

class ClassesReader : public DocumentTest
{
};

TEST_F(ClassesReader, PluginsClashesRenamingAndImpliedPackages)
{
    // The uuid of a package that a plugin defines. An entry that claims it must be refused even
    // though it describes a class.
    const QString reserved = library()->getPackageWithPath(ReservedAgentAndToolFamilies::RUVIDEVI_PACKAGE)->uuid();
    QJsonArray entries = array(R"([
        {"uuid": "c1", "plugin": "CAPELLA_Class", "className": "Pump", "package": "plant::water"},
        {"uuid": "c2", "className": "Pump", "package": "plant::water"},
        {"uuid": "c1", "plugin": "ruvidevi_class", "className": "Pump", "package": "plant::water"},
        {"uuid": "c1", "plugin": "ruvidevi_class", "className": "Valve", "package": "plant::water"},
        {"uuid": "p1", "isPackage": true, "plugin": "ruvidevi_class", "className": "water", "package": "plant", "description": "d"},
        {"className": "no uuid", "isPackage": true},
        "text"
    ])");
    entries.append(QJsonObject{{"uuid", reserved}, {"className", "x"}, {"plugin", "ruvidevi_class"}});
    QList<JsonDocumentError> errors;
    const LibraryParsingResult result = H::parseLibraryPackagesAndClasses(document.get(), entries, &errors, "library.classes");
    // Entry 2 repeats c1 from the same array and is reported as duplicated. A repeat of a class
    // already held by the library, as in the second run below, gives no message.
    EXPECT_EQ(messages(errors), QStringList({
        "library.classes[1] Unknown plugin type ''. Class with UUID (c2) is interpreted with plugin 'ruvidevi_class'",
        "library.classes[1] Package 'plant::water' already contains a class named 'Pump'. Class with UUID (c2) is renamed 'Pump_1'",
        "library.classes[2] class (plant::water, Pump) with UUID c1 is duplicated.",
        "library.classes[3] can not create class (plant::water, Valve) with UUID c1. This UUID is already used by a class with the same package and a different name (Pump)",
        "library.classes[5] class does not have an UUID",
        "library.classes[6] must be an object",
        QString("library.classes[7] can not create class (, x) with UUID %1. A plugin already defines a package (, ruvidevi) with this UUID").arg(reserved),
    })) << lines(messages(errors));
    EXPECT_EQ(fullNames(result.classes), QStringList({"plant::water::Pump", "plant::water::Pump_1"}));
    // Entry 0 spells its plugin "CAPELLA_Class". That is accepted without a message and gives this
    // class type.
    EXPECT_EQ(result.classes.first()->plugin(), ReservedClassType::OMB_CLASS);
    // plant is implied, water explicit (its own uuid), parents first.
    EXPECT_EQ(fullNames(result.packages), QStringList({"plant", "plant::water"}));
    EXPECT_EQ(result.packages.last()->uuid(), "p1");
    // Packages first, then classes, so each class finds its package. The second run below relies
    // on the library holding all of them.
    for (Package* package : result.packages)
        library()->addPackage(package);
    for (Class* systemClass : result.classes)
        library()->addClass(systemClass);
    EXPECT_EQ(library()->getClassWithPackageAndName("plant::water", "Pump_1")->uuid(), "c2");

    // Again into the library that now holds them: the same elements say nothing, a package that
    // exists is ignored; without an error list exactly the same objects are made.
    const char* second = R"([
        {"uuid": "c1", "plugin": "ruvidevi_class", "className": "Pump", "package": "plant::water"},
        {"uuid": "p9", "isPackage": true, "plugin": "ruvidevi_class", "className": "water", "package": "plant"},
        {"uuid": "c9", "plugin": "ruvidevi_class", "className": "Pump", "package": "plant::water"}])";
    // Cleared so that the exact comparison below sees the messages of the second run only.
    errors.clear();
    const LibraryParsingResult withErrors = H::parseLibraryPackagesAndClasses(document.get(), array(second), &errors, "c");
    // Neither result is added to the library, so both runs start from the same state and must give
    // the same names. Pump and Pump_1 are taken, so c9 becomes Pump_2 in both.
    const LibraryParsingResult withoutErrors = H::parseLibraryPackagesAndClasses(document.get(), array(second), nullptr, QString());
    EXPECT_EQ(messages(errors), QStringList({
        "c[1] Package 'plant' already contains a package named 'water'. Package with UUID (p9) is ignored",
        "c[2] Package 'plant::water' already contains a class named 'Pump'. Class with UUID (c9) is renamed 'Pump_2'",
    })) << lines(messages(errors));
    EXPECT_EQ(fullNames(withErrors.classes), fullNames(withoutErrors.classes));
    // plant::water is already in the library, so c9 implies no new package, and the explicit p9 is
    // ignored.
    EXPECT_TRUE(withErrors.packages.isEmpty() && withoutErrors.packages.isEmpty());
    qDeleteAll(withErrors.classes);
    qDeleteAll(withoutErrors.classes);
}

TEST_F(ClassesReader, HostileArraysStayBoundedAndFast)
{
    // Many classes of one name, and a package path of many levels.
    QJsonArray entries;
    // The first class keeps the name Same and each later one takes the next suffix, so the last of
    // the 5000 is Same_4999.
    for (int i = 0; i < 5000; ++i)
        entries.append(QJsonObject{{"uuid", QString("u%1").arg(i)}, {"plugin", "ruvidevi_class"}, {"className", "Same"}});
    QString deep = "a";
    // The path ends up with 10001 levels, far over the limit of 64 that the message names.
    for (int i = 0; i < 10000; ++i)
        deep += "::a";
    entries.append(QJsonObject{{"uuid", "deep"}, {"plugin", "ruvidevi_class"}, {"className", "x"}, {"package", deep}});
    QList<JsonDocumentError> errors;
    const LibraryParsingResult result = H::parseLibraryPackagesAndClasses(document.get(), entries, &errors, "c");
    // 5000 and not 5001: the element with the deep path is dropped as a whole. The empty package
    // list checks that no part of its path was created either.
    EXPECT_EQ(result.classes.size(), 5000);
    EXPECT_EQ(result.classes.last()->name(), "Same_4999");
    EXPECT_TRUE(result.packages.isEmpty());
    EXPECT_EQ(errors.last().message(), "c[5000] package path is deeper than 64 levels. Element is ignored");
    qDeleteAll(result.classes);
}

// --- Requirements ------------------------------------------------------------------------------------

class RequirementsReader : public DocumentTest
{
};

TEST_F(RequirementsReader, PlacementRenamingDerivationsAndScripts)
{
    // Must be in the library before the requirements are read, since their script references are
    // looked up there.
    Script* script = library()->createScript("script-1", "check", "");
    library()->addScript(script);
    Requirement* existing = library()->createRequirement(ReservedRequirementType::OMB_REQUIREMENT, "r-lib");
    existing->setname("Speed");
    library()->addPackageOrRequirement(existing, -1);

    QList<JsonDocumentError> errors;
    // r1 asks for the name Speed, which r-lib has at the root; being in package A does not help,
    // so it becomes Speed_1. It also derives from r2, which comes later in the array. Entry 5
    // repeats r-lib and is passed over silently, while entry 6 reuses its uuid with another name
    // and is rejected.
    const LibraryParsingResult result = H::parseLibraryPackagesAndRequirements(document.get(), array(R"([
        {"uuid": "A", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "A"},
        {"uuid": "B", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "B"},
        {"uuid": "r1", "plugin": "ruvidevi_requirement", "name": "Speed", "package": "A",
         "derivedFrom": ["r2", "A", "nobody", "r2", "", 3], "scripts": ["script-1", "missing", 5]},
        {"uuid": "r2", "plugin": " RUVIDEVI_requirement ", "name": "Brake", "package": "C::D"},
        {"uuid": "D", "isPackage": true, "plugin": "other", "name": "D", "package": "C"},
        {"uuid": "r-lib", "plugin": "ruvidevi_requirement", "name": "Speed"},
        {"uuid": "r-lib", "plugin": "ruvidevi_requirement", "name": "Other", "isPackage": true},
        {"name": "no uuid"}
    ])"), &errors, "library.requirements");
    // The indexes in the messages count the library's r-lib as 0. A is then 1, so r1 goes in at 2;
    // that moves B to 3, the implied C takes 4 and D goes in at 5. Malformed references are
    // reported as the entry is read, but unknown uuids and packages come last, because derivations
    // are resolved only once all entries are known.
    EXPECT_EQ(messages(errors), QStringList({
        "library.requirements[2] System already contains a requirement named 'Speed'. Requirement with UUID (r1) is renamed 'Speed_1'",
        "library.requirements[2] Package 'A' is created upstream. Requirement with UUID (r1) is inserted at the index 2",
        "library.requirements[2].derivedFrom[4] must be a non empty string",
        "library.requirements[2].derivedFrom[5] must be a non empty string",
        "library.requirements[2].scripts[1] Requirement with UUID r1 can not reference script with UUID missing. No script has this UUID.",
        "library.requirements[2].scripts[2] must be a non empty string",
        "library.requirements[4] Unknown plugin type 'other'. Requirement with UUID (D) is interpreted with plugin 'ruvidevi_requirement'",
        "library.requirements[4] Package 'C' is created upstream. Package with UUID (D) is inserted at the index 5",
        "library.requirements[6] can not create package (, Other) with UUID r-lib. This UUID is already used by a requirement with the same package and a different name (Speed)",
        "library.requirements[7] requirement does not have an UUID",
        "library.requirements[2].derivedFrom Requirement with UUID r1 can not be derived from the package with UUID A. A requirement can only be derived from another requirement.",
        "library.requirements[2].derivedFrom Requirement with UUID r1 can not be derived from requirement with UUID nobody. No requirement has this UUID.",
    })) << lines(messages(errors));
    // Library element first in the tree, then A with its requirement, then B, then the implied C
    // with the explicit D (which kept its uuid) and the requirement inside.
    EXPECT_EQ(fullNames(result.requirements), QStringList({"A", "A::Speed_1", "B", "C", "C::D", "C::D::Brake"}));
    EXPECT_EQ(result.requirements.at(4)->uuid(), "D");
    auto* r1 = qobject_cast<Requirement*>(result.requirements.at(1));
    auto* r2 = qobject_cast<Requirement*>(result.requirements.at(5));
    // A failed cast gives null, so the test stops here before the pointers are used.
    ASSERT_TRUE(r1 && r2);
    // r2 is listed twice but linked once, without a message. The package A and the unknown uuid
    // leave no link.
    EXPECT_EQ(r1->derivedFromList(), QList<Requirement*>({r2}));
    // The link is set on both ends, so r2 knows r1 although its own entry says nothing about it.
    EXPECT_EQ(r2->derivedIntoList(), QList<Requirement*>({r1}));
    EXPECT_EQ(r1->scriptsList(), QList<Script*>({script}));
    for (PackageOrRequirement* element : result.requirements)
        library()->addPackageOrRequirement(element, -1);
    EXPECT_EQ(library()->getPackageOrRequirementWithUUID("r2")->package(), "C::D");
    // Case and surrounding spaces don't count, which is why r2 with its " RUVIDEVI_requirement "
    // drew no message. A type of spaces only is still unknown.
    EXPECT_TRUE(PluginManager::instance()->isRequirementPluginKnownForType(" RUVIDEVI_REQUIREMENT "));
    EXPECT_FALSE(PluginManager::instance()->isRequirementPluginKnownForType("  "));
}

TEST_F(RequirementsReader, APackageListedLaterGoesBetweenTheEarlierOnes)
{
    QList<JsonDocumentError> errors;
    const LibraryParsingResult result = H::parseLibraryPackagesAndRequirements(document.get(), array(R"([
        {"uuid": "P1", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "First"},
        {"uuid": "P2", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "Second"},
        {"uuid": "R", "plugin": "ruvidevi_requirement", "name": "Req", "package": "First"}])"),
                                                                               &errors, "r");
    // Req goes right behind its package, at index 1, and pushes Second to 2. Each package is thus
    // followed by its own content, whatever the order in the array.
    EXPECT_EQ(fullNames(result.requirements), QStringList({"First", "First::Req", "Second"}));
    EXPECT_EQ(messages(errors), QStringList({"r[2] Package 'First' is created upstream. Requirement with UUID (R) is inserted at the index 1"}));
    qDeleteAll(result.requirements);
}

// The package path of a requirement places it as it is stored, cleaned: no implied package for an
// empty part.
TEST_F(RequirementsReader, APackagePathWithEmptyPartsPlacesAsCleaned)
{
    const LibraryParsingResult result = H::parseLibraryPackagesAndRequirements(document.get(), array(R"([
        {"uuid": "R1", "plugin": "ruvidevi_requirement", "name": "One", "package": "a::::b"},
        {"uuid": "R2", "plugin": "ruvidevi_requirement", "name": "Two", "package": "::a::b::"}])"),
                                                                               nullptr, "r");
    // Both "a::::b" and "::a::b::" clean to a::b, so the two requirements share one package and
    // nothing with an empty name appears.
    EXPECT_EQ(fullNames(result.requirements), QStringList({"a", "a::b", "a::b::One", "a::b::Two"}));
    qDeleteAll(result.requirements);
}

// --- The library object ------------------------------------------------------------------------------

class LibraryObject : public DocumentTest
{
};

TEST_F(LibraryObject, SectionsChosenByFlagsAndMalformedSections)
{
    const QJsonObject json = object(R"({
        "classes": [{"uuid": "c1", "plugin": "ruvidevi_class", "className": "Pump", "package": "p"}],
        "snippets": [{"uuid": "s1", "name": "s", "code": ""}],
        "scripts": {"not": "an array"},
        "requirements": [{"uuid": "r1", "plugin": "ruvidevi_requirement", "name": "R"}],
        "detailedTypes": 3})");
    QList<JsonDocumentError> errors;
    // Only the chosen section is read, so the malformed scripts and detailedTypes give no error in
    // this run.
    const LibraryParsingResult only = H::parseLibrary(document.get(), json, LibraryParsingFlag::SNIPPETS, &errors, "library");
    EXPECT_EQ(only.snippets.size(), 1);
    EXPECT_TRUE(only.classes.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    // Unlike the section readers, parseLibrary also puts what it read into the library. The test
    // therefore deletes nothing.
    EXPECT_EQ(library()->userSnippetsList().size(), 1);

    const LibraryParsingResult all = H::parseLibrary(document.get(), json, LibraryParsingFlag::ALL, &errors, "library");
    // A malformed section is reported and skipped; the sections around it are still read, as the
    // counts below show.
    EXPECT_EQ(messages(errors), QStringList({"library.detailedTypes must be an array", "library.scripts must be an array"}))
        << lines(messages(errors));
    EXPECT_EQ(all.classes.size(), 1);
    EXPECT_EQ(all.packages.size(), 1);
    EXPECT_EQ(all.requirements.size(), 1);
    EXPECT_TRUE(all.snippets.isEmpty()); // already in the library
    EXPECT_EQ(library()->getClassWithUUID("c1")->package(), "p");
    // The package was never listed; it comes from the "package" of c1 and reaches the library too.
    EXPECT_TRUE(library()->getPackageWithPath("p"));
    EXPECT_TRUE(library()->getPackageOrRequirementWithUUID("r1"));
    EXPECT_TRUE(H::parseLibrary(document.get(), QJsonObject(), LibraryParsingFlag::ALL, &errors, "library").classes.isEmpty());
}

TEST_F(LibraryObject, ScriptReportsWithoutOrWithTakenUuidsGetNewOnes)
{
    QList<JsonDocumentError> errors;
    // Three reports with one usable uuid between them: "rep" is claimed by both scripts, and the
    // second report of s1 has none.
    H::parseLibrary(document.get(), object(R"({"scripts": [
        {"uuid": "s1", "name": "a", "reports": [{"uuid": "rep", "datetime": 1000, "report": "x"}, {"datetime": 2000, "report": "y"}]},
        {"uuid": "s2", "name": "b", "reports": [{"uuid": "rep", "datetime": 3000, "report": "z"}]}]})"),
                    LibraryParsingFlag::ALL, &errors, "library");
    const QList<ScriptReport*> reports = library()->scriptReportsList();
    ASSERT_EQ(reports.size(), 3);
    QSet<QString> uuids;
    for (ScriptReport* report : reports) {
        EXPECT_FALSE(report->uuid().isEmpty());
        // Looking a report up by uuid must give back the very same object, which could not hold
        // for both if two reports shared one.
        EXPECT_EQ(library()->getScriptReport(report->uuid()), report);
        uuids.insert(report->uuid());
    }
    EXPECT_EQ(uuids.size(), 3);
    // The first report to claim "rep" keeps it; the later one gets the new uuid.
    EXPECT_EQ(reports.first()->uuid(), "rep");
    for (Script* script : library()->scriptsList())
        EXPECT_FALSE(script->isRunning()); // reading never starts a script
}
