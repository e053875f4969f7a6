// The built-in class type: constraints in documents (reading, writing, round trips), the undo
// commands, the editing API and the conflicts with a running agent's definition; what the six
// built-in plug-ins declare.
#include <QJsonArray>
#include <QJsonDocument>
#include <QPoint>
#include <QPluginLoader>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

#include "Conflicts/conflicts_plugin.h"
#include "Container/container_plugin.h"
#include "LibraryEditor/libraryeditor_plugin.h"
#include "OmbClass/ombclass.h"
#include "OmbClass/ombclass_plugin.h"
#include "OmbClass/ombclasscommands.h"
#include "OmbClass/ombclassmanager.h"
#include "OmbClass/ombconflict.h"
#include "OmbRequirement/ombrequirement_plugin.h"
#include "Splitter/splitter_plugin.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/library.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/tests/documentedits_test_support.h"

using namespace DocumentEditsTest;

namespace {

// Keeps the order of the reports. Each text includes the place in the document, such as
// "inputs[0].constraint", which the tests search for.
QStringList errorMessages(const QList<JsonDocumentError>& errors)
{
    QStringList list;
    for (const JsonDocumentError& error : errors)
        list.append(error.message());
    return list;
}

// A document holding one class "K" whose "definition" is `definition`, as a saved file has it.
QJsonObject documentWithClass(const QJsonObject& definition)
{
    // The uuid "k-1" is what load() and savedDefinition() look for, and "ruvidevi_class" is the
    // uuid of the plug-in whose class type is tested.
    return QJsonObject{
        {"library",
         QJsonObject{{"classes", QJsonArray{QJsonObject{{"uuid", "k-1"},
                                                        {"plugin", "ruvidevi_class"},
                                                        {"className", "K"},
                                                        {"package", ""},
                                                        {"definition", definition}}}}}}};
}

// The class pointer refers into the document held beside it, so it is valid only while this struct
// lives. Moving the struct keeps it valid, since the document itself stays where it is.
struct Loaded {
    std::unique_ptr<SystemDocument> document;
    OmbClass* systemClass = nullptr;
    QStringList errors;
};

// Reads the definition through the same entry point as a whole file. The reports are returned even
// when no document results, and systemClass stays null if the class is missing or of another type.
Loaded load(const QJsonObject& definition)
{
    Loaded loaded;
    QList<JsonDocumentError> errors;
    loaded.document.reset(SystemDocumentFile::fromJson(QJsonDocument(documentWithClass(definition)), errors, QString()));
    loaded.errors = errorMessages(errors);
    if (loaded.document)
        loaded.systemClass = qobject_cast<OmbClass*>(loaded.document->library()->getClassWithUUID("k-1"));
    return loaded;
}

// The class's "definition" as the writer puts it in the file.
QJsonObject savedDefinition(SystemDocument* document)
{
    // Absent keys convert to empty objects and arrays, so a document without a library ends in the
    // empty result below instead of failing here.
    const QJsonArray classes =
        SystemDocumentFile::toJson(document).object().value("library").toObject().value("classes").toArray();
    for (const QJsonValue& value : classes) {
        if (value.toObject().value("uuid").toString() == "k-1")
            return value.toObject().value("definition").toObject();
    }
    return {};
}

// QJsonObject keeps its keys sorted, so the order in which a test writes them does not matter.
// Comparing strings also makes a failed check print both texts.
std::string bytes(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// Documents written by hand from the format: every kind of constraint on every value type that
// takes one comes back byte for byte, and the values are exactly those of the text.
TEST(OmbClassConstraints, DocumentsRoundTripByteForByte)
{
    // The texts are already in the writer's own form, such as "1e-07" with two exponent digits, or
    // the bytes would differ. They include the smallest 32-bit integer, a range of a single number
    // and a pattern containing blanks and brackets.
    const QJsonObject definition = object(R"({
      "inputs": [
        {"name": "i_min", "type": "INTEGER", "constraint": "min 5"},
        {"name": "i_max", "type": "INTEGER", "constraint": "max -2147483648"},
        {"name": "i_range", "type": "INTEGER", "constraint": "[5,30]", "description": "<html><p>speed</p></html>"},
        {"name": "i_point", "type": "INTEGER", "constraint": "[7,7]"},
        {"name": "d_half", "type": "DOUBLE", "constraint": "min 0.5"},
        {"name": "d_big", "type": "DOUBLE", "constraint": "max 123456789.123"},
        {"name": "d_tenth", "type": "DOUBLE", "constraint": "max 0.1"},
        {"name": "d_tiny", "type": "DOUBLE", "constraint": "min 1e-07"},
        {"name": "d_range", "type": "DOUBLE", "constraint": "[-1.5,2.0000001]"},
        {"name": "s_re", "type": "STRING", "constraint": "~ ^[a-z]+ [0-9]{2}$"},
        {"name": "free", "type": "DOUBLE"}],
      "outputs": [{"name": "o", "type": "INTEGER", "constraint": "[-3,8]"}],
      "attributes": [{"name": "a", "type": "STRING", "constraint": "~ x"}]})");
    Loaded loaded = load(definition);
    // Fatal on failure, because the loop below dereferences the class.
    ASSERT_TRUE(loaded.systemClass);
    EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join('\n').toStdString();
    EXPECT_EQ(bytes(savedDefinition(loaded.document.get())), bytes(definition));

    // Checks the values in memory as well: the text comparison alone would pass if the reader
    // merely kept the strings.
    struct Expected {
        const char* io;
        IOConstraintType::Value kind;
        QVariant value;
    };
    // The smallest integer is written as a subtraction because the literal 2147483648 does not fit
    // an int; negating it would give a wider type and fail the type comparison below. The ranges
    // show the two forms: QPoint for INTEGER and QPointF for DOUBLE, with x as the low bound and y
    // as the high one.
    const Expected expected[] = {
        {"i_min", IOConstraintType::MIN, 5},
        {"i_max", IOConstraintType::MAX, -2147483647 - 1},
        {"i_range", IOConstraintType::RANGE, QPoint(5, 30)},
        {"d_big", IOConstraintType::MAX, 123456789.123},
        {"d_tiny", IOConstraintType::MIN, 1e-7},
        {"d_range", IOConstraintType::RANGE, QPointF(-1.5, 2.0000001)},
        {"s_re", IOConstraintType::REGEXP, QStringLiteral("^[a-z]+ [0-9]{2}$")},
        {"free", IOConstraintType::NONE, QVariant()},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.io);
        auto* io = qobject_cast<OmbClassIO*>(loaded.systemClass->getIO(IOType::INPUT, e.io));
        ASSERT_TRUE(io);
        EXPECT_EQ(io->constraintType(), e.kind);
        EXPECT_EQ(io->constraintValue(), e.value);
        // QVariant compares numbers across types, so 5 equals 5.0 for the check above. The stored
        // type has to be compared separately.
        EXPECT_EQ(io->constraintValue().metaType(), e.value.metaType());
    }

