/*
 * Exercises the shared helpers for file names, text decoding, bounded reads, file dialogs,
 * resource copies and string clean-up. Much of it is table driven: a loop runs each row through a
 * helper and prints the row's input or name when an expectation fails. File tests write their
 * fixtures into a QTemporaryDir through writeFile, and PieceDevice stands in for devices that
 * deliver data slowly or misreport their size. The dialog functions and the documents root are
 * state kept between calls, so the order of steps matters in the tests that touch them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>

#include "ZkQuickTestSupport.h"
#include "utils/ZkStringUtils.h"
#include "utils/ZkUtils.h"

namespace {

// Writes the low byte of each code unit first whatever the host's byte order: U+010D becomes 0D
// 01. The loop goes over code units, so a surrogate pair would come out as two units, as UTF-16
// needs.
QByteArray utf16le(const QString& text, bool withMark)
{
    QByteArray bytes = withMark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// A short write counts as failure too. The file is closed when the function returns, so the bytes
// are on disk before a test reads them, and earlier content of the same path is replaced.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Content handed out in pieces of at most `piece` bytes; sequential (no size), or random-access
// reporting `reportedSize` (a file that grows or shrinks while it is read tells a wrong size).
class PieceDevice : public QIODevice
{
public:
    PieceDevice(QByteArray content, qint64 piece, bool sequential, qint64 reportedSize)
        : _content(std::move(content)), _piece(piece), _sequential(sequential), _reportedSize(reportedSize)
    {
        // Unbuffered keeps QIODevice from reading ahead, so the sizes a reader sees are those
        // readData hands out.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return _sequential; }
    qint64 size() const override { return _sequential ? 0 : _reportedSize; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The smallest of request, piece and remainder wins, so _at never passes the end and the
        // count is never negative. With 1000 bytes in pieces of 7, a reader gets 142 full pieces,
        // then 6 bytes, then 0.
        const qint64 count = std::min({maxSize, _piece, qint64(_content.size()) - _at});
        std::copy_n(_content.constData() + _at, count, data);
        _at += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray _content;
    qint64 _piece;
    bool _sequential;
    qint64 _reportedSize;
    // Read position, moved by readData and not by seek(), so the device is meant to be read once
    // from the front.
    qint64 _at = 0;
};

} // namespace

TEST(Utils, SanitizeFileAndFolderNames)
{
    struct Case {
        QString name;
        QString replacement;
        bool truncate;
        QString expected;
    };
    // 295 characters here; the rows add the five of ".json" to reach 300.
    const QString base300 = QString(295, QLatin1Char('n'));
    const QString longExtension = QString(287, QLatin1Char('m')) + QStringLiteral(".abcdefghijkl"); // 300, extension 13
    // The only dot comes first, so the row expects no extension to be kept and a plain cut at 255.
    const QString leadingDot = QStringLiteral(".") + QString(299, QLatin1Char('h'));
    const QString exactly255 = QString(250, QLatin1Char('e')) + QStringLiteral(".json");
    // Truncation keeps a short extension and shortens the stem: 295 + 5 characters become 250 + 5.
    // The 13-character extension is not kept, so that name is cut plainly at 255. Device names are
    // matched in either case but as the whole name, which is why "Aux.txt" passes unchanged.
    const Case cases[] = {
        {"  a<b>c.  ", "_", false, "a_b_c"},
        {"<>:\"/\\|?*", "", false, "untitled"},
        {" . . ", "_", false, "untitled"},
        {"..", "_", false, "untitled"},
        {"aux", "_", false, "aux_"},
        {"LPT1", "_", false, "LPT1_"},
        {"Aux.txt", "_", false, "Aux.txt"},
        {"name. .", "_", false, "name."}, // one pass of dot removal and trimming
        {QStringLiteral("a\tb\x01" "c"), "-", false, "a-b-c"},
        {"a:b", "__", false, "a__b"},
        {QStringLiteral("e\u0301"), "_", false, QStringLiteral("\u00e9")}, // composed first
        {base300 + ".json", "_", true, QString(250, QLatin1Char('n')) + ".json"},
        {longExtension, "_", true, longExtension.left(255)},
        {leadingDot, "_", true, leadingDot.left(255)},
        {exactly255, "_", true, exactly255},
        {base300 + ".json", "_", false, base300 + ".json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZkUtils::sanitizeFilenameForCrossPlatform(c.name, c.replacement, c.truncate), c.expected) << c.name.toStdString();
    }
    // A directory name has no extension to save, so the cut at 255 takes ".json" away with the
    // last 40 letters of the stem.
    EXPECT_EQ(ZkUtils::sanitizeDirectoryNameForCrossPlatform(base300 + ".json", "_", true), (base300 + ".json").left(255));
    EXPECT_EQ(ZkUtils::sanitizeDirectoryNameForCrossPlatform(base300 + ".json", "_", false).size(), 300);
    EXPECT_EQ(ZkUtils::sanitizeDirectoryNameForCrossPlatform("con", "_", true), "con_");
}

TEST(Utils, DecodesDataOfUndeclaredEncoding)
{
    // The last two characters do not exist in Latin-1, so a wrong fallback to it cannot produce
    // the expected bytes.
    const QString text = QStringLiteral("h\u00e9llo \u010d\u20ac");
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray expected;
        bool ok;
    };
    // Undecodable input is not an error: it falls back to Latin-1, where each byte is one
    // character, and ok stays true. For the lone surrogate, FF FE 00 D8 turns into C3 BF, C3 BE,
    // 00 and C3 98, seven bytes. Its length is passed explicitly because a zero byte would end the
    // literal early.
    const Case cases[] = {
        {"empty", QByteArray(), QByteArray(), true},
        {"latin-1", QByteArray("\xE9t\xE9"), QByteArray("\xC3\xA9t\xC3\xA9"), true},
        {"utf-16le with mark", utf16le(text, true), text.toUtf8(), true},
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBFok"), QByteArray("ok"), true},
        {"utf-8 unchanged", text.toUtf8(), text.toUtf8(), true},
        // A UTF-16 mark followed by an odd byte count: read as Latin-1 instead.
        {"broken utf-16", QByteArray("\xFF\xFE" "a", 3), QByteArray("\xC3\xBF\xC3\xBE" "a"), true},
        {"lone surrogate", QByteArray("\xFF\xFE\x00\xD8", 4), QByteArray("\xC3\xBF\xC3\xBE\x00\xC3\x98", 7), true},
        {"truncated utf-8", QByteArray("ab\xC3"), QByteArray("ab\xC3\x83"), true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that never sets it fails the
        // check.
        bool ok = !c.ok;
        QString error;
        EXPECT_EQ(ZkUtils::getContentOfUnsafeDataAsUTF8(c.data, &ok, &error), c.expected) << c.name;
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_TRUE(error.isEmpty()) << c.name;
    }
    // Both out parameters are optional.
    EXPECT_EQ(ZkUtils::getContentOfUnsafeDataAsUTF8("abc", nullptr, nullptr), QByteArray("abc"));
}

TEST(Utils, ReadsFilesOfUndeclaredEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // U+010D holds a 0x0D byte in UTF-16: it must survive, while CR LF line ends become LF.
    const QString text = QStringLiteral("\u010d line\r\nnext");
    // The first character is stored as 0D 01 and the line end as 0D 00 0A 00, so line ends can be
    // converted only after decoding, not on the raw bytes.
    const QString utf16Path = dir.filePath("utf16.txt");
    ASSERT_TRUE(writeFile(utf16Path, utf16le(text, true)));
    bool ok = false;
    EXPECT_EQ(ZkUtils::getContentOfUnsafeFileAsUTF8(utf16Path, &ok, nullptr), QStringLiteral("\u010d line\nnext").toUtf8());
    EXPECT_TRUE(ok);

    const QString latinPath = dir.filePath("latin.txt");
    ASSERT_TRUE(writeFile(latinPath, QByteArray("caf\xE9\r\n")));
    EXPECT_EQ(ZkUtils::getContentOfUnsafeFileAsUTF8(latinPath, &ok, nullptr), QByteArray("caf\xC3\xA9\n"));

    // An open file is read from its position and stays open.
    QFile open(latinPath);
    ASSERT_TRUE(open.open(QIODevice::ReadOnly));
    // Skips "ca". Unlike the overload that takes a path, this one leaves CR LF as it is.
    open.seek(2);
    EXPECT_EQ(ZkUtils::getContentOfUnsafeFileAsUTF8(open, &ok, nullptr), QByteArray("f\xC3\xA9\r\n"));
    EXPECT_TRUE(open.isOpen());

    QString error;
    // Reset to true so that the false below must come from this call.
    ok = true;
    EXPECT_TRUE(ZkUtils::getContentOfUnsafeFileAsUTF8(dir.filePath("missing.txt"), &ok, &error).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
}

// A device's content is read whole up to the bound and refused past it, whatever its kind and
// the size it reports, without a buffer of the bound's size for a small content.
TEST(Utils, ReadsDevicesUpToABound)
{
    constexpr qint64 bound = 200 * 1024;
    // Far larger than the contents read under it, so a buffer allocated at the bound's size would
    // show in the capacity check.
    constexpr qint64 large = qint64(256) * 1024 * 1024;
    QByteArray pattern(bound + 7, Qt::Uninitialized);
    // The period of 23 divides none of the piece sizes, so a dropped or repeated piece shifts the
    // letters and breaks the comparison.
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = char('a' + i % 23);
    enum class Kind { Sequential, TrueSize, SmallerSize, LargerSize };
    const struct {
        const char* name;
        Kind kind;
        qint64 length;
        qint64 bound;
        qint64 piece;
    } cases[] = {
        {"empty sequential", Kind::Sequential, 0, bound, 4096},
        {"small sequential in pieces", Kind::Sequential, 1000, large, 7},
        {"sequential past the first chunk", Kind::Sequential, bound - 5, bound, 4096},
        {"sequential filling the bound", Kind::Sequential, bound, bound, 65536},
        {"sequential one byte over", Kind::Sequential, bound + 1, bound, 65536},
        {"sequential far over", Kind::Sequential, bound + 7, bound, 3},
        {"small file under a large bound", Kind::TrueSize, 1000, large, 1 << 20},
        {"file filling the bound", Kind::TrueSize, bound, bound, 1 << 20},
        {"file over the bound", Kind::TrueSize, bound + 1, bound, 1 << 20},
        {"file grown since its size was told", Kind::SmallerSize, bound - 3, bound, 1000},
        {"file grown over the bound", Kind::SmallerSize, bound + 2, bound, 1000},
        {"file shrunk since its size was told", Kind::LargerSize, 5000, bound, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray content = pattern.left(c.length);
        // A grown file reports half its length and a shrunk one double: 5000 bytes are announced
        // as 10000. The reader has to take the size as a hint and go by what it actually receives.
        const qint64 reported = c.kind == Kind::SmallerSize ? c.length / 2
                                : c.kind == Kind::LargerSize ? c.length * 2
                                                             : c.length;
        PieceDevice device(content, c.piece, c.kind == Kind::Sequential, reported);
        bool over = !(c.length > c.bound);
        const QByteArray bytes = ZkUtils::readBounded(device, c.bound, &over);
        EXPECT_EQ(over, c.length > c.bound);
        // Past the bound the result is empty, not a cut-off prefix: 204800 bytes come back whole,
        // 204801 give nothing.
        if (c.length > c.bound) {
            EXPECT_TRUE(bytes.isEmpty());
        } else {
            EXPECT_EQ(bytes, content);
            // Leaves room for growth by doubling and for a 64 KiB first chunk. For 1000 bytes the
            // limit is 65537, however large the bound is.
            EXPECT_LE(bytes.capacity(), std::max<qsizetype>(2 * content.size(), 64 * 1024) + 1);
        }
    }

    // A file is read from its position; one of the bound's size exactly is whole.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("bytes.bin"));
    ASSERT_TRUE(writeFile(file.fileName(), pattern));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file has bound + 7 bytes, so from offset 7 exactly the bound remains, and from offset 6
    // one byte too many. The second seek is needed because the first read moved the position.
    ASSERT_TRUE(file.seek(7));
    bool over = true;
    EXPECT_EQ(ZkUtils::readBounded(file, bound, &over), pattern.mid(7));
    EXPECT_FALSE(over);
    ASSERT_TRUE(file.seek(6));
    EXPECT_TRUE(ZkUtils::readBounded(file, bound, &over).isEmpty());
    EXPECT_TRUE(over);
}

TEST(Utils, LoadFileContentRunsCallbackAfterReading)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    // The leading zero byte shows that content is carried by length, not as a C string.
    ASSERT_TRUE(writeFile(path, QByteArray("\x00\x01payload", 9)));

    struct Call {
        bool ok;
        QByteArray content;
        QString path;
    };
    QList<Call> calls;
    // Calls pile up in one list, so each step below expects exactly one entry more than the step
    // before.
    auto callback = [&calls](const bool& ok, const QByteArray& content, const QString& filePath) { calls.append({ok, content, filePath}); };

    // Cancelled: called at once, before loadFileContent returns.
    ZkUtils::setOpenFileDialog([](const QString&, const QString&, const QString&) { return QString(); });
    ZkUtils::loadFileContent("*.bin", callback);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_FALSE(calls[0].ok);
    EXPECT_TRUE(calls[0].path.isEmpty());

    QString chosen = path;
    QString seenCaption;
    // Captures by reference, so assigning to chosen later changes the dialog's answer without
    // installing it again. The stored function refers to locals of this test and must be replaced
    // before they go away.
    ZkUtils::setOpenFileDialog([&](const QString& caption, const QString&, const QString&) {
        seenCaption = caption;
        return chosen;
    });
    ZkUtils::loadFileContent("*.bin", callback, "Open");
    EXPECT_EQ(seenCaption, "Open");
    // The result arrives through the event loop, which qWaitFor keeps running. The size is
    // asserted afterwards because indexing a shorter list would be invalid.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, 2000));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[1].ok);
    EXPECT_EQ(calls[1].content, QByteArray("\x00\x01payload", 9));
    EXPECT_EQ(calls[1].path, path);

    // A failed read still reports the chosen path; an empty path is what marks a cancelled
    // request.
    chosen = dir.filePath("vanished.bin");
    ZkUtils::loadFileContent("*.bin", callback);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 3; }, 2000));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_FALSE(calls[2].ok);
    EXPECT_EQ(calls[2].path, chosen);

    // Saving writes UTF-8 text on the thread pool.
    const QString target = dir.filePath("saved.txt");
    ZkUtils::setSaveFileDialog([&](const QString&, const QString& start, const QString&) {
        EXPECT_EQ(start, "proposed.txt");
        return target;
    });
    ZkUtils::saveTextToFile(QStringLiteral("\u00e9t\u00e9"), "proposed.txt");
    // Saving has no callback, so the file size is polled: three characters take 2 + 1 + 2 bytes. A
    // new QFileInfo on each round avoids its cached size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).size() == 5; }, 2000));

    // An empty function brings Qt Widgets' dialogs back, which a QGuiApplication cannot show:
    // a warning, and the request counts as cancelled.
    ZkUtils::setOpenFileDialog({});
    ZkUtils::setSaveFileDialog({});
    ZkLogCapture log;
    ZkUtils::loadFileContent("*.bin", callback);
    ASSERT_EQ(calls.size(), 4);
    EXPECT_FALSE(calls[3].ok);
    EXPECT_TRUE(calls[3].path.isEmpty());
    ZkUtils::saveTextToFile(QStringLiteral("x"), dir.filePath("never.txt"));
    // One warning from the load and one from the save.
    EXPECT_EQ(log.count("ZkUtils warning: no file dialog without a QApplication", "zkquick.general"), 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("never.txt")));
}

TEST(Utils, DumpsResourcesOnlyOnce)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    ASSERT_TRUE(QDir().mkpath(source + "/sub"));
    ASSERT_TRUE(writeFile(source + "/a.txt", "A"));
    ASSERT_TRUE(writeFile(source + "/b.txt", "B"));
    // A copy that took over these permissions would be read-only; the check further down requires
    // the target to be writable.
    ASSERT_TRUE(QFile::setPermissions(source + "/a.txt", QFileDevice::ReadOwner));
    const QString target = dir.filePath("deep/target");

    EXPECT_TRUE(ZkUtils::dumpAppResourcesDirIfNeeded(source, target));
    // Directories are in the filter on purpose: the list shows that "sub" was not copied. The
    // missing parent "deep" was created on the way.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"a.txt", "b.txt"}));
    EXPECT_TRUE(QFileInfo(target + "/a.txt").isWritable());

    // Existing files are never overwritten.
    ASSERT_TRUE(writeFile(target + "/b.txt", "changed"));
    EXPECT_TRUE(ZkUtils::dumpAppResourcesDirIfNeeded(source, target));
    QFile b(target + "/b.txt");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("changed"));

    // An empty target or a missing source directory counts as nothing to do and succeeds, whereas
    // the single-file function below fails on an empty or missing source.
    EXPECT_TRUE(ZkUtils::dumpAppResourcesDirIfNeeded(source, QString()));
    EXPECT_TRUE(ZkUtils::dumpAppResourcesDirIfNeeded(dir.filePath("none"), target));

    ZkLogCapture log;
    const QString single = dir.filePath("one/two/copy.txt");
    EXPECT_TRUE(ZkUtils::dumpEmbeddedResourceFileIfNeeded(source + "/a.txt", single));
    EXPECT_TRUE(QFileInfo(single).isWritable());
    EXPECT_TRUE(ZkUtils::dumpEmbeddedResourceFileIfNeeded(source + "/b.txt", single)); // exists: kept
    EXPECT_FALSE(ZkUtils::dumpEmbeddedResourceFileIfNeeded(QString(), single));
    EXPECT_TRUE(log.entries().isEmpty());
    // The target already exists here, yet the call fails: a missing source is reported even when
    // there would be nothing to copy.
    EXPECT_FALSE(ZkUtils::dumpEmbeddedResourceFileIfNeeded(source + "/missing.txt", single));
    EXPECT_EQ(log.count({"dumpEmbeddedResourceFileIfNeeded", "warning: embedded file", "does not exist"}, "zkquick.general"), 1);
}

TEST(Utils, RootFolderIsFixedByTheFirstCall)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables must point into the temporary folder before the first root request, since
    // that answer is kept for the process. An earlier call elsewhere in the same process would fix
    // another root and fail this test. The empty config folder leaves Qt its default of Documents
    // under HOME.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());

    const QString first = ZkUtils::getRootPathInDocuments("First");
    const QString second = ZkUtils::getRootPathInDocuments("Second");
    const QString sub = ZkUtils::getSubDirectoryPathInDocuments("logs");

    qputenv("HOME", oldHome);
    // A null value means the variable was not set, so it is removed again rather than left as an
    // empty string.
    if (oldConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    EXPECT_EQ(first, home.filePath("Documents/First"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(sub, first + "/logs");
    // Asking for the path also creates the folder.
    EXPECT_TRUE(QFileInfo(sub).isDir());
    EXPECT_EQ(ZkUtils::instance()->urlToLocalFile(QUrl::fromLocalFile("/tmp/x y")), "/tmp/x y");
    EXPECT_EQ(ZkUtils::instance()->urlToLocalFile(QUrl("https://example.invalid/x")), QString());
}

TEST(StringUtils, UnaccentAndUncamelize)
{
    ZkStringUtils* s = ZkStringUtils::instance();
    struct Case {
        QString input;
        QString expected;
    };
    // Characters are decomposed by compatibility, so ligatures and superscripts fall apart into
    // plain ones, and then nonspacing and spacing marks are dropped.
    const Case unaccented[] = {
        {QStringLiteral("\u00e9\u00fc\u00e7"), "euc"},
        {QStringLiteral("\ufb01"), "fi"},
        {QStringLiteral("x\u00b2"), "x2"},
        {QStringLiteral("a\u20dd"), QStringLiteral("a\u20dd")}, // enclosing mark stays
        {QStringLiteral("\u0915\u093e"), QStringLiteral("\u0915")}, // spacing combining mark goes
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : unaccented) {
        EXPECT_EQ(s->unaccent(c.input), c.expected) << c.input.toStdString();
    }
    // A space goes before a capital that follows a lower-case letter, and before the last capital
    // of a run, which starts the next word: "XMLParser" splits before "P", and "ABC" before "C".
    // An existing space is not doubled, a leading one is lost and trailing ones stay. The last row
    // shows that capitals outside ASCII count too.
    const Case uncamelized[] = {
        {"helloWorld", "hello World"},
        {"XMLParser", "XML Parser"},
        {"getX", "get X"},
        {"ABC", "AB C"},
        {"x", "x"},
        {"", ""},
        {" Hello", "Hello"},
        {"hello World", "hello World"},
        {"fooBar  ", "foo Bar  "},
        {"no boundary here", "no boundary here"},
        {QStringLiteral("caf\u00c9tude"), QStringLiteral("caf \u00c9tude")},
    };
    for (const Case& c : uncamelized) {
        EXPECT_EQ(s->uncamelize(c.input), c.expected) << c.input.toStdString();
    }
}
