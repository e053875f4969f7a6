// The editor's preferences, logs into V&V scripts, update checks, news and agents' files: the
// pieces alone, then through the main window with real mouse and keys.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QUrlQuery>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QDropEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlFileSelector>
#include <QQmlListReference>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

#include <ruvidevi.h>

#include "arbeloframework.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/agentsecrets.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/pluginmanager.h"
#include "global/reservedagentandtoolfamilies.h"
#include "graphics/misc/ZkQuickDebug.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "global/applicationutils.h"
#include "global/applicationrestarter.h"
#include "global/arbelo.h"
#include "global/arbelopreferences.h"
#include "global/arbelosettings.h"
#include "global/crashtoken.h"
#include "global/arbeloupdater.h"
#include "global/newsreader.h"

#include "arbelo_window_helpers.h"

using namespace arbelo_test;

namespace {

// The URLs the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they came. The tests compare the size with one, so a single click
    // that opened its page twice fails there.
    QList<QUrl> urls;
public Q_SLOTS:
    // Called by name: QDesktopServices::setUrlHandler takes the receiver and the string "open" and
    // finds the slot through the meta-object, so renaming it still compiles and breaks the tests
    // at run time. While a scheme is registered its addresses come here and no browser or mail
    // program starts. The recorder has to outlive the registration, hence the unsetUrlHandler
    // calls that follow the clicks.
    void open(const QUrl& url) { urls << url; }
};

// Whether the menu holding an entry was still open when the entry's signal came: entries emit
// once their menu has closed, but a few that emit at once.
class MenuEmissionRecorder : public QObject
{
    Q_OBJECT
public:
    // Set after the recorder is connected and before the entry is clicked. A QPointer turns null
    // when its object is destroyed, and a null menu is recorded as closed.
    QPointer<QObject> menu;
    // One value for each emission. The menu bar test compares the whole list with a list of one
    // value, so it checks both the moment of the signal and that there was a single one.
    QList<bool> menuOpenAtEmission;
public Q_SLOTS:
    // Asked during the emission itself: sender and recorder live in one thread, so the connection
    // is direct. The "opened" property of a Qt Quick popup is true while it is fully open, with no
    // enter or exit transition running, so a menu that is fading out already counts as closed.
    void emitted() { menuOpenAtEmission << (menu && menu->property("opened").toBool()); }
};

// A log written by the network library for a real agent's input writes, one of each kind.
QStringList realAgentLogLines(const QString& logPath)
{
    // File logging is switched on before the inputs are written, or the writes would be missing
    // from the log. The encoded path is a temporary that lives until the end of this statement.
    omb_log_set_file(true, QFile::encodeName(logPath).constData());
    omb_log_set_file_level(OMB_LOG_TRACE); // the editor's log file takes every level
    // The agent's name becomes the left part of the statements in the converted script: a write on
    // "speed" is expected there as "probe.speed = 5".
    omb_agent_set_name("probe");
    // Six inputs, one for each kind of value the converter has to word. They are created without a
    // starting value (null pointer, size zero), and before the writes, which address them by name.
    omb_input_create("speed", OMB_INTEGER_T, nullptr, 0);
    omb_input_create("gain", OMB_DOUBLE_T, nullptr, 0);
    omb_input_create("armed", OMB_BOOL_T, nullptr, 0);
    omb_input_create("label", OMB_STRING_T, nullptr, 0);
    omb_input_create("fire", OMB_IMPULSION_T, nullptr, 0);
    omb_input_create("blob", OMB_DATA_T, nullptr, 0);
    omb_input_set_int("speed", 5);
    omb_input_set_double("gain", 1.5);
    omb_input_set_bool("armed", true);
    // The C++ escapes are gone once this is compiled: the value written is say "hi" C:\temp, with
    // bare quotes and one backslash. The script has to escape both again, which the expected
    // "label" statement checks.
    omb_input_set_string("label", "say \"hi\" C:\\temp");
    omb_input_set_impulsion("fire");
    // The content does not reach the log; the length does, as the "size: 3 bytes" expected in the
    // script's comment for this input.
    char bytes[3] = {1, 2, 3};
    omb_input_set_data("blob", bytes, sizeof(bytes));
    // The library's logging state belongs to the process. Without switching the file off, the
    // tests that run later would go on writing into a file of a temporary folder that is already
    // gone. The file level is set to INFO for them as well.
    omb_log_set_file(false, nullptr);
    omb_log_set_file_level(OMB_LOG_INFO);
    // Empty parts are dropped, so the line end after the last entry gives no extra line, and an
    // empty list means that nothing was logged. The callers check for that before they use the
    // log.
    return readText(logPath).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The log comes from the network library itself and not from a text kept here, so the test fails
// when the library words its input writes in a way the converter no longer reads.
TEST(ArbeloLogsToScript, ARealAgentsInputWritesBecomeStatements)
{
    // Removed with its files when the test ends, also when an ASSERT leaves the test early.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("probe.log"));
    const QStringList lines = realAgentLogLines(log);
    ASSERT_FALSE(lines.isEmpty()) << "no log written";
    const QString script = dir.filePath(QStringLiteral("probe.ombscript"));
    // The result is a pair: whether it worked, and the error text, which is printed when it did
    // not. A speed of 0.0 asks for a script without waits, so the statements can be compared
    // without knowing how much time passed between the writes.
    const auto [ok, error] = Arbelo::convertLogsToVandVScriptFile(log, script, 0.0);
    ASSERT_TRUE(ok) << error.toStdString();
    const QString text = readText(script);
    const struct
    {
        // Used to name the case in a failure; the comparison itself uses the statement.
        const char* input;
        // The line as it must stand in the script. The forms follow the log: the double 1.5 comes
        // with six decimals, the boolean true as 1, and the impulsion, which carries no value, as
        // 0.
        QString statement;
    } expected[] = {
        {"speed", QStringLiteral("probe.speed = 5")},
        {"gain", QStringLiteral("probe.gain = 1.500000")},
        {"armed", QStringLiteral("probe.armed = 1")},
        // Quotes and backslashes escaped: the value never ends the string.
        {"label", QStringLiteral("probe.label = \"say \\\"hi\\\" C:\\\\temp\"")},
        {"fire", QStringLiteral("probe.fire = 0")},
        // This library's wording of an unlogged data value.
        {"blob", QStringLiteral("// Data logging is disabled: probe.blob | size: 3 bytes")},
    };
    // The line ends on both sides make this a comparison of whole lines: "probe.speed = 5" would
    // otherwise also be found in "probe.speed = 55" or behind a comment sign.
    for (const auto& e : expected)
        EXPECT_TRUE(text.contains(QLatin1Char('\n') + e.statement + QLatin1Char('\n'))) << e.input << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("// Exported without timers (i.e. calls to sleep)\n")));
    // The header line speaks of sleep too, but with a bracket behind the word and other words
    // before it. A wait such as "sleep 750" on a line of its own gives both texts looked for here
    // and fails the check.
    EXPECT_FALSE(text.contains(QStringLiteral("sleep ")) && text.contains(QStringLiteral("\nsleep")));
    // Each statement follows its log line's date and time.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\n// [0-9]{2}/[0-9]{2}/[0-9]{4} at [0-9:]{8}\\.[0-9]{6}\nprobe\\.speed = 5\n"))))
        << text.toStdString();
}

// Waits computed from a real log would differ at each run. One real line is therefore taken as a
// pattern and only its time is replaced, which keeps the library's wording and makes the waits
// exact.
TEST(ArbeloLogsToScript, WaitsBetweenWritesFollowTheSpeed)
{
    QTemporaryDir dir;
    const QString realLog = dir.filePath(QStringLiteral("real.log"));
    const QStringList lines = realAgentLogLines(realLog);
    // Holds the logged write of 5 on "speed". It stays empty when the library words that write
    // differently, and the assertion below then stops the test before logs are built from nothing.
    QString template_;
    for (const QString& line : lines)
        if (line.contains(QStringLiteral("set input speed to int 5")))
            template_ = line;
    ASSERT_FALSE(template_.isEmpty());
    // The real line at another time of the same day.
    const QRegularExpression timeField(QStringLiteral(";[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{6};"));
    // The pattern is copied first, because QString::replace changes the string it is called on.
    // The time is found as a field between two semicolons; the date, written with slashes, does
    // not match and stays, so the lines made here differ in their time alone.
    const auto at = [&](const QString& time) { return QString(template_).replace(timeField, QLatin1Char(';') + time + QLatin1Char(';')); };

    const struct
    {
        // Divides the waits: 1.5 seconds between two writes at speed 2.0 become "sleep 750". Zero
        // and negative values both mean a script without waits.
        double speed;
        // The time of each copied line, in the order the lines stand in the log, which is not
        // always the order of time.
        QStringList times;
        // The expected waits in milliseconds. At speed 4.0 one millisecond gives 0.25, too little
        // for a wait; with the next 4 ms, worth 1.0, that makes 1.25 and a single "sleep 1". In
        // the unordered case the line that goes back in time gives no wait, and the last one
        // counts from the latest time seen, 10:00:01, hence 1000 and not 2000.
        QList<int> sleeps;
    } cases[] = {
        {2.0, {"10:00:00.000000", "10:00:01.500000"}, {750}},
        {2.0, {"10:00:00.000000", "10:00:00.001000"}, {1}}, // 0.5 rounds up
        {4.0, {"10:00:00.000000", "10:00:00.001000", "10:00:00.005000"}, {1}}, // carried to the next
        {1.0, {"10:00:01.000000", "10:00:00.000000", "10:00:02.000000"}, {1000}}, // out of order
        {1.0, {"10:00:00.000000", "10:00:00.000000"}, {}}, // same time
        {1.0, {"10:00:00.000000", "10:00:00.999600"}, {1000}}, // rounds to a whole second
        {0.0, {"10:00:00.000000", "10:00:05.000000"}, {}},
        {-3.0, {"10:00:00.000000", "10:00:05.000000"}, {}},
    };
    for (const auto& c : cases) {
        // The two traces put the speed and the times of the case into each failure message below;
        // without them a failed row of the table could not be told from another.
        SCOPED_TRACE(c.speed);
        SCOPED_TRACE(c.times.join(QLatin1Char(' ')).toStdString());
        const QString log = dir.filePath(QStringLiteral("timed.log"));
        // Two lines the converter has to pass over: one without the fields of a log line, and one
        // with all its fields and the wording of an input write, but with "other" where the real
        // lines name their function. The check for "x = 1" further down shows that the second one
        // was left out.
        QStringList content{QStringLiteral("not a log line"), QStringLiteral("probe;01/01/2024;10:00:00.000000;INFO;other;set input x to int 1")};
        for (const QString& time : c.times)
            content << at(time);
        // The lines are joined without a line end after the last, so the last write must also be
        // read when the file stops right behind it.
        ASSERT_TRUE(writeText(log, content.join(QLatin1Char('\n')).toUtf8()));
        const QString script = dir.filePath(QStringLiteral("timed.ombscript"));
        ASSERT_TRUE(Arbelo::convertLogsToVandVScriptFile(log, script, c.speed).first);
        const QString text = readText(script);
        QList<int> sleeps;
        // The number starts behind the six characters of "sleep ". A line of that kind without a
        // number would be read as 0 and so fail the comparison too.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("sleep ")))
                sleeps << line.mid(6).toInt();
        // Compares number, order and length of the waits at once. For the cases without waits both
        // lists are empty.
        EXPECT_EQ(sleeps, c.sleeps) << text.toStdString();
        // No write is lost for want of a wait: lines with the same time, with a time out of order
        // or with a wait rounded away still give their statement.
        EXPECT_EQ(text.count(QStringLiteral("probe.speed = 5")), c.times.size());
        EXPECT_FALSE(text.contains(QStringLiteral("x = 1")));
        // Two lines stand before the one that tells the speed. QStringList::value gives an empty
        // string for a missing line, where the index operator would stop a debug build.
        const QStringList header = text.split(QLatin1Char('\n')).mid(0, 3);
        // The speed is written with one decimal, so 2.0 gives "x2.0" in the header. The cases with
        // 0.0 and -3.0 share the other text, as they share the missing waits.
        EXPECT_TRUE(header.value(2) == (c.speed > 0 ? QStringLiteral("// Exported at x%1 speed").arg(c.speed, 0, 'f', 1)
                                                     : QStringLiteral("// Exported without timers (i.e. calls to sleep)")))
            << header.value(2).toStdString();
    }
}

// Covers the name proposed for the script and the three ways a conversion can fail: the log cannot
// be opened, the script cannot be opened, and the log holds nothing to replay.
TEST(ArbeloLogsToScript, NamesAndFailures)
{
    const struct
    {
        // Real speed gives the log's base name as it is. Other positive speeds add "--x" and the
        // speed with one decimal, and zero or less adds "--withoutTimers".
        double speed;
        const char* name;
    } names[] = {{1.0, "run"}, {2.0, "run--x2.0"}, {10.0, "run--x10.0"}, {0.0, "run--withoutTimers"}, {-1.0, "run--withoutTimers"}};
    // Only the name is computed: the folder and the log given here do not exist, and the folder
    // and extension do not appear in the result.
    for (const auto& n : names)
        EXPECT_EQ(Arbelo::vandVScriptDefaultName(QStringLiteral("/x/run.log"), n.speed), QString::fromLatin1(n.name));

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("kept.ombscript"));
    // The known content shows whether a failed conversion touched the script: opening the file for
    // writing in the usual way would already have emptied it.
    ASSERT_TRUE(writeText(script, "old"));
    const auto missingLog = Arbelo::convertLogsToVandVScriptFile(dir.filePath(QStringLiteral("missing.log")), script, 1.0);
    EXPECT_FALSE(missingLog.first);
    EXPECT_EQ(missingLog.second, QStringLiteral("Cannot open logs file"));
    EXPECT_EQ(readText(script), QStringLiteral("old"));
    // The folder "none" is not created, so no file can be opened in it. The log passed next is the
    // old script, which holds no input write either; the error expected is still the one about the
    // script's file, so that one comes before the complaint about an empty log.
    const QString noFolder = dir.filePath(QStringLiteral("none/s.ombscript"));
    const auto badScript = Arbelo::convertLogsToVandVScriptFile(script, noFolder, 1.0);
    EXPECT_FALSE(badScript.first);
    EXPECT_EQ(badScript.second, QStringLiteral("Cannot open V&V script %1").arg(noFolder));
    // A log without any input write (as the editor's own): a failure, and no script written.
    const QString editorLog = dir.filePath(QStringLiteral("editor.log"));
    ASSERT_TRUE(writeText(editorLog, "Ruvidevi Arbelo;01/01/2024;10:00:00.000000;INFO;ombMessageOutput;Application started (:0, )\n"));
    // With and without waits, because the two kinds of script differ in their header and
    // statements, and neither may replace the existing file by a script that holds just a header.
    for (double speed : {0.0, 1.0}) {
        const auto empty = Arbelo::convertLogsToVandVScriptFile(editorLog, script, speed);
        EXPECT_FALSE(empty.first);
        EXPECT_TRUE(empty.second.contains(QStringLiteral("holds no value written on an agent's input"))) << empty.second.toStdString();
        EXPECT_EQ(readText(script), QStringLiteral("old"));
    }
}

// The preferences are a layer over the settings: a change goes to the settings at once, and
// hasChanges compares the present values with those taken by saveValues.
TEST(ArbeloPreferences, ChangesAreStoredAndComparedWithTheOpeningValues)
{
    ArbeloPreferences* preferences = ArbeloPreferences::instance();
    // Takes the present values as the ones to compare with. The last value set in the loop is 1,
    // and hasChanges has to be false afterwards, so the test counts on a factor of 1 when it
    // starts.
    preferences->saveValues();
    QSignalSpy factorChanged(preferences, &ArbeloPreferences::screenshotMultiplicationFactorChanged);
    const struct
    {
        int given;
        // Values below 1 are raised to 1, since a screenshot enlarged zero or fewer times has no
        // size.
        int stored;
    } factors[] = {{3, 3}, {0, 1}, {-3, 1}, {1, 1}};
    int changes = 0;
    for (const auto& f : factors) {
        // The signal is due when the stored value changes, not when the setter is called. From 1,
        // the steps give 3 (a change), 0 stored as 1 (a change), then -3 and 1, both stored as the
        // 1 already there: two signals in all.
        const int before = preferences->screenshotMultiplicationFactor();
        preferences->setscreenshotMultiplicationFactor(f.given);
        EXPECT_EQ(preferences->screenshotMultiplicationFactor(), f.stored);
        // Read from the settings too: the value is kept there right away, without a closing step
        // of the preferences.
        EXPECT_EQ(ArbeloSettings::instance()->screenshotMultiplicationFactor(), f.stored);
        changes += before != f.stored ? 1 : 0;
        EXPECT_EQ(factorChanged.size(), changes) << f.given;
    }
    // After 3 and back the factor equals the one taken at the start, so there is nothing changed,
    // although the signal was emitted twice. The comparison is by value and not by a flag set on
    // the first change.
    EXPECT_FALSE(preferences->hasChanges());
    // A stored native renderer shows, though the list never offers it.
    ASSERT_TRUE(ArbeloSettings::instance()->settextRenderer(TextRendererSetting::NATIVE));
    EXPECT_EQ(preferences->textRenderer(), TextRendererSetting::NATIVE);
    EXPECT_FALSE(preferences->textRendererValues()->containsEnumValue(TextRendererSetting::NATIVE));
    EXPECT_EQ(preferences->textRendererValues()->count(), 2);
    // The settings are one object for the whole program, so the renderer is put back for the tests
    // that follow.
    ArbeloSettings::instance()->settextRenderer(TextRendererSetting::QT);
}

