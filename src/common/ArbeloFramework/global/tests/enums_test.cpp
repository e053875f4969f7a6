// Shared enums: IO kinds and value types with the value conversion, document, application and
// timeline enums.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "global/arbeloenums.h"
#include "global/ioenums.h"

namespace {
// The result and the ok flag are separate answers: a conversion may give an invalid variant and
// still report success, as null to STRING does below, so callers check both.
QVariant convert(const QVariant& value, IOValueType::Value type, bool* ok)
{
    return IOValueType::instance()->convertQVariantToType(value, type, ok);
}

// Puts a German locale (a decimal comma) in force for numbers while it lives, as the application
// object does with a user's environment; the locale is compiled into a temporary folder when the
// system has none installed. inForce() is false when there is no way to have one.
class DecimalCommaLocale
{
public:
    // The name of the locale in force is copied first, because the text setlocale returns may be
    // overwritten by its next call.
    DecimalCommaLocale()
        : _saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        // A failed setlocale returns null and leaves the locale as it was, so there is nothing to
        // undo on this path.
        _inForce = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        // The folder is deleted when the constructor returns; by then the second setlocale has
        // already loaded the locale from it.
        QTemporaryDir folder;
        if (!_inForce && folder.isValid()) {
            // The exit code is not looked at: the setlocale below decides, which also covers a
            // localedef that could not be started.
            QProcess::execute(QStringLiteral("localedef"), {"-i", "de_DE", "-f", "UTF-8", folder.filePath("de_DE.UTF-8")});
            // LOCPATH is where glibc looks for compiled locales. It is set for the next call
            // alone; left in place, it would name a folder that no longer exists.
            qputenv("LOCPATH", folder.path().toLocal8Bit());
            _inForce = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
            qunsetenv("LOCPATH");
        }
    }
    // The locale belongs to the whole process, so without this the tests that run later would read
    // and write numbers with a comma.
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, _saved.c_str()); }
    // A copy would put the saved locale back when it ended, while the first object still counts on
    // the German one.
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool inForce() const { return _inForce; }

private:
    std::string _saved;
    bool _inForce = false;
};

} // namespace

TEST(IOValueTypeNames, KeysLabelsAndLibraryTypes)
{
    IOValueType* types = IOValueType::instance();
    EXPECT_EQ(IOValueType::enumFromString("INTEGER"), IOValueType::INTEGER);
    // Keys match by exact case, and a miss gives UNKNOWN rather than an error.
    EXPECT_EQ(IOValueType::enumFromString("integer"), IOValueType::UNKNOWN);
    EXPECT_EQ(IOValueType::enumFromString("WILDCARD_SINGLE_MAPPING"), IOValueType::WILDCARD_SINGLE_MAPPING);
    bool ok = true;
    // The cast reaches the base class's lookup, which reports a miss as -1 and clears the flag,
    // where the static one above answers UNKNOWN. The flag starts true so that the check below
    // proves it was written.
    EXPECT_EQ(static_cast<ZkAbstractQmlEnumClass*>(types)->enumFromString("integer", &ok), -1);
    EXPECT_FALSE(ok);
    // These types have no counterpart in the C library, so all three collapse to OMB_UNKNOWN_T and
    // cannot be told apart after a round trip.
    for (IOValueType::Value editorOnly : {IOValueType::TRIGGER, IOValueType::WILDCARD, IOValueType::WILDCARD_SINGLE_MAPPING})
        EXPECT_EQ(IOValueType::toC_enum(editorOnly), OMB_UNKNOWN_T);
    EXPECT_EQ(IOValueType::toC_enum(IOValueType::DATA), OMB_DATA_T);
    EXPECT_EQ(IOValueType::c_enumFromString("WILDCARD"), OMB_UNKNOWN_T);
    EXPECT_EQ(IOValueType::c_enumFromString("DOUBLE"), OMB_DOUBLE_T);
    EXPECT_EQ(types->tooltipLabel(IOValueType::WILDCARD), "unknown");
    EXPECT_EQ(types->tooltipLabel(IOValueType::TRIGGER), "trigger");
    // A number outside the enum, such as 42, falls back to the unknown label and key.
    EXPECT_EQ(types->tooltipLabel(42), "unknown");
    EXPECT_EQ(types->enumToString(42), "UNKNOWN");
    EXPECT_EQ(types->enumToString(IOValueType::IMPULSION), "IMPULSION");
    // The values must agree as numbers, not just by name, for a plain cast between the two enums
    // to hold.
    EXPECT_EQ(int(IOType::INPUT), int(OMB_INPUT_T));
    EXPECT_EQ(int(IOType::ATTRIBUTE), int(OMB_ATTRIBUTE_T));
}

