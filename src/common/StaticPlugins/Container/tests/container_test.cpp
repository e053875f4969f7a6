// The built-in container: its data, its edits (each one undo step), image loading off the GUI
// thread, documents holding containers, and its painting in exports.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "Container/containercommands.h"
#include "Container/containercontroller.h"
#include "Container/tests/export_test_support.h"
#include "arbeloframework.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/systemview.h"
#include "document/system/systemviewexport.h"
#include "document/system/systemviewthemepalette.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/pluginmanager.h"
#include "systemview/instancerootitems.h"
#include "undoredo/undoredo.h"

namespace {

// A container at (100, 80), 400 x 300, with its data, holding an agent mapped to another one outside
// of it. Written whole, as documents are written: indented by 4, keys in order, every default.
const char* CONTAINER_DOCUMENT = R"({
    "extensions": {
    },
    "library": {
        "classes": [
            {
                "className": "Pump",
                "color": 0,
                "definition": {
                    "inputs": [
                        {
                            "name": "speed",
                            "type": "DOUBLE"
                        }
                    ],
                    "outputs": [
                        {
                            "name": "flow",
                            "type": "DOUBLE"
                        }
                    ]
                },
                "description": "",
                "icon": -1,
                "package": "",
                "plugin": "ruvidevi_class",
                "uuid": "cl-1",
                "version": ""
            }
        ]
    },
    "systemViews": [
        {
            "children": [
                {
                    "children": [
                        {
                            "agent": {
                            },
                            "class": "cl-1",
                            "height": 100,
                            "name": "inner",
                            "simulationTime": 5000,
                            "uuid": "in-1",
                            "width": 120,
                            "x": 20,
                            "y": 60,
                            "z": 0
                        }
                    ],
                    "childrenViewport": {
                        "height": 580,
                        "width": 780
                    },
                    "data": {
                        "borderColor": 7,
                        "fillColor": 2,
                        "fillOpacity": 0.3
                    },
                    "height": 300,
                    "name": "Plant",
                    "tool": "com.ruvidevi.arbelo.tool.container",
                    "uuid": "ct-1",
                    "width": 400,
                    "x": 100,
                    "y": 80,
                    "z": 0
                },
                {
                    "agent": {
                    },
                    "class": "cl-1",
                    "height": 100,
                    "name": "outer",
                    "simulationTime": 5000,
                    "uuid": "out-1",
                    "width": 120,
                    "x": 700,
                    "y": 120,
                    "z": 0.01
                }
            ],
            "links": {
                "mappings": [
                    {
                        "from": "inner",
                        "fromInput": "speed",
                        "to": "outer",
                        "toOutput": "flow"
                    }
                ]
            },
            "name": "Main view"
        }
    ]
}
)";

QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

std::string text(const QJsonDocument& json)
{
    return json.toJson(QJsonDocument::Indented).toStdString();
}