// Two kinds of preferences meet here: the theme is taken over while the dialog is open, and
// antialiasing is kept for the next start, which turns the dialog's OK into a restart button as
// long as the choice differs from the first one.
TEST(ArbeloFeaturesWindow, PreferencesThemeAtOnceAntialiasingAsksForARestart)
{
    NEEDS_DISPLAY();
    ArbeloPreferences* preferences = ArbeloPreferences::instance();
    // Dark is set before the window exists, so that the click on the light choice below is a real
    // change and the brightness can be compared before and after.
    preferences->settheme(ApplicationTheme::DARK);
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Preferences...")}));
    // The choices are named after the enum's number, here the light theme; the loop below builds
    // such names from the enum values themselves.
    QQuickItem* light = main.shown(QStringLiteral("theme_1"));
    ASSERT_NE(light, nullptr);
    QTest::qWait(200);
    // The current choices are checked and disabled; every character of the labels has a glyph (no
    // empty box).
    for (const QString& name : {QStringLiteral("startBehavior_%1").arg(int(preferences->startBehavior())),
                                QStringLiteral("theme_%1").arg(int(ApplicationTheme::DARK))}) {
        QQuickItem* current = main.shown(name);
        ASSERT_NE(current, nullptr) << name.toStdString();
        EXPECT_TRUE(current->property("checked").toBool()) << name.toStdString();
        // A checked choice that stayed enabled could be clicked again, which could uncheck it and
        // leave the group without a choice.
        EXPECT_FALSE(current->isEnabled()) << name.toStdString() << " can be chosen again";
    }
    EXPECT_FALSE(light->property("checked").toBool());
    if (QQuickItem* label = main.shown(QStringLiteral("screenshotFactorLabel"))) {
        // Lays the label's text out again with the label's own font. Glyph index 0 is the one a
        // font uses for a character it does not have, so a 0 in the runs means an empty box on the
        // screen, font fallback included.
        QTextLayout layout(label->property("text").toString(), label->property("font").value<QFont>());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << "a character without glyph in \"" << label->property("text").toString().toStdString() << '"';
    } else {
        // Records the failure and goes on, where an assertion would leave the rest of the dialog
        // unchecked.
        ADD_FAILURE() << "no screenshot factor label";
    }
    main.grab("arbelo_preferences_general.png");
    // The footer's last button stays within the dialog's margins, clear of its border, with the
    // dialog's colour drawn between them.
    QObject* preferencesPopup = main.window->findChild<QObject*>(QStringLiteral("preferencesPopup"));
    ASSERT_NE(preferencesPopup, nullptr);
    // Returns an AssertionResult, so the measured distances appear in the message when it fails.
    // It is used twice, for the OK button and later for the restart button that takes its place
    // and has another width.
    const auto keepsMargins = [&](const char* buttonName) {
        QQuickItem* button = main.shown(QLatin1String(buttonName));
        auto* background = preferencesPopup->property("background").value<QQuickItem*>();
        if (button == nullptr || background == nullptr)
            return testing::AssertionFailure() << "no " << buttonName << " or no background";
        // Both rectangles are mapped into the scene, since the button and the popup's background
        // have different parents and their own coordinates cannot be compared.
        const QRectF dialog = background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
        const QRectF area = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        // The margin is the popup's own padding. One below 8 is refused, or a dialog without
        // padding would pass with a button that touches its border. Half a pixel is allowed for
        // positions that fall between pixels.
        const qreal margin = preferencesPopup->property("rightPadding").toReal();
        if (margin < 8 || dialog.right() - area.right() < margin - 0.5 || dialog.bottom() - area.bottom() < margin - 0.5)
            return testing::AssertionFailure() << buttonName << " " << dialog.right() - area.right() << " and "
                                               << dialog.bottom() - area.bottom() << " from the border, margin " << margin;
        const QImage grab = main.window->grabWindow();
        const QColor colour = background->property("color").value<QColor>();
        // Points halfway between the button and the dialog's edge. With the button ending at 580
        // and the dialog at 600 the pixel looked at lies at 590, clear of both borders.
        const QPoint below(int(area.center().x()), int((area.bottom() + dialog.bottom()) / 2));
        const QPoint right(int((area.right() + dialog.right()) / 2), int(area.center().y()));
        for (const QPoint& point : {below, right})
            if (grab.pixelColor(point) != colour)
                return testing::AssertionFailure() << "not the dialog's colour beside " << buttonName << " at " << point.x() << ","
                                                   << point.y() << ": " << grab.pixelColor(point).name().toStdString();
        return testing::AssertionSuccess();
    };
    EXPECT_TRUE(keepsMargins("preferencesOk"));
    // Kept before the click, as the window changes its colour along with the theme.
    const QColor darkWindow = main.window->color();
    clickItem(main.window, light);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preferences->theme() == ApplicationTheme::LIGHT; }, 3000));
    // The settings already hold the new theme while the dialog is still open; closing it is not
    // what stores the choice.
    EXPECT_EQ(ArbeloSettings::instance()->theme(), ApplicationTheme::LIGHT);
    EXPECT_TRUE(main.shown(QStringLiteral("startBehavior_%1").arg(int(preferences->startBehavior())))->property("checked").toBool())
        << "choosing a theme left the start behaviour checked";
    // The window behind the view takes the light palette's colour at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.window->color().lightness() > darkWindow.lightness() + 100; }, 2000))
        << main.window->color().name().toStdString() << " after " << darkWindow.name().toStdString();
    // The theme differs from the value the dialog opened with, so there is a change, but one that
    // needs no restart. The dialog therefore still shows its OK button.
    EXPECT_TRUE(preferences->hasChanges());
    EXPECT_FALSE(preferences->needToRestartToApplyChanges());
    EXPECT_NE(main.shown(QStringLiteral("preferencesOk")), nullptr);

    // Graphics: another antialiasing asks for a restart; choosing the first one again does not.
    const AntialiasingSetting::Value original = preferences->antialiasing();
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Graphics")}));
    QQuickItem* combo = main.shown(QStringLiteral("antialiasingCombo"));
    ASSERT_NE(combo, nullptr);
    // The entry of the present value as the user reads it. It is needed later to choose the first
    // antialiasing again by clicking its text.
    const QString originalText = combo->property("displayText").toString();
    // An entry that surely differs from the present one: "2x" when 8X is set, "8X" in the other
    // cases. The texts have to match the list's entries letter for letter.
    const QString other = original == AntialiasingSetting::MSAA_8X ? QStringLiteral("2x") : QStringLiteral("8X");
    clickItem(main.window, combo);
    ASSERT_TRUE(clickThrough(main.window, {other}));
    // The restart line and the restart button both depend on this flag, so they are looked for
    // after it has changed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preferences->needToRestartToApplyChanges(); }, 3000));
    EXPECT_NE(main.shown(QStringLiteral("restartLine")), nullptr);
    EXPECT_NE(main.shown(QStringLiteral("preferencesRestart")), nullptr);
    main.grab("arbelo_preferences_restart.png");
    EXPECT_TRUE(keepsMargins("preferencesRestart"));
    clickItem(main.window, combo);
    ASSERT_TRUE(clickThrough(main.window, {originalText}));
    // Going back to the first value withdraws the request for a restart. It shows that the flag
    // compares with the value at the opening, and does not remember that something was touched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preferences->needToRestartToApplyChanges(); }, 3000));
    EXPECT_EQ(preferences->antialiasing(), original);
    QQuickItem* ok = main.shown(QStringLiteral("preferencesOk"));
    ASSERT_NE(ok, nullptr);
    clickItem(main.window, ok);
    QObject* popup = main.window->findChild<QObject*>(QStringLiteral("preferencesPopup"));
    ASSERT_NE(popup, nullptr);
    // A popup stays in the object tree after closing, so its "visible" property is watched and not
    // its existence.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));

    // The system views follow the theme at once: the light palette's white workspace, then the
    // dark one's again.
    QObject* theme = main.engine.singletonInstance<QObject*>(qmlTypeId("Arbelo.SystemView", 1, 0, "SystemViewTheme"));
    ASSERT_NE(theme, nullptr);
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    // The mean lightness of a patch of the workspace (its grid's dots are a few pixels).
    const auto workspaceLightness = [&] {
        // Lets the colours settle and the window draw a frame before it is grabbed.
        QTest::qWait(300);
        const QImage image = main.window->grabWindow();
        // The patch starts at the middle of the workspace, far from the panels at its edges. It is
        // 20 by 20 pixels, hence the division by 400, and the mean keeps single grid dots from
        // deciding the result.
        const QPointF corner = workspace->mapToScene(QPointF(workspace->width() / 2, workspace->height() / 2));
        int sum = 0;
        for (int dy = 0; dy < 20; ++dy)
            for (int dx = 0; dx < 20; ++dx)
                sum += image.pixelColor((corner + QPointF(dx, dy)).toPoint() * image.devicePixelRatio()).lightness();
        return sum / 400;
    };
    // The singleton of this engine is asked as well as the picture, so a failure tells whether the
    // theme's value or the drawing did not follow.
    EXPECT_FALSE(theme->property("isDark").toBool());
    EXPECT_GT(workspaceLightness(), 200);
    main.grab("arbelo_light_theme.png");
    // Set from C++ this time, without the dialog, and read back without waiting: the QML theme
    // follows the preference through a binding, which is evaluated within the call. This also
    // leaves the dark theme for the later tests.
    preferences->settheme(ApplicationTheme::DARK);
    EXPECT_TRUE(theme->property("isDark").toBool());
    EXPECT_LT(workspaceLightness(), 60);
}

namespace {

// The colour of an item's text as drawn in the grabbed image: its pixel farthest in lightness
// from the background behind it.
QColor inkOf(const QImage& image, const QQuickItem* item, const QColor& background)
{
    // The image holds device pixels and the items are placed in logical ones. On a display with
    // ratio 2 the point (10, 20) of the scene is the pixel (20, 40) of the grab.
    const qreal ratio = image.devicePixelRatio();
    const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
    // Starts with the background itself, at distance zero. When no text is drawn nothing is
    // farther away, the background comes back as ink, and the callers' contrast or lightness
    // checks then fail.
    QColor ink = background;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const QColor colour = image.pixelColor((QPointF(x, y) * ratio).toPoint());
            // The farthest pixel lies in the core of a stroke. The edges of letters are blended
            // with the background and would make the text look paler than it is.
            if (std::abs(colour.lightness() - background.lightness()) > std::abs(ink.lightness() - background.lightness()))
                ink = colour;
        }
    return ink;
}

// The contrast of two colours as readability guides measure it: 1 (the same) to 21 (black and
// white); text wants 4.5 at least.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance of an sRGB colour: each channel is first made linear, then weighted,
    // green most and blue least, because the eye does not take them as equally bright. Red, green
    // and blue are taken from 0 to 1.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether a dialog is drawn dark with light text, or light with dark text: its colour beside its
// left border, and the colour of one of its texts (its pixel farthest in lightness from that
// colour), as drawn.
testing::AssertionResult drawnInTheme(MainWindow& main, QObject* dialog, QQuickItem* text, bool dark, const QString& shot)
{
    // A dialog that was not found gives a null frame, so the check below answers for a missing
    // dialog, a missing background and a missing text alike, and nothing after it meets a null
    // pointer.
    QQuickItem* frame = dialog ? dialog->property("background").value<QQuickItem*>() : nullptr;
    if (frame == nullptr || text == nullptr)
        return testing::AssertionFailure() << "the dialog or its text is not shown";
    const QString name = dialog->objectName();
    // The picture is taken before anything is judged, so a check that fails has one too.
    main.grab(shot.toLatin1().constData());
    const QImage image = main.window->grabWindow();
    const qreal ratio = image.devicePixelRatio();
    const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    // The dialog's own colour is read 4 pixels inside its left edge at half height, behind the
    // border line and before the contents begin.
    const QColor background = image.pixelColor((QPointF(box.left() + 4, box.center().y()) * ratio).toPoint());
    const QColor ink = inkOf(image, text, background);
    // Background and text must lie far apart on the scale from 0 to 255: below 90 and above 180
    // for dark, above 190 and below 80 for light. A grey dialog with grey text meets neither pair.
    const bool drawn = dark ? background.lightness() < 90 && ink.lightness() > 180
                            : background.lightness() > 190 && ink.lightness() < 80;
    if (!drawn)
        return testing::AssertionFailure() << name.toStdString() << (dark ? " not dark" : " not light") << ": background "
                                           << background.name().toStdString() << ", text " << ink.name().toStdString();
    return testing::AssertionSuccess();
}

} // namespace

// The dialogs of the main window are drawn in the theme chosen in the preferences: dark greys
// with light text in the dark theme, light greys with dark text in the light one (the crash
// question); the preferences and About are the UI kit's base dialog, light grey in either theme.
TEST(ArbeloFeaturesWindow, DialogsAreDrawnInTheThemeChosenInThePreferences)
{
    NEEDS_DISPLAY();
    ArbeloPreferences* preferences = ArbeloPreferences::instance();
    // Starts light, so that choosing dark in the first round and light in the second are both
    // changes made by a click.
    preferences->settheme(ApplicationTheme::LIGHT);
    ArbeloSettings::instance()->setstartBehavior(ApplicationStartBehavior::START_EMPTY);
    Arbelo* arbelo = Arbelo::instance();
    MainWindow main;
    ASSERT_TRUE(main.start());
    // Looks the dialog up at each call, since a popup may be made when it is first shown and a
    // pointer taken earlier would be null.
    const auto drawnIn = [&](const char* dialogName, const char* textName, ApplicationTheme::Value theme, const QString& shot) {
        return drawnInTheme(main, main.window->findChild<QObject*>(QLatin1String(dialogName)), main.shown(QLatin1String(textName)),
                            theme == ApplicationTheme::DARK, shot);
    };
    const auto suffix = [](ApplicationTheme::Value theme) {
        return theme == ApplicationTheme::DARK ? QStringLiteral("dark.png") : QStringLiteral("light.png");
    };
    const ApplicationTheme::Value themes[] = {ApplicationTheme::DARK, ApplicationTheme::LIGHT};
    for (const ApplicationTheme::Value theme : themes) {
        SCOPED_TRACE(theme == ApplicationTheme::DARK ? "dark" : "light");
        // Chosen in the preferences, which take it at once.
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Preferences...")}));
        // The choices carry the number of their enum value in the name, so the loop over the
        // themes needs no table of buttons.
        QQuickItem* choice = main.shown(QStringLiteral("theme_%1").arg(int(theme)));
        ASSERT_NE(choice, nullptr);
        // Checked before and after the click with LIGHT as the expected look both times: this
        // dialog stays light, whatever theme is being left or chosen.
        EXPECT_TRUE(drawnIn("preferencesPopup", "screenshotFactorLabel", ApplicationTheme::LIGHT,
                            QStringLiteral("arbelo_theme_preferences_before_") + suffix(theme)));
        clickItem(main.window, choice);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ArbeloSettings::instance()->theme() == theme; }, 3000));
        EXPECT_TRUE(drawnIn("preferencesPopup", "screenshotFactorLabel", ApplicationTheme::LIGHT,
                            QStringLiteral("arbelo_theme_preferences_") + suffix(theme)));
        QQuickItem* ok = main.shown(QStringLiteral("preferencesOk"));
        ASSERT_NE(ok, nullptr);
        clickItem(main.window, ok);
        // The second argument is the time to wait for the item. Zero makes it a plain look, which
        // is what a condition polled by qWaitFor needs; a longer wait inside would block the poll
        // while the item is already gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("preferencesOk"), 0) == nullptr; }, 3000));

        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Help"), QStringLiteral("&About %1").arg(QCoreApplication::applicationName())}));
        EXPECT_TRUE(drawnIn("aboutPopup", "aboutLine0", ApplicationTheme::LIGHT, QStringLiteral("arbelo_theme_about_") + suffix(theme)));
        QTest::keyClick(main.window, Qt::Key_Escape);
        // The next dialog is opened after this one has gone, otherwise its picture could show the
        // two on top of each other.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("aboutLine0"), 0) == nullptr; }, 3000));

        // A run with an unsaved edit left its crash marker: the question comes.
        createSystemView();
        // The marker stands for a run that ended with unsaved work, so the document really has to
        // hold some before the marker is saved.
        ASSERT_TRUE(hasChanges());
        CrashToken::save(QString());
        ASSERT_TRUE(CrashToken::exists());
        // Runs the steps of a start once more in the same process. It finds the marker written two
        // lines above and asks, which spares the test a real crash.
        arbelo->openAtStart(QString());
        QQuickItem* no = main.shown(QStringLiteral("crashRecoveryNo"));
        ASSERT_NE(no, nullptr);
        // Gives the popup time to finish appearing. Half faded in, its colours would be a mix with
        // the window behind.
        QTest::qWait(300);
        EXPECT_TRUE(drawnIn("crashRecoveryPopup", "crashRecoveryText", theme, QStringLiteral("arbelo_theme_crash_") + suffix(theme)));
        clickItem(main.window, no);
        // Answering no has to drop both the report and the marker. A marker left behind would
        // bring the question again in the next round and in the windows of later tests.
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->crashReport() == nullptr && !CrashToken::exists(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("crashRecoveryText"), 0) == nullptr; }, 3000));
    }
    // The themes end with light in the loop; the dark one is put back for the tests that rely on
    // it.
    preferences->settheme(ApplicationTheme::DARK);
}

