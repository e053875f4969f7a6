// The built-in tools in the system view's window, used with the mouse and the keyboard: the
// container's look and its palette, the splitter's magnet for links.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "Container/containercontroller.h"
#include "Splitter/splittercontroller.h"
#include "arbeloframework.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "systemview/systemviewscenestate.h"

namespace {

// A container "Plant" (cyan at 0.3, red border), an agent "source" with a DOUBLE output, a
// splitter "sp" right of it and an agent "sink" with a DOUBLE input below them.
const char* VIEW_DOCUMENT = R"({"library":{"classes":[
    {"uuid":"cl-1","plugin":"ruvidevi_class","className":"Source","package":"",
     "definition":{"outputs":[{"name":"value","type":"DOUBLE"}]}},
    {"uuid":"cl-2","plugin":"ruvidevi_class","className":"Sink","package":"",
     "definition":{"inputs":[{"name":"value","type":"DOUBLE"}]}}]},
  "systemViews":[{"name":"V","children":[
    {"uuid":"ct-1","tool":"com.ruvidevi.arbelo.tool.container","name":"Plant","x":100,"y":80,"width":400,"height":300,
     "data":{"borderColor":7,"fillColor":2,"fillOpacity":0.3},"children":[]},
    {"uuid":"src","class":"cl-1","name":"source","agent":{},"x":560,"y":420,"width":120,"height":80},
    {"uuid":"sp-1","tool":"com.ruvidevi.arbelo.tool.splitter","name":"sp","x":760,"y":430,"width":60,"height":60,"data":{}},
    {"uuid":"snk","class":"cl-2","name":"sink","agent":{},"x":860,"y":560,"width":120,"height":80}]}]})";

// The engine of the windows: the framework's types, the theme and the fonts as the editor loads
// them, and the tool icon font.
QQmlEngine& engine()
{
    static QQmlEngine* shared = nullptr;
    if (!shared) {
        shared = new QQmlEngine;
        ArbeloFramework::instance()->init(shared);
        EXPECT_GE(QFontDatabase::addApplicationFont(
                      QStringLiteral(":/resources/fonts/vorezidur-ariza/font/vorezidur-ariza.ttf")),
                  0);
        QQmlComponent loaders(shared);
        loaders.setData("import QtQuick\nimport RuvideviArbelo.UI 1.0\nimport Arbelo.UI.Sketch 1.0\nQtObject { "
                        "Component.onCompleted: { ArbeloTheme.load(); ArbeloFont.load(); OmbarbeloFont.load(); "
                        "OmbsystemFont.load(); OmbtoolsFont.load(); ArbeloUISketchFontLoaders.load() } }",
                        QUrl(QStringLiteral("file:///container_window_fonts.qml")));
        QObject* loaded = loaders.create();
        EXPECT_TRUE(loaded) << loaders.errorString().toStdString();
        if (loaded)
            loaded->setParent(shared);
        qAddPostRoutine([] {
            delete shared;
            shared = nullptr;
        });
    }
    return *shared;
}

// The first visual item of that name under root (repeater delegates included).
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The first visible item under root whose "text" is that text.
QQuickItem* itemWithText(QQuickItem* root, const QString& text)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->isVisible() && child->property("text").toString() == text)
            return child;
        if (QQuickItem* found = itemWithText(child, text))
            return found;
    }
    return nullptr;
}

QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A point of the item at the given fractions of its size, in the window.
QPoint pointOf(QQuickItem* item, double fx, double fy)
{
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

class ToolsWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
    }

    void SetUp() override
    {
        handler->clearCurrentDocument();
        QList<JsonDocumentError> errors;
        document = SystemDocumentFile::fromJson(QJsonDocument::fromJson(VIEW_DOCUMENT), errors, QString());
        ASSERT_TRUE(document);
        ASSERT_TRUE(errors.isEmpty()) << errors.first().message().toStdString();
        handler->setdocument(document);
        view = document->systemViews().first();
        ASSERT_EQ(SystemViewManager::instance()->currentSystemView(), view);
        // A new view starts where the last one was: each test starts from the plain view.
        SystemViewManager::instance()->settargetZoom(1.0);
        SystemViewManager::instance()->settargetOriginX(0);
        SystemViewManager::instance()->settargetOriginY(0);
        container = qobject_cast<SystemViewGroupToolInstance*>(view->getInstanceByUuid("ct-1"));
        ASSERT_TRUE(container);
        controller = qobject_cast<ContainerController*>(container->controller());
        ASSERT_TRUE(controller);
        stack->clear();

        QQmlComponent component(&engine());
        component.setData(R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
Window {
    width: 1000; height: 700; visible: true
    ZoomableSystemView { anchors.fill: parent; systemView: SystemViewManager.currentSystemView }
})",
                          QUrl(QStringLiteral("file:///container_window.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return instanceItem("Plant") && instanceItem("sp"); }, 3000));
    }

    void TearDown() override
    {
        window.reset();
        SystemViewManager::instance()->unselectAll();
        stack->clear();
        handler->clearCurrentDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickItem* instanceItem(const QString& name) const
    {
        return findItem(window->contentItem(), QStringLiteral("instance_") + name);
    }
    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }

    QJsonObject json() const { return SystemDocumentFile::toJson(document).object(); }

    // The window's picture once drawn, kept under $ARBELO_KEEP_TEST_IMAGES for a person to look at.
    QImage grab(const QString& name) const
    {
        QTest::qWait(60);
        QImage image = window->grabWindow();
        if (!qEnvironmentVariableIsEmpty("ARBELO_KEEP_TEST_IMAGES"))
            image.save(QDir(qEnvironmentVariable("ARBELO_KEEP_TEST_IMAGES")).filePath(name + QStringLiteral(".png")));
        EXPECT_FALSE(image.isNull());
        return image;
    }
    QColor pixel(const QImage& image, QPoint point) const
    {
        const qreal ratio = image.devicePixelRatio();
        return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
    }

    // Clicks into a text field, replaces its text by typing and presses Return.
    void typeInto(QQuickItem* field, const QString& text)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(field));
        ASSERT_TRUE(field->hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : text)
            QTest::keyClick(window.get(), character.toLatin1());
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_FALSE(field->hasActiveFocus()) << "Return leaves the field";
    }

    // A left-button drag in steps, as a hand does it; `during` runs before the release.
    template <typename During>
    void drag(QPoint from, QPoint to, const During& during)
    {
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        constexpr int STEPS = 12;
        for (int i = 1; i <= STEPS; ++i)
            QTest::mouseMove(window.get(), from + (to - from) * i / STEPS, 5);
        QTest::qWait(30);
        during();
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, to, 5);
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    SystemDocument* document = nullptr;
    SystemView* view = nullptr;
    SystemViewGroupToolInstance* container = nullptr;
    ContainerController* controller = nullptr;
    std::unique_ptr<QQuickWindow> window;
};

