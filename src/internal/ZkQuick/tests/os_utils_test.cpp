// Operating-system utilities: the reactions to sleep, wake and session locks, the prevention of
// energy-saving throttling, the current window, and the Linux facts.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

#include "ZkQuickTestSupport.h"
#include "misc/ZkLinuxUtils.h"
#include "misc/ZkOSUtils.h"

namespace {

// Counts the platform calls of the energy-saving prevention (holding one activity at most).
class CountingUtils : public ZkOSUtils
{
public:
    int enables = 0;
    int disables = 0;
    bool held = false;

protected:
    void _enableEnergyEfficiencyFeatures() override
    {
        ++enables;
        held = false;
    }
    void _disableEnergyEfficiencyFeatures() override
    {
        ++disables;
        held = true;
    }
};

} // namespace

TEST(OSUtils, SleepWakeAndEnergySavingPrevention)
{
    CountingUtils utils;
    QSignalSpy awake(&utils, &ZkOSUtils::isAwakeChanged);
    Q_EMIT utils.systemSleep(); // prevention off: the enable call comes all the same
    EXPECT_FALSE(utils.isAwake());
    EXPECT_EQ(utils.enables, 1);
    Q_EMIT utils.systemSleep(); // repeated: no property change
    EXPECT_EQ(awake.count(), 1);
    Q_EMIT utils.systemWake();
    EXPECT_TRUE(utils.isAwake());
    EXPECT_EQ(utils.disables, 0);

    utils.setpreventEnergyEfficiencyFeatures(true);
    utils.setpreventEnergyEfficiencyFeatures(true);
    EXPECT_EQ(utils.disables, 1);
    EXPECT_TRUE(utils.held);
    Q_EMIT utils.systemSleep();
    EXPECT_FALSE(utils.held); // released while asleep
    Q_EMIT utils.systemWake();
    EXPECT_TRUE(utils.held); // taken again
    EXPECT_EQ(utils.disables, 2);
    utils.setpreventEnergyEfficiencyFeatures(false);
    EXPECT_FALSE(utils.held);

    QSignalSpy locked(&utils, &ZkOSUtils::isUserSessionLockedChanged);
    Q_EMIT utils.userSessionLocked();
    Q_EMIT utils.userSessionLocked();
    EXPECT_TRUE(utils.isUserSessionLocked());
    Q_EMIT utils.userSessionUnlocked();
    EXPECT_FALSE(utils.isUserSessionLocked());
    EXPECT_EQ(locked.count(), 2);
}

TEST(OSUtils, CurrentWindowFollowsItsDestruction)
{
    CountingUtils utils;
    auto window = std::make_unique<QQuickWindow>();
    QSignalSpy changed(&utils, &ZkOSUtils::currentWindowChanged);
    utils.setcurrentWindow(window.get());
    utils.setcurrentWindow(window.get());
    EXPECT_EQ(changed.count(), 1);
    window.reset();
    EXPECT_EQ(utils.currentWindow(), nullptr);
    EXPECT_EQ(changed.count(), 2);
}

// The Linux side keeps the base's machine facts: no processor name, no memory, the core count.
TEST(OSUtils, LinuxFacts)
{
    ZkOSUtils* utils = ZkOSUtils::instance();
    EXPECT_EQ(ZkOSUtils::qmlSingleton(nullptr, nullptr), utils);
    EXPECT_EQ(utils->cpuName(), QStringLiteral("Unknown"));
    EXPECT_EQ(utils->physicalMemory(), 0);
    EXPECT_EQ(utils->cpuCores(), QThread::idealThreadCount());
    EXPECT_FALSE(utils->hasEnergyEfficiencyFeatures());
    EXPECT_TRUE(utils->isAwake());
}

TEST(OSUtils, WindowDecorationOnlyOnWindows)
{
    zkRegisterToolkitOnce();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport ZkQuick\nItem { ZkWindowDecoration.titleBarColor: \"red\" }",
                      QUrl(QStringLiteral("file:///decoration.qml")));
    ZkLogCapture log;
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    EXPECT_EQ(log.count("warning: ZkWindowDecoration must be attached to a Window"), 1);
    auto* decoration = qobject_cast<ZkWindowDecoration*>(qmlAttachedPropertiesObject<ZkWindowDecoration>(item.get(), false));
    ASSERT_TRUE(decoration);
    EXPECT_EQ(decoration->titleBarColor(), QColor(Qt::red)); // stored, applied nowhere
}
