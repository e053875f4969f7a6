// The eleven tool plug-ins: their files as the editor finds them (metadata, interface, one shared
// plug-in object), their toolbar places and QML addresses, and the defaults their controllers give
// a new instance.
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QPluginLoader>
#include <QtPlugin>
#include <cstdio>

#include "plugins/pluginmanager.h"
#include "plugins/pluginsmodule.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolplugins_support.h"

// Checks the tool plug-ins in two forms: as shared libraries on disk, and as static plug-ins that
// these macros link into the program. CATALOGUE holds the expected values for the library form;
// checkPluginFiles walks it in a child process and hands back its mismatch count as the exit
// status. The other two tests run in this process: one looks up QML files in the Qt resources, the
// other starts a PluginManager and flattens its toolbar into one line of text. Without
// HAS_MICROPHONEPLUG the microphone and speaker plug-ins are not imported, and the expectations
// shrink to match.
Q_IMPORT_PLUGIN(ObserverPlugin)
Q_IMPORT_PLUGIN(BranchPlugin)
Q_IMPORT_PLUGIN(TextPlugin)
Q_IMPORT_PLUGIN(TimerPlugin)
Q_IMPORT_PLUGIN(EventToolPlugin)
Q_IMPORT_PLUGIN(CounterPlugin)
Q_IMPORT_PLUGIN(OmbPlugin)
Q_IMPORT_PLUGIN(EndSimuPlugin)
Q_IMPORT_PLUGIN(StartSimuPlugin)
#ifdef HAS_MICROPHONEPLUG
Q_IMPORT_PLUGIN(MicrophonePlugin)
Q_IMPORT_PLUGIN(SpeakerPlugin)
#endif

