// QML item utilities and the settings store.
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "ZkQuickTestSupport.h"
#include "utils/ZkQmlUtils.h"
#include "utils/ZkSettings.h"

namespace {

// Builds an item tree from QML text; children are found by objectName.
struct QmlTree
{
    // Parses and creates the tree synchronously, so a test can use root and item() as soon as the
    // object exists. A QML error is reported through EXPECT and does not stop the test.
    explicit QmlTree(const QByteArray& qml)
    {
        QQmlComponent component(&engine);
        // The import is put in front here, so callers pass the root item alone. With inline data
        // the component is ready at once and create() can follow directly.
        component.setData("import QtQuick\n" + qml, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(root) << component.errorString().toStdString();
    }
    // The search is recursive, which is why "grandchild" can be found as well as direct children.
    // It needs a non-null root, and an unknown name gives nullptr.
    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    // Declared before root: members are destroyed in reverse order, so the items go while their
    // engine still exists.
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
};

// Names follow childItems(), the sibling order that stacking calls change. The z value has no
// influence on it.
QStringList childNames(const QQuickItem* parent)
{
    QStringList names;
    for (const QQuickItem* child : parent->childItems())
        names.append(child->objectName());
    return names;
}

} // namespace

TEST(QmlUtils, HitTestsFollowPaintOrderClipAndVisibility)
{
    // Overlaps are deliberate: the repeater is declared last over "cover", and "low" comes before
    // "high" on the same area but has z 1. The children of "clipper" and "open" are both 80 wide
    // in a parent of 10, so only clipping tells them apart.
    QmlTree tree(R"(
        Item {
            width: 200; height: 200
            Item { objectName: "cover"; x: 0; y: 0; width: 50; height: 50 }
            Item { objectName: "clipper"; x: 100; y: 0; width: 10; height: 10; clip: true
                   Item { x: 0; y: 0; width: 80; height: 80 } }
            Item { objectName: "open"; x: 100; y: 100; width: 10; height: 10
                   Item { objectName: "grandchild"; x: 0; y: 0; width: 80; height: 80 } }
            Item { objectName: "hidden"; x: 0; y: 150; width: 50; height: 50; visible: false }
            Item { objectName: "low"; x: 150; y: 0; width: 50; height: 50; z: 1 }
            Item { objectName: "high"; x: 150; y: 0; width: 50; height: 50 }
            Repeater { objectName: "repeater"; x: 0; y: 0; width: 50; height: 50 }
        })");
    ZkQmlUtils* utils = ZkQmlUtils::instance();
    QQuickItem* root = tree.root.get();
    struct Case {
        const char* name;
        QPointF point;
        bool visibleOnly;
        bool has;
        const char* top; // nullptr: no child
    };
    // For (105, 150), "open" ends at x 110 and y 110 while its child reaches 180, so hasItemAt()
    // finds the grandchild but topChildAt(), which looks at direct children, gives null. At (105,
    // 50) the same overhang is cut off by the clip.
    const Case cases[] = {
        {"child under a repeater", {10, 10}, true, true, "cover"}, // repeaters are never the top child
        {"empty area", {70, 70}, true, false, nullptr},
        {"clipped grandchild", {105, 50}, true, false, nullptr},
        {"open grandchild", {105, 150}, true, true, nullptr},
        {"hidden ignored", {10, 160}, true, false, nullptr},
        {"hidden counted", {10, 160}, false, true, "hidden"},
        {"z wins over order", {160, 10}, true, true, "low"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utils->hasItemAt(root, c.point, c.visibleOnly), c.has) << c.name;
        QQuickItem* top = utils->topChildAt(root, c.point, c.visibleOnly);
        // "-" marks null on both sides, so a null result and an item without a name, which gives
        // "", stay distinct.
        EXPECT_EQ(top ? top->objectName().toStdString() : std::string("-"), c.top ? c.top : "-") << c.name;
    }
    // a childless item that contains the point has no item at it
    EXPECT_FALSE(utils->hasItemAt(tree.item("cover"), {10, 10}));
    // A null parent is a valid argument: nothing is found and nothing is dereferenced.
    EXPECT_FALSE(utils->hasItemAt(nullptr, {10, 10}));
    EXPECT_EQ(utils->topChildAt(nullptr, {10, 10}), nullptr);

    // the topmost visible, non-repeater child in paint order is "low" (z 1)
    EXPECT_TRUE(utils->isTopChild(root, tree.item("low")));
    // "high" is the later sibling, so this fails if the answer comes from declaration order alone.
    EXPECT_FALSE(utils->isTopChild(root, tree.item("high")));
    EXPECT_FALSE(utils->isTopChild(root, tree.item("grandchild"))); // not a direct child
    EXPECT_FALSE(utils->isTopChild(root, nullptr));
}

TEST(QmlUtils, GeometrySettersWithAndWithoutPropertySystem)
{
    // "watched" logs its change handlers in the order they run, which shows both that they ran and
    // in what sequence. "plain" has no handlers, so only its final geometry counts.
    QmlTree tree(R"(
        Item {
            Item { objectName: "plain" }
            Item { objectName: "watched"; property var writes: []
                   onXChanged: writes.push("x"); onYChanged: writes.push("y")
                   onWidthChanged: writes.push("width"); onHeightChanged: writes.push("height") }
        })");
    ZkQmlUtils* utils = ZkQmlUtils::instance();
    QQuickItem* plain = tree.item("plain");
    utils->setItemPositionAndSize(plain, 1, 2, 3, 4);
    EXPECT_EQ(QRectF(plain->position(), plain->size()), QRectF(1, 2, 3, 4));
    // Only x changes here and only the size in the next call, so the expected y of 2 proves that
    // neither setter touches the rest.
    utils->setItemX(plain, 5, true);
    utils->setItemSize(plain, 6, 7);
    EXPECT_EQ(QRectF(plain->position(), plain->size()), QRectF(5, 2, 6, 7));

    QQuickItem* watched = tree.item("watched");
    // The four values all differ from the initial 0. A change handler runs only on a real change,
    // so passing a 0 here would drop an entry from the expected list.
    utils->setItemPositionAndSize(watched, 1, 2, 3, 4, true);
    EXPECT_EQ(watched->property("writes").toStringList(), (QStringList{"x", "y", "width", "height"}));
    utils->setItemPositionAndSize(nullptr, 1, 2, 3, 4, true); // ignored
}

TEST(QmlUtils, StackingOrderAmongSiblings)
{
    // Each step below starts from the order the step before left behind, so moving or removing one
    // changes what the later ones expect.
    QmlTree tree(R"(Item { Item { objectName: "a" } Item { objectName: "b" } Item { objectName: "c" } })");
    ZkQmlUtils* utils = ZkQmlUtils::instance();
    QQuickItem* root = tree.root.get();

    // The target index counts after the item is taken out: a, b, c without "a" is b, c, and
    // inserting at 2 gives b, c, a.
    utils->moveChildItem(root, 0, 2);
    EXPECT_EQ(childNames(root), (QStringList{"b", "c", "a"}));
    utils->setAsFirstChild(tree.item("a"));
    EXPECT_EQ(childNames(root), (QStringList{"a", "b", "c"}));
    utils->setAsLastChild(tree.item("a"));
    EXPECT_EQ(childNames(root), (QStringList{"b", "c", "a"}));
    utils->moveChildItem(root, 2, 0);
    EXPECT_EQ(childNames(root), (QStringList{"a", "b", "c"}));
    // The item takes over the index its sibling had. "c" is at 2, so "a" lands behind it; in the
    // next call "b" is at 0, so "a" lands in front of it.
    utils->moveToSiblingIndex(tree.item("a"), tree.item("c"));
    EXPECT_EQ(childNames(root), (QStringList{"b", "c", "a"}));
    utils->moveToSiblingIndex(tree.item("a"), tree.item("b"));
    EXPECT_EQ(childNames(root), (QStringList{"a", "b", "c"}));

    {
        ZkLogCapture log;
        // Index 5 is out of range for three children: the order must stay as it is and one warning
        // is logged.
        utils->moveChildItem(root, 0, 5);
        EXPECT_EQ(childNames(root), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(log.count({"warning: can not move child item from", "has only"}, "zkquick.general"), 1);
    }
    {
        ZkLogCapture log;
        // root is the parent of "a", not its sibling, so the move is refused with a warning.
        utils->moveToSiblingIndex(tree.item("a"), root);
        EXPECT_EQ(childNames(root), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(log.count({"warning: can not move item", "Items re not siblings"}, "zkquick.general"), 1);
    }
}

TEST(QmlUtils, IdentityTextMousePositionAndCache)
{
    ZkQmlUtils* utils = ZkQmlUtils::instance();
    EXPECT_EQ(utils->objectToUniqueString(nullptr), QString());
    const QString text = utils->objectToUniqueString(utils);
    // 18 is "0x" plus 16 hex digits, so the address is padded with zeros to the full 64 bits.
    EXPECT_EQ(text.size(), 18);
    EXPECT_TRUE(text.startsWith(QLatin1String("0x")));
    // mid(2) drops the prefix before parsing in base 16; the number must be the object's own
    // address.
    EXPECT_EQ(text.mid(2).toULongLong(nullptr, 16), quintptr(utils));
    EXPECT_EQ(text, text.toLower());

    {
        ZkLogCapture log;
        EXPECT_EQ(utils->mousePosition(nullptr), QPointF());
        // An item that was never put in a window takes another path than null: the result is again
        // a null point, but with its own message.
        QQuickItem lonely;
        EXPECT_EQ(utils->mouseScenePosition(&lonely), QPointF());
        EXPECT_EQ(log.count("ZkQmlUtils::mousePosition called with a nullptr"), 1);
        EXPECT_EQ(log.count("does not have a window"), 1);
    }

    QTemporaryDir dir;
    // The path lies in the temporary directory and is not created yet. The first clearCache() thus
    // has nothing to remove, and the second deletes test data only.
    const QString cache = dir.filePath(QStringLiteral("qmlcache"));
    const QByteArray previous = qgetenv("QML_DISK_CACHE_PATH");
    qputenv("QML_DISK_CACHE_PATH", cache.toUtf8());
    {
        ZkLogCapture log;
        EXPECT_FALSE(utils->clearCache());
        EXPECT_FALSE(QDir(cache).exists()); // never created
        EXPECT_EQ(log.count("does not exist"), 1);
    }
    // The subdirectory makes the cache non-empty, so removal has to be recursive to succeed.
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/sub")));
    EXPECT_TRUE(utils->clearCache());
    EXPECT_FALSE(QDir(cache).exists());
    // The variable belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    qputenv("QML_DISK_CACHE_PATH", previous);
}

TEST(QmlUtils, SettingsKeepTheirFirstFile)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.ini"));
    // The first call decides the file; later paths are ignored and give the same object. The file
    // name check below therefore needs this to be the first call in the process.
    ZkSettings* settings = ZkSettings::Instance(first);
    EXPECT_EQ(ZkSettings::Instance(dir.filePath(QStringLiteral("second.ini"))), settings);
    EXPECT_EQ(settings->fileName(), first);
    EXPECT_EQ(settings->format(), QSettings::IniFormat);
    settings->setValue(QStringLiteral("group/key"), 42);
    settings->sync();
    // A separate QSettings opened on the same path shows that the value belongs to the first file
    // and is stored in INI format.
    EXPECT_EQ(QSettings(first, QSettings::IniFormat).value(QStringLiteral("group/key")).toInt(), 42);
}
