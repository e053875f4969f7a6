// The modal file dialogs of ZkUtils, used as a person uses them: a file picked in the list with
// the mouse and opened with the dialog's button, a name typed on the keyboard and confirmed with
// Return; the real mouse and keyboard of the X server, and a grabbed image of the dialog.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "utils/ZkUtils.h"
#include "x11_test_input.h"

namespace {

// Keeps a screenshot under $UI_TEST_SCREENSHOTS (default: the system's temporary folder).
void keepScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("UI_TEST_SCREENSHOTS", QDir::tempPath());
    EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// The file dialog shown, once the window system exposed it; null after `timeoutMs`.
QFileDialog* shownDialog(int timeoutMs = 10000)
{
    QFileDialog* dialog = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed();
        },
        timeoutMs);
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// A click of the X server's left button at the middle of a widget's rectangle `rect` (the
// widget's coordinates).
void clickAt(QWidget* widget, const QRect& rect)
{
    const QPoint global = widget->mapToGlobal(rect.center());
    X11TestInput::moveTo(global.x(), global.y());
    X11TestInput::sync();
    QTest::qWait(50);
    X11TestInput::press();
    X11TestInput::release();
    X11TestInput::sync();
    QTest::qWait(100);
}

// Runs `drive` on the dialog once it shows (from inside its own event loop), then `call`, which
// opens it and returns when it closes. False when no dialog showed.
bool withDialog(const std::function<void(QFileDialog*)>& drive, const std::function<void()>& call)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QFileDialog* dialog = shownDialog()) {
            shown = true;
            drive(dialog);
        }
        // A dialog that never answered is closed, so that the test ends.
        if (auto* left = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            left->reject();
    });
    call();
    return shown;
}

} // namespace

TEST(FileDialogs, FilePickedWithTheMouseIsReadAndFileNamedOnTheKeyboardIsWritten)
{
    ASSERT_TRUE(X11TestInput::open()) << "no X server with the test extension";
    ZkUtils::setOpenFileDialog({});
    ZkUtils::setSaveFileDialog({});
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("picked.bin"));
    for (const char* name : {"other.bin", "picked.bin", "third.bin"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(name) + QByteArray("\x00\xff content", 10));
    }

    // Opening: the row of picked.bin clicked in the dialog's list, then its Open button.
    bool called = false;
    bool ok = false;
    QByteArray content;
    QString path;
    QImage shot;
    QString caption;
    const bool shown = withDialog(
        [&](QFileDialog* dialog) {
            caption = dialog->windowTitle();
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_TRUE(list && model);
            QModelIndex row;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    row = list->model()->index(0, 0, list->rootIndex());
                    for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r) {
                        const QModelIndex index = list->model()->index(r, 0, list->rootIndex());
                        if (index.data().toString() == QStringLiteral("picked.bin"))
                            row = index;
                    }
                    return row.isValid() && row.data().toString() == QStringLiteral("picked.bin");
                },
                10000));
            list->scrollTo(row);
            clickAt(list->viewport(), list->visualRect(row));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(buttons);
            QPushButton* open = buttons->button(QDialogButtonBox::Open);
            ASSERT_TRUE(open);
            ASSERT_TRUE(QTest::qWaitFor([&] { return open->isEnabled(); }, 5000));
            shot = X11TestInput::grabScreen();
            // The row stands out from the other rows: the selection is drawn.
            const QRect rect = list->visualRect(row);
            const QPoint inRow = list->viewport()->mapToGlobal(QPoint(rect.right() - 4, rect.center().y()));
            const QPoint below = list->viewport()->mapToGlobal(QPoint(rect.right() - 4, rect.center().y() + 3 * rect.height()));
            EXPECT_NE(shot.pixelColor(inRow), shot.pixelColor(below));
            EXPECT_EQ(list->selectionModel()->selectedRows().value(0).data().toString(), QStringLiteral("picked.bin"));
            clickAt(open, open->rect());
        },
        [&] {
            ZkUtils::loadFileContent(
                QStringLiteral("Binary files (*.bin)"),
                [&](const bool& result, const QByteArray& bytes, const QString& file) {
                    called = true;
                    ok = result;
                    content = bytes;
                    path = file;
                },
                QStringLiteral("Open a record"), dir.path());
        });
    ASSERT_TRUE(shown) << "the open dialog did not show";
    keepScreenshot(shot, QStringLiteral("zkutils-open-dialog"));
    EXPECT_EQ(caption, QStringLiteral("Open a record"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 5000));
    EXPECT_TRUE(ok);
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(), QFileInfo(picked).canonicalFilePath());
    EXPECT_EQ(content, QByteArray("picked.bin\x00\xff content", 20));

    // Saving: a new name typed into the dialog's name field and confirmed with Return.
    const QString saved = dir.filePath(QStringLiteral("written.txt"));
    const bool saveShown = withDialog(
        [&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            clickAt(name, name->rect());
            ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 5000));
            name->selectAll();
            X11TestInput::type(QStringLiteral("written.txt"));
            X11TestInput::sync();
            ASSERT_TRUE(QTest::qWaitFor([&] { return name->text() == QStringLiteral("written.txt"); }, 5000))
                << name->text().toStdString();
            QTest::qWait(200); // painted
            const QImage typed = X11TestInput::grabScreen();
            keepScreenshot(typed, QStringLiteral("zkutils-save-dialog"));
            // The typed name is drawn in the field: dark text on its light ground.
            const QRect field(name->mapToGlobal(QPoint(0, 0)), name->size());
            int dark = 0;
            for (int x = field.left(); x <= field.right(); ++x)
                for (int y = field.top(); y <= field.bottom(); ++y)
                    dark += qGray(typed.pixel(x, y)) < 100 ? 1 : 0;
            EXPECT_GT(dark, 40);
            X11TestInput::key(QStringLiteral("Return"));
            X11TestInput::sync();
            (void)QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000);
        },
        [&] {
            ZkUtils::saveTextToFile(QStringLiteral("\u00e9t\u00e9 written"), QString(), QStringLiteral("Save the notes"),
                                    dir.path(), QStringLiteral("Text files (*.txt)"));
        });
    ASSERT_TRUE(saveShown) << "the save dialog did not show";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(saved).size() == 13; }, 5000));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("\u00e9t\u00e9 written"));

    // Cancelled with Escape: the callback runs before loadFileContent returns.
    called = false;
    bool calledBeforeReturn = false;
    withDialog(
        [&](QFileDialog*) {
            X11TestInput::key(QStringLiteral("Escape"));
            X11TestInput::sync();
            QTest::qWait(200);
        },
        [&] {
            ZkUtils::loadFileContent(QString(), [&](const bool& result, const QByteArray&, const QString& file) {
                called = true;
                ok = result;
                path = file;
            });
            calledBeforeReturn = called;
        });
    EXPECT_TRUE(calledBeforeReturn);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(path.isEmpty());
}