namespace {

struct CatalogueRow
{
    const char* file;
    // The part of the plug-in's interface ID that varies; checkPluginFiles puts it between a fixed
    // prefix and "/1.0".
    const char* iid;
    const char* className;
    // Compared with the name in the file's JSON metadata, not with what name() returns: the
    // toolbar test expects "Start" where this says "StartSimu".
    const char* name;
    // Only the tail of the uuid; the prefix shared by the tools is added where it is compared.
    const char* uuid;
    bool inToolbar;
    const char* item;
    const char* palette;
};

// Each row is checked independently, so the order here carries no meaning; ToolbarOrder tests the
// order of the toolbar. The microphone and speaker rows stay in every build, and checkPluginFiles
// decides whether their files may be absent.
const CatalogueRow CATALOGUE[] = {
    {"observerplug", "SystemViewToolPlugin", "ObserverPlugin", "Observer", "observer", true,
     "qrc:/qml/Observer/ObserverSystemView.qml", "qrc:/qml/Observer/ObserverSystemViewPalette.qml"},
    {"branchplug", "SystemViewToolPlugin", "BranchPlugin", "Branch", "branch", true, "qrc:/qml/Branch/BranchSystemView.qml",
     "qrc:/qml/Branch/BranchPalette.qml"},
    {"textplug", "SystemViewToolPlugin", "TextPlugin", "Text", "text", true, "qrc:/qml/Text/SystemViewItem.qml",
     "qrc:/qml/Text/PaletteItem.qml"},
    {"microphoneplug", "SystemViewToolPlugin", "MicrophonePlugin", "Microphone", "microphone", true,
     "qrc:/qml/Microphone/MicrophoneSystemViewItem.qml", "qrc:/qml/Microphone/MicrophoneSystemViewPalette.qml"},
    {"timerplug", "SystemViewToolPlugin", "TimerPlugin", "Timer", "timer", true, "qrc:/qml/Timer/TimerSystemView.qml", ""},
    {"eventtoolplug", "SystemViewToolPlugin", "EventToolPlugin", "EventPlugin", "event", false,
     "qrc:/qml/Event/EventSystemViewItem.qml", ""},
    {"counterplug", "SystemViewToolPlugin", "CounterPlugin", "Counter", "counter", true,
     "qrc:/qml/Counter/CounterSystemViewItem.qml", ""},
    {"ombplug", "SystemViewClassPlugin", "OmbPlugin", "Omb", "ombscript", false, "qrc:/qml/Omb/OmbViewItem.qml", ""},
    {"speakerplug", "SystemViewToolPlugin", "SpeakerPlugin", "Speaker", "speaker", true,
     "qrc:/qml/Speaker/SpeakerSystemViewItem.qml", ""},
    {"endsimuplug", "SystemViewToolPlugin", "EndSimuPlugin", "EndSimu", "endsimu", true,
     "qrc:/qml/EndSimu/EndSimuSystemViewItem.qml", ""},
    {"startsimuplug", "SystemViewToolPlugin", "StartSimuPlugin", "StartSimu", "startsimu", true,
     "qrc:/qml/StartSimu/StartSimuSystemViewItem.qml", ""},
};

QString pluginFile(const char* target)
{
    // "timerplug" gives libtimerplug.so inside TOOL_PLUGIN_DIR, which the build must define as a
    // string literal.
    return QDir(QStringLiteral(TOOL_PLUGIN_DIR)).filePath(QStringLiteral("lib%1.so").arg(QLatin1String(target)));
}

// Loads every plug-in file and checks it; the number of mismatches (printed on stderr).
int checkPluginFiles()
{
    int failures = 0;
    // Counts and carries on instead of stopping, so one run reports everything: a plug-in with a
    // wrong className and a wrong uuid adds two.
    auto fail = [&failures](const QString& what) {
        std::fprintf(stderr, "%s\n", qPrintable(what));
        ++failures;
    };
    for (const CatalogueRow& row : CATALOGUE) {
        const QString file = pluginFile(row.file);
        if (!QFile::exists(file)) {
#ifndef HAS_MICROPHONEPLUG
            // In a build without the microphone, these two files may be missing. If they are
            // there, they are checked like the others.
            if (QByteArray(row.file) == "microphoneplug" || QByteArray(row.file) == "speakerplug")
                continue;
#endif
            fail(QStringLiteral("missing %1").arg(file));
            continue;
        }
        QPluginLoader loader(file);
        // Qt reads the metadata without loading the library. IID and className are Qt's own
        // entries at the top level, while the plug-in's JSON, with its name and version, is nested
        // under "MetaData".
        const QJsonObject metaData = loader.metaData();
        const QJsonObject own = metaData.value(QStringLiteral("MetaData")).toObject();
        if (metaData.value(QStringLiteral("IID")).toString() != QStringLiteral("com.ruvidevi.arbelo.%1/1.0").arg(QLatin1String(row.iid)))
            fail(QStringLiteral("%1: IID %2").arg(row.file, metaData.value(QStringLiteral("IID")).toString()));
        if (metaData.value(QStringLiteral("className")).toString() != QLatin1String(row.className))
            fail(QStringLiteral("%1: className").arg(row.file));
        if (own.value(QStringLiteral("name")).toString() != QLatin1String(row.name)
            || own.value(QStringLiteral("version")).toString() != QLatin1String("0.0.0"))
            fail(QStringLiteral("%1: name or version in %2").arg(row.file, QString::fromUtf8(QJsonDocument(own).toJson())));
        // instance() is what loads the library and creates its root object. The result is null if
        // loading fails or the object is of another type, and the remaining checks need the
        // pointer, so the row ends there.
        auto* plugin = qobject_cast<ArbeloSystemViewToolPlugin*>(loader.instance());
        if (!plugin) {
            fail(QStringLiteral("%1: %2").arg(row.file, loader.errorString()));
            continue;
        }
        // Loaders for the same file share one root object, so the second must return the same
        // address as the first.
        QPluginLoader again(file);
        if (again.instance() != plugin)
            fail(QStringLiteral("%1: a second plug-in object").arg(row.file));
        if (plugin->uuid() != QStringLiteral("com.ruvidevi.arbelo.tool.%1").arg(QLatin1String(row.uuid)))
            fail(QStringLiteral("%1: uuid %2").arg(row.file, plugin->uuid()));
        // canOpenPalette must agree with the row: true for "branchplug", which has a palette
        // address, and false for "timerplug", which has none.
        if (plugin->isInToolbar() != row.inToolbar || plugin->systemViewItemUrl() != QUrl(QLatin1String(row.item))
            || plugin->paletteUrl() != QUrl(QLatin1String(row.palette))
            || plugin->canOpenPalette() != (QByteArray(row.palette) != ""))
            fail(QStringLiteral("%1: toolbar or QML addresses").arg(row.file));
    }
    return failures;
}

} // namespace

