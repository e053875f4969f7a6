// The QML singletons of the kit: theme functions, validators, icon-font characters.
#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace {

// The value of a QML expression with the kit's modules imported.
QVariant evaluate(const QByteArray& expression)
{
    // Each call compiles a small document of its own, but on the shared engine, where the
    // framework's types are already registered.
    QQmlComponent component(&UiTest::registeredEngine());
    // The expression becomes the binding of a `var` property, which can hold a number, a text, a
    // colour or a boolean alike. The URL only names the document in error messages and need not
    // exist.
    component.setData("import QtQuick\nimport RuvideviArbelo 1.0\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI 1.0\n"
                      "QtObject { property var value: " + expression + " }",
                      QUrl("file:///theme_test.qml"));
    // create() returns null when the document does not compile, and otherwise hands the object to
    // the caller. The value is copied out before the pointer deletes it.
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << expression.constData() << ": " << component.errorString().toStdString();
    // After a failure the caller gets an invalid QVariant and goes on, so one bad expression does
    // not stop the rest of a table.
    return object ? object->property("value") : QVariant();
}

// Asks a real TextInput: it is created with the validator, given the text by assignment, and its
// acceptableInput is read. That is true only for a complete match, so a text that could still
// become valid counts as refused.
bool accepts(const char* validator, const QString& text)
{
    QByteArray quoted = text.toUtf8();
    // Makes the text fit for a double-quoted JavaScript string. The backslash has to go first: a
    // tab turns into \t, and doubling backslashes after that would make it a backslash and a t.
    quoted.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r")
        .replace("\v", "\\v").replace("\f", "\\f");
    // The result is kept in `r` before destroy(), so that the item can be let go and the answer
    // still returned.
    return evaluate("(function() { const v = Qt.createQmlObject('import QtQuick; import Arbelo.UI 1.0; TextInput { validator: "
                    "ArbeloValidators." + QByteArray(validator) + " }', Qt.application, 'v'); v.text = \"" + quoted
                    + "\"; const r = v.acceptableInput; v.destroy(); return r })()")
        .toBool();
}

} // namespace

TEST(ArbeloTheme, Functions)
{
    const struct
    {
        // unit(3) is 24, so a unit is 8. The second argument of ioLinkColor is compared strictly:
        // `true` gives the bright colour, 1 the dark one. Numbers that are no known type, such as
        // 77 and 99, get a fallback colour, and an unknown icon value gets the class icon.
        const char* expression;
        // A row may check two things at once: `a === b && c` yields c only when the comparison
        // holds, and false otherwise, so the expected character covers both halves.
        QVariant expected;
    } cases[] = {
        {"ArbeloTheme.unit(3)", 24},
        {"ArbeloTheme.colorWithAlpha(\"#102030\", 0.5)", QColor::fromRgbF(0x10 / 255., 0x20 / 255., 0x30 / 255., 0.5)},
        {"ArbeloTheme.ioValueTypeColor(IOValueType.DOUBLE)", QColor("#ecb52e")},
        {"ArbeloTheme.ioValueTypeColor(IOValueType.DATA)", QColor("#e33e36")},
        {"ArbeloTheme.ioValueTypeColor(77)", QColor("#1c1d26")},
        {"ArbeloTheme.ioLinkColor(IOValueType.STRING, true)", QColor("#00ae8b")},
        {"ArbeloTheme.ioLinkColor(IOValueType.STRING, 1)", QColor("#1e564f")},
        {"ArbeloTheme.ioLinkColor(IOValueType.IMPULSION, false)", QColor("#483059")},
        {"ArbeloTheme.ioLinkColor(99, true)", QColor("#4e5156")},
        {"ArbeloTheme.logTWrapperColor(3)", QColor("#FFFF00")},
        {"ArbeloTheme.logTWrapperColor(6)", QColor("#ffffff")},
        {"ArbeloTheme.spacers.m + ArbeloTheme.motion.duration.slow", 274},
        {"ArbeloTheme.bigButtonFont.capitalization === Font.AllUppercase", true},
        {"ArbeloMessages.percentageErrorMessage", "Value must be between 0 and 100"},
        {"OmbsystemFont.iconEnumValueToText(12345) === OmbsystemFont.iconClass", true},
        {"OmbsystemFont.iconEnumValueToText(SystemDocumentIcon.ICON_PACKAGE)", QString(QChar(0xE809))},
        {"OmbsystemFont.iconEnumValueToText(SystemDocumentIcon.ICON_19)", QString(QChar(0xE80B))},
        {"OmbsystemFont.iconEnumValueToText(SystemDocumentIcon.ICON_20)", QString(QChar(0xE80C))},
        {"OmbsystemFont.iconEnumValueToText(SystemDocumentIcon.ICON_CAPELLA_18)", QString(QChar(0xE829))},
        {"OmbsystemFont.iconEnumValueToText(SystemDocumentIcon.ICON_OMB)", QString(QChar(0xE834))},
        {"OmbarbeloFont.iconCodegen === OmbarbeloFont.iconCondegen && OmbarbeloFont.iconBackToStart", QString(QChar(0xE81F))},
        {"OmbtoolsFont.iconMQTT + ArbeloFont.iconChanel", QString(QChar(0xE808)) + QChar(0xE835)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const QVariant value = evaluate(c.expression);
        // Colours are compared as 8-bit channels, so an alpha of 0.5 matches however finely it was
        // stored, and a colour that arrives as text is converted first. Other values are compared
        // as text, which lets a QML number equal the int 24.
        if (c.expected.typeId() == QMetaType::QColor)
            EXPECT_EQ(value.value<QColor>().rgba(), c.expected.value<QColor>().rgba());
        else
            EXPECT_EQ(value.toString(), c.expected.toString());
    }
}

TEST(ArbeloValidators, AcceptedTexts)
{
    const struct
    {
        // The time rows mark the borders: hours end at 23, three decimals pass and four do not,
        // and a bare count of seconds such as "123" or no text at all is accepted. The variant
        // with plain seconds also takes "24:00:00". "a::b" is a path, so packagePath takes it and
        // packageOrElement does not.
        const char* validator;
        const char* text;
        bool accepted;
    } cases[] = {
        {"allExceptNonSpaceWhitespaces", "a name with spaces", true},
        {"allExceptNonSpaceWhitespaces", "tab\there", false},
        {"allExceptNonSpaceWhitespaces", "line\nbreak", false},
        {"allExceptNonSpaceWhitespaces", "", false},
        {"packageOrElement", "a::b", false},
        {"packageOrElement", "ab c", true},
        {"packageOrClassName", "x:", false},
        {"ioName", "x:", true},
        {"packagePath", "a::b", true},
        {"time", "23:59:59.999", true},
        {"time", "24:00:00", false},
        {"time", "", true},
        {"time", "123", true},
        {"time", "59.5", true},
        {"time", "1:7x", false},
        {"time", "12:34.5678", false},
        {"timeOrPlainSeconds", "24:00:00", true},
        {"timeOrPlainSeconds", "123456", true},
        {"timeOrPlainSeconds", "12:5x", false},
        {"emailAddress", "someone@example.org", true},
        {"emailAddress", "\"quoted name\"@example.org", true},
        {"emailAddress", "someone@example", false},
        {"emailAddress", "some one@example.org", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.validator) + " ~ " + c.text);
        // The table holds UTF-8 bytes. A quoted row such as "quoted name" passes through the
        // escaping above and reaches the field with its quotes.
        EXPECT_EQ(accepts(c.validator, QString::fromUtf8(c.text)), c.accepted);
    }
}