// Goes the whole way of a user: the menu entry gives the speed, one dialog gives the log, a second
// one the script, and a message tells the result. The second half takes the same way with a log
// that cannot be converted.
TEST(ArbeloFeaturesWindow, ConvertingLogsThroughTheMenuAndTheDialogs)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("probe.log"));
    ASSERT_FALSE(realAgentLogLines(log).isEmpty());
    MainWindow main;
    ASSERT_TRUE(main.start());
    QSignalSpy succeeded(Arbelo::instance(), &Arbelo::convertLogsToVandVScriptSucceeded);
    const QString script = dir.filePath(QStringLiteral("replay.ombscript"));
    // The answers have to be arranged before the click, because the dialogs are modal and hold the
    // program until they are closed. The second answer is arranged when the first has been given,
    // so it cannot be taken by the open dialog. These flags tell in a failure how far the sequence
    // came.
    bool openSeen = false;
    bool saveSeen = false;
    QString proposed;
    // The open dialog, then the save dialog.
    answerFileDialog(log, &openSeen, nullptr, [&] { answerFileDialog(script, &saveSeen, &proposed); });
    // The doubled "&&" is how a menu text writes an ampersand that is not a shortcut mark; the
    // entry is looked up by its raw text and not as it is drawn.
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Convert logs to V&&V script"), QStringLiteral("x2.0")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return succeeded.size() == 1; }, 20000))
        << "open dialog seen: " << openSeen << ", save dialog seen: " << saveSeen;
    EXPECT_EQ(succeeded.at(0).at(0).toString(), log);
    // The save dialog proposes the log's base name with the chosen speed, the name that
    // vandVScriptDefaultName gives for 2.0.
    EXPECT_EQ(proposed, QStringLiteral("probe--x2.0"));
    EXPECT_TRUE(readText(script).contains(QStringLiteral("// Exported at x2.0 speed\n")));
    EXPECT_TRUE(readText(script).contains(QStringLiteral("\nprobe.speed = 5\n")));
    // Logs and scripts each have their own remembered folder. Both files lie in the same one here,
    // so the two settings end with the same path.
    EXPECT_EQ(ArbeloSettings::instance()->lastLogsDirPathUsed(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_EQ(ArbeloSettings::instance()->lastVandVScriptsDirPathUsed(), QFileInfo(dir.path()).absoluteFilePath());
    QQuickItem* message = main.shown(QStringLiteral("messageText"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Logs file '%1' succesfully converted to V&V script").arg(log));
    main.grab("arbelo_logs_converted.png");

    // The editor's own log holds no input write: told as a failure, no script written.
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("OK")}));
    // The first message must be gone: the second is found by the same object name, and its text
    // would otherwise be read from the old popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("messageText"), 0) == nullptr; }, 3000));
    QSignalSpy failed(Arbelo::instance(), &Arbelo::convertLogsToVandVScriptFailed);
    const QString editorLog = dir.filePath(QStringLiteral("Ruvidevi Arbelo_v4.log"));
    ASSERT_TRUE(writeText(editorLog, "Ruvidevi Arbelo;01/01/2024;10:00:00.000000;INFO;ombMessageOutput;Application started (:0, )\n"
                                     "Ruvidevi Arbelo;01/01/2024;10:00:01.000000;INFO;ombMessageOutput;Opened /x/a.ombsystem (:0, )\n"));
    // Chosen in the save dialog like the first script, so the test can tell a conversion that
    // wrote nothing from one that left an empty file under this name.
    const QString emptyScript = dir.filePath(QStringLiteral("editor.ombscript"));
    bool editorLogSeen = false;
    bool emptyScriptSeen = false;
    answerFileDialog(editorLog, &editorLogSeen, nullptr, [&] { answerFileDialog(emptyScript, &emptyScriptSeen); });
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Convert logs to V&&V script"), QStringLiteral("x1.0 (real speed)")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 20000));
    // Still the success of the first half. A failed conversion may not report both results.
    EXPECT_EQ(succeeded.size(), 1);
    EXPECT_FALSE(QFile::exists(emptyScript));
    message = main.shown(QStringLiteral("messageText"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Failed to convert logs file '%1'").arg(editorLog));
    // The failure comes in two texts: what failed, with the file's path, and below it the reason.
    // A part of the reason is compared, so the rest of its wording can change.
    QQuickItem* informative = main.shown(QStringLiteral("messageInformativeText"));
    ASSERT_NE(informative, nullptr);
    EXPECT_TRUE(informative->property("text").toString().contains(QStringLiteral("a script would replay nothing")));
    main.grab("arbelo_logs_not_converted.png");
}

// Without a credential store (none in the tests: no session bus) the agents' secret options are
// not saved: the window says so once, in a popup, and not only the log.
TEST(ArbeloFeaturesWindow, SecretsThatNoCredentialStoreKeepsAreToldInTheWindow)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    AgentSecrets* secrets = AgentSecrets::instance();
    // The store of secrets is shared by the tests of the program. Clearing it first forgets that
    // an earlier test was already told, as the message comes once.
    secrets->clearForTests();
    QSignalSpy told(secrets, &AgentSecrets::notKept);
    // As a document's save keeps the password of an agent's command line.
    secrets->keep(AgentSecrets::key(QStringLiteral("instance"), QStringLiteral("copy")), {QStringLiteral("hunter2")});
    // QSignalSpy::wait sees only signals that come while it waits. One that was emitted before
    // gives false after the full ten seconds, so the count is looked at as well.
    ASSERT_TRUE(told.wait(10000) || told.size() == 1);
    QQuickItem* message = main.shown(QStringLiteral("messageText"));
    ASSERT_NE(message, nullptr) << "the popup is not shown";
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Secrets are not saved"));
    QQuickItem* informative = main.shown(QStringLiteral("messageInformativeText"));
    ASSERT_NE(informative, nullptr);
    EXPECT_TRUE(informative->property("text").toString().contains(QStringLiteral("no credential store is available")));
    main.grab("arbelo_secrets_not_saved.png");
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("OK")}));
    secrets->clearForTests();
}

// A secret that could not be kept before the window shows messages (written while an editor starts:
// a recovered or reopened document) is told once the window is there, and only once.
TEST(ArbeloFeaturesWindow, SecretsNotKeptBeforeTheWindowAreToldOnceItIsThere)
{
    NEEDS_DISPLAY();
    AgentSecrets* secrets = AgentSecrets::instance();
    secrets->clearForTests();
    QSignalSpy told(secrets, &AgentSecrets::notKept);
    QSignalSpy written(secrets, &AgentSecrets::written);
    // No window exists yet, so nothing can show the message. It has to be kept until the window of
    // this test is there.
    secrets->keep(AgentSecrets::key(QStringLiteral("instance"), QStringLiteral("copy")), {QStringLiteral("hunter2")});
    // The failure must be known before the window is made. Without this wait the signal could come
    // later, and the test would repeat the case of the previous one.
    ASSERT_TRUE(told.wait(10000) || told.size() == 1);
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQuickItem* message = main.shown(QStringLiteral("messageText"));
    ASSERT_NE(message, nullptr) << "the popup is not shown";
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("Secrets are not saved"));
    main.grab("arbelo_secrets_not_saved_before_the_window.png");
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("OK")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("messageText"), 0) == nullptr; }, 3000));
    // Another secret that is not kept: nothing more is told.
    secrets->keep(AgentSecrets::key(QStringLiteral("instance"), QStringLiteral("other")), {QStringLiteral("pw")});
    // Both secrets are reported as written, the refused second one included, while notKept came
    // for the first alone. Waiting for this count is what shows that the second attempt is over
    // and could have brought a popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.size() == 2; }, 10000));
    // Here the absence is the result, so the full second passes: a popup that comes late is still
    // caught.
    EXPECT_EQ(main.shown(QStringLiteral("messageText"), 1000), nullptr);
    EXPECT_EQ(told.size(), 1);
    secrets->clearForTests();
}

namespace {

// A maintenance tool: a shell script answering "ch".
QString makeTool(const QTemporaryDir& dir, const QString& name, const QByteArray& body, QFile::Permissions extra = {})
{
    const QString path = dir.filePath(name);
    // The first line makes the file a program the system can start through the shell. The body is
    // the one command or the few that make up the tool's behaviour.
    writeText(path, "#!/bin/sh\n" + body + "\n");
    // setPermissions replaces the rights and does not add to them, so reading, writing and running
    // by the owner are all named. The umask plays no part, which lets the extra right for others
    // arrive as given; the case of a tool that others can write depends on it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | extra);
    return path;
}

} // namespace

// The updater starts an external tool and reads its output: a text with "<updates>" means there
// are some. The table also covers tools that fail, hang, are missing or are refused.
TEST(ArbeloUpdater, TheToolsAnswerDecides)
{
    QTemporaryDir dir;
    ArbeloUpdater* updater = ArbeloUpdater::instance();
    // Half a second, so the tool that sleeps for five is given up and the test stays short.
    ArbeloUpdater::setCheckTimeout(500);
    // The warnings of one check: a missing tool is told as such at every check, a refused one by
    // its refusal alone. The tool's path is looked up once for the process (forgotten here between
    // the cases, as between two starts): a tool that comes later is not run.
    static QStringList warnings;
    const struct
    {
        const char* what;
        QString tool;
        // Whether there is a tool that can be run. A tool that fails or takes too long is still
        // available, it just brings no updates.
        bool available;
        // Compared when the tool is available; in the other cases the updater keeps its previous
        // answer, and the false given there is not used.
        bool hasUpdates;
        // Compared as the complete list of warnings, so an empty text demands silence and a filled
        // one demands this warning and no second one.
        QString warning;
    } cases[] = {
        {"updates", makeTool(dir, "u.sh", "echo 'checking'; echo '<updates><update name=\"x\"/></updates>'"), true, true, {}},
        {"nothing", makeTool(dir, "n.sh", "exit 1"), true, false, {}},
        {"updates again", makeTool(dir, "u2.sh", "echo '<updates>'"), true, true, {}},
        {"hangs", makeTool(dir, "h.sh", "sleep 5; echo '<updates>'"), true, false, {}},
        {"missing", dir.filePath(QStringLiteral("missing.sh")), false, false,
         QStringLiteral("Failed to check for updates: \"%1\" does not exist").arg(dir.filePath(QStringLiteral("missing.sh")))},
        {"still missing", dir.filePath(QStringLiteral("missing.sh")), false, false,
         QStringLiteral("Failed to check for updates: \"%1\" does not exist").arg(dir.filePath(QStringLiteral("missing.sh")))},
        {"writable by others", makeTool(dir, "w.sh", "echo '<updates>'", QFile::WriteOther), false, false,
         QStringLiteral("The maintenance tool \"%1\" is not run: not an executable file, or writable by others")
             .arg(QFileInfo(dir.filePath(QStringLiteral("w.sh"))).canonicalFilePath())},
    };
    // The last answer of a check that really ran. Earlier tests may have left one in the shared
    // updater, so it is read and not assumed to be false.
    bool previous = updater->hasUpdates();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArbeloSettings::instance()->setValue(ArbeloUpdater::TOOL_PATH_KEY, c.tool);
        // For "still missing" the path found out in the case before is kept, which shows that the
        // warning is repeated at each check although the file is not looked up again.
        if (QByteArray(c.what) != "still missing")
            ArbeloUpdater::forgetToolPathForTests();
        // The signal is due once for a check that ran and not at all for one that could not start.
        QSignalSpy finished(updater, &ArbeloUpdater::checkForUpdatesFinished);
        warnings.clear();
        // A message handler is a plain function pointer, so this lambda can capture nothing and
        // the list it fills has to be static. It is installed around the single call and taken
        // away right after it, because messages from elsewhere would spoil the comparison.
        const QtMessageHandler before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
        const bool answer = updater->blockingCheckForUpdates(true);
        qInstallMessageHandler(before);
        // With no usable tool the check changes nothing. The case that hangs leaves the answer at
        // false, so the missing and refused ones after it have to give false as well.
        EXPECT_EQ(answer, c.available ? c.hasUpdates : previous);
        EXPECT_EQ(updater->available(), c.available);
        EXPECT_FALSE(updater->checkingUpdates());
        EXPECT_EQ(finished.size(), c.available ? 1 : 0);
        EXPECT_EQ(warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        if (c.available)
            previous = c.hasUpdates;
    }
    // Missing at the first look, installed since: still not run, still told missing.
    ArbeloSettings::instance()->setValue(ArbeloUpdater::TOOL_PATH_KEY, dir.filePath(QStringLiteral("later.sh")));
    ArbeloUpdater::forgetToolPathForTests();
    // This call makes the look that finds nothing, and the empty result is remembered. The tool
    // must be created after it, otherwise the case would be an ordinary check.
    EXPECT_EQ(ArbeloUpdater::updaterExe(), QString());
    makeTool(dir, "later.sh", "echo '<updates>'");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to check for updates: .*later\\.sh\" does not exist$")));
    updater->blockingCheckForUpdates(false);
    EXPECT_FALSE(updater->available());
    // Still empty although the file now exists; forgetToolPathForTests or a new start of the
    // program is what brings a new look.
    EXPECT_EQ(ArbeloUpdater::updaterExe(), QString());

    // In the background: the same answer through the signal, checking meanwhile.
    ArbeloSettings::instance()->setValue(ArbeloUpdater::TOOL_PATH_KEY, makeTool(dir, "b.sh", "sleep 0.2; echo '<updates>'"));
    ArbeloUpdater::forgetToolPathForTests();
    QSignalSpy finished(updater, &ArbeloUpdater::checkForUpdatesFinished);
    // Returns while the tool is still running, so checkingUpdates is true at once, without the
    // event loop. The tool's 0.2 seconds stay below the timeout of 500 ms set at the top.
    updater->checkForUpdates(true);
    EXPECT_TRUE(updater->checkingUpdates());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(updater->checkingUpdates());

    QSignalSpy automatic(updater, &ArbeloUpdater::automaticUpdateChecksEnabledChanged);
    // Starting again with another interval first ends the running checks. The enabled flag goes
    // on, off and on, and the second interval is the one that counts.
    updater->startAutomaticUpdateChecks(1000);
    updater->startAutomaticUpdateChecks(2000);
    EXPECT_EQ(automatic.size(), 3); // on; off and on again
    EXPECT_EQ(updater->automaticCheckInterval(), 2000);
    // The updater outlives the test, so its timer is stopped here and does not start tools during
    // later ones.
    updater->stopAutomaticUpdateChecks();
    EXPECT_FALSE(updater->automaticUpdateChecksEnabled());
}

// The same answers as in the test of the updater, now seen by the user: a message when there is
// nothing, a question about restarting when there are updates.
TEST(ArbeloFeaturesWindow, CheckForUpdatesFromTheHelpMenu)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    // Longer than in the updater's own test, whose short timeout would still be in force: the tool
    // must not be given up just because the machine is busy drawing.
    ArbeloUpdater::setCheckTimeout(5000);
    MainWindow main;
    ASSERT_TRUE(main.start());
    const struct
    {
        const char* answer;
        // The object name of the popup that has to come. It also goes into the tool's file name,
        // so the two cases have separate scripts.
        QString popup;
    } cases[] = {{"echo", QStringLiteral("messagePopup")}, {"echo '<updates>'", QStringLiteral("restartForUpdatePopup")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ArbeloSettings::instance()->setValue(ArbeloUpdater::TOOL_PATH_KEY, makeTool(dir, QStringLiteral("t%1.sh").arg(c.popup), c.answer));
        // The path of the previous case is remembered for the process; without this the second
        // case would run the first one's tool and find no updates.
        ArbeloUpdater::forgetToolPathForTests();
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Help"), QStringLiteral("Check for updates")}));
        // (The popup is made when it is first shown.)
        QObject* popup = nullptr;
        // The lookup is repeated inside the wait and the pointer kept outside, as the popup does
        // not exist until it is shown for the first time.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            popup = main.window->findChild<QObject*>(c.popup);
            return popup != nullptr && popup->property("opened").toBool();
        }, 8000));
        if (c.popup == QStringLiteral("messagePopup")) {
            EXPECT_EQ(main.shown(QStringLiteral("messageText"))->property("text").toString(),
                      QStringLiteral("No updates found.\nYou are running the latest version %1.").arg(QCoreApplication::applicationVersion()));
            main.grab("arbelo_no_update.png");
            QTest::keyClick(main.window, Qt::Key_Escape);
        } else {
            // The header's update button is the design's: "Update available" with its glyph.
            QQuickItem* updateButton = main.shown(QStringLiteral("updateButton"));
            ASSERT_NE(updateButton, nullptr);
            // The class name of a QML type is its file's name followed by a generated ending, so
            // just the beginning can be compared.
            EXPECT_TRUE(QByteArray(updateButton->metaObject()->className()).startsWith("ButtonUpdateArbelo"))
                << updateButton->metaObject()->className();
            EXPECT_EQ(updateButton->property("text").toString(), QStringLiteral("Update available"));
            EXPECT_TRUE(updateButton->isEnabled());
            // Light, with its Cancel in dark text, in the dark theme too.
            EXPECT_EQ(ArbeloSettings::instance()->theme(), ApplicationTheme::DARK);
            // False stands for light: this question keeps the light look while the theme is dark.
            EXPECT_TRUE(drawnInTheme(main, popup, main.shown(QStringLiteral("updateCancel")), false,
                                     QStringLiteral("arbelo_update_available.png")));
            // Cancelling matters beyond closing the popup: going on would restart the program that
            // runs the tests.
            clickItem(main.window, main.shown(QStringLiteral("updateCancel")));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));
    }
    // The setting goes back to absent and the remembered path with it, because the temporary
    // folder with the tools disappears at the end of this test.
    ArbeloSettings::instance()->remove(ArbeloUpdater::TOOL_PATH_KEY);
    ArbeloUpdater::forgetToolPathForTests();
}

namespace {

// An HTTP server on loopback answering every request with the status and body of the moment.
struct NewsServer
{
    // Owns the sockets of its connections, so they go with it. The lambdas below keep a pointer to
    // the struct, which therefore has to stay where it was made.
    QTcpServer server;
    // Read when a request arrives and not when the server starts, so a test changes the answer
    // between two requests by setting this and the body.
    int status = 200;
    QByteArray body;
    // Whether the answer announces its length (without, the body ends when the connection does).
    bool announceLength = true;
    // Counted before the answer is written. A rising count tells a test that its request arrived,
    // not that the reader has the answer yet.
    int requests = 0;
    // Bytes of the answers that went out, and whether the client closed a connection first.
    qint64 sent = 0;
    // Set by a socket error, which is how a connection ended from the other side shows up while
    // the answer is still being written.
    bool closedByClient = false;
    NewsServer()
    {
        // Port 0 lets the system choose a free one, so several runs can go side by side. url()
        // asks the server for the port it got.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Takes the waiting connections until there are none, since one turn of the event loop
            // can bring more than one.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The blank line ends the headers of an HTTP request. The requests here have
                    // no body, so the answer can be given as soon as it has been read.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Server Error";
                    // Chosen for each answer. Without a length the client learns the end of the
                    // body from the closing of the connection, and it cannot know beforehand how
                    // much will come.
                    const QByteArray length = announceLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                                                             : QByteArray();
                    // Counts what has been passed on from the socket's buffer, headers included,
                    // and not what was queued by write: the whole page is queued at once even when
                    // the client stops early.
                    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 bytes) { sent += bytes; });
                    // (An answer sent whole ends without error: the server closes.)
                    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [this] { closedByClient = true; });
                    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: text/html\r\n"
                                  + length + "Connection: close\r\n\r\n" + body);
                    // Closes after the queued bytes have gone out, so the whole answer is sent
                    // first.
                    socket->disconnectFromHost();
                });
                // Deleted through the event loop, as this signal comes from within the socket's
                // own code.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const char* scheme = "http") const
    {
        // The scheme is free so that a test can send a TLS client to this server, which speaks
        // plain HTTP.
        return QStringLiteral("%1://127.0.0.1:%2/news.html").arg(QLatin1String(scheme)).arg(server.serverPort());
    }
};

} // namespace