// The plug-in files, loaded in a process of their own (their QML types would otherwise stand
// beside the ones compiled into this program).
TEST(ToolCatalogue, PluginFilesLoadWithTheirMetadata)
{
    // In this style the child starts the test program afresh and runs only this test up to the
    // statement below, instead of continuing from a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The libraries are loaded only in the child. _Exit ends it without running static destructors
    // or exit handlers, and the test passes when the mismatch count, used as exit code, is 0.
    EXPECT_EXIT((std::fflush(stderr), std::_Exit(checkPluginFiles())), ::testing::ExitedWithCode(0), "");
}

// Beside its item and palette, a tool's bundle holds the QML files they are made of.
TEST(ToolCatalogue, BundlesHoldTheFilesOfTheirViews)
{
    const QStringList files = {
        "Observer/ConfigPage.qml", "Observer/HistoryPage.qml", "Observer/HistoryValue.qml",
        "Observer/TimestampLabel.qml", "Text/CustomRichTextArea.qml", "Text/CustomCursorDelegate.qml",
#ifdef HAS_MICROPHONEPLUG
        "Microphone/AnimSpectro.qml",
#endif
    };
    // The ":/" prefix makes QFile search the resources compiled into the program, not the disk;
    // "Observer/ConfigPage.qml" is looked up as ":/qml/Observer/ConfigPage.qml".
    for (const QString& file : files)
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/qml/") + file)) << qPrintable(file);
}

// The toolbar shows the built-in container alone in group 0; the observer, then the built-in
// splitter in group 1; branch, counter, timer, start and end in group 10; text, speaker and
// microphone in group 30; the event and script tools nowhere.
TEST(ToolCatalogue, ToolbarOrder)
{
    PluginManager manager;
    manager.initPlugins();
    manager.loadPlugins();
    // The toolbar's own models: one per group, groups in ascending order.
    QStringList order;
    QList<unsigned int> groups = manager.systemViewPluginsToolbarGroups();
    // Sorted as numbers, so group 10 comes after group 1 and before group 30.
    std::sort(groups.begin(), groups.end());
    for (unsigned int group : groups) {
        QmlSortFilterArbeloSystemViewPluginsInToolbar inGroup;
        inGroup.setgroup(group);
        inGroup.setSourceModel(manager.systemViewPlugins());
        // The separator goes in only once something has been listed, so the text does not start
        // with "|".
        if (!order.isEmpty())
            order << QStringLiteral("|");
        // The row order of the filtered model is the order under test, so the names are taken as
        // they come and not sorted.
        for (int row = 0; row < inGroup.rowCount(); ++row)
            order << qobject_cast<BaseArbeloSystemViewPlugin*>(inGroup.get(row))->name();
    }
    // The names are joined with spaces and may contain spaces themselves: "I/O Observer" is one
    // tool.
    QString expected = QStringLiteral("Container | I/O Observer Splitter | Branch Counter Timer Start End | Text Speaker Microphone");
#ifndef HAS_MICROPHONEPLUG
    expected = QStringLiteral("Container | I/O Observer Splitter | Branch Counter Timer Start End | Text");
#endif
    EXPECT_EQ(order.join(QLatin1Char(' ')), expected);
    // These two are missing from the toolbar text above, which alone would not show that they were
    // loaded, so they are fetched by uuid.
    for (const char* uuid : {"event", "ombscript"}) {
        BaseArbeloSystemViewToolPlugin* tool =
            manager.getSystemViewToolPlugin(QStringLiteral("com.ruvidevi.arbelo.tool.%1").arg(QLatin1String(uuid)));
        ASSERT_TRUE(tool) << uuid;
        EXPECT_FALSE(tool->isInToolbar());
        EXPECT_EQ(tool->type(), ArbeloSystemViewPluginType::TOOL);
    }
    BaseArbeloSystemViewToolPlugin* text = manager.getSystemViewToolPlugin(ReservedAgentAndToolFamilies::TEXT);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->canBeLocked());
    manager.unloadPlugins();
}