TEST(IOValueTypeNames, ValueTypeListsOfClassIOsAndArguments)
{
    // List comparison checks the order as well as the content. IMPULSION leads the lists for
    // inputs and outputs but is absent for attributes and service arguments, which hold a value.
    EXPECT_EQ(IOValueType::typesForClassIO(IOType::ATTRIBUTE),
              QList<int>({IOValueType::BOOL, IOValueType::INTEGER, IOValueType::DOUBLE, IOValueType::STRING, IOValueType::DATA}));
    EXPECT_EQ(IOValueType::typesForClassIO(IOType::OUTPUT).first(), IOValueType::IMPULSION);
    EXPECT_EQ(IOValueType::typesForClassIOAsStrings(IOType::INPUT),
              QStringList({"IMPULSION", "BOOL", "INTEGER", "DOUBLE", "STRING", "DATA"}));
    EXPECT_EQ(IOValueType::typesForClassServiceArgumentAsStrings(), QStringList({"BOOL", "INTEGER", "DOUBLE", "STRING", "DATA"}));
}

// One row of the table below: a source value, the type asked for, and the result, flag and warning
// expected.
struct ConversionCase
{
    const char* what;
    QVariant value;
    IOValueType::Value type;
    QVariant expected; // invalid: an invalid result
    // Independent of the result: "no value to data" expects an invalid result with true, "3 bytes
    // to integer" an invalid one with false.
    bool ok;
    const char* message; // part of the warning expected, or null
};