// The reader holds on to one page: while it is up other pages and server errors change nothing, a
// 404 takes it away, and the next page after that is news again. The steps run on one reader, each
// from the state the last one left.
TEST(ArbeloNews, TheFirstPageIsNewsANotFoundWithdrawsIt)
{
    NewsServer server;
    ASSERT_TRUE(server.server.isListening());
    server.body = "<h1>First</h1>";
    // Set before the reader is made, because its constructor already asks for the page.
    ArbeloSettings::instance()->setValue(TessmarkNewsReader::URL_KEY, server.url());
    TessmarkNewsReader reader;
    // Attached after the reader has been made and still in time: the answer comes through the
    // event loop, which has not run since.
    QSignalSpy news(&reader, &TessmarkNewsReader::newNotification);
    const struct
    {
        int status;
        QByteArray body;
        bool hasNews;
        QString html;
        // The total so far and not the number for the step. It stays at 1 through four steps and
        // rises to 2 when a page comes after the withdrawal.
        int newsSignals;
    } steps[] = {
        {200, "<h1>First</h1>", true, QStringLiteral("<h1>First</h1>"), 1}, // the request made at creation
        {200, "<h1>Second</h1>", true, QStringLiteral("<h1>First</h1>"), 1}, // not taken while up
        {500, "", true, QStringLiteral("<h1>First</h1>"), 1},
        {404, "", false, QString(), 1},
        {500, "", false, QString(), 1},
        {200, "<p>Third \xc3\xa9</p>", true, QStringLiteral("<p>Third \u00e9</p>"), 2},
    };
    // The first step has no fetch of its own and uses the request made at creation. Another one
    // would count the same page twice.
    bool first = true;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.status);
        server.status = s.status;
        server.body = s.body;
        // In the first step this is 0, since the server has not been given the chance to read the
        // waiting request. The wait below thus sees it arrive, as it sees the later ones.
        const int before = server.requests;
        if (!first)
            QMetaObject::invokeMethod(&reader, "_fetch");
        first = false;
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests > before; }, 5000));
        QTest::qWait(100); // the answer's delivery
        EXPECT_EQ(reader.hasNewNotification(), s.hasNews);
        // The last page is sent as UTF-8 bytes and must come back as the letter é, so the decoding
        // is covered too.
        EXPECT_EQ(reader.html(), s.html);
        EXPECT_EQ(news.size(), s.newsSignals);
    }

    // HTTPS to a server that cannot verify (it does not even speak TLS): never news.
    ArbeloSettings::instance()->setValue(TessmarkNewsReader::URL_KEY, server.url("https"));
    server.status = 200;
    TessmarkNewsReader secure;
    QSignalSpy secureNews(&secure, &TessmarkNewsReader::newNotification);
    // Nothing announces that a page was refused, so a fixed second is allowed for the attempt to
    // fail.
    QTest::qWait(1000);
    EXPECT_EQ(secureNews.size(), 0);
    EXPECT_TRUE(secure.html().isEmpty());
    ArbeloSettings::instance()->remove(TessmarkNewsReader::URL_KEY);
}

// A page over the size limit is never taken: one announcing its length is stopped at its headers,
// one that does not is stopped once past the limit, long before the server has sent it all.
TEST(ArbeloNews, APageOverTheLimitIsStoppedWhileItComes)
{
    // Sixteen times the limit, far more than the network's buffers take up between the two ends.
    // The bytes sent can then show whether the reader stopped or took it all.
    const qint64 size = 16 * TessmarkNewsReader::MAX_PAGE_SIZE;
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        NewsServer server;
        ASSERT_TRUE(server.server.isListening());
        server.announceLength = announced;
        server.body = QByteArray(size, 'n');
        ArbeloSettings::instance()->setValue(TessmarkNewsReader::URL_KEY, server.url());
        TessmarkNewsReader reader;
        // The client has to hang up first. A reader that took the page to its end would let the
        // server close, the flag would stay false and the wait would end with the number of bytes
        // sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient; }, 20000)) << server.sent;
        // Half of the page is still eight limits. What is over the first one covers the bytes
        // already on their way when the client closed.
        EXPECT_LT(server.sent, size / 2);
        // Leaves time for a notification that should not come, which would follow the closed
        // connection.
        QTest::qWait(200);
        EXPECT_FALSE(reader.hasNewNotification());
        EXPECT_TRUE(reader.html().isEmpty());
    }
    ArbeloSettings::instance()->remove(TessmarkNewsReader::URL_KEY);
}

// Makes the news window by itself in the engine of a running main window, so that its types and
// theme are at hand without a news server.
TEST(ArbeloFeaturesWindow, NewsWindowShowsThePageOrSaysThereIsNone)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QQmlComponent component(&main.engine, QUrl(QStringLiteral("qrc:/qml/TessmarkNewsWindow.qml")));
    // The parent is given with the creation, since a popup needs one in a window to be shown. The
    // object is declared after the window and the component and so is destroyed before them.
    std::unique_ptr<QObject> news(component.createWithInitialProperties({{QStringLiteral("parent"), QVariant::fromValue(main.window->contentItem())}}));
    ASSERT_NE(news, nullptr) << component.errorString().toStdString();
    // On the list background, light text on it, in both themes.
    const struct
    {
        QString text;
        // The object name of the text that has to be visible: the placeholder for an empty page,
        // the page's own text for the others.
        const char* shown;
        ApplicationTheme::Value theme;
        const char* screenshot;
    } pages[] = {{QString(), "newsPlaceholder", ApplicationTheme::DARK, "arbelo_news_none.png"},
                 {QStringLiteral("<h1>Release notes</h1><p>Faster start.</p>"), "newsText", ApplicationTheme::DARK, "arbelo_news.png"},
                 {QStringLiteral("<h1>Release notes</h1><p>Faster start.</p>"), "newsText", ApplicationTheme::LIGHT, "arbelo_news_light.png"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.screenshot);
        ArbeloPreferences::instance()->settheme(p.theme);
        // The same window is used for the three pages, so this also covers a change from no news
        // to news.
        news->setProperty("text", p.text);
        QMetaObject::invokeMethod(news.get(), "open");
        QQuickItem* ok = main.shown(QStringLiteral("newsOk"));
        ASSERT_NE(ok, nullptr);
        // (Once opened and drawn: the popup fades in, and its colours follow a theme just chosen.)
        ASSERT_TRUE(QTest::qWaitFor([&] { return news->property("opened").toBool(); }, 3000));
        // Lives outside the wait, so the reasons of the last attempt are still there for the
        // message. Its first value is a failure, in case the condition is not reached.
        testing::AssertionResult drawn = testing::AssertionFailure();
        // (the last check's reasons, when it never holds)
        (void)QTest::qWaitFor([&] {
            // True asks for the dark look in the light theme as well: this window does not follow
            // the theme.
            drawn = drawnInTheme(main, news.get(), main.shown(QLatin1String(p.shown)), true, QLatin1String(p.screenshot));
            return bool(drawn);
        }, 3000);
        EXPECT_TRUE(drawn);
        clickItem(main.window, ok);
        // Wait until it has closed, otherwise the next open would find it still on its way out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !news->property("visible").toBool(); }, 3000));
    }
    ArbeloPreferences::instance()->settheme(ApplicationTheme::DARK);
}

// Saves what a running agent told about itself through the file dialog: the definition, the
// mapping, a file that cannot be written, and an agent that vanishes while the dialog is open.
TEST(ArbeloAgentFiles, DefinitionAndMappingSavedThroughTheDialog)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    Arbelo* arbelo = Arbelo::instance();
    // Lives on the stack without a parent, so nothing else deletes it during the test.
    RunningAgentInfo agent(QStringLiteral("127.0.0.1"), QStringLiteral("host"), QStringLiteral("probe"), QStringLiteral("probe"), nullptr);
    const QJsonObject definition{{QStringLiteral("name"), QStringLiteral("probe")}};
    agent.setdefinitionJson(definition);
    const QJsonArray mappings{QJsonObject{{QStringLiteral("fromInput"), QStringLiteral("a")}}};
    agent.setmappingsJson(mappings);
    const struct
    {
        bool mapping;
        QString file;
        // The agent's identifier is part of the name, which keeps agents of the same name from
        // being proposed the same file. The mapping adds its own ending, so it does not propose
        // the definition's file.
        QString proposedName;
    } cases[] = {{false, dir.filePath(QStringLiteral("sub/def.json")), QStringLiteral("probe_%1").arg(agent.agentUuid())},
                 {true, dir.filePath(QStringLiteral("sub/map.json")), QStringLiteral("probe_%1_mapping").arg(agent.agentUuid())}};
    // The dialog saves into existing folders, and the subfolder makes the remembered path differ
    // from the temporary folder itself.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapping);
        bool seen = false;
        QString proposed;
        // Arranged before the call, because saving opens a modal dialog and returns after it has
        // closed. For the same reason the flag can be checked right afterwards without waiting.
        answerFileDialog(c.file, &seen, &proposed);
        if (c.mapping)
            arbelo->saveAgentInstanceMapping(&agent);
        else
            arbelo->saveAgentInstanceDefinition(&agent);
        EXPECT_TRUE(seen);
        EXPECT_EQ(proposed, c.proposedName);
        QFile file(c.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonDocument saved = QJsonDocument::fromJson(file.readAll());
        // Compares the parsed documents, so indentation and line ends of the file do not matter.
        EXPECT_EQ(saved, c.mapping ? QJsonDocument(mappings) : QJsonDocument(definition));
        // The mapping proposes the folder chosen for the definition.
        EXPECT_EQ(arbelo->lastDefinitionsDirPathUsed(), QFileInfo(c.file).absolutePath());
    }

    // A file that cannot be written is told with the file's reason.
    QSignalSpy failed(arbelo, &Arbelo::saveFileError);
    // (sysfs takes no new file, not even from root.)
    const QString unwritable = QStringLiteral("/sys/definition.json");
    bool refusedSeen = false;
    answerFileDialog(unwritable, &refusedSeen);
    arbelo->saveAgentInstanceDefinition(&agent);
    EXPECT_TRUE(refusedSeen);
    ASSERT_EQ(failed.size(), 1);
    // The signal brings the path and the reason. The reason's text comes from the system, so it
    // just has to be there.
    EXPECT_EQ(failed.at(0).at(0).toString(), unwritable);
    EXPECT_FALSE(failed.at(0).at(1).toString().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(unwritable));

    // The agent leaves the network (its record goes) while the dialog is open: what it had sent
    // is written all the same.
    auto* leaving = new RunningAgentInfo(QStringLiteral("127.0.0.1"), QStringLiteral("host"), QStringLiteral("gone"),
                                         QStringLiteral("gone"), nullptr);
    // Given before the dialog opens; the agent is deleted before the file is written, so what is
    // saved cannot be read from it at that moment.
    leaving->setdefinitionJson(definition);
    // Turns null on deletion, which keeps the timer from deleting the agent twice and shows
    // afterwards that it is gone.
    QPointer<RunningAgentInfo> watched(leaving);
    QTimer gone;
    // The event loop of the modal dialog runs this timer. Every 20 ms it looks whether the dialog
    // is open, and deletes the agent at the first time it is, while the save is waiting for the
    // user's answer.
    QObject::connect(&gone, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != nullptr && watched) {
            delete watched.data();
            gone.stop();
        }
    });
    gone.start(20);
    const QString goneFile = dir.filePath(QStringLiteral("sub/gone.json"));
    bool seen = false;
    answerFileDialog(goneFile, &seen);
    // The pointer passed in does not survive this call. After the dialog the function may use just
    // what it copied before it, and the file's content at the end shows that it did.
    arbelo->saveAgentInstanceDefinition(leaving);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(QJsonDocument::fromJson(readText(goneFile).toUtf8()), QJsonDocument(definition));
}

TEST(ArbeloFeaturesWindow, ImportingASystemThroughTheMenuAddsOneUndoableContainer)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    // A copy in the temporary folder, so the remembered folder has a known value and the example
    // itself is not opened.
    const QString imported = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"), imported));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    const int before = instancesInCurrentView();
    ASSERT_GE(before, 0);
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    QSignalSpy refused(arbelo, &Arbelo::openDetailedFileErrorPopup);
    bool seen = false;
    answerFileDialog(imported, &seen);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Import a system...")}));
    // Ends on a refusal as well as on success, so a file that is turned down fails at the checks
    // below with its message and does not use up the fifteen seconds. The import goes on in steps,
    // hence the wait until the program is no longer busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (opened.size() == 1 || !refused.isEmpty()) && !arbelo->isBusy(); }, 15000))
        << "dialog seen: " << seen;
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty()); // the open document stays the open one
    EXPECT_EQ(ArbeloSettings::instance()->lastSystemsDirPathUsed(), QFileInfo(dir.path()).absoluteFilePath());
    // Only the first of the file's three views comes in, and the popup says so.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0).at(1).toString(), QStringLiteral("File imported with errors and/or warnings"));
    // (Without the topic store's plug-in in this program, its instances' class is also missing.)
    EXPECT_TRUE(refused.at(0).at(2).toString().startsWith(
        QStringLiteral("1) systemViews contains 3 system view. Only the first one is imported")))
        << refused.at(0).at(2).toString().toStdString();
    // Warnings do not stop an import: the popup about the left-out views and the signal of an
    // opened document come for the same file.
    ASSERT_EQ(opened.size(), 1);
    // The content of the file arrives inside one container, so the current view gains a single
    // instance, however many the file's view holds.
    EXPECT_EQ(instancesInCurrentView(), before + 1);
    EXPECT_TRUE(hasChanges());
    main.grab("arbelo_imported_system.png");
    // One undo removes it (the popup's OK, then Ctrl+Z in the window, once it is active again
    // after the dialog).
    ASSERT_TRUE(main.activate());
    // The message has to go first, as the keys belong to an open popup and Ctrl+Z would not reach
    // the window.
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("OK")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("messageText"), 0) == nullptr; }, 3000));
    QTest::keyClick(main.window, Qt::Key_Z, Qt::ControlModifier);
    // Back to the count from before the import in one step, which shows that the container and its
    // content form one command on the undo stack.
    EXPECT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before; }, 3000));
}

// Calls the editor directly, without a window, and listens to the two signals that would open
// popups: a simple one with a title and a text, and a detailed one with a title, an error and
// details.
TEST(ArbeloImports, BadFilesAndServiceCallsAreRefusedWithTheirReason)
{
    ASSERT_TRUE(newDocument());
    Arbelo* arbelo = Arbelo::instance();
    QTemporaryDir dir;
    // Writes a file into the temporary folder and gives its path, so the tables below can name the
    // content of a case in place.
    const auto file = [&](const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        writeText(path, content);
        return path;
    };
    QSignalSpy simple(arbelo, &Arbelo::openFileErrorPopup);
    QSignalSpy detailed(arbelo, &Arbelo::openDetailedFileErrorPopup);
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);

    // System files.
    const struct
    {
        QString path;
        QString text; // error (simple popup) or error line (detailed popup)
        // A file that is not even read gets the simple popup; one that was read and could not be
        // understood gets the detailed one, which has room for the parser's words.
        bool detailedPopup;
    } files[] = {
        {dir.filePath(QStringLiteral("missing.ombsystem")), QStringLiteral("File does not exist"), false},
        {file("system.json", "{}"), QStringLiteral("File type is not supported"), false},
        {file("broken.ombsystem", "{\"systemViews\": ["), QStringLiteral("Invalid JSON"), true},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        simple.clear();
        detailed.clear();
        arbelo->importFile(f.path);
        // The two counts are added, so the wait accepts one popup of either kind and does not end
        // well with both. Which kind it was is told by the next lines.
        ASSERT_TRUE(QTest::qWaitFor([&] { return simple.size() + detailed.size() == 1 && !arbelo->isBusy(); }, 3000));
        if (f.detailedPopup)
            EXPECT_EQ(detailed.at(0).at(1).toString(), f.text);
        else
            EXPECT_EQ(simple.at(0), (QList<QVariant>{QStringLiteral("Can not import '%1'").arg(f.path), f.text}));
    }
    // None of the refused files may leave a trace: no document counted as opened, and nothing to
    // save.
    EXPECT_EQ(opened.size(), 0);
    EXPECT_FALSE(hasChanges());

    // Agent definitions.
    const QByteArray thermostat = readText(QStringLiteral(ARBELO_SOURCE_DIR "/library/demo/sample_definition.json")).toUtf8();
    ASSERT_FALSE(thermostat.isEmpty());
    const struct
    {
        const char* what;
        QByteArray content;
        // Empty for a case that has to succeed.
        QString error;
        // Compared when it is given. For broken JSON it is left out, since the details then hold
        // the parser's own message.
        QString details;
    } definitions[] = {
        {"not JSON", "{\"name\": ", QStringLiteral("Failed to parse JSON"), QString()},
        {"an array", "[]", QStringLiteral("JSON is invalid"), QStringLiteral("Root must be an object")},
        {"definition not an object", "{\"definition\": \"x\"}", QStringLiteral("JSON is invalid"),
         QStringLiteral("'definition' value must be a JSON object")},
        {"no class name", "{\"definition\": {\"inputs\": []}}", QStringLiteral("JSON is invalid"),
         QStringLiteral("Class does not have a name")},
        // Classes are made by the class type plug-ins; without one the reason is shown.
        {"a new class", thermostat,
         PluginManager::instance()->classPluginList().isEmpty() ? QStringLiteral("Failed to load agent definition") : QString(),
         QString()},
    };
    for (const auto& d : definitions) {
        SCOPED_TRACE(d.what);
        // The spies are shared by the cases and have to be emptied, otherwise a popup of the case
        // before would be counted.
        simple.clear();
        detailed.clear();
        // The same file name for all definitions; writeText replaces the content of the last case.
        const QString path = file("definition.json", d.content);
        // Works within the call, unlike the import of a system, so the popups are checked without
        // waiting.
        arbelo->importAgentDefinitionFile(path);
        if (d.error.isEmpty()) {
            // Success shows in two ways: no popup at all, and the class present in the document's
            // library under its package and name.
            EXPECT_EQ(simple.size() + detailed.size(), 0);
            EXPECT_NE(SystemDocumentHandler::instance()->document()->library()->getClassWithPackageAndName(
                          QStringLiteral("building/heating"), QStringLiteral("Thermostat")),
                      nullptr);
        } else if (d.error.contains(QStringLiteral("%1"))) {
            ASSERT_EQ(simple.size(), 1);
            EXPECT_EQ(simple.at(0), (QList<QVariant>{d.error.arg(path), d.details}));
        } else {
            ASSERT_EQ(detailed.size(), 1);
            EXPECT_EQ(detailed.at(0).at(1).toString(), d.error);
            if (!d.details.isEmpty()) {
                EXPECT_EQ(detailed.at(0).at(2).toString(), d.details);
            }
        }
    }

    // The "importSystem" service, as the network bridge delivers it.
    const int before = instancesInCurrentView();
    detailed.clear();
    // Emits the signal that the bridge to the network would emit, which tests the handling of the
    // call without a second agent on the network.
    Q_EMIT RuvideviInterface::instance()->importSystem(QStringLiteral("remote"), QStringLiteral("{\"systemViews\": [ \"unterminated"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailed.size() == 1; }, 3000));
    EXPECT_EQ(detailed.at(0).at(0).toString(), QStringLiteral("'importSystem' service call"));
    EXPECT_EQ(detailed.at(0).at(1).toString(), QStringLiteral("Invalid JSON"));
    // The details end with the text as it was received. There is no file the user could open to
    // look at it, as there is for an import from the disk.
    EXPECT_TRUE(detailed.at(0).at(2).toString().endsWith(QStringLiteral("Received JSON:\n{\"systemViews\": [ \"unterminated")));
    EXPECT_EQ(instancesInCurrentView(), before);

    // A valid system: placed as the file import places it, without an undo step; its warning
    // (only the first view comes in) makes the document changed.
    opened.clear();
    detailed.clear();
    // The number of commands on the undo stack. An import asked for by another agent must leave it
    // as it is, unlike the one from the menu, which adds a step.
    const int steps = UndoRedo::instance()->count();
    const QString example = readText(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"));
    Q_EMIT RuvideviInterface::instance()->importSystem(QStringLiteral("remote"), example);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1 && !arbelo->isBusy(); }, 3000));
    ASSERT_EQ(detailed.size(), 1);
    // The wording differs from the one for a file, since the text came by a service call.
    EXPECT_EQ(detailed.at(0).at(1).toString(), QStringLiteral("There are parsing errors and warnings"));
    EXPECT_EQ(instancesInCurrentView(), before + 1);
    EXPECT_EQ(UndoRedo::instance()->count(), steps);
    EXPECT_TRUE(hasChanges());
}

