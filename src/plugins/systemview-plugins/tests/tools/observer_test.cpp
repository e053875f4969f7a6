// The observer: its decoders on known vectors and on random bytes, the current value and the
// bounded history, its saved settings, and the CSV of its history read back by a CSV reader.
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Observer/observer_plugin.h"
#include "Observer/observercontroller.h"
#include "Observer/protobufwrapper.h"
#include "toolplugins_support.h"

using namespace ToolTest;

namespace {

// Checks the observer tool at two levels. Decoder tests hand bytes to static functions of
// ObserverController and ProtobufWrapper, comparing fixed vectors with the expected text and only
// requiring that random bytes do no harm. The value tests place an observer in a fresh document,
// link a probe's output to its input and write through that output, so a value travels over the
// link into the current value, the history and finally the CSV. The protobuf cache switch, the
// undo stack and Qt's message handler outlive a single test, so the code counts differences or
// puts the setting back.
QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex));
}

// Searches the plug-ins linked statically into the test program, because the tool's class is
// compiled in and not loaded from a file. Gives null when none of them is an ObserverPlugin; the
// tests pass the result straight on to place().
ObserverPlugin* observerPlugin()
{
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<ObserverPlugin*>(object))
            return plugin;
    return nullptr;
}

// Serves both as the file point.proto and as text handed directly to the wrapper. Line nests
// Point, so one description covers plain numbers, a submessage and a string.
const char* const POINT_PROTO = R"(syntax = "proto3";
message Point { int32 x = 1; int32 y = 2; }
message Line { Point from = 1; Point to = 2; string name = 3; }
)";
// Needs proto2, since proto3 has no required fields. A message without x is well-formed on the
// wire and still fails to parse as Strict.
const char* const REQUIRED_PROTO = R"(syntax = "proto2";
message Strict { required int32 x = 1; optional int32 y = 2; }
)";

class ObserverTest : public ToolFixture
{
protected:
    // The base class must run first, as it creates the document and view that place() uses. The
    // three files then cover a valid description, one with a required field, and one that cannot
    // compile because x has no field number.
    void SetUp() override
    {
        ToolFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        write(QStringLiteral("point.proto"), POINT_PROTO);
        write(QStringLiteral("strict.proto"), REQUIRED_PROTO);
        write(QStringLiteral("broken.proto"), "syntax = \"proto3\";\nmessage Broken { int32 x = ; }\n");
    }
    // Replaces the whole file if it exists. The local QFile closes when the method returns, which
    // flushes the content, so a decoder called next reads the new description from disk.
    void write(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Each test gets its own fixture object and so its own folder, removed with the fixture. A
    // .proto path is therefore new to each test.
    QTemporaryDir folder;
};

} // namespace