    // Saved and read again, the file is the same.
    const QJsonObject first = SystemDocumentFile::toJson(loaded.document.get()).object();
    // This pass compares whole documents, not just the class's definition, so whatever else the
    // writer adds must also survive a second reading.
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> again(SystemDocumentFile::fromJson(QJsonDocument(first), errors, QString()));
    EXPECT_EQ(bytes(SystemDocumentFile::toJson(again.get()).object()), bytes(first));
}

// Every constraint text against the value types: accepted ones with the text they are written
// back as, refused ones with the report and no constraint left.
TEST(OmbClassConstraints, ReadingTable)
{
    // One row is one IO of the given type with the given constraint text, read in a document of
    // its own.
    struct Case {
        const char* type;
        const char* text;
        const char* written;  // nullptr: no constraint after reading
        const char* report;   // nullptr: no report; else the end of the one report
    };
    // The keyword is lower case and takes exactly one blank after it, while blanks inside brackets
    // are dropped: "[ 1 , 10 ]" is written back as "[1,10]". 3000000000 is refused because it
    // exceeds 2147483647. A reversed range is reported in a rebuilt form, "[10, 1]", but a wrong
    // number of bounds is reported as typed. An empty text means no constraint and is no error.
    const Case cases[] = {
        {"INTEGER", "min 5", "min 5", nullptr},
        {"INTEGER", "min +5", "min 5", nullptr},
        {"INTEGER", "min  5", nullptr, "'min  5' is invalid"},
        {"INTEGER", " min 5", nullptr, "' min 5' is invalid"},
        {"INTEGER", "MIN 5", nullptr, "'MIN 5' is invalid"},
        {"INTEGER", "min abc", nullptr, "'abc' is invalid"},
        {"INTEGER", "min 3000000000", nullptr, "'3000000000' is invalid"},
        {"INTEGER", "min 1.5", nullptr, "'1.5' is invalid"},
        {"INTEGER", "[10,1]", nullptr, "'[10, 1]' is invalid"},
        {"INTEGER", "[ 1 , 10 ]", "[1,10]", nullptr},
        {"INTEGER", "[1,2,3]", nullptr, "'[1,2,3]' is invalid"},
        {"INTEGER", "~ a+", "~ a+", nullptr},
        {"DOUBLE", "max 1e3", "max 1000", nullptr},
        {"DOUBLE", "max 1234567.0", "max 1234567", nullptr},
        {"DOUBLE", "min nan", nullptr, "'nan' is invalid"},
        {"DOUBLE", "min inf", nullptr, "'inf' is invalid"},
        {"DOUBLE", "min 1e999", nullptr, "'1e999' is invalid"},
        {"DOUBLE", "min 1,5", nullptr, "'1,5' is invalid"},
        {"DOUBLE", "[2.5,2.5]", "[2.5,2.5]", nullptr},
        {"STRING", "~ (", nullptr, "Regex '(' is invalid"},
        {"STRING", "~ ", nullptr, "Regex '' is invalid"},
        {"STRING", "min 5", nullptr, "'5' is invalid"},
        {"STRING", "", nullptr, nullptr},
        {"BOOL", "min 5", nullptr, "'BOOL' type can't have a constraint"},
        {"IMPULSION", "~ a", nullptr, "'IMPULSION' type can't have a constraint"},
        {"DATA", "[1,2]", nullptr, "'DATA' type can't have a constraint"},
        {"UNKNOWN", "min 1", nullptr, "'1' is invalid"},
        {"INTEGER", "between 1 and 2", nullptr, "'between 1 and 2' is invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
        // The IO is the only input, so its report must name the place inputs[0].constraint.
        const QJsonObject io{{"name", "x"}, {"type", c.type}, {"constraint", c.text}};
        Loaded loaded = load(QJsonObject{{"inputs", QJsonArray{io}}});
        ASSERT_TRUE(loaded.systemClass);
        // Keeps the messages that contain the word, so that reports about other parts of the
        // document do not upset the count.
        QStringList reports = loaded.errors.filter("constraint");
        if (c.report) {
            ASSERT_EQ(reports.size(), 1) << loaded.errors.join('\n').toStdString();
            // A message starts with its place in the document, so the end is compared here and the
            // place on its own below.
            EXPECT_TRUE(reports.first().endsWith(QString::fromUtf8(c.report))) << reports.first().toStdString();
            EXPECT_TRUE(reports.first().contains("inputs[0].constraint")) << reports.first().toStdString();
        } else {
            EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
        }
        // Looks at what is written after reading, which shows that a refused constraint is not
        // saved either.
        const QJsonObject saved = savedDefinition(loaded.document.get()).value("inputs").toArray().first().toObject();
        // For a refused or empty text the key itself must be absent; an empty string under it
        // would not do.
        if (c.written)
            EXPECT_EQ(saved.value("constraint").toString().toStdString(), c.written);
        else
            EXPECT_FALSE(saved.contains("constraint")) << saved.value("constraint").toString().toStdString();
    }
}

TEST(OmbClassConstraints, KindsValuesAndTexts)
{
    // These IOs live on the stack without a class or document, so the setters are tested apart
    // from undo commands.
    OmbClassIO integer(IOType::INPUT, "i", IOValueType::INTEGER);
    OmbClassIO text(IOType::INPUT, "s", IOValueType::STRING);
    OmbClassIO flag(IOType::INPUT, "b", IOValueType::BOOL);
    // The number of kinds offered depends on the value type: three for an INTEGER, one for a
    // STRING, none for a BOOL.
    EXPECT_EQ(integer.possibleConstraints()->rowCount(), 3);
    EXPECT_EQ(text.possibleConstraints()->rowCount(), 1);
    EXPECT_EQ(flag.possibleConstraints()->rowCount(), 0);
    // The list follows the value type: the same IO goes from no kinds to three.
    flag.setvalueType(IOValueType::DOUBLE);
    EXPECT_EQ(flag.possibleConstraints()->rowCount(), 3);

    // The kind is set before the value throughout, since the value is read according to the kind.
    integer.setconstraintType(IOConstraintType::MIN);
    integer.setconstraintValue(5);
    integer.setconstraintType(IOConstraintType::RANGE); // among MIN, MAX and RANGE the value stays
    EXPECT_EQ(integer.constraintValue(), QVariant(5));
    EXPECT_EQ(integer.formatConstraint(false), QString()); // a single number is no range
    // A QPoint is what an INTEGER range needs, with x = 1 as the low bound and y = 10 as the high
    // one.
    integer.setconstraintValue(QPoint(1, 10));
    EXPECT_EQ(integer.formatConstraint(false), "[1,10]");
    // The flag puts the word "range" in front; without it the text has the form used in documents.
    EXPECT_EQ(integer.formatConstraint(true), "range [1,10]");
    // Leaving the numeric kinds drops the value, so the range (1,10) cannot turn up as a pattern.
    integer.setconstraintType(IOConstraintType::REGEXP);
    EXPECT_FALSE(integer.constraintValue().isValid());

    // A double keeps every digit it needs and no more.
    for (double value : {0.5, 1234567.0, 0.1, 1.0 / 3.0, 6.02214076e23, -2.5e-300}) {
        // 1234567.0 shows why a fixed six digits will not do: it would be written 1.23457e+06 and
        // read back as 1234570.
        const QString written = OmbConstraint::formatDouble(value);
        double read = 0;
        ASSERT_TRUE(OmbConstraint::parseDouble(written, &read)) << written.toStdString();
        // Exact equality is intended: the text must lead back to the very same double, not to a
        // near one.
        EXPECT_EQ(read, value) << written.toStdString();
    }
    // The loop compares values and would accept "0.50000", so the short form needs a check of its
    // own.
    EXPECT_EQ(OmbConstraint::formatDouble(0.5), "0.5");
}

namespace {

// The fixture's document ("C" of the built-in type) with constraints, descriptions and a library
// detailed type "JSON::point" on input "in"; the document as JSON includes the detailed types.
class OmbClassEdits : public DocumentEditsFixture
{
protected:
    // Runs before each test. A failed ASSERT here keeps the test body from running, so the tests
    // use the pointers without checking them again.
    void SetUp() override
    {
        // The base goes first because the document, class, library, stack and handler used below
        // come from it.
        DocumentEditsFixture::SetUp();
        ombClass = qobject_cast<OmbClass*>(systemClass);
        ASSERT_TRUE(ombClass);
        in = io(IOType::INPUT, "in");
        out = io(IOType::OUTPUT, "out");
        attr = io(IOType::ATTRIBUTE, "attr");
        service = qobject_cast<OmbClassService*>(ombClass->getService("s"));
        // The service is checked before its reply and argument are looked up through it.
        ASSERT_TRUE(in && out && attr && service);
        reply = qobject_cast<OmbClassReply*>(service->getReply("r"));
        argument = qobject_cast<OmbClassServiceArgument*>(service->getArgument("a"));
        // The reply has not been checked yet at this point, hence the guard; the ASSERT below
        // reports either one missing.
        replyArgument = qobject_cast<OmbClassServiceArgument*>(reply ? reply->getArgument("x") : nullptr);
        ASSERT_TRUE(reply && argument && replyArgument);
        // A fixed uuid and a full name made of value type, category and name. Nothing in these
        // tests deletes the type once the library has it.
        point = new DetailedType(QStringLiteral("dt-point"));
        point->loadFullName(QStringLiteral("INTEGER::JSON::point"));
        point->setspecification(QStringLiteral("{\"x\": 1}"));
        library->addDetailedType(point);
        in->setdetailedType(point);
        // Gives "in" the constraint "min 5", the starting point of the conversions traced in the
        // tests.
        in->setconstraintType(IOConstraintType::MIN);
        in->setconstraintValue(5);
        attr->setconstraintType(IOConstraintType::REGEXP);
        attr->setconstraintValue(QStringLiteral("^a"));
        in->setdescription(QStringLiteral("<p>in</p>"));
        // The edits above are preparation and not steps to undo. With the stack empty, tests can
        // count what they push from zero.
        stack->clear();
        handler->resetChangesCount();
    }

    // Looks the IO up each time. After a deletion has been undone, the stored pointers may no
    // longer be the class's objects, so a test must ask again by name.
    OmbClassIO* io(IOType::Value kind, const char* name)
    {
        return qobject_cast<OmbClassIO*>(ombClass->getIO(kind, QString::fromLatin1(name)));
    }

    // The snapshot that the undo checks compare before and after. Anything a command changes must
    // show up in it, or an incomplete undo would go unnoticed.
    QJsonObject state() const
    {
        QJsonObject json = documentJson(document);
        QJsonArray types;
        for (DetailedType* type : library->detailedTypesList()) {
            QJsonObject entry = type->exportToJson();
            // Inserted explicitly so that a changed category always makes two snapshots differ.
            entry.insert("category", int(type->category()));
            types.append(entry);
        }
        json.insert("detailedTypes", types);
        return json;
    }

    // Plain pointers to objects of the fixture's document, looked up once in SetUp.
    OmbClass* ombClass = nullptr;
    OmbClassIO* in = nullptr;
    OmbClassIO* out = nullptr;
    OmbClassIO* attr = nullptr;
    OmbClassService* service = nullptr;
    OmbClassReply* reply = nullptr;
    OmbClassServiceArgument* argument = nullptr;
    OmbClassServiceArgument* replyArgument = nullptr;
    DetailedType* point = nullptr;
};

} // namespace

// Each command is one step whose undo gives back the document exactly and whose redo the edit.
TEST_F(OmbClassEdits, EveryCommandIsOneExactStep)
{
    // The command is made by a function, not stored ready-made, so that it is built on the
    // document as it stands when its row runs. Once pushed, the undo stack owns and deletes it.
    struct Case {
        const char* name;
        std::function<QUndoCommand*()> make;
    };
    // The kind command is given its new value ready converted, (5,5) for the old 5; the conversion
    // is the manager's work, not the command's. An invalid QVariant as the value removes the
    // constraint.
    const Case cases[] = {
        {"IO description", [&] { return new UpdateOmbClassIODescriptionCommand(ombClass, in, "<p>new</p>"); }},
        {"service description", [&] { return new UpdateOmbClassServiceDescriptionCommand(ombClass, service, "<p>s</p>"); }},
        {"reply description", [&] { return new UpdateOmbClassReplyDescriptionCommand(ombClass, service, reply, "<p>r</p>"); }},
        {"service argument description",
         [&] { return new UpdateOmbClassServiceArgumentDescriptionCommand(ombClass, service, argument, "<p>a</p>"); }},
        {"reply argument description",
         [&] { return new UpdateOmbClassReplyArgumentDescriptionCommand(ombClass, service, reply, replyArgument, "<p>x</p>"); }},
        {"constraint kind MIN to RANGE",
         [&] { return new UpdateOmbClassIOConstraintTypeCommand(ombClass, in, IOConstraintType::RANGE, QPoint(5, 5)); }},
        {"constraint kind REGEXP to NONE",
         [&] { return new UpdateOmbClassIOConstraintTypeCommand(ombClass, attr, IOConstraintType::NONE, QVariant()); }},
        {"constraint value", [&] { return new UpdateOmbClassIOConstraintValueCommand(ombClass, in, 7); }},
        {"constraint removed", [&] { return new UpdateOmbClassIOConstraintValueCommand(ombClass, in, QVariant()); }},
        {"clear detailed type", [&] { return new ClearOmbClassIODetailedTypeCommand(ombClass, in); }},
        {"create detailed type",
         [&] { return new CreateDetailedTypeCommand(DetailedTypeCategory::XML, IOValueType::STRING, "doc", "<a/>"); }},
        {"duplicate detailed type", [&] { return new DuplicateOmbClassIODetailedTypeCommand(ombClass, in, point); }},
        {"give a detailed type", [&] { return new UpdateOmbClassIODetailedTypeCommand(ombClass, out, point); }},
        {"detailed type category",
         [&] { return new UpdateOmbClassIODetailedTypeCategoryCommand(ombClass, in, point, DetailedTypeCategory::PROTOBUF); }},
        {"detailed type specification",
         [&] { return new UpdateOmbClassIODetailedTypeSpecificationCommand(ombClass, in, point, "{\"y\": 2}"); }},
    };
    // The rows share one document and count on finding it restored: an earlier row clears the
    // detailed type of "in", while the duplication, category and specification rows need "point"
    // to be there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectExactUndoRedo(handler, stack, c.make, [&] { return state(); });
    }
}

