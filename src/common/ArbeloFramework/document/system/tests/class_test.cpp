// Library classes: flags, free IO and service names, JSON forms, creation from agent definitions.
#include <gtest/gtest.h>

#include "document/system/class.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::ListClass;
using LibraryModelTest::messages;
using LibraryModelTest::object;

TEST(LibraryClass, InitialStateAndSignals)
{
    ListClass c;
    EXPECT_EQ(c.icon(), SystemDocumentIcon::ICON_CLASS);
    EXPECT_TRUE(c.instanceCanHaveChildren());
    EXPECT_FALSE(c.instanceIsAgentByDefault());
    EXPECT_TRUE(c.instanceCanChangeIsAgent());
    EXPECT_TRUE(c.instanceHasTriggers());
    EXPECT_FALSE(c.instanceIsPureAgent());
    c.setinstanceIsAgentByDefault(true);
    c.setinstanceCanChangeIsAgent(false);
    // Being an agent by default is not enough: the class is purely agent once its instances also
    // cannot change that.
    EXPECT_TRUE(c.instanceIsPureAgent());

    QSignalSpy conflicts(&c, &Class::recomputeConflicts);
    c.setname("n");
    c.setpackage("p");
    c.setdescription("d");
    c.setversion("v");
    c.setcolor(SystemDocumentColor::RED);
    // Five setters were called but four signals are expected, so one of these changes must not ask
    // for a new conflict check.
    EXPECT_EQ(conflicts.count(), 4);

    // Created on the heap so that the spy outlives it and can count a signal sent during its
    // destruction.
    auto* doomed = new ListClass();
    QSignalSpy destroyed(doomed, &PackageOrClass::willBeDestroyed);
    delete doomed;
    EXPECT_EQ(destroyed.count(), 1);
}

TEST(LibraryClass, FreeIONames)
{
    ListClass c;
    c.addIO(IOType::OUTPUT, "speed", IOValueType::DOUBLE);
    c.addIO(IOType::OUTPUT, "speed_1", IOValueType::DOUBLE);
    c.addIO(IOType::OUTPUT, "x_3", IOValueType::DOUBLE);
    c.addIO(IOType::OUTPUT, "n_007", IOValueType::DOUBLE);
    c.addIO(IOType::OUTPUT, "a", IOValueType::DOUBLE);
    c.addIO(IOType::OUTPUT, "a_99999999999", IOValueType::DOUBLE);
    c.addIO(IOType::INPUT, "new_input", IOValueType::DOUBLE);
    // Each case holds the IO type, the previous name, the wished name and the expected result.
    // "speed" and "speed_1" are taken among the outputs, which gives "speed_2", while the same
    // wish is free among the inputs. A previous name counts as free for its owner, so "speed" may
    // stay "speed". A numeric suffix is continued, from "x_3" to "x_4", and loses leading zeros,
    // from "n_007" to "n_8". 99999999999 does not fit a 32-bit integer, and there the count starts
    // again at 1.
    const std::tuple<IOType::Value, QString, QString, QString> cases[] = {
        {IOType::OUTPUT, "", "speed", "speed_2"},
        {IOType::INPUT, "", "speed", "speed"},
        {IOType::OUTPUT, "speed", "speed", "speed"},
        {IOType::OUTPUT, "a_1", "a", "a_1"},
        {IOType::OUTPUT, "", "x_3", "x_4"},
        {IOType::OUTPUT, "", "n_007", "n_8"},
        {IOType::OUTPUT, "", "a_99999999999", "a_1"},
        {IOType::OUTPUT, "", "sp\teed", "speed_2"},
        {IOType::INPUT, "", "", "new_input_1"},
        {IOType::OUTPUT, "", "", "new_output"},
        {IOType::ATTRIBUTE, "", "", "new_attribute"},
        {IOType::INPUT, "", "\t\r", "new_input_1"}, // a wish that cleans to nothing
    };
    for (const auto& [type, previous, wish, expected] : cases)
        EXPECT_EQ(c.generateValidIONameFromPreviousName(type, previous, wish), expected) << wish.toStdString();

    // Services follow the same rules: an empty wish, or one that cleans to nothing, falls back to
    // a default name, which is numbered when taken.
    c.addService("new_service");
    EXPECT_EQ(c.generateValidServiceName(""), "new_service_1");
    EXPECT_EQ(c.generateValidServiceName("\n"), "new_service_1");
    EXPECT_EQ(c.generateValidServiceName("s"), "s");
    EXPECT_EQ(c.generateValidServiceNameFromPreviousName("new_service", "new_service"), "new_service");
    // The base class has no IOs: the cleaned wish is always free.
    Class base("ruvidevi_class", "c0ffee00-0000-4000-8000-000000000009");
    EXPECT_EQ(base.generateValidIOName(IOType::OUTPUT, "sp\need"), "speed");
}

