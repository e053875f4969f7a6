// The tools' QML items in a real window: clicked and typed into as a person does, the results
// checked in the document and in a grabbed picture.
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QJsonArray>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <functional>
#include <tuple>

#include "Branch/branch_plugin.h"
#include "Branch/branchcontroller.h"
#include "Counter/counter_plugin.h"
#include "Counter/countercontroller.h"
#include "EndSimu/endsimu_plugin.h"
#include "EndSimu/endsimucontroller.h"
#include "EventTool/eventTool_plugin.h"
#ifdef HAS_SPEAKERPLUG
#include "Speaker/speaker_plugin.h"
#endif
#ifdef HAS_MICROPHONEPLUG
#include "Microphone/microphone_plugin.h"
#endif
#include "Observer/observer_plugin.h"
#include "Omb/omb_plugin.h"
#include "Observer/observercontroller.h"
#include "StartSimu/startsimu_plugin.h"
#include "StartSimu/startsimucontroller.h"
#include "Text/text_plugin.h"
#include "Text/textcontroller.h"
#include "ui/quickitems/richtextdocumenthandler.h"
#include "Timer/timer_plugin.h"
#include "Timer/timercontroller.h"
#include "arbeloframework.h"
#include "document/format/systemdocumentfile.h"
#include "eventstimeline/eventstimeline.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "graphics/misc/ZkTooltips.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "toolplugins_support.h"
#include "themed_palette_test_support.h"
#include "document/system/systemviewthemepalette.h"
#include "global/arbeloenums.h"
#include "ui/misc/uisettings.h"
#include "../plugin_window_support.h"

using namespace ToolTest;

namespace {

template<typename Plugin>
Plugin* itemPlugin()
{
    for (QObject* object : QPluginLoader::staticInstances())
        if (auto* plugin = qobject_cast<Plugin*>(object))
            return plugin;
    return nullptr;
}

class ItemsTest : public ToolFixture
{
protected:
    // The tool's item (or its palette) in a window of its own, shown and exposed; the engine
    // knows the framework's and the UI kit's types as the editor's does.
    QQuickItem* show(ArbeloSystemViewToolPlugin* plugin, SystemViewToolInstance* instance, bool palette = false)
    {
        window = PluginWindowTest::show(palette ? plugin->paletteUrl() : plugin->systemViewItemUrl(), instance);
        return window->rootObject();
    }
    QImage grab(const QString& name) { return PluginWindowTest::grab(window.get(), "TOOL_ITEM_PNG_DIR", name); }
    template<typename T = QQuickItem>
    T* child(const char* name)
    {
        return window->rootObject()->findChild<T*>(QString::fromLatin1(name));
    }
    void keys(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
    }
    // A click on the expand arrow, which straddles the item's bottom edge: in its upper half (over
    // the item, which shows the arrow while hovered), the window first made tall enough to hold it.
    void clickArrow(QQuickItem* arrow)
    {
        ASSERT_TRUE(arrow);
        const QRectF shown = arrow->mapRectToScene(QRectF(0, 0, arrow->width(), arrow->height()));
        if (shown.bottom() + 2 > window->height()) {
            window->resize(window->width(), int(shown.bottom()) + 4);
            QTest::qWait(30);
        }
        const QPoint upper(int(shown.center().x()), int(shown.top() + shown.height() / 4));
        QTest::mouseMove(window.get(), upper);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return arrow->isVisible(); }, 1000));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, upper);
    }
    // Distinct colours in the picture: a blank item has one or two.
    static int colours(const QImage& image)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }
    // A window showing the QML text, written to a file of the test's folder, for the instance.
    QQuickItem* showQml(const QString& fileName, const QString& qml, SystemViewToolInstance* instance)
    {
        EXPECT_TRUE(folder.isValid());
        QFile wrapper(folder.filePath(fileName));
        EXPECT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(qml.toUtf8());
        wrapper.close();
        window = PluginWindowTest::show(QUrl::fromLocalFile(wrapper.fileName()), instance);
        return window->rootObject();
    }
    // The tool's item and its palette side by side in one window, each in the container the editor
    // shows it in, as the editor shows a selected tool with its palette open.
    QQuickItem* showWithPalette(ArbeloSystemViewToolPlugin* plugin, SystemViewToolInstance* instance, int itemWidth,
                                int itemHeight)
    {
        return showQml(QStringLiteral("ItemAndPalette.qml"), QStringLiteral(R"(import QtQuick
import Arbelo.SystemView
Row {
    property var instance: null
    spacing: 16; padding: 12; bottomPadding: 200 // (room for the lists that open below the palette)
    Item {
        width: %1; height: %2
        InstanceViewContainer { objectName: "itemContainer"; anchors.fill: parent; instance: parent.parent.instance; source: "%3" }
    }
    InstancePaletteContainer { objectName: "paletteContainer"; instance: parent.instance; source: "%4" }
})")
                          .arg(itemWidth)
                          .arg(itemHeight)
                           .arg(plugin->systemViewItemUrl().toString(), plugin->paletteUrl().toString()),
                       instance);
    }
    // The tool's item (or its palette) in its container on a stand-in for the editor's workspace,
    // which takes the focus when pressed beside the item, as the workspace does.
    QQuickItem* showOnWorkspace(ArbeloSystemViewToolPlugin* plugin, SystemViewToolInstance* instance, bool palette)
    {
        return showQml(QStringLiteral("OnWorkspace.qml"), QStringLiteral(R"(import QtQuick
import Arbelo.SystemView
Item {
    property var instance: null
    width: content.x + content.width + 40; height: content.y + content.height + 40
    MouseArea { objectName: "workspace"; anchors.fill: parent; onPressed: forceActiveFocus() }
    %1 {
        id: content
        x: 40; y: 40
        instance: parent.instance; source: "%2"
        %3
    }
})")
                          .arg(palette ? QStringLiteral("InstancePaletteContainer") : QStringLiteral("InstanceViewContainer"),
                               (palette ? plugin->paletteUrl() : plugin->systemViewItemUrl()).toString(),
                               palette ? QString()
                                       : QStringLiteral("width: item ? item.implicitWidth : 0; height: item ? item.implicitHeight : 0")),
                       instance);
    }
    // A tool of that plug-in at that point of the view, named so that its frame on the workspace is
    // "instance_<name>".
    SystemViewToolInstanceController* placeNamed(ArbeloSystemViewToolPlugin* plugin, const char* name, const QPointF& at)
    {
        SystemViewToolInstance* instance = nullptr;
        auto* controller = place<SystemViewToolInstanceController>(plugin, {}, &instance);
        if (instance) {
            instance->setname(QLatin1String(name));
            instance->setposition(at.x(), at.y());
        }
        return controller;
    }
    // Each case's tool placed (`placeNamed`, its controller appended), then the workspace shown at
    // that zoom, centred on that point of the view, with no undo step (null when any failed).
    template<typename Cases>
    std::unique_ptr<QQuickWindow> placeAndShow(const Cases& cases, QList<SystemViewToolInstanceController*>& controllers,
                                               QQmlEngine& engine, double zoom, const QPointF& centre);
    void TearDown() override
    {
        window.reset();
        ToolFixture::TearDown();
    }
    // A row of a combo box's list opened by its arrow, clicked (the list shown first as the
    // picture); the list closes and `focused` has the focus again. The row's text, empty when the
    // list showed no such row.
    QString pickFromList(QQuickItem* combo, const std::function<bool(const QString&)>& wanted, const QString& picture,
                         QQuickItem* focused);
    std::unique_ptr<QQuickView> window;
    QTemporaryDir folder;
};

} // namespace

TEST_F(ItemsTest, StartButtonStartsARun)
{
    SystemViewToolInstance* instance = nullptr;
    auto* start = place<StartSimuController>(itemPlugin<StartSimuPlugin>(), {}, &instance);
    auto* end = place<EndSimuController>(itemPlugin<EndSimuPlugin>());
    ASSERT_TRUE(start && end);
    show(itemPlugin<StartSimuPlugin>(), instance);
    // The trigger's point shows its shadow while the trigger has links.
    QQuickItem* shadow = child("triggerShadow");
    ASSERT_TRUE(shadow);
    EXPECT_FALSE(shadow->isVisible()) << "no shadow while unlinked";
    link(start, start->triggerOut(), end, end->triggerIn());
    EXPECT_TRUE(shadow->isVisible()) << "the shadow while linked";
    EXPECT_GT(colours(grab(QStringLiteral("start"))), 4);
    click(child("startButton"));
    ASSERT_EQ(end->lastReport().size(), 2);
    const QString first = end->lastReport().first();
    click(child("startButton"));
    EXPECT_NE(end->lastReport().first(), first) << "each press is a new run";
}

TEST_F(ItemsTest, CounterTotalTypedIsOneUndoStep)
{
    SystemViewToolInstance* instance = nullptr;
    auto* counter = place<CounterController>(itemPlugin<CounterPlugin>(), {}, &instance);
    ASSERT_TRUE(counter);
    show(itemPlugin<CounterPlugin>(), instance);
    auto* field = child("totalField");
    click(field);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.get(), '4');
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(counter->counterFinalValue(), 4);
    EXPECT_EQ(UndoRedo::instance()->count(), 1);
    for (int k = 0; k < 3; ++k)
        counter->input()->write();
    EXPECT_EQ(child("count")->property("text").toString(), QStringLiteral("3"));
    EXPECT_EQ(child("resetButton")->property("text").toString(), QStringLiteral("reset"));
    EXPECT_EQ(child("totalName")->property("text").toString(), QStringLiteral("total"));
    click(child("resetButton"));
    EXPECT_EQ(counter->counterCurrentValue(), 0);
    EXPECT_GT(colours(grab(QStringLiteral("counter"))), 4);

    // Collapsed by its arrow (shown while hovered): the input rows go; with "total" linked, one dot
    // stands for them.
    QTest::mouseMove(window.get(), QPoint(70, 40));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("expandButton")->isVisible(); }, 2000));
    clickArrow(child("expandButton"));
    EXPECT_FALSE(counter->isExpanded());
    EXPECT_EQ(UndoRedo::instance()->count(), 2) << "the collapse is an undo step";
    EXPECT_FALSE(child("resetButton")->isVisible());
    EXPECT_FALSE(child("totalName")->isVisible());
    EXPECT_FALSE(child("collapsedInputs")->isVisible());
    ProbeController* source = probe(IOValueType::INTEGER);
    link(source, source->out, counter, counter->total());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("collapsedInputs")->isVisible(); }, 1000));
    EXPECT_GT(colours(grab(QStringLiteral("counter-collapsed-linked"))), 4);
}

TEST_F(ItemsTest, TimerButtons)
{
    SystemViewToolInstance* instance = nullptr;
    auto* timer = place<TimerController>(itemPlugin<TimerPlugin>(), {}, &instance);
    ASSERT_TRUE(timer);
    show(itemPlugin<TimerPlugin>(), instance);
    EXPECT_EQ(child("durationField")->property("text").toString(), QStringLiteral("00:00:10.000"));
    // Collapsed, then expanded by its arrow (shown while hovered); the repeats are chosen in the
    // kit's combo box.
    timer->expandOrCollapse(false);
    ASSERT_FALSE(timer->isExpanded());
    QTest::mouseMove(window.get(), QPoint(120, 40));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("expandButton")->isVisible(); }, 2000));
    clickArrow(child("expandButton"));
    EXPECT_TRUE(timer->isExpanded());
    // Expanded: the rows of its inputs, each named 4 right of its connection point (1 inside the
    // left edge), the repeat chooser 4 after "repeat".
    const auto pointOf = [&](QObject* io) -> QQuickItem* {
        QList<QQuickItem*> pending{window->rootObject()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->property("io").value<QObject*>() == io && item->inherits("QQuickItem") && item->property("instance").isValid())
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    };
    QQuickItem* repeatRow = nullptr;
    for (const auto& [name, io, centre] : {std::tuple{"stop", static_cast<QObject*>(timer->stopInput()), 39},
                                           std::tuple{"duration", static_cast<QObject*>(timer->duration()), 61},
                                           std::tuple{"repeat", static_cast<QObject*>(timer->repeater()), 83}}) {
        QQuickItem* row = PluginWindowTest::find(window->rootObject(), QStringLiteral("ioRow_") + QLatin1String(name));
        QQuickItem* point = pointOf(io);
        ASSERT_TRUE(row && row->isVisible() && point) << name;
        EXPECT_EQ(row->property("text").toString(), QLatin1String(name));
        EXPECT_NEAR(row->y() + row->height() / 2, centre, 1) << name;
        EXPECT_NEAR(point->x() + point->width() / 2, 1, 0.01) << name;
        EXPECT_NEAR(row->x(), point->x() + point->width() + 4, 0.01) << name;
        repeatRow = row;
    }
    QQuickItem* chooser = child("repeatChooser");
    ASSERT_TRUE(chooser && chooser->isVisible());
    EXPECT_NEAR(chooser->x(), repeatRow->x() + repeatRow->width() + 4, 0.01);
    click(chooser->property("indicator").value<QQuickItem*>());
    auto* popup = chooser->property("popup").value<QObject*>();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return popup->property("opened").toBool(); }, 2000));
    QQuickItem* five = nullptr;
    auto* rows = popup->property("contentItem").value<QQuickItem*>();
    QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, five), Q_ARG(int, 2));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->property("text").toString(), QStringLiteral("5"));
    grab(QStringLiteral("timer-repeats"));
    click(five);
    EXPECT_EQ(timer->repeatValue(), 5);
    EXPECT_EQ(child("repeatCaption")->property("text").toString(), QStringLiteral("0/5 repeats"));
    const QString playGlyph = child("playButton")->property("text").toString();
    click(child("playButton"));
    EXPECT_TRUE(timer->isStarted());
    EXPECT_NE(child("playButton")->property("text").toString(), playGlyph) << "the pause glyph while running";
    EXPECT_TRUE(child("countdown")->isVisible());
    QTest::qWait(120);
    click(child("playButton"));
    EXPECT_TRUE(timer->isPaused());
    const QImage running = grab(QStringLiteral("timer-paused"));
    EXPECT_GT(colours(running), 4);
    click(child("stopButton"));
    EXPECT_FALSE(timer->isStarted());

    // Collapsed again with its "stop" input linked: one dot stands for the collapsed inputs, whose
    // own connection points are hidden (a press there draws no link out of an IO that is not shown).
    ASSERT_TRUE(pointOf(timer->stopInput()) && pointOf(timer->stopInput())->isVisible());
    timer->expandOrCollapse(false);
    EXPECT_FALSE(PluginWindowTest::find(window->rootObject(), QStringLiteral("ioRow_stop"))) << "collapsed: no input rows";
    for (QObject* io : {static_cast<QObject*>(timer->stopInput()), static_cast<QObject*>(timer->duration()),
                        static_cast<QObject*>(timer->repeater())}) {
        QQuickItem* point = pointOf(io);
        EXPECT_TRUE(!point || !point->isVisible()) << "a collapsed input's point is hidden";
    }
    EXPECT_TRUE(pointOf(timer->startInput()) && pointOf(timer->startInput())->isVisible());
    EXPECT_FALSE(child("collapsedInputs")->isVisible());
    ProbeController* source = probe(IOValueType::IMPULSION);
    link(source, source->out, timer, timer->stopInput());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("collapsedInputs")->isVisible(); }, 1000));
    EXPECT_GT(colours(grab(QStringLiteral("timer-collapsed-linked"))), 4);
}

// The repeat chooser shows the timer's number of repeats and follows it, whatever changes it: a
// loaded document, an entry chosen, a number typed, an undo, the "repeat" input. A cancelled or
// refused edit shows the value again, and Enter never writes back a text the value has left.
TEST_F(ItemsTest, TimerRepeatChooserFollowsTheValue)
{
    SystemViewToolInstance* instance = nullptr;
    auto* timer = place<TimerController>(itemPlugin<TimerPlugin>(), QJsonObject{{"repeat", 5}, {"duration", 3000}}, &instance);
    ASSERT_TRUE(timer);
    ASSERT_EQ(timer->repeatValue(), 5);
    UndoRedo::instance()->clear();
    show(itemPlugin<TimerPlugin>(), instance);
    window->resize(window->width(), 300); // (room for the list below the chooser)
    QTest::mouseMove(window.get(), QPoint(200, 60));
    QQuickItem* chooser = child("repeatChooser");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return chooser->isVisible(); }, 2000));
    auto* field = chooser->property("textfield").value<QQuickItem*>();
    ASSERT_TRUE(field);
    const auto shown = [&] { return field->property("text").toString(); };
    EXPECT_EQ(shown(), QStringLiteral("5")) << "the value of the loaded document";
    EXPECT_EQ(chooser->property("currentText").toString(), QStringLiteral("5"));
    grab(QStringLiteral("timer-chooser-loaded"));

    // An entry chosen in the list.
    click(chooser->property("indicator").value<QQuickItem*>());
    auto* popup = chooser->property("popup").value<QObject*>();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return popup->property("opened").toBool(); }, 2000));
    auto* rows = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(rows);
    // (the list grows to its height once open)
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return rows->height() >= rows->property("contentHeight").toDouble() - 1; }, 2000));
    QQuickItem* ten = nullptr;
    QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, ten), Q_ARG(int, 3));
    ASSERT_TRUE(ten);
    grab(QStringLiteral("timer-chooser-list"));
    click(ten);
    EXPECT_EQ(timer->repeatValue(), 10);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !popup->property("visible").toBool(); }, 2000));
    EXPECT_EQ(shown(), QStringLiteral("10"));

    // Undone: the chooser shows the value again, and Enter in it writes nothing back.
    UndoRedo::instance()->undo();
    EXPECT_EQ(timer->repeatValue(), 5);
    EXPECT_EQ(shown(), QStringLiteral("5")) << "the chooser kept the text the undo left";
    click(field);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return field->hasActiveFocus(); }, 1000));
    QTest::keyClick(window.get(), Qt::Key_Escape); // (closes the list its focus opened)
    if (!field->hasActiveFocus())
        click(field);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(timer->repeatValue(), 5) << "Enter wrote a stale text back";
    EXPECT_EQ(UndoRedo::instance()->index(), 0);

    // A number typed and confirmed; "abc" is refused as it is typed; an edit cancelled with Escape,
    // or left empty, shows the value again.
    struct Typed
    {
        const char* keys;
        Qt::Key end;
        int value;
        const char* shown;
    };
    for (const Typed& t : {Typed{"007", Qt::Key_Return, 7, "7"}, Typed{"abc", Qt::Key_Return, 7, "7"},
                           Typed{"3", Qt::Key_Escape, 7, "7"}, Typed{"", Qt::Key_Return, 7, "7"},
                           Typed{"infinite", Qt::Key_Return, -1, "infinite"}, Typed{"12", Qt::Key_Tab, 12, "12"}}) {
        SCOPED_TRACE(t.keys);
        QTest::mouseMove(window.get(), QPoint(200, 60));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return chooser->isVisible(); }, 2000));
        if (!field->hasActiveFocus())
            click(field);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return field->hasActiveFocus(); }, 1000));
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        keys(QLatin1String(t.keys));
        QTest::keyClick(window.get(), t.end);
        EXPECT_EQ(timer->repeatValue(), t.value);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shown() == QLatin1String(t.shown); }, 1000)) << shown().toStdString();
    }
    EXPECT_EQ(child("repeatCaption")->property("text").toString(), QStringLiteral("0/12 repeats"));

    // The "repeat" input.
    ProbeController* source = probe(IOValueType::INTEGER);
    link(source, source->out, timer, timer->repeater());
    window->rootObject()->forceActiveFocus();
    source->out->write(3);
    EXPECT_EQ(timer->repeatValue(), 3);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shown() == QLatin1String("3"); }, 1000)) << shown().toStdString();
    EXPECT_EQ(chooser->property("currentIndex").toInt(), -1) << "3 is no entry of the list";
    grab(QStringLiteral("timer-chooser-input"));
}