namespace {

// A drag from outside the editor with these addresses, moved onto the point and released; true
// when the window took the drop.
bool dropUrls(QQuickWindow* window, const QList<QUrl>& urls, const QPoint& point)
{
    // The events hold a pointer to the data and do not copy it, so it has to live until the drop
    // has been delivered.
    QMimeData mime;
    mime.setUrls(urls);
    // A drag reaches a window in a fixed order, and the drop areas of Qt Quick take part in a drop
    // after they have seen it enter and move.
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // When nothing under the point wants the addresses, the drag is ended with a leave event, as a
    // person's mouse would do when it moves on. Without it the window would still believe a drag
    // is going on, and the next one would start from that state.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // False as well when the move was accepted and the drop itself was not, so the caller sees one
    // answer for the whole gesture.
    return drop.isAccepted();
}

} // namespace

TEST(ArbeloFeaturesWindow, DroppedFilesOpenTheFirstDocumentOrAreListedWhenNothingOpensThem)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.ombsystem"));
    const QString second = dir.filePath(QStringLiteral("second.ombsystem"));
    // Two documents with the same content: just the path tells which of them was opened.
    ASSERT_TRUE(writeExampleWithoutPlugins(first));
    ASSERT_TRUE(writeExampleWithoutPlugins(second));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    // Counts the list popups over the whole test. It must be 1 after the folder with the web
    // address, and still 1 after the drop that opened a document.
    QSignalSpy listed(arbelo, &Arbelo::openDetailedFileErrorPopup);
    const QPoint point(500, 400);
    const QUrl web(QStringLiteral("https://example.invalid/page"));
    const QUrl folder = QUrl::fromLocalFile(dir.path());

    // Nothing existing on this machine: refused as a whole.
    EXPECT_FALSE(dropUrls(main.window, {web, QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.ombsystem")))}, point));
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty());

    // A folder and a web address: nothing opens them, both listed.
    ASSERT_TRUE(dropUrls(main.window, {folder, web}, point));
    // The folder exists, so this drop is taken, unlike the one before, and then ends in one popup
    // that names both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed.size() == 1; }, 3000));
    EXPECT_EQ(listed.at(0).at(0).toString(), QStringLiteral("Failed to open the following elements"));
    const QString details = listed.at(0).at(2).toString();
    EXPECT_TRUE(details.contains(dir.path())) << details.toStdString();
    EXPECT_TRUE(details.contains(web.toString())) << details.toStdString();
    EXPECT_NE(main.shown(QStringLiteral("messageText")), nullptr);
    main.grab("arbelo_drop_refused.png");
    QTest::keyClick(main.window, Qt::Key_Escape);

    // Two documents and a folder: the first document opens, the rest is left.
    ASSERT_TRUE(dropUrls(main.window, {folder, QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}, point));
    // The folder stands first among the three, so the first document is meant and not the first
    // address. The path is compared in its absolute form, the one the editor keeps.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath() == QFileInfo(first).absoluteFilePath(); }, 3000));
    // What is left over from a drop that opened something is not reported.
    EXPECT_EQ(listed.size(), 1);

    // With unsaved changes the save-changes question comes first.
    ASSERT_TRUE(addViewThroughList(main.window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
    // The drop itself is accepted at once. The question comes afterwards and decides whether the
    // file replaces the open one.
    ASSERT_TRUE(dropUrls(main.window, {QUrl::fromLocalFile(second)}, point));
    QQuickItem* discard = main.shown(QStringLiteral("saveChangesDiscard"));
    ASSERT_NE(discard, nullptr);
    // While the question is open the old document is still there, so a cancel would lose nothing.
    EXPECT_EQ(arbelo->currentSystemFilePath(), QFileInfo(first).absoluteFilePath());
    QTest::qWait(300);
    clickItem(main.window, discard);
    EXPECT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath() == QFileInfo(second).absoluteFilePath(); }, 3000));
}

// Edit > "Preferences..." brings the main window in front of a window covering the editor
// (another window of the editor, with no window manager to raise the editor when it is made
// active) before the preferences open: on the screen, their middle shows them. (About and the
// third parties' notices open in the window as it lies.)
TEST(ArbeloFeaturesWindow, PopupsOfTheMenusComeInFrontOfAWindowCoveringTheEditor)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QScreen* screen = main.window->screen();
    // Filled with one strong colour that the editor does not use, so a single pixel tells which of
    // the two windows is in front. It gets the same place and size as the main window and hides it
    // entirely.
    QQuickWindow cover;
    cover.setColor(QColor(QStringLiteral("#c62828")));
    cover.setGeometry(main.window->geometry());
    const struct
    {
        QStringList menus;
        const char* shown;
    } cases[] = {
        {{QStringLiteral("&Edit"), QStringLiteral("Preferences...")}, "preferencesOk"},
    };
    const auto screenAt = [&](QQuickItem* item) {
        QTest::qWait(300);
        // Window 0 stands for the whole screen, so the picture shows what a person sees. A grab of
        // the main window would show its popup even when another window lies over it.
        const QImage shot = screen->grabWindow(0).toImage();
        // From the item's middle to the scene, to the desktop, and then to the screen's own
        // corner, because the screen need not start at the desktop's origin.
        const QPoint middle = main.window->mapToGlobal(item->mapToScene(QPointF(item->width() / 2, item->height() / 2))).toPoint()
                              - screen->geometry().topLeft();
        return shot.pixelColor(middle * shot.devicePixelRatio());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        cover.show();
        cover.raise();
        cover.requestActivate();
        // The cover has to be really in front and active first. A window that appeared later would
        // lie over the popup for another reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&cover));
        // The editor made active again (with no window manager nothing raises it): its menus take
        // clicks, while the covering window stays in front.
        ASSERT_TRUE(main.activate());
        ASSERT_TRUE(clickThrough(main.window, c.menus));
        QQuickItem* shown = main.shown(QLatin1String(c.shown));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.window));
        EXPECT_NE(screenAt(shown), cover.color()) << "the popup stays behind the covering window";
        screen->grabWindow(0).toImage().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_popup_in_front_%1.png").arg(QLatin1String(c.shown)));
        QTest::keyClick(main.window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(QLatin1String(c.shown), 0) == nullptr; }, 3000));
        // Hidden again, so that a further case starts by bringing it to the front anew.
        cover.hide();
    }
}

// Walks through both tabs of the notices: the source request for Qt, the licence texts of some
// components, the look of the tabs, and for each listed component whether its summary names the
// licence that its text shows.
TEST(ArbeloFeaturesWindow, ThirdPartyNoticesListTheLibrariesAndFontsWithTheirLicences)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Help"), QStringLiteral("Third Party Notices")}));
    ASSERT_NE(main.shown(QStringLiteral("acknowledgmentsIntro")), nullptr);
    // The Qt tab first, with the LGPL's own text.
    EXPECT_NE(findShownText(main.window->contentItem(), QStringLiteral("Qt®")), nullptr);
    // Its link asks for Qt's sources in a new mail to the address it shows.
    QQuickItem* request = main.shown(QStringLiteral("qtSourceRequest"));
    ASSERT_NE(request, nullptr);
    const QRegularExpression shownAddress(QStringLiteral(">([^<>@\\s]+@[^<>\\s]+)</a>"));
    // The address is taken from the text the user sees and compared with the target of the link
    // further down, so a link that shows one address and writes to another is found. The test
    // itself need not know the address.
    const QString address = shownAddress.match(request->property("text").toString()).captured(1);
    ASSERT_FALSE(address.isEmpty()) << request->property("text").toString().toStdString();
    // A negative x means that no link has been found yet. It ends the outer loop as well, since
    // the break below leaves just the inner one.
    QPointF onLink(-1, -1);
    for (qreal y = 2; y < request->height() && onLink.x() < 0; y += 4) {
        for (qreal x = 2; x < request->width(); x += 4) {
            QString link;
            // Text.linkAt gives the link under a point, or an empty string. Trying a grid of
            // points every 4 pixels finds the link wherever the line breaks of the present font
            // and width have put it.
            QMetaObject::invokeMethod(request, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
            if (!link.isEmpty()) {
                // Two pixels further on than the first hit, as that one may lie right at the
                // link's edge.
                onLink = QPointF(x + 2, y);
                break;
            }
        }
    }
    main.grab("arbelo_qt_notice.png");
    ASSERT_GE(onLink.x(), 0) << "no link in " << request->property("text").toString().toStdString();
    UrlRecorder mails;
    // Registered just before the click and taken back before the recorder goes out of scope. In
    // between no mail program is started.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mails, "open");
    QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, request->mapToScene(onLink).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mails.urls.isEmpty(); }, 3000));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(mails.urls.size(), 1);
    const QUrl mail = mails.urls.constFirst();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), address);
    // The subject is encoded within the address, with its spaces as percent signs; it is decoded
    // completely before the comparison.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Qt source code copy - %1 v%2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Other third parties")}));
    struct Entry
    {
        QString name;
        QString inText; // from its licence text
    };
    const Entry entries[] = {
        {QStringLiteral("Asap"), QStringLiteral("SIL OPEN FONT LICENSE")},
        {QStringLiteral("Ubuntu Mono"), QStringLiteral("UBUNTU FONT LICENCE")},
        // A Debian package's copyright file (or where it would be).
        {QStringLiteral("libgit2"), QStringLiteral("libgit2")},
        // The observer's decoding of values with a user's .proto file.
        {QStringLiteral("Protobuf"), QStringLiteral("protobuf")},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name.toStdString());
        // The component's name is clicked in the list, and the notice beside it then changes its
        // text. The item stays the same for all components.
        ASSERT_TRUE(clickThrough(main.window, {e.name}));
        QQuickItem* notice = main.shown(QStringLiteral("thirdPartyNotice"));
        ASSERT_NE(notice, nullptr);
        // The notice begins with the component's name and a bracket. Waiting for that start avoids
        // reading the text of the component chosen before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice->property("text").toString().startsWith(e.name + QStringLiteral(" (")); }, 3000))
            << notice->property("text").toString().left(200).toStdString();
        const QString text = notice->property("text").toString();
        EXPECT_TRUE(text.contains(QStringLiteral("Terms of the license")));
        // Compared without regard to case, because licence files write their titles in different
        // ways.
        EXPECT_TRUE(text.contains(e.inText, Qt::CaseInsensitive)) << text.left(400).toStdString();
    }
    main.grab("arbelo_third_party_notices.png");
    // The selected tab reads as selected: on the base dialog's light grey its title darker than the
    // other's, and underlined.
    {
        QQuickItem* qtTab = main.shown(QStringLiteral("qtTab"));
        QQuickItem* otherTab = main.shown(QStringLiteral("otherThirdPartiesTab"));
        ASSERT_TRUE(qtTab && otherTab);
        EXPECT_TRUE(otherTab->property("checked").toBool());
        const QImage image = main.window->grabWindow();
        // The brightest pixel of a tab stands for its field and the darkest for its title. One
        // picture is used for both tabs, so they are compared in the same state.
        const auto brightest = [&](QQuickItem* item) {
            const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
            int best = 0;
            for (int y = area.top(); y < area.bottom(); ++y)
                for (int x = area.left(); x < area.right(); ++x)
                    best = std::max(best, qGray(image.pixel(QPoint(x, y) * image.devicePixelRatio())));
            return best;
        };
        const auto darkest = [&](QQuickItem* item) {
            const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
            int least = 255;
            for (int y = area.top(); y < area.bottom(); ++y)
                for (int x = area.left(); x < area.right(); ++x)
                    least = std::min(least, qGray(image.pixel(QPoint(x, y) * image.devicePixelRatio())));
            return least;
        };
        // A lightness from 0 to 255, where the title of the selected tab has to be at least 41
        // steps darker than the other. The second check makes sure that the difference comes from
        // the titles and not from a darker field behind one of them.
        EXPECT_GT(darkest(qtTab), darkest(otherTab) + 40) << "the selected tab's title is the darker";
        EXPECT_GE(brightest(qtTab), brightest(otherTab) - 10) << "the other tab is no darker field";
        QQuickItem* underline = findItem(otherTab, QStringLiteral("tabUnderline"));
        ASSERT_NE(underline, nullptr);
        EXPECT_TRUE(underline->isVisible());
        // The line exists in both tabs and is hidden in the one not chosen, so its visibility is
        // checked and not whether it is there.
        EXPECT_FALSE(findItem(qtTab, QStringLiteral("tabUnderline"))->isVisible());
    }
    // Each summary names the licence of the component's terms shown below it: for a Debian
    // package, the licence of its files ("Files: *"), exceptions included.
    const auto licenceKey = [](QString licence) {
        // Brings two spellings of a licence to one form: lower case, the first word, cut at a
        // tilde, without commas and without ".0". "LGPL-3.0 with exception" becomes "lgpl-3.0" and
        // then "lgpl-3", the same as from "LGPL-3".
        licence = licence.trimmed().toLower().section(QLatin1Char(' '), 0, 0);
        licence = licence.section(QLatin1Char('~'), 0, 0).remove(QLatin1Char(','));
        return licence.replace(QStringLiteral(".0"), QString());
    };
    // Goes through the editor's own list, so a component added there is checked here without a
    // change to the test.
    for (const QVariant& entry : ApplicationUtils::instance()->thirdPartyComponents()) {
        const QVariantMap component = entry.toMap();
        const QString name = component.value(QStringLiteral("name")).toString();
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(clickThrough(main.window, {name}));
        QQuickItem* notice = main.shown(QStringLiteral("thirdPartyNotice"));
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notice->property("text").toString().startsWith(name + QStringLiteral(" (")); }, 3000));
        const QString text = notice->property("text").toString();
        const QString summary = text.section(QLatin1Char('\n'), 0, 0);
        // The first line has a fixed form, name, bracket and licence, and the licence is taken
        // from it. A summary written differently fails at the assertion and is not passed over.
        const QRegularExpression named(QStringLiteral("^.* \\(.*\\), under the (.*) licence\\.$"));
        const QRegularExpressionMatch said = named.match(summary);
        ASSERT_TRUE(said.hasMatch()) << summary.toStdString();
        const QRegularExpression files(QStringLiteral("\nFiles: \\*\n(?:(?!\n\n).)*?\nLicense: ([^\n]*)"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch terms = files.match(text);
        // Texts without such a paragraph are the plain licences, which is expected of the fonts
        // alone. A component of another section without one fails here.
        if (!terms.hasMatch()) {
            EXPECT_EQ(component.value(QStringLiteral("section")).toString(), QStringLiteral("Fonts")) << text.left(300).toStdString();
            continue;
        }
        EXPECT_EQ(licenceKey(said.captured(1)), licenceKey(terms.captured(1)))
            << "said " << said.captured(1).toStdString() << ", shown " << terms.captured(1).toStdString();
        // The key above keeps just the first word, so an exception that follows the licence's name
        // would be lost in it. It is compared by itself.
        EXPECT_EQ(said.captured(1).contains(QStringLiteral("exception")), terms.captured(1).contains(QStringLiteral("exception")))
            << "said " << said.captured(1).toStdString() << ", shown " << terms.captured(1).toStdString();
    }
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("ZeroMQ")}));
    main.grab("arbelo_third_party_zeromq.png");
    // Escape closes it.
    QObject* popup = main.window->findChild<QObject*>(QStringLiteral("acknowledgmentsPopup"));
    ASSERT_NE(popup, nullptr);
    xKey(QStringLiteral("Escape"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));
    // Only listed components are read.
    EXPECT_TRUE(ApplicationUtils::instance()->licenseText(QStringLiteral("/etc/passwd")).isEmpty());
    // A name from the list gives its text, which shows that the empty answer for the path before
    // it is a refusal and not a function that gives nothing for anything.
    EXPECT_TRUE(ApplicationUtils::instance()->licenseText(QStringLiteral("LGPL-3.0")).contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
}

#include "arbelo_features_test.moc"

// Help > "Online documentation...": the documentation's web page opened in the browser.
TEST(ArbeloFeaturesWindow, OnlineDocumentationOpensItsWebPage)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    // The same recorder as for the mail link, now for https, so the click opens no browser.
    UrlRecorder opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Help"), QStringLiteral("Online documentation...")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 3000));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.constFirst().scheme(), QStringLiteral("https"));
    // The address itself is not fixed here. A scheme and a host are enough to tell a web page from
    // an empty or local address.
    EXPECT_FALSE(opened.urls.constFirst().host().isEmpty());
}

