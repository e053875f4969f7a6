// QML engine holder and hot reloader: URL redirection, watch list, reload order, engine life.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "utils/ZkQmlEngine.h"
#include "utils/ZkQmlHotReloader.h"

namespace {

// Creates missing parent folders and replaces old content, so a second call on the same path is an
// edit on disk. The file is closed when the function returns, before the caller goes on. A failed
// assertion leaves only this helper, not the calling test.
void writeSourceFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QUrl local(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

TEST(HotReloader, RedirectsResourcesToFilesInsideItsRoots)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    writeSourceFile(src + QStringLiteral("/ZkQuick/Foo.qml"), "Item {}");
    writeSourceFile(src + QStringLiteral("/Views/Main.qml"), "Item {}");
    writeSourceFile(dir.filePath(QStringLiteral("secret.qml")), "Item {}"); // beside the root, not in it
    // Gives the qmldir row below a real counterpart, so that its unchanged URL is due to the data
    // type and not to a missing file.
    writeSourceFile(src + QStringLiteral("/qmldir"), "module X");

    ZkQmlHotReloader reloader;
    using T = QQmlAbstractUrlInterceptor;
    const QUrl foo(QStringLiteral("qrc:/ZkQuick/Foo.qml"));
    EXPECT_EQ(reloader.intercept(foo, T::QmlFile), foo); // stopped: unchanged
    reloader.start();
    EXPECT_EQ(reloader.intercept(foo, T::QmlFile), foo); // running without roots: unchanged
    // Both spellings reduce to the same cleaned path, so the root is listed once.
    reloader.addRootDirPath(src + QStringLiteral("/./"));
    reloader.addRootDirPath(src);
    EXPECT_EQ(reloader.rootDirPaths(), QStringList{src});
    // Prefixes are kept as bare paths, without scheme or closing slash, which makes the first two
    // equal. "qrc:/" has nothing left after that and is not added; an empty prefix would match any
    // path.
    reloader.addQrcQmlModulePrefix(QStringLiteral("qrc:/qt/qml/Tool/"));
    reloader.addQrcQmlModulePrefix(QStringLiteral("/qt/qml/Tool"));
    reloader.addQrcQmlModulePrefix(QStringLiteral("qrc:/"));
    EXPECT_EQ(reloader.qrcQmlModulePrefixes(), QStringList{QStringLiteral("/qt/qml/Tool")});

    struct Case {
        const char* name;
        QUrl url;
        T::DataType type;
        QUrl expected;
    };
    const QUrl excluded(QStringLiteral("qrc:/Views/Main.qml"));
    // The exclusion applies to the URL, not the file: the module prefix row still reaches the same
    // Main.qml on disk through another URL.
    reloader.excludeUrl(excluded);
    // A known prefix is cut off before the root is put in front: /qt/qml/Tool/Views/Main.qml
    // becomes /Views/Main.qml under src. A URL is returned as it came when no file matches, when
    // it is not a resource, or when the resulting path would leave the root.
    const Case cases[] = {
        {"counterpart", foo, T::QmlFile, local(src + QStringLiteral("/ZkQuick/Foo.qml"))},
        {"no counterpart", QUrl(QStringLiteral("qrc:/ZkQuick/Bar.qml")), T::QmlFile, QUrl(QStringLiteral("qrc:/ZkQuick/Bar.qml"))},
        {"module prefix", QUrl(QStringLiteral("qrc:/qt/qml/Tool/Views/Main.qml")), T::QmlFile,
         local(src + QStringLiteral("/Views/Main.qml"))},
        {"excluded", excluded, T::QmlFile, excluded},
        {"Qt's own modules", QUrl(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Foo.qml")), T::QmlFile,
         QUrl(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Foo.qml"))},
        {"qmldir untouched", QUrl(QStringLiteral("qrc:/qmldir")), T::QmldirFile, QUrl(QStringLiteral("qrc:/qmldir"))},
        {"local file", local(src + QStringLiteral("/ZkQuick/Foo.qml")), T::QmlFile, local(src + QStringLiteral("/ZkQuick/Foo.qml"))},
        {"out of the root", QUrl(QStringLiteral("qrc:/../secret.qml")), T::QmlFile, QUrl(QStringLiteral("qrc:/../secret.qml"))},
        {"out through a prefix", QUrl(QStringLiteral("qrc:/qt/qml/Tool/../../../../secret.qml")), T::QmlFile,
         QUrl(QStringLiteral("qrc:/qt/qml/Tool/../../../../secret.qml"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reloader.intercept(c.url, c.type), c.expected) << c.name;
    // the escaping URLs really name a file outside the root
    EXPECT_TRUE(QUrl(QStringLiteral("qrc:/../secret.qml")).toString().contains(QLatin1String("..")));
    EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/../secret.qml")));
    reloader.stop();
    EXPECT_EQ(reloader.intercept(foo, T::QmlFile), foo);
}

TEST(HotReloader, WatchesTheGivenFoldersOnly)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("ui"));
    for (const char* name : {"Main.qml", "Main.ui.qml", "ICON.PNG", "font.ttf", "notes.txt", "sub/qmldir", "sub/deep/a.svg"})
        writeSourceFile(root + QLatin1Char('/') + QLatin1String(name), "x");
    writeSourceFile(dir.filePath(QStringLiteral("elsewhere/Other.qml")), "x");

    ZkQmlHotReloader reloader;
    reloader.watchDirPath(root);
    // A folder that does not exist adds no path and does not disturb the others.
    reloader.watchDirPath(dir.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(reloader.watchedPaths().isEmpty()); // nothing before start
    QSignalSpy running(&reloader, &ZkQmlHotReloader::isRunningChanged);
    reloader.start();
    reloader.start();
    // The second start finds the reloader running and must not signal again; the later stop brings
    // the count to 2.
    EXPECT_EQ(running.count(), 1);
    QStringList watched = reloader.watchedPaths();
    for (QString& path : watched)
        path = QDir(root).relativeFilePath(path);
    watched.sort();
    // Folders are watched along with files, and "." is the root itself. ICON.PNG shows that
    // suffixes match in any case. Main.ui.qml is left out although it ends in .qml, as is
    // notes.txt. The list is sorted first because the watcher promises no order.
    EXPECT_EQ(watched, (QStringList{".", "ICON.PNG", "Main.qml", "font.ttf", "sub", "sub/deep", "sub/deep/a.svg", "sub/qmldir"}));
    reloader.stop();
    EXPECT_TRUE(reloader.watchedPaths().isEmpty());
    EXPECT_EQ(running.count(), 2);
}

TEST(HotReloader, ReloadOrderAndEngineLife)
{
    ZkQmlHotReloader reloader;
    QStringList order;
    // Records the URL as it is when the signal arrives, so a temporarily emptied URL shows up as a
    // bare "url:".
    QObject::connect(&reloader, &ZkQmlHotReloader::urlChanged, [&] { order << "url:" + reloader.url().toString(); });
    QObject::connect(&reloader, &ZkQmlHotReloader::clearingQml, [&] { order << "clearing"; });
    QObject::connect(&reloader, &ZkQmlHotReloader::reloaded, [&] { order << "reloaded"; });
    reloader.reload();
    // With no URL set there is nothing to empty and restore, so only the two reload signals
    // appear.
    EXPECT_EQ(order, (QStringList{"clearing", "reloaded"}));
    order.clear();
    reloader.seturl(QUrl(QStringLiteral("qrc:/main.qml")));
    // Drops the entry made by seturl itself, leaving only what reload emits.
    order.clear();
    reloader.reload();
    // The URL is emptied before clearingQml and restored after it, so a view bound to it lets go
    // of its old content before the clearing and loads again afterwards. Changing this order could
    // leave old components in use.
    EXPECT_EQ(order, (QStringList{"url:", "clearing", "url:qrc:/main.qml", "reloaded"}));

    // Held by pointer so that the engine can be destroyed while the reloader lives on.
    auto engine = std::make_unique<QQmlEngine>();
    reloader.setengine(engine.get());
    reloader.start();
    EXPECT_TRUE(engine->urlInterceptors().contains(&reloader));
    QSignalSpy running(&reloader, &ZkQmlHotReloader::isRunningChanged);
    // Destroying the engine must stop the reloader, forget the pointer and signal the change
    // exactly once, without a call to stop.
    engine.reset();
    EXPECT_FALSE(reloader.isRunning());
    EXPECT_EQ(reloader.engine(), nullptr);
    EXPECT_EQ(running.count(), 1);
}

// A component read through the interceptor is read afresh after the file on disk changed.
TEST(HotReloader, ReloadsAChangedFile)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString file = src + QStringLiteral("/hot/Value.qml");
    writeSourceFile(file, "import QtQml\nQtObject { property int value: 1 }");

    QQmlEngine engine;
    ZkQmlHotReloader reloader;
    reloader.setengine(&engine);
    reloader.addRootDirPath(src);
    reloader.watchDirPath(src);
    reloader.start();
    // Builds a new component on each call, but the engine caches compiled types by URL, so a
    // changed value appears only once that cache has been cleared. -1 stands for a component that
    // could not be created.
    auto valueOf = [&engine] {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/hot/Value.qml")));
        std::unique_ptr<QObject> object(component.create());
        return object ? object->property("value").toInt() : -1;
    };
    EXPECT_EQ(valueOf(), 1);

    // The spy is attached before the write so that no early signal is missed. wait runs the event
    // loop, which file change notifications need, and gives up after five seconds.
    QSignalSpy reloaded(&reloader, &ZkQmlHotReloader::reloaded);
    writeSourceFile(file, "import QtQml\nQtObject { property int value: 2 }");
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(valueOf(), 2);
    reloader.stop();
    EXPECT_FALSE(engine.urlInterceptors().contains(&reloader));
}

TEST(QmlEngineHolder, FollowsItsEngine)
{
    auto engine = std::make_unique<QQmlEngine>();
    // The factory is called directly here, so the test owns the returned holders and deletes them
    // itself.
    std::unique_ptr<ZkQmlEngine> holder(ZkQmlEngine::qmlSingleton(engine.get(), nullptr));
    std::unique_ptr<ZkQmlEngine> other(ZkQmlEngine::qmlSingleton(engine.get(), nullptr));
    EXPECT_NE(holder, other); // one per request
    EXPECT_EQ(holder->qmlEngine(), engine.get());
    QSignalSpy changed(holder.get(), &ZkQmlEngine::qmlEngineChanged);
    holder->clearCache();
    engine.reset();
    EXPECT_EQ(holder->qmlEngine(), nullptr);
    // The spy was in place before the first clearCache, so a count of 1 also shows that clearing
    // emits nothing and only the engine's end does.
    EXPECT_EQ(changed.count(), 1);
    holder->clearCache(); // no engine: nothing
}