// The container shows its colour and border; selected, its border gives way to the selection.
// Its palette, opened by its button, renames it, colours it, sets its opacity by the slider and by
// the field, takes its colour and its border away and gives it an image: each one undo step, all
// undone to the document as it was.
TEST_F(ToolsWindow, ContainerPaletteAsAPersonUsesIt)
{
    const QJsonObject before = json();
    QQuickItem* plant = instanceItem("Plant");
    QQuickItem* border = item("containerBorder");
    ASSERT_TRUE(border);
    EXPECT_TRUE(border->isVisible());

    // Cyan at 0.3 inside, the red border along the left edge.
    QImage image = grab("container_view");
    const QPoint inside = pointOf(plant, 0.5, 0.6);
    const QPoint leftEdge = plant->mapToScene(QPointF(0, plant->height() * 0.6)).toPoint();
    const QColor windowColour = pixel(image, QPoint(window->width() - 5, window->height() - 5));
    EXPECT_GT(pixel(image, inside).blue(), windowColour.blue() + 20) << "the cyan background";
    EXPECT_GT(pixel(image, leftEdge).red(), 150) << "the red border";
    EXPECT_LT(pixel(image, leftEdge).blue(), 150);

    // Selected by a click: no border, the selection frame and the buttons.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, inside);
    ASSERT_TRUE(container->selected());
    EXPECT_FALSE(border->isVisible()) << "the border gives way to the selection";
    QQuickItem* paletteButton = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (paletteButton = findItem(plant, QStringLiteral("paletteButton"))); }, 2000));
    image = grab("container_selected");
    EXPECT_LT(pixel(image, leftEdge).red(), 150) << "no red border while selected";

    // The palette, by its button.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(paletteButton));
    QQuickItem* nameField = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (nameField = item(QStringLiteral("nameField"))); }, 2000)) << "the palette opened";
    QQuickItem* palette = item(QStringLiteral("palette_Plant"));
    ASSERT_TRUE(palette);
    EXPECT_GE(palette->width(), 244);

    // Clicked into, the name field keeps showing the name (it used to show empty once focused).
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(nameField));
    ASSERT_TRUE(nameField->hasActiveFocus());
    EXPECT_EQ(nameField->property("text").toString(), QStringLiteral("Plant"));
    // Renamed letter by letter: the header follows; Return makes one step.
    typeInto(nameField, QStringLiteral("Pump room"));
    EXPECT_EQ(container->name(), QStringLiteral("Pump room"));
    EXPECT_EQ(item(QStringLiteral("containerHeader"))->property("text").toString(), QStringLiteral("Pump room"));
    EXPECT_EQ(stack->count(), 1);

    // Green by its swatch.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("fillColor5"))));
    EXPECT_EQ(controller->fillColor(), SystemDocumentColor::GREEN);
    EXPECT_EQ(container->data().value("fillColor").toInt(), int(SystemDocumentColor::GREEN));
    EXPECT_EQ(stack->count(), 2);

    // The slider dragged: the view follows live, the document and the stack on release only.
    QQuickItem* slider = item(QStringLiteral("opacitySlider"));
    ASSERT_TRUE(slider && slider->isVisible());
    drag(pointOf(slider, 0.3, 0.5), pointOf(slider, 0.9, 0.5), [&] {
        EXPECT_GT(controller->fillOpacity(), 0.6) << "live";
        EXPECT_DOUBLE_EQ(container->data().value("fillOpacity").toDouble(), 0.3) << "not yet in the document";
        EXPECT_EQ(stack->count(), 2);
    });
    EXPECT_GT(controller->fillOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(container->data().value("fillOpacity").toDouble(), controller->fillOpacity());
    EXPECT_EQ(stack->count(), 3);

    // The percentage, shown when clicked into, then typed.
    QQuickItem* opacityField = item(QStringLiteral("opacityField"));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(opacityField));
    ASSERT_TRUE(opacityField->hasActiveFocus());
    EXPECT_EQ(opacityField->property("text").toString(), QString::number(qRound(controller->fillOpacity() * 100)));
    typeInto(opacityField, QStringLiteral("45"));
    EXPECT_DOUBLE_EQ(controller->fillOpacity(), 0.45);
    EXPECT_EQ(stack->count(), 4);
    image = grab("container_palette_green");
    const QColor green = pixel(image, inside);
    EXPECT_GT(green.green(), green.red() + 20) << "the background is green now";

    // No colour by the crossed swatch: the opacity goes, the selected container shows the theme's
    // selection fill.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("fillColor-1"))));
    EXPECT_EQ(controller->fillColor(), SystemDocumentColor::NONE);
    EXPECT_FALSE(slider->isVisible());
    EXPECT_EQ(stack->count(), 5);
    QQuickItem* background = item(QStringLiteral("containerBackground"));
    auto* theme = background->parentItem()->property("theme").value<SystemViewThemePalette*>();
    ASSERT_TRUE(theme);
    const QColor selectionFill =
        theme->instanceColorFor(true, SystemDocumentColor::NONE, SystemDocumentColorUsage::INSTANCE_SELECTION_FILL);
    EXPECT_TRUE(background->isVisible());
    EXPECT_EQ(background->property("color").value<QColor>(), selectionFill);
    image = grab("container_selection_fill");
    EXPECT_LT(distance(pixel(image, inside), SystemViewThemePalette::alphaCompositing(windowColour, selectionFill)), 12)
        << "the selection fill is drawn";

    // The border taken away by the crossed swatch.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("borderColor-1"))));
    EXPECT_EQ(controller->borderColor(), SystemDocumentColor::NONE);
    EXPECT_EQ(stack->count(), 6);

    // An image by its typed path: loaded off the GUI thread, the container takes its aspect ratio.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(230, 40, 40));
    QPainter(&picture).fillRect(100, 0, 100, 100, QColor(40, 40, 230));
    const QString path = dir.filePath(QStringLiteral("banner.png"));
    ASSERT_TRUE(picture.save(path));
    typeInto(item(QStringLiteral("imagePath")), path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == 7; }, 10000))
        << item(QStringLiteral("imagePath"))->property("text").toString().toStdString();
    EXPECT_TRUE(controller->hasFillImage());
    EXPECT_EQ(controller->imageFilePath(), path);
    EXPECT_EQ(container->data().value("fillImagePath").toString(), path);
    EXPECT_DOUBLE_EQ(container->width() / container->height(), 2.0);
    EXPECT_EQ(stack->count(), 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("containerImage"))->property("status").toInt() == 1; }, 3000));

    // A typed file that is not an image changes nothing: the field shows the container's image
    // again, with no words under it.
    const QString notes = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image");
    }
    typeInto(item(QStringLiteral("imagePath")), notes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isLoadingImage(); }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(stack->count(), 7);
    EXPECT_EQ(controller->imageFilePath(), path);
    EXPECT_EQ(item(QStringLiteral("imagePath"))->property("text").toString(), path);
    EXPECT_FALSE(item(QStringLiteral("imageError"))) << "no error text under the field";
    grab("container_image_refused");

    // Another image by the file dialog: it opens in the folder of the current image, and a double
    // click on a file takes it.
    QImage second(200, 100, QImage::Format_RGB32);
    second.fill(QColor(40, 200, 40));
    const QString secondPath = dir.filePath(QStringLiteral("meadow.png"));
    ASSERT_TRUE(second.save(secondPath));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centreOf(item(QStringLiteral("chooseImageButton"))));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (entry = itemWithText(window->contentItem(), QStringLiteral("meadow.png"))); }, 5000))
        << "the dialog lists the image's folder";
    grab("container_image_dialog");
    QTest::qWait(300); // the dialog's opening transition
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, centreOf(entry));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stack->count() == 8; }, 10000));
    EXPECT_EQ(controller->imageFilePath(), secondPath);
    EXPECT_EQ(stack->count(), 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("containerImage"))->property("status").toInt() == 1; }, 3000));
    const QColor meadow = pixel(grab("container_image_chosen"), pointOf(plant, 0.5, 0.6));
    EXPECT_GT(meadow.green(), std::max(meadow.red(), meadow.blue()) + 50) << "the chosen image shows (veiled: selected)";
    stack->undo();
    EXPECT_EQ(controller->imageFilePath(), path);
    // Selected, the image lies under a grey veil; unselected (a click on the empty view), it shows.
    QTest::mouseMove(window.get(), QPoint(60, 660));
    image = grab("container_image_selected");
    const QColor veiled = pixel(image, pointOf(plant, 0.25, 0.6));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(60, 660));
    ASSERT_FALSE(container->selected());
    image = grab("container_image");
    const QColor left = pixel(image, pointOf(plant, 0.25, 0.6));
    const QColor right = pixel(image, pointOf(plant, 0.75, 0.6));
    EXPECT_LT(distance(left, QColor(230, 40, 40)), 40) << "the image's red half";
    EXPECT_LT(distance(right, QColor(40, 40, 230)), 40) << "the image's blue half";
    EXPECT_GT(distance(veiled, left), 60) << "the veil while selected";

    // Every step undone: the document as it was.
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), before);
    EXPECT_EQ(container->name(), QStringLiteral("Plant"));
    EXPECT_EQ(controller->fillColor(), SystemDocumentColor::CYAN);
}

