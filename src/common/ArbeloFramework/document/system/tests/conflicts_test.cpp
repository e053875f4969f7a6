// Conflicts between a library class and a running agent's definition: computation order, texts,
// ownership of the agent's copies.
#include <QPointer>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "document/system/conflict.h"
#include "document/system/library.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::object;

namespace {
// A class of the built-in type read from an agent definition, as the callers build it.
std::unique_ptr<Class> conflictsClass(Library& library, const char* definition)
{
    // The class is not added to the library, so the returned pointer is its owner and resetting it
    // destroys the class.
    return std::unique_ptr<Class>(library.createClassFromRuvideviDefinition(object(definition), false));
}

QStringList conflictsSummary(const QList<Conflict*>& conflicts)
{
    QStringList summary;
    // The class name from the meta object is the conflict's real type. It keeps conflicts apart
    // even when the explanation is empty, as it is for a version conflict.
    for (Conflict* conflict : conflicts)
        summary.append(QString::fromLatin1(conflict->metaObject()->className()) + ": " + conflict->explanation());
    return summary;
}

// Deletes the conflicts returned by computeConflictsWith when the scope ends, also when a failed
// ASSERT leaves the test early.
struct ConflictList
{
    QList<Conflict*> list;
    ~ConflictList() { qDeleteAll(list); }
};
} // namespace

TEST(ClassConflicts, SameDefinitionGivesNothing)
{
    Library library;
    const char* definition = R"({"class":"C","version":"1","description":"d",
        "inputs":[{"name":"a","type":"INTEGER"}],"outputs":[{"name":"b","type":"DATA"}],
        "attributes":[{"name":"c","type":"BOOL"}],
        "services":[{"name":"s","arguments":[{"name":"x","type":"STRING"}],"replies":[{"name":"r"}]}]})";
    // Two separate objects are built from one text, so an empty result shows that the comparison
    // goes by content and not by pointer.
    auto thisClass = conflictsClass(library, definition);
    auto otherClass = conflictsClass(library, definition);
    ConflictList conflicts{thisClass->computeConflictsWith(otherClass.get())};
    EXPECT_TRUE(conflicts.list.isEmpty()) << LibraryModelTest::text(conflictsSummary(conflicts.list));
}

