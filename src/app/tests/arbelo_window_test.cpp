// The main window as a user drives it: real mouse and keys, results in the document, the title
// and a grabbed image; the save dialog is Qt's own, filled by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPointer>

#include <functional>

#include "arbeloframework.h"
#include "global/applicationutils.h"
#include "global/arbelo.h"
#include "global/arbelosettings.h"

#include "arbelo_window_helpers.h"

using namespace arbelo_test;

TEST(ArbeloWindow, AnEditMarksTheTitleAndSavingThroughTheDialogAddsTheExtension)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through run_with_xvfb.sh)";
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"), document));

    Arbelo* arbelo = Arbelo::instance();
    arbelo->initialize();
    QQmlApplicationEngine engine;
    ArbeloFramework::instance()->init(&engine);
    ApplicationUtils::registerCustomTypes();
    ASSERT_TRUE(arbelo->openSystem(document));
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    ASSERT_FALSE(engine.rootObjects().isEmpty());
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    ASSERT_NE(window, nullptr);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(window->title().startsWith(QStringLiteral("drone_cell - "))) << window->title().toStdString();

    // The "+" of the views' tab bar adds a view: an undoable edit.
    QQuickItem* plus = findItem(window->contentItem(), QStringLiteral("newSystemViewButton"));
    ASSERT_NE(plus, nullptr);
    clickItem(window, plus);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->hasChanges(); }, 3000));
    EXPECT_EQ(arbelo->systemViewNames().size(), 4);
    EXPECT_TRUE(window->title().contains(QStringLiteral("drone_cell -Edited"))) << window->title().toStdString();
    QTest::qWait(300);
    const QImage image = window->grabWindow();
    image.save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_window_edited.png"));
    EXPECT_FALSE(image.isNull());

    // Save as (Ctrl+Shift+S): Qt's dialog, a name without extension typed, Return.
    const QString typed = dir.filePath(QStringLiteral("renamed"));
    bool dialogSeen = false;
    answerFileDialog(typed, &dialogSeen);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(typed + QStringLiteral(".ombsystem")); }, 5000))
        << "dialog seen: " << dialogSeen << ", " << arbelo->lastError().toStdString();
    EXPECT_FALSE(arbelo->hasChanges());
    EXPECT_EQ(arbelo->documentName(), QStringLiteral("renamed"));
    EXPECT_FALSE(window->title().contains(QStringLiteral("-Edited")));

    // File > Export: a picture of the first view, through the menus and Qt's dialog; the dialog
    // proposes the view's name with the format's extension.
    // (The example's views hold no instances: the drawing itself is the framework painting
    // tests' matter; here the way from the menu to the file.)
    arbelo->selectSystemView(arbelo->systemViewNames().constFirst());
    const struct
    {
        QString submenu;
        QString entry;
        QString name;
        QByteArray start;
    } exports[] = {{QStringLiteral("Current system view as PDF"), QStringLiteral("Using dark theme..."),
                    QStringLiteral("picture"), "%PDF"},
                   {QStringLiteral("Current system view as SVG"), QStringLiteral("Using ligth theme..."),
                    QStringLiteral("picture.svg"), "<?xml"}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.submenu.toStdString());
        QSignalSpy finished(arbelo, &Arbelo::exportFinished);
        const QString target = dir.filePath(e.name);
        bool exportDialogSeen = false;
        QString proposed;
        answerFileDialog(target, &exportDialogSeen, &proposed);
        ASSERT_TRUE(clickThrough(window, {QStringLiteral("File"), QStringLiteral("Export"), e.submenu, e.entry}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 15000)) << "dialog seen: " << exportDialogSeen;
        EXPECT_TRUE(finished.at(0).at(1).toBool());
        const QString written = finished.at(0).at(0).toString().endsWith(QStringLiteral(".pdf")) || e.start != "%PDF"
                                    ? finished.at(0).at(0).toString()
                                    : finished.at(0).at(0).toString() + QStringLiteral(".pdf");
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << written.toStdString();
        EXPECT_TRUE(file.read(16).startsWith(e.start));
        QFile::remove(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_export_") + QFileInfo(written).fileName());
        QFile::copy(written, QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_export_") + QFileInfo(written).fileName());
        EXPECT_TRUE(proposed.startsWith(arbelo->systemViewNames().constFirst())) << proposed.toStdString();
    }
    EXPECT_EQ(ArbeloSettings::instance()->lastExportDirPathUsed(), QFileInfo(dir.path()).absoluteFilePath());

    // The save-changes question on File > New: Cancel keeps all, "Don't save" drops the edit,
    // "Save" writes the open file first.
    const QString saved = typed + QStringLiteral(".ombsystem");
    const auto viewsOnDisk = [&] {
        QFile file(saved);
        return file.open(QIODevice::ReadOnly)
                   ? int(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("systemViews")).toArray().size())
                   : -1;
    };
    const int viewsBefore = viewsOnDisk();
    ASSERT_GT(viewsBefore, 0);
    const struct
    {
        QString answer; // the button's object name
        bool newDocument;
        int viewsAfter;
    } answers[] = {{QStringLiteral("saveChangesCancel"), false, viewsBefore},
                   {QStringLiteral("saveChangesDiscard"), true, viewsBefore},
                   {QStringLiteral("saveChangesSave"), true, viewsBefore + 1}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer.toStdString());
        if (arbelo->currentSystemFilePath() != saved) {
            ASSERT_TRUE(arbelo->openSystem(saved));
        }
        if (!arbelo->hasChanges()) {
            clickItem(window, plus);
            ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->hasChanges(); }, 3000));
        }
        ASSERT_TRUE(clickThrough(window, {QStringLiteral("File"), QStringLiteral("New")}));
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            button = findItem(window->contentItem(), a.answer);
            return button && button->isVisible() && button->width() > 0;
        }, 3000));
        QTest::qWait(300); // the question's and the menu's transitions
        if (a.answer == QStringLiteral("saveChangesCancel"))
            window->grabWindow().save(QStringLiteral(ARBELO_TEST_OUTPUT_DIR "/arbelo_save_changes.png"));
        clickItem(window, button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath().isEmpty() == a.newDocument; }, 5000));
        EXPECT_EQ(arbelo->hasChanges(), !a.newDocument);
        EXPECT_EQ(viewsOnDisk(), a.viewsAfter);
    }
    arbelo->clear();
}