TEST_F(OmbClassEdits, CommandsFindTheirElementsAgain)
{
    // Undo, redo, undo, redo of a creation keeps one uuid.
    auto* create = new CreateDetailedTypeCommand(DetailedTypeCategory::JSON, IOValueType::DATA, "blob", "{}");
    // Pushing runs the command's redo at once, so the type is in the library from here on.
    stack->push(create);
    // Taken before the undo, because the same uuid must find the type again after the redo.
    const QString uuid = create->uuid();
    stack->undo();
    EXPECT_FALSE(library->getDetailedType(uuid));
    stack->redo();
    EXPECT_TRUE(library->getDetailedType(uuid));
    // Clearing deletes the command, so "create" must not be used past this line.
    stack->clear();

    // Undoing a duplication gives the IO back the very source type.
    stack->push(new DuplicateOmbClassIODetailedTypeCommand(ombClass, in, point));
    // The IO now has a type object other than the source.
    EXPECT_NE(in->detailedType(), point);
    stack->undo();
    // Compares pointers: an equal copy of the source would not pass.
    EXPECT_EQ(in->detailedType(), point);
    stack->clear();

    // A description edit whose IO was renamed since gives up and changes nothing.
    stack->push(new UpdateOmbClassIODescriptionCommand(ombClass, in, "<p>later</p>"));
    stack->undo();
    // Renamed directly on the class and not through a command, because pushing a new step would
    // discard the undone one that is to be redone.
    ombClass->updateIOName(IOType::INPUT, "in", "renamed");
    const QJsonObject before = state();
    // The command looks for an IO named "in", finds none and leaves the document as it is.
    stack->redo();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(in->description(), "<p>in</p>");

    // Undoing the first value given to an IO removes its constraint altogether.
    stack->clear();
    // Prepares the state in which a kind has been chosen but no value given. Undo must lead to
    // NONE and not back to MIN without a value, so the final checks look at the kind as well as
    // the value.
    out->setconstraintType(IOConstraintType::MIN);
    stack->push(new UpdateOmbClassIOConstraintValueCommand(ombClass, out, 1.5));
    EXPECT_EQ(out->formatConstraint(false), "min 1.5");
    stack->undo();
    EXPECT_EQ(out->constraintType(), IOConstraintType::NONE);
    EXPECT_FALSE(out->constraintValue().isValid());
}

