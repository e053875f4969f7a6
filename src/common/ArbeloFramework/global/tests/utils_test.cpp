// Framework utilities: names, uuids, durations, value validity, images, files.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "global/arbeloutils.h"

using U = ArbeloUtils;

// The rules differ by kind of name: a colon stays in a system view name, is dropped from package,
// class and snippet names, and becomes an underscore in a folder name.
TEST(Names, CleaningRules)
{
    EXPECT_EQ(U::cleanAgentName("my\tagent\n one"), "myagent one");
    EXPECT_EQ(U::cleanIOName("a\r\v\fb"), "ab");
    EXPECT_EQ(U::cleanSystemViewName("view: one"), "view: one");
    EXPECT_EQ(U::cleanPackageOrClassName("a::b"), "ab");
    EXPECT_EQ(U::cleanSnippetName("s n\t:"), "s n");
    EXPECT_EQ(U::cleanDirName("a/b:c"), "a_b_c");
    // A run of replaced characters gives one underscore, not one for each.
    EXPECT_EQ(U::cleanDirName("a//b"), "a_b");
    EXPECT_EQ(U::cleanDirName(""), "");
    EXPECT_EQ(U::escapeNonSpaceWhitespaces("a\tb\nc"), "a\\tb\\nc");
    // The original backslash is doubled, but the one added for the line break or a quote is not
    // escaped again.
    EXPECT_EQ(U::cSafeStringFromRichText("a\\b\n\"c\""), "a\\\\b\\n\\\"c\\\"");
    // The rest of the text is put in lower case, not left as it was.
    EXPECT_EQ(U::capitalizeFirstLetter("hELLO wORLD"), "Hello world");
    EXPECT_EQ(U::capitalizeFirstLetter(""), "");
}

TEST(Names, NumberSuffix)
{
    // The number is what follows the last underscore, so "agent_2_12" keeps "agent_2" as its base.
    // Without digits the name stays whole, underscore included, and the number is 0. The last case
    // does not fit an int: the base is still cut to "x", but the number becomes 0.
    const std::tuple<QString, QString, int> cases[] = {
        {"agent_2_12", "agent_2", 12}, {"agent_", "agent_", 0}, {"agent", "agent", 0},
        {"", "", 0},                   {"x_99999999999", "x", 0}};
    for (const auto& [name, base, number] : cases) {
        const auto [gotBase, gotNumber] = U::splitNameAndNumberSuffix(name);
        EXPECT_EQ(gotBase, base) << name.toStdString();
        EXPECT_EQ(gotNumber, number) << name.toStdString();
    }
}

TEST(Names, RichText)
{
    EXPECT_EQ(U::ensureHtmlDescription("<html><b>x</b></html>"), "<html><b>x</b></html>");
    // Plain text is escaped on the way to HTML, so "<" is not taken for a tag and the text comes
    // back unchanged. Text that is already HTML is left as it is.
    const QString html = U::ensureHtmlDescription("a < b");
    EXPECT_TRUE(html.contains("&lt;")) << html.toStdString();
    EXPECT_EQ(U::plainTextFromRichText(html), "a < b");
}

TEST(Identifiers, UuidsAndAddresses)
{
    const QString uuid = U::generateUUID();
    // The 4 that opens the third group is the version digit of a random uuid.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$").match(uuid).hasMatch());
    // Name-based uuids do not depend on the process or the host.
    EXPECT_EQ(U::generatePredictableUUID("agent"), U::generatePredictableUUID("agent"));
    // Fixes the exact recipe: a version 5 uuid from this namespace and the bytes of the name.
    // Another namespace would change the identifier produced for every name.
    EXPECT_EQ(U::generatePredictableUUID("agent"), QUuid::createUuidV5(QUuid("1f6d29bf-77c7-5b87-8975-1969aa13e3c0"), QByteArray("agent")).toString(QUuid::WithoutBraces));
    // Index 14 is the version digit, after 8 digits, a hyphen, 4 digits and a hyphen.
    EXPECT_EQ(U::generatePredictableUUID("agent").at(14), '5');
    EXPECT_TRUE(U::isAUuid(uuid));
    EXPECT_TRUE(U::isAUuid("{" + uuid + "}"));
    // The null uuid is well formed but still refused.
    EXPECT_FALSE(U::isAUuid("00000000-0000-0000-0000-000000000000"));
    EXPECT_FALSE(U::isAUuid("not a uuid"));
    EXPECT_TRUE(U::uuidsAreEquals(uuid.toUpper(), uuid));
    QObject object;
    EXPECT_TRUE(QRegularExpression("^0x[0-9a-f]{16}$").match(U::qobjectAddressToString(&object)).hasMatch());
    // mid(2) skips the "0x", and the remaining 16 digits must convert back to the object's
    // address.
    EXPECT_EQ(U::qobjectAddressToString(&object).mid(2).toULongLong(nullptr, 16), qobjectAddressToQuintptr(&object));
}