// While an agent inside it runs, the container is ringed by a soft shadow in the theme's colour of
// running agents; it goes when the agent stops.
TEST_F(ToolsWindow, ContainerRingedWhileAgentsRunInside)
{
    const QString innerUuid = handler->createInstanceFromClassUuid(view, container, QPointF(20, 20), false,
                                                                   QStringLiteral("cl-2"));
    auto* inner = qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid(innerUuid));
    ASSERT_TRUE(inner);
    QQuickItem* plant = instanceItem("Plant");
    const QPoint justOutside = plant->mapToScene(QPointF(plant->width() / 2, plant->height() + 4)).toPoint();
    const QColor before = pixel(grab("container_agents_stopped"), justOutside);
    EXPECT_FALSE(container->containsRunningAgents());

    auto* info = new RunningAgentInfo(QStringLiteral("127.0.0.1"), QStringLiteral("host"), QStringLiteral("agent"),
                                      inner->name(), nullptr);
    info->setagentUuid(QStringLiteral("agent-1"));
    view->addRunningAgentInfo(inner, info);
    ASSERT_TRUE(container->containsRunningAgents());
    QQuickItem* shadow = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shadow = findItem(plant, QStringLiteral("runningShadow"))); }, 2000));
    auto* theme = item(QStringLiteral("containerBackground"))->parentItem()->property("theme").value<SystemViewThemePalette*>();
    ASSERT_TRUE(theme);
    EXPECT_EQ(shadow->property("border").value<QObject*>()->property("color").value<QColor>(),
              theme->instanceColorFor(true, SystemDocumentColor::NONE, SystemDocumentColorUsage::INSTANCE_AGENT_ON_SHADOW));
    const QColor ringed = pixel(grab("container_agents_running"), justOutside);
    EXPECT_GT(distance(ringed, before), 15) << "the shadow shows around the container";

    ASSERT_TRUE(view->deleteRunningAgentInfo(QStringLiteral("agent-1")));
    EXPECT_FALSE(container->containsRunningAgents());
    EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(plant, QStringLiteral("runningShadow")) == nullptr; }, 2000));
}