namespace {
// Whether the menu of that title (of the window's menu bar) is open.
bool menuOpen(QQuickWindow* window, const QString& title)
{
    QObject* bar = window->property("menuBar").value<QObject*>();
    // A window without a menu bar gives an empty list and so the answer false, which lets the
    // function be used in a wait while the window is still loading.
    const QList<QObject*> menus = bar ? bar->findChildren<QObject*>() : QList<QObject*>();
    return std::any_of(menus.cbegin(), menus.cend(), [&](QObject* menu) {
        // Asks for the C++ class, which holds for the menus written in QML as well. The title is
        // compared as it is set, with the "&" that marks its shortcut. A menu in its opening
        // transition does not count yet.
        return menu->inherits("QQuickMenu") && menu->property("title").toString() == title
               && menu->property("opened").toBool();
    });
}

// Opens the menus and clicks the entries along the path; a title whose menu did not open under
// the click (the bar still held the menu closed before) is clicked again, as a person does.
bool clickMenuPath(QQuickWindow* window, const QStringList& path)
{
    // The first part of the path is the title in the bar. An empty path is not allowed, as its
    // first element is read below.
    if (!clickThrough(window, path.mid(0, 1)))
        return false;
    // One second for the first click, then a second click with two more seconds. The second try
    // happens only while the menu is still closed, since a click on the title of an open menu
    // would close it.
    if (!QTest::qWaitFor([&] { return menuOpen(window, path.constFirst()); }, 1000)
        && !(clickThrough(window, path.mid(0, 1)) && QTest::qWaitFor([&] { return menuOpen(window, path.constFirst()); }, 2000)))
        return false;
    // For a path of one title nothing is left to click, and the call just leaves the menu open.
    // Several tests use it in that way to look at the entries.
    return clickThrough(window, path.mid(1));
}
} // namespace

// In both themes the Edit menu tells the entries that can act from those that cannot (a disabled
// entry's text is drawn with clearly less contrast than an enabled one's), and the question a
// conflicting paste asks has readable buttons.
TEST(ArbeloFeaturesWindow, DisabledEntriesLookDisabledAndTheConflictButtonsAreReadableInBothThemes)
{
    NEEDS_DISPLAY();
    ArbeloPreferences* preferences = ArbeloPreferences::instance();
    ArbeloSettings::instance()->setstartBehavior(ApplicationStartBehavior::START_EMPTY);
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(newDocument());
    QQuickItem* workspace = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (workspace = main.shown(QStringLiteral("workspace"))) != nullptr; }, 3000));
    // Creation takes scene coordinates, so a point well inside the workspace is mapped first.
    const QPointF at = workspace->mapToScene(QPointF(200, 200));
    ASSERT_TRUE(createClassInstance(at.x(), at.y(), QStringLiteral("plant::Pump"), QStringLiteral("pump"), true));
    // A mix that has both kinds in it: with nothing undone Redo is disabled, and the preferences
    // can be opened at any time.
    const QStringList entries = {QStringLiteral("&Undo"), QStringLiteral("&Redo"), QStringLiteral("Cu&t"),
                                 QStringLiteral("Copy"),  QStringLiteral("Paste"), QStringLiteral("Preferences...")};
    const ApplicationTheme::Value themes[] = {ApplicationTheme::DARK, ApplicationTheme::LIGHT};
    for (const ApplicationTheme::Value theme : themes) {
        const QString suffix = theme == ApplicationTheme::DARK ? QStringLiteral("dark.png") : QStringLiteral("light.png");
        SCOPED_TRACE(suffix.toStdString());
        preferences->settheme(theme);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ArbeloSettings::instance()->theme() == theme; }, 3000));

        // The Edit menu, opened by a click: each entry's look follows whether it is enabled.
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menuOpen(main.window, QStringLiteral("&Edit")); }, 3000));
        QList<QQuickItem*> items;
        for (const QString& entry : entries) {
            // Assigned inside the wait, because the entries become visible one transition after
            // the menu has been asked to open.
            QQuickItem* item = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (item = findShownText(main.window->contentItem(), entry)) != nullptr; }, 3000))
                << entry.toStdString();
            items.append(item);
        }
        main.grab(("arbelo_edit_menu_" + suffix).toLatin1().constData());
        // One picture for all entries, so their contrasts come from the same moment.
        const QImage menuShot = main.window->grabWindow();
        // Each starts at the opposite end of the contrast scale, 21 and 1, so that the first entry
        // of its kind replaces it.
        double enabledLeast = 21, disabledMost = 1;
        bool someDisabled = false;
        for (int i = 0; i < items.size(); ++i) {
            QQuickItem* item = items[i];
            // The background is read 3 pixels inside the left edge of the entry at half height,
            // where no text is drawn. It is read for each entry, as a highlighted one has another
            // colour.
            const QPointF left = item->mapToScene(QPointF(3, item->height() / 2)) * menuShot.devicePixelRatio();
            const QColor background = menuShot.pixelColor(left.toPoint());
            // Looks at the entry's label and not at the whole row, whose border or highlight could
            // be farther from the background than the text.
            const QColor ink = inkOf(menuShot, item->property("contentItem").value<QQuickItem*>(), background);
            const double seen = contrast(ink, background);
            SCOPED_TRACE(entries[i].toStdString() + ": text " + ink.name().toStdString() + " on " + background.name().toStdString());
            if (item->isEnabled()) {
                EXPECT_GE(seen, 4.5) << "an enabled entry is readable";
                enabledLeast = std::min(enabledLeast, seen);
            } else {
                disabledMost = std::max(disabledMost, seen);
                someDisabled = true;
            }
        }
        ASSERT_TRUE(someDisabled) << "nothing is undone: Redo at least is disabled";
        // The best readable disabled entry is compared with the worst enabled one. When the latter
        // has a contrast of 9, the former has to stay below 5.
        EXPECT_LT(disabledMost * 1.8, enabledLeast) << "the disabled entries look dimmer than every enabled one";
        QTest::keyClick(main.window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(main.window, QStringLiteral("&Edit")); }, 3000));

        // The agent copied and pasted: its name is taken, the question comes.
        QQuickItem* pump = main.shown(QStringLiteral("instance_pump"));
        ASSERT_NE(pump, nullptr);
        clickItem(main.window, pump);
        // The click has selected the agent once copying is possible. Opening the menu earlier
        // would find the Copy entry still disabled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return SystemViewManager::instance()->canCopy(); }, 3000));
        ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("&Edit"), QStringLiteral("Copy")}));
        // The copy has to be in the paste buffer before the Paste entry can be clicked, again
        // because the entry follows this state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return SystemViewManager::instance()->canPasteInstances(); }, 3000));
        ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("&Edit"), QStringLiteral("Paste")}));
        // Found by name below the window; pasting an agent whose name is taken opens it in place
        // of adding the copy.
        QObject* question = main.window->findChild<QObject*>(QStringLiteral("conflictsAddSubtreeFromJsonAt"));
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return question->property("opened").toBool(); }, 3000));
        main.grab(("arbelo_conflict_question_" + suffix).toLatin1().constData());
        const QImage questionShot = main.window->grabWindow();
        for (const char* name : {"continueButton", "cancelButton"}) {
            auto* button = question->findChild<QQuickItem*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            const QPointF left = button->mapToScene(QPointF(3, button->height() / 2)) * questionShot.devicePixelRatio();
            const QColor background = questionShot.pixelColor(left.toPoint());
            const QColor ink = inkOf(questionShot, button->property("contentItem").value<QQuickItem*>(), background);
            EXPECT_GE(contrast(ink, background), 4.5) << name << ": text " << ink.name().toStdString() << " on " << background.name().toStdString();
        }
        // Cancelling leaves the one agent as it was, so the second theme starts from the same
        // document and meets the same conflict.
        clickItem(main.window, question->findChild<QQuickItem*>(QStringLiteral("cancelButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !question->property("visible").toBool(); }, 3000));
        QTest::keyClick(main.window, Qt::Key_Escape); // the paste buffer is emptied
    }
    preferences->settheme(ApplicationTheme::DARK);
}

namespace {
// The menu bar alone in a window of its own, with every entry enabled that a property enables.
struct MenuBarWindow
{
    // Owns the window and the bar, to which the two pointers below refer. The destructor's body
    // closes the window while the engine is still there, as the members are destroyed after it.
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QObject* bar = nullptr;

    bool start()
    {
        // Both registrations come before the QML is loaded: it is compiled against the types known
        // at that time.
        ArbeloFramework::instance()->init(&engine);
        ApplicationUtils::registerCustomTypes();
        // The text is given an address in the folder of the application's QML files, so
        // ArbeloMenuBar is found there as a neighbour and needs no import.
        engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                        "ApplicationWindow { width: 1000; height: 760; visible: true\n"
                        "  menuBar: ArbeloMenuBar { objectName: \"testedMenuBar\" } }",
                        QUrl(QStringLiteral("qrc:/qml/MenuBarAlone.qml")));
        // QML with an error gives no root object. The window and the bar then stay null and
        // start() answers false, which the tests assert.
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        bar = window ? window->property("menuBar").value<QObject*>() : nullptr;
        if (bar == nullptr)
            return false;
        window->requestActivate();
        return QTest::qWaitForWindowActive(window);
    }
    ~MenuBarWindow()
    {
        if (window != nullptr)
            window->close();
    }
    // Closes every open menu, as Escape does one level at a time.
    void closeMenus()
    {
        // Four presses cover the deepest menus clicked here, such as File, Export and the PDF
        // submenu, with one to spare; a press without an open menu changes nothing in this window.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(window, Qt::Key_Escape);
        QTest::qWait(100);
    }
    // The leading colons choose the function of the same name outside the struct. Without them
    // this member would hide it.
    bool menuOpen(const QString& title) const { return ::menuOpen(window, title); }
    bool clickPath(const QStringList& path) { return clickMenuPath(window, path); }
};
} // namespace

// Clicks the menu bar's entries one by one and checks for each the signal, its arguments, that it
// came once, and whether the menu was still open at that moment. A popup or dialog opened from
// such a signal could otherwise come up while the menu is closing.
TEST(ArbeloMenuBar, EveryEntryEmitsItsSignalOnceItsMenuHasClosedButAFewAtOnce)
{
    NEEDS_DISPLAY();
    MenuBarWindow menus;
    ASSERT_TRUE(menus.start());
    QObject* bar = menus.bar;
    // One recent file, so that the submenu is enabled and has an entry to click. The entry shows
    // the file's name, the signal has to bring the whole path.
    bar->setProperty("recentFiles", QStringList{QStringLiteral("/data/pumps.ombsystem")});
    bar->setProperty("_debugMenuShown", true);
    const QString about = QStringLiteral("&About %1").arg(QCoreApplication::applicationName());
    const struct
    {
        // The titles of the menus and submenus, with the entry itself as the last element.
        QStringList path;
        // The text made by SIGNAL(), as both the spy and the connection to the recorder look the
        // signal up by its signature.
        const char* signal;
        // Tells apart entries that share a signal, such as the speeds of the log conversion. For
        // entries that switch something on and off it is the state after the click: false for the
        // links, which are shown at first, and true for the frame rate.
        QVariantList arguments;
        // True for the few debug entries that emit while their menu is still open.
        bool atOnce;
    } cases[] = {
        {{"&File", "&New system"}, SIGNAL(createNewSystem()), {}, false},
        {{"&File", "Open a system..."}, SIGNAL(openSystem()), {}, false},
        {{"&File", "Open a Arbelo v3 platform..."}, SIGNAL(openArbeloV3Platform()), {}, false},
        {{"&File", "Recent files", "pumps.ombsystem"}, SIGNAL(openFile(QString)), {"/data/pumps.ombsystem"}, false},
        {{"&File", "Recent files", "Clear recent files"}, SIGNAL(clearRecentFiles()), {}, false},
        {{"&File", "Save"}, SIGNAL(save()), {}, false},
        {{"&File", "Save As..."}, SIGNAL(saveAs()), {}, false},
        {{"&File", "Import a system..."}, SIGNAL(importSystem()), {}, false},
        {{"&File", "Import an agent definition..."}, SIGNAL(importAgentDefinition()), {}, false},
        {{"&File", "Export", "Current system view as PDF", "Using dark theme..."}, SIGNAL(exportCurrentSystemViewAsPDF(bool)), {true}, false},
        {{"&File", "Export", "Current system view as SVG", "Using ligth theme..."}, SIGNAL(exportCurrentSystemViewAsSVG(bool)), {false}, false},
        {{"&File", "Take a snapshot"}, SIGNAL(takeSnapshot()), {}, false},
        {{"&File", "Copy snapshot to clipboard"}, SIGNAL(copySnapshotToClipboard()), {}, false},
        {{"&File", "Convert logs to V&&V script", "x10.0"}, SIGNAL(convertLogsToVandVScript(double)), {10.0}, false},
        {{"&File", "Convert logs to V&&V script", "Without timers"}, SIGNAL(convertLogsToVandVScript(double)), {0.0}, false},
        {{"&File", "E&xit"}, SIGNAL(exit()), {}, false},
        {{"&Edit", "Preferences..."}, SIGNAL(preferences()), {}, false},
        {{"View", "Zoom In"}, SIGNAL(zoomIn()), {}, false},
        {{"View", "Zoom out"}, SIGNAL(zoomOut()), {}, false},
        {{"View", "Fit all in view"}, SIGNAL(fitAllInView()), {}, false},
        {{"View", "Scale to 100%"}, SIGNAL(resetZoom()), {}, false},
        {{"View", "Show links"}, SIGNAL(setShowLinks(bool)), {false}, false},
        {{"View", "Toggle fullscreen"}, SIGNAL(toggleFullscreen()), {}, false},
        {{"&Help", about}, SIGNAL(aboutApplication()), {}, false},
        {{"&Help", "Third Party Notices"}, SIGNAL(aboutThirdParties()), {}, false},
        {{"&Help", "Check for updates"}, SIGNAL(checkForUpdates()), {}, false},
        {{"&Help", "Online documentation..."}, SIGNAL(onlineDocumentation()), {}, false},
        {{"Debug", "Visualize batches"}, SIGNAL(setDebugVisualizationMode(int)), {1}, false},
        {{"Debug", "Visualize changes"}, SIGNAL(setDebugVisualizationMode(int)), {3}, false},
        {{"Debug", "Normal rendering"}, SIGNAL(setDebugVisualizationMode(int)), {0}, false},
        {{"Debug", "Show frame rate"}, SIGNAL(setShowFrameRate(bool)), {true}, false},
        {{"Debug", "Crash (\xF0\x9F\x92\xA3 BAD_ACCESS)"}, SIGNAL(badAccessCrash()), {}, false},
        {{"Debug", "Sleep"}, SIGNAL(simuleSleep()), {}, true},
        {{"Debug", "Wake"}, SIGNAL(simuleWake()), {}, true},
        {{"Debug", "Clear settings"}, SIGNAL(clearSettings()), {}, true},
        {{"Debug", "Clear QML cache"}, SIGNAL(clearQMLCache()), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.join(QStringLiteral(" > ")).toStdString());
        QSignalSpy spy(bar, c.signal);
        MenuEmissionRecorder recorder;
        // A connection by text is checked at run time and not by the compiler, so its result is
        // asserted: a signal renamed in the QML would otherwise show up as one that did not come.
        ASSERT_TRUE(QObject::connect(bar, c.signal, &recorder, SLOT(emitted())));
        // Opens the menus down to the one with the entry, but does not click the entry yet,
        // because the recorder still has to learn its menu.
        ASSERT_TRUE(menus.clickPath(c.path.mid(0, c.path.size() - 1)));
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = findShownText(menus.window->contentItem(), c.path.constLast())) != nullptr; }, 3000));
        // The menu that directly holds the entry, for a submenu not the one in the bar. It has to
        // be set before the click, as the signal may come during it.
        recorder.menu = entry->property("menu").value<QObject*>();
        ASSERT_NE(recorder.menu, nullptr);
        ASSERT_TRUE(clickThrough(menus.window, {c.path.constLast()}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() > 0; }, 2000));
        // A little more time after the first signal, in which a second one would show up in the
        // count.
        QTest::qWait(50);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.constFirst(), c.arguments);
        // The comparison with a list of one value fails on a wrong moment as well as on a second
        // emission.
        EXPECT_EQ(recorder.menuOpenAtEmission, QList<bool>{c.atOnce});
        // Entries that emit at once may leave their menu open, and it would lie over the titles
        // that the next case has to click.
        if (c.atOnce)
            menus.closeMenus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.menu->property("visible").toBool(); }, 2000));
    }

    // Entries that are disabled emit nothing: those never enabled, and those whose property is false.
    bar->setProperty("recentFiles", QStringList());
    const struct
    {
        QStringList path;
        const char* signal;
    } disabled[] = {
        {{"&Help", "Getting started"}, SIGNAL(gettingStarted())},
        {{"&Help", "Report bug..."}, SIGNAL(reportBug())},
        {{"&Edit", "&Undo"}, SIGNAL(undo())},
        {{"&Edit", "&Redo"}, SIGNAL(redo())},
        {{"&Edit", "Cu&t"}, SIGNAL(cut())},
        {{"&Edit", "Copy"}, SIGNAL(copy())},
        {{"&Edit", "Paste"}, SIGNAL(paste())},
    };
    for (const auto& d : disabled) {
        SCOPED_TRACE(d.path.join(QStringLiteral(" > ")).toStdString());
        QSignalSpy spy(bar, d.signal);
        // The click on a disabled entry does nothing, so the menu stays open and the entry can
        // still be found and asked about its state.
        ASSERT_TRUE(menus.clickPath(d.path));
        QQuickItem* entry = findShownText(menus.window->contentItem(), d.path.constLast());
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->isEnabled());
        QTest::qWait(100);
        EXPECT_EQ(spy.count(), 0);
        if (d.path.constLast() == QLatin1String("Report bug..."))
            menus.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_help_menu.png"));
        // Needed in each round: nothing was chosen, so the menu did not close by itself.
        menus.closeMenus();
    }
    // Without recent files the submenu is disabled.
    ASSERT_TRUE(menus.clickPath({QStringLiteral("&File")}));
    QQuickItem* recent = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (recent = findShownText(menus.window->contentItem(), QStringLiteral("Recent files"))) != nullptr; }, 3000));
    EXPECT_FALSE(recent->isEnabled());
    menus.closeMenus();
    ASSERT_TRUE(menus.clickPath({QStringLiteral("Debug")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findShownText(menus.window->contentItem(), QStringLiteral("Clear QML cache")) != nullptr; }, 3000));
    QTest::qWait(300);
    menus.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_debug_menu.png"));
    menus.closeMenus();
}