TEST(Durations, ParsingOfTypedDurations)
{
    // Fields are read from the right as seconds, minutes and hours: "1:02:03.5" is 3600000 +
    // 120000 + 3500 = 3723500 ms. A lone "90" may exceed 59 seconds. Decimals count by position,
    // so ".05" is 50 ms, and those after the third are dropped. Malformed text gives 0, and
    // 3000000 seconds, too many milliseconds for an int, gives the largest int.
    const std::pair<QString, int> cases[] = {
        {"90", 90000},   {"1:30", 90000},    {"1:02:03.5", 3723500}, {"2.25", 2250}, {"", 0},
        {"abc", 0},      {"1:2:3:4", 0},     {"10.5", 10500},       {"0:0.007", 7}, {"0:0.05", 50},
        {"1.1234", 1123}, {"1.2.3", 0},      {"3000000", std::numeric_limits<int>::max()},
    };
    for (const auto& [text, ms] : cases)
        EXPECT_EQ(U::durationStringToMs(text), ms) << text.toStdString();
}

TEST(Durations, Formatting)
{
    EXPECT_EQ(U::formatMillisecondsToHHmmsszzz(3723004), "01:02:03.004");
    EXPECT_EQ(U::formatMillisecondsToHHmmsszzz(0), "00:00:00.000");
    // Hours do not wrap after a day: 360000000 / 3600000 = 100.
    EXPECT_EQ(U::formatMillisecondsToHHmmsszzz(360000000), "100:00:00.000");
    // The time is rounded to whole seconds before it is split into minutes: 59500 ms becomes 60 s
    // and then "1:00". Rounding the seconds after the split would give "0:60".
    const std::pair<int, QString> mmss[] = {
        {61500, "1:02"}, {59500, "1:00"}, {59499, "0:59"}, {119600, "2:00"}, {0, "0:00"}, {600000, "10:00"}};
    for (const auto& [ms, text] : mmss)
        EXPECT_EQ(U::formatMillisecondsTommss(ms), text) << ms;
    // Never sixty seconds, whatever the remainder.
    for (int ms = 0; ms < 180000; ms += 7)
        ASSERT_FALSE(U::formatMillisecondsTommss(ms).endsWith(":60")) << ms;
}

TEST(ValueValidity, TypedValuesForEachValueType)
{
    U* utils = U::instance();
    // Empty text is valid for DATA but not for numbers. DATA takes pairs of hexadecimal digits in
    // either case, so "abc" fails for its odd length. BOOL accepts the word in capitals but not
    // "1", and IMPULSION accepts any text tried here, while UNKNOWN, TRIGGER and WILDCARD refuse
    // theirs.
    const std::tuple<QString, IOValueType::Value, bool> cases[] = {
        {"12", IOValueType::INTEGER, true},  {"-3", IOValueType::INTEGER, true}, {"1.5", IOValueType::INTEGER, false},
        {"", IOValueType::INTEGER, false},   {"1e3", IOValueType::DOUBLE, true}, {"", IOValueType::DOUBLE, false},
        {"TRUE", IOValueType::BOOL, true},   {"1", IOValueType::BOOL, false},    {"0aFF", IOValueType::DATA, true},
        {"abc", IOValueType::DATA, false},   {"0g", IOValueType::DATA, false},   {"", IOValueType::DATA, true},
        {"any", IOValueType::STRING, true},  {"x", IOValueType::IMPULSION, true}, {"1", IOValueType::UNKNOWN, false},
        {"1", IOValueType::TRIGGER, false},  {"1", IOValueType::WILDCARD, false},
    };
    for (const auto& [text, type, valid] : cases)
        EXPECT_EQ(utils->checkValueValidity(text, type), valid) << text.toStdString() << " as " << int(type);
}