// While a task inside it runs its simulation, stripes slide across the container's header, and
// only there; they go when the task's run ends by itself.
TEST_F(ToolsWindow, ContainerHeaderHatchedWhileASimulationRunsInside)
{
    const QString innerUuid = handler->createInstanceFromClassUuid(view, container, QPointF(20, 60), false,
                                                                   QStringLiteral("cl-2"));
    auto* inner = qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid(innerUuid));
    ASSERT_TRUE(inner && inner->triggerIn());
    QQuickItem* plant = instanceItem("Plant");
    QQuickItem* hatch = findItem(plant, QStringLiteral("activeSimulationHatch"));
    ASSERT_TRUE(hatch);
    EXPECT_FALSE(hatch->isVisible());
    // A square of the header left of the centred name, and one of the body under the header.
    const int tile = hatch->property("tileSize").toInt();
    const QPoint headerCorner = plant->mapToScene(QPointF(10, 4)).toPoint();
    const QPoint bodyCorner = plant->mapToScene(QPointF(300, 120)).toPoint();
    const auto differing = [&](const QImage& a, const QImage& b, QPoint corner) {
        int count = 0;
        for (int y = corner.y(); y < corner.y() + tile; ++y)
            for (int x = corner.x(); x < corner.x() + tile; ++x)
                count += distance(pixel(a, {x, y}), pixel(b, {x, y})) > 30;
        return count;
    };
    const QImage before = grab("container_simulation_idle");

    inner->setsimulationDuration(700);
    inner->triggerIn()->write();
    ASSERT_TRUE(inner->simulationActive());
    EXPECT_TRUE(container->containsActiveSimulations());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* tiles = hatch->findChild<QQuickItem*>(QStringLiteral("hatchTiles"));
        return hatch->isVisible() && tiles && tiles->property("status").toInt() == 1; // Image.Ready
    }, 2000));
    const QImage running = grab("container_simulation_running");
    const int striped = differing(before, running, headerCorner);
    EXPECT_GT(striped, tile * tile / 5) << "stripes over the header";
    EXPECT_LT(striped, tile * tile * 4 / 5) << "with the background between them";
    EXPECT_EQ(differing(before, running, bodyCorner), 0) << "the body keeps its look";
    EXPECT_FALSE(hatch->property("darkTiles").toBool()) << "no agent runs inside";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->containsActiveSimulations(); }, 5000)) << "the run ends";
    EXPECT_FALSE(hatch->isVisible());
    const QImage after = grab("container_simulation_ended");
    EXPECT_EQ(differing(before, after, headerCorner), 0) << "the stripes are gone";
}