// File > Recent files lists the files from its first row on, in the list's order, and follows
// the list as it changes (a file added in front, the list shortened): no row without a file, no
// entry left of a file no longer listed.
TEST(ArbeloMenuBar, RecentFilesAreListedFromTheFirstRowInTheListsOrder)
{
    NEEDS_DISPLAY();
    MenuBarWindow menus;
    ASSERT_TRUE(menus.start());
    const struct
    {
        // The property gets full paths, the newest first, and the menu shows the names alone.
        QStringList files;
        QStringList shown;
    } steps[] = {
        {{"/data/pumps.ombsystem", "/data/valves.ombsystem"}, {"pumps.ombsystem", "valves.ombsystem"}},
        {{"/data/tanks.ombsystem", "/data/pumps.ombsystem", "/data/valves.ombsystem"},
         {"tanks.ombsystem", "pumps.ombsystem", "valves.ombsystem"}},
        {{"/data/valves.ombsystem"}, {"valves.ombsystem"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.files.join(QLatin1Char(',')).toStdString());
        // The same menu bar is used for the three lists, so the entries have to follow the change;
        // a menu that is filled once would still show the files of the step before.
        menus.bar->setProperty("recentFiles", step.files);
        ASSERT_TRUE(menus.clickPath({QStringLiteral("&File"), QStringLiteral("Recent files")}));
        QQuickItem* first = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (first = findShownText(menus.window->contentItem(), step.shown.constFirst())) != nullptr; }, 3000));
        QTest::qWait(300); // the submenu's opening transition
        // The submenu's rows from the top: the files, then the separator and "Clear recent files".
        QObject* submenu = first->property("menu").value<QObject*>();
        ASSERT_NE(submenu, nullptr);
        QStringList rows;
        QQuickItem* topRow = nullptr;
        // Goes through the submenu by index and asks for each row, because the separator and rows
        // that take up no room are counted as well. Those without height are passed over.
        for (int i = 0; i < submenu->property("count").toInt(); ++i) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(submenu, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
            if (row == nullptr || !row->isVisible() || row->height() <= 0)
                continue;
            // Found by position on the screen and not by index: an empty row above the first file
            // would give the right order in the list and still look wrong.
            if (topRow == nullptr || row->mapToScene(QPointF()).y() < topRow->mapToScene(QPointF()).y())
                topRow = row;
            // Separators are not menu items of this class, so the list holds just the rows with a
            // text.
            if (row->inherits("QQuickMenuItem"))
                rows << row->property("text").toString();
        }
        // For the first step these are pumps.ombsystem, valves.ombsystem and the entry that clears
        // the list. A file left over from a longer list would make the comparison fail.
        EXPECT_EQ(rows, step.shown + QStringList{QStringLiteral("Clear recent files")});
        EXPECT_EQ(topRow, first) << "the first row of the submenu is not the first file";
        menus.window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_recent_files_%1.png").arg(step.files.size()));
        menus.closeMenus();
    }
}

// Asks Qt for the keys of the platform and presses them, so the test holds on systems with other
// standard keys. Entries that depend on a property are also tried while it is false.
TEST(ArbeloMenuBar, ShortcutsAreThePlatformsStandardKeysOfTheirEntries)
{
    NEEDS_DISPLAY();
    MenuBarWindow menus;
    ASSERT_TRUE(menus.start());
    QObject* bar = menus.bar;
    // (After a menu was opened and closed, as a person does before using the keys.)
    ASSERT_TRUE(menus.clickPath({QStringLiteral("&Edit")}));
    // Clicks near the bottom of the window, away from the menu, which closes it without choosing
    // an entry.
    QTest::mouseClick(menus.window, Qt::LeftButton, Qt::NoModifier, QPoint(menus.window->width() / 2, menus.window->height() - 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menus.menuOpen(QStringLiteral("&Edit")); }, 2000));
    const struct
    {
        // Standard kinds are used for their key alone: AddTab drives the snapshot and Find the
        // full screen here, though neither adds a tab nor searches.
        QKeySequence::StandardKey key;
        const char* signal;
        // The property of the menu bar that enables the entry, or null for an entry that can be
        // used at any time.
        const char* enabledBy;
    } cases[] = {
        {QKeySequence::New, SIGNAL(createNewSystem()), nullptr},
        {QKeySequence::Open, SIGNAL(openSystem()), nullptr},
        {QKeySequence::Save, SIGNAL(save()), nullptr},
        {QKeySequence::SaveAs, SIGNAL(saveAs()), nullptr},
        {QKeySequence::AddTab, SIGNAL(takeSnapshot()), nullptr},
        {QKeySequence::Undo, SIGNAL(undo()), "canUndo"},
        {QKeySequence::Redo, SIGNAL(redo()), "canRedo"},
        {QKeySequence::Cut, SIGNAL(cut()), "canCut"},
        {QKeySequence::Copy, SIGNAL(copy()), "canCopy"},
        {QKeySequence::Paste, SIGNAL(paste()), "canPaste"},
        {QKeySequence::Preferences, SIGNAL(preferences()), nullptr},
        {QKeySequence::ZoomIn, SIGNAL(zoomIn()), nullptr},
        {QKeySequence::ZoomOut, SIGNAL(zoomOut()), nullptr},
        {QKeySequence::Find, SIGNAL(toggleFullscreen()), nullptr},
    };
    for (const auto& c : cases) {
        // A kind can have several keys; the first one is pressed. The list is empty for a kind the
        // platform does not know.
        QList<QKeySequence> keys = QKeySequence::keyBindings(c.key);
        SCOPED_TRACE(c.signal);
        // (A kind this platform gives no key.)
        if (keys.isEmpty())
            continue;
        QSignalSpy spy(bar, c.signal);
        if (c.enabledBy != nullptr) {
            // Disabled, the key does nothing.
            bar->setProperty(c.enabledBy, false);
            // The same key and the same spy before and after enabling, so the key is shown to be
            // the right one in both cases. The 100 ms give a signal the time to come.
            QTest::keySequence(menus.window, keys.constFirst());
            QTest::qWait(100);
            EXPECT_EQ(spy.count(), 0);
            bar->setProperty(c.enabledBy, true);
        }
        QTest::keySequence(menus.window, keys.constFirst());
        EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() > 0; }, 2000)) << keys.constFirst().toString().toStdString();
        // Catches a key that is bound twice, for example by the entry and by a shortcut of its
        // own.
        QTest::qWait(50);
        EXPECT_EQ(spy.count(), 1);
    }
    // "E&xit" has no key: the platform's quit key does nothing.
    QSignalSpy exit(bar, SIGNAL(exit()));
    // All the keys that the platform has for quitting, not just the first: none of them may end
    // the editor.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Quit))
        QTest::keySequence(menus.window, key);
    QTest::qWait(100);
    EXPECT_EQ(exit.count(), 0);
}


// The Debug menu in the main window (hidden in every build, shown here): the frame rate and the scene graph's
// visualisation modes (kept, not shown), the crash entry that only warns, and "Clear settings", which
// empties the settings and asks about unsaved changes before the restart.
TEST(ArbeloFeaturesWindow, TheDebugMenuDrivesTheTitleTheRendererAndARestart)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    EXPECT_EQ(arbelo->mainWindow(), main.window);
    EXPECT_FALSE(ApplicationUtils::instance()->isDebug()) << "in any build";
    QObject* bar = main.window->property("menuBar").value<QObject*>();
    ASSERT_NE(bar, nullptr);
    // The menu bar follows the build: the menu is hidden where isDebug is false. The next line
    // shows it by hand, as a test has no other way to reach its entries.
    EXPECT_EQ(bar->property("_debugMenuShown").toBool(), ApplicationUtils::instance()->isDebug());
    bar->setProperty("_debugMenuShown", true);
    // Kept to show later that switching the frame rate on leaves the title as it is.
    const QString title = main.window->title();

    // The title: the application and its version. The frame rate entry sets the controller's
    // flag; the frame rate is measured and shown in debug builds only, so the title stays.
    EXPECT_EQ(title, QStringLiteral("%1 - v%2").arg(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationVersion()));
    ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("Debug"), QStringLiteral("Show frame rate")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->showFrameRate(); }, 3000));
    // Longer than a few frames, so a title that shows the measured rate would have changed by now.
    QTest::qWait(500);
    EXPECT_EQ(main.window->title(), title);
    main.grab("arbelo_debug_frame_rate.png");
    // The entry switches: a second click on it takes the flag back, and the later steps run
    // without it.
    ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("Debug"), QStringLiteral("Show frame rate")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !arbelo->showFrameRate(); }, 3000));

    // The visualisations' entries set the controller's mode, which takes any value; the window
    // shows them only in debug builds (that is, never: isDebug is false), so its picture stays.
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    // The picture is compared within the workspace alone, so that the header and the menu that was
    // just used do not count.
    const QRect area = workspace->mapRectToScene(QRectF(0, 0, workspace->width(), workspace->height())).toAlignedRect();
    const auto grabArea = [&] {
        QTest::qWait(400);
        // Brought to a format without transparency, so that two pixels are compared by their
        // colour.
        return main.window->grabWindow().copy(area).convertToFormat(QImage::Format_RGB32);
    };
    const QImage normal = grabArea();
    ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("Debug"), QStringLiteral("Visualize overdraw")}));
    // The number the overdraw entry stands for in the controller. The window does not pass it on,
    // which the next lines check on the renderer's side and in the picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->debugVisualizationMode() == 4; }, 3000));
    // The last argument asks for the attached object without creating one. Null then means that
    // nothing ever attached it to this window, which is as good as the normal mode.
    auto* debug = qobject_cast<ZkQuickDebug*>(qmlAttachedPropertiesObject<ZkQuickDebug>(main.window, false));
    EXPECT_TRUE(debug == nullptr || debug->visualizationMode() == ZkQuickDebugVisualizationMode::Normal);
    main.grab("arbelo_debug_overdraw.png");
    const QImage after = grabArea();
    qint64 differing = 0;
    // The loop runs only while the two pictures have the same size, since reading a pixel outside
    // one of them is not allowed. A different size is reported by the check after it.
    for (int row = 0; row < after.height() && after.size() == normal.size(); ++row)
        for (int column = 0; column < after.width(); ++column)
            differing += after.pixel(column, row) != normal.pixel(column, row) ? 1 : 0;
    EXPECT_EQ(after.size(), normal.size());
    // A small share of changed pixels is accepted: of 1000 by 700 pixels fewer than 14,000 may
    // differ, which leaves room for a highlight but not for a coloured overlay.
    EXPECT_LT(double(differing) / (qint64(normal.width()) * normal.height()), 0.02) << "the picture changed";
    ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("Debug"), QStringLiteral("Normal rendering")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->debugVisualizationMode() == 0; }, 3000));
    QSignalSpy modeChanged(arbelo, &Arbelo::debugVisualizationModeChanged);
    // A number outside the menu's modes is kept as it is, the setter has no range. Setting the
    // same value a second time gives no further signal, so the count stays at 1.
    arbelo->setdebugVisualizationMode(9);
    EXPECT_EQ(arbelo->debugVisualizationMode(), 9);
    arbelo->setdebugVisualizationMode(9);
    EXPECT_EQ(modeChanged.count(), 1);
    arbelo->setdebugVisualizationMode(0);

    // The crash entry of a release build only warns.
    static QStringList said;
    // Static, as the handler below can capture nothing, and therefore emptied in case the test
    // runs more than once in a process.
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        said << text;
    });
    ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("Debug"), QString::fromUtf8("Crash (\xF0\x9F\x92\xA3 BAD_ACCESS)")}));
    QTest::qWait(300);
    // Put back before the check, so that its own output and the later messages go their usual way
    // again.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(said.contains(QStringLiteral("Release version can not call 'badAccess()'. It is a debug feature")))
        << said.join(QLatin1Char('\n')).toStdString();

    // "Clear settings" with an unsaved change: the settings are emptied, the window asks, and
    // cancelling keeps the editor running.
    ArbeloSettings* settings = ArbeloSettings::instance();
    // A key of its own that surely exists before. When it is missing afterwards the settings were
    // really emptied.
    settings->setValue(QStringLiteral("debugMenuTest/kept"), 1);
    createSystemView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
    ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("Debug"), QStringLiteral("Clear settings")}));
    QQuickItem* cancel = main.shown(QStringLiteral("saveChangesCancel"));
    ASSERT_NE(cancel, nullptr);
    // Already gone while the question is still open: the settings are emptied first, and the
    // question concerns the document and the restart. Cancelling does not bring them back.
    EXPECT_FALSE(settings->contains(QStringLiteral("debugMenuTest/kept")));
    main.grab("arbelo_debug_clear_settings.png");
    clickItem(main.window, cancel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("saveChangesCancel"), 0) == nullptr; }, 3000));
    // A cancelled restart may not stay noted, or the next ordinary exit would start the editor
    // again.
    EXPECT_FALSE(arbelo->restartPending());
    // No copy asked for: the end of the loop starts none and keeps its exit code. A restart asks
    // for one through the application's restartFlag (taken back here: the test goes on).
    EXPECT_FALSE(QCoreApplication::instance()->property("restartFlag").toBool());
    // Without a request the exit code is handed through, here 3, and no second program is started.
    // The flag decides, so this check has to come before restartOnQuit sets it.
    EXPECT_EQ(ApplicationRestarter::restartOrExit(3), 3);
    ApplicationRestarter::restartOnQuit();
    EXPECT_TRUE(QCoreApplication::instance()->property("restartFlag").toBool());
    EXPECT_TRUE(arbelo->restartPending());
    // The flag is a property of the application and would still be set when the test program ends,
    // which would then start a copy of itself.
    QCoreApplication::instance()->setProperty("restartFlag", false);
}

// The menu bar holds the menus File, Edit, View and Help (and Debug when shown), and View only its
// zoom, fit, links and full-screen entries: the extensions are opened from the sub-header's
// button, which lists those that ask for the modules menu, and only those.
TEST(ArbeloFeaturesWindow, TheMenuBarHoldsItsMenusAndTheExtensionsButtonTheExtensions)
{
    NEEDS_DISPLAY();
    // An extension that the program itself brings, so the test does not depend on plug-ins found
    // in a folder. It lives as long as the program, hence the reset at the end.
    AbstractArbeloModulePlugin* library = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::LIBRARY);
    ASSERT_NE(library, nullptr);
    ASSERT_FALSE(library->isInModulesMenu());
    // With a second extension present that does not ask for the menu, the list can also be wrong
    // by showing too much.
    ASSERT_GE(PluginManager::instance()->extensionPluginList().size(), 2);
    for (const bool inMenu : {false, true}) {
        SCOPED_TRACE(inMenu);
        // Set before the window is made, so each round sees a window built with that state.
        library->setisInModulesMenu(inMenu);
        MainWindow main;
        ASSERT_TRUE(main.start());
        QObject* bar = main.window->property("menuBar").value<QObject*>();
        ASSERT_NE(bar, nullptr);
        QStringList titles;
        // Reads the list property of a QML object from C++, in the order in which the bar holds
        // its menus.
        const QQmlListReference menus(bar, "menus");
        for (qsizetype i = 0; i < menus.count(); ++i)
            titles << menus.at(i)->property("title").toString();
        // Compared as a whole: the Debug menu, which is not shown here, may not be in the list
        // either, and no menu for the extensions.
        EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "View", "&Help"}));
        EXPECT_EQ(main.window->findChild<QObject*>(QStringLiteral("extensionsMenu")), nullptr);
        ASSERT_TRUE(clickMenuPath(main.window, {QStringLiteral("View")}));
        for (const char* gone : {"New system view", "Duplicate system view", "Delete system view"})
            EXPECT_EQ(findShownText(main.window->contentItem(), QLatin1String(gone)), nullptr) << gone;
        QTest::keyClick(main.window, Qt::Key_Escape);

        clickItem(main.window, main.shown(QStringLiteral("extensionsButton")));
        // When the entry is expected it gets three seconds. When it must not come half a second is
        // spent, as the absence can be shown only by waiting.
        QQuickItem* first = main.shown(QStringLiteral("extensionEntry_0"), inMenu ? 3000 : 500);
        if (inMenu) {
            ASSERT_NE(first, nullptr);
            QQuickItem* label = findItem(first, QStringLiteral("extensionLabel"));
            ASSERT_NE(label, nullptr);
            // An extension without a label of its own for this menu is listed under its name.
            EXPECT_EQ(label->property("text").toString(),
                      library->modulesMenuLabel().isEmpty() ? library->name() : library->modulesMenuLabel());
            // No second entry, although other extensions are loaded: they did not ask to be
            // listed.
            EXPECT_EQ(main.shown(QStringLiteral("extensionEntry_1"), 300), nullptr);
            main.grab("arbelo_extensions_popup_library.png");
        } else {
            EXPECT_EQ(first, nullptr);
            EXPECT_NE(main.shown(QStringLiteral("noExtensionLabel")), nullptr);
        }
        QTest::keyClick(main.window, Qt::Key_Escape);
    }
    library->setisInModulesMenu(false);
}

