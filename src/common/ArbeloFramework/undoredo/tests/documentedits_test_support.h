#pragma once

// Helpers of the tests of document edits: an open document with a small library, and the
// document's content as JSON to compare states before and after edits.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/undoredo.h"

namespace DocumentEditsTest {

// The seed of a randomised edit test: ARBELO_RANDOM_EDITS_SEED replays a sequence that failed,
// otherwise every run draws a new one.
inline quint32 randomEditsSeed()
{
    const QByteArray wanted = qgetenv("ARBELO_RANDOM_EDITS_SEED");
    return wanted.isEmpty() ? QRandomGenerator::global()->generate() : wanted.toUInt();
}

// What a failure prints so that its sequence can be replayed.
inline std::string randomEditsReplay(quint32 seed)
{
    return QStringLiteral("ARBELO_RANDOM_EDITS_SEED=%1").arg(seed).toStdString();
}

inline QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline std::string text(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
}

// Pushes the command that `make` gives on a clean stack, and checks that it changes the document
// (as `json` reads it), that undo gives back exactly the document before and redo exactly the one
// after, with the count of changes following; leaves the stack clean and the document as before.
template <typename Make, typename Json>
void expectExactUndoRedo(SystemDocumentHandler* handler, UndoRedo* stack, const Make& make, const Json& json)
{
    const QJsonObject before = json();
    stack->push(make());
    ASSERT_EQ(stack->count(), 1) << "the command was dropped";
    const QJsonObject after = json();
    EXPECT_NE(before, after) << "the command changed nothing";
    EXPECT_EQ(handler->changesCount(), 1);
    stack->undo();
    EXPECT_EQ(json(), before) << text(before) << text(json());
    EXPECT_FALSE(handler->hasChanges());
    stack->redo();
    EXPECT_EQ(json(), after) << text(after) << text(json());
    stack->undo();
    stack->clear();
    handler->resetChangesCount();
    EXPECT_EQ(json(), before);
}

// The edit just made (the last entry of the stack) from the document `before`: undo gives back
// exactly `before` and redo exactly the document after the edit; leaves the edit undone.
template <typename Json>
void expectLastStepUndoesExactly(UndoRedo* stack, const QJsonObject& before, const Json& json)
{
    const QJsonObject after = json();
    stack->undo();
    EXPECT_EQ(json(), before) << text(before) << text(json());
    stack->redo();
    EXPECT_EQ(json(), after) << text(after) << text(json());
    stack->undo();
}

// Links that are sets (derivations, scripts of a requirement) in a fixed order.
inline QJsonObject sortedLinks(QJsonObject json)
{
    for (const QString& key : {QStringLiteral("derivedFrom"), QStringLiteral("scripts")}) {
        if (!json.value(key).isArray())
            continue;
        QStringList uuids;
        for (const QJsonValue& value : json.value(key).toArray())
            uuids.append(value.toString());
        uuids.sort();
        json.insert(key, QJsonArray::fromStringList(uuids));
    }
    return json;
}

inline QJsonArray requirementTree(RequirementPackage* package)
{
    QJsonArray children;
    for (PackageOrRequirement* child : package->children().toList()) {
        QJsonObject json = sortedLinks(child->exportToJsonObject());
        json.insert(QStringLiteral("index"), qint64(child->indexInParentPackage()));
        if (auto* subPackage = qobject_cast<RequirementPackage*>(child))
            json.insert(QStringLiteral("children"), requirementTree(subPackage));
        children.append(json);
    }
    return children;
}

// The document as JSON: classes, packages, scripts and script packages by uuid (their trees have
// no order of their own: the library views sort them by name), requirements as their ordered
// tree, the user snippets by uuid, and the views in their order with their instances and links.
inline QJsonObject documentJson(SystemDocument* document)
{
    Library* library = document->library();
    QJsonObject classes, packages, scripts, scriptPackages;
    for (Class* systemClass : library->classesList())
        classes.insert(systemClass->uuid(), systemClass->exportToJsonObject());
    for (Package* package : library->packagesList())
        packages.insert(package->uuid(), package->exportToJsonObject());
    for (Script* script : library->scriptsList())
        scripts.insert(script->uuid(), script->exportToJsonObject());
    for (ScriptPackage* package : library->scriptPackagesList())
        scriptPackages.insert(package->uuid(), package->exportToJsonObject());
    QJsonArray views;
    for (SystemView* view : document->systemViews()) {
        QJsonObject json = view->exportToJsonObject();
        json.insert("uuid", view->uuid());
        views.append(json);
    }
    QJsonObject snippets;
    for (Snippet* snippet : library->userSnippetsList())
        snippets.insert(snippet->uuid(), snippet->exportToJson(true));
    return QJsonObject{{"classes", classes},
                       {"snippets", snippets},
                       {"packages", packages},
                       {"scripts", scripts},
                       {"scriptPackages", scriptPackages},
                       {"requirements", requirementTree(library->requirementRootPackage())},
                       {"views", views}};
}

// An open document (owned by the handler) holding: class "C" of the built-in type in package
// "p" (two inputs, an output, an attribute, services "s" with two arguments and two replies and
// "t"), an empty package "p::q", requirements R1, R2 and R3 in package "rp" (R2 derives from R1,
// R1 is verified by script S1), an empty requirement package "rp2", script S1 in script package
// "sp", and an empty script package "sp2".
class DocumentEditsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler->clearCurrentDocument();
        document = handler->createEmptySystemDocument();
        handler->setdocument(document);
        library = document->library();
        systemClass = handler->createClassWithRuvideviDefinition(object(R"({"class":"C","version":"1",
            "inputs":[{"name":"in","type":"INTEGER"},{"name":"other","type":"BOOL"}],
            "outputs":[{"name":"out","type":"DOUBLE"}],"attributes":[{"name":"attr","type":"STRING"}],
            "services":[{"name":"s","arguments":[{"name":"a","type":"INTEGER"},{"name":"b","type":"STRING"}],
                         "replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL"},{"name":"y","type":"DATA"}]},{"name":"rr"}]},
                        {"name":"t"}]})"));
        ASSERT_TRUE(systemClass);
        handler->createPackage(QString(), "q", "p", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE);
        library->movePackageOrClassToPackage("p", systemClass);
        r1 = handler->createRequirement(QString(), "R1", "rp");
        r2 = handler->createRequirement(QString(), "R2", "rp");
        r3 = handler->createRequirement(QString(), "R3", "rp");
        rp2 = handler->createRequirementPackage(QString(), "rp2", QString());
        ASSERT_TRUE(r1 && r2 && r3 && rp2);
        handler->addDerivedFromRequirement(r2, r1);
        handler->createScriptPackage("sp", QString());
        handler->createScriptPackage("sp2", QString());
        s1 = library->getScript(handler->createEmptyScript("S1", "sp"));
        ASSERT_TRUE(s1);
        handler->addScriptInRequirement(r1, s1);
        UndoRedo::instance()->clear();
        handler->resetChangesCount();
    }

    void TearDown() override
    {
        UndoRedo::instance()->clear();
        handler->clearCurrentDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QJsonObject json() const { return documentJson(document); }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    SystemDocument* document = nullptr;
    Library* library = nullptr;
    Class* systemClass = nullptr;
    Requirement* r1 = nullptr;
    Requirement* r2 = nullptr;
    Requirement* r3 = nullptr;
    RequirementPackage* rp2 = nullptr;
    Script* s1 = nullptr;
};

} // namespace DocumentEditsTest
