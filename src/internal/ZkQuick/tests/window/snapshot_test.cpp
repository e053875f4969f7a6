// Snapshots of items written as PNG files and read back, and put on the clipboard.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../ZkQuickTestSupport.h"
#include "graphics/misc/ZkSnapshotHelper.h"
#include "window_scene.h"

namespace {

// Shows a white window with one red rectangle, so that the right picture can be told by its size
// and by one pixel. The engine is declared before the window and is therefore destroyed after it,
// as objects made from QML need their engine while they live.
struct SnapshotScene
{
    SnapshotScene()
    {
        window = zkShowWindow(engine, R"(
            import QtQuick
            Window { width: 200; height: 120; visible: true; color: "white"
                Rectangle { objectName: "red"; x: 10; y: 10; width: 100; height: 50; color: "red" } })",
                              "snapshot.qml");
        // Stays null when the window could not be made, so a test that asserts red has checked the
        // window as well.
        red = window ? window->findChild<QQuickItem*>(QStringLiteral("red")) : nullptr;
    }
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* red = nullptr;
};

// Gives an empty list for a missing folder as well as for an empty one.
QStringList pngFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(Snapshot, WritesItemsAndWindowsAsImages)
{
    SnapshotScene scene;
    ASSERT_TRUE(scene.red);
    QTemporaryDir dir;
    ZkSnapshotHelper* helper = ZkSnapshotHelper::instance();
    // Neither of the two folder levels exists yet; the setter has to make both. The helper is a
    // shared instance, so the folder stays set after this test.
    helper->setdirectory(dir.filePath(QStringLiteral("shots/deeper")));
    const QString folder = helper->directory();
    EXPECT_TRUE(QDir(folder).exists());
    QSignalSpy succeeded(helper, &ZkSnapshotHelper::saveItemSucceeded);
    QSignalSpy failed(helper, &ZkSnapshotHelper::saveItemFailed);

    struct Case {
        const char* name;
        QSize size;
        const char* prefix;
        int quality;
        QSize expected;
    };
    const qreal ratio = scene.window->devicePixelRatio();
    // Expected sizes are in device pixels: 100 x 50 at a ratio of 2 gives an image of 200 x 100.
    // An empty QSize means the item's own size, and a quality of 150, above the range that QImage
    // takes, must still end in a readable file.
    const Case cases[] = {
        {"own size", QSize(), "snapshot", -1, QSize(100, 50) * ratio},
        {"given size", QSize(300, 200), "sized", -1, QSize(300, 200) * ratio},
        {"quality above 100", QSize(), "quality", 150, QSize(100, 50) * ratio},
    };
    for (const Case& c : cases) {
        helper->saveItem(scene.red, c.size, QString::fromLatin1(c.prefix), ZkSnapshotHelper::DEFAULT_SUFFIX, c.quality);
        // The image is grabbed and written after saveItem returns, so the file may be looked for
        // only once the signal has come.
        ASSERT_TRUE(succeeded.wait(10000)) << c.name;
        // Each case has its own prefix, so the files of earlier cases don't match and exactly one
        // must.
        const QStringList files = QDir(folder).entryList({QString::fromLatin1(c.prefix) + QStringLiteral("-*.png")}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << c.name;
        // Prefix, then digits in groups of 4, 2 and 2, a double hyphen, and groups of 2, 2, 2 and
        // 3. The anchors at both ends allow nothing more in the name.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]+-\\d{4}-\\d\\d-\\d\\d--\\d\\d-\\d\\d-\\d\\d-\\d{3}\\.png$"))
                        .match(files.first()).hasMatch()) << files.first().toStdString();
        const QImage image(QDir(folder).filePath(files.first()));
        EXPECT_EQ(helper->lastSavedFilePath(), QDir(folder).filePath(files.first())) << c.name << ": the file it tells of";
        EXPECT_EQ(image.size(), c.expected) << c.name;
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red)) << c.name;
    }
    helper->saveWindowOfItem(scene.red, QSize(), QStringLiteral("window"));
    ASSERT_TRUE(succeeded.wait(10000));
    const QImage window(QDir(folder).filePath(QDir(folder).entryList({QStringLiteral("window-*.png")}).value(0)));
    EXPECT_EQ(window.size(), QSize(200, 120) * ratio);
    // The middle of the rectangle in window coordinates: 10 + 100 / 2 = 60 and 10 + 50 / 2 = 35,
    // scaled to device pixels.
    EXPECT_EQ(window.pixelColor(QPointF(60 * ratio, 35 * ratio).toPoint()), QColor(Qt::red));

    // A folder removed after it was chosen is made again by the next snapshot.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("shots"))).removeRecursively());
    helper->saveItem(scene.red, QSize(), QStringLiteral("again"));
    ASSERT_TRUE(succeeded.wait(10000));
    // The earlier images went with the folder, so the one file is the new snapshot.
    EXPECT_EQ(pngFiles(folder).size(), 1);

    // A null item and an item without a window have nothing to grab. Both fail within the call, so
    // the count is read without waiting.
    helper->saveItem(nullptr);
    QQuickItem lonely;
    helper->saveItem(&lonely);
    EXPECT_EQ(failed.count(), 2);
    EXPECT_EQ(pngFiles(folder).size(), 1);
}

TEST(Snapshot, ClipboardAndUnusableFolder)
{
    SnapshotScene scene;
    ASSERT_TRUE(scene.red);
    ZkSnapshotHelper* helper = ZkSnapshotHelper::instance();
    QSignalSpy copied(helper, &ZkSnapshotHelper::copyToClipboardSucceeded);
    helper->copyItemToClipboard(scene.red, QSize(40, 20));
    ASSERT_TRUE(copied.wait(10000));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 20) * scene.window->devicePixelRatio());

    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("file"));
    // A plain file now stands where a folder would be needed, so no folder "sub" can be made below
    // it.
    QFile(blocked).open(QIODevice::WriteOnly);
    ZkLogCapture log;
    helper->setdirectory(blocked + QStringLiteral("/sub"));
    EXPECT_EQ(log.count("can not be used to save snapshot"), 1);
    QSignalSpy failed(helper, &ZkSnapshotHelper::saveItemFailed);
    helper->saveItem(scene.red);
    // Unlike the null item above, this one can be grabbed; the failure shows only when the result
    // is to be saved, hence the wait.
    EXPECT_TRUE(failed.wait(10000));
    EXPECT_EQ(log.count({"Can not save item grab result, directory", "/file/sub", "does not exist or is read-only"}), 1);
}