TEST(IOValueTypeConversion, FollowsTheAgentNetworkRules)
{
    // Named variables, because the byte rows take their addresses; the bytes are then in the
    // machine's own order, whichever that is.
    const qint32 fortyTwo = 42;
    const double half = 0.5;
    // Text that is not valid hexadecimal becomes its own bytes plus a terminating zero: "abc" has
    // an odd number of digits and gives 4 bytes, an empty text gives 1, while "0aFF" decodes to 2.
    // Bytes of the wrong size fail, but an empty byte array converts to integer 0. A double is
    // rounded, so 3.9 gives 4.
    const ConversionCase cases[] = {
        {"text with digits to integer", "12abc", IOValueType::INTEGER, 12, true, nullptr},
        {"text without digits to integer", "abc", IOValueType::INTEGER, 0, true, nullptr},
        {"list to integer", QVariantList{1, 2}, IOValueType::INTEGER, 0, true, "Failed to convert"},
        {"list to double", QVariantList{1.5}, IOValueType::DOUBLE, 0.0, true, "to double"},
        {"3 bytes to integer", QByteArray("abc"), IOValueType::INTEGER, QVariant(), false, "3 bytes vs  4 bytes expected"},
        {"no bytes to integer", QByteArray(), IOValueType::INTEGER, 0, true, nullptr},
        {"4 bytes to integer", QByteArray(reinterpret_cast<const char*>(&fortyTwo), 4), IOValueType::INTEGER, 42, true, nullptr},
        {"null to integer", QVariant(), IOValueType::INTEGER, 0, true, nullptr},
        {"double to integer", 3.9, IOValueType::INTEGER, 4, true, nullptr},
        {"text to double", "2.5x", IOValueType::DOUBLE, 2.5, true, nullptr},
        {"8 bytes to double", QByteArray(reinterpret_cast<const char*>(&half), 8), IOValueType::DOUBLE, 0.5, true, nullptr},
        {"2 bytes to double", QByteArray("ab"), IOValueType::DOUBLE, QVariant(), false, "does not have proper size for double"},
        {"TRUE to bool", "TRUE", IOValueType::BOOL, true, true, nullptr},
        {"False to bool", "False", IOValueType::BOOL, false, true, nullptr},
        {"2 to bool", "2", IOValueType::BOOL, true, true, nullptr},
        {"yes to bool", "yes", IOValueType::BOOL, false, true, nullptr},
        {"2 bytes to bool", QByteArray("ab"), IOValueType::BOOL, QVariant(), false, "does not have proper size for bool"},
        {"hexadecimal text to data", "0aFF", IOValueType::DATA, QByteArray("\x0a\xff", 2), true, nullptr},
        {"odd text to data", "abc", IOValueType::DATA, QByteArray("abc\0", 4), true, "is not a valid hexadecimal-encoded string"},
        {"empty text to data", "", IOValueType::DATA, QByteArray(1, '\0'), true, "is not a valid hexadecimal-encoded string"},
        {"null text to data", QString(), IOValueType::DATA, QByteArray(1, '\0'), true, "is not a valid hexadecimal-encoded string"},
        // a text made from its type alone is a text, not a null source
        {"typed empty text to data", QVariant(QMetaType::fromType<QString>()), IOValueType::DATA, QByteArray(1, '\0'), true,
         "is not a valid hexadecimal-encoded string"},
        {"typed empty text to string", QVariant(QMetaType::fromType<QString>()), IOValueType::STRING, QString(), true, nullptr},
        {"no value to data", QVariant(), IOValueType::DATA, QVariant(), true, nullptr},
        {"no value to string", QVariant(), IOValueType::STRING, QVariant(), true, nullptr},
        {"no value to bool", QVariant(), IOValueType::BOOL, false, true, nullptr},
        {"bool to data", true, IOValueType::DATA, QByteArray(1, '\1'), true, nullptr},
        {"int to data", fortyTwo, IOValueType::DATA, QByteArray(reinterpret_cast<const char*>(&fortyTwo), 4), true, nullptr},
        {"unterminated bytes to string", QByteArray("hi"), IOValueType::STRING, QVariant(), false,
         "Non NULL-terminated data is not allowed into string"},
        {"terminated bytes to string", QByteArray("hi\0", 3), IOValueType::STRING, QString("hi"), true, nullptr},
        {"number to string", 7, IOValueType::STRING, QString("7"), true, nullptr},
        {"anything to impulsion", 5, IOValueType::IMPULSION, QVariant(), true, nullptr},
        {"anything to wildcard", "x", IOValueType::WILDCARD, QString("x"), true, nullptr},
        {"anything to unknown", 5, IOValueType::UNKNOWN, QVariant(), false, "to \"UNKNOWN\""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The expectation must be registered before the conversion runs. The pattern is escaped to
        // be taken literally and may match anywhere in the warning, so a fragment is enough.
        if (c.message != nullptr)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(c.message)));
        // Starts as the opposite of what is expected, so a conversion that never writes the flag
        // fails the check.
        bool ok = !c.ok;
        const QVariant result = convert(c.value, c.type, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.expected.isValid()) {
            EXPECT_EQ(result, c.expected) << result.toString().toStdString();
            // Equality of variants converts between numeric types, so an int 4 equals a double
            // 4.0; comparing the type ids catches a result of the wrong type.
            EXPECT_EQ(result.typeId(), c.expected.typeId());
        } else {
            EXPECT_FALSE(result.isValid());
        }
    }
}

// Texts carry decimals after a full stop whatever the user's locale: under a decimal-comma
// locale "1.5" is still one and a half, and "2,5" reads as 2, its leading number.
TEST(IOValueTypeConversion, DecimalsIgnoreTheUserLocale)
{
    // Must stay alive until the loop ends, since its destructor restores the previous locale.
    DecimalCommaLocale locale;
    if (!locale.inForce())
        GTEST_SKIP() << "no decimal-comma locale: neither de_DE.UTF-8 installed nor localedef able to make it";
    // With a decimal comma in force, strtod stops at the full stop and reads 1. Without this check
    // the loop could pass under an ordinary locale and prove nothing.
    ASSERT_EQ(std::strtod("1.5", nullptr), 1.0); // the locale is in force
    // In "  -2.25e1x" the leading blanks are skipped, the exponent counts and the trailing x is
    // dropped, which gives -22.5. A text without a number gives 0 and still succeeds.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {{"1.5", 1.5}, {"  -2.25e1x", -22.5}, {"2,5", 2.0}, {"abc", 0.0}};
    for (const auto& c : cases) {
        bool ok = false;
        const QVariant result = convert(QString::fromLatin1(c.text), IOValueType::DOUBLE, &ok);
        EXPECT_TRUE(ok) << c.text;
        EXPECT_EQ(result, QVariant(c.expected)) << c.text;
    }
}