TEST(Images, ImageBytesBase64AndPrefixedBase64GiveOneDataUrl)
{
    // The PNG is made in memory, so the expected address is built from the very bytes passed in.
    // Raw bytes, their base64 and the prefixed base64 must all lead to that one string.
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString expected = "data:image/png;base64," + QString::fromLatin1(png.toBase64());
    EXPECT_EQ(U::convertByteArrayToImageSource(png), expected);
    EXPECT_EQ(U::convertByteArrayToImageSource(png.toBase64()), expected);
    EXPECT_EQ(U::convertByteArrayToImageSource("base64," + png.toBase64()), expected);
    // When the image type is already given, the payload is passed on unchanged and only a missing
    // "data:" is added.
    EXPECT_EQ(U::convertByteArrayToImageSource("image/png;base64,QUJD"), "data:image/png;base64,QUJD");
    EXPECT_EQ(U::convertByteArrayToImageSource("data:image/png;base64,QUJD"), "data:image/png;base64,QUJD");
    // Unusable data and empty data are told apart by their warnings, though both return an empty
    // string. Each warning is announced before the call that logs it.
    QTest::ignoreMessage(QtWarningMsg, "Error converting data into QImage");
    EXPECT_TRUE(U::convertByteArrayToImageSource("neither an image nor base64 of one!").isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "Can not convert data into image source");
    EXPECT_TRUE(U::convertByteArrayToImageSource("").isEmpty());
    EXPECT_EQ(U::extractBase64FromDataURL("data:image/png;base64,QUJD"), "QUJD");
    // A comma with nothing before it is refused just like text with no comma.
    EXPECT_TRUE(U::extractBase64FromDataURL(",x").isEmpty());
    EXPECT_TRUE(U::extractBase64FromDataURL("nocomma").isEmpty());
}

TEST(Files, ContentOfFilesAndResources)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("latin1.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte e9 is "é" in Latin-1 but is not valid UTF-8 here. The content comes back converted
    // to UTF-8, where that letter takes the two bytes c3 a9.
    file.write("caf\xe9");
    // Closed before reading, so that the buffered bytes are in the file.
    file.close();
    bool ok = false;
    EXPECT_EQ(U::getContentOfUnsafeFile(path, &ok), QByteArray("caf\xc3\xa9"));
    EXPECT_TRUE(ok);
    QString error;
    // ok is still true from the call before, so a failure has to set it to false and not merely
    // leave it alone.
    EXPECT_TRUE(U::getContentOfUnsafeFile(dir.filePath("missing"), &ok, &error).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());

    U* utils = U::instance();
    // Four characters, although the converted text takes five bytes.
    EXPECT_EQ(utils->getFileContentAsString(QUrl::fromLocalFile(path)).size(), 4);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("warning: can not open file .*missing.*, error="));
    EXPECT_TRUE(utils->getFileContentAsString(QUrl::fromLocalFile(dir.filePath("missing"))).isEmpty());
    EXPECT_TRUE(utils->getFileContentAsString(QUrl()).isEmpty());
}

TEST(Fonts, ModelsAreFilledOnceAndRefreshedWithoutReset)
{
    U* utils = U::instance();
    EXPECT_EQ(utils->fontSizes()->rowCount(), 20);
    int resets = 0;
    // Connected before the refresh in order to count resets. A reset makes attached views drop
    // their selection and current item, so the refresh has to update the list without one.
    QObject::connect(utils->fontFamilies(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    utils->refreshFonts();
    EXPECT_EQ(resets, 0);
    // The name is put in lower case first, so the family is kept out of the list however it is
    // spelled.
    for (const QString& family : utils->fontFamilies()->stringList())
        EXPECT_NE(family.toLower(), "vorezidur-ariza");
    // An empty family name belongs to neither group.
    EXPECT_FALSE(utils->isLatinFont(""));
    EXPECT_FALSE(utils->isSymbolOnlyFont(""));
}

TEST(Clipboard, CopyReplacesTheClipboardText)
{
    U::instance()->copyTextToClipboard("copied");
    // Read back through the application's clipboard rather than from the utility object, which
    // shows that the text really arrived there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copied");
}