TEST_F(ItemsTest, ObserverShowsItsValue)
{
    SystemViewToolInstance* instance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
    ASSERT_TRUE(observer);
    show(itemPlugin<ObserverPlugin>(), instance);
    EXPECT_TRUE(child("mapToOutput")->isVisible());
    const QImage unlinked = grab(QStringLiteral("observer-unlinked"));
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    source->out->write(QStringLiteral("hello from a link"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return child("valueText")->property("text").toString() == QLatin1String("hello from a link"); }, 2000));
    EXPECT_FALSE(child("mapToOutput")->isVisible());
    const QImage shown = grab(QStringLiteral("observer-value"));
    EXPECT_NE(shown, unlinked);
    // The value's time is in the kit's grey 4.
    QQuickItem* time = child("valueTime");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->property("textColor").value<QColor>(), QColor(0x9F, 0x9F, 0x9F));

    // The copy button (shown while the pointer is over the observer) copies the value and shows
    // "COPIED" over it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mouseMove(window.get(), QPoint(int(window->width()) / 2, 6));
    QQuickItem* copy = child("copyButton");
    ASSERT_TRUE(copy && ArbeloFrameworkTest::waitUntil([&] { return copy->isVisible(); }, 2000));
    QQuickItem* copied = child("copyFeedback");
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->isVisible());
    click(copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello from a link"));
    EXPECT_TRUE(copied->isVisible()) << "no copy feedback";
    QQuickItem* value = child("valueText");
    EXPECT_LT((copied->mapToScene(QPointF(copied->width() / 2, copied->height() / 2))
               - value->mapToScene(QPointF(value->width() / 2, value->height() / 2))).manhattanLength(), 2);
    grab(QStringLiteral("observer-copied"));
}

// The observer takes the theme's tool colours, in the window and in the export: on the light theme
// its body is the light tool fill (not a dark box), its copy and clear buttons and its time read on
// it, and its value shows dark in a white box.
TEST_F(ItemsTest, ObserverTakesTheThemesToolColours)
{
    SystemViewToolInstance* instance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    source->out->write(QStringLiteral("42"));
    const struct Guard {
        ~Guard() { UISettings::instance()->settheme(ApplicationTheme::DARK); }
    } backToDark;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        UISettings::instance()->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        const SystemViewThemePalette& palette = ThemedPaletteTest::themePalette(dark);
        const QColor body = SystemViewThemePalette::alphaCompositing(palette.windowColor(), palette.toolDefaultFillColor());
        QQuickItem* root = show(itemPlugin<ObserverPlugin>(), instance);
        QQuickItem* area = child("valueText");
        ASSERT_TRUE(area && ArbeloFrameworkTest::waitUntil([&] { return area->property("text").toString() == QLatin1String("42"); }, 2000));
        // The pointer over the observer shows its buttons.
        QTest::mouseMove(window.get(), QPoint(int(root->width()) / 2, 6));
        QQuickItem* copy = child("copyButton");
        ASSERT_TRUE(copy && ArbeloFrameworkTest::waitUntil([&] { return copy->isVisible(); }, 2000));
        QTest::mouseMove(window.get(), QPoint(int(root->width()) / 2, 8));
        const QImage image = grab(QLatin1String(dark ? "observer-theme-dark" : "observer-theme-light"));
        const double scale = image.devicePixelRatio();
        const auto at = [&](QQuickItem* item, QPointF point) {
            return image.pixelColor((item->mapToScene(point) * scale).toPoint());
        };
        const auto near = [](const QColor& a, const QColor& b, int tolerance) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
        };
        // The strip right of the value's box, and the band under it, are the tool's body.
        for (const QPointF point : {QPointF(root->width() - 5, root->height() / 2), QPointF(root->width() / 2, root->height() - 2.5)})
            EXPECT_TRUE(near(at(root, point), body, 12)) << at(root, point).name().toStdString() << " instead of " << body.name().toStdString();
        // The copy button's disc is the window's colour, its glyph the overlay icon colour.
        EXPECT_TRUE(near(at(copy, QPointF(copy->width() / 2, 2.5)), palette.windowColor(), 24))
            << at(copy, QPointF(copy->width() / 2, 2.5)).name().toStdString();
        int glyph = 0;
        for (int y = 5; y < int(copy->height()) - 5; ++y)
            for (int x = 5; x < int(copy->width()) - 5; ++x)
                glyph += near(at(copy, QPointF(x, y)), palette.overlayIconColor(), 120) ? 1 : 0;
        EXPECT_GE(glyph, 6) << "the copy glyph reads on its disc";
        // The value is there in its box, the kit's dark text area in either theme (as exported).
        const QColor box = at(area, QPointF(area->width() - 14, area->height() - 4));
        EXPECT_LT(box.lightness(), 80) << box.name().toStdString();
        int valueInk = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                valueInk += near(at(area, QPointF(x, y)), box, 300) ? 0 : 1;
        EXPECT_GE(valueInk, 10) << "the value's text";
        // Its time in the kit's grey 4, in either theme.
        QQuickItem* time = child("valueTime");
        ASSERT_TRUE(time);
        EXPECT_EQ(time->property("textColor").value<QColor>(), QColor(0x9F, 0x9F, 0x9F));

        // The export paints the same body.
        QImage painted(int(instance->width()), int(instance->height()), QImage::Format_ARGB32);
        painted.fill(palette.windowColor());
        {
            QPainter painter(&painted);
            observer->paintInstance(painter, palette);
        }
        EXPECT_TRUE(near(painted.pixelColor(int(instance->width()) - 5, int(instance->height()) / 2), body, 12))
            << painted.pixelColor(int(instance->width()) - 5, int(instance->height()) / 2).name().toStdString();
    }
}

// The observer's value area: a shortened value shows its whole text in the shared tooltip while
// hovered; the wheel over the value goes on to the view until the observer is selected, then scrolls
// the value; a click in the value selects the observer.
TEST_F(ItemsTest, ObserverValueTooltipWheelAndSelection)
{
    SystemViewToolInstance* instance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    show(itemPlugin<ObserverPlugin>(), instance);
    QString value;
    for (int line = 0; value.size() <= ObserverController::CURRENT_DISPLAY_LIMIT; ++line)
        value += QStringLiteral("line %1 of a long value\n").arg(line);
    source->out->write(value);
    QQuickItem* area = child("valueText");
    ASSERT_TRUE(area);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return area->property("text").toString().startsWith(QLatin1String("line 0 of")); }, 2000));
    EXPECT_LT(area->property("text").toString().size(), value.size()) << "the value is shortened";

    const QPoint inside = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    QTest::mouseMove(window.get(), inside + QPoint(1, 0));
    QTest::mouseMove(window.get(), inside);
    ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return style->currentItem() && style->displayTooltipAfterDelay(); }, 2000))
        << "the tooltip is asked for";
    const QString tip = style->currentItem()->text();
    EXPECT_TRUE(tip.contains(QLatin1String("line 0 of a long value"))) << tip.left(80).toStdString();
    const QString prefix = observer->currentValue()->property("tooltipPrefix").toString();
    if (!prefix.isEmpty()) {
        EXPECT_TRUE(tip.startsWith(prefix + QStringLiteral(" - "))) << tip.left(80).toStdString();
    }
    grab(QStringLiteral("observer-long-value"));

    auto* flickable = area->property("flickable").value<QQuickItem*>();
    ASSERT_TRUE(flickable);
    const auto wheel = [&] {
        QWheelEvent event(QPointF(inside), QPointF(window->mapToGlobal(inside)), QPoint(), QPoint(0, -360), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(instance->selected());
    EXPECT_FALSE(wheel()) << "the wheel goes on to the view";
    QTest::qWait(100);
    EXPECT_EQ(flickable->property("contentY").toDouble(), 0.0);
    click(area);
    EXPECT_TRUE(instance->selected()) << "a click in the value selects the observer";
    EXPECT_TRUE(wheel()) << "the selected observer's value takes the wheel";
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return flickable->property("contentY").toDouble() > 0; }, 2000));
    style->setcurrentItem(nullptr);
}

// The observer's palette as a person uses it: it opens on the history of a linked observer, the
// configuration tab offers the string decoders and a click in the list picks one, the clear button
// empties the history.
TEST_F(ItemsTest, ObserverPaletteConfigAndHistory)
{
    SystemViewToolInstance* instance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    for (const char* text : {"{\"a\":1}", "plain", ""})
        source->out->write(QString::fromLatin1(text));
    show(itemPlugin<ObserverPlugin>(), instance, true);
    auto* tabs = child("tabs");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 1) << "opens on the history";
    EXPECT_EQ(child("historyTab")->property("text").toString(), QStringLiteral("HISTORY (3)"));
    auto* list = child("historyList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 3);
    EXPECT_GT(colours(grab(QStringLiteral("observer-palette-history"))), 6);

    click(child("configTab"));
    EXPECT_EQ(tabs->property("currentIndex").toInt(), 0);
    auto* choice = child("decoderChoice");
    ASSERT_TRUE(choice && choice->isVisible());
    EXPECT_EQ(choice->property("count").toInt(), 5) << "plain text, JSON, XML, Markdown, rich text";
    EXPECT_EQ(choice->property("displayText").toString(), QStringLiteral("Plain text"));
    click(choice);
    auto* popup = choice->property("popup").value<QObject*>();
    auto* rows = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    ASSERT_TRUE(rows);
    QTest::qWait(100);
    QQuickItem* json = nullptr;
    QMetaObject::invokeMethod(rows, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, json), Q_ARG(int, 1));
    ASSERT_TRUE(json) << "the list shows its rows";
    EXPECT_GT(colours(grab(QStringLiteral("observer-palette-decoders"))), 6);
    click(json);
    EXPECT_EQ(observer->currentValue()->selectedStringDecoderType(), StringDecoderType::JSON);
    EXPECT_EQ(choice->property("displayText").toString(), QStringLiteral("JSON"));

    click(child("historyTab"));
    auto* download = child("downloadButton");
    ASSERT_TRUE(download);
    EXPECT_TRUE(download->isEnabled());
    // A download that could not be written says why.
    EXPECT_FALSE(child("downloadError")->isVisible());
    Q_EMIT observer->historyDownloadFailed(QStringLiteral("No space left on device"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("downloadError")->isVisible(); }, 1000));
    EXPECT_TRUE(child("downloadError")->property("text").toString().endsWith(QLatin1String("No space left on device")));
    EXPECT_GT(colours(grab(QStringLiteral("observer-palette-download-failed"))), 6);
    click(child("clearButton"));
    EXPECT_TRUE(observer->history().isEmpty());
    EXPECT_EQ(child("historyTab")->property("text").toString(), QStringLiteral("HISTORY"));
    EXPECT_FALSE(download->isEnabled());
}

// History entries clicked in the palette: a text is copied ("Impulsion" for an impulsion), a number
// is not; hiding the timestamps hides them on every entry and keeps the entry at the top in view.
TEST_F(ItemsTest, ObserverHistoryEntriesCopiedAndTimestampsHidden)
{
    const struct
    {
        IOValueType::Value type;
        QVariant value;
        const char* copied; // what the clipboard holds after the click
    } cases[] = {
        {IOValueType::INTEGER, 42, "before"},
        {IOValueType::DOUBLE, 2.5, "before"},
        {IOValueType::IMPULSION, QVariant(), "Impulsion"},
        {IOValueType::STRING, QStringLiteral("a text"), "a text"},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        SystemViewToolInstance* instance = nullptr;
        auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
        ASSERT_TRUE(observer);
        ProbeController* source = probe(c.type);
        link(source, source->out, observer, observer->input());
        source->out->write(c.value);
        show(itemPlugin<ObserverPlugin>(), instance, true);
        clipboard->setText(QStringLiteral("before"));
        auto* list = child("historyList");
        ASSERT_TRUE(list);
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] {
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, 0));
                return entry != nullptr;
            },
            2000));
        click(entry);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return clipboard->text() == QLatin1String(c.copied); }, 1000))
            << clipboard->text().toStdString();
        // "COPIED" shows 10 px right of and below the click when something was copied.
        QQuickItem* copied = child("historyCopyFeedback");
        ASSERT_TRUE(copied);
        const bool copies = QLatin1String(c.copied) != QLatin1String("before");
        EXPECT_EQ(copied->isVisible(), copies);
        if (copies) {
            const QPointF at = copied->mapToScene(QPointF(0, 0));
            const QPointF clicked = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
            EXPECT_NEAR(at.x(), clicked.x() + 10, 1.5);
            EXPECT_NEAR(at.y(), clicked.y() + 10, 1.5);
            grab(QStringLiteral("observer-history-copied"));
        }
        window.reset();
    }

    SystemViewToolInstance* instance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
    ASSERT_TRUE(observer);
    ProbeController* source = probe(IOValueType::STRING);
    link(source, source->out, observer, observer->input());
    for (int k = 0; k < 40; ++k)
        source->out->write(QStringLiteral("entry %1").arg(k));
    show(itemPlugin<ObserverPlugin>(), instance, true);
    auto* list = child("historyList");
    ASSERT_TRUE(list);
    // The entries' time lines shown (the items made by the list are children of its items only).
    const auto timestampsShown = [&] {
        int shown = 0;
        QList<QQuickItem*> pending{list};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (QByteArray(item->metaObject()->className()).startsWith("TimestampLabel") && item->isVisible())
                ++shown;
            pending.append(item->childItems());
        }
        return shown;
    };
    const auto topIndex = [&] {
        int index = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, 10),
                                  Q_ARG(qreal, list->property("contentY").toReal() + 1));
        return index;
    };
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, 1 /* ListView.Beginning */));
    QTest::qWait(50);
    const int top = topIndex();
    ASSERT_GE(top, 15);
    EXPECT_GT(timestampsShown(), 0);
    click(child("timestampsToggle"));
    EXPECT_FALSE(observer->showTimestamps());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return timestampsShown() == 0; }, 1000));
    QTest::qWait(50);
    EXPECT_EQ(topIndex(), top) << "the entry at the top stays in view";
    grab(QStringLiteral("observer-history-no-timestamps"));
    UndoRedo::instance()->undo();
    EXPECT_TRUE(observer->showTimestamps());
}

// Values holding HTML or Markdown that name images elsewhere are shown without them: no item asks
// for any of them (a server of the test's own on loopback counts the requests), while the text
// around them is shown.
TEST_F(ItemsTest, ValuesNeverMakeTheItemsFetchImages)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QSignalSpy requests(&server, &QTcpServer::newConnection);
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    const QString richValue = QStringLiteral("<p>rich <b>text</b> <img src=\"%1rich.png\" width=20 height=20></p>"
                                             "<table background=\"%1table.png\"><tr><td>cell</td></tr></table>")
                                  .arg(base);
    const struct
    {
        const char* label;
        int decoder; // a string decoder, or -1 for the text note
        QString value;
        const char* shown;
    } cases[] = {
        {"rich text", StringDecoderType::RICH_TEXT, richValue, "rich"},
        {"markdown", StringDecoderType::MARKDOWN, QStringLiteral("# Title\n\n![picture](%1md.png) words\n").arg(base),
         "words"},
        {"plain, shortened (its tooltip)", StringDecoderType::PLAIN_TEXT,
         QStringLiteral("<img src=\"%1tip.png\">").arg(base) +
             QString(ObserverController::CURRENT_DISPLAY_LIMIT, QLatin1Char('x')),
         "<img"},
        {"note", -1, richValue, "rich"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SystemViewToolInstance* instance = nullptr;
        ProbeController* source = probe(IOValueType::STRING);
        QQuickItem* text = nullptr;
        if (c.decoder >= 0) {
            auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &instance);
            ASSERT_TRUE(observer);
            link(source, source->out, observer, observer->input());
            source->out->write(QStringLiteral("first"));
            observer->updateSelectedStringDecoderType(StringDecoderType::Value(c.decoder));
            show(itemPlugin<ObserverPlugin>(), instance);
            source->out->write(c.value);
            text = child("valueText");
        } else {
            auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
            ASSERT_TRUE(note);
            link(source, source->out, note, note->input());
            show(itemPlugin<TextPlugin>(), instance);
            source->out->write(c.value);
            EXPECT_FALSE(note->text().contains(base)) << note->text().toStdString();
            text = child("noteText");
        }
        ASSERT_TRUE(text);
        QQuickItem* edit = text->property("textArea").value<QQuickItem*>();
        ASSERT_TRUE(edit);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] {
                QString shown;
                QMetaObject::invokeMethod(edit, "getText", Q_RETURN_ARG(QString, shown), Q_ARG(int, 0),
                                          Q_ARG(int, edit->property("length").toInt()));
                return shown.contains(QLatin1String(c.shown));
            },
            2000));
        if (c.decoder == StringDecoderType::PLAIN_TEXT) {
            const QPoint inside = text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint();
            QTest::mouseMove(window.get(), inside + QPoint(1, 0));
            QTest::mouseMove(window.get(), inside);
            ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
            EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
                [&] { return style->currentItem() && style->displayTooltipAfterDelay(); }, 2000));
            QTest::qWait(500);
        }
        EXPECT_GT(colours(grab(QStringLiteral("outside-images-%1").arg(c.decoder + 1))), 2);
        QTest::qWait(300);
        EXPECT_EQ(requests.count(), 0) << "an item asked the network for an image";
        window.reset();
    }
}

// The items that only show their state draw themselves: the end disc, the unbound event, the unbound
// script, the speaker without sound (its button disabled, the progress ring hidden).
TEST_F(ItemsTest, StateItemsDrawThemselves)
{
    const struct
    {
        ArbeloSystemViewToolPlugin* plugin;
        const char* name;
        const char* part;
        bool enabled;
    } items[] = {
        {itemPlugin<EndSimuPlugin>(), "end", "endDisc", true},
        {itemPlugin<EventToolPlugin>(), "event", "label", true},
        {itemPlugin<OmbPlugin>(), "script", "scriptTitle", true},
#ifdef HAS_SPEAKERPLUG
        {itemPlugin<SpeakerPlugin>(), "speaker", "playButton", false},
#endif
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(item.plugin);
        SystemViewToolInstance* instance = nullptr;
        place<SystemViewToolInstanceController>(item.plugin, {}, &instance);
        ASSERT_TRUE(instance);
        show(item.plugin, instance);
        QQuickItem* part = child(item.part);
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->isVisible());
        EXPECT_EQ(part->isEnabled(), item.enabled);
        const QImage image = grab(QString::fromLatin1(item.name));
        EXPECT_GT(colours(image), 3);
        if (std::string(item.name) == "event") {
            // The hexagon in the tools' fill, its pointed ends leaving the corners empty.
            const int middle = image.height() / 2;
            EXPECT_EQ(image.pixelColor(20, middle).name(), QStringLiteral("#373940"));
            EXPECT_EQ(image.pixelColor(2, 2), QColor(30, 32, 36)) << "outside the hexagon";
        }
    }