TEST(LibraryClass, JsonOfAClass)
{
    Class base("plugin", "c0ffee00-0000-4000-8000-000000000009");
    EXPECT_EQ(base.exportToJsonObject().value("definition"), QJsonObject());
    QList<JsonDocumentError> errors;
    // A definition that is not an object is reported under the caller's path and the call still
    // returns. The repeat below with a null list checks that reporting is optional.
    base.initFromJsonObject(object(R"({"className":"c","definition":3})"), &errors, "P");
    EXPECT_EQ(messages(errors), QStringList({"P.definition must be an object"}));
    base.initFromJsonObject(object(R"({"className":"c","definition":3})"), nullptr, "P");

    // The expected pair is package first, then class name. A "className" key decides alone, even
    // when its value is no string: 4 gives two empty names and the definition is not consulted.
    // Without that key the definition is used and cleaned, so "X:Y" becomes "XY" and "y::::z"
    // becomes "y::z".
    const std::pair<const char*, QPair<QString, QString>> names[] = {
        {R"({"className":"C","package":"a::b","definition":{"class":"X","package":"y"}})", {"a::b", "C"}},
        {R"({"className":4,"definition":{"class":"X"}})", {"", ""}},
        {R"({"definition":{"class":"X:Y","package":"y::::z"}})", {"y::z", "XY"}},
        {R"({"definition":5})", {"", ""}},
        {R"({})", {"", ""}},
    };
    for (const auto& [json, expected] : names)
        EXPECT_EQ(Class::getPackageAndClassFromJsonObject(object(json)), expected) << json;
}

TEST(LibraryClass, FromAnAgentDefinition)
{
    // The "name" key steps in when "class" is unusable: ":" has nothing left after cleaning and 7
    // is no string. A package that is no string counts as empty.
    const std::tuple<const char*, QString, QString> names[] = {
        {R"({"class":"Foo:Bar","package":"a::b"})", "a::b", "FooBar"},
        {R"({"class":":","name":"Tool"})", "", "Tool"},
        {R"({"class":7,"name":"Tool"})", "", "Tool"},
        {R"({"name":"agent","package":4})", "", "agent"},
    };
    for (const auto& [json, package, name] : names) {
        // The static reader and the initialisation of a class must agree on the names, so each
        // definition goes through both.
        EXPECT_EQ(Class::getPackageAndClassFromRuvideviDefinition(object(json)), qMakePair(package, name)) << json;
        ListClass c;
        c.initFromRuvideviDefinition(object(json), false, nullptr, "");
        EXPECT_EQ(c.name(), name);
        EXPECT_EQ(c.package(), package);
    }
    ListClass unnamed;
    QList<JsonDocumentError> errors;
    // The missing name is the one problem reported; the numeric version is silently read as empty.
    unnamed.initFromRuvideviDefinition(object(R"({"version":3,"description":[]})"), false, &errors, "P");
    EXPECT_EQ(unnamed.name(), "Unnamed class");
    EXPECT_EQ(messages(errors), QStringList({"P does not have a name. Its name is set to 'Unnamed class'"}));
    EXPECT_EQ(unnamed.version(), "");

    // The handler is a shared instance, so its flag is cleared before the checks and again at the
    // end, to keep this test from affecting others.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->sethasNonUndoableChanges(false);
    ListClass html;
    html.initFromRuvideviDefinition(object(R"({"class":"c","description":"<html>x</html>","version":"1.2"})"), false,
                                    nullptr, "");
    EXPECT_EQ(html.description(), "<html>x</html>");
    EXPECT_EQ(html.version(), "1.2");
    // A description that is already HTML is kept as it is, so nothing differs from the source and
    // no change is recorded.
    EXPECT_FALSE(handler->hasNonUndoableChanges());
    ListClass plain;
    plain.initFromRuvideviDefinition(object(R"({"class":"c","description":"plain"})"), false, nullptr, "");
    EXPECT_TRUE(plain.description().contains("<html>"));
    // Plain text is turned into HTML on import. The class then no longer matches its definition,
    // which is recorded as a change that cannot be undone.
    EXPECT_TRUE(handler->hasNonUndoableChanges());
    handler->sethasNonUndoableChanges(false);
}
