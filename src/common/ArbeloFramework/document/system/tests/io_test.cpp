// IO descriptions: names, sections, detailed types and their ownership, JSON and code generation.
#include <QPointer>
#include <gtest/gtest.h>

#include "document/system/io.h"
#include "librarymodel_test_support.h"

// Exercises IO descriptions: how names are cleaned, which changes emit signals, how a detailed
// type is referenced or owned, and what the two exports contain. An IO follows the detailed type
// it points to, and it deletes that type only when ownership was handed over with it. The type's
// uuid is kept apart from the pointer, so either can be set without the other.
TEST(IODescriptions, ConstructionAndNames)
{
    IO output(IOType::OUTPUT, "spe\ted", IOValueType::DOUBLE);
    EXPECT_EQ(output.name(), "speed");
    EXPECT_EQ(output.section(), "outputs");
    EXPECT_EQ(IO(IOType::INPUT, "a", IOValueType::BOOL).section(), "inputs");
    EXPECT_EQ(IO(IOType::ATTRIBUTE, "a", IOValueType::BOOL).section(), "attributes");
    // A value outside the enumeration gives an empty section name.
    EXPECT_EQ(IO(static_cast<IOType::Value>(9), "a", IOValueType::BOOL).section(), "");

    QSignalSpy names(&output, &IO::nameChanged);
    QSignalSpy conflicts(&output, &IO::recomputeConflicts);
    output.setname("speed");
    output.setname("spe\r\ned");
    // Both names clean to "speed", the current name, so neither counts as a change.
    EXPECT_EQ(names.count(), 0);
    output.setvalueType(IOValueType::INTEGER);
    output.setname("s");
    // One for the value type and one for the name; both take part in conflicts.
    EXPECT_EQ(conflicts.count(), 2);
    output.setisMuted(true);
    output.setdetailedTypeUuid("x");
    // Muting and the uuid of the detailed type leave the conflicts as they are.
    EXPECT_EQ(conflicts.count(), 2);
}

TEST(IODescriptions, DetailedTypeReferences)
{
    IO io(IOType::INPUT, "in", IOValueType::STRING);
    QSignalSpy changed(&io, &IO::detailedTypeChanged);
    QSignalSpy conflicts(&io, &IO::recomputeConflicts);
    io.setdetailedType(nullptr);
    EXPECT_EQ(changed.count(), 0);

    DetailedType shared;
    io.setdetailedType(&shared);
    io.setdetailedTypeUuid(shared.uuid());
    // The pointer made this one change; setting the uuid afterwards does not count as another.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(conflicts.count(), 1);
    shared.setspecification("spec");
    // The IO listens to the type it points to: a new specification may create or solve conflicts,
    // a new name may not.
    EXPECT_EQ(conflicts.count(), 2);
    shared.setname("renamed");
    EXPECT_EQ(conflicts.count(), 2);

    io.setdetailedType(nullptr);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(conflicts.count(), 3);
    EXPECT_EQ(io.detailedTypeUuid(), shared.uuid()); // set independently

    io.setdetailedType(&shared);
    // Unlike setting a null type, the reset also clears the uuid.
    io.resetDetailedType();
    EXPECT_EQ(io.detailedType(), nullptr);
    EXPECT_EQ(io.detailedTypeUuid(), "");
    EXPECT_EQ(shared.name(), "renamed"); // still alive

    auto* destroyedElsewhere = new DetailedType();
    io.setdetailedType(destroyedElsewhere);
    delete destroyedElsewhere;
    // The IO drops its pointer when the type is destroyed, so it is not left dangling.
    EXPECT_EQ(io.detailedType(), nullptr);
}

TEST(IODescriptions, PrivateDetailedTypesDieWithTheirIO)
{
    // Whatever document is open, a private detailed type goes with its IO and a shared one stays.
    DetailedType shared;
    QPointer<DetailedType> privateType = new DetailedType();
    {
        IO owner(IOType::OUTPUT, "o", IOValueType::DATA);
        // The second argument hands the type over to the IO, which then deletes it.
        owner.setdetailedType(privateType, true);
        EXPECT_TRUE(owner.ownsDetailedType());
        IO user(IOType::INPUT, "i", IOValueType::DATA);
        user.setdetailedType(&shared);
        EXPECT_FALSE(user.ownsDetailedType());
    }
    EXPECT_TRUE(privateType.isNull());
    EXPECT_EQ(shared.name(), "");

    QPointer<DetailedType> replaced = new DetailedType();
    IO io(IOType::OUTPUT, "o", IOValueType::DATA);
    io.setdetailedType(replaced, true);
    io.setdetailedType(&shared);
    // Replacing an owned type deletes it at once; no event loop is needed.
    EXPECT_TRUE(replaced.isNull());
    QPointer<DetailedType> reset = new DetailedType();
    io.setdetailedType(reset, true);
    io.resetDetailedType();
    EXPECT_TRUE(reset.isNull());
}

TEST(IODescriptions, JsonAndCodeGeneration)
{
    IO io(IOType::INPUT, "in", IOValueType::INTEGER);
    io.setisMuted(true);
    // The muted state is not exported, and without a detailed type nothing is written about one.
    EXPECT_EQ(LibraryModelTest::text(io.exportToJsonObject()), R"({"name":"in","type":"INTEGER"})");
    EXPECT_EQ(io.exportToCodeGen().size(), 2);
    EXPECT_EQ(IO(IOType::INPUT, "x", static_cast<IOValueType::Value>(77)).exportToJsonObject().value("type"), "UNKNOWN");

    DetailedType type;
    // The full name is split at "::" into value type, category and name.
    type.loadFullName("DATA::PROTOBUF::frame");
    type.setspecification("a \"b\"\nc");
    io.setdetailedType(&type);
    const QHash<QString, QString> dict = io.exportToCodeGen();
    EXPECT_EQ(dict.value("detailedTypeFullName"), "DATA::PROTOBUF::frame");
    EXPECT_EQ(dict.value("detailedTypeName"), "frame");
    EXPECT_EQ(dict.value("detailedTypeCategory"), "PROTOBUF");
    // Quotes and the line break are escaped, so the text can stand inside a string literal of
    // generated code.
    EXPECT_EQ(dict.value("detailedTypeSpecification"), "a \\\"b\\\"\\nc");
    // The type is declared after the IO and so destroyed before it; the reference is dropped
    // first.
    io.setdetailedType(nullptr);
}