#ifdef HAS_SPEAKERPLUG
    EXPECT_FALSE(child("progressRing")->isVisible()) << "no sound, no ring";
#endif
}

// The branch and a bound event draw themselves at a new width of their item over 300 ms, from the
// width they were shown at (an unbound event at once); the picture then shows the new width.
TEST_F(ItemsTest, WidthChangesAreAnimated)
{
    const qint64 wave = EventsTimeline::instance()->doCreateEvent(QStringLiteral("Wave"));
    const struct
    {
        const char* name;
        ArbeloSystemViewToolPlugin* plugin;
        QJsonObject data;
        const char* part;   // what is drawn at the item's width
        int y;              // a row of the part's fill
        bool animated;
    } cases[] = {
        {"branch", itemPlugin<BranchPlugin>(), {}, "toolBackground", 5, true},
        {"bound-event", itemPlugin<EventToolPlugin>(), {{"event", wave}}, "hexagon", 26, true},
        {"unbound-event", itemPlugin<EventToolPlugin>(), {}, "hexagon", 26, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.plugin);
        SystemViewToolInstance* instance = nullptr;
        place<SystemViewToolInstanceController>(c.plugin, c.data, &instance);
        ASSERT_TRUE(instance);
        showQml(QStringLiteral("Resized.qml"), QStringLiteral(R"(import QtQuick
import Arbelo.SystemView
Item {
    property var instance: null
    width: 420; height: 120
    InstanceViewContainer {
        objectName: "itemContainer"; x: 10; y: 10; width: 160; height: item ? item.implicitHeight : 0
        instance: parent.instance; source: "%1"
    }
})")
                                                               .arg(c.plugin->systemViewItemUrl().toString()),
                instance);
        auto* container = child("itemContainer");
        QQuickItem* part = PluginWindowTest::find(window->rootObject(), QString::fromLatin1(c.part));
        ASSERT_TRUE(container && part);
        QTest::qWait(50);
        EXPECT_DOUBLE_EQ(part->width(), 160) << "shown at its first width at once";
        const QPoint outside(10 + 300, 10 + c.y), inside(10 + 20, 10 + c.y);
        const QImage narrow = grab(QStringLiteral("%1-narrow").arg(c.name));
        ASSERT_NE(narrow.pixel(outside), narrow.pixel(inside)) << "nothing drawn beyond the first width";

        // The item made wider, as the document's width after a resize or its undo: an animation
        // goes through the widths between, frame after frame.
        QSet<int> between;
        const auto seen = QObject::connect(part, &QQuickItem::widthChanged, part, [&] {
            if (part->width() > 161 && part->width() < 359)
                between.insert(int(part->width()));
        });
        container->setWidth(360);
        EXPECT_DOUBLE_EQ(part->width(), c.animated ? 160 : 360);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return std::abs(part->width() - 360) < 0.01; }, 3000));
        QObject::disconnect(seen);
        if (c.animated) {
            EXPECT_GE(between.size(), 4) << "animated";
        } else {
            EXPECT_TRUE(between.isEmpty()) << "at once";
        }
        const QImage wide = grab(QStringLiteral("%1-wide").arg(c.name));
        EXPECT_EQ(wide.pixel(outside), wide.pixel(inside)) << "drawn to the new width";
        EXPECT_EQ(UndoRedo::instance()->count(), 0) << "showing edits nothing";
        window.reset();
    }
}

// The branch item as a person uses it: the selected branch checked and not clickable, a dashed
// line to the branch under the mouse, a click on another branch selects it (one undo step); the
// picture shows the lines.
TEST_F(ItemsTest, BranchItemSelectsAndShowsItsLines)
{
    SystemViewToolInstance* instance = nullptr;
    auto* branch = place<BranchController>(itemPlugin<BranchPlugin>(), {}, &instance);
    ASSERT_TRUE(branch);
    show(itemPlugin<BranchPlugin>(), instance);
    // (toggles made by a repeater: found through the items' children)
    QQuickItem* first = PluginWindowTest::find(window->rootObject(), QStringLiteral("branch_branch_1"));
    QQuickItem* second = PluginWindowTest::find(window->rootObject(), QStringLiteral("branch_branch_2"));
    ASSERT_TRUE(first && second) << "one toggle per branch";
    EXPECT_TRUE(first->property("checked").toBool());
    EXPECT_FALSE(first->isEnabled()) << "the selected branch is not clicked again";
    EXPECT_FALSE(second->property("checked").toBool());
    EXPECT_EQ(child("branchInputName")->property("text").toString(), QStringLiteral("branch"));
    const QImage unhovered = grab(QStringLiteral("branch-item"));
    EXPECT_GT(colours(unhovered), 6);

    const QPoint over = second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint();
    QTest::mouseMove(window.get(), over + QPoint(1, 0));
    QTest::mouseMove(window.get(), over);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return child("hoveredLine")->isVisible(); }, 1000))
        << "a dashed line to the branch under the mouse";
    EXPECT_NE(grab(QStringLiteral("branch-item-hovered")), unhovered);
    click(second);
    EXPECT_EQ(branch->selectedOutput(), branch->outputs().value(1)) << "the clicked branch is selected";
    EXPECT_TRUE(second->property("checked").toBool());
    EXPECT_TRUE(first->property("checked").toBool() == false && first->isEnabled());
    EXPECT_EQ(UndoRedo::instance()->count(), 1);
    UndoRedo::instance()->undo();
    EXPECT_EQ(branch->selectedOutput(), branch->outputs().value(0));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return first->property("checked").toBool(); }, 1000));
    // (Its palette opens on a double click of its frame in a view, as for the other tools:
    // TheBranchToolIsDraggedOnItsBody.)
}

// The branch palette as a person uses it: names typed (a taken or empty name is refused with the
// reason shown), a branch added and named from the focused new row, one deleted, one dragged by
// its handle; each result read back from the document's data.
TEST_F(ItemsTest, BranchPaletteEditsTheBranches)
{
    SystemViewToolInstance* instance = nullptr;
    auto* branch = place<BranchController>(itemPlugin<BranchPlugin>(), {}, &instance);
    ASSERT_TRUE(branch);
    show(itemPlugin<BranchPlugin>(), instance, true);
    const auto names = [&] {
        QStringList list;
        for (const QJsonValue& name : instance->data().value(QStringLiteral("branches")).toArray())
            list << name.toString();
        return list;
    };
    // Delegates are visual children of the list, not object children of the window's root.
    const auto row = [&](int index) {
        QQuickItem* found = nullptr;
        QQuickItem* list = child("branches");
        EXPECT_TRUE(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, found), Q_ARG(int, index)));
        EXPECT_TRUE(found) << "row " << index;
        return found;
    };
    const auto field = [&](int index) {
        QQuickItem* r = row(index);
        return r ? r->findChild<QQuickItem*>(QStringLiteral("nameField")) : nullptr;
    };
    const auto type = [&](QQuickItem* target, const QString& text, bool finish) {
        click(target);
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        keys(text);
        if (finish)
            QTest::keyClick(window.get(), Qt::Key_Return);
    };
    ASSERT_EQ(names(), (QStringList{"branch_1", "branch_2"}));
    EXPECT_EQ(child("title")->property("text").toString(), QStringLiteral("Branch"));
    EXPECT_FALSE(row(0)->findChild<QQuickItem*>(QStringLiteral("deleteButton"))->isVisible()) << "two branches stay";

    struct Typed { QString text; QString problem; QStringList after; };
    const Typed cases[] = {
        {QStringLiteral("branch_2"), QStringLiteral("This name is already used"), {"branch_1", "branch_2"}},
        {QString(), QStringLiteral("Name is mandatory"), {"branch_1", "branch_2"}},
        {QStringLiteral("left"), QString(), {"left", "branch_2"}},
    };
    for (const Typed& typed : cases) {
        type(field(0), typed.text, false);
        EXPECT_EQ(field(0)->property("problem").toString(), typed.problem) << qPrintable(typed.text);
        EXPECT_EQ(field(0)->property("errorState").toBool(), !typed.problem.isEmpty()) << qPrintable(typed.text);
        if (!typed.problem.isEmpty())
            grab(QStringLiteral("branch-palette-refused-") + QString::number(int(&typed - cases)));
        QTest::keyClick(window.get(), Qt::Key_Return);
        click(child("title"));
        EXPECT_EQ(names(), typed.after) << qPrintable(typed.text);
    }
    EXPECT_EQ(field(0)->property("text").toString(), QStringLiteral("left")) << "the field follows the name";
    // A name with a tab or a line break pasted into the field is refused: no IO takes such a name.
    for (const char* pasted : {"up\tdown", "up\ndown"}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        click(field(1));
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Return);
        click(child("title"));
        EXPECT_EQ(names(), (QStringList{"left", "branch_2"})) << pasted;
    }

    click(child("createButton"));
    ASSERT_EQ(names().size(), 3);
    ASSERT_TRUE(field(2));
    EXPECT_TRUE(field(2)->hasActiveFocus()) << "the new row is ready to be named";
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("third"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{"left", "branch_2", "third"}));

    // The handle of the last row, dragged over the first row.
    QQuickItem* last = row(2);
    const QPoint over = last->mapToScene(QPointF(last->width() / 2, 12)).toPoint();
    QTest::mouseMove(window.get(), over);
    QQuickItem* handle = last->findChild<QQuickItem*>(QStringLiteral("dragHandle"));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return handle->isVisible(); }, 2000)) << "the handle shows on hover";
    const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    const QPoint to = row(0)->mapToScene(QPointF(9, 6)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(window.get(), from + (to - from) * step / 5);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(names(), (QStringList{"third", "left", "branch_2"}));
    const QImage three = grab(QStringLiteral("branch-palette"));
    EXPECT_GT(colours(three), 4);

    // A row's delete button shows while the pointer is over the row.
    QQuickItem* remove = row(1)->findChild<QQuickItem*>(QStringLiteral("deleteButton"));
    ASSERT_TRUE(remove);
    QTest::mouseMove(window.get(), row(0)->mapToScene(QPointF(row(0)->width() / 2, 12)).toPoint());
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !remove->isVisible(); }, 2000)) << "shown on a row not hovered";
    QTest::mouseMove(window.get(), row(1)->mapToScene(QPointF(row(1)->width() / 2, 12)).toPoint());
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return remove->isVisible(); }, 2000)) << "not shown on the hovered row";
    click(remove);
    EXPECT_EQ(names(), (QStringList{"third", "branch_2"}));
    EXPECT_FALSE(row(0)->findChild<QQuickItem*>(QStringLiteral("deleteButton"))->isVisible());
    UndoRedo::instance()->undo();
    EXPECT_EQ(names(), (QStringList{"third", "left", "branch_2"})) << "the deletion is one undo step";
}

// The tools' fields show their value while they have the focus: clicked into, after an edit, and
// after that edit is undone (a field showed empty once focused).
TEST_F(ItemsTest, FieldsKeepTheirValueWhenClickedInto)
{
    const struct
    {
        const char* name;
        ArbeloSystemViewToolPlugin* plugin;
        bool palette;
        const char* field;
        QJsonObject data;
        QString shown;
        QString typed;
        QString edited;
    } fields[] = {
        {"branch name", itemPlugin<BranchPlugin>(), true, "nameField", {}, QStringLiteral("branch_1"),
         QStringLiteral("left"), QStringLiteral("left")},
        {"counter total", itemPlugin<CounterPlugin>(), false, "totalField", {}, QStringLiteral("1"), QStringLiteral("7"),
         QStringLiteral("7")},
        {"timer duration", itemPlugin<TimerPlugin>(), false, "durationField", {}, QStringLiteral("00:00:10.000"),
         QStringLiteral("5"), QStringLiteral("00:00:05.000")},
        {"note opacity", itemPlugin<TextPlugin>(), true, "opacityField", {}, QStringLiteral("100"), QStringLiteral("40"),
         QStringLiteral("40")},
        {"note border size", itemPlugin<TextPlugin>(), true, "borderField", {{TextController::TEXT_JSON_KEY_BORDER_COLOR, 7}},
         QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("4")},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        SystemViewToolInstance* instance = nullptr;
        place<SystemViewToolInstanceController>(f.plugin, f.data, &instance);
        ASSERT_TRUE(instance);
        // (The first of the branch rows, a delegate of the list, is found by its visual parents.)
        QQuickItem* field = PluginWindowTest::find(showOnWorkspace(f.plugin, instance, f.palette), QString::fromLatin1(f.field));
        ASSERT_TRUE(field && field->isVisible());
        const auto text = [&] { return field->property("text").toString(); };
        EXPECT_EQ(text(), f.shown);
        click(field);
        EXPECT_TRUE(field->hasActiveFocus());
        EXPECT_EQ(text(), f.shown) << "focused by a click";
        grab(QStringLiteral("field-focused-") + QString::fromLatin1(f.name).replace(' ', '-'));
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        keys(f.typed);
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(UndoRedo::instance()->count(), 1);
        EXPECT_EQ(text(), f.edited) << "after the edit";
        // Pressed beside the item, the workspace takes the focus; then the edit is undone.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_FALSE(field->hasActiveFocus());
        EXPECT_EQ(text(), f.edited);
        UndoRedo::instance()->undo();
        EXPECT_EQ(text(), f.shown) << "the undone value";
        click(field);
        EXPECT_TRUE(field->hasActiveFocus());
        EXPECT_EQ(text(), f.shown) << "after the undo";
        window.reset();
        UndoRedo::instance()->clear();
    }
}

namespace {

// The first item of the visual tree under root with that object name.
QQuickItem* findVisual(QQuickItem* root, const QString& name)
{
    for (QQuickItem* child : root ? root->childItems() : QList<QQuickItem*>()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findVisual(child, name))
            return found;
    }
    return nullptr;
}

// The centre of the item, in scene coordinates.
QPoint sceneCentre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The workspace window's view zoomed to that zoom and centred on that point of the system view
// (false when the window shows no view).
bool zoomWorkspace(QQuickWindow* workspace, double zoom, const QPointF& centre)
{
    QQuickItem* view = findVisual(workspace->contentItem(), QStringLiteral("systemViewWorkspace"));
    QObject* plane = view ? findVisual(view, QStringLiteral("workspacePlane")) : nullptr;
    if (!plane)
        return false;
    QMetaObject::invokeMethod(plane, "zoomTo", Q_ARG(double, zoom), Q_ARG(bool, false));
    QMetaObject::invokeMethod(plane, "centerOnPosition", Q_ARG(double, centre.x()), Q_ARG(double, centre.y()), Q_ARG(bool, false));
    return true;
}

// A link drawn with the mouse in the workspace window from one scene point to another (pressed,
// moved in steps, released); `whileOver` runs before the release.
void drawLink(QQuickWindow* workspace, const QPoint& from, const QPoint& to, const std::function<void()>& whileOver = {})
{
    QTest::mousePress(workspace, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 12; ++i)
        QTest::mouseMove(workspace, from + (to - from) * i / 12, 5);
    if (whileOver)
        whileOver();
    QTest::mouseRelease(workspace, Qt::LeftButton, {}, to, 5);
}

} // namespace

template<typename Cases>
std::unique_ptr<QQuickWindow> ItemsTest::placeAndShow(const Cases& cases, QList<SystemViewToolInstanceController*>& controllers,
                                                      QQmlEngine& engine, double zoom, const QPointF& centre)
{
    for (const auto& c : cases) {
        controllers << placeNamed(c.plugin, c.name, c.position);
        EXPECT_TRUE(controllers.last()) << c.name;
        if (!controllers.last())
            return nullptr;
    }
    UndoRedo::instance()->clear();
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    if (!workspace || !zoomWorkspace(workspace.get(), zoom, centre))
        return nullptr;
    return workspace;
}

// The branch tool on the workspace is moved by the mouse as any instance: a drag on its body
// (beside its branches' toggles, and over the line of the selected branch) moves it; taken in a
// Shift + drag selection with a counter, a drag on the branch moves both (one undo step each, and
// one for the raise that the first drag of the branch, below the counter, makes); a double click on
// its body opens its palette.
TEST_F(ItemsTest, TheBranchToolIsDraggedOnItsBody)
{
    SystemViewToolInstance* branchInstance = nullptr;
    SystemViewToolInstance* counterInstance = nullptr;
    ASSERT_TRUE(place<BranchController>(itemPlugin<BranchPlugin>(), {}, &branchInstance));
    ASSERT_TRUE(place<CounterController>(itemPlugin<CounterPlugin>(), {}, &counterInstance));
    branchInstance->setposition(300, 200);
    counterInstance->setposition(100, 100);
    UndoRedo::instance()->clear();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* frame = nullptr;
    QQuickItem* counterFrame = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        frame = ZkObjectAssociation::instance()->quickitemForObject(branchInstance);
        counterFrame = ZkObjectAssociation::instance()->quickitemForObject(counterInstance);
        return frame && counterFrame && findVisual(frame, QStringLiteral("branchInputName"));
    }, 5000));
    const auto onScreen = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const auto drag = [&](const QPoint& from, const QPoint& by, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(workspace.get(), Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(workspace.get(), from + by * i / 10, 5);
        QTest::mouseRelease(workspace.get(), Qt::LeftButton, modifiers, from + by, 5);
        // (the next press is no double click)
        QTest::qWait(600);
    };
    const auto onBranch = [&](double rx, double ry) {
        return frame->mapToScene(QPointF(frame->width() * rx, frame->height() * ry)).toPoint();
    };

    // Alone, by the left of its body (the selected branch's line) and by its "branch" row.
    QPointF expected = branchInstance->position();
    for (const QPointF& at : {QPointF(0.15, 0.3), QPointF(0.5, 0.85)}) {
        drag(onBranch(at.x(), at.y()), QPoint(40, 30));
        expected += QPointF(40, 30);
        EXPECT_EQ(branchInstance->position(), expected) << "dragged at " << at.x() << "," << at.y();
    }
    // The first drag raised the branch above the counter placed after it (a step of its own).
    EXPECT_EQ(UndoRedo::instance()->count(), 3);

    // Both tools in a rubber band, then the branch dragged: the counter goes with it.
    const QRectF both = onScreen(frame).united(onScreen(counterFrame));
    drag(both.topLeft().toPoint() - QPoint(20, 20), (both.bottomRight() - both.topLeft()).toPoint() + QPoint(40, 40),
         Qt::ShiftModifier);
    ASSERT_TRUE(branchInstance->selected() && counterInstance->selected());
    const QPointF counterAt = counterInstance->position();
    drag(onBranch(0.15, 0.3), QPoint(-30, 50));
    EXPECT_EQ(branchInstance->position(), expected + QPointF(-30, 50));
    EXPECT_EQ(counterInstance->position(), counterAt + QPointF(-30, 50));
    EXPECT_EQ(UndoRedo::instance()->count(), 4);
    workspace->grabWindow().save(QDir(qEnvironmentVariable("TOOL_ITEM_PNG_DIR", QDir::tempPath()))
                                     .filePath(QStringLiteral("workspace-branch-dragged.png")));

    QTest::mouseDClick(workspace.get(), Qt::LeftButton, {}, onBranch(0.15, 0.3));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return SystemViewManager::instance()->palettes().contains(branchInstance); }, 2000))
        << "a double click opens the palette";
    SystemViewManager::instance()->closeAllPalettes();
}