// A PNG of the given size, one colour, written into the folder.
QString writeImage(const QTemporaryDir& dir, const QString& name, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

class ContainerTest : public ::testing::Test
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
        document = SystemDocumentFile::fromJson(QJsonDocument(object(CONTAINER_DOCUMENT)), errors, QString());
        ASSERT_TRUE(document);
        ASSERT_TRUE(errors.isEmpty()) << errors.first().message().toStdString();
        handler->setdocument(document);
        view = document->systemViews().first();
        tool = qobject_cast<SystemViewGroupToolInstance*>(view->getInstanceByUuid("ct-1"));
        ASSERT_TRUE(tool);
        controller = qobject_cast<ContainerController*>(tool->controller());
        ASSERT_TRUE(controller);
        stack->clear();
        handler->resetChangesCount();
    }

    void TearDown() override
    {
        stack->clear();
        handler->clearCurrentDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QJsonDocument json() const { return SystemDocumentFile::toJson(document); }

    // Runs `edit`, which must leave exactly one undo step; undo gives back the document before,
    // redo the one after.
    template <typename Edit>
    void expectOneStep(const Edit& edit)
    {
        const QJsonDocument before = json();
        edit();
        ASSERT_EQ(stack->count(), 1);
        const QJsonDocument after = json();
        EXPECT_NE(before, after);
        stack->undo();
        EXPECT_EQ(json(), before) << text(before) << text(json());
        stack->redo();
        EXPECT_EQ(json(), after) << text(after) << text(json());
        stack->undo();
        stack->clear();
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    UndoRedo* stack = UndoRedo::instance();
    SystemDocument* document = nullptr;
    SystemView* view = nullptr;
    SystemViewGroupToolInstance* tool = nullptr;
    ContainerController* controller = nullptr;
};

TEST_F(ContainerTest, DocumentWithAContainerRoundTripsByteForByte)
{
    // The container, its child and the link that reaches into it all come through; the writing is
    // the file as it was.
    EXPECT_EQ(tool->name(), "Plant");
    EXPECT_EQ(controller->fillColor(), SystemDocumentColor::CYAN);
    EXPECT_EQ(controller->borderColor(), SystemDocumentColor::RED);
    EXPECT_DOUBLE_EQ(controller->fillOpacity(), 0.3);
    ASSERT_TRUE(view->getInstanceByUuid("in-1"));
    EXPECT_EQ(view->getInstanceByUuid("in-1")->parentGroup(), tool);
    EXPECT_EQ(view->links().size(), 1);
    EXPECT_EQ(json().toJson(QJsonDocument::Indented).toStdString(), std::string(CONTAINER_DOCUMENT));

    // Saved to a file and opened again: the same bytes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plant.ombsystem");
    ASSERT_TRUE(SystemDocumentFile::save(document, path));
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> again(SystemDocumentFile::load(path, errors));
    ASSERT_TRUE(again);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(SystemDocumentFile::toJson(again.get()).toJson(QJsonDocument::Indented).toStdString(),
              std::string(CONTAINER_DOCUMENT));
}

// A container made from the plug-in is a group of the default size: no size of its own.
TEST_F(ContainerTest, ANewContainerHasTheGroupsSize)
{
    SystemViewBaseInstance* made =
        view->createInstanceForTool(ReservedAgentAndToolFamilies::CONTAINER, QString(), true, QJsonObject());
    std::unique_ptr<SystemViewBaseInstance> owned(made);
    auto* container = qobject_cast<SystemViewGroupToolInstance*>(made);
    ASSERT_TRUE(container);
    ASSERT_TRUE(qobject_cast<ContainerController*>(container->controller()));
    EXPECT_EQ(container->size(), QSizeF(250, 100));
}

TEST_F(ContainerTest, DataIsReadClampedAndWrittenBack)
{
    const struct {
        const char* data;
        const char* exported;
        bool resizable;
    } cases[] = {
        {"{}", R"({"borderColor":-1,"fillOpacity":0.08,"fillColor":0})", true},
        {R"({"fillOpacity":1.7})", R"({"borderColor":-1,"fillOpacity":1,"fillColor":0})", true},
        {R"({"fillOpacity":-0.5,"borderColor":42})", R"({"borderColor":42,"fillOpacity":0,"fillColor":0})", true},
        {R"({"fillOpacity":"x","fillColor":"y"})", R"({"borderColor":-1,"fillOpacity":0,"fillColor":0})", true},
        // Numbers beyond the integers are no colour; fractions are cut.
        {R"({"borderColor":1e300,"fillColor":-1e300})", R"({"borderColor":-1,"fillOpacity":0.08,"fillColor":0})", true},
        {R"({"borderColor":2147483648,"fillColor":-2147483649})", R"({"borderColor":-1,"fillOpacity":0.08,"fillColor":0})", true},
        {R"({"borderColor":2.9,"fillColor":-2147483648.5})", R"({"borderColor":2,"fillOpacity":0.08,"fillColor":-2147483648})", true},
        {R"({"fillImage":"data:image/png;base64,AAAA","fillImagePath":"/p/a.png","fillImageWidth":400,"fillImageHeight":200,"fillColor":3})",
         R"({"borderColor":-1,"fillOpacity":0.08,"fillImage":"data:image/png;base64,AAAA","fillImagePath":"/p/a.png","fillImageWidth":400,"fillImageHeight":200})",
         false},
        {R"({"fillImage":"data:image/png;base64,AAAA","fillImageWidth":400})",
         R"({"borderColor":-1,"fillOpacity":0.08,"fillImage":"data:image/png;base64,AAAA","fillImagePath":"","fillImageWidth":-1,"fillImageHeight":-1})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        tool->setdata(object(c.data), true);
        EXPECT_EQ(controller->exportData(), object(c.exported));
        EXPECT_EQ(controller->allowsHorizontalAndVerticalResizing(), c.resizable);
        EXPECT_EQ(controller->hasFillImage(), !c.resizable);
        EXPECT_EQ(controller->forceCornerResizingPreservesAspectRatio(), !c.resizable);
        EXPECT_EQ(controller->otherResizingPreservesAspectRatio(), !c.resizable);
    }
    // An empty "fillImage" takes the image away and keeps the path and size of its file (written
    // only with an image); no "fillImage" forgets them.
    tool->setdata(object(R"({"fillImage":"data:image/png;base64,AAAA","fillImagePath":"/p/a.png","fillImageWidth":40,"fillImageHeight":20})"),
                  true);
    tool->setdata(object(R"({"fillImage":"","fillColor":3})"), true);
    EXPECT_FALSE(controller->hasFillImage());
    EXPECT_EQ(controller->imageFilePath(), "/p/a.png");
    EXPECT_EQ(controller->imageSize(), QSize(40, 20));
    EXPECT_EQ(controller->exportData(), object(R"({"borderColor":-1,"fillOpacity":0.08,"fillColor":3})"));
    tool->setdata(object("{}"), true);
    EXPECT_EQ(controller->imageFilePath(), "");
    EXPECT_EQ(controller->imageSize(), QSize(-1, -1));
    // A 400 x 200 image gives the container its aspect ratio; sizes of a strip (or written to make
    // one) give it no more than 100 to 1, and are kept as written.
    const struct {
        int width, height;
        double ratio;
    } shapes[] = {{400, 200, 2.0}, {2147483647, 1, 100.0}, {1, 1000000, 0.01}, {300, 3, 100.0}, {99, 1, 99.0}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.width);
        tool->setsize(400, 300);
        tool->setdata(QJsonObject{{"fillImage", "data:image/png;base64,AAAA"},
                                  {"fillImageWidth", shape.width},
                                  {"fillImageHeight", shape.height}},
                      true);
        EXPECT_NEAR(tool->width() / tool->height(), shape.ratio, 1e-9);
        EXPECT_LE(std::max(tool->width(), tool->height()), 400 * 100);
        EXPECT_EQ(controller->imageSize(), QSize(shape.width, shape.height));
        EXPECT_EQ(controller->exportData().value("fillImageWidth").toInt(), shape.width);
        EXPECT_EQ(controller->fillColor(), SystemDocumentColor::NONE);
    }
}

TEST_F(ContainerTest, EachCommandIsOneUndoStepRestoringTheDocument)
{
    expectOneStep([&] { controller->updateBorderColor(SystemDocumentColor::GREEN); });
    expectOneStep([&] { controller->updateFillColor(SystemDocumentColor::ORANGE); });
    // The slider: live moves change the view only, the release is one step from the stored value.
    expectOneStep([&] {
        controller->updateFillOpacity(0.5, true);
        controller->updateFillOpacity(0.7, true);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_DOUBLE_EQ(tool->data().value("fillOpacity").toDouble(), 0.3);
        controller->updateFillOpacity(0.9);
    });
    // Released on the stored value, or choosing what is there: no step.
    controller->updateFillOpacity(0.6, true);
    controller->updateFillOpacity(0.3);
    controller->updateFillColor(SystemDocumentColor::CYAN);
    controller->updateBorderColor(SystemDocumentColor::RED);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_DOUBLE_EQ(controller->fillOpacity(), 0.3);
    // The name typed letter by letter, then the field left: one rename from the saved name.
    expectOneStep([&] {
        controller->saveName();
        for (const char* typed : {"P", "Pu", "Pum", "Pump room"})
            controller->updateName(typed, true);
        EXPECT_EQ(tool->name(), "Pump room");
        EXPECT_EQ(stack->count(), 0);
        controller->updateName("Pump room");
        EXPECT_EQ(tool->name(), "Pump room");
    });
    // The live edit ended with its commit: a later rename without typing does not go back to the
    // name saved then.
    controller->saveName();
    controller->updateName("A", true);
    controller->updateName("A");
    controller->updateName("B");
    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(tool->name(), "B");
    stack->undo();
    EXPECT_EQ(tool->name(), "A");
    stack->undo();
    EXPECT_EQ(tool->name(), "Plant");
    stack->clear();
}

TEST_F(ContainerTest, ImagesLoadOffTheGuiThreadAndTheLastChoiceWins)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wide = writeImage(dir, "wide.png", {800, 200}, Qt::red);
    const QString tall = writeImage(dir, "tall.png", {100, 200}, Qt::blue);
    const auto load = [&](const QString& path) {
        controller->updateFillImage(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->isLoadingImage(); }, 10000));
    };

    // Choosing an image on a coloured container: one step, undone to the colour, opacity and size.
    expectOneStep([&] {
        load(wide);
        EXPECT_EQ(controller->fillColor(), SystemDocumentColor::NONE);
        EXPECT_DOUBLE_EQ(controller->fillOpacity(), 1.0);
        EXPECT_EQ(controller->imageSize(), QSize(800, 200));
        EXPECT_DOUBLE_EQ(tool->width() / tool->height(), 4.0);
        EXPECT_TRUE(controller->fillImage().startsWith("data:image/png;base64,iVBOR"));
        EXPECT_EQ(controller->imagesDirectory(), dir.path());
    });
    EXPECT_EQ(controller->fillColor(), SystemDocumentColor::CYAN);
    EXPECT_EQ(tool->width(), 400);
    // A strip of pixels shapes the container no further than 100 to 1.
    const QString strip = writeImage(dir, "strip.png", {4000, 2}, Qt::green);
    expectOneStep([&] {
        load(strip);
        EXPECT_EQ(controller->imageSize(), QSize(4000, 2));
        EXPECT_DOUBLE_EQ(tool->width() / tool->height(), 100.0);
    });

    // Two choices in a row: only the second is applied, whichever load ends first.
    controller->updateFillImage(wide);
    load(tall);
    QTest::qWait(200);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(controller->imageFilePath(), tall);
    // The same file again leaves no step; a colour removes the image, and its undo brings it back.
    load(tall);
    EXPECT_EQ(stack->count(), 1);
    controller->updateFillColor(SystemDocumentColor::GREEN);
    EXPECT_FALSE(controller->hasFillImage());
    stack->undo();
    EXPECT_EQ(controller->imageFilePath(), tall);
    EXPECT_EQ(controller->imageSize(), QSize(100, 200));
    stack->clear();

    // Files that cannot be used: a warning and no change.
    QFile notImage(dir.filePath("notes.png"));
    ASSERT_TRUE(notImage.open(QIODevice::WriteOnly));
    notImage.write("not an image at all");
    notImage.close();
    QFile huge(dir.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    QFile small(tall);
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    huge.write(small.readAll());
    ASSERT_TRUE(huge.resize(ContainerController::MAX_IMAGE_FILE_SIZE + 1));
    huge.close();
    const QJsonDocument before = json();
    const QList<std::pair<QString, QString>> refused = {
        {dir.filePath("missing.png"), "Can not open file"},
        {dir.path(), "Can not open file"},
        {notImage.fileName(), "Can not read file"},
        {huge.fileName(), "The image is larger than a document may hold:"},
    };
    // The warnings of the loads, which run on a worker thread.
    static QMutex warningsLock;
    static QStringList warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type != QtWarningMsg)
            return;
        QMutexLocker locker(&warningsLock);
        warnings.append(m);
    });
    for (const auto& [path, error] : refused) {
        SCOPED_TRACE(path.toStdString());
        {
            QMutexLocker locker(&warningsLock);
            warnings.clear();
        }
        load(path);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(json(), before);
        QMutexLocker locker(&warningsLock);
        EXPECT_EQ(warnings, QStringList(error + " \"" + path + "\"")) << "the log says it, with the file";
    }
    qInstallMessageHandler(previous);

    // Typed paths: blanks around them, "file:" URLs and the home folder's "~/" name the same files.
    const QList<std::pair<QString, QString>> typed = {
        {"  " + wide + "\t", wide},
        {QUrl::fromLocalFile(tall).toString(), tall},
        {"~/pictures/a b.png", QDir::homePath() + "/pictures/a b.png"},
        {"~", QDir::homePath()},
        {"~other/x.png", "~other/x.png"},
        {"   ", ""},
    };
    for (const auto& [text, path] : typed)
        EXPECT_EQ(ContainerController::pathFromTypedText(text), path) << text.toStdString();
    load("  " + QUrl::fromLocalFile(wide).toString() + " ");
    EXPECT_EQ(controller->imageFilePath(), wide);
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(ContainerTest, CommandsOfADeletedContainerChangeNothing)
{
    controller->updateBorderColor(SystemDocumentColor::GREEN);
    ASSERT_EQ(stack->count(), 1);
    ASSERT_TRUE(view->deleteInstance(tool));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(view->getInstanceByUuid("ct-1"));
    const QJsonDocument before = json();
    stack->undo();
    EXPECT_EQ(json(), before);
    // A command made without a container records nothing.
    UpdateContainerBorderColorCommand orphan(nullptr, SystemDocumentColor::BLUE);
    EXPECT_TRUE(orphan.isObsolete());
}

