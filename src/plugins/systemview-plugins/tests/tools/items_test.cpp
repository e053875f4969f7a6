// The tools' QML items in a real window: clicked and typed into as a person does, the results
// checked in the document and in a grabbed picture.
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include "Counter/counter_plugin.h"
#include "Counter/countercontroller.h"
#include "EndSimu/endsimu_plugin.h"
#include "EndSimu/endsimucontroller.h"
#include "Observer/observer_plugin.h"
#include "Observer/observercontroller.h"
#include "StartSimu/startsimu_plugin.h"
#include "StartSimu/startsimucontroller.h"
#include "Timer/timer_plugin.h"
#include "Timer/timercontroller.h"
#include "toolplugins_support.h"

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
    // The tool's item in a window of its own, shown and exposed.
    QQuickItem* show(ArbeloSystemViewToolPlugin* plugin, SystemViewToolInstance* instance)
    {
        window = std::make_unique<QQuickView>();
        window->setResizeMode(QQuickView::SizeViewToRootObject);
        window->setColor(QColor(30, 32, 36));
        window->setInitialProperties({{QStringLiteral("instance"), QVariant::fromValue<QObject*>(instance)}});
        window->setSource(plugin->systemViewItemUrl());
        EXPECT_EQ(window->status(), QQuickView::Ready) << qPrintable(window->errors().value(0).toString());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window->rootObject();
    }
    QImage grab(const QString& name)
    {
        QTest::qWait(50);
        QImage image = window->grabWindow();
        const QString keep = qEnvironmentVariable("TOOL_ITEM_PNG_DIR");
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(name + QStringLiteral(".png")));
        return image;
    }
    template<typename T = QQuickItem>
    T* child(const char* name)
    {
        return window->rootObject()->findChild<T*>(QString::fromLatin1(name));
    }
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(item);
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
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
    void TearDown() override
    {
        window.reset();
        ToolFixture::TearDown();
    }
    std::unique_ptr<QQuickView> window;
};

} // namespace

TEST_F(ItemsTest, StartButtonStartsARun)
{
    SystemViewToolInstance* instance = nullptr;
    auto* start = place<StartSimuController>(itemPlugin<StartSimuPlugin>(), {}, &instance);
    auto* end = place<EndSimuController>(itemPlugin<EndSimuPlugin>());
    ASSERT_TRUE(start && end);
    link(start, start->triggerOut(), end, end->triggerIn());
    show(itemPlugin<StartSimuPlugin>(), instance);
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
    click(child("resetButton"));
    EXPECT_EQ(counter->counterCurrentValue(), 0);
    EXPECT_GT(colours(grab(QStringLiteral("counter"))), 4);
}

TEST_F(ItemsTest, TimerButtons)
{
    SystemViewToolInstance* instance = nullptr;
    auto* timer = place<TimerController>(itemPlugin<TimerPlugin>(), {}, &instance);
    ASSERT_TRUE(timer);
    show(itemPlugin<TimerPlugin>(), instance);
    EXPECT_EQ(child("durationField")->property("text").toString(), QStringLiteral("00:00:10.000"));
    click(child("playButton"));
    EXPECT_TRUE(timer->isStarted());
    EXPECT_TRUE(child("countdown")->isVisible());
    QTest::qWait(120);
    click(child("playButton"));
    EXPECT_TRUE(timer->isPaused());
    const QImage running = grab(QStringLiteral("timer-paused"));
    EXPECT_GT(colours(running), 4);
    click(child("stopButton"));
    EXPECT_FALSE(timer->isStarted());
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
    EXPECT_NE(grab(QStringLiteral("observer-value")), unlinked);
}