// A link dragged from a tool's output and released on the body of an observer or of a branch (away
// from their connection points) ends on the observer's input or on the branch's "spreading", one
// undo step; over the branch a tooltip names the output; a link that cannot be made (from an
// input) is not made.
TEST_F(ItemsTest, LinkDroppedOnAToolsBody)
{
    ProbeController* source = probe(IOValueType::INTEGER);
    ASSERT_TRUE(source);
    source->instance()->setposition(60, 60);
    SystemViewToolInstance* observerInstance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &observerInstance);
    SystemViewToolInstance* branchInstance = nullptr;
    auto* branch = place<BranchController>(itemPlugin<BranchPlugin>(), {}, &branchInstance);
    ASSERT_TRUE(observer && branch);
    observerInstance->setposition(420, 40);
    branchInstance->setposition(420, 260);
    UndoRedo::instance()->clear();

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* out = nullptr;
    QQuickItem* in = nullptr;
    QQuickItem* valueArea = nullptr;
    QQuickItem* branchBody = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        out = findVisual(workspace->contentItem(), QStringLiteral("io_out_out"));
        in = findVisual(workspace->contentItem(), QStringLiteral("io_in_in"));
        valueArea = findVisual(workspace->contentItem(), QStringLiteral("mapToOutput"));
        branchBody = findVisual(workspace->contentItem(), QStringLiteral("branchInputName"));
        return out && in && valueArea && branchBody;
    }, 5000)) << "the tools are shown with their connection points";
    const auto dragTo = [&](QQuickItem* from, const QPoint& to, const std::function<void()>& whileOver = {}) {
        drawLink(workspace.get(), sceneCentre(from), to, whileOver);
    };

    // What the observer tells the link being drawn over its body: where the link ends (its input's
    // own connection point) and whether it takes it; the point shows the ring then, and the curve
    // ends on it.
    // (the item the observer's container shows: "Map to an output" lies in its content area)
    QQuickItem* observerItem = valueArea;
    while (observerItem && !(observerItem->parentItem() && observerItem->parentItem()->objectName() == QLatin1String("instanceView")))
        observerItem = observerItem->parentItem();
    ASSERT_TRUE(observerItem);
    struct Over
    {
        QQuickItem* destination = nullptr;
        bool containsValidDrag = false;
        bool forcedFeedback = false;
        bool ringed = false;
        QPointF curveEnd;
    };
    const auto overTheObserver = [&] {
        Over over;
        over.destination = observerItem->property("destination").value<QQuickItem*>();
        over.containsValidDrag = observerItem->property("containsValidDrag").toBool();
        QQuickItem* ring = over.destination ? findVisual(over.destination, QStringLiteral("linkDropFeedback")) : nullptr;
        over.forcedFeedback = over.destination && over.destination->property("forceContainsValidDragFeedback").toBool();
        if (ring && ring->isVisible()) {
            const QColor stroke = ring->property("border").value<QObject*>()->property("color").value<QColor>();
            const QImage image = workspace->grabWindow();
            // (the pixel that covers the middle of its stroke, at its top)
            const QColor top = image.pixelColor(ring->mapToScene(QPointF(ring->width() / 2, 0.5)).toPoint());
            over.ringed = std::abs(top.red() - stroke.red()) + std::abs(top.green() - stroke.green())
                              + std::abs(top.blue() - stroke.blue()) < 60;
        }
        QQuickItem* curve = findVisual(workspace->contentItem(), QStringLiteral("createLinkCurve"));
        if (curve)
            over.curveEnd = curve->parentItem()->mapToScene(curve->property("secondPoint").toPointF());
        return over;
    };
    // The colour of its IO's value type, which a look drawing the point's dot reads: the observer's
    // input takes the type of the output linked to it.
    const auto pointColor = [](QQuickItem* point) { return point ? point->property("pointColor").value<QColor>() : QColor(); };
    QQuickItem* observerPoint = findVisual(observerItem, QStringLiteral("io_wildcard_in"));
    ASSERT_TRUE(observerPoint);
    EXPECT_TRUE(pointColor(out).isValid());
    EXPECT_NE(pointColor(observerPoint), pointColor(out)) << "an unlinked input in the integer output's colour";
    Over over;
    // From an input: refused, nothing is made.
    dragTo(in, sceneCentre(valueArea), [&] { over = overTheObserver(); });
    EXPECT_FALSE(over.containsValidDrag);
    EXPECT_FALSE(over.forcedFeedback);
    EXPECT_FALSE(over.ringed);
    EXPECT_LT((over.curveEnd - QPointF(sceneCentre(valueArea))).manhattanLength(), 2) << "the refused link snaps";
    EXPECT_TRUE(view->links().isEmpty());
    EXPECT_EQ(UndoRedo::instance()->count(), 0);

    // Over the observer's own connection point, which holds the link there: the observer tells that
    // it takes it all the same, and the point is ringed.
    dragTo(out, sceneCentre(observerPoint), [&] { over = overTheObserver(); });
    EXPECT_EQ(over.destination, observerPoint);
    EXPECT_TRUE(over.containsValidDrag) << "the observer takes no link over its own point";
    EXPECT_TRUE(over.ringed) << "no ring on the input";
    ASSERT_EQ(view->links().size(), 1) << "dropped on the observer's point";
    UndoRedo::instance()->undo();
    ASSERT_TRUE(view->links().isEmpty());

    dragTo(out, sceneCentre(valueArea), [&] { over = overTheObserver(); });
    ASSERT_TRUE(over.destination);
    EXPECT_EQ(over.destination->property("io").value<QObject*>(), observer->input());
    EXPECT_TRUE(observerItem->isAncestorOf(over.destination)) << "not the observer's own connection point";
    EXPECT_TRUE(over.containsValidDrag);
    EXPECT_TRUE(over.forcedFeedback);
    EXPECT_TRUE(over.ringed) << "no ring on the input";
    EXPECT_LT((over.curveEnd - over.destination->mapToScene(QPointF(over.destination->width() / 2,
                                                                     over.destination->height() / 2)))
                  .manhattanLength(),
              1.5)
        << "the link does not snap to the input";
    EXPECT_FALSE(observerItem->property("containsValidDrag").toBool()) << "still held once let go";
    EXPECT_FALSE(over.destination->property("forceContainsValidDragFeedback").toBool());
    ASSERT_EQ(view->links().size(), 1) << "dropped on the observer's body";
    EXPECT_EQ(pointColor(observerPoint), pointColor(out)) << "the linked input keeps the colour of no type";
    EXPECT_EQ(view->links().first()->destination(), observerInstance);
    EXPECT_EQ(view->links().first()->destinationIO(), observer->input());
    EXPECT_EQ(UndoRedo::instance()->count(), 1);

    bool tipShown = false;
    QString tipText;
    dragTo(out, sceneCentre(branchBody) + QPoint(30, -20), [&] {
        ZkSharedTooltipStyle* style = ZkSharedTooltipStyle::instance();
        tipShown = ArbeloFrameworkTest::waitUntil([&] { return style->currentItem() && style->displayTooltipAfterDelay(); }, 1000);
        tipText = style->currentItem() ? style->currentItem()->text() : QString();
        const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
        if (!keep.isEmpty())
            workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("workspace-link-over-branch.png")));
    });
    EXPECT_TRUE(tipShown) << "a tooltip while the link is over the branch";
    EXPECT_EQ(tipText, QStringLiteral("Connect « out »"));
    ASSERT_EQ(view->links().size(), 2) << "dropped on the branch's body";
    EXPECT_EQ(view->links().last()->destination(), branchInstance);
    EXPECT_EQ(view->links().last()->destinationIO(), branch->spreadingInput());
    EXPECT_EQ(UndoRedo::instance()->count(), 2);
}

// A link dragged from another instance's connection point and let go anywhere on the body of a
// start, end, event, text, speaker or microphone tool (away from its own connection point) ends on
// that tool's IO, one undo step each; over a note it is not taken for a dropped file.
TEST_F(ItemsTest, LinkDroppedOnTheBodyOfEveryOtherTool)
{
    ProbeController* source = probe(IOValueType::STRING);
    ASSERT_TRUE(source);
    source->instance()->setname(QStringLiteral("probe"));
    source->instance()->setposition(40, 200);
    using IOOf = std::function<SystemViewBaseIO*(SystemViewToolInstanceController*)>;
    const struct Case
    {
        const char* name;
        ArbeloSystemViewToolPlugin* plugin;
        QPointF position;
        const char* from; // the probe's connection point the link is drawn from
        IOOf io;          // the tool's IO the link must end on
        bool tells = true; // its item tells where the link ends and whether it takes it
    } cases[] = {
        {"start", itemPlugin<StartSimuPlugin>(), {400, 40}, "trigger_in",
         [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->triggerOut(); }},
        {"end", itemPlugin<EndSimuPlugin>(), {560, 40}, "io_out_out",
         [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->triggerIn(); }},
        {"event", itemPlugin<EventToolPlugin>(), {400, 180}, "io_out_out",
         [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->getInput(QStringLiteral("trigger")); }},
        {"note", itemPlugin<TextPlugin>(), {660, 180}, "io_out_out",
         [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->getInput(QStringLiteral("text")); }},
#ifdef HAS_SPEAKERPLUG
        {"speaker", itemPlugin<SpeakerPlugin>(), {400, 330}, "io_out_out",
         [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->getInput(QStringLiteral("audio")); }},
#endif
#ifdef HAS_MICROPHONEPLUG
        {"microphone", itemPlugin<MicrophonePlugin>(), {560, 330}, "io_in_in",
         [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->getOutput(QStringLiteral("voice"), false); }},
#endif
    };
    QList<SystemViewToolInstanceController*> controllers;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = placeAndShow(cases, controllers, engine, 1.0, QPointF(450, 250));
    ASSERT_TRUE(workspace);
    QQuickItem* probeItem = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        probeItem = findVisual(workspace->contentItem(), QStringLiteral("instance_probe"));
        return probeItem && findVisual(probeItem, QStringLiteral("trigger_in"));
    }, 5000));
    QTest::qWait(100);
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        QQuickItem* tool = findVisual(workspace->contentItem(), QStringLiteral("instance_") + QLatin1String(c.name));
        QQuickItem* from = findVisual(probeItem, QLatin1String(c.from));
        ASSERT_TRUE(tool && from);
        SystemViewBaseIO* io = c.io(controllers.at(i));
        ASSERT_TRUE(io);
        // While the link is over the body, the IO's place shows the drop feedback; the tool's item
        // names the connection point there as the link's destination and tells that it takes it.
        QQuickItem* toolItem = findVisual(tool, QStringLiteral("instanceView"))->property("item").value<QQuickItem*>();
        ASSERT_TRUE(toolItem);
        bool feedbackShown = false;
        QPointF feedbackAt;
        QQuickItem* feedbackOn = nullptr;
        QVariant destination, containsValidDrag;
        drawLink(workspace.get(), sceneCentre(from), sceneCentre(tool), [&] {
            QQuickItem* feedback = findVisual(tool, QStringLiteral("linkDropFeedback"));
            feedbackShown = feedback && feedback->isVisible();
            destination = toolItem->property("destination");
            containsValidDrag = toolItem->property("containsValidDrag");
            if (feedback) {
                feedbackAt = feedback->mapToScene(QPointF(feedback->width() / 2, feedback->height() / 2));
                feedbackOn = feedback->parentItem();
            }
            const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
            if (!keep.isEmpty() && i == 1)
                workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("workspace-link-over-end.png")));
        });
        EXPECT_TRUE(feedbackShown) << "no drop feedback while the link is over the tool";
        const QPointF ioAt = tool->mapToScene(controllers.at(i)->instance()->getPaintPositionOfTriggerOrIO(io));
        EXPECT_LT((feedbackAt - ioAt).manhattanLength(), 2) << "the feedback is not on the IO";
        if (c.tells) {
            EXPECT_EQ(destination.value<QQuickItem*>(), feedbackOn) << "the destination is not the ringed point";
            EXPECT_EQ(feedbackOn ? feedbackOn->property("io").value<QObject*>() : nullptr, io);
            EXPECT_TRUE(containsValidDrag.toBool());
            EXPECT_FALSE(toolItem->property("containsValidDrag").toBool()) << "still held once let go";
        }
        ASSERT_EQ(view->links().size(), i + 1) << "no link made by a drop on the tool's body";
        SystemViewLink* made = view->links().last();
        EXPECT_TRUE(made->sourceIO() == io || made->destinationIO() == io) << "the link ends on another IO";
        EXPECT_EQ(UndoRedo::instance()->count(), i + 1);
    }
    // The tools' trigger ports take links drawn with the mouse too: from START's to END's.
    QQuickItem* startTrigger = findVisual(findVisual(workspace->contentItem(), QStringLiteral("instance_start")), QStringLiteral("trigger_out"));
    QQuickItem* endTrigger = findVisual(findVisual(workspace->contentItem(), QStringLiteral("instance_end")), QStringLiteral("trigger_in"));
    ASSERT_TRUE(startTrigger && endTrigger) << "the start and end tools' trigger ports have no connection points";
    drawLink(workspace.get(), sceneCentre(startTrigger), sceneCentre(endTrigger));
    ASSERT_EQ(view->links().size(), qsizetype(std::size(cases)) + 1);
    EXPECT_EQ(view->links().last()->sourceIO(), controllers.at(0)->triggerOut());
    EXPECT_EQ(view->links().last()->destinationIO(), controllers.at(1)->triggerIn());
    // The tools drawn on the view's background show their body only while hovered (or selected).
    const auto background = [&](const char* tool) {
        QQuickItem* body = findVisual(findVisual(workspace->contentItem(), QStringLiteral("instance_") + QLatin1String(tool)),
                                      QStringLiteral("toolBackground"));
        return body && body->isVisible();
    };
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return background("end"); }, 1000)) << "the hovered END shows no body";
    EXPECT_FALSE(background("start"));
    QTest::qWait(100);
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("workspace-links-dropped-on-bodies.png")));
    auto* note = qobject_cast<TextController*>(controllers.at(3));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().isEmpty()) << "the note took the link for a file";
}

namespace {

// Whether the item is (derives from) the QML type of that name.
bool isOfQmlType(QQuickItem* item, const char* type)
{
    for (const QMetaObject* meta = item ? item->metaObject() : nullptr; meta; meta = meta->superClass()) {
        const QByteArray name(meta->className());
        if (name == type || name.startsWith(QByteArray(type) + "_QML"))
            return true;
    }
    return false;
}

// The items under root (root included) with that object name.
QList<QQuickItem*> findAllVisual(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    if (root && root->objectName() == name)
        found << root;
    for (QQuickItem* child : root ? root->childItems() : QList<QQuickItem*>())
        found += findAllVisual(child, name);
    return found;
}

} // namespace

namespace {
// Whether a pixel within `radius` of `centre` has (nearly) the colour.
bool showsColourAround(const QImage& image, QPoint centre, const QColor& colour, int radius)
{
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y) {
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 30)
                return true;
        }
    }
    return false;
}
} // namespace