// Needs no fixture: the decoders are static and work without a document or an instance.
TEST(ObserverDecoders, BytesAsText)
{
    const struct
    {
        const char* hex;
        const char* binary;
        // A null string here means that the text decoder is not checked for the row.
        QString text;
        // Frames are a length byte and then that many bytes: 05 "hello" 02 "42" gives two lines,
        // and 00 gives one empty frame. The byte FF announces a four-byte big-endian length, so FF
        // 00000002 6869 00 is "hi" and an empty frame. A frame holding a zero byte is shown up to
        // it: 03 61 00 62 gives "a". Where the lengths do not fit the bytes, as with 68 (104)
        // before four bytes, 7FFFFFFF before two, or FF with only two bytes after it, the plain
        // hex comes back.
        QString zmsg;
    } rows[] = {
        {"", "", QString(), QString()},
        {"001FA0", "001FA0", QString(QChar(0)) + QChar(0x1F) + QChar(0xFFFD), QStringLiteral("001FA0")},
        {"68656c6c6f", "68656C6C6F", QStringLiteral("hello"), QStringLiteral("68656C6C6F")},
        {"0568656c6c6f023432", "0568656C6C6F023432", QStringLiteral("\x05hello\x02") + QStringLiteral("42"),
         QStringLiteral("message:\n  hello\n  42\n")},
        {"00", "00", QString(QChar(0)), QStringLiteral("message:\n  \n")},
        {"03610062", "03610062", QStringLiteral("\x03") + QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
         QStringLiteral("message:\n  a\n")},
        {"ff00000002686900", "FF00000002686900", QString(), QStringLiteral("message:\n  hi\n  \n")},
        {"ff7fffffff6869", "FF7FFFFFFF6869", QString(), QStringLiteral("FF7FFFFFFF6869")},
        {"ff0000", "FF0000", QString(), QStringLiteral("FF0000")},
    };
    for (const auto& row : rows) {
        const QByteArray bytes = hexBytes(row.hex);
        // The input hex may be in lower case; the decoder answers in upper case without
        // separators.
        EXPECT_EQ(ObserverController::_binaryDecoding(bytes), QLatin1String(row.binary)) << row.hex;
        if (!row.text.isNull()) {
            // Control characters and zero bytes stay in the text, while a byte that is not valid
            // UTF-8, such as a lone A0, becomes U+FFFD.
            EXPECT_EQ(ObserverController::_textDecoding(bytes), row.text) << row.hex;
        }
        EXPECT_EQ(ObserverController::_zmsgDecoding(bytes), row.zmsg) << row.hex;
    }
    // Valid JSON is indented by four spaces and ends with a line break.
    const QString json = ObserverController::stringDecoding(QStringLiteral("{\"a\":1}"), StringDecoderType::JSON);
    EXPECT_EQ(json, QStringLiteral("{\n    \"a\": 1\n}\n"));
    // Text that does not parse comes back unchanged, so the user still sees the value; the
    // unclosed XML below behaves the same way.
    EXPECT_EQ(ObserverController::stringDecoding(QStringLiteral("{a"), StringDecoderType::JSON), QStringLiteral("{a"));
    EXPECT_EQ(ObserverController::stringDecoding(QStringLiteral("<a><b>x</b></a>"), StringDecoderType::XML),
              QStringLiteral("<a>\n <b>x</b>\n</a>\n"));
    EXPECT_EQ(ObserverController::stringDecoding(QStringLiteral("<a><b>"), StringDecoderType::XML), QStringLiteral("<a><b>"));
    // Markdown passes through as it is.
    EXPECT_EQ(ObserverController::stringDecoding(QStringLiteral("# t"), StringDecoderType::MARKDOWN), QStringLiteral("# t"));
}

TEST_F(ObserverTest, ProtobufVectors)
{
    // 18 05 is field 3 with the value 5, which Point does not declare. The known fields keep their
    // names, the extra one is listed by number, and a first line tells how many were unknown.
    const QString unknownPoint = QStringLiteral("1 unknown fields found when parsing message of type Point\n\nx: 3\ny: 4\n3: 5\n");
    const struct
    {
        QString file;
        const char* type;
        // A tag byte is the field number times 8 plus the wire type: 08 is field 1 as a varint, 10
        // is field 2. In 96 01 the low seven bits come first, 22 + 1 * 128 = 150. 0A 02 08 01 is
        // field 1 with two bytes, themselves a Point with x = 1. 08 96 ends inside a varint, so
        // even the raw listing is empty.
        const char* hex;
        // When no usable type is found, because the name is empty or unknown or the file is broken
        // or missing, the fields are listed by number. A missing file also puts its error in
        // front. A message that fails to parse as its type gets a failure line and then whatever
        // can be listed: 10 02 lacks the required x and still shows "2: 2".
        QString expected;
    } rows[] = {
        {path("point.proto"), "Point", "08031004", QStringLiteral("x: 3\ny: 4\n")},
        {path("point.proto"), "Point", "080310041805", unknownPoint},
        {path("point.proto"), "Point", "", QString()},
        {path("point.proto"), "Point", "0896", QStringLiteral("Parsing the message as a Point failed\n\n")},
        {path("point.proto"), "", "089601", QStringLiteral("1: 150\n")},
        {path("point.proto"), "Nothing", "089601", QStringLiteral("1: 150\n")},
        {path("point.proto"), "Line", "0a0208011a0161", QStringLiteral("from {\n  x: 1\n}\nname: \"a\"\n")},
        {path("strict.proto"), "Strict", "1002", QStringLiteral("Parsing the message as a Strict failed\n\n2: 2\n")},
        {path("strict.proto"), "Strict", "08011002", QStringLiteral("x: 1\ny: 2\n")},
        {path("broken.proto"), "Broken", "089601", QStringLiteral("1: 150\n")},
        {path("missing.proto"), "Point", "089601",
         QStringLiteral("Error trying to open the selected .proto file\nNo such file or directory\n\n1: 150\n")},
    };
    for (const auto& row : rows) {
        const QByteArray bytes = hexBytes(row.hex);
        EXPECT_EQ(ProtobufWrapper::decodeMessageWithProtoFilePath(bytes.constData(), size_t(bytes.size()), row.file,
                                                                  QString::fromLatin1(row.type)),
                  row.expected)
            << row.type << " " << row.hex;
    }
    // From .proto text (the detailed type's specification).
    const QByteArray point = hexBytes("08031004");
    EXPECT_EQ(ProtobufWrapper::decodeMessageWithProtoFileContent(point.constData(), size_t(point.size()),
                                                                 QString::fromLatin1(POINT_PROTO), QStringLiteral("Point")),
              QStringLiteral("x: 3\ny: 4\n"));
    // Starts as true so that the check for false proves that a successful call resets the flag.
    bool error = true;
    // The types come in the order in which the file declares them.
    EXPECT_EQ(ProtobufWrapper::listAvailableMessageTypes(path("point.proto"), &error), QList<QString>({"Point", "Line"}));
    EXPECT_FALSE(error);
    // The flag is false before this call, so the broken file itself must set it.
    EXPECT_TRUE(ProtobufWrapper::listAvailableMessageTypes(path("broken.proto"), &error).isEmpty());
    EXPECT_TRUE(error);
    EXPECT_TRUE(ProtobufWrapper::listAvailableMessageTypes(path("missing.proto"), &error).isEmpty());
    EXPECT_TRUE(error);
}