// Delete and Backspace delete the selected instances, outside the menus; not while a popup is
// open.
TEST(ArbeloFeaturesWindow, DeleteAndBackspaceDeleteTheSelection)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    // A new view starts where the last one was (an earlier test's zoom): this one starts plain.
    SystemViewManager::instance()->settargetZoom(1.0);
    // Zoom and origin are kept by the manager and not by the document, so they are set before the
    // new document is made and decide where the instances below appear.
    SystemViewManager::instance()->settargetOriginX(0);
    SystemViewManager::instance()->settargetOriginY(0);
    ASSERT_TRUE(newDocument());
    QQuickItem* workspace = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (workspace = main.shown(QStringLiteral("workspace"))) != nullptr; }, 3000));
    // Side by side within a 1024-pixel window (an instance is 250 wide).
    double x = 120;
    // Three instances with 10 pixels between them: they start at 120, 380 and 640, and the last
    // one ends at 890. Overlapping ones would catch each other's clicks.
    for (const char* name : {"first", "second", "third"}) {
        const QPointF at = workspace->mapToScene(QPointF(x, 200));
        ASSERT_TRUE(createClassInstance(at.x(), at.y(), QStringLiteral("plant::Valve"), QLatin1String(name), false));
        x += 260;
    }
    ASSERT_EQ(instancesInCurrentView(), 3);
    main.grab("arbelo_three_to_delete.png");
    const auto select = [&](const char* name) {
        // The items are named after their agents. A missing one gives false, so the assertion
        // around the call points to the case.
        QQuickItem* item = main.shown(QStringLiteral("instance_") + QLatin1String(name));
        if (item == nullptr)
            return false;
        clickItem(main.window, item);
        // Whether something can be copied is used as the sign that the click has selected the
        // instance.
        return QTest::qWaitFor([&] { return SystemViewManager::instance()->canCopy(); }, 3000);
    };
    // An open popup keeps the keys: nothing is deleted.
    ASSERT_TRUE(select("third"));
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&Edit"), QStringLiteral("Preferences...")}));
    ASSERT_NE(main.shown(QStringLiteral("preferencesOk")), nullptr);
    // The third instance is selected at this moment, so the key would have something to delete if
    // the popup let it through.
    QTest::keyClick(main.window, Qt::Key_Delete);
    QTest::qWait(200);
    EXPECT_EQ(instancesInCurrentView(), 3);
    clickItem(main.window, main.shown(QStringLiteral("preferencesOk")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("preferencesOk"), 0) == nullptr; }, 3000));
    // The keys go to the active window; after a popup has closed this makes sure that it is the
    // main one.
    ASSERT_TRUE(main.activate());

    const struct
    {
        const char* name;
        Qt::Key key;
    } cases[] = {{"first", Qt::Key_Delete}, {"second", Qt::Key_Backspace}};
    // Counted down with each key, so an instance too many or too few is noticed at the step where
    // it happens.
    int left = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(select(c.name));
        // The keys are the window's: they work with the focus outside the view too.
        main.window->contentItem()->forceActiveFocus();
        QTest::keyClick(main.window, c.key);
        --left;
        EXPECT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == left; }, 3000)) << instancesInCurrentView();
    }
    main.grab("arbelo_deleted_by_key.png");
    // The one that was selected behind the popup is still there. It also shows that the two keys
    // took the clicked instances and not just any two.
    EXPECT_NE(main.shown(QStringLiteral("instance_third")), nullptr);
}

namespace {
// The text an item draws: that of the first text item at or below it, as drawn (a control's label
// shows "&&" as "&" and hides a single "&", which marks its shortcut).
QString drawnText(QQuickItem* item)
{
    // The text "(none)" stands for nothing found and is told apart from an empty text, which a
    // text item may well draw and which ends the search.
    if (item == nullptr)
        return QStringLiteral("(none)");
    // Climbs to the C++ class of the text item and reads the property declared there. A label
    // written in QML may declare a "text" of its own, and reading by name would then give that
    // one, with its ampersands as they were set.
    for (const QMetaObject* meta = item->metaObject(); meta != nullptr; meta = meta->superClass()) {
        if (qstrcmp(meta->className(), "QQuickText") == 0)
            return meta->property(meta->indexOfProperty("text")).read(item).toString();
    }
    // Goes down into the children one after the other and takes the first text on the way, so it
    // suits items that draw a single one.
    for (QQuickItem* child : item->childItems()) {
        const QString text = drawnText(child);
        if (text != QStringLiteral("(none)"))
            return text;
    }
    return QStringLiteral("(none)");
}

} // namespace

// The extensions that ask for the modules menu, by label, with their icons, in the sub-header's
// menu; an "&" of a label shows as such. The window
// an entry opens comes inside the screen's free area, in front and active.
TEST(ArbeloWindow, ExtensionsAreListedByLabelWithTheirIconsAndTheirAmpersands)
{
    NEEDS_DISPLAY();
    AbstractArbeloModulePlugin* library = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::LIBRARY);
    AbstractArbeloModulePlugin* conflicts = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::CONFLICTS);
    ASSERT_TRUE(library && conflicts);
    const QString icon = QStringLiteral("qrc:/resources/svg/loader/loader.svg");
    // The three values changed here belong to extensions that are shared by the tests; the label
    // is kept so that it can be put back at the end.
    const QString libraryLabel = library->modulesMenuLabel();
    library->setisInModulesMenu(true);
    // A label with an ampersand that has to be visible. Handed to a control unchanged it would
    // vanish as a shortcut mark.
    library->setmodulesMenuLabel(QStringLiteral("Library & Classes"));
    library->setmodulesMenuIcon(QUrl(icon));
    conflicts->setisInModulesMenu(true);
    conflicts->setmodulesMenuIcon(QUrl(icon));
    const QString conflictsLabel = conflicts->modulesMenuLabel();
    // The entries are expected in the order of their labels. This makes sure that the other
    // extension's label really comes before "Library", on which the expected list below is built.
    ASSERT_LT(conflictsLabel.compare(QStringLiteral("Library"), Qt::CaseInsensitive), 0);
    {
        // Made inside a block of its own, so the window is gone before the extensions get their
        // old values back.
        MainWindow main;
        ASSERT_TRUE(main.start());
        // Pairs of label and icon in the order of the rows. The comparison thus also finds an icon
        // that was given to the wrong entry.
        const QList<std::pair<QString, QString>> expected{{conflictsLabel, icon}, {QStringLiteral("Library & Classes"), icon}};
        clickItem(main.window, main.shown(QStringLiteral("extensionsButton")));
        QList<std::pair<QString, QString>> shown;
        for (int i = 0; i < 2; ++i) {
            QQuickItem* entry = main.shown(QStringLiteral("extensionEntry_%1").arg(i));
            ASSERT_NE(entry, nullptr);
            QQuickItem* image = findItem(entry, QStringLiteral("extensionIcon"));
            ASSERT_NE(image, nullptr);
            // 1 is the status Ready of a QML Image. An address that is set but cannot be loaded
            // would pass a comparison of the source and fail here.
            EXPECT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() == 1; }, 2000)) << "the icon is drawn";
            shown.append({drawnText(findItem(entry, QStringLiteral("extensionLabel"))), image->property("source").toString()});
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(main.shown(QStringLiteral("noExtensionLabel"), 0), nullptr);
        main.grab("arbelo_extensions_popup.png");

        // The library's window, from the popup.
        const QList<QWindow*> before = QGuiApplication::topLevelWindows();
        clickItem(main.window, main.shown(QStringLiteral("extensionEntry_1")));
        QWindow* opened = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // The new window is one that did not exist before the click, is visible and is wider
            // than 100 pixels, which leaves out small helper windows such as tooltips.
            for (QWindow* window : QGuiApplication::topLevelWindows())
                if (!before.contains(window) && window->isVisible() && window->width() > 100)
                    opened = window;
            return opened != nullptr;
        }, 5000));
        // Only shown, where and as large as it asks (not moved into the screen's free area, not
        // activated): newly mapped, it lies over the main window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        QTest::qWait(300);
        // The whole screen is taken, so the saved picture shows how the two windows lie over each
        // other.
        const QImage screen = opened->screen()->grabWindow(0).toImage();
        screen.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_extension_window_in_front.png"));
        opened->close();
        // Done after the window has been closed and while the main window's engine still exists.
        library->clear();
    }
    // Undone in full, icons and label included: other tests count on an extension list without
    // entries.
    library->setisInModulesMenu(false);
    library->setmodulesMenuLabel(libraryLabel);
    library->setmodulesMenuIcon(QUrl());
    conflicts->setisInModulesMenu(false);
    conflicts->setmodulesMenuIcon(QUrl());
}

// A menu closed with Escape: one click on another menu's title opens that menu.
TEST(ArbeloWindow, OneClickOpensAnotherMenuAfterEscapeClosedOne)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    const struct
    {
        QString closed, next;
    } cases[] = {{QStringLiteral("&File"), QStringLiteral("&Edit")}, {QStringLiteral("&Edit"), QStringLiteral("View")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next.toStdString());
        // Opens the first menu, with a second click if the first did not help. The click that is
        // tested below has no such help.
        ASSERT_TRUE(clickMenuPath(main.window, {c.closed}));
        QTest::qWait(200);
        QTest::keyClick(main.window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(main.window, c.closed); }, 2000));
        QTest::qWait(200);
        QQuickItem* title = findShownText(main.window->contentItem(), c.next);
        ASSERT_NE(title, nullptr);
        const QPoint at = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
        // The pointer moves to the title first, as it does for a person, so the bar has seen it
        // come in before the button goes down.
        QTest::mouseMove(main.window, at);
        QTest::qWait(50);
        // Sent directly and once. clickMenuPath would click again when the menu does not open and
        // so hide the very case that this test is about.
        QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menuOpen(main.window, c.next); }, 1500)) << "opened by one click";
        main.grab("arbelo_menu_after_escape.png");
        QTest::keyClick(main.window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menuOpen(main.window, c.next); }, 2000));
    }
}


// The application's singletons are those of the module "RuvideviArbelo" 1.0, beside the
// framework's: QML reaches the program's own objects there.
TEST(ArbeloQml, TheApplicationsSingletonsAreInTheModuleRuvideviArbelo)
{
    QQmlEngine engine;
    // Makes the framework's types known to this engine; the program's own come with the next line.
    // The import in the QML below needs both.
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    QQmlComponent component(&engine);
    // Each singleton is put into a property of the object, so that QML resolves the name and C++
    // can read the result.
    component.setData("import QtQml\nimport RuvideviArbelo 1.0\n"
                      "QtObject { property var arbelo: Arbelo; property var preferences: ArbeloPreferences\n"
                      "           property var updater: ArbeloUpdater; property var utils: ApplicationUtils\n"
                      "           property var manager: PluginManager }",
                      QUrl(QStringLiteral("qrc:/qml/SingletonsTest.qml")));
    std::unique_ptr<QObject> object(component.create());
    // One unknown name is enough for the component not to be created, and the error text then says
    // which.
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    const struct
    {
        const char* property;
        // Compared by pointer: an engine that made an object of its own for the type would show
        // the right values at first and yet be cut off from the one the program uses.
        QObject* expected;
    } singletons[] = {{"arbelo", Arbelo::instance()},
                      {"preferences", ArbeloPreferences::instance()},
                      {"updater", ArbeloUpdater::instance()},
                      {"utils", ApplicationUtils::instance()},
                      {"manager", PluginManager::instance()}};
    for (const auto& s : singletons)
        EXPECT_EQ(object->property(s.property).value<QObject*>(), s.expected) << s.property;
    // (The news reader fetches its page when made: only its type is looked at.)
    EXPECT_GE(qmlTypeId("RuvideviArbelo", 1, 0, "TessmarkNewsReader"), 0);
}

// The certificate choices of the network configuration panel say what to choose while empty.
TEST(ArbeloWindow, TheCertificateChoicesOfTheNetworkPanelSayWhatToChoose)
{
    NEEDS_DISPLAY();
    // Handled as a plain object, with its properties set by name, in the way that QML sets them.
    QObject* configuration = NetworkConfiguration::instance();
    configuration->setProperty("privateCertificateFilePath", QString());
    configuration->setProperty("publicCertificatesDirPath", QString());
    configuration->setProperty("brokerPublicCertificate", QString());
    MainWindow main;
    ASSERT_TRUE(main.start());
    clickItem(main.window, main.shown(QStringLiteral("networkConfigurationButton")));
    QTest::qWait(400); // the panel slides down
    // The certificate fields are shown once their box is checked, so both boxes are clicked before
    // the fields are looked for.
    for (const char* box : {"securityCheckBox", "brokerCheckBox"}) {
        QQuickItem* check = main.shown(QLatin1String(box));
        ASSERT_NE(check, nullptr) << box;
        clickItem(main.window, check);
        // The state of the box is awaited and not assumed, since a click that missed it would
        // otherwise show up later as a missing field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return check->property("checked").toBool(); }, 2000)) << box;
        QTest::qWait(300);
    }
    const struct
    {
        const char* input;
        QString placeholder;
    } inputs[] = {{"privateCertificateInput", QStringLiteral("Choose a certificate...")},
                  {"publicCertificatesInput", QStringLiteral("Choose certificates directory...")},
                  {"brokerCertificateInput", QStringLiteral("Choose a certificate...")}};
    for (const auto& i : inputs) {
        SCOPED_TRACE(i.input);
        QQuickItem* input = main.shown(QLatin1String(i.input));
        ASSERT_NE(input, nullptr);
        QQuickItem* field = findItem(input, QStringLiteral("field"));
        ASSERT_NE(field, nullptr);
        // The placeholder is seen only while the field is empty, so the empty text is checked
        // along with it.
        EXPECT_TRUE(field->property("text").toString().isEmpty());
        EXPECT_EQ(field->property("placeholderText").toString(), i.placeholder);
    }
    main.grab("arbelo_network_panel_certificates.png");
    // The configuration is shared by the program, and the clicks have switched both options on.
    // They are switched off for the tests that follow.
    configuration->setProperty("isRuvideviSecurityActivated", false);
    configuration->setProperty("isBrokerActivated", false);
}

// The network panel opened with its button closes with Escape (after a click in it too), as
// with a second click on the button.
TEST(ArbeloWindow, EscapeClosesTheNetworkPanel)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    // Found in the item tree whether it is visible or not. The closed panel exists from the start,
    // which lets its visibility be watched over both rounds.
    QQuickItem* panel = findItem(main.window->contentItem(), QStringLiteral("networkConfigurationPanel"));
    ASSERT_NE(panel, nullptr);
    for (const bool clickInPanel : {false, true}) {
        SCOPED_TRACE(clickInPanel ? "after a click in the panel" : "at once");
        clickItem(main.window, main.shown(QStringLiteral("networkConfigurationButton")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));
        QTest::qWait(400); // the panel slides down
        // The click lands 4 pixels above the panel's lower edge, where it hits no field. It moves
        // the focus into the panel, from where Escape has to work too.
        if (clickInPanel)
            QTest::mouseClick(main.window, Qt::LeftButton, Qt::NoModifier,
                              panel->mapToScene(QPointF(panel->width() / 2, panel->height() - 4)).toPoint());
        QTest::keyClick(main.window, Qt::Key_Escape);
        // Escape has to leave the panel closed in each round, as the next round opens it with the
        // same button, which would close an open one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }, 2000));
    }
}

// With the "debug" file selector the header's information bubble tells, while hovered, the
// editor agent's host name, address and MAC address and the broker endpoint.
TEST(ArbeloWindow, TheDebugInformationBubbleTellsTheEditorAgentsHost)
{
    NEEDS_DISPLAY();
    MainWindow main;
    QQmlFileSelector selector(&main.engine);
    // Set before start() loads the QML: the selector decides which variant of a file is read, and
    // does not change what is already loaded.
    selector.setExtraSelectors({QStringLiteral("debug")});
    ASSERT_TRUE(main.start());
    QQuickItem* bubble = main.shown(QStringLiteral("bubbleInfo"));
    ASSERT_NE(bubble, nullptr) << "the debug variant has a size";
    QQuickItem* details = findItem(bubble, QStringLiteral("bubbleInfoDetails"));
    ASSERT_NE(details, nullptr);
    // Hidden before the pointer comes; otherwise the wait after the mouse move would show nothing
    // about hovering.
    EXPECT_FALSE(details->isVisible());
    QTest::mouseMove(main.window, bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->isVisible(); }, 2000));
    NetworkConfiguration* configuration = NetworkConfiguration::instance();
    QStringList lines;
    // A std::function, because the lambda calls itself and needs a name with a known type for
    // that. It goes through the tree from parent to child, so the texts come in the order in which
    // they were declared.
    const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->inherits("QQuickText"))
            lines << item->property("text").toString();
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(details);
    // Compared with the values of the configuration and not with fixed ones, as host name and
    // addresses differ from machine to machine. The labels are those of the QML, letter for
    // letter.
    EXPECT_EQ(lines, QStringList({QStringLiteral("Hostname : ") + configuration->arbeloHostname(),
                                  QStringLiteral("IP : ") + configuration->arbeloIpAddress(),
                                  QStringLiteral("MAC : ") + configuration->arbeloMacAddress(),
                                  QStringLiteral("Broken endpoint : ") + configuration->brokerEndpoint()}));
    main.grab("arbelo_debug_bubble.png");
}

// File > Exit and the window manager's close of the main window quit the editor: the windows are
// asked last first, the main window last, so a window that refuses (an extension's with its own
// question) leaves the main window open; the next close asks again.
TEST(ArbeloFeaturesWindow, AQuitThatAnotherWindowRefusesKeepsTheMainWindow)
{
    NEEDS_DISPLAY();
    ArbeloSettings::instance()->setstartBehavior(ApplicationStartBehavior::START_EMPTY);
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(newDocument());
    // An engine of its own, so the second window belongs to the program but is no part of the main
    // window. The refusal then comes from the order in which the application closes its windows.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The window counts how often it is asked and refuses each time. The counter is read from C++
    // as a property.
    component.setData(R"(
import QtQuick
Window {
    width: 200; height: 120; visible: true
    property int asked: 0
    onClosing: function (close) { asked++; close.accepted = false }
    Rectangle { anchors.fill: parent; color: "teal" }
}
)", QUrl());
    std::unique_ptr<QQuickWindow> refusing(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(refusing);
    // It has to be on the screen before the first quit, since a window that is not shown is not
    // asked to close.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(refusing.get()));
    ASSERT_TRUE(main.activate());

    struct Case
    {
        const char* name;
        // The ways to quit are wrapped as functions with a result, as a click in the menu can fail
        // and has to be told apart from a quit that did nothing.
        std::function<bool()> quit;
    };
    const Case cases[] = {
        {"File > Exit", [&] { return clickMenuPath(main.window, {QStringLiteral("&File"), QStringLiteral("E&xit")}); }},
        {"the window's close", [&] { main.window->close(); return true; }},
        {"the window's close again", [&] { main.window->close(); return true; }},
    };
    // Counts over the cases and is not set back, like the counter in the window: 1, 2 and 3 after
    // the three attempts.
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.quit());
        ++asked;
        EXPECT_TRUE(QTest::qWaitFor([&] { return refusing->property("asked").toInt() == asked; }, 3000));
        // After the expected question a short time is left for a second one, so an attempt that
        // asks twice is found by the comparison below.
        QTest::qWait(200);
        EXPECT_EQ(refusing->property("asked").toInt(), asked);
        EXPECT_TRUE(main.window->isVisible()) << "the main window stays while another refuses";
        // Neither window may have gone. The third case repeats the second to show that a refused
        // close leaves the editor in a state in which it asks once more.
        EXPECT_TRUE(refusing->isVisible());
    }
    main.grab("arbelo_quit_refused_by_another_window.png");
}