// Every tool on the workspace shows the root its plug-in author builds on (ToolInstanceViewItem,
// with its bracket frame; BasicToolInstanceViewItem for the note and the event) and holds its own
// connection points, one per IO (the frame makes none beside them; the script shows none), each
// drawing its port where the tool paints it: a link
// drawn with the mouse onto each of them, or out of it, joins that IO.
TEST_F(ItemsTest, EachToolHoldsTheConnectionPointsOfItsIOs)
{
    ProbeController* probeController = probe(IOValueType::STRING);
    ASSERT_TRUE(probeController);
    probeController->instance()->setname(QStringLiteral("probe"));
    probeController->instance()->setposition(20, 260);
    using IOOf = std::function<SystemViewBaseIO*(SystemViewToolInstanceController*)>;
    const auto input = [](const char* name) -> IOOf {
        return [name](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->getInput(QLatin1String(name)); };
    };
    const auto output = [](const char* name) -> IOOf {
        return [name](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->getOutput(QLatin1String(name), false); };
    };
    const IOOf triggerIn = [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->triggerIn(); };
    const IOOf triggerOut = [](SystemViewToolInstanceController* c) -> SystemViewBaseIO* { return c->triggerOut(); };
    struct Port
    {
        const char* point; // its connection point's object name
        IOOf io;
    };
    const struct Case
    {
        const char* name;
        ArbeloSystemViewToolPlugin* plugin;
        QPointF position;
        const char* root;
        std::vector<Port> ports;
    } cases[] = {
        {"timer", itemPlugin<TimerPlugin>(), {200, 20}, "ToolInstanceViewItem",
         {{"io_start_in", input("start")}, {"io_stop_in", input("stop")}, {"io_duration_in", input("duration")},
          {"io_repeat_in", input("repeat")}, {"io_output_out", output("output")}}},
        {"counter", itemPlugin<CounterPlugin>(), {500, 20}, "ToolInstanceViewItem",
         {{"io_input_in", input("input")}, {"io_reset_in", input("reset")}, {"io_total_in", input("total")},
          {"io_output_out", output("output")}}},
        {"branch", itemPlugin<BranchPlugin>(), {700, 20}, "ToolInstanceViewItem",
         {{"io_spreading_in", input("spreading")}, {"io_branch_in", input("branch")}, {"io_branch_1_out", output("branch_1")}}},
        {"observer", itemPlugin<ObserverPlugin>(), {200, 190}, "ToolInstanceViewItem", {{"io_wildcard_in", input("wildcard")}}},
        {"event", itemPlugin<EventToolPlugin>(), {500, 200}, "BasicToolInstanceViewItem",
         {{"io_trigger_in", input("trigger")}, {"io_finished_out", output("finished")}}},
        {"start", itemPlugin<StartSimuPlugin>(), {200, 330}, "ToolInstanceViewItem", {{"trigger_out", triggerOut}}},
        {"end", itemPlugin<EndSimuPlugin>(), {330, 330}, "ToolInstanceViewItem", {{"trigger_in", triggerIn}}},
        {"note", itemPlugin<TextPlugin>(), {880, 300}, "BasicToolInstanceViewItem", {{"io_text_in", input("text")}}},
        {"script", itemPlugin<OmbPlugin>(), {860, 150}, "ToolInstanceViewItem", {}},
#ifdef HAS_SPEAKERPLUG
        {"speaker", itemPlugin<SpeakerPlugin>(), {740, 200}, "ToolInstanceViewItem", {{"io_audio_in", input("audio")}}},
#endif
#ifdef HAS_MICROPHONEPLUG
        {"microphone", itemPlugin<MicrophonePlugin>(), {740, 330}, "ToolInstanceViewItem", {{"io_voice_out", output("voice")}}},
#endif
    };
    QList<SystemViewToolInstanceController*> controllers;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = placeAndShow(cases, controllers, engine, 0.8, QPointF(560, 310));
    ASSERT_TRUE(workspace);
    const auto instanceItem = [&](const char* name) {
        return findVisual(workspace->contentItem(), QStringLiteral("instance_") + QLatin1String(name));
    };
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        for (const Case& c : cases) {
            QQuickItem* container = findVisual(instanceItem(c.name), QStringLiteral("instanceView"));
            if (!container || !container->property("item").value<QQuickItem*>())
                return false;
        }
        return findVisual(instanceItem("probe"), QStringLiteral("io_out_out")) != nullptr;
    }, 5000)) << "the tools are shown";
    QTest::qWait(100);
    const QImage shown = workspace->grabWindow();
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        shown.save(QDir(keep).filePath(QStringLiteral("workspace-tools-and-their-ports.png")));
    EXPECT_GT(colours(shown), 8);

    QQuickItem* probeItem = instanceItem("probe");
    qsizetype links = 0;
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        QQuickItem* tool = instanceItem(c.name);
        QQuickItem* toolItem = findVisual(tool, QStringLiteral("instanceView"))->property("item").value<QQuickItem*>();
        EXPECT_TRUE(isOfQmlType(toolItem, c.root)) << toolItem->metaObject()->className();
        EXPECT_EQ(isOfQmlType(toolItem, "ToolInstanceViewItem"), qstrcmp(c.root, "ToolInstanceViewItem") == 0);
        if (qstrcmp(c.root, "ToolInstanceViewItem") == 0) {
            QQuickItem* frame = toolItem->property("background").value<QQuickItem*>();
            EXPECT_TRUE(frame && isOfQmlType(frame, "BracketFrame")) << "no bracket frame";
        }
        // The frame of the instance holds no connection points beside the item's own.
        for (QQuickItem* column : findAllVisual(tool, QStringLiteral("toolIOs")))
            EXPECT_TRUE(toolItem->isAncestorOf(column)) << "the frame made an IO column for the tool";
        if (c.ports.empty())
            EXPECT_TRUE(findAllVisual(tool, QStringLiteral("io_run_in")).isEmpty()) << "the script shows a connection point";
        for (const Port& port : c.ports) {
            SCOPED_TRACE(port.point);
            SystemViewBaseIO* io = port.io(controllers.at(i));
            ASSERT_TRUE(io);
            const QList<QQuickItem*> points = findAllVisual(tool, QLatin1String(port.point));
            ASSERT_EQ(points.size(), 1) << "one connection point for the IO";
            QQuickItem* point = points.first();
            EXPECT_TRUE(toolItem->isAncestorOf(point)) << "the tool's item does not hold its connection point";
            EXPECT_EQ(point->property("io").value<QObject*>(), io);
            EXPECT_TRUE(isOfQmlType(point, io->isTrigger() ? "ShadowedTriggerConnectionPoint" : "IOConnectionPoint"))
                << point->metaObject()->className();
            const QPointF at = tool->mapToScene(controllers.at(i)->instance()->getPaintPositionOfTriggerOrIO(io));
            EXPECT_LT((point->mapToScene(QPointF(point->width() / 2, point->height() / 2)) - at).manhattanLength(), 1)
                << "not where the tool paints the port";
            // The port itself is drawn there: a dot in its value type's colour, or for an unlinked
            // trigger the grey outline of its diamond (looked for at its top corner, above the
            // tool's bar); the note shows its input only while hovered or linked.
            if (point->isVisible()) {
                // (the window as it is now: a branch's ports take the colour of the value its
                // spreading input was linked to a moment ago)
                const QImage shown = workspace->grabWindow();
                const QColor expected = io->isTrigger() ? QColor(0x78, 0x7d, 0x86) : point->property("pointColor").value<QColor>();
                const bool drawn = io->isTrigger() ? showsColourAround(shown, sceneCentre(point) - QPoint(0, 6), expected, 1)
                                                   : showsColourAround(shown, sceneCentre(point), expected, 2);
                EXPECT_TRUE(drawn) << "no port drawn in " << qPrintable(expected.name());
            }
            // Drawn onto an input, out of an output, with the probe at the other end.
            const bool isInput = io->isInput();
            QQuickItem* probePoint = findVisual(probeItem, isInput ? QStringLiteral("io_out_out")
                                                           : io->isTrigger() ? QStringLiteral("trigger_in") : QStringLiteral("io_in_in"));
            ASSERT_TRUE(probePoint);
            if (isInput)
                drawLink(workspace.get(), sceneCentre(probePoint), sceneCentre(point));
            else
                drawLink(workspace.get(), sceneCentre(point), sceneCentre(probePoint));
            ASSERT_EQ(view->links().size(), ++links) << "no link made with the connection point";
            SystemViewLink* made = view->links().last();
            EXPECT_EQ(isInput ? made->destinationIO() : made->sourceIO(), io) << "the link joins another IO";
        }
    }
    EXPECT_EQ(UndoRedo::instance()->count(), links) << "one undo step per link";
    QTest::qWait(100);
    if (!keep.isEmpty())
        workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("workspace-tools-linked-on-their-ports.png")));
}

// Tools in the system view's workspace: a link is drawn from a tool's output connection point to
// another tool's input by dragging, as between agents, and the value then flows over it.
TEST_F(ItemsTest, LinkDraggedBetweenToolsInTheWorkspace)
{
    SystemViewToolInstance* sourceInstance = nullptr;
    SystemViewToolInstance* observerInstance = nullptr;
    ProbeController* source = probe(IOValueType::STRING);
    ASSERT_TRUE(source);
    sourceInstance = source->instance();
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &observerInstance);
    ASSERT_TRUE(observer);
    sourceInstance->setposition(100, 120);
    observerInstance->setposition(480, 120);
    UndoRedo::instance()->clear();

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* out = nullptr;
    QQuickItem* in = nullptr;
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        // (names unique to each tool: the probe's output, the observer's input)
        out = findVisual(workspace->contentItem(), QStringLiteral("io_out_out"));
        in = findVisual(workspace->contentItem(), QStringLiteral("io_wildcard_in"));
        return out && in;
    }, 5000)) << "both tools show their connection points";
    ASSERT_TRUE(out && in);
    drawLink(workspace.get(), sceneCentre(out), sceneCentre(in));
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().first()->source(), sourceInstance);
    EXPECT_EQ(view->links().first()->destination(), observerInstance);
    EXPECT_EQ(UndoRedo::instance()->count(), 1) << "one undo step";
    // The observer shows its own item, which follows its controller.
    QQuickItem* valueText = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        valueText = findVisual(workspace->contentItem(), QStringLiteral("valueText"));
        return valueText != nullptr;
    }, 5000)) << "the observer's item is loaded in the workspace";
    // (the instance item that holds the value's text)
    QQuickItem* observerItem = valueText;
    while (observerItem && !observerItem->objectName().startsWith(QLatin1String("instance_")))
        observerItem = observerItem->parentItem();
    ASSERT_TRUE(observerItem);
    const QRect observerArea = observerItem->mapRectToScene(QRectF(0, 0, observerItem->width(), observerItem->height()))
                                   .toRect()
                                   .intersected(QRect(QPoint(0, 0), workspace->size()));
    ASSERT_TRUE(observerArea.width() > 100 && observerArea.height() > 40)
        << observerArea.width() << "x" << observerArea.height();
    QTest::qWait(100);
    const QImage linked = workspace->grabWindow().copy(observerArea);
    source->out->write(QStringLiteral("over the drawn link"));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        return observer->currentValue() && observer->currentValue()->property("value").toString() == QLatin1String("over the drawn link");
    }, 2000)) << "the value reaches the observer over the drawn link";
    QTest::qWait(100);
    const QImage image = workspace->grabWindow();
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        image.save(QDir(keep).filePath(QStringLiteral("workspace-link.png")));
    EXPECT_GT(colours(image), 4);
    EXPECT_EQ(valueText->property("text").toString(), QStringLiteral("over the drawn link"));
    ASSERT_FALSE(linked.isNull());
    EXPECT_NE(image.copy(observerArea), linked) << "the observer is drawn again with its value";
}

// The tools' palettes in the view as a person uses them: the observer's, opened by a double click
// below the branch's, stays inside the view when its HISTORY tab makes it taller, and each palette
// closes by the button at the right of its title.
TEST_F(ItemsTest, ToolPalettesInTheViewStayInsideAndCloseByTheirButton)
{
    SystemViewToolInstance* branchInstance = nullptr;
    SystemViewToolInstance* noteInstance = nullptr;
    SystemViewToolInstance* observerInstance = nullptr;
    ASSERT_TRUE(place<BranchController>(itemPlugin<BranchPlugin>(), {}, &branchInstance));
    ASSERT_TRUE(place<TextController>(itemPlugin<TextPlugin>(), {}, &noteInstance));
    ASSERT_TRUE(place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &observerInstance));
    branchInstance->setposition(40, 40);
    noteInstance->setposition(40, 200);
    observerInstance->setposition(40, 360);
    // (the names tell their items and palettes apart)
    branchInstance->setname(QStringLiteral("branch"));
    noteInstance->setname(QStringLiteral("note"));
    observerInstance->setname(QStringLiteral("observer"));
#ifdef HAS_MICROPHONEPLUG
    SystemViewToolInstance* microphoneInstance = nullptr;
    ASSERT_TRUE(place<SystemViewToolInstanceController>(itemPlugin<MicrophonePlugin>(), {}, &microphoneInstance));
    microphoneInstance->setposition(340, 40);
    microphoneInstance->setname(QStringLiteral("microphone"));
#endif
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* root = workspace->contentItem();
    QQuickItem* observerItem = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        observerItem = findVisual(root, QStringLiteral("instance_") + observerInstance->name());
        return observerItem && observerItem->isVisible();
    }, 5000));
    SystemViewManager::instance()->openPalette(branchInstance);
    SystemViewManager::instance()->openPalette(noteInstance);
    QTest::mouseDClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(observerItem) + QPoint(0, 20));
    const auto paletteOf = [&](SystemViewToolInstance* instance) {
        return findVisual(root, QStringLiteral("palette_") + instance->name());
    };
    QQuickItem* observerPalette = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        observerPalette = paletteOf(observerInstance);
        return observerPalette && observerPalette->property("placed").toBool();
    }, 3000)) << "a double click opens the observer's palette";
    QQuickItem* layer = findVisual(root, QStringLiteral("paletteLayer"));
    ASSERT_TRUE(layer);
    const auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
    const QRectF inLayer = box(layer).adjusted(-1, -1, 1, 1);
    const double configHeight = observerPalette->height();
    QTest::qWait(100);
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    const auto shot = [&](const char* name) {
        const QImage image = workspace->grabWindow();
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(QString::fromLatin1(name)));
        return image;
    };
    EXPECT_GT(colours(shot("palettes-observer-config.png")), 6);

    QQuickItem* historyTab = observerPalette->findChild<QQuickItem*>(QStringLiteral("historyTab"));
    ASSERT_TRUE(historyTab);
    QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(historyTab));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return observerPalette->height() > configHeight + 100; }, 2000))
        << "the history makes the palette taller";
    QTest::qWait(100);
    EXPECT_GT(colours(shot("palettes-observer-history.png")), 6);
    EXPECT_TRUE(inLayer.contains(box(observerPalette))) << "the observer's palette ends inside the view";
    QQuickItem* clear = PluginWindowTest::find(observerPalette, QStringLiteral("clearButton"));
    ASSERT_TRUE(clear && clear->isVisible());
    EXPECT_TRUE(inLayer.contains(box(clear))) << "its history's buttons are in the view";

    struct Case { const char* tool; SystemViewToolInstance* instance; };
    QList<Case> palettes = {Case{"observer", observerInstance}, Case{"branch", branchInstance}, Case{"text", noteInstance}};
#ifdef HAS_MICROPHONEPLUG
    SystemViewManager::instance()->openPalette(microphoneInstance);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        QQuickItem* palette = paletteOf(microphoneInstance);
        return palette && palette->property("placed").toBool();
    }, 3000)) << "the microphone's palette opens";
    palettes.append(Case{"microphone", microphoneInstance});
#endif
    for (const Case& c : std::as_const(palettes)) {
        QQuickItem* palette = paletteOf(c.instance);
        ASSERT_TRUE(palette) << c.tool;
        QQuickItem* close = PluginWindowTest::find(palette, QStringLiteral("closeButton"));
        ASSERT_TRUE(close && close->isVisible()) << c.tool << "'s palette has a close button";
        QQuickItem* titleText = PluginWindowTest::find(palette, QStringLiteral("title"));
        ASSERT_TRUE(titleText) << c.tool;
        const QRectF title = box(titleText);
        EXPECT_TRUE(box(palette).contains(box(close)) && !title.intersects(box(close))) << c.tool;
        // The palette frame of a tool: the tool's name in "Asap Condensed" 18 bold over a header
        // of 44, the palette's content below it.
        QQuickItem* frame = titleText->parentItem();
        EXPECT_TRUE(isOfQmlType(frame, "ToolInstancePalette")) << c.tool << ": " << frame->metaObject()->className();
        EXPECT_EQ(titleText->property("text").toString(), c.instance->toolName()) << c.tool;
        const QFont font = titleText->property("font").value<QFont>();
        EXPECT_EQ(font.family(), QStringLiteral("Asap Condensed")) << c.tool;
        EXPECT_EQ(font.pixelSize(), 18) << c.tool;
        EXPECT_TRUE(font.bold()) << c.tool;
        EXPECT_EQ(frame->property("headerHeight").toInt(), 44) << c.tool;
        QQuickItem* content = frame->property("contentArea").value<QQuickItem*>();
        ASSERT_TRUE(content) << c.tool;
        EXPECT_DOUBLE_EQ(content->y(), 44) << c.tool;
        EXPECT_FALSE(content->childItems().isEmpty()) << c.tool << "'s palette holds its content elsewhere";
        QTest::mouseMove(workspace.get(), sceneCentre(close));
        QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(close));
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] { return !SystemViewManager::instance()->palettes().contains(c.instance) && !paletteOf(c.instance); }, 2000))
            << c.tool << "'s palette closes by its button";
    }
    EXPECT_TRUE(SystemViewManager::instance()->palettes().isEmpty());
}

// A double click on the observer's value (its read-only text area) opens its palette, as on the
// rest of the observer, and selects no word of the value; a drag across the value still selects
// its text.
TEST_F(ItemsTest, ADoubleClickOnTheObserversValueOpensItsPalette)
{
    ProbeController* source = probe(IOValueType::STRING);
    ASSERT_TRUE(source);
    source->instance()->setposition(40, 60);
    SystemViewToolInstance* observerInstance = nullptr;
    auto* observer = place<ObserverController>(itemPlugin<ObserverPlugin>(), {}, &observerInstance);
    ASSERT_TRUE(observer);
    observerInstance->setposition(360, 60);
    observerInstance->setname(QStringLiteral("observer"));
    link(source, source->out, observer, observer->input());
    source->out->write(QStringLiteral("several words of a value"));
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* valueText = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        valueText = findVisual(workspace->contentItem(), QStringLiteral("valueText"));
        return valueText && valueText->isVisible() && valueText->property("text").toString().startsWith(QLatin1String("several"));
    }, 5000)) << "the observer shows its value";
    auto* area = valueText->property("textArea").value<QQuickItem*>();
    ASSERT_TRUE(area);
    // On the second word of the value.
    const QPoint word = area->mapToScene(QPointF(area->property("leftPadding").toDouble() + 70, 10)).toPoint();
    QTest::mouseDClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, word);
    QQuickItem* palette = nullptr;
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        palette = findVisual(workspace->contentItem(), QStringLiteral("palette_observer"));
        return palette && palette->property("placed").toBool();
    }, 3000)) << "a double click on the value opens no palette";
    EXPECT_EQ(area->property("selectedText").toString(), QString()) << "it selected a word instead";
    QTest::qWait(100);
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("observer-value-double-clicked.png")));
    // A press dragged along the value selects it (for a part of it to be copied).
    const QPoint from = area->mapToScene(QPointF(area->property("leftPadding").toDouble() + 1, 10)).toPoint();
    QTest::mousePress(workspace.get(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(workspace.get(), from + QPoint(7 * i, 0), 10);
    QTest::mouseRelease(workspace.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(56, 0), 10);
    EXPECT_TRUE(area->property("selectedText").toString().startsWith(QLatin1String("sev")))
        << area->property("selectedText").toString().toStdString();
}

// An output dropped on the workspace gets an observer that starts at the drop point, linked to the
// output, in one undo step; the observer then shows the output's values. An input gets nothing
// while no writer tool is installed.
TEST_F(ItemsTest, AnObserverForAnOutputDroppedOnTheWorkspace)
{
    PluginManager* plugins = PluginManager::instance();
    plugins->initPlugins();
    plugins->loadPlugins();
    ASSERT_TRUE(plugins->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::OBSERVER));
    ProbeController* source = probe(IOValueType::INTEGER);
    ASSERT_TRUE(source);
    source->instance()->setposition(100, 120);
    UndoRedo::instance()->clear();

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    SystemViewManager* manager = SystemViewManager::instance();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return manager->sceneItem() != nullptr; }, 5000));

    const QList<SystemViewBaseInstance*> existing = view->rootInstance()->instances();
    manager->createToolFromIORelativeToItem(manager->sceneItem(), source->instance(), source->out, 500, 200);
    SystemViewToolInstance* observer = nullptr;
    for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
        if (!existing.contains(instance))
            observer = qobject_cast<SystemViewToolInstance*>(instance);
    ASSERT_TRUE(observer);
    const QString uuid = observer->uuid();
    EXPECT_EQ(observer->toolUuid(), ReservedAgentAndToolFamilies::OBSERVER);
    EXPECT_NEAR(observer->x(), 500, 1) << "starts at the point";
    EXPECT_NEAR(observer->y() + observer->height() / 2, 200, 1) << "centred on it";
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().first()->source(), source->instance());
    EXPECT_EQ(view->links().first()->destination(), observer);
    EXPECT_EQ(UndoRedo::instance()->count(), 1) << "one undo step";

    source->out->write(42);
    QQuickItem* valueText = nullptr;
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        valueText = findVisual(workspace->contentItem(), QStringLiteral("valueText"));
        return valueText && valueText->property("text").toString() == QLatin1String("42");
    }, 5000)) << "the observer shows the output's value";
    QTest::qWait(100);
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("workspace-observer-for-output.png")));

    UndoRedo::instance()->undo();
    EXPECT_TRUE(view->links().isEmpty());
    EXPECT_FALSE(view->getInstanceByUuid(uuid)) << "the tool and its link go together";
    const qsizetype instances = view->rootInstance()->instances().size();
    manager->createToolFromIORelativeToItem(manager->sceneItem(), source->instance(), source->in, 50, 50);
    EXPECT_EQ(view->rootInstance()->instances().size(), instances);
    EXPECT_EQ(UndoRedo::instance()->count(), 1) << "nothing made for an input without a writer tool";
    // (the plug-ins stay loaded, as in the editor: unloading them would take the built-in ones away
    // from the tests after this one)
}

