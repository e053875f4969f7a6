// Reserved identifiers of tools, agents, classes and extensions, as documents and plug-ins use them.
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"

using R = ReservedAgentAndToolFamilies;


// The full names are put together from other constants. If one were built before its parts were
// initialised, it would lack them, which the comparisons with literal text would show.
TEST(ReservedIdentifiers, ComposedClassNamesHoldTheirPartsFromLoad)
{
    EXPECT_EQ(R::OMB_FQN, QStringLiteral("ruvidevi::network::Omb"));
    EXPECT_EQ(R::OMBSCRIPT_FQN, QStringLiteral("ruvidevi::network::OmbScript"));
    EXPECT_EQ(R::RECORDER_FQN, QStringLiteral("ruvidevi::data::Recorder"));
    EXPECT_EQ(R::OMB_FQN, R::RUVIDEVI_NETWORK_PACKAGE + "::" + R::OMB_CLASS_NAME);
    EXPECT_EQ(R::AGENTS_TO_FILTER, QStringList({R::OMB_FQN, R::OMBSCRIPT_FQN}));
    EXPECT_EQ(R::OMB, R::OMB_CLASS_UUID);
    EXPECT_EQ(R::BRANCH, QStringLiteral("com.ruvidevi.arbelo.tool.branch"));
    // The last group has 13 characters, one more than in a standard UUID, so these identifiers
    // have to be handled as plain text.
    EXPECT_EQ(R::OMBPLATFORM_SERVICEOBSERVER.section('-', -1).size(), 13);
}