// A description is compiled once while it does not change, and again once it changed on disk.
TEST_F(ObserverTest, ProtobufDescriptionsAreCompiledOnce)
{
    const QByteArray bytes = hexBytes("08031004");
    for (bool cache : {true, false}) {
        ProtobufWrapper::setCacheEnabled(cache);
        // The trailing comment differs between the two passes and from POINT_PROTO alone, so the
        // first decoding of this text cannot find it already compiled.
        const QString content = QString::fromLatin1(POINT_PROTO) + QStringLiteral("// %1\n").arg(cache);
        // The counter goes on across tests, so only the difference from here is compared.
        const long long before = ProtobufWrapper::compilationCount();
        for (int k = 0; k < 50; ++k) {
            ProtobufWrapper::decodeMessageWithProtoFilePath(bytes.constData(), size_t(bytes.size()), path("point.proto"),
                                                            QStringLiteral("Point"));
            ProtobufWrapper::decodeMessageWithProtoFileContent(bytes.constData(), size_t(bytes.size()), content,
                                                               QStringLiteral("Point"));
        }
        // Each pass decodes 50 * 2 = 100 times. With the cache the file and the text are compiled
        // once each, which makes 2; without it, each decoding compiles again, which makes 100.
        EXPECT_EQ(ProtobufWrapper::compilationCount() - before, cache ? 2 : 100) << cache;
    }
    // The loop ends with the cache off. It must be on here, or the changed file would be compiled
    // again anyway and the check would prove nothing; it also leaves the setting on for later
    // tests.
    ProtobufWrapper::setCacheEnabled(true);
    // Same path and same message bytes, but field 2 is now called z. A stale description would
    // still print "y: 4".
    write(QStringLiteral("point.proto"), "syntax = \"proto3\";\nmessage Point { int32 x = 1; int32 z = 2; }\n");
    EXPECT_EQ(ProtobufWrapper::decodeMessageWithProtoFilePath(bytes.constData(), size_t(bytes.size()), path("point.proto"),
                                                              QStringLiteral("Point")),
              QStringLiteral("x: 3\nz: 4\n"));
}