// The note's input point shows while the note is hovered, stays while the pointer goes on to the
// point's outer half beyond the note's edge, and goes when the pointer leaves both.
TEST_F(ItemsTest, TextInputPointShowsWhileItOrTheNoteIsHovered)
{
    SystemViewToolInstance* instance = nullptr;
    ASSERT_TRUE(place<TextController>(itemPlugin<TextPlugin>(), {}, &instance));
    instance->setposition(200, 150);
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* point = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        QQuickItem* frame = ZkObjectAssociation::instance()->quickitemForObject(instance);
        point = frame ? findVisual(frame, QStringLiteral("io_text_in")) : nullptr;
        return point;
    }, 5000));
    QTest::mouseMove(workspace.get(), QPoint(5, 5));
    QTest::qWait(100);
    EXPECT_FALSE(point->isVisible()) << "neither hovered";
    // (the point is centred on the note's left edge)
    const QRectF shown = point->mapRectToScene(QRectF(0, 0, point->width(), point->height()));
    QTest::mouseMove(workspace.get(), QPointF(shown.right() + shown.width() / 2, shown.center().y()).toPoint());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return point->isVisible(); }, 2000)) << "the note hovered";
    QTest::mouseMove(workspace.get(), QPointF(shown.left() + shown.width() / 4, shown.center().y()).toPoint());
    QTest::qWait(100);
    EXPECT_TRUE(point->isVisible()) << "the point hovered beyond the note's edge";
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        workspace->grabWindow().save(QDir(keep).filePath(QStringLiteral("text-input-point-hovered.png")));
    QTest::mouseMove(workspace.get(), QPoint(5, 5));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !point->isVisible(); }, 2000)) << "neither hovered";
}

// The note styled from its palette as a person does it: text typed into the note and selected,
// then the palette's toggles, font size and colours pressed while the note keeps the focus; the
// result read from the note's saved text and its undo steps, and seen in the picture.
TEST_F(ItemsTest, TextPaletteStylesTheNote)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
    ASSERT_TRUE(note);
    showWithPalette(itemPlugin<TextPlugin>(), instance, 220, 150);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return note->documentHandler() && note->textArea(); }, 5000))
        << "the note shares its text area with the palette";
    QQuickItem* textEdit = note->textArea();
    EXPECT_GT(colours(grab(QStringLiteral("text-palette-empty"))), 8);

    click(child("noteText"));
    EXPECT_TRUE(textEdit->hasActiveFocus());
    keys(QStringLiteral("Hello note"));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(textEdit->property("selectedText").toString(), QStringLiteral("Hello note"));

    // Toggles and the size field act on the selection; the note keeps (or gets back) the focus.
    click(child("boldToggle"));
    click(child("italicToggle"));
    EXPECT_TRUE(textEdit->hasActiveFocus()) << "pressing a toggle leaves the focus in the note";
    QQuickItem* sizes = child("fontSizes");
    ASSERT_TRUE(sizes);
    auto* sizeField = sizes->property("textfield").value<QQuickItem*>();
    ASSERT_TRUE(sizeField);
    click(sizeField);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("3000"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(note->documentHandler()->property("fontSize").toInt(), 1000) << "a typed size is clamped to 6..1000";
    click(sizeField);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("24"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(textEdit->hasActiveFocus()) << "after a size the focus goes back to the note";
    click(child("alignCenter"));
    EXPECT_TRUE(note->documentHandler()->property("bold").toBool());
    EXPECT_TRUE(note->documentHandler()->property("italic").toBool());
    EXPECT_EQ(note->documentHandler()->property("fontSize").toInt(), 24);

    // Leaving the note (for the opacity field) commits text and styles: the edits of one note
    // merge into one undo step.
    click(child("opacityField"));
    EXPECT_FALSE(textEdit->hasActiveFocus());
    EXPECT_EQ(UndoRedo::instance()->count(), 1);
    const QString html = note->text();
    EXPECT_TRUE(html.contains(QStringLiteral("Hello note"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-style:italic"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("24p"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("align=\"center\""))) << html.toStdString();

    // A colour swatch of the palette's background or border bar.
    auto swatch = [&](const char* bar, int value) -> QQuickItem* {
        QQuickItem* row = child(bar);
        for (QQuickItem* item : row ? row->childItems() : QList<QQuickItem*>())
            if (item->objectName() == QStringLiteral("swatch%1").arg(value))
                return item;
        return nullptr;
    };
    // The note's own settings: each one undo step.
    const struct
    {
        const char* control;
        QString typed;
        std::function<bool()> holds;
    } edits[] = {
        {"opacityField", QStringLiteral("40"), [&] { return qFuzzyCompare(note->fillOpacity(), 0.4); }},
        {"fillColours", QString(), [&] { return note->fillColor() == SystemDocumentColor::Value(5); }},
        {"alignTop", QString(), [&] { return note->verticalAlignment() == Qt::AlignTop; }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.control);
        const int count = UndoRedo::instance()->count();
        QQuickItem* control = std::string(edit.control) == "fillColours" ? swatch("fillColours", 5) : child(edit.control);
        ASSERT_TRUE(control);
        click(control);
        if (!edit.typed.isEmpty()) {
            QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
            keys(edit.typed);
            QTest::keyClick(window.get(), Qt::Key_Return);
        }
        EXPECT_TRUE(edit.holds());
        EXPECT_EQ(UndoRedo::instance()->count(), count + 1);
    }
    // A border colour brings its size row; a size out of bounds is refused with the reason.
    click(swatch("borderColours", 7));
    EXPECT_EQ(note->borderColor(), SystemDocumentColor::Value(7));
    QQuickItem* borderField = child("borderField");
    ASSERT_TRUE(borderField && borderField->isVisible());
    const int width = note->borderWidth();
    click(borderField);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("40"));
    EXPECT_TRUE(borderField->property("errorState").toBool());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(note->borderWidth(), width);
    grab(QStringLiteral("text-palette-refused"));
    click(borderField);
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    keys(QStringLiteral("4"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(note->borderWidth(), 4);

    EXPECT_EQ(textEdit->property("verticalAlignment").toInt(), int(Qt::AlignTop)) << "the note shows its alignment";
    const QImage image = grab(QStringLiteral("text-palette"));
    EXPECT_GT(colours(image), 8);
    // The text drawn at the top of the note: its dark pixels in the upper third only.
    const QRect area = child("noteText")->mapRectToScene(QRectF(0, 0, child("noteText")->width(), child("noteText")->height())).toRect();
    auto darkPixels = [&](int from, int to) {
        int dark = 0;
        for (int y = area.top() + from; y < area.top() + to; ++y)
            for (int x = area.left(); x < area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 60;
        return dark;
    };
    EXPECT_GT(darkPixels(0, area.height() / 3), 20);
    EXPECT_EQ(darkPixels(area.height() / 3, area.height()), 0);
    UndoRedo::instance()->undo();
    EXPECT_EQ(note->borderWidth(), width);

    // NONE: the empty slot crossed by its red mark; chosen, it takes the border away (one undo step).
    QQuickItem* none = swatch("borderColours", -1);
    ASSERT_TRUE(none);
    const QPoint markCentre = none->mapToScene(QPointF(none->width() / 2, none->height() / 2)).toPoint();
    const QColor mark = grab(QStringLiteral("text-palette-none-mark")).pixelColor(markCentre);
    EXPECT_TRUE(mark.red() > 200 && mark.green() < 80 && mark.blue() < 80) << mark.name().toStdString();
    click(none);
    EXPECT_EQ(note->borderColor(), SystemDocumentColor::NONE);
    EXPECT_FALSE(child("borderField")->isVisible());
    UndoRedo::instance()->undo();
    EXPECT_EQ(note->borderColor(), SystemDocumentColor::Value(7));
    EXPECT_TRUE(swatch("borderColours", 7)->property("checked").toBool()) << "the bar follows the undo";
    EXPECT_FALSE(none->property("checked").toBool());
}

namespace {

// Row `index` of a combo box's open popup list (null while not made).
QQuickItem* popupRow(QQuickItem* combo, int index)
{
    auto* popup = combo ? combo->property("popup").value<QObject*>() : nullptr;
    auto* list = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    QQuickItem* row = nullptr;
    if (list)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
}

bool popupOpened(QQuickItem* combo)
{
    auto* popup = combo ? combo->property("popup").value<QObject*>() : nullptr;
    return popup && popup->property("opened").toBool();
}

} // namespace

QString ItemsTest::pickFromList(QQuickItem* combo, const std::function<bool(const QString&)>& wanted,
                                const QString& picture, QQuickItem* focused)
{
    click(combo->property("indicator").value<QQuickItem*>());
    QQuickItem* row = nullptr;
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        for (int index = 0; popupOpened(combo) && popupRow(combo, index); ++index)
            if (wanted(popupRow(combo, index)->property("text").toString()))
                return (row = popupRow(combo, index)) != nullptr;
        return false;
    }, 2000)) << "the list shows the row";
    if (!row)
        return QString();
    const QString text = row->property("text").toString();
    grab(picture);
    click(row);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return !combo->property("popup").value<QObject*>()->property("visible").toBool(); }, 2000));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return focused->hasActiveFocus(); }, 1000)) << "the focus is back";
    return text;
}

// The note's fonts chosen from the palette's lists as a person does it: the family list opened
// with the mouse and a row clicked, a family searched by its first letters and chosen with the
// arrow keys, a family typed then Enter (an unknown one changes nothing); a style and a size
// picked from their lists with the mouse. Each choice styles the selected text (read from the
// saved note) and gives the focus back to the note.
TEST_F(ItemsTest, TextPaletteChoosesFonts)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
    ASSERT_TRUE(note);
    showWithPalette(itemPlugin<TextPlugin>(), instance, 220, 150);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return note->documentHandler() && note->textArea(); }, 5000));
    QQuickItem* textEdit = note->textArea();
    QObject* handler = note->documentHandler();
    click(child("noteText"));
    keys(QStringLiteral("Fonts"));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    const auto family = [&] { return handler->property("fontFamily").toString().toStdString(); };
    const auto pick = [&](QQuickItem* combo, const std::function<bool(const QString&)>& wanted, const QString& picture) {
        return pickFromList(combo, wanted, picture, textEdit);
    };

    QQuickItem* families = child("fontFamilies");
    ASSERT_TRUE(families);
    const int allFamilies = families->property("count").toInt();
    const QString second = pick(families, [](const QString& text) { return text.startsWith(QLatin1String("Asap ")); },
                                QStringLiteral("text-palette-families"));
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(family(), second.toStdString());

    const struct
    {
        const char* typed;
        int downs;
        const char* family; // (empty: the row the arrows reached)
    } searches[] = {{"dejavu s", 2, ""}, {"dejavu ser", 0, "DejaVu Serif"}, {"nofont", 0, "DejaVu Serif"}};
    auto* familyField = families->property("textfield").value<QQuickItem*>();
    for (const auto& search : searches) {
        SCOPED_TRACE(search.typed);
        click(familyField);
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        keys(QString::fromLatin1(search.typed));
        for (int k = 0; k < search.downs; ++k)
            QTest::keyClick(window.get(), Qt::Key_Down);
        std::string expected = search.family;
        if (expected.empty()) {
            QQuickItem* reached = popupRow(families, families->property("highlightedIndex").toInt());
            ASSERT_TRUE(reached);
            expected = reached->property("text").toString().toStdString();
            EXPECT_EQ(expected.rfind("DejaVu S", 0), 0u) << expected;
            grab(QStringLiteral("text-palette-family-search"));
        }
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(family(), expected);
        EXPECT_FALSE(handler->property("italic").toBool()) << "the upright text stays upright";
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return textEdit->hasActiveFocus(); }, 1000));
        EXPECT_EQ(textEdit->property("selectedText").toString().toStdString(), "Fonts") << "the selection is kept";
        EXPECT_EQ(families->property("count").toInt(), allFamilies) << "the search ends with the choice";
        EXPECT_EQ(familyField->property("text").toString().toStdString(), expected) << "the chooser shows the note's family";
    }

    const QString bold = pick(child("fontStyles"), [](const QString& text) { return text == QLatin1String("Bold"); },
                              QStringLiteral("text-palette-styles"));
    EXPECT_EQ(bold, QStringLiteral("Bold"));
    EXPECT_EQ(handler->property("fontStyle").toString(), QStringLiteral("Bold"));
    EXPECT_EQ(pick(child("fontSizes"), [](const QString& text) { return text == QLatin1String("9"); },
                   QStringLiteral("text-palette-sizes")),
              QStringLiteral("9"));
    EXPECT_EQ(handler->property("fontSize").toInt(), 9);

    click(child("opacityField"));
    const QString html = note->text();
    EXPECT_TRUE(html.contains(QStringLiteral("DejaVu Serif"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:9px"))) << html.toStdString();
    EXPECT_EQ(UndoRedo::instance()->count(), 1) << "the note's edits are one step";
}

// A size chosen on an empty line (the empty note's, or a new paragraph after some text): the palette
// goes on showing the family and style in effect there, the note's own (not the application's
// default font), beside the chosen size; what is typed next has that size in that family.
TEST_F(ItemsTest, AnEmptyLineShowsTheFontInEffectAfterASizeIsChosen)
{
    const struct
    {
        const char* name;
        const char* before; // typed before the new paragraph (none: the empty note)
        const char* size;
    } lines[] = {{"empty note", "", "20"}, {"new paragraph", "First", "36"}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        SystemViewToolInstance* instance = nullptr;
        auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
        ASSERT_TRUE(note);
        showWithPalette(itemPlugin<TextPlugin>(), instance, 220, 150);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return note->documentHandler() && note->textArea(); }, 5000));
        QQuickItem* textEdit = note->textArea();
        const QString family = textEdit->property("font").value<QFont>().family();
        ASSERT_FALSE(family.isEmpty());
        click(child("noteText"));
        if (*line.before) {
            keys(QString::fromLatin1(line.before));
            QTest::keyClick(window.get(), Qt::Key_Return);
        }
        auto* sizeField = child("fontSizes")->property("textfield").value<QQuickItem*>();
        ASSERT_TRUE(sizeField);
        click(sizeField);
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        keys(QString::fromLatin1(line.size));
        QTest::keyClick(window.get(), Qt::Key_Return);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return textEdit->hasActiveFocus(); }, 1000));
        auto* familyField = child("fontFamilies")->property("textfield").value<QQuickItem*>();
        QQuickItem* styles = child("fontStyles");
        ASSERT_TRUE(familyField && styles);
        grab(QStringLiteral("text-empty-line-size-%1").arg(QString::fromLatin1(line.size)));
        EXPECT_EQ(familyField->property("text").toString(), family) << "the family field shows the note's family";
        const QString style = styles->property("displayText").toString();
        EXPECT_TRUE(QFontDatabase::styles(family).contains(style)) << style.toStdString() << " is not a style of the note's family";
        EXPECT_EQ(sizeField->property("text").toString(), QString::fromLatin1(line.size));
        EXPECT_EQ(note->documentHandler()->property("fontFamily").toString(), family);

        keys(QStringLiteral("Big"));
        click(child("opacityField")); // leaving the note commits its text
        // The typed line drawn at that size: its letters' rows (dark on the note's light fill).
        const QImage image = grab(QStringLiteral("text-empty-line-typed-%1").arg(QString::fromLatin1(line.size)));
        QQuickItem* container = child("itemContainer");
        const QRect area = container->mapRectToScene(QRectF(0, 0, container->width(), container->height())).toRect().adjusted(6, 6, -6, -6);
        int top = -1, bottom = -1;
        for (int y = area.top(); y < area.bottom(); ++y)
            for (int x = area.left(); x < area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        const int size = QString::fromLatin1(line.size).toInt();
        EXPECT_GT(bottom - top + 1, size * 6 / 10) << "the typed letters are not drawn at the chosen size";
        QTextDocument written;
        written.setHtml(note->text());
        const QTextBlock typed = written.lastBlock();
        ASSERT_EQ(typed.text(), QStringLiteral("Big"));
        const QFont typedFont = typed.begin().fragment().charFormat().font().resolve(written.defaultFont());
        EXPECT_EQ(typedFont.pixelSize(), QString::fromLatin1(line.size).toInt());
        EXPECT_EQ(typedFont.family(), family) << note->text().toStdString();
        window.reset();
        UndoRedo::instance()->clear();
    }
}

// Centred text copied from a note and pasted (into another note, or into the same one) keeps its
// alignment where its paragraphs stand whole: in an empty note, on a new line, over the whole text;
// a word pasted inside a line takes that line's alignment. Read in the saved notes and in the
// picture (centred lines leave as much room on their left as on their right).
TEST_F(ItemsTest, CentredTextPastedIntoANoteStaysCentred)
{
    const QString centred = QStringLiteral("<p align=\"center\">Centred one</p><p align=\"center\">Centred line two</p>");
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(window.get(), key, modifiers);
    };
    const struct
    {
        const char* name;
        QString target; // the other note's text (the pastes into the source itself leave it alone)
        std::function<void()> copy; // in the source, which has the focus
        bool intoSource;
        std::function<void()> beforePaste; // in the note pasted into, which has the focus
        QStringList lines;
        QList<Qt::Alignment> alignments;
    } pastes[] = {
        {"into an empty note", QString(), [&] { press(Qt::Key_A, Qt::ControlModifier); }, false, [] {},
         {QStringLiteral("Centred one"), QStringLiteral("Centred line two")}, {Qt::AlignHCenter, Qt::AlignHCenter}},
        {"one line into a note of left-aligned text, on a new line", QStringLiteral("<p>Left</p>"),
         [&] { press(Qt::Key_Home, Qt::ControlModifier); press(Qt::Key_End, Qt::ShiftModifier); }, false,
         [&] { press(Qt::Key_End, Qt::ControlModifier); press(Qt::Key_Return); },
         {QStringLiteral("Left"), QStringLiteral("Centred one")}, {Qt::AlignLeft, Qt::AlignHCenter}},
        {"into the note itself, on a new line", QString(), [&] { press(Qt::Key_A, Qt::ControlModifier); }, true,
         [&] { press(Qt::Key_End, Qt::ControlModifier); press(Qt::Key_Return); },
         {QStringLiteral("Centred one"), QStringLiteral("Centred line two"), QStringLiteral("Centred one"), QStringLiteral("Centred line two")},
         {Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter}},
        {"over the note's whole text", QString(), [&] { press(Qt::Key_A, Qt::ControlModifier); }, true, [] {},
         {QStringLiteral("Centred one"), QStringLiteral("Centred line two")}, {Qt::AlignHCenter, Qt::AlignHCenter}},
        {"a word inside a left-aligned line", QStringLiteral("<p>Left here</p>"),
         [&] { press(Qt::Key_Home, Qt::ControlModifier); press(Qt::Key_Right, Qt::ShiftModifier, 7); }, false,
         [&] { press(Qt::Key_Home, Qt::ControlModifier); press(Qt::Key_Right, Qt::NoModifier, 4); },
         {QStringLiteral("LeftCentred here")}, {Qt::AlignLeft}},
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.name);
        SystemViewToolInstance* sourceInstance = nullptr;
        SystemViewToolInstance* targetInstance = nullptr;
        auto* source = place<TextController>(itemPlugin<TextPlugin>(), {{TextController::TEXT_JSON_KEY_TEXT, centred}}, &sourceInstance);
        auto* target = place<TextController>(itemPlugin<TextPlugin>(), {{TextController::TEXT_JSON_KEY_TEXT, paste.target}},
                                             &targetInstance);
        ASSERT_TRUE(source && target);
        const QString url = itemPlugin<TextPlugin>()->systemViewItemUrl().toString();
        ASSERT_TRUE(folder.isValid());
        QFile qml(folder.filePath(QStringLiteral("TwoNotes.qml")));
        ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
        qml.write(QStringLiteral(R"(import QtQuick
import Arbelo.SystemView
Item {
    property var instance: null
    property var other: null
    width: 520; height: 220
    MouseArea { objectName: "workspace"; anchors.fill: parent; onPressed: forceActiveFocus() }
    InstanceViewContainer { objectName: "source"; x: 10; y: 10; width: 240; height: 200; instance: parent.instance; source: "%1" }
    InstanceViewContainer { objectName: "target"; x: 270; y: 10; width: 240; height: 200; instance: parent.other; source: "%1" }
})").arg(url).toUtf8());
        qml.close();
        window = PluginWindowTest::show(QUrl::fromLocalFile(qml.fileName()), sourceInstance,
                                        {{QStringLiteral("other"), QVariant::fromValue<QObject*>(targetInstance)}});
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return source->textArea() && target->textArea(); }, 5000));
        const auto noteText = [this](const char* container) {
            return PluginWindowTest::find(window->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(container)),
                                          QStringLiteral("noteText"));
        };
        click(noteText("source"));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return source->textArea()->hasActiveFocus(); }, 1000));
        paste.copy();
        press(Qt::Key_C, Qt::ControlModifier);
        ASSERT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
        TextController* pastedInto = paste.intoSource ? source : target;
        if (!paste.intoSource) {
            click(noteText("target"));
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return target->textArea()->hasActiveFocus(); }, 1000));
        }
        paste.beforePaste();
        press(Qt::Key_V, Qt::ControlModifier);
        // Leaving the note commits its text (a click below the notes, away from the target's input).
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(260, 216));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !pastedInto->textArea()->hasActiveFocus(); }, 1000));

        QTextDocument written;
        written.setHtml(pastedInto->text());
        QStringList lines;
        QList<Qt::Alignment> alignments;
        for (QTextBlock block = written.begin(); block.isValid(); block = block.next()) {
            lines.append(block.text());
            alignments.append(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        }
        EXPECT_EQ(lines, paste.lines) << pastedInto->text().toStdString();
        EXPECT_EQ(alignments, paste.alignments) << pastedInto->text().toStdString();

        // The letters' room on the left and on the right of the note pasted into.
        const QImage image = grab(QStringLiteral("text-paste-%1").arg(QString::fromLatin1(paste.name).replace(QLatin1Char(' '), QLatin1Char('-'))));
        QQuickItem* area = noteText(paste.intoSource ? "source" : "target");
        const QRect box = area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).toRect();
        int left = box.right(), right = box.left();
        for (int y = box.top(); y < box.bottom(); ++y)
            for (int x = box.left(); x < box.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right) << "no letters drawn";
        const int roomLeft = left - box.left();
        const int roomRight = box.right() - right;
        if (paste.alignments.contains(Qt::AlignLeft)) {
            EXPECT_LT(roomLeft, 10) << "a left-aligned line starts at the note's left";
        } else {
            EXPECT_GT(roomLeft, 20);
            EXPECT_LT(std::abs(roomLeft - roomRight), 12) << roomLeft << " left, " << roomRight << " right";
        }
        window.reset();
        UndoRedo::instance()->clear();
    }
}

