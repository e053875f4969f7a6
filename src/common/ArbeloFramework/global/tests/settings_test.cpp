// Settings store: defaults, value rules, change signals, recent files, installation identifier.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "global/arbelosettings.h"

namespace {
// A fresh settings object over the test program's store, as the first instance() builds it.
class FreshSettings : public ArbeloSettings
{
};

// Fixture that gives each test an empty store. The tests work through the shared instance and,
// where start-up matters, through extra FreshSettings objects that read the same store.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The instance outlives a single test, so values left by the previous one are removed
        // here. The sync brings the file in line, so that objects created later do not read old
        // entries.
        settings = ArbeloSettings::instance();
        settings->clear();
        settings->sync();
    }
    // Opening for writing is enough to create an empty file, and the QFile destructor closes it.
    // The file lives as long as the caller's temporary folder.
    static QString makeFile(const QTemporaryDir& dir, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    ArbeloSettings* settings = nullptr;
};
} // namespace

TEST_F(Settings, InstallationIdentifierIsCreatedKeptOrReplaced)
{
    {
        FreshSettings fresh;
        // Lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12, without braces.
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                        .match(fresh.arbeloUuid())
                        .hasMatch())
            << fresh.arbeloUuid().toStdString();
        const QString first = fresh.arbeloUuid();
        // Built while the first object still exists: the identifier must already be in the store
        // for the second one to find it instead of making its own.
        FreshSettings again;
        EXPECT_EQ(again.arbeloUuid(), first);
    }
    settings->setValue(ArbeloSettings::KEY_ARBELO_UUID, "abc");
    // Announced before the block that builds the object, because the message is logged while the
    // stored "abc" is being replaced.
    QTest::ignoreMessage(QtWarningMsg, "Invalid arbeloUuid 'abc'. We will generate a new one");
    {
        FreshSettings repaired;
        EXPECT_NE(repaired.arbeloUuid(), "abc");
        // 32 digits and 4 hyphens make 36 characters.
        EXPECT_EQ(repaired.arbeloUuid().size(), 36);
    }
    // A valid identifier is kept exactly as stored. Upper case is accepted and not rewritten in
    // lower case.
    settings->setValue(ArbeloSettings::KEY_ARBELO_UUID, "0F8FAD5B-D9CB-469F-A165-70867728950E");
    FreshSettings upper;
    EXPECT_EQ(upper.arbeloUuid(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
}

TEST_F(Settings, DefaultsOfAbsentKeys)
{
    // The store is empty here, so each getter has to supply its default without the key being
    // present.
    EXPECT_EQ(settings->networkPort(), 5670);
    EXPECT_EQ(settings->undoLimit(), 100);
    EXPECT_EQ(settings->theme(), ApplicationTheme::DARK);
    EXPECT_EQ(settings->startBehavior(), ApplicationStartBehavior::CONTINUE_LAST_SESSION);
    EXPECT_TRUE(settings->continueLastSessionOnStart());
    EXPECT_EQ(settings->screenshotMultiplicationFactor(), 1);
    EXPECT_EQ(settings->textRenderer(), TextRendererSetting::QT);
    EXPECT_EQ(settings->antialiasingSamples(), settings->defaultAntialiasingSamples());
    EXPECT_EQ(settings->lastImagesDirPathUsed(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    EXPECT_EQ(settings->lastExportDirPathUsed(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_TRUE(settings->lastSystemsDirPathUsed().isEmpty());
    EXPECT_TRUE(settings->recentFiles().isEmpty());
    EXPECT_FALSE(settings->isBrokerActivated());
}

TEST_F(Settings, SettersStoreChangedValuesOnlyAndSignalAfterwards)
{
    QSignalSpy themeSpy(settings, &ArbeloSettings::themeChanged);
    // DARK is already the value in effect by default, so nothing changes: the setter returns
    // false, writes no key and emits no signal.
    EXPECT_FALSE(settings->settheme(ApplicationTheme::DARK));
    EXPECT_FALSE(settings->contains(ArbeloSettings::KEY_THEME));
    EXPECT_EQ(themeSpy.count(), 0);
    EXPECT_TRUE(settings->settheme(ApplicationTheme::LIGHT));
    ASSERT_EQ(themeSpy.count(), 1);
    EXPECT_EQ(themeSpy.at(0).at(0).value<ApplicationTheme::Value>(), ApplicationTheme::LIGHT);
    // Read through a separate QSettings object, so the setter must have stored the value itself.
    // LIGHT is stored as 1.
    EXPECT_EQ(QSettings().value("general/theme").toInt(), 1); // on disk already

    QSignalSpy portSpy(settings, &ArbeloSettings::networkPortChanged);
    settings->setnetworkPort(5670);
    EXPECT_EQ(portSpy.count(), 0);
    settings->setnetworkPort(6000);
    EXPECT_EQ(portSpy.count(), 1);

    // setValue goes around the setter. With 3 stored, the 0 passed next is raised to 1, which
    // differs from 3, so the setter reports a change and stores 1 rather than 0.
    settings->setValue(ArbeloSettings::KEY_SCREENSHOT_MULTIPLICATION_FACTOR, 3);
    EXPECT_TRUE(settings->setscreenshotMultiplicationFactor(0));
    EXPECT_EQ(settings->value(ArbeloSettings::KEY_SCREENSHOT_MULTIPLICATION_FACTOR).toInt(), 1);
    // The lower bound holds on reading as well: -4 put straight into the store is returned as 1.
    settings->setValue(ArbeloSettings::KEY_SCREENSHOT_MULTIPLICATION_FACTOR, -4);
    EXPECT_EQ(settings->screenshotMultiplicationFactor(), 1);

    // A negative limit becomes 0. That differs from the default of 100, so the setter returns
    // true.
    EXPECT_TRUE(settings->setundoLimit(-5));
    EXPECT_EQ(settings->undoLimit(), 0);
    settings->setValue(ArbeloSettings::KEY_TEXT_RENDERER, 7); // outside the enum: returned as stored
    EXPECT_EQ(int(settings->textRenderer()), 7);
}

TEST_F(Settings, CurveTextRenderingFallsBackToQtRenderingWithOneLogLine)
{
    settings->settextRenderer(TextRendererSetting::CURVE);
    // One message is announced for two calls: the first logs the fallback, and the second gives
    // the same result silently.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Curve text rendering is not available"));
    EXPECT_EQ(settings->quickTextRenderType(), QQuickWindow::QtTextRendering);
    EXPECT_EQ(settings->quickTextRenderType(), QQuickWindow::QtTextRendering); // said once only
    settings->settextRenderer(TextRendererSetting::NATIVE);
    EXPECT_EQ(settings->quickTextRenderType(), QQuickWindow::NativeTextRendering);
}

TEST_F(Settings, RecentFilesMostRecentFirstBoundedAndExisting)
{
    QTemporaryDir dir;
    QStringList files;
    // Eleven files, one more than the list holds, so that the last one added has to push another
    // out.
    for (int i = 0; i < 11; ++i)
        files.append(makeFile(dir, QStringLiteral("f%1.ombsystem").arg(i)));
    QSignalSpy spy(settings, &ArbeloSettings::recentFilesChanged);
    for (int i = 0; i < 10; ++i)
        settings->addRecentFile(files.at(i));
    EXPECT_EQ(settings->recentFiles().size(), 10);
    // After ten additions the order is f9 down to f0, which puts f5 at index 4. Adding it again
    // moves it to the front instead of adding an eleventh entry.
    settings->addRecentFile(files.at(5)); // fifth from the front
    EXPECT_EQ(settings->recentFiles().first(), files.at(5));
    EXPECT_EQ(settings->recentFiles().size(), 10);
    // f10 is new, so the list is cut at its end. The oldest entry, f0, drops out.
    settings->addRecentFile(files.at(10));
    EXPECT_EQ(settings->recentFiles().size(), 10);
    EXPECT_FALSE(settings->recentFiles().contains(files.at(0)));

    // The checks below compare with this count, so they do not depend on how many signals the
    // additions above produced.
    const int emitted = spy.count();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("warning: file '.*missing' does not exist"));
    settings->addRecentFile(dir.filePath("missing"));
    EXPECT_EQ(spy.count(), emitted);

    settings->setrecentFiles(settings->recentFiles());
    EXPECT_EQ(spy.count(), emitted);
    QStringList reordered = settings->recentFiles();
    // Order is part of the value: the same ten paths reversed are a change and emit one signal,
    // while setting an identical list emits none.
    std::reverse(reordered.begin(), reordered.end());
    settings->setrecentFiles(reordered);
    EXPECT_EQ(spy.count(), emitted + 1);

    // Every listed file still exists, so nothing is removed and no signal may follow.
    settings->removeInvalidRecentFiles();
    EXPECT_EQ(spy.count(), emitted + 1);
    // One of the ten files is deleted and an empty entry is appended. The clean-up has to drop
    // both, which leaves nine.
    QFile::remove(reordered.at(2));
    settings->setrecentFiles(reordered + QStringList{QString()});
    settings->removeInvalidRecentFiles();
    EXPECT_EQ(settings->recentFiles().size(), 9);

    // Entries are paths as written: only the very same path (letter case counts) is taken out
    // when it is added again; another path of the same file stays, and so does a file listed twice.
    const QString file = makeFile(dir, QStringLiteral("again.ombsystem"));
    // For /tmp/d/again.ombsystem this gives /tmp/d/../d/again.ombsystem: the same file under a
    // different string.
    const QString otherPath = QFileInfo(file).dir().filePath(QStringLiteral("../%1/%2"))
                                  .arg(QFileInfo(file).dir().dirName(), QFileInfo(file).fileName());
    ASSERT_TRUE(QFile::exists(otherPath));
    // Adding the file takes out both of its exact entries and puts one at the front. The
    // upper-case entry stays, as the existence check applies to the added path and not to those
    // already listed.
    settings->setrecentFiles({file, otherPath, file.toUpper(), file});
    settings->addRecentFile(file);
    EXPECT_EQ(settings->recentFiles(), QStringList({file, otherPath, file.toUpper()}));
    // Both paths lead to an existing file, so all three entries stay. Removing invalid entries
    // does not remove duplicates.
    settings->setrecentFiles({otherPath, file, otherPath});
    settings->removeInvalidRecentFiles();
    EXPECT_EQ(settings->recentFiles(), QStringList({otherPath, file, otherPath}));
}

TEST_F(Settings, CheckValuesForgetsAVanishedSystemsFolder)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "plain");
    // Pairs of stored and expected path. A missing path and a path to a plain file are both
    // forgotten, an existing folder is kept, and an empty value stays empty.
    const std::pair<QString, QString> cases[] = {
        {dir.filePath("gone"), ""}, {file, ""}, {dir.path(), dir.path()}, {"", ""}};
    for (const auto& [stored, expected] : cases) {
        settings->setlastSystemsDirPathUsed(stored);
        settings->checkValues();
        EXPECT_EQ(settings->lastSystemsDirPathUsed(), expected) << stored.toStdString();
    }
}

TEST_F(Settings, ClearSettingsKeepsVersionAndIdentity)
{
    settings->setapplicationVersion("2.0");
    settings->setarbeloUuid("0f8fad5b-d9cb-469f-a165-70867728950e");
    settings->setnetworkPort(7000);
    // A key that has no setter of its own, to show that clearSettings removes more than the known
    // settings.
    settings->setValue("plugin/key", 1);
    // Unlike the plain clear() in SetUp, this keeps the application version and the identifier
    // while the port returns to its default.
    settings->clearSettings();
    EXPECT_EQ(settings->networkPort(), 5670);
    EXPECT_FALSE(settings->contains("plugin/key"));
    EXPECT_EQ(settings->applicationVersion(), "2.0");
    EXPECT_EQ(settings->arbeloUuid(), "0f8fad5b-d9cb-469f-a165-70867728950e");
}

TEST_F(Settings, ProductSubfolderIsCreatedOnRequest)
{
    // With false only the path is worked out, and no folder is made. Passing true gives the same
    // path and creates the folder, and repeating that on an existing folder changes nothing.
    const QString logs = settings->ruvideviSubdirectoryPath("logs", false);
    EXPECT_FALSE(QFileInfo::exists(logs));
    EXPECT_EQ(settings->ruvideviSubdirectoryPath("logs", true), logs);
    EXPECT_TRUE(QFileInfo(logs).isDir());
    EXPECT_EQ(QFileInfo(logs).dir().dirName(), "Ruvidevi");
    EXPECT_EQ(settings->ruvideviSubdirectoryPath("logs", true), logs);
}

// The file an earlier run wrote (its "general" group reads back as "General") and the values this
// run stores next: one "[%General]" section holding them all, read back by the next run.
TEST_F(Settings, TheGeneralGroupStaysOneSectionOfTheFile)
{
    const QString path = settings->fileName();
    {
        // Written directly, past the settings object, to stand for a file from an earlier run.
        // QSettings uses "[General]" for keys without a group, so a group really called "general"
        // is written as "[%General]".
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[%General]\nstartBehavior=1\ntheme=1\nlastSessionFile=/tmp/a.ombsystem\nlastSessionSystemView=Main view\n\n"
                   "[graphics]\nantialiasingSamples=4\n");
    }
    // Makes the shared instance take in the file that was just replaced under it.
    settings->sync();
    // Opens the file anew on each call, so the checks see what is on disk at that moment and not
    // what a settings object holds in memory.
    const auto text = [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    const auto sections = [&] {
        // MultilineOption lets ^ and $ match at each line, so only a line that is exactly the
        // header counts.
        return text().count(QRegularExpression("^\\[%General\\]$", QRegularExpression::MultilineOption));
    };
    {
        FreshSettings run;
        EXPECT_EQ(run.lastSessionSystemView(), "Main view");
        run.setlastSessionSystemView("System view");
        // The file holds theme=1 and DARK is 0, so this is a real change and gets written.
        run.settheme(ApplicationTheme::DARK);
        run.setlastSessionFile("/tmp/b.ombsystem");
        // No sync is called before this count, so the setters must have brought the file up to
        // date themselves.
        EXPECT_EQ(sections(), 1);
    }
    FreshSettings next;
    EXPECT_EQ(sections(), 1);
    // The start behaviour and the antialiasing samples were not set in this run. They must survive
    // the rewriting of the file with the values it started with, 1 and 4.
    EXPECT_EQ(next.startBehavior(), ApplicationStartBehavior::START_EMPTY);
    EXPECT_EQ(next.theme(), ApplicationTheme::DARK);
    EXPECT_EQ(next.lastSessionFile(), "/tmp/b.ombsystem");
    EXPECT_EQ(next.lastSessionSystemView(), "System view");
    EXPECT_EQ(int(next.antialiasingSamples()), 4);
    // Each key once, in that section.
    const QString written = text();
    const qsizetype general = written.indexOf("[%General]\n");
    // The search starts past the header's own bracket. If no other section follows, the result is
    // negative and mid() with -1 takes the rest of the text.
    const qsizetype after = written.indexOf("\n[", general + 1);
    const QString section = written.mid(general, after < 0 ? -1 : after - general);
    for (const char* line : {"startBehavior=1", "theme=0", "lastSessionFile=/tmp/b.ombsystem", "lastSessionSystemView=System view"}) {
        EXPECT_TRUE(section.contains(QLatin1String(line) + QLatin1Char('\n'))) << line << "\n" << written.toStdString();
        // Cuts "theme=0" down to "theme=" and counts that in the whole file, so a second copy of
        // the key in another section would show even with a different value.
        EXPECT_EQ(written.count(QString::fromLatin1(line).section('=', 0, 0) + '='), 1) << line;
    }
}