TEST(ClassConflicts, OrderAndTexts)
{
    Library library;
    // The descriptions differ only in markup and must give no conflict. The versions "1.0" and
    // "1.0 " differ by a trailing space and must give one.
    auto thisClass = conflictsClass(library, R"({"class":"C","version":"1.0","description":"<html><body><p>same</p></body></html>",
        "inputs":[{"name":"speed","type":"INTEGER"},{"name":"classOnly","type":"BOOL"}],
        "outputs":[{"name":"o","type":"DOUBLE"}],
        "services":[{"name":"s","arguments":[{"name":"a","type":"INTEGER"},{"name":"b","type":"STRING"}],
                     "replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL"}]},{"name":"classReply"}]},
                    {"name":"classService"}]})");
    // The agent puts "extra" first, which shifts the other arguments by one. Since arguments are
    // matched by position, "a" meets "extra", "b" meets "a", and the agent's "b" at index 2 is
    // left over.
    auto agentClass = conflictsClass(library, R"({"class":"C","version":"1.0 ","description":"same",
        "inputs":[{"name":"agentOnly","type":"STRING"},{"name":"speed","type":"DOUBLE"}],
        "outputs":[{"name":"o","type":"DOUBLE"}],
        "services":[{"name":"agentService","arguments":[{"name":"q","type":"BOOL"}],"replies":[{"name":"z"}]},
                    {"name":"s","arguments":[{"name":"extra","type":"DATA"},{"name":"a","type":"INTEGER"},{"name":"b","type":"STRING"}],
                     "replies":[{"name":"r","arguments":[{"name":"x","type":"DATA"}]},{"name":"agentReply"}]}]})");
    ConflictList conflicts{thisClass->computeConflictsWith(agentClass.get())};
    // The order is part of the contract: version, inputs, then services. Within inputs, services
    // and replies, the agent's entries come first in the agent's order, followed by those that
    // only the class has. Output "o" agrees and does not appear.
    const QStringList expected = {
        "VersionConflict: ",
        "IOAConflict: Input agentOnly does not exist in the class",
        "IOAValueTypeConflict: Inputs speed have different types : INTEGER vs. DOUBLE",
        "IOAConflict: Input classOnly does not exist in the agent",
        "ServiceConflict: Service agentService does not exist in the class",
        "ServiceArgumentNameConflict: Service s -- Argument expected: a (INTEGER) -- Argument found: extra (DATA)",
        "ServiceArgumentValueTypeConflict: Service s -- Argument expected: a (INTEGER) -- Argument found: extra (DATA)",
        "ServiceArgumentNameConflict: Service s -- Argument expected: b (STRING) -- Argument found: a (INTEGER)",
        "ServiceArgumentValueTypeConflict: Service s -- Argument expected: b (STRING) -- Argument found: a (INTEGER)",
        "ServiceArgumentConflict: Service s has an extra argument : b (STRING)",
        "ReplyArgumentValueTypeConflict: Reply r -- Argument expected: x (BOOL) -- Argument found: x (DATA)",
        "ReplyConflict: Reply agentReply does not exist in the class",
        "ReplyConflict: Reply classReply does not exist in the agent",
        "ServiceConflict: Service classService does not exist in the agent",
    };
    EXPECT_EQ(conflictsSummary(conflicts.list), expected) << LibraryModelTest::text(conflictsSummary(conflicts.list));

    // A version conflict has no sentence of its own; the two versions are available only as
    // separate texts, with the trailing space kept.
    auto* version = conflicts.list.at(0);
    EXPECT_EQ(version->section(), "Version");
    EXPECT_EQ(version->textFromClass(), "1.0");
    EXPECT_EQ(version->textFromAgent(), "1.0 ");
    EXPECT_EQ(version->toString(), "");
    // The cast gives null if another kind of conflict stands at this index, and the ASSERT then
    // stops the test before the pointer is used.
    auto* valueType = qobject_cast<IOAValueTypeConflict*>(conflicts.list.at(2));
    ASSERT_TRUE(valueType);
    EXPECT_EQ(valueType->section(), "Input");
    EXPECT_EQ(valueType->parameter(), "Type");
    // These texts use lower-case type names, while the explanation of the same conflict writes
    // INTEGER and DOUBLE.
    EXPECT_EQ(valueType->textFromClass(), "integer");
    EXPECT_EQ(valueType->textFromAgent(), "double");
    EXPECT_EQ(valueType->getBlockUrl(), QUrl("qrc:/qml/Conflicts/Blocks/ParameterBlock.qml"));
    // The class side refers to the library class's own object, whereas the agent side must be a
    // copy because the agent class is short-lived.
    EXPECT_EQ(valueType->originalIO(), thisClass->getIO(IOType::INPUT, "speed"));
    EXPECT_NE(valueType->divergentIO(), agentClass->getIO(IOType::INPUT, "speed")); // a copy
    auto* agentOnly = qobject_cast<IOAConflict*>(conflicts.list.at(1));
    EXPECT_EQ(agentOnly->divergentJson(), object(R"({"name":"agentOnly","type":"STRING"})"));
    EXPECT_TRUE(agentOnly->getBlockUrl().isEmpty());
    auto* agentService = qobject_cast<ServiceConflict*>(conflicts.list.at(4));
    // The copied service has its arguments but not its replies; those are found only in the JSON,
    // so code that needs the whole agent service must read divergentJson.
    EXPECT_EQ(agentService->divergentService()->argumentsCount(), 1);
    EXPECT_TRUE(agentService->divergentService()->repliesList().isEmpty());
    EXPECT_TRUE(agentService->divergentJson().contains("replies"));
    auto* extra = qobject_cast<ServiceArgumentConflict*>(conflicts.list.at(9));
    // This is the agent's "b" at index 2. The class has only two arguments, so there is no
    // original to point to.
    EXPECT_EQ(extra->divergentJson(), object(R"({"name":"b","type":"STRING"})"));
    EXPECT_EQ(extra->originalArgument(), nullptr);

    // The agent side of every conflict outlives the class it was read from.
    agentClass.reset();
    // Reading the copies after the agent class is gone would fail if they were still pointers into
    // it.
    EXPECT_EQ(valueType->divergentIO()->valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(agentService->divergentService()->name(), "agentService");
}