// A note whose text carries a point size of its own (pasted, or read from a document) given a size
// from its palette's list: the note shows it, and keeps it once its document is saved and opened
// again (the palette then shows it too).
TEST_F(ItemsTest, ASizeChosenForANoteStaysOnceSavedAndOpenedAgain)
{
    SystemViewToolInstance* instance = nullptr;
    const QString pointSized = QStringLiteral("<p><span style=\"font-size:12pt\">Sized note</span></p>");
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {{TextController::TEXT_JSON_KEY_TEXT, pointSized}}, &instance);
    ASSERT_TRUE(note);
    // The height of the note's glyphs in its picture (right of the input's port, which a selected
    // note shows on its left edge).
    const auto glyphsHeight = [this](const QImage& image) {
        QQuickItem* container = child("itemContainer");
        const QRect area = container->mapRectToScene(QRectF(0, 0, container->width(), container->height())).toRect();
        const QRgb background = image.pixel(area.left() + 10, area.bottom() - 6);
        int top = -1, bottom = -1;
        for (int y = area.top() + 4; y < area.bottom() - 4; ++y)
            for (int x = area.left() + 10; x < area.right() - 4; ++x)
                if (qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 80) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    const auto showNote = [&](TextController* shown, SystemViewToolInstance* of) {
        showWithPalette(itemPlugin<TextPlugin>(), of, 260, 150);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shown->documentHandler() && shown->textArea(); }, 5000));
    };
    showNote(note, instance);
    const int before = glyphsHeight(grab(QStringLiteral("text-note-point-size")));

    click(child("noteText"));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(note->documentHandler()->property("fontSize").toInt(), 12) << "the text's own size, in points";
    const QString chosen = pickFromList(child("fontSizes"), [](const QString& text) { return text == QLatin1String("24"); },
                                        QStringLiteral("text-note-sizes"), note->textArea());
    ASSERT_EQ(chosen, QStringLiteral("24"));
    click(child("opacityField")); // leaving the note commits its text
    const int chosenHeight = glyphsHeight(grab(QStringLiteral("text-note-size-chosen")));
    EXPECT_GT(chosenHeight, before) << "the note shows the new size";

    // Saved, closed and opened again: the size is the one chosen.
    const QString file = folder.filePath(QStringLiteral("note.ombsystem"));
    QString error;
    ASSERT_TRUE(SystemDocumentFile::save(handler->document(), file, &error)) << error.toStdString();
    window.reset();
    handler->clearCurrentDocument();
    QList<JsonDocumentError> errors;
    document = SystemDocumentFile::load(file, errors);
    ASSERT_TRUE(document);
    handler->setdocument(document);
    view = document->currentSystemView();
    ASSERT_EQ(view->rootInstance()->instances().size(), 1);
    auto* reopened = qobject_cast<SystemViewToolInstance*>(view->rootInstance()->instances().constFirst());
    ASSERT_TRUE(reopened);
    auto* reopenedNote = qobject_cast<TextController*>(reopened->controller());
    ASSERT_TRUE(reopenedNote);
    EXPECT_TRUE(reopenedNote->text().contains(QStringLiteral("font-size:24px"))) << reopenedNote->text().toStdString();
    EXPECT_FALSE(reopenedNote->text().contains(QStringLiteral("12pt"))) << reopenedNote->text().toStdString();
    showNote(reopenedNote, reopened);
    EXPECT_NEAR(glyphsHeight(grab(QStringLiteral("text-note-size-reopened"))), chosenHeight, 1);
    click(child("noteText"));
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(reopenedNote->documentHandler()->property("fontSize").toInt(), 24);
    auto* sizeField = child("fontSizes")->property("textfield").value<QQuickItem*>();
    ASSERT_TRUE(sizeField);
    EXPECT_EQ(sizeField->property("text").toString(), QStringLiteral("24")) << "the palette shows the note's size";
}

// The text note as a person uses it: a click into an empty note selects it and opens its palette,
// the placeholder shows only then, Page Up / Page Down move the cursor, locking closes the palette
// and hides the placeholder; zoomed far out, a thin border stays at least one pixel on screen.
TEST_F(ItemsTest, TextNoteFocusSelectionLockAndZoom)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
    ASSERT_TRUE(note);
    SystemViewManager* manager = SystemViewManager::instance();
    QQuickItem* root = show(itemPlugin<TextPlugin>(), instance);
    QQuickItem* area = child("noteText");
    ASSERT_TRUE(area);
    auto* edit = area->property("textArea").value<QQuickItem*>();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(area->property("placeholderText").toString().isEmpty()) << "no placeholder on an unselected note";
    const QImage idle = grab(QStringLiteral("text-note-idle"));

    click(area);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return edit->hasActiveFocus(); }, 1000));
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance->selected(); }, 1000)) << "focus selects the note";
    EXPECT_TRUE(manager->palettes().contains(instance)) << "focus on an empty note opens its palette";
    EXPECT_EQ(area->property("placeholderText").toString(), QStringLiteral("Write a text"));
    auto* cursor = edit->findChild<QQuickItem*>(QStringLiteral("noteCursor"));
    ASSERT_TRUE(cursor) << "the note draws its own cursor";
    EXPECT_TRUE(QByteArray(cursor->metaObject()->className()).startsWith("CustomCursorDelegate"))
        << cursor->metaObject()->className();
    EXPECT_TRUE(cursor->isVisible());
    const QImage focused = grab(QStringLiteral("text-note-focused"));
    EXPECT_NE(focused, idle) << "selection frame and placeholder drawn";

    keys(QStringLiteral("one"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    keys(QStringLiteral("two"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    keys(QStringLiteral("six"));
    EXPECT_TRUE(cursor->isVisible()) << "shown at once while typing";
    const int end = edit->property("cursorPosition").toInt();
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(edit->property("cursorPosition").toInt(), 0);
    QTest::keyClick(window.get(), Qt::Key_PageDown);
    const int down = edit->property("cursorPosition").toInt();
    EXPECT_GT(down, 0);
    EXPECT_LE(down, end);
    grab(QStringLiteral("text-note-typed"));

    manager->lockInstance(instance);
    ASSERT_TRUE(instance->locked());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !manager->palettes().contains(instance); }, 1000))
        << "locking closes the palette";
    EXPECT_TRUE(area->property("placeholderText").toString().isEmpty());
    EXPECT_TRUE(edit->property("readOnly").toBool());
    manager->unlockInstance(instance);

    // A 1-px border at a quarter zoom is drawn 4 px wide, so one screen pixel.
    note->updateBorderColor(SystemDocumentColor::RED);
    QQuickItem* background = child("noteBackground");
    ASSERT_TRUE(background);
    auto* item = qobject_cast<BaseInstanceViewRootItem*>(root);
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(QQmlProperty::read(background, QStringLiteral("border.width")).toDouble(), 1.0);
    item->setzoom(0.25);
    EXPECT_DOUBLE_EQ(QQmlProperty::read(background, QStringLiteral("border.width")).toDouble(), 4.0);
    item->setzoom(2);
    EXPECT_DOUBLE_EQ(QQmlProperty::read(background, QStringLiteral("border.width")).toDouble(), 1.0);
    grab(QStringLiteral("text-note-border"));
}

// A note on the editor's workspace, near and far out: drawn with its text (not a plain block), and
// one click into it is enough to type there; the typed text is the note's once the click beside
// it ends the editing.
TEST_F(ItemsTest, ANoteOnTheWorkspaceTakesTypingAfterOneClickAtEveryZoom)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
    ASSERT_TRUE(note);
    instance->setposition(100, 80);
    UndoRedo::instance()->clear();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    struct Case
    {
        const char* name;
        double zoom;
        const char* typed;
    };
    QString written;
    for (const Case& c : {Case{"near", 1.0, "near"}, Case{"far out", 0.3, "far"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(zoomWorkspace(workspace.get(), c.zoom, QPointF(200, 170)));
        QQuickItem* area = nullptr;
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            area = findVisual(workspace->contentItem(), QStringLiteral("noteText"));
            return area && area->isVisible() && std::abs(area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).width()
                                                         - (200 - 24) * c.zoom) < 2;
        }, 5000)) << "the note's text area is not shown at this zoom";
        auto* edit = area->property("textArea").value<QQuickItem*>();
        ASSERT_TRUE(edit);
        QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(area));
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return edit->hasActiveFocus(); }, 2000)) << "one click did not focus the note";
        QTest::keyClick(workspace.get(), Qt::Key_End);
        for (const char* key = c.typed; *key; ++key)
            QTest::keyClick(workspace.get(), *key);
        written += QLatin1String(c.typed);
        QTest::qWait(200);
        const QImage image = workspace->grabWindow();
        const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(QStringLiteral("workspace-note-typed-%1.png").arg(QString::number(c.zoom))));
        // The note's light fill with darker letters on it (inside the edited text's frame).
        const QRect box = area->mapRectToScene(QRectF(0, 0, area->width(), area->height())).toRect().adjusted(3, 3, -3, -3);
        int light = 0, letters = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const int grey = qGray(image.pixel(x * image.devicePixelRatio(), y * image.devicePixelRatio()));
                light += grey > 200;
                letters += grey < 180;
            }
        EXPECT_GT(light, box.width() * box.height() / 2) << "the note is not drawn with its fill";
        EXPECT_GT(letters, 5) << "no letters drawn";
        // A click on the background beside the note ends the editing.
        QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, QPoint(workspace->width() - 20, workspace->height() - 20));
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            QTextDocument document;
            document.setHtml(note->text());
            return document.toPlainText().remove(QChar(0x200B)).trimmed() == written;
        }, 2000)) << note->text().toStdString();
    }
}


// A note's palette closes when the user leaves the note, however: a click on the empty view,
// another instance selected (another note, a class instance box), Escape; whether the note opened
// it as writing began in it (empty) or the user opened it with the note's palette button. Clicks
// where its background and border colours were then leave the note as it was (its colours, its
// picture) and reach what lies there. What was written stays written. While it is open, a click on
// the palette beside its controls is the palette's: the note stays selected, the palette open.
TEST_F(ItemsTest, ANotesPaletteClosesWhenTheUserLeavesTheNote)
{
    enum class Leave { EmptyView, OtherInstance, ClassInstance, Escape };
    const struct
    {
        const char* name;
        Leave leave;
        bool openedByTheUser;
    } cases[] = {
        {"a click on the empty view", Leave::EmptyView, false},
        {"another instance selected", Leave::OtherInstance, false},
        {"a class instance box selected", Leave::ClassInstance, false},
        {"Escape", Leave::Escape, false},
        {"opened with its button, then a click on the empty view", Leave::EmptyView, true},
        {"opened with its button, then a class instance box selected", Leave::ClassInstance, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SystemViewToolInstance* noteInstance = nullptr;
        SystemViewToolInstance* otherInstance = nullptr;
        auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &noteInstance);
        ASSERT_TRUE(note && place<TextController>(itemPlugin<TextPlugin>(), {{TextController::TEXT_JSON_KEY_TEXT, QStringLiteral("Other")}},
                                                  &otherInstance));
        noteInstance->setposition(60, 60);
        noteInstance->setname(QStringLiteral("note"));
        otherInstance->setposition(340, 60);
        otherInstance->setname(QStringLiteral("other"));
        Class* boxClass = handler->createClassWithRuvideviDefinition(
            QJsonDocument::fromJson(R"({"class":"Multi","inputs":[{"name":"in","type":"INTEGER"}]})").object());
        ASSERT_TRUE(boxClass);
        SystemViewClassInstance* box = view->getClassInstance(
            handler->createInstanceFromClass(view, nullptr, QPointF(340, 280), false, boxClass, SystemDocumentColor::GREY,
                                             SystemDocumentIcon::ICON_PACKAGE, QStringLiteral("box"), false));
        ASSERT_TRUE(box);
        SystemViewManager* manager = SystemViewManager::instance();
        QQmlEngine engine;
        std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
        ASSERT_TRUE(workspace);
        QQuickItem* root = workspace->contentItem();
        QQuickItem* area = nullptr;
        QQuickItem* other = nullptr;
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            QQuickItem* noteItem = findVisual(root, QStringLiteral("instance_note"));
            QQuickItem* otherItem = findVisual(root, QStringLiteral("instance_other"));
            area = noteItem ? findVisual(noteItem, QStringLiteral("noteText")) : nullptr;
            other = otherItem ? findVisual(otherItem, QStringLiteral("noteText")) : nullptr;
            return area && area->isVisible() && other && other->isVisible();
        }, 5000));
        auto* edit = area->property("textArea").value<QQuickItem*>();
        ASSERT_TRUE(edit);
        const auto shot = [&](const QString& name) {
            QTest::qWait(100);
            const QImage image = workspace->grabWindow();
            const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
            if (!keep.isEmpty())
                image.save(QDir(keep).filePath(name + QStringLiteral(".png")));
            return image;
        };
        const auto clickAt = [&](const QPoint& point) { QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, point); };
        const QString picture = QStringLiteral("text-palette-leave-%1").arg(int(c.leave) + (c.openedByTheUser ? 10 : 0));

        // The note as the view draws it while nobody uses it: its fill and its edge (no border).
        QQuickItem* noteItem = findVisual(root, QStringLiteral("instance_note"));
        ASSERT_TRUE(noteItem);
        const QRect noteBox = noteItem->mapRectToScene(QRectF(0, 0, noteItem->width(), noteItem->height())).toRect();
        const QImage idle = shot(picture + QStringLiteral("-idle"));
        if (c.openedByTheUser) {
            // A note with a text: one click in it (the cursor shows, no palette then: the note is
            // not empty), then its palette opened with the button over the selected note.
            note->updateText(QStringLiteral("<p>Kept</p>"));
            clickAt(sceneCentre(area));
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return edit->hasActiveFocus() && noteInstance->selected(); }, 2000));
            EXPECT_FALSE(manager->palettes().contains(noteInstance));
            QQuickItem* button = nullptr;
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
                button = findVisual(root, QStringLiteral("paletteButton"));
                return button && button->isVisible();
            }, 2000));
            QTest::mouseMove(workspace.get(), sceneCentre(button));
            clickAt(sceneCentre(button));
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return manager->palettes().contains(noteInstance); }, 2000));
        } else if (c.leave == Leave::ClassInstance) {
            // (into the class instance box's note with a double click, as a person starts writing)
            QTest::mouseDClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(area));
        } else {
            clickAt(sceneCentre(area));
        }
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return edit->hasActiveFocus(); }, 2000));
        QQuickItem* palette = nullptr;
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            palette = findVisual(root, QStringLiteral("palette_note"));
            return palette && palette->property("placed").toBool();
        }, 3000)) << "the note's palette is open while it is written into";
        if (!c.openedByTheUser) {
            QTest::keyClick(workspace.get(), Qt::Key_End, Qt::ControlModifier);
            for (const char* key = "Hello"; *key; ++key)
                QTest::keyClick(workspace.get(), *key);
        }
        const QPoint paletteTitle = palette->mapToScene(QPointF(palette->width() / 2, 20)).toPoint();
        const QColor paletteColour = shot(picture + QStringLiteral("-open")).pixelColor(paletteTitle);
        // Where the palette's yellow background and red border swatches are.
        const auto swatchAt = [&](const char* bar, int value) {
            QQuickItem* row = findVisual(palette, QString::fromLatin1(bar));
            for (QQuickItem* item : row ? row->childItems() : QList<QQuickItem*>())
                if (item->objectName() == QStringLiteral("swatch%1").arg(value) && item->width() > 0)
                    return sceneCentre(item);
            ADD_FAILURE() << "no swatch " << value << " in " << bar;
            return QPoint();
        };
        const QPoint yellowBackground = swatchAt("fillColours", int(SystemDocumentColor::YELLOW));
        const QPoint redBorder = swatchAt("borderColours", int(SystemDocumentColor::RED));
        const auto noteFill = note->fillColor();
        const auto noteBorder = note->borderColor();
        if (c.openedByTheUser) {
            // The other note laid under the palette, where those two colours are (at the view's
            // zoom, whatever it is).
            const auto otherShown = [&] {
                QQuickItem* item = findVisual(root, QStringLiteral("instance_other"));
                return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
            };
            const QRectF shown = otherShown();
            ASSERT_FALSE(shown.isEmpty());
            const double scale = shown.width() / otherInstance->width();
            const QRectF wanted = QRectF(yellowBackground, redBorder).normalized().adjusted(-20, -20, 20, 20);
            otherInstance->setsize(std::max(otherInstance->width(), wanted.width() / scale),
                                   std::max(otherInstance->height(), wanted.height() / scale));
            otherInstance->setposition(otherInstance->x() + (wanted.left() - shown.left()) / scale,
                                       otherInstance->y() + (wanted.top() - shown.top()) / scale);
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
                const QRectF under = otherShown();
                return under.contains(yellowBackground) && under.contains(redBorder);
            }, 2000)) << "the other note lies under the palette";
        }
        if (c.openedByTheUser && c.leave == Leave::EmptyView) {
            // A click on the palette beside its background colours (nothing of the palette's
            // there) is the palette's: the view beneath does not take it.
            QQuickItem* backgrounds = findVisual(palette, QStringLiteral("fillColours"));
            ASSERT_TRUE(backgrounds);
            const QPoint beside = backgrounds->mapToScene(QPointF(backgrounds->width() + 12, backgrounds->height() / 2)).toPoint();
            ASSERT_LT(beside.x(), int(palette->mapToScene(QPointF(palette->width() - 4, 0)).x()));
            clickAt(beside);
            QTest::qWait(100);
            EXPECT_TRUE(noteInstance->selected()) << "a click on the palette reached the view beneath it";
            EXPECT_TRUE(manager->palettes().contains(noteInstance));
        }

        switch (c.leave) {
        case Leave::EmptyView:
            clickAt(QPoint(workspace->width() / 3, workspace->height() - 30));
            break;
        case Leave::OtherInstance:
            // (the other note, clicked into)
            clickAt(sceneCentre(other));
            EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return otherInstance->selected() && !noteInstance->selected(); }, 2000));
            break;
        case Leave::ClassInstance: {
            QQuickItem* boxItem = findVisual(root, QStringLiteral("instance_box"));
            ASSERT_TRUE(boxItem);
            clickAt(sceneCentre(boxItem));
            EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return box->selected() && !noteInstance->selected(); }, 2000));
            break;
        }
        case Leave::Escape:
            QTest::keyClick(workspace.get(), Qt::Key_Escape);
            break;
        }
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !edit->hasActiveFocus(); }, 2000)) << "the note is left";
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            QTextDocument written;
            written.setHtml(note->text());
            return written.toPlainText().endsWith(c.openedByTheUser ? QStringLiteral("Kept") : QStringLiteral("Hello"));
        }, 2000)) << "what was written is the note's: " << note->text().toStdString();
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            return !manager->palettes().contains(noteInstance) && !findVisual(root, QStringLiteral("palette_note"));
        }, 2000)) << "the note's palette stays open";
        EXPECT_NE(shot(picture + QStringLiteral("-left")).pixelColor(paletteTitle), paletteColour) << "the palette is still drawn";
        // Clicks where its yellow background and its red border were.
        clickAt(yellowBackground);
        QTest::qWait(100);
        clickAt(redBorder);
        QTest::qWait(100);
        EXPECT_EQ(note->fillColor(), noteFill) << "a click where the palette was colours the note";
        EXPECT_EQ(note->borderColor(), noteBorder) << "a click where the palette was gives the note a border";
        if (c.openedByTheUser) {
            EXPECT_TRUE(otherInstance->selected() && !noteInstance->selected())
                << "the clicks where the palette was do not reach the note lying there";
        }
        // (away from the text: its fill inside the corner, its edge)
        const QImage after = shot(picture + QStringLiteral("-after"));
        for (const QPoint& point : {noteBox.topLeft() + QPoint(8, 8), QPoint(noteBox.left(), noteBox.center().y()),
                                    QPoint(noteBox.center().x(), noteBox.bottom())})
            EXPECT_EQ(after.pixelColor(point), idle.pixelColor(point))
                << "the note is drawn otherwise at " << point.x() << "," << point.y();
        if (c.leave == Leave::EmptyView && !c.openedByTheUser) {
            // Written into again once emptied: the palette opens again.
            note->updateText(QString());
            QTest::mouseDClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(area));
            EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
                return edit->hasActiveFocus() && manager->palettes().contains(noteInstance);
            }, 2000)) << "writing again into the empty note opens its palette again";
        }
        manager->closeAllPalettes();
        workspace.reset();
        manager->deleteInstance(noteInstance);
        manager->deleteInstance(otherInstance);
        manager->deleteInstance(box);
        UndoRedo::instance()->clear();
    }
}