TEST_F(ContainerTest, ExportPaintsBackgroundImageBorderAndName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A red-and-green image at opacity 0.3 with a blue border.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPainter(&picture).fillRect(100, 0, 100, 100, Qt::green);
    const QString path = dir.filePath("picture.png");
    ASSERT_TRUE(picture.save(path));
    controller->updateFillImage(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isLoadingImage(); }, 10000));
    controller->updateFillOpacity(0.3);
    controller->updateBorderColor(SystemDocumentColor::BLUE);

    const QImage page = ExportTest::exportedPage(view, "container_export");
    ASSERT_FALSE(page.isNull());
    // Pale red and pale green halves (the image at 0.3 over white), a blue outline.
    int paleRed = 0, paleGreen = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 140 && c.green() < 210 && c.blue() > 140 && c.blue() < 210)
                ++paleRed;
            if (c.green() > 230 && c.red() > 140 && c.red() < 210)
                ++paleGreen;
            if (c.blue() > 150 && c.red() < 120 && c.green() < 170)
                ++blue;
        }
    }
    EXPECT_GT(paleRed, 1000);
    EXPECT_GT(paleGreen, 1000);
    EXPECT_GT(blue, 50);
}

TEST_F(ContainerTest, QmlItemsShowTheContainer)
{
    // Both files take the container as the framework's root items do.
    QQmlEngine engine;
    ArbeloFramework::instance()->init(&engine);
    controller->updateBorderColor(SystemDocumentColor::GREEN);
    for (const char* url : {"qrc:/qml/Container/SystemViewItem.qml", "qrc:/qml/Container/PaletteItem.qml"}) {
        SCOPED_TRACE(url);
        QQmlComponent component(&engine, QUrl(QString::fromLatin1(url)));
        std::unique_ptr<QObject> item(component.create());
        ASSERT_TRUE(item) << component.errorString().toStdString();
        if (auto* viewRoot = qobject_cast<BaseInstanceViewRootItem*>(item.get()))
            viewRoot->updateInstance(tool);
        else if (auto* paletteRoot = qobject_cast<BaseInstancePaletteRootItem*>(item.get()))
            paletteRoot->updateInstance(tool);
        else
            FAIL() << "not a root item of the framework";
        EXPECT_EQ(item->property("controller").value<QObject*>(), controller);
        if (auto* header = item->findChild<QObject*>("containerHeader")) {
            EXPECT_EQ(header->property("text").toString(), "Plant");
            EXPECT_TRUE(item->property("showsColor").toBool());
            EXPECT_TRUE(item->property("hasBorder").toBool());
            EXPECT_TRUE(item->property("allowsHorizontalResizing").toBool());
        } else {
            QObject* name = item->findChild<QObject*>("nameField");
            ASSERT_TRUE(name);
            EXPECT_EQ(name->property("text").toString(), "Plant");
            EXPECT_EQ(item->property("minimumWidth").toInt(), 244);
        }
    }
    stack->undo();
}