TEST(ClassConflicts, DescriptionsCompareAsPlainText)
{
    Library library;
    auto a = conflictsClass(library, R"({"class":"C","description":"<html><body><b>same</b></body></html>"})");
    auto b = conflictsClass(library, R"({"class":"C","description":"same"})");
    auto c = conflictsClass(library, R"({"class":"C","description":"other"})");
    ConflictList none{a->computeConflictsWith(b.get())};
    EXPECT_TRUE(none.list.isEmpty());
    ConflictList one{a->computeConflictsWith(c.get())};
    ASSERT_EQ(one.list.size(), 1);
    EXPECT_EQ(one.list.first()->section(), "Description");
    // Comparison strips the markup, but the text offered for display is the description exactly as
    // the class stores it.
    EXPECT_EQ(one.list.first()->textFromClass(), a->description()); // rich text as stored
}

TEST(ClassConflicts, AgentReplyWithoutNameMatchesNothing)
{
    Library library;
    const char* definition = R"({"class":"C","services":[{"name":"s","replies":[{"name":"r"}]}]})";
    auto thisClass = conflictsClass(library, definition);
    auto agentClass = conflictsClass(library, definition);
    Service* agentService = agentClass->getService("s");
    ASSERT_TRUE(agentService);
    // The tab is trimmed away, so the reply ends up with an empty name, as the last check of this
    // test confirms.
    ASSERT_TRUE(agentService->createReply("\t", {}, -1, nullptr, {}));
    ConflictList conflicts{thisClass->computeConflictsWith(agentClass.get())};
    // Reply "r" exists on both sides, which leaves only the unnamed reply as a conflict.
    ASSERT_EQ(conflicts.list.size(), 1) << LibraryModelTest::text(conflictsSummary(conflicts.list));
    auto* reply = qobject_cast<ReplyConflict*>(conflicts.list.first());
    ASSERT_TRUE(reply);
    // The class's service is set even though no original reply exists, so the conflict still knows
    // which service it belongs to.
    EXPECT_EQ(reply->originalParentService(), thisClass->getService("s"));
    EXPECT_EQ(reply->originalReply(), nullptr);
    ASSERT_TRUE(reply->divergentReply());
    EXPECT_EQ(reply->divergentReply()->name(), "");
}

TEST(Conflicts, ReferencesAndOwnership)
{
    auto* original = new IO(IOType::INPUT, "x", IOValueType::BOOL);
    // QPointer turns null when its object is destroyed, which lets the test see whether the
    // conflict deleted its copy.
    QPointer<IO> divergent = new IO(IOType::INPUT, "x", IOValueType::INTEGER);
    auto* conflict = new IOAValueTypeConflict(original, divergent);
    QSignalSpy originalChanged(conflict, &IOAConflict::originalIOChanged);
    // The conflict does not own the original. When the original is destroyed elsewhere, the
    // conflict clears its reference and signals it instead of keeping a dangling pointer.
    delete original;
    EXPECT_EQ(originalChanged.count(), 1);
    EXPECT_EQ(conflict->originalIO(), nullptr);
    delete conflict; // deletes the copy, not the destroyed original
    EXPECT_TRUE(divergent.isNull());

    // A null divergent IO means that only the class has it, which selects the wording "in the
    // agent".
    IOAConflict classOnly(new IO(IOType::INPUT, "x", IOValueType::BOOL), nullptr, QJsonObject());
    EXPECT_EQ(classOnly.toString(), "Input x does not exist in the agent");
    EXPECT_FALSE(classOnly.toBeApplied());
    QSignalSpy ticks(&classOnly, &Conflict::toBeAppliedChanged);
    classOnly.settoBeApplied(true);
    classOnly.settoBeApplied(true);
    // Setting the same value twice emits one signal. The ASSERT also guards the next line, which
    // reads the first entry of the list.
    ASSERT_EQ(ticks.count(), 1);
    EXPECT_TRUE(ticks.first().first().toBool());
    // The test created the original and has to delete it, since the conflict deletes only the
    // agent's side.
    delete classOnly.originalIO();

    QPointer<Service> taken = new Service("s");
    auto* serviceConflict = new ServiceConflict(nullptr, taken, QJsonObject());
    // With ownership switched off, deleting the conflict must leave the service alive for whoever
    // took it over.
    serviceConflict->setownsDivergentService(false);
    delete serviceConflict;
    EXPECT_FALSE(taken.isNull());
    auto* again = new ServiceConflict(nullptr, taken, QJsonObject());
    again->setownsDivergentService(false);
    // Reversed order: the service dies first, so the conflict has to drop its reference before it
    // is deleted itself.
    delete taken.data();
    EXPECT_EQ(again->divergentService(), nullptr);
    delete again;
}