// The editing API: what it pushes, converts and refuses.
TEST_F(OmbClassEdits, ManagerPushesConvertsAndRefuses)
{
    // The manager is one shared instance; the document it edits comes from its arguments and the
    // current handler, not from a manager made for this test.
    OmbClassManager* manager = OmbClassManager::instance();
    manager->updateIODescription(ombClass, in, "<p>in</p>"); // unchanged: nothing
    EXPECT_EQ(stack->count(), 0);
    manager->updateIODescription(ombClass, in, "<html><p>x</p></html>");
    // The same text a second time, which must not add a second step.
    manager->updateIODescription(ombClass, in, "<html><p>x</p></html>");
    EXPECT_EQ(stack->count(), 1);

    // Kind changes carry the value over: MIN 5 -> RANGE (5,5) -> MAX takes the low bound.
    manager->updateIOConstraintType(ombClass, in, IOConstraintType::RANGE);
    EXPECT_EQ(in->constraintValue(), QVariant(QPoint(5, 5)));
    // The overload with two texts: the kind is RANGE, so they are read as the low and the high
    // bound.
    manager->updateIOConstraintValue(ombClass, in, "3", "8");
    EXPECT_EQ(in->constraintValue(), QVariant(QPoint(3, 8)));
    // From the range (3,8) the low bound is carried over, although the new kind is a maximum.
    manager->updateIOConstraintType(ombClass, in, IOConstraintType::MAX);
    EXPECT_EQ(in->formatConstraint(false), "max 3");

    // A text that is no 32-bit integer stores 0, as a step of its own.
    const struct {
        // The kind is MAX while these run, so the second text is left empty. Blanks around a
        // number are ignored: " -12 " stores -12.
        const char* text;
        QVariant stored;
    } numbers[] = {{"abc", 0}, {"3000000000", 0}, {"", 0}, {" -12 ", -12}, {"7", 7}};
    for (const auto& number : numbers) {
        const int before = stack->count();
        manager->updateIOConstraintValue(ombClass, in, QString::fromLatin1(number.text), QString());
        // The count grows even if the stored value stays the same: "abc", "3000000000" and the
        // empty text store 0 three times in a row and make three steps. An unchanged description,
        // by contrast, pushes nothing.
        EXPECT_EQ(stack->count(), before + 1) << number.text;
        EXPECT_EQ(in->constraintValue(), number.stored) << number.text;
        // An int and not a wider number, which the comparison of values would let pass.
        EXPECT_EQ(in->constraintValue().metaType(), QMetaType::fromType<int>()) << number.text;
    }
    // And on a range, either bound: "abc" to 4 is the range 0 to 4.
    manager->updateIOConstraintType(ombClass, in, IOConstraintType::RANGE);
    manager->updateIOConstraintValue(ombClass, in, "abc", "4");
    EXPECT_EQ(in->constraintValue(), QVariant(QPoint(0, 4)));

    // What no document could read back is refused: nothing is pushed, nothing changes.
    const int steps = stack->count();
    const QJsonObject before = state();
    // "in" is a RANGE here, so 9 to 2 is upside down. "attr" holds the pattern "^a" and must keep
    // it through the two bad patterns.
    manager->updateIOConstraintValue(ombClass, in, "9", "2");
    manager->updateIOConstraintValue(ombClass, attr, "(", QString());
    manager->updateIOConstraintValue(ombClass, attr, "", QString());
    manager->updateIOConstraintType(ombClass, attr, IOConstraintType::MIN); // no numeric kind on a STRING IO
    manager->updateIOConstraintValue(ombClass, in, QVariant(QStringLiteral("x")));
    // A missing class or IO is refused just like a bad value, without a crash.
    manager->updateIOConstraintValue(nullptr, in, QVariant(1));
    manager->updateIODescription(ombClass, nullptr, "<p>lost</p>");
    EXPECT_EQ(stack->count(), steps);
    EXPECT_EQ(state(), before);

    // Choosing a kind on an IO without value changes it at once, outside the stack.
    const int count = stack->count();
    // An IO without a constraint gets MIN as its first kind, still without a value.
    manager->forceIOConstraintVisible(out);
    EXPECT_EQ(out->constraintType(), IOConstraintType::MIN);
    manager->updateIOConstraintType(ombClass, out, IOConstraintType::MAX);
    // The count would be higher by two if choosing a kind were an undo step here.
    EXPECT_EQ(stack->count(), count);
    EXPECT_FALSE(manager->isRegexValid("(a"));
    // An empty pattern does compile and is valid here, although updateIOConstraintValue refuses to
    // store it.
    EXPECT_TRUE(manager->isRegexValid(""));

    // Creating and registering a detailed type is one step; a type without a name is refused.
    const QJsonObject beforeCreate = state();
    const int beforeNameless = stack->count();
    // A name of blanks counts as no name. The state is compared too, which shows that no nameless
    // type was left in the library.
    manager->createAndRegisterDetailedType(ombClass, out, DetailedTypeCategory::JSON, "  ", "{}");
    EXPECT_EQ(stack->count(), beforeNameless);
    EXPECT_EQ(state(), beforeCreate);
    manager->createAndRegisterDetailedType(ombClass, out, DetailedTypeCategory::JSON, "shape", "{}");
    ASSERT_TRUE(out->detailedType());
    EXPECT_EQ(out->detailedType()->name(), "shape");
    // Creation and assignment have to be undone together: were they two steps, undoing the last
    // would leave "shape" in the library and the states would differ.
    expectLastStepUndoesExactly(stack, beforeCreate, [&] { return state(); });

    // Deleting an IO with a detailed type is one step that gives both back.
    const QJsonObject beforeDelete = state();
    // From here on the pointer "in" is no longer used; the code below asks for the IO again by
    // name.
    manager->deleteIO(ombClass, in);
    EXPECT_FALSE(ombClass->getIO(IOType::INPUT, "in"));
    expectLastStepUndoesExactly(stack, beforeDelete, [&] { return state(); });

    // A change of value type removes the constraint in the same step.
    const QJsonObject beforeType = state();
    // Goes through the document handler and not the manager. The IO has the range (0,4) at this
    // moment, so there is a constraint to lose.
    handler->updateIOValueType(ombClass, io(IOType::INPUT, "in"), IOValueType::DOUBLE);
    EXPECT_EQ(io(IOType::INPUT, "in")->constraintType(), IOConstraintType::NONE);
    expectLastStepUndoesExactly(stack, beforeType, [&] { return state(); });
}