// Random bytes through every decoder: text comes back, nothing crashes.
TEST_F(ObserverTest, RandomBytesNeverBreakTheDecoders)
{
    // The decoders log every failure; thousands of them would only fill the test's output.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(56);
    for (int k = 0; k < 3000; ++k) {
        // Lengths run from 0 to 63, so empty input is covered too. The bytes start uninitialized
        // because the loop below fills every one.
        QByteArray bytes(int(random.bounded(64)), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        // With a small first byte the decoders get past the first length or tag more often and
        // reach their deeper branches. An empty array has no first byte to set.
        if (k % 3 == 0 && !bytes.isEmpty())
            bytes[0] = char(random.bounded(8)); // plausible ZeroMQ frame lengths and protobuf tags
        // The results are dropped on purpose: the test passes when each call returns.
        ObserverController::_binaryDecoding(bytes);
        ObserverController::_textDecoding(bytes);
        ObserverController::_zmsgDecoding(bytes);
        ProtobufWrapper::decodeUnknownMessage(bytes.constData(), size_t(bytes.size()));
        // Line is the type with a submessage and a string, so random lengths also reach nested
        // parsing.
        ProtobufWrapper::decodeMessageWithProtoFilePath(bytes.constData(), size_t(bytes.size()), path("point.proto"),
                                                        QStringLiteral("Line"));
        // Bytes that are not valid UTF-8 turn into U+FFFD here, so the two string decoders receive
        // valid text that is rarely valid XML or JSON.
        ObserverController::stringDecoding(QString::fromUtf8(bytes), StringDecoderType::XML);
        ObserverController::stringDecoding(QString::fromUtf8(bytes), StringDecoderType::JSON);
    }
    // The handler belongs to the whole process; without this line later tests would log nothing.
    qInstallMessageHandler(previous);
}

// The observer's input taken away: the observer holds none and tells it, and a value that comes
// after finds nothing to read.
TEST_F(ObserverTest, ItsInputDestroyedIsForgotten)
{
    ObserverController* observer = place<ObserverController>(observerPlugin());
    ASSERT_TRUE(observer);
    // Must be connected before the input is deleted, since a spy counts only the signals sent
    // after its creation.
    QSignalSpy told(observer, &ObserverController::inputChanged);
    observer->deleteIO(observer->input());
    // The observer must give null and not a pointer to the deleted input.
    EXPECT_FALSE(observer->input());
    EXPECT_EQ(told.count(), 1);
    // Clearing has to work with no input to ask for a type or a link.
    observer->clearValue();
    EXPECT_FALSE(observer->hasValue());
}

TEST_F(ObserverTest, ValuesAndHistory)
{
    SystemViewToolInstance* instance = nullptr;
    // The instance is fetched as well because the saved settings are read from its data further
    // down.
    ObserverController* observer = place<ObserverController>(observerPlugin(), {}, &instance);
    ASSERT_TRUE(observer);
    EXPECT_EQ(observer->instanceSize(), QSizeF(250, 75));
    // The observer has no type of its own: it takes that of the linked output, and is unknown
    // until then.
    EXPECT_EQ(observer->valueType(), IOValueType::UNKNOWN);
    ProbeController* impulsions = probe(IOValueType::IMPULSION);
    link(impulsions, impulsions->out, observer, observer->input());
    EXPECT_EQ(observer->valueType(), IOValueType::IMPULSION);
    QStringList shown;
    for (int k = 0; k < 3; ++k) {
        impulsions->out->write();
        // An impulsion carries no value, so the current value counts them, while each history
        // entry just reads "Impulsion".
        shown << observer->currentValue()->value().toString();
    }
    EXPECT_EQ(shown, QStringList({"1 time", "2 times", "3 times"}));
    EXPECT_EQ(observer->history().size(), 3);
    EXPECT_EQ(observer->history().last()->value().toString(), QStringLiteral("Impulsion"));
    // Clearing also restarts the count, so the next impulsion is "1 time" and not "4 times".
    observer->clearValue();
    impulsions->out->write();
    EXPECT_EQ(observer->currentValue()->value().toString(), QStringLiteral("1 time"));

    // Linking another output replaces the link and clears value and history.
    ProbeController* strings = probe(IOValueType::STRING);
    // Goes through the document handler, not the fixture's link(), because this is the call
    // expected to replace the link already on the input.
    handler->createLink(strings->instance(), strings->out, observer->instance(), observer->input());
    ASSERT_EQ(view->getLinksForInstanceIO(observer->input()).size(), 1);
    EXPECT_EQ(observer->valueType(), IOValueType::STRING);
    EXPECT_TRUE(observer->history().isEmpty());
    EXPECT_EQ(observer->observedSourceIO(), strings->out);
    // One character above the display limit of 8192; the string of exactly 8192 further down must
    // come through whole.
    const QString long8193(8193, QLatin1Char('x'));
    strings->out->write(long8193);
    // The pointer is kept to the end of the test: new values, links and decoders update this same
    // object.
    CurrentObservedValue* current = observer->currentValue();
    EXPECT_TRUE(current->displayedValueIsTruncated().toBool());
    EXPECT_EQ(current->displayedValue().toString(), QString(8192, QLatin1Char('x')) + QChar(0x2026));
    EXPECT_EQ(current->tooltipPrefix(), QStringLiteral("8192 chars"));
    ObservedValue* entry = observer->history().last();
    // History entries are cut shorter than the current value: 4096 characters are kept and 512
    // displayed, each followed by an ellipsis.
    EXPECT_EQ(entry->value().toString(), QString(4096, QLatin1Char('x')) + QChar(0x2026));
    EXPECT_EQ(entry->displayedValue().toString(), QString(512, QLatin1Char('x')) + QChar(0x2026));
    strings->out->write(QString(8192, QLatin1Char('y')));
    EXPECT_FALSE(current->displayedValueIsTruncated().toBool());
    EXPECT_TRUE(current->tooltipPrefix().isEmpty());

    // The JSON decoder re-indents the current value only; changing it renders again, with no entry.
    UndoRedo* stack = UndoRedo::instance();
    // Taken after the link changes, so that the check below sees the decoder's step alone.
    const int steps = stack->count();
    strings->out->write(QStringLiteral("{\"a\":  1}"));
    // Time and number of entries are noted before the decoder changes, to tell rendering an old
    // value again from receiving a new one.
    const QString time = current->time();
    const qsizetype entries = observer->history().size();
    observer->updateSelectedStringDecoderType(StringDecoderType::JSON);
    EXPECT_EQ(current->value().toString(), QStringLiteral("{\n    \"a\": 1\n}\n"));
    // The entry has one space after the colon where the value had two, and the JSON decoder leaves
    // it alone.
    EXPECT_EQ(observer->history().last()->value().toString(), QStringLiteral("{\"a\": 1}"));
    EXPECT_EQ(observer->history().size(), entries);
    EXPECT_EQ(current->time(), time);
    EXPECT_EQ(stack->count(), steps + 1);
    // One undo brings back both the decoder and the text as received, double space included, so
    // the raw value must outlive its decoded form.
    stack->undo();
    EXPECT_EQ(current->selectedStringDecoderType(), StringDecoderType::PLAIN_TEXT);
    EXPECT_EQ(current->value().toString(), QStringLiteral("{\"a\":  1}"));
    observer->updateMostRecentFirst(false);
    EXPECT_FALSE(observer->mostRecentFirst());
    stack->undo();
    EXPECT_TRUE(observer->mostRecentFirst());
    // Undo has to reach the instance's saved data as well, or the document would be saved with the
    // JSON decoder.
    EXPECT_EQ(instance->data().value(QStringLiteral("string_decoder")).toString(), QStringLiteral("PLAIN_TEXT"));

    // Unlinked after values: value and history stay.
    view->deleteLink(view->getLinksForInstanceIO(observer->input()).value(0));
    // Replacing the link above cleared everything; merely removing it clears nothing except the
    // observed source.
    EXPECT_TRUE(observer->hasValue());
    EXPECT_EQ(observer->history().size(), entries);
    EXPECT_FALSE(observer->observedSourceIO());

    // DATA values, null and empty.
    ProbeController* data = probe(IOValueType::DATA);
    link(data, data->out, observer, observer->input());
    data->out->write(QByteArray(""));
    EXPECT_EQ(current->value().toString(), QString());
    EXPECT_FALSE(current->hasTooltipPrefix());
    observer->updateSelectedDataDecoderType(DataDecoderType::TEXT);
    data->out->write(QByteArray("  text  "));
    EXPECT_EQ(current->value().toString(), QStringLiteral("  text  "));
    // The history entry loses the outer spaces that the current value keeps. The tooltip counts
    // the bytes received: 2 + 4 + 2 = 8.
    EXPECT_EQ(observer->history().last()->value().toString(), QStringLiteral("text"));
    EXPECT_EQ(current->tooltipPrefix(), QStringLiteral("8 bytes"));
}

TEST_F(ObserverTest, HistoryLimits)
{
    ObserverController* observer = place<ObserverController>(observerPlugin());
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    // Writes "0" to "15000", one value more than the history holds, so the oldest, "0", is dropped
    // and "1" becomes the first.
    for (int k = 0; k < 15001; ++k)
        source->out->write(QString::number(k));
    EXPECT_EQ(observer->history().size(), 15000);
    EXPECT_EQ(observer->history().first()->value().toString(), QStringLiteral("1"));
    EXPECT_EQ(observer->history().last()->value().toString(), QStringLiteral("15000"));
    observer->clearHistory();
    EXPECT_EQ(observer->currentHistoryLength(), 0);
    // A second limit counts characters. 256 entries of 4096 make 1048576 characters; the 257th
    // pushes out the first, filled with 'a', so the oldest left is filled with 'b'.
    for (int k = 0; k < 257; ++k) {
        source->out->write(QString(4096, QChar('a' + k % 26)));
        // Checked after each write, so the length may not exceed the limit even for a moment
        // between two values.
        EXPECT_LE(observer->currentHistoryLength(), ObserverController::HISTORY_MAXIMUM_CHARACTERS);
    }
    EXPECT_EQ(observer->history().size(), 256);
    EXPECT_EQ(observer->history().first()->value().toString().at(0), QChar('b'));
}

// The CSV of the history: quotes doubled, line breaks kept inside quotes, read back by Python's
// CSV reader; a file that cannot be written is reported and leaves nothing.
TEST_F(ObserverTest, HistoryCsvReadsBack)
{
    ObserverController* observer = place<ObserverController>(observerPlugin());
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::DATA);
    link(source, source->out, observer, observer->input());
    // Set before the first write, so that the entries hold readable text to compare with the
    // values.
    observer->updateSelectedDataDecoderType(DataDecoderType::TEXT);
    // Each value but the first brings one difficulty: quotes together with the separator, a line
    // break inside a field, and characters outside ASCII.
    const QStringList values = {QStringLiteral("plain"), QStringLiteral("say \"hi\"; twice"),
                                QStringLiteral("two\nlines"), QStringLiteral("é ü")};
    for (const QString& value : values)
        source->out->write(value.toUtf8());
    const QString csv = folder.filePath(QStringLiteral("history.csv"));
    QString error;
    ASSERT_TRUE(observer->writeHistory(csv, &error)) << error.toStdString();
    QProcess python;
    // The path travels as an argument, so it needs no quoting inside the script. newline='' leaves
    // line breaks to the CSV reader, and json.dumps escapes non-ASCII characters, so the output
    // does not depend on the console's encoding.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv,sys,json\n"
                                 "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline=''),delimiter=';',skipinitialspace=True))\n"
                                 "print(json.dumps(rows))"),
                  csv});
    // Also false when python3 cannot be started, so the test fails here and not on empty rows.
    ASSERT_TRUE(python.waitForFinished(20000));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // One header row and four values make 5. Stopping here keeps the indexes below in range.
    ASSERT_EQ(rows.size(), values.size() + 1);
    EXPECT_EQ(rows[0].toArray()[1].toString(), QStringLiteral("Value"));
    // Row 0 is the header, hence k + 1. Rows follow the order of writing, although the observer
    // shows the most recent first by default.
    for (qsizetype k = 0; k < values.size(); ++k)
        EXPECT_EQ(rows[k + 1].toArray()[1].toString(), values[k]);
    // The parts of the time are padded and joined by dots: 9, 5, 3 and 7 ms give 09.05.03.007.
    // Colons could not stand in a file name on Windows.
    EXPECT_EQ(observer->suggestedHistoryFileName(QTime(9, 5, 3, 7)), QStringLiteral("_out_export_09.05.03.007.csv"));

    // The parent folder does not exist, so the file cannot be opened for writing.
    const QString unwritable = folder.filePath(QStringLiteral("no-such-folder/history.csv"));
    EXPECT_FALSE(observer->writeHistory(unwritable, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(unwritable));
}