// Zoomed out, and in a group whose content is scaled down, a container's name grows to stay
// readable on screen; while agents run inside, it sits on a band of the running-agents feedback
// colour. Zoomed in again, the header is as it was.
TEST_F(ToolsWindow, ContainerNameStaysReadableWhenZoomedOutAndNested)
{
    QQuickItem* plant = instanceItem("Plant");
    QQuickItem* header = findItem(plant, QStringLiteral("containerHeader"));
    ASSERT_TRUE(header);
    const auto zoom = [] { return SystemViewSceneState::instance()->zoom(); };
    // The height of the header's line of text on screen.
    const auto screenHeight = [](QQuickItem* text) {
        return text->mapToScene(QPointF(0, text->height())).y() - text->mapToScene(QPointF(0, 0)).y();
    };
    const auto wheel = [&](int notches) {
        const QPoint at(window->width() / 2, window->height() / 2);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(window.get(), &event);
        }
        QTest::qWait(50);
    };
    ASSERT_NEAR(zoom(), 1.0, 1e-9);
    EXPECT_EQ(header->property("font").value<QFont>().pixelSize(), 20);
    const double nominal = screenHeight(header);

    // Zoomed out three notches (about 0.58): the name keeps 14 pixels on screen.
    wheel(-3);
    ASSERT_LT(zoom(), 0.7);
    ASSERT_GT(zoom(), 0.49) << "still above the zoom where the view shows plain blocks";
    EXPECT_NEAR(header->property("font").value<QFont>().pixelSize(), 14 / zoom(), 1);
    EXPECT_NEAR(screenHeight(header), nominal * 14 / 20, 3);
    grab("container_zoomed_out_header");
    wheel(3);
    ASSERT_NEAR(zoom(), 1.0, 1e-6);
    EXPECT_EQ(header->property("font").value<QFont>().pixelSize(), 20);

    // A container "Inner" in Plant, whose content is shown at half its size, with an agent in it.
    const QString innerUuid = handler->createInstanceFromToolUuid(view, container, QPointF(20, 60), false,
                                                                  ReservedAgentAndToolFamilies::CONTAINER, QJsonObject());
    auto* inner = qobject_cast<SystemViewGroupToolInstance*>(view->getInstanceByUuid(innerUuid));
    ASSERT_TRUE(inner);
    handler->updateInstanceName(inner, QStringLiteral("Inner"));
    // Large enough for its name to grow (a new container has a group's 250 x 100).
    handler->updateInstanceGeometryAndContentScale(inner, QRectF(inner->x(), inner->y(), 400, 300), inner->contentScale(),
                                                   true);
    handler->updateInstanceGeometryAndContentScale(container, QRectF(container->x(), container->y(), container->width(),
                                                                     container->height()),
                                                   0.5, true);
    ASSERT_DOUBLE_EQ(container->contentScale(), 0.5);
    QQuickItem* innerItem = nullptr;
    QQuickItem* innerHeader = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        innerItem = instanceItem("Inner");
        innerHeader = innerItem ? findItem(innerItem, QStringLiteral("containerHeader")) : nullptr;
        return innerHeader && innerHeader->isVisible() && innerHeader->property("text").toString() == "Inner";
    }, 3000));
    EXPECT_EQ(header->property("font").value<QFont>().pixelSize(), 20) << "Plant itself is at full size";
    EXPECT_NEAR(innerHeader->property("font").value<QFont>().pixelSize(), 28, 1);
    EXPECT_NEAR(screenHeight(innerHeader), nominal * 14 / 20, 3);
    QQuickItem* band = findItem(innerItem, QStringLiteral("unzoomedHeaderBand"));
    ASSERT_TRUE(band);
    EXPECT_FALSE(band->isVisible()) << "no agent runs inside";

    const QString agentUuid = handler->createInstanceFromClassUuid(view, inner, QPointF(40, 160), false,
                                                                   QStringLiteral("cl-2"));
    auto* agent = qobject_cast<SystemViewClassInstance*>(view->getInstanceByUuid(agentUuid));
    ASSERT_TRUE(agent);
    auto* info = new RunningAgentInfo(QStringLiteral("127.0.0.1"), QStringLiteral("host"), QStringLiteral("agent"),
                                      agent->name(), nullptr);
    info->setagentUuid(QStringLiteral("agent-inner"));
    view->addRunningAgentInfo(agent, info);
    ASSERT_TRUE(inner->containsRunningAgents());
    ASSERT_TRUE(QTest::qWaitFor([&] { return band->isVisible(); }, 2000));
    auto* theme = innerItem->findChild<QQuickItem*>(QStringLiteral("containerBackground"))
                      ->parentItem()->property("theme").value<SystemViewThemePalette*>();
    ASSERT_TRUE(theme);
    const QColor feedback = theme->instanceColorFor(false, SystemDocumentColor::GREY,
                                                    SystemDocumentColorUsage::INSTANCE_UNZOOMED_CONTAINS_ON_AGENTS_FEEDBACK);
    EXPECT_EQ(band->property("color").value<QColor>(), feedback);
    // Left of the centred name, the band's colour shows on screen.
    const QImage banded = grab("container_nested_header_agents_running");
    const QPoint inBand = band->mapToScene(QPointF(6, band->height() / 2)).toPoint();
    EXPECT_LT(distance(pixel(banded, inBand), feedback), 40);

    // Zoomed in two notches (1.44): Inner shows at 0.72, readable as it is.
    wheel(2);
    ASSERT_GT(zoom() * 0.5, 0.7);
    EXPECT_EQ(innerHeader->property("font").value<QFont>().pixelSize(), 20);
    EXPECT_FALSE(band->isVisible());
    grab("container_nested_header_zoomed_in");
    ASSERT_TRUE(view->deleteRunningAgentInfo(QStringLiteral("agent-inner")));
}

