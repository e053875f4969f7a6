// Detailed types: names, JSON and comparisons.
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/detailedtype.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::messages;
using LibraryModelTest::object;

TEST(DetailedTypes, FullNamesBothWays)
{
    // The rebuilt name is what fullyQualifiedName returns after loading; it differs from the input
    // where a leading "::" was dropped.
    struct Case {
        const char* fullName;
        IOValueType::Value valueType;
        DetailedTypeCategory::Value category;
        const char* name;
        const char* rebuilt;
    };
    // A leading value type and then a category are split off only if they are known words; the
    // rest is the name, with any "::" kept. "STRING::a::b" gives STRING and "a::b", while
    // "FOO::bar" stays whole because FOO is unknown. "::STRING" leaves a single part, which is
    // taken as the name even though it is a type word.
    const Case cases[] = {
        {"STRING::temp", IOValueType::STRING, DetailedTypeCategory::CUSTOM, "temp", "STRING::temp"},
        {"DATA::PROTOBUF::frame", IOValueType::DATA, DetailedTypeCategory::PROTOBUF, "frame", "DATA::PROTOBUF::frame"},
        {"JSON::cfg", IOValueType::UNKNOWN, DetailedTypeCategory::JSON, "cfg", "JSON::cfg"},
        {"::STRING::temp", IOValueType::STRING, DetailedTypeCategory::CUSTOM, "temp", "STRING::temp"},
        {"FOO::bar", IOValueType::UNKNOWN, DetailedTypeCategory::CUSTOM, "FOO::bar", "FOO::bar"},
        {"STRING::a::b", IOValueType::STRING, DetailedTypeCategory::CUSTOM, "a::b", "STRING::a::b"},
        {"x", IOValueType::UNKNOWN, DetailedTypeCategory::CUSTOM, "x", "x"},
        {"::STRING", IOValueType::UNKNOWN, DetailedTypeCategory::CUSTOM, "STRING", "STRING"},
    };
    for (const Case& c : cases) {
        DetailedType type;
        type.loadFullName(c.fullName);
        EXPECT_EQ(type.ioValueType(), c.valueType) << c.fullName;
        EXPECT_EQ(type.category(), c.category) << c.fullName;
        EXPECT_EQ(type.name(), c.name) << c.fullName;
        EXPECT_EQ(type.fullyQualifiedName(), c.rebuilt) << c.fullName;
    }
}

TEST(DetailedTypes, Identity)
{
    DetailedType a;
    DetailedType b;
    // 32 hexadecimal digits and 4 hyphens make 36 characters; the braces that QUuid can add would
    // make it 38.
    EXPECT_EQ(a.uuid().size(), 36);
    EXPECT_FALSE(a.uuid().contains('{'));
    EXPECT_NE(a.uuid(), b.uuid());
    EXPECT_EQ(DetailedType("given").uuid(), "given");
    // A number that matches no category must give a text rather than fail.
    EXPECT_EQ(DetailedTypeCategory::instance()->enumToString(7), "Unknown");
    EXPECT_EQ(DetailedTypeCategory::allValues(),
              QList<DetailedTypeCategory::Value>({DetailedTypeCategory::CUSTOM, DetailedTypeCategory::JSON,
                                                  DetailedTypeCategory::PROTOBUF, DetailedTypeCategory::ZEROMQ,
                                                  DetailedTypeCategory::XML}));
}

TEST(DetailedTypes, SignalsOfTheSpecification)
{
    DetailedType type;
    // Only the specification is reported through propertyChanged: changing the name or value type
    // adds nothing, and setting an equal specification again stays silent, hence a count of 1.
    QSignalSpy property(&type, &DetailedType::propertyChanged);
    type.setname("renamed");
    type.setioValueType(IOValueType::STRING);
    EXPECT_EQ(property.count(), 0);
    type.setspecification("{}");
    type.setspecification("{}");
    EXPECT_EQ(property.count(), 1);
}

TEST(DetailedTypes, JsonRoundTrips)
{
    // The names are already in the form that fullyQualifiedName rebuilds, so the export can equal
    // the input. A name such as "::STRING::temp" would come back as "STRING::temp".
    const char* documents[] = {
        R"({"uuid":"u1","name":"STRING::temp","specification":"<p>spec</p>"})",
        R"({"uuid":"u2","name":"DATA::PROTOBUF::frame","specification":""})",
        R"({"uuid":"u3","name":"x","specification":"s"})",
    };
    for (const char* document : documents) {
        QList<JsonDocumentError> errors;
        // The caller owns the type that fromJson returns.
        std::unique_ptr<DetailedType> type(DetailedType::fromJson(object(document), &errors, "library.detailedTypes[0]"));
        ASSERT_TRUE(type) << document;
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(type->exportToJson(), object(document)) << document;
    }
}

TEST(DetailedTypes, JsonErrors)
{
    // Checking stops at the first problem: "{}" lacks both uuid and name but reports only the
    // uuid. A uuid that is a number counts as empty. The "p" in the messages is the path passed in
    // by the caller.
    const std::pair<const char*, QStringList> cases[] = {
        {R"({"name":"x"})", {"p.uuid can not be empty"}},
        {R"({"uuid":3,"name":"x"})", {"p.uuid can not be empty"}},
        {R"({"uuid":"u","name":""})", {"p.name can not be empty"}},
        {R"({})", {"p.uuid can not be empty"}},
    };
    for (const auto& [document, expected] : cases) {
        QList<JsonDocumentError> errors;
        EXPECT_EQ(DetailedType::fromJson(object(document), &errors, "p"), nullptr);
        EXPECT_EQ(messages(errors), expected) << document;
        // The error list is optional, so a null pointer must be accepted on the failing path too.
        EXPECT_EQ(DetailedType::fromJson(object(document), nullptr, "p"), nullptr);
    }
    // A missing specification is no error and is read as an empty text.
    std::unique_ptr<DetailedType> noSpecification(DetailedType::fromJson(object(R"({"uuid":"u","name":"x"})"), nullptr, {}));
    ASSERT_TRUE(noSpecification);
    EXPECT_EQ(noSpecification->specification(), "");
}

TEST(DetailedTypes, Sameness)
{
    DetailedType a("a");
    a.loadFullName("JSON::x");
    a.setspecification("<html><body><p>same <b>text</b></p></body></html>");
    DetailedType b("b");
    b.loadFullName("JSON::x");
    b.setspecification("same text");
    EXPECT_TRUE(DetailedType::areSame(&a, &b)); // markup and uuids do not count
    // The short name is still "x", but the prefix now gives a STRING value type and the CUSTOM
    // category instead of JSON, so the types differ.
    b.loadFullName("STRING::x");
    EXPECT_FALSE(DetailedType::areSame(&a, &b));
    EXPECT_TRUE(DetailedType::areSame(&a, object(R"({"uuid":"z","name":"JSON::x","specification":"same text"})")));
    // The same JSON without a uuid is not a valid type and therefore matches nothing, although the
    // value of the uuid does not matter.
    EXPECT_FALSE(DetailedType::areSame(&a, object(R"({"name":"JSON::x","specification":"same text"})")));
    // This comparison ignores the name: "other" matches as long as the plain text of the
    // specification is equal.
    EXPECT_TRUE(DetailedType::haveSameSpecification(&a, object(R"({"uuid":"z","name":"other","specification":"same text"})")));
    EXPECT_FALSE(DetailedType::haveSameSpecification(&a, object(R"({"uuid":"z","name":"other","specification":"else"})")));
}
