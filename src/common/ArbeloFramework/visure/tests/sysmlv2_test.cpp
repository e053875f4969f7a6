// The SysML v2 import: the real converter on small SysML files, and stub converters (shell
// scripts) that warn, crash, hang, write nothing or flood their output.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "visure/sysmlv2.h"
#include "visure_test_support.h"

namespace {

// Gives the path back, or an empty string when the file cannot be opened. Execute permission is
// added for the owner after closing.
QString writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

QStringList conversionFolders()
{
    // The pattern has to follow the QTemporaryDir template of convertSysMLV2ToArbelo(), or
    // leftover folders would go unnoticed.
    return QDir(QDir::tempPath()).entryList({"arbelo-sysml-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

TEST(SysMLV2Import, WhatCanBeOpened)
{
    QTemporaryDir folder;
    // The stub does nothing, as being a regular file is all that hasExecutable() asks for.
    const QString stub = writeFile(folder.filePath("converter"), "#!/bin/sh\n", true);
    const QString file = writeFile(folder.filePath("model.SysMl"), "package P;");
    const QString other = writeFile(folder.filePath("model.txt"), "package P;");
    QDir(folder.path()).mkdir("folder.sysml");
    SysMLV2 present(stub, nullptr);
    SysMLV2 missing(folder.filePath("no-converter"), nullptr);
    EXPECT_TRUE(present.hasExecutable());
    EXPECT_FALSE(missing.hasExecutable());
    // The extension is compared as a whole without regard to case, so ".sysml" with its dot does
    // not match.
    const std::pair<QString, bool> extensions[] = {{"sysml", true}, {"SYSML", true}, {"SysMl", true},
                                                   {".sysml", false}, {"txt", false}, {"", false}};
    for (const auto& [extension, expected] : extensions) {
        EXPECT_EQ(present.canOpenFileExension(extension), expected) << extension.toStdString();
        EXPECT_FALSE(missing.canOpenFileExension(extension));
    }
    // Past the first, each address fails a different check of canOpenUrl(): extension, regular
    // file, existence, local file.
    const std::pair<QUrl, bool> urls[] = {
        {QUrl::fromLocalFile(file), true},
        {QUrl::fromLocalFile(other), false},
        {QUrl::fromLocalFile(folder.filePath("folder.sysml")), false},
        {QUrl::fromLocalFile(folder.filePath("absent.sysml")), false},
        {QUrl("https://example.org/model.sysml"), false},
    };
    for (const auto& [url, expected] : urls) {
        EXPECT_EQ(present.canOpenUrl(url), expected) << url.toString().toStdString();
        EXPECT_FALSE(missing.canOpenUrl(url));
    }
    bool ok = true;
    QString message;
    // The input has to exist here, since convertSysMLV2ToArbelo() checks it before the converter
    // and would otherwise report the file instead.
    EXPECT_TRUE(missing.convertSysMLV2ToArbelo(file, &ok, &message).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "OmbSysML is missing");
    EXPECT_TRUE(present.convertSysMLV2ToArbelo(folder.filePath("absent.sysml"), &ok, &message).isEmpty());
    EXPECT_EQ(message, "File '" + folder.filePath("absent.sysml") + "' does not exist");

    // QML reads whether the converter is there as a constant of the importer.
    const QMetaProperty property =
        SysMLV2::staticMetaObject.property(SysMLV2::staticMetaObject.indexOfProperty("hasExecutable"));
    EXPECT_TRUE(property.isConstant());
    EXPECT_FALSE(property.isWritable());
    EXPECT_FALSE(property.hasNotifySignal());
    // A converter installed after construction is not seen.
    QFile::copy(stub, folder.filePath("no-converter"));
    EXPECT_FALSE(missing.hasExecutable());
    EXPECT_FALSE(missing.canOpenUrl(QUrl::fromLocalFile(file)));
}

TEST(SysMLV2Import, ConverterEnvironmentVariable)
{
    QTemporaryDir folder;
    const QString stub = writeFile(folder.filePath("converter"), "#!/bin/sh\n", true);
    // An existing path is taken over, a missing one is warned about, and an empty value counts as
    // not set, without a warning.
    const std::pair<QByteArray, QString> cases[] = {
        {stub.toLocal8Bit(), stub},
        {folder.filePath("missing").toLocal8Bit(), QString()}, // warned, the default stays
        {QByteArray(), QString()},
    };
    for (const auto& [value, expected] : cases) {
        qputenv("ARBELO_OMBSYML", value);
        // The capture has to stand before the importer, whose constructor writes the warning.
        LogCapture log;
        SysMLV2 importer;
        // Where the default lies depends on the folder of the test program, and it may be empty,
        // so the test can just rule out the stub.
        if (!expected.isEmpty())
            EXPECT_EQ(importer.converterPath(), expected);
        else
            EXPECT_NE(importer.converterPath(), stub);
        const QString warning = "Environment variable ARBELO_OMBSYML is set but '" + QString::fromLocal8Bit(value)
                                + "' does not exist";
        // The second value alone ends in "missing", so this expects the warning there and its
        // absence for the other two.
        EXPECT_EQ(log.lines().contains(warning), value.endsWith("missing")) << log.all().toStdString();
        EXPECT_EQ(log.all().contains("does not exist"), value.endsWith("missing"));
    }
    qunsetenv("ARBELO_OMBSYML");
}

TEST(SysMLV2Import, CollectedText)
{
    // Three fields are too few for a log line, the agent name is matched with its case, and in a
    // chunk of two lines the first header alone is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"ombSysML;WARNING;convert;a message; with a semicolon", "a message; with a semicolon"},
        {"ombSysML;INFO;main", "ombSysML;INFO;main"},
        {"OMBSYML;INFO;main;text", "OMBSYML;INFO;main;text"},
        {"ombSysML;INFO;f;first\nombSysML;INFO;f;second", "first\nombSysML;INFO;f;second"},
        {"plain text", "plain text"},
    };
    for (const auto& [chunk, expected] : cases)
        EXPECT_EQ(SysMLV2::collectedText(chunk), expected) << chunk;
}

TEST(SysMLV2Import, StubConverters)
{
    // The converter is called with --in, input, --out, output, which puts the two paths at $2 and
    // $4.
    struct Case
    {
        const char* label;
        const char* script; // $2: input, $4: output
        bool ok;
        QByteArray content;
        QStringList messageParts; // empty with ok: message untouched
        QStringList warnings = {}; // the converter's WARNING and ERROR lines, as the user is told them
    };
    // Exit code 3 still succeeds, because a normal end and an existing file are what count; the
    // crash stub sends itself a signal to end abnormally. The hang stub uses exec so that the kill
    // reaches sleep itself and no child is left behind. The output file is created beforehand, so
    // the stub without output has to remove it. The flood of 3000000 characters passes the
    // OUTPUT_LIMIT of 262144, and the large document of 1500000 bytes passes the 1048576 set
    // below. The unended warning is picked up by the closing calls of _collectWarnings().
    const Case cases[] = {
        {"warns and converts",
         "echo \"ombSysML;WARNING;convert;careful; really\"\nstat -c 'mode %a' \"$(dirname \"$4\")\"\n"
         "printf '{\"converted\":true}' > \"$4\"\n",
         true, "{\"converted\":true}", {"careful; really", "mode 700"}, {"careful; really"}},
        {"warns on standard error among its trace",
         "echo 'ombSysML;INFO;main;visiting'\n"
         "echo \"ombSysML;WARNING;connect;line 3: connection 'c' names no instance 'head.camera': dropped\" >&2\n"
         "echo 'ombSysML;ERROR;convert;line 9: broken' >&2\nprintf 'ombSysML;WARNING;main;last, unended' >&2\n"
         "printf '{}' > \"$4\"\n",
         true, "{}", {"visiting"},
         {"line 3: connection 'c' names no instance 'head.camera': dropped", "line 9: broken", "last, unended"}},
        {"silent", "printf '{}' > \"$4\"\n", true, "{}", {}},
        {"empty output", ": > \"$4\"\n", true, "", {}},
        {"non-zero exit with output", "printf '{}' > \"$4\"\nexit 3\n", true, "{}", {}},
        {"crash", "echo boom >&2\nkill -SEGV $$\n", false, "", {"boom", "ombSysML terminated abnormally."}},
        {"hang", "exec sleep 30\n", false, "", {"did not end within 0.5 s and was stopped"}},
        {"no output", "rm -f \"$4\"\necho 'ombSysML;ERROR;main;cannot convert'\nexit 1\n", false, "",
         {"cannot convert", "does not exist"}, {"cannot convert"}},
        {"flood", "head -c 3000000 /dev/zero | tr '\\0' x\nprintf '{}' > \"$4\"\n", true, "{}",
         {"further output of ombSysML left out"}},
        {"too large a document", "head -c 1500000 /dev/zero | tr '\\0' ' ' > \"$4\"\n", false, "",
         {"larger than 1 MiB"}},
    };
    QTemporaryDir folder;
    const QString input = writeFile(folder.filePath("model.sysml"), "package P;");
    // The conversions of tests running beside this one leave their folders in the shared
    // temporary folder while they run: this test's conversions get a temporary folder of their own.
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // An unset variable and an empty one both read as empty, so this flag tells which of them to
    // restore.
    const bool hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    // Runs however the test is left, so also when an ASSERT below returns early.
    const auto restoreTmpDir = qScopeGuard([&] {
        if (hadTmpDir)
            qputenv("TMPDIR", tmpDir);
        else
            qunsetenv("TMPDIR");
    });
    // Conversions take their folder from QDir::tempPath(); unless it follows TMPDIR, the leftover
    // check would look at the shared folder.
    ASSERT_EQ(QDir::tempPath(), QDir(temporary.path()).absolutePath());
    const QStringList foldersBefore = conversionFolders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString stub =
            writeFile(folder.filePath(QString("stub-%1").arg(qHash(QByteArray(c.label)))),
                      QByteArray("#!/bin/sh\n") + c.script, true);
        SysMLV2 importer(stub, nullptr);
        // 500 ms cuts short the sleep of 30 s and shows up in the message as "0.5 s".
        importer.setTimeLimitMs(500);
        importer.setMaxDocumentBytes(1024 * 1024);
        // Starts as the opposite of the expected value, so that a call that leaves ok unwritten is
        // noticed.
        bool ok = !c.ok;
        QString message = "untouched";
        QElapsedTimer timer;
        timer.start();
        const QByteArray content = importer.convertSysMLV2ToArbelo(input, &ok, &message);
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(content, c.content);
        if (c.ok && c.messageParts.isEmpty()) {
            EXPECT_EQ(message, "untouched");
        }
        for (const QString& part : c.messageParts)
            EXPECT_TRUE(message.contains(part)) << message.left(300).toStdString();
        // The 1000 leaves room for the cut-off note, error texts and separators beyond the
        // collected output.
        EXPECT_LT(message.size(), SysMLV2::OUTPUT_LIMIT + 1000);
        // Read after the call, which has cleared the other collected data but keeps the warnings.
        EXPECT_EQ(importer.warnings(), c.warnings);
    }
    // Successes, failures and the timeout have run by now, and each must have removed its folder.
    EXPECT_EQ(conversionFolders(), foldersBefore);
}

TEST(SysMLV2Import, RealConverter)
{
    const QString converter = QStringLiteral(OMBSYML_PATH);
    if (converter.isEmpty())
        GTEST_SKIP() << "the SysML converter is not built";
    SysMLV2 importer(converter, nullptr);
    ASSERT_TRUE(importer.hasExecutable());
    for (const char* name : {"definitions.sysml", "connections.sysml", "attributes.sysml"}) {
        SCOPED_TRACE(name);
        bool ok = false;
        QString message;
        const QByteArray content =
            importer.convertSysMLV2ToArbelo(QStringLiteral(SYSML_FIXTURES "/") + name, &ok, &message);
        ASSERT_TRUE(ok) << message.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(content, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(document.object().contains("library")) << content.left(200).toStdString();
    }
    // A file the converter rejects: its words, then the missing output.
    QTemporaryDir folder;
    const QString broken = writeFile(folder.filePath("broken.sysml"), "package P { part def ; ;; }}}");
    bool ok = true;
    QString message;
    EXPECT_TRUE(importer.convertSysMLV2ToArbelo(broken, &ok, &message).isEmpty());
    EXPECT_FALSE(ok);
    // The output file was created before the start, so this message shows that it is gone after
    // the run.
    EXPECT_TRUE(message.contains("does not exist")) << message.toStdString();
}