// The tools on the workspace in both themes: every label a user reads on them (their inputs' names,
// the counter's count, the branch names, the observer's and the speaker's
// notes, a text note's text on its default fill, in the view and exported) keeps a contrast of
// 4.5 to 1 at least with what is under it, and the bars to their ports
// take the theme's colours of the ports' value types (a linked trigger's, the data type's).
TEST_F(ItemsTest, ToolLabelsReadInBothThemes)
{
    const struct Placed
    {
        ArbeloSystemViewToolPlugin* plugin;
        QJsonObject data;
        QPointF position;
    } tools[] = {
        {itemPlugin<TimerPlugin>(), {{"repeat", 5}, {"duration", 3000}}, {40, 40}},
        {itemPlugin<CounterPlugin>(), {{"total", 3}}, {340, 40}},
        {itemPlugin<BranchPlugin>(), {}, {520, 40}},
        {itemPlugin<ObserverPlugin>(), {}, {40, 220}},
#ifdef HAS_SPEAKERPLUG
        {itemPlugin<SpeakerPlugin>(), {}, {340, 220}},
#endif
#ifdef HAS_MICROPHONEPLUG
        {itemPlugin<MicrophonePlugin>(), {}, {460, 220}},
#endif
        {itemPlugin<TextPlugin>(), {{"text", "A note in the view"}}, {600, 220}},
        {itemPlugin<StartSimuPlugin>(), {}, {40, 360}},
        {itemPlugin<EndSimuPlugin>(), {}, {240, 360}},
        {itemPlugin<OmbPlugin>(), {}, {360, 410}},
        {itemPlugin<EventToolPlugin>(), {}, {660, 420}},
    };
    QList<SystemViewToolInstanceController*> controllers;
    for (const Placed& tool : tools) {
        SystemViewToolInstance* instance = nullptr;
        controllers << place<SystemViewToolInstanceController>(tool.plugin, tool.data, &instance);
        ASSERT_TRUE(controllers.last());
        instance->setposition(tool.position.x(), tool.position.y());
    }
    TextController* note = nullptr;
    for (SystemViewToolInstanceController* controller : controllers)
        note = note ? note : qobject_cast<TextController*>(controller);
    ASSERT_TRUE(note);
    auto* start = qobject_cast<StartSimuController*>(controllers.at(controllers.size() - 4));
    auto* end = qobject_cast<EndSimuController*>(controllers.at(controllers.size() - 3));
    ASSERT_TRUE(start && end);
    link(start, start->triggerOut(), end, end->triggerIn());
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    // At the view's own size (small text drawn zoomed out never reaches its full ink).
    ASSERT_TRUE(zoomWorkspace(workspace.get(), 1.0, QPointF(450, 250)));
    const struct Guard {
        ~Guard() { UISettings::instance()->settheme(ApplicationTheme::DARK); }
    } backToDark;
    // (The observer's "Map to an output" is the kit's grey 4 and the timer's repeat caption its
    // grey 5 in either theme: not among them.)
    QStringList labels = {"ioRow_stop", "ioRow_duration", "ioRow_repeat", "count", "totalName",
                          "branchInputName", "scriptTitle", "label"};
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        UISettings::instance()->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            return findVisual(workspace->contentItem(), QStringLiteral("ioRow_repeat")) && findVisual(workspace->contentItem(), QStringLiteral("branch_branch_2"));
        }, 5000));
        QTest::mouseMove(workspace.get(), QPoint(workspace->width() - 5, workspace->height() - 5)); // (nothing hovered)
        QTest::qWait(200);
        const QImage image = workspace->grabWindow();
        const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(QLatin1String(dark ? "workspace-labels-dark.png" : "workspace-labels-light.png")));
        QList<std::pair<QString, QQuickItem*>> texts;
        for (const QString& name : labels)
            texts.append({name, findVisual(workspace->contentItem(), name)});
        QQuickItem* repeats = findVisual(workspace->contentItem(), QStringLiteral("repeatCaption"));
        ASSERT_TRUE(repeats);
        EXPECT_EQ(repeats->property("color").value<QColor>(), QColor(0x78, 0x7d, 0x86)) << "the timer's repeat caption";
        // The branch names: the selected one in its box, the other on the body.
        for (const char* branch : {"branch_1", "branch_2"}) {
            QQuickItem* toggle = findVisual(workspace->contentItem(), QStringLiteral("branch_") + QLatin1String(branch));
            texts.append({QLatin1String(branch), toggle ? toggle->property("contentItem").value<QQuickItem*>() : nullptr});
        }
#ifdef HAS_SPEAKERPLUG
        if (QQuickItem* note = findVisual(workspace->contentItem(), QStringLiteral("noOutput")); note && note->isVisible())
            texts.append({QStringLiteral("noOutput"), note});
#endif
        for (const auto& [name, text] : texts) {
            ASSERT_TRUE(text && text->isVisible()) << name.toStdString();
            const QRect area = ContrastTest::inkArea(text);
            EXPECT_GE(ToolTest::contrast(image, area), 4.5) << name.toStdString() << " at " << area.x() << "," << area.y();
        }
        // The note's text on its fill (the area holds nothing else), in the view and exported.
        QQuickItem* noteText = findVisual(workspace->contentItem(), QStringLiteral("noteText"));
        ASSERT_TRUE(noteText);
        const QRect noteArea = noteText->mapRectToScene(QRectF(0, 0, noteText->width(), noteText->height())).toAlignedRect().adjusted(2, 2, -2, -2);
        EXPECT_GE(ToolTest::contrast(image, noteArea), 4.5) << "the note's text";
        const SystemViewThemePalette& palette = ThemedPaletteTest::themePalette(dark);
        QImage exported(int(note->instance()->width()), int(note->instance()->height()), QImage::Format_ARGB32);
        exported.fill(palette.windowColor());
        {
            QPainter painter(&exported);
            note->paintInstance(painter, palette);
        }
        if (!keep.isEmpty())
            exported.save(QDir(keep).filePath(QLatin1String(dark ? "note-exported-dark.png" : "note-exported-light.png")));
        // Exported, the note's text is #2a2a2a whatever the theme.
        {
            const QRect inside = exported.rect().adjusted(16, 16, -16, -16);
            QColor darkest = Qt::white;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (exported.pixelColor(x, y).lightness() < darkest.lightness())
                        darkest = exported.pixelColor(x, y);
            EXPECT_LE(std::abs(darkest.red() - 0x2a) + std::abs(darkest.green() - 0x2a) + std::abs(darkest.blue() - 0x2a), 30)
                << "the exported note's text: " << darkest.name().toStdString();
        }
        QList<std::pair<QString, QColor>> bars = {{"triggerOutBar", palette.ioTrigger()}, {"triggerInBar", palette.ioTrigger()}};
#ifdef HAS_SPEAKERPLUG
        bars.append({QStringLiteral("inputBar"), palette.ioData()});
#endif
#ifdef HAS_MICROPHONEPLUG
        bars.append({QStringLiteral("outputBar"), palette.ioData()});
#endif
        for (const auto& [name, colour] : bars) {
            QQuickItem* bar = findVisual(workspace->contentItem(), name);
            ASSERT_TRUE(bar) << name.toStdString();
            // (The start and end bars are short: the trigger port's shadow and the button's lie over
            // most of them; their colour is read from the bar.)
            const bool shadowed = name == QLatin1String("triggerInBar") || name == QLatin1String("triggerOutBar");
            const QColor drawn = shadowed ? bar->property("color").value<QColor>()
                                          : image.pixelColor((QPointF(sceneCentre(bar)) * image.devicePixelRatio()).toPoint());
            EXPECT_EQ(drawn.name(), colour.name()) << name.toStdString();
        }
    }
}

// A long note typed on the workspace: the cursor stays in sight as the lines go past the note's
// height; the wheel over the selected note scrolls its text (the view keeps its zoom), over a note
// not selected it zooms the view. Its text reads on its fill in both themes, in the view and in
// the export.
TEST_F(ItemsTest, ALongNoteScrollsAndKeepsTheCursorInSight)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
    ASSERT_TRUE(note);
    instance->setposition(100, 80);
    UndoRedo::instance()->clear();
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> workspace = showWorkspace(engine);
    ASSERT_TRUE(workspace);
    QQuickItem* view = findVisual(workspace->contentItem(), QStringLiteral("systemViewWorkspace"));
    ASSERT_TRUE(view);
    QQuickItem* area = nullptr;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        area = findVisual(workspace->contentItem(), QStringLiteral("noteText"));
        return area && area->isVisible();
    }, 5000));
    auto* edit = area->property("textArea").value<QQuickItem*>();
    ASSERT_TRUE(edit);
    QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, sceneCentre(area));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return edit->hasActiveFocus(); }, 2000));
    const QRectF box = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    for (int line = 1; line <= 25; ++line) {
        for (const QChar c : QStringLiteral("line %1").arg(line))
            QTest::keyClick(workspace.get(), c.toLatin1());
        if (line < 25)
            QTest::keyClick(workspace.get(), Qt::Key_Return);
        // The cursor, where the note shows it, lies inside the note's box.
        const QRectF cursor = edit->mapRectToScene(edit->property("cursorRectangle").toRectF());
        EXPECT_TRUE(box.adjusted(0, -1, 0, 1).contains(cursor)) << "line " << line << ": the cursor at " << cursor.y() << " is outside "
                                                               << box.top() << "-" << box.bottom();
    }
    QTest::qWait(100);
    const QImage typed = workspace->grabWindow();
    const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
    if (!keep.isEmpty())
        typed.save(QDir(keep).filePath(QStringLiteral("note-long-typed.png")));
    auto* flickable = area->property("flickable").value<QQuickItem*>();
    ASSERT_TRUE(flickable) << "the note's text does not scroll";
    EXPECT_GT(flickable->property("contentY").toDouble(), 0) << "the text scrolled to the last line";

    // The wheel over the selected note scrolls it; the view keeps its zoom.
    ASSERT_TRUE(instance->selected());
    const double zoom = view->property("zoom").toDouble();
    const QPoint inside = sceneCentre(area);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(inside), QPointF(workspace->mapToGlobal(inside)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(workspace.get(), &event);
    };
    const double scrolled = flickable->property("contentY").toDouble();
    wheel(360);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return flickable->property("contentY").toDouble() < scrolled; }, 2000))
        << "the wheel did not scroll the note";
    QTest::qWait(100);
    EXPECT_DOUBLE_EQ(view->property("zoom").toDouble(), zoom) << "the view zoomed under the note";

    // Not selected, the note leaves the wheel to the view.
    QTest::mouseClick(workspace.get(), Qt::LeftButton, Qt::NoModifier, QPoint(workspace->width() - 20, workspace->height() - 20));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !instance->selected(); }, 2000));
    const double kept = flickable->property("contentY").toDouble();
    wheel(120);
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return view->property("zoom").toDouble() != zoom; }, 2000)) << "the view did not zoom";
    EXPECT_DOUBLE_EQ(flickable->property("contentY").toDouble(), kept);
}

// A note holding an image: while exactly the image is selected the text selection's colour is
// transparent (the image shows its own frame), and a text selection shows again; a new horizontal
// alignment puts the drawn cursor where the text edit's cursor now is.
TEST_F(ItemsTest, ANoteShowsASelectedImageAndItsCursorAfterARealignment)
{
    SystemViewToolInstance* instance = nullptr;
    auto* note = place<TextController>(itemPlugin<TextPlugin>(), {}, &instance);
    ASSERT_TRUE(note);
    show(itemPlugin<TextPlugin>(), instance);
    QQuickItem* area = child("noteText");
    ASSERT_TRUE(area);
    auto* edit = area->property("textArea").value<QQuickItem*>();
    auto* handler = area->property("documentHandler").value<RichTextDocumentHandler*>();
    ASSERT_TRUE(edit && handler);
    click(area);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return edit->hasActiveFocus(); }, 1000));
    keys(QStringLiteral("ab"));
    handler->sethorizontalAlignment(Qt::AlignLeft);

    // An image dropped after "ab" (as the note's drop area hands it over).
    ASSERT_TRUE(folder.isValid());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(20, 140, 200));
    const QString file = folder.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(file));
    const QRectF end = edit->mapRectToItem(edit, edit->property("cursorRectangle").toRectF());
    handler->addUrlsAt({QUrl::fromLocalFile(file)}, end.right() + 1, end.center().y());
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), Qt::Key_Left); // (the image comes with a space on each side)
    QTest::keyClick(window.get(), Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return handler->singleImageSelected(); }, 1000)) << "the image is not selected";
    EXPECT_EQ(edit->property("selectionColor").value<QColor>().alpha(), 0) << "the selection's colour is not transparent";
    grab(QStringLiteral("note-image-selected"));
    QTest::keyClick(window.get(), Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !handler->singleImageSelected(); }, 1000));
    EXPECT_GT(edit->property("selectionColor").value<QColor>().alpha(), 0) << "a text selection is shown";

    // Realigned, the drawn cursor follows the text edit's.
    QTest::keyClick(window.get(), Qt::Key_End);
    auto* cursor = edit->findChild<QQuickItem*>(QStringLiteral("noteCursor"));
    ASSERT_TRUE(cursor);
    for (const Qt::Alignment alignment : {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft}) {
        handler->sethorizontalAlignment(alignment);
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
            return std::abs(cursor->x() - edit->property("cursorRectangle").toRectF().x()) < 1;
        }, 1000)) << "alignment " << int(alignment) << ": the cursor is drawn at " << cursor->x() << ", the text's at "
                  << edit->property("cursorRectangle").toRectF().x();
    }
    grab(QStringLiteral("note-realigned"));
}


// The tools' palettes in both themes: every text shown on them keeps a contrast of 4.5 to 1 at least.
TEST_F(ItemsTest, ToolPalettesReadInBothThemes)
{
    const struct Guard {
        ~Guard() { UISettings::instance()->settheme(ApplicationTheme::DARK); }
    } backToDark;
    QList<ArbeloSystemViewToolPlugin*> plugins = {itemPlugin<ObserverPlugin>(), itemPlugin<BranchPlugin>(), itemPlugin<TextPlugin>()};
#ifdef HAS_MICROPHONEPLUG
    plugins << itemPlugin<MicrophonePlugin>();
#endif
    for (ArbeloSystemViewToolPlugin* plugin : std::as_const(plugins)) {
        SystemViewToolInstance* instance = nullptr;
        ASSERT_TRUE(place<SystemViewToolInstanceController>(plugin, {}, &instance));
        for (const bool dark : {true, false}) {
            SCOPED_TRACE((dark ? "dark " : "light ") + plugin->name().toStdString());
            UISettings::instance()->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
            show(plugin, instance, true);
            QTest::mouseMove(window.get(), QPoint(window->width() - 2, window->height() - 2));
            QTest::qWait(200);
            const QImage image = grab(QStringLiteral("palette-%1-%2").arg(plugin->name().replace(QLatin1Char('/'), QLatin1Char('-')), dark ? "dark" : "light"));
            for (const auto& [name, area] : ContrastTest::shownTexts(window->rootObject()))
                EXPECT_GE(ToolTest::contrast(image, area), 4.5) << name.toStdString() << " at " << area.x() << "," << area.y();
            window.reset();
        }
    }
}