// The match is exact and case-sensitive: the upper-case form of a former identifier comes back
// unchanged, as do current identifiers and the empty string. The result is therefore empty only
// for empty input.
TEST(ReservedIdentifiers, RetroCompatibilityConvertsOnlyTheFormerToolIdentifiers)
{
    const std::pair<QString, QString> cases[] = {
        {"com.ruvidevi.arbelo.tool.talk", "com.ruvidevi.arbelo.tool.microphone"},
        {"com.ruvidevi.arbelo.tool.listen", "com.ruvidevi.arbelo.tool.speaker"},
        {"COM.RUVIDEVI.ARBELO.TOOL.TALK", "COM.RUVIDEVI.ARBELO.TOOL.TALK"},
        {"com.ruvidevi.arbelo.tool.branch", "com.ruvidevi.arbelo.tool.branch"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(R::retroCompatibility(input), expected) << input.toStdString();
}

// Unlike retroCompatibility, this conversion ignores case and answers an empty string for what it
// cannot convert, so a caller has to check the result before using it. Several former names may
// lead to one tool, as "ear" and "listen" both give the speaker, and a current identifier such as
// the image tool's gives itself.
TEST(ReservedIdentifiers, LegacyToolFamiliesConvertCaseInsensitivelyAndUnknownOnesGiveNothing)
{
    const std::pair<QString, QString> cases[] = {
        {"IO.RUVIDEVI.TOOL.BRANCH", "com.ruvidevi.arbelo.tool.branch"},
        {"com.ruvidevi.arbelo.tool.ear", "com.ruvidevi.arbelo.tool.speaker"},
        {"com.ruvidevi.arbelo.tool.listen", "com.ruvidevi.arbelo.tool.speaker"},
        {"com.ruvidevi.arbelo.tool.talk", "com.ruvidevi.arbelo.tool.microphone"},
        {"com.ruvidevi.arbelo.tool.image", "com.ruvidevi.arbelo.tool.image"},
        {"7FC274C8-B06E-548P-9D09-D147878381016", "com.ruvidevi.arbelo.tool.serviceobserver"},
        {R::OMBPLATFORM_SPLITTER, ""},
        {R::OMBPLATFORM_TASK, ""},
        {"not.a.tool", ""},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(R::convertLegacyToolFamily(input), expected) << input.toStdString();
}

// The lower-case recorder family shows that case does not matter here. R::OMB equals its class
// UUID, so it maps to itself. Families without a library class, and a null string, give an empty
// result.
TEST(ReservedIdentifiers, InternalAgentFamiliesGiveTheirLibraryClass)
{
    EXPECT_EQ(R::convertInternalAgentFamily(R::RECORDER.toLower()), R::RECORDER_CLASS_UUID);
    EXPECT_EQ(R::convertInternalAgentFamily(R::OMB), R::OMB_CLASS_UUID);
    EXPECT_EQ(R::convertInternalAgentFamily(R::TOPIC), R::TOPIC_CLASS_UUID);
    for (const QString& family : {R::FMU, R::ZENOH, R::FILE, R::FILES, QString()})
        EXPECT_TRUE(R::convertInternalAgentFamily(family).isEmpty()) << family.toStdString();
}

// A class is recognised by package and name, or by its full name in the second argument with an
// empty package. The comparison is case-sensitive, so "omb" passes, and Recorder passes because
// AGENTS_TO_FILTER does not list it.
TEST(ReservedIdentifiers, DiagramFilterKeepsOutOnlyTheReservedAgentClasses)
{
    EXPECT_FALSE(R::filterAcceptsAgent("ruvidevi::network", "Omb"));
    EXPECT_FALSE(R::filterAcceptsAgent("", "ruvidevi::network::OmbScript"));
    EXPECT_TRUE(R::filterAcceptsAgent("ruvidevi::network", "omb"));
    EXPECT_TRUE(R::filterAcceptsAgent("ruvidevi::data", "Recorder"));
}

// A definition without a family, or with one that is not a string, such as the number 12, is
// simply no mock agent. The family of the real recorder does not count either.
TEST(ReservedIdentifiers, MockAgentsAreRecognisedByTheirFamily)
{
    EXPECT_FALSE(R::isMockAgentDefinition(QJsonObject()));
    EXPECT_FALSE(R::isMockAgentDefinition(QJsonObject{{"name", "a"}}));
    EXPECT_FALSE(R::isMockAgentDefinition(QJsonObject{{"family", R::RECORDER}}));
    EXPECT_FALSE(R::isMockAgentDefinition(QJsonObject{{"family", 12}}));
    EXPECT_TRUE(R::isMockAgentDefinition(QJsonObject{{"family", R::RECORDER_MOCK_AGENT}}));
    EXPECT_TRUE(R::isMockAgentDefinition(QJsonObject{{"family", R::PROXY_MOCK_AGENT}}));
}

// The tests accept any instance pointer: null and an instance that is not a tool's give false, so
// callers need no check of their own first.
TEST(ReservedIdentifiers, ToolInstanceTestsLookAtTheToolOfToolInstancesOnly)
{
    SystemViewToolInstance branch("b", R::BRANCH, "Branch");
    SystemViewToolInstance splitter("s", R::SPLITTER, "Splitter");
    SystemViewRootInstance root;
    EXPECT_TRUE(R::isBranch(&branch));
    EXPECT_FALSE(R::isSynchro(&branch));
    EXPECT_TRUE(R::isSplitter(&splitter));
    EXPECT_FALSE(R::isBranch(nullptr));
    EXPECT_FALSE(R::isBranch(&root));
}

TEST(ReservedIdentifiers, ExtensionsSingletonOffersReadOnlyIdentifiersToQml)
{
    // Registration has to precede setData, which resolves the import of ReservedTest while
    // compiling the text.
    qmlRegisterSingletonType<ReservedExtensions>("ReservedTest", 1, 0, "ReservedExtensions", &ReservedExtensions::qmlSingleton);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport ReservedTest 1.0\nQtObject {\n"
                      "  property string read: ReservedExtensions.codeGeneration\n"
                      "  function tryWrite() { try { ReservedExtensions.codeGeneration = 'x'; return 'written' }"
                      " catch (e) { return 'refused' } }\n}",
                      QUrl());
    // The caller owns the created object. Declared after the engine, it is destroyed before it.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("read").toString(), QStringLiteral("com.ruvidevi.arbelo.extension.codegeneration"));
    QVariant outcome;
    // An untyped QML function returns a QVariant, so the return argument must have that type.
    // Assigning to a read-only property throws in JavaScript, and the catch branch turns that into
    // 'refused'.
    QMetaObject::invokeMethod(object.get(), "tryWrite", Q_RETURN_ARG(QVariant, outcome));
    EXPECT_EQ(outcome.toString(), QStringLiteral("refused"));
    EXPECT_EQ(ReservedExtensions::instance()->codeGeneration(), ReservedExtensions::CODE_GENERATION);
    EXPECT_EQ(ReservedExtensions::LIBRARY_CLASSES_INDEX, -4);
}