TEST(SharedEnums, ColoursAndIconsInTheirDocumentedOrders)
{
    // The order is not numeric: NONE (-1) comes first, then 0, then 8.
    EXPECT_EQ(SystemDocumentColor::allColors().mid(0, 3), QList<int>({-1, 0, 8}));
    EXPECT_FALSE(SystemDocumentColor::defaultColorPalette().contains(SystemDocumentColor::NONE));
    EXPECT_FALSE(SystemDocumentColor::defaultColorPalette().contains(SystemDocumentColor::DARK_GREY));
    const QList<int> icons = SystemDocumentIcon::allIcons();
    // Fewer than the 57 values of the enum: this list leaves some out, ICON_OMB among them, and
    // starts with -1 where allValues starts with ICON_CLASS.
    EXPECT_EQ(icons.size(), 45);
    EXPECT_EQ(icons.mid(0, 3), QList<int>({-1, 7, 0}));
    EXPECT_FALSE(icons.contains(SystemDocumentIcon::ICON_OMB));
    EXPECT_EQ(SystemDocumentIcon::allValues().size(), 57);
    EXPECT_EQ(SystemDocumentIcon::allValues().first(), SystemDocumentIcon::ICON_CLASS);
    EXPECT_EQ(SystemDocumentIcon::instance()->enumToKey(7), "ICON_PACKAGE");
    // Keys are the enumerators' names; one built from the number 7 is not found, although 7 itself
    // is ICON_PACKAGE.
    EXPECT_EQ(SystemDocumentIcon::instance()->enumFromKey("ICON_7"), -1);
    EXPECT_EQ(SystemDocumentIcon::glyphName(7), "iconFolder");
    EXPECT_EQ(SystemDocumentIcon::glyphName(10002), "iconRecord");
    // A number without an icon falls back to the class glyph instead of an empty name.
    EXPECT_EQ(SystemDocumentIcon::glyphName(999), "iconClass");
}

TEST(SharedEnums, DisplayStringsOfTheApplicationSettings)
{
    EXPECT_EQ(AntialiasingSetting::instance()->enumToString(3), "Unknown");
    // The case of the x differs between values, "8X" but "2x", and the lookup is exact, so "8x"
    // finds nothing.
    EXPECT_EQ(AntialiasingSetting::instance()->enumFromString("8X"), 8);
    EXPECT_EQ(AntialiasingSetting::instance()->enumFromString("8x"), -1);
    EXPECT_EQ(AntialiasingSetting::instance()->enumToString(2), "2x");
    // The fallback text is lower case here but capitalised in the enums around it.
    EXPECT_EQ(TextRendererSetting::instance()->enumToString(5), "unknown");
    EXPECT_EQ(ApplicationTheme::instance()->enumToString(5), "Unknown");
    EXPECT_EQ(ApplicationStartBehavior::instance()->enumToString(1), "Empty system");
    EXPECT_EQ(ApplicationStartBehavior::instance()->allValuesAsString(), QStringList({"Continue last session", "Empty system"}));
    // NONE is a different number in each of these enums (-1, 1 and 0), so it must not be carried
    // from one to another as an int.
    EXPECT_EQ(int(SystemDocumentColor::NONE), -1);
    EXPECT_EQ(int(AntialiasingSetting::NONE), 1);
    EXPECT_EQ(int(ElectionResult::NONE), 0);
    EXPECT_EQ(Operator::instance()->enumToString(Operator::GREATER_OR_EQUAL), "GREATER_OR_EQUAL");
    EXPECT_EQ(Temporality::instance()->enumFromString("PERMANENT"), 2);
}