TEST_F(OmbClassEdits, DetailedTypeProxySortsAndSearchesByName)
{
    // Added out of order and after "point" from SetUp, so the expected list cannot come from the
    // order of insertion.
    for (const char* name : {"beta", "Alpha", "gamma"}) {
        auto* type = new DetailedType();
        type->setname(QString::fromLatin1(name));
        library->addDetailedType(type);
    }
    QmlSortFilterDetailedType proxy;
    proxy.setSourceModel(library->detailedTypes());
    QStringList names;
    // Rows are read through the proxy's own count() and get(), so the names arrive in sorted
    // order.
    for (qsizetype row = 0; row < proxy.count(); ++row)
        names.append(proxy.get(row)->property("name").toString());
    EXPECT_EQ(names, QStringList({"Alpha", "beta", "gamma", "point"}));
    // The pattern sits in the middle of "gamma", which shows that a match need not be at the start
    // of the name.
    proxy.setsearchPattern("amm");
    EXPECT_EQ(proxy.rowCount(), 1);
}

// The seven conflict kinds against an agent's definition: which ones arise, their texts, and
// applying each one as an undoable edit that brings the class to the agent's side.
TEST_F(OmbClassEdits, ConflictKindsTable)
{
    // Both sides are definitions in JSON. The two texts at the end are what the conflict shows for
    // each side, empty where that side has nothing.
    struct Case {
        const char* name;
        const char* classSide;  // the class's definition
        const char* agentSide;  // the agent's definition
        const char* explanation; // nullptr: no conflict; else the start of the one explanation
        const char* fromClass;
        const char* fromAgent;
    };
    // Descriptions count as equal when only their markup differs, so "a b" in bold is no conflict.
    // For constraints the kind counts as well as the number: "min 5" against "max 5" is one. A
    // constraint on one side alone is a conflict in either direction, which makes applying it add
    // a constraint in one row and remove it in another.
    const Case cases[] = {
        {"descriptions differing in markup only", R"({"inputs":[{"name":"i","type":"INTEGER","description":"<html><p>a b</p></html>"}]})",
         R"({"inputs":[{"name":"i","type":"INTEGER","description":"<html><body><b>a b</b></body></html>"}]})", nullptr, "", ""},
        {"IO description", R"({"inputs":[{"name":"i","type":"INTEGER","description":"<html><p>old</p></html>"}]})",
         R"({"inputs":[{"name":"i","type":"INTEGER","description":"<html><p>new</p></html>"}]})", "Inputs i have different descriptions",
         "<html><p>old</p></html>", "<html><p>new</p></html>"},
        {"same constraint", R"({"outputs":[{"name":"o","type":"INTEGER","constraint":"min 5"}]})",
         R"({"outputs":[{"name":"o","type":"INTEGER","constraint":"min 5"}]})", nullptr, "", ""},
        {"constraint value", R"({"outputs":[{"name":"o","type":"INTEGER","constraint":"min 5"}]})",
         R"({"outputs":[{"name":"o","type":"INTEGER","constraint":"min 6"}]})", "Outputs o have different constraints",
         "min 5", "min 6"},
        {"constraint kind only", R"({"outputs":[{"name":"o","type":"INTEGER","constraint":"min 5"}]})",
         R"({"outputs":[{"name":"o","type":"INTEGER","constraint":"max 5"}]})", "Outputs o have different constraints",
         "min 5", "max 5"},
        {"constraint on the agent only", R"({"attributes":[{"name":"a","type":"DOUBLE"}]})",
         R"({"attributes":[{"name":"a","type":"DOUBLE","constraint":"[0.5,1]"}]})", "Attributes a have different constraints",
         "", "[0.5,1]"},
        {"constraint in the class only", R"({"attributes":[{"name":"a","type":"STRING","constraint":"~ x"}]})",
         R"({"attributes":[{"name":"a","type":"STRING"}]})", "Attributes a have different constraints", "~ x", ""},
        {"detailed type on the agent only", R"({"inputs":[{"name":"i","type":"DATA"}]})",
         R"({"inputs":[{"name":"i","type":"DATA","detailed_type":"DATA::PROTOBUF::msg","specification":"message M {}"}]})",
         "Inputs i have different detailed types", "", "msg"},
        {"service description", R"({"services":[{"name":"s","description":"<html><p>one</p></html>"}]})",
         R"({"services":[{"name":"s","description":"<html><p>two</p></html>"}]})", "Services s have different descriptions\n<html><p>one</p></html>\n<html><p>two</p></html>",
         "<html><p>one</p></html>", "<html><p>two</p></html>"},
        {"reply description", R"({"services":[{"name":"s","replies":[{"name":"r","description":"<html><p>one</p></html>"}]}]})",
         R"({"services":[{"name":"s","replies":[{"name":"r","description":"<html><p>two</p></html>"}]}]})",
         "Replies r have different descriptions", "<html><p>one</p></html>", "<html><p>two</p></html>"},
        {"service argument description",
         R"({"services":[{"name":"s","arguments":[{"name":"a","type":"INTEGER","description":"<html><p>one</p></html>"}]}]})",
         R"({"services":[{"name":"s","arguments":[{"name":"a","type":"INTEGER","description":"<html><p>two</p></html>"}]}]})",
         "Service arguments a have different descriptions", "<html><p>one</p></html>", "<html><p>two</p></html>"},
        {"reply argument description",
         R"({"services":[{"name":"s","replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL","description":"<html><p>one</p></html>"}]}]}]})",
         R"({"services":[{"name":"s","replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL","description":"<html><p>two</p></html>"}]}]}]})",
         "Reply arguments x have different descriptions", "<html><p>one</p></html>", "<html><p>two</p></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject classJson = object(c.classSide);
        // Both sides get the same class name, so that the tested element is the one difference
        // between them.
        classJson.insert("class", "K");
        auto* mine = qobject_cast<OmbClass*>(handler->createClassWithRuvideviDefinition(classJson));
        ASSERT_TRUE(mine);
        // Creating the class is preparation, so it is dropped from the stack before the conflict
        // is applied.
        stack->clear();
        handler->resetChangesCount();
        QJsonObject agentJson = object(c.agentSide);
        agentJson.insert("class", "K");
        // The test owns the agent's class. It is destroyed at the end of the row, after the
        // conflicts made from it have been deleted.
        std::unique_ptr<Class> agent(library->createClassFromRuvideviDefinition(agentJson, false));
        ASSERT_TRUE(agent);
        QList<Conflict*> conflicts = mine->computeConflictsWith(agent.get());
        if (!c.explanation) {
            // The streamed text is evaluated only if the check fails, and then the list has a
            // first element; on success value(0) would be null.
            EXPECT_TRUE(conflicts.isEmpty()) << conflicts.value(0)->explanation().toStdString();
        } else {
            // Exactly one: a difference must not be reported under a second kind as well.
            ASSERT_EQ(conflicts.size(), 1);
            Conflict* conflict = conflicts.first();
            // Only the start is compared, because description conflicts go on with both texts on
            // further lines.
            EXPECT_TRUE(conflict->explanation().startsWith(QString::fromUtf8(c.explanation)))
                << conflict->explanation().toStdString();
            EXPECT_EQ(conflict->textFromClass().toStdString(), c.fromClass);
            EXPECT_EQ(conflict->textFromAgent().toStdString(), c.fromAgent);
            EXPECT_TRUE(conflict->getBlockUrl().isValid());
            // Applied inside one macro, as the conflicts window does, then undone exactly.
            const QJsonObject before = state();
            // Applying a constraint makes separate edits of kind and value. The macro joins them
            // into one step, so undoing the last step below takes back both.
            stack->beginMacro("apply");
            conflict->applyConflict(mine);
            stack->endMacro();
            // Compares the class with the agent a second time: nothing may differ once the agent's
            // side has been applied.
            QList<Conflict*> after = mine->computeConflictsWith(agent.get());
            EXPECT_TRUE(after.isEmpty()) << after.value(0)->explanation().toStdString();
            // The class takes the agent's constraint kind too, NONE where the agent has none.
            for (IOType::Value type : {IOType::INPUT, IOType::OUTPUT, IOType::ATTRIBUTE}) {
                for (IO* classIO : mine->getIOs(type)) {
                    // Neither side has an IO the other lacks, so each name must be found on the
                    // agent too.
                    auto* agentIO = qobject_cast<OmbClassIO*>(agent->getIO(type, classIO->name()));
                    ASSERT_TRUE(agentIO);
                    EXPECT_EQ(qobject_cast<OmbClassIO*>(classIO)->constraintType(), agentIO->constraintType());
                }
            }
            qDeleteAll(after);
            // Undoes the macro and expects the class as it was before the conflict was applied.
            expectLastStepUndoesExactly(stack, before, [&] { return state(); });
        }
        // The caller owns the conflicts that computeConflictsWith returns, so they are deleted
        // here, like the second list above.
        qDeleteAll(conflicts);
        stack->clear();
    }
}

// The six plug-ins compiled into the framework, in the order they are registered, declare what a
// plug-in file would, and their instances answer with the uuid of their kind.
TEST(BuiltInPlugins, EachDeclaresItsInterfaceNameAndUuid)
{
    const struct {
        const char* className;
        const char* iid;
        const char* name;
        const char* description;
        QString uuid;
    } rows[] = {
        {"LibraryEditorPlugin", "io.tessmark.ArbeloModulePluginInterface/1.0", "Library", "TODO", ReservedExtensions::LIBRARY},
        {"OmbClassPlugin", "com.ruvidevi.ArbeloClassPluginInterface/1.0", "OmbClass", "TODO", "ruvidevi_class"},
        {"OmbRequirementPlugin", "com.ruvidevi.ArbeloRequirementPluginInterface/1.0", "OmbRequirement", "TODO",
         "ruvidevi_requirement"},
        {"ContainerPlugin", "com.ruvidevi.arbelo.SystemViewGroupToolPlugin/1.0", "Container", "TODO",
         "com.ruvidevi.arbelo.tool.container"},
        {"SplitterPlugin", "com.ruvidevi.arbelo.SystemViewToolPlugin/1.0", "Splitter", "", "com.ruvidevi.arbelo.tool.splitter"},
        {"ConflictsPlugin", "io.tessmark.ArbeloModulePluginInterface/1.0", "Conflicts", "TODO", ReservedExtensions::CONFLICTS},
    };
    // Registered in the order of the table.
    qsizetype previous = -1;
    // The position found must be greater than the previous one, which checks the order but allows
    // other static plug-ins in between. Starting at -1 lets the first row match at index 0.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.className);
        // Kept in a variable because "found" points into this list; a temporary would be gone by
        // the next statement.
        const QList<QStaticPlugin> all = QPluginLoader::staticPlugins();
        // Qt's own metadata holds the class name and the IID at the top level, and what the
        // plug-in declares itself under "MetaData".
        const auto found = std::find_if(all.begin(), all.end(), [&](const QStaticPlugin& plugin) {
            return plugin.metaData().value("className").toString() == row.className;
        });
        // Fatal, since the iterator is dereferenced right after.
        ASSERT_NE(found, all.end());
        EXPECT_GT(found - all.begin(), previous);
        previous = found - all.begin();
        const QJsonObject metaData = found->metaData();
        EXPECT_EQ(metaData.value("IID").toString(), row.iid);
        const QJsonObject declared = metaData.value("MetaData").toObject();
        EXPECT_EQ(declared.value("name").toString(), row.name);
        EXPECT_EQ(declared.value("description").toString(), row.description);
        EXPECT_EQ(declared.value("version").toString(), "0.0.0");
        EXPECT_EQ(declared.value("copyright").toString(), "Copyright the Ruvidevi authors");

        // The first call creates the plug-in object if it does not exist yet.
        QObject* plugin = found->instance();
        ASSERT_TRUE(plugin);
        EXPECT_EQ(found->instance(), plugin); // one instance, kept
        QString uuid;
        // The uuid is asked through each concrete class, because a plain QObject offers no such
        // method. If no cast fits, the uuid stays empty and the comparison below fails.
        if (auto* library = qobject_cast<LibraryEditorPlugin*>(plugin))
            uuid = library->uuid();
        else if (auto* type = qobject_cast<OmbClassPlugin*>(plugin))
            uuid = type->uuid();
        else if (auto* requirement = qobject_cast<OmbRequirementPlugin*>(plugin))
            uuid = requirement->uuid();
        else if (auto* container = qobject_cast<ContainerPlugin*>(plugin))
            uuid = container->uuid();
        else if (auto* splitter = qobject_cast<SplitterPlugin*>(plugin))
            uuid = splitter->uuid();
        else if (auto* conflicts = qobject_cast<ConflictsPlugin*>(plugin))
            uuid = conflicts->uuid();
        EXPECT_EQ(uuid, row.uuid);
    }
}

