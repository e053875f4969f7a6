// The main window as a user drives it: real mouse and keys, results in the document, the title
// and a grabbed image; the save dialog is Qt's own, filled by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "arbeloframework.h"
#include "global/arbelo.h"

namespace {

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

void clickItem(QQuickWindow* window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace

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
    qmlRegisterSingletonInstance("RuvideviArbeloApp", 1, 0, "Arbelo", arbelo);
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
    QTimer::singleShot(800, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialogSeen = true;
        QLineEdit* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field != nullptr) {
            field->selectAll();
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
        }
    });
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(typed + QStringLiteral(".ombsystem")); }, 5000))
        << "dialog seen: " << dialogSeen << ", " << arbelo->lastError().toStdString();
    EXPECT_FALSE(arbelo->hasChanges());
    EXPECT_EQ(arbelo->documentName(), QStringLiteral("renamed"));
    EXPECT_FALSE(window->title().contains(QStringLiteral("-Edited")));
    arbelo->clear();
}