// A link drawn from an IO and let go over the splitter's disc ends on the splitter's IO that takes
// it: an output on its input, an input on its output; one that cannot be made is refused.
TEST_F(ToolsWindow, SplitterTakesLinksDroppedOnItsDisc)
{
    auto* splitter = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid("sp-1"));
    ASSERT_TRUE(splitter);
    auto* splitterController = qobject_cast<SplitterController*>(splitter->controller());
    ASSERT_TRUE(splitterController);
    QQuickItem* disc = instanceItem("sp");
    QQuickItem* sourceOut = findItem(instanceItem("source"), QStringLiteral("io_value_out"));
    QQuickItem* sinkIn = findItem(instanceItem("sink"), QStringLiteral("io_value_in"));
    ASSERT_TRUE(disc && sourceOut && sinkIn);
    const QPoint discCentre = centreOf(disc);
    const QJsonObject before = json();

    // From the source's output to the middle of the disc: the ring shows on the input while
    // hovering, and the link goes into "input"; the output takes the source's type.
    drag(centreOf(sourceOut), discCentre + QPoint(4, 6), [&] {
        QQuickItem* feedback = findItem(disc, QStringLiteral("magnetFeedback"));
        ASSERT_TRUE(feedback);
        EXPECT_TRUE(feedback->isVisible());
        EXPECT_LT(feedback->mapToScene(QPointF(feedback->width() / 2, feedback->height() / 2)).x(), discCentre.x())
            << "on the input side";
        grab("splitter_magnet");
    });
    ASSERT_EQ(view->links().size(), 1);
    EXPECT_EQ(view->links().first()->destinationIO(), splitterController->input());
    EXPECT_EQ(view->links().first()->type(), SystemViewLinkType::SPLIT);
    EXPECT_EQ(splitterController->output()->valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(stack->count(), 1);

    // From the sink's input: the link comes out of "output".
    drag(centreOf(sinkIn), discCentre + QPoint(-5, -4), [] {});
    ASSERT_EQ(view->links().size(), 2);
    EXPECT_EQ(view->links().last()->sourceIO(), splitterController->output());
    EXPECT_EQ(view->links().last()->type(), SystemViewLinkType::SPLIT);
    EXPECT_EQ(stack->count(), 2);
    grab("splitter_linked");

    // The same link again cannot be made: the disc refuses it and nothing changes.
    const QJsonObject linked = json();
    drag(centreOf(sourceOut), discCentre, [&] {
        EXPECT_FALSE(findItem(disc, QStringLiteral("magnetFeedback"))->isVisible());
    });
    EXPECT_EQ(json(), linked);
    EXPECT_EQ(stack->count(), 2);

    stack->undo();
    stack->undo();
    EXPECT_EQ(json(), before);
    EXPECT_EQ(splitterController->output()->valueType(), IOValueType::UNKNOWN);
}