// The QML module of the class page: the editing API and the detailed-type search reach QML.
TEST_F(OmbClassEdits, QmlModuleOfTheClassPage)
{
    // The plug-in registers the module when it is made, as the plug-in manager makes it.
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        if (plugin.metaData().value("className").toString() == "OmbClassPlugin") {
            // Asking for the instance is what makes the plug-in, so this has to come before the
            // import below is resolved.
            ASSERT_TRUE(qobject_cast<OmbClassPlugin*>(plugin.instance()));
        }
    }
    // Declared before the component and the page, so that it is destroyed after both.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The page uses each part of the module once: the manager singleton, its category list, the
    // enum texts and the search proxy. The last function makes an edit from QML with the objects
    // set from outside.
    component.setData(R"(import QtQuick
import Arbelo.Class.OmbClass 1.0
Item {
    property var io: null
    property var owner: null
    property bool regexOk: OmbClassManager.isRegexValid("a+") && !OmbClassManager.isRegexValid("(")
    property int categories: OmbClassManager.allDetailedTypeCategories.count
    property string xml: DetailedTypeCategory.enumToString(DetailedTypeCategory.XML)
    SortFilterDetailedType { id: search; objectName: "search" }
    function describe() { OmbClassManager.updateIODescription(owner, io, "<html><p>from QML</p></html>") }
})",
                      QUrl("file:///classpage.qml"));
    std::unique_ptr<QObject> page(component.create());
    // The component's error text is printed on failure, since an import that is not registered
    // shows up only here.
    ASSERT_TRUE(page) << component.errorString().toStdString();
    EXPECT_TRUE(page->property("regexOk").toBool());
    // The count comes from the model of detailed type categories that the manager exposes as a
    // constant property.
    EXPECT_EQ(page->property("categories").toInt(), 5);
    EXPECT_EQ(page->property("xml").toString(), "XML");
    // Finding the child by its C++ type shows that the QML name SortFilterDetailedType stands for
    // this proxy class.
    EXPECT_TRUE(page->findChild<QmlSortFilterDetailedType*>("search"));
    // Wrapped as QObject pointers so that the page's var properties hold objects which QML can
    // pass on to the manager.
    page->setProperty("io", QVariant::fromValue<QObject*>(in));
    page->setProperty("owner", QVariant::fromValue<QObject*>(ombClass));
    const QJsonObject before = state();
    // Functions declared in QML can be called by name through the meta-object system.
    QMetaObject::invokeMethod(page.get(), "describe");
    EXPECT_EQ(in->description(), "<html><p>from QML</p></html>");
    // An edit made from QML is one undoable step, just like one made from C++.
    expectLastStepUndoesExactly(stack, before, [&] { return state(); });
}

// Moves with indexes out of range (an edit replayed on a class that changed) are refused.
TEST_F(OmbClassEdits, MovesOutOfRangeAreRefused)
{
    const QJsonObject before = state();
    // With the two inputs "in" and "other", the pairs try a target past the end, a negative
    // source, and a source one past the last index.
    for (const auto& [from, to] : {std::pair<qlonglong, qlonglong>{0, 5}, {-1, 0}, {2, 0}}) {
        ombClass->moveIO(IOType::INPUT, from, to);
        ombClass->moveService(from, to);
    }
    EXPECT_EQ(state(), before);
    // A move within range must still work, or a method that does nothing would pass the check
    // above. "in" goes to index 1, which leaves "other" first.
    ombClass->moveIO(IOType::INPUT, 0, 1);
    EXPECT_EQ(ombClass->getInputs().first()->name(), "other");
}
