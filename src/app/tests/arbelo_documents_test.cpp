// Content coming into the open document from outside: SysML v2 models through the real
// converter (and a converter that hangs); a requirements import ended when its document closes;
// systems sent by a peer on the network through the editor agent's "importSystem" service.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cerrno>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/requirement.h"
#include "document/system/runningagentinfo.h"
#include "document/system/script.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewlink.h"
#include "systemview/systemviewmanager.h"
#include "global/arbelosettings.h"
#include "global/crashtoken.h"
#include "undoredo/undoredo.h"
#include "visure/sysmlv2.h"
#include "visure/visure.h"
#include "visure/visureproject.h"
#include "visure_test_support.h"
#ifdef NETWORK_PEER_PATH
#include "network_test_support.h"
#include "logs/logstream/logstream.h"
#include "logs/logstreamwindow.h"
#include "misc/ZkOSUtils.h"
#endif

#include "arbelo_window_helpers.h"
#include "systemview/systemviewscenestate.h"

using namespace arbelo_test;

namespace {

// A tank feeding an engine, both parts of a car.
const QByteArray CAR_MODEL = R"(// A small car.
package Demo {
  port def FuelPort { out attribute rate : Real; }
  part def Engine { attribute power : Real; port fuelIn : ~FuelPort; }
  part def Tank { attribute capacity : Real = 60.0; port fuelOut : FuelPort; }
  part def Car {
    part engine : Engine;
    part tank : Tank;
    connect tank.fuelOut to engine.fuelIn;
  }
}
)";

// Chooses the File menu's `entry` and answers its file dialog with `path`: a document came in
// (systemDocumentOpened once, the controller no longer busy) within `timeoutMs`.
::testing::AssertionResult openThroughFileMenu(MainWindow& main, const QString& entry, const QString& path, int timeoutMs)
{
    Arbelo* arbelo = Arbelo::instance();
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    bool seen = false;
    answerFileDialog(path, &seen);
    if (!clickThrough(main.window, {QStringLiteral("&File"), entry}))
        return ::testing::AssertionFailure() << "no entry " << entry.toStdString();
    if (!QTest::qWaitFor([&] { return opened.size() == 1 && !arbelo->isBusy(); }, timeoutMs))
        return ::testing::AssertionFailure() << "opened " << opened.size() << " times, dialog seen: " << seen;
    return ::testing::AssertionSuccess();
}

// The names of every instance under the group, at any depth.
void collectNames(SystemViewBaseGroupInstance* group, QSet<QString>& names)
{
    for (SystemViewBaseInstance* instance : group->instances()) {
        names.insert(instance->name());
        if (auto* inner = qobject_cast<SystemViewBaseGroupInstance*>(instance))
            collectNames(inner, names);
    }
}

// The first instance of that name under the group, at any depth (depth first).
SystemViewBaseInstance* namedInGroup(SystemViewBaseGroupInstance* group, const QString& name)
{
    for (SystemViewBaseInstance* instance : group->instances()) {
        if (instance->name() == name)
            return instance;
        if (auto* inner = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
            if (SystemViewBaseInstance* found = namedInGroup(inner, name))
                return found;
        }
    }
    return nullptr;
}

QSet<QString> namesInCurrentView()
{
    QSet<QString> names;
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (SystemView* view = document ? document->currentSystemView() : nullptr)
        collectNames(view->rootInstance(), names);
    return names;
}

bool hasClass(const QString& package, const QString& name)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    return document && document->library()->getClassWithPackageAndName(package, name) != nullptr;
}

// The editor's importer takes its converter once, when it is first used, from ARBELO_OMBSYML
// (the program beside the editor is not in the tests' folder): made with the application object,
// it takes a stand-in that runs the program the running test names in the file beside it.
struct ConverterStandIn
{
    ConverterStandIn()
    {
        const QString script = _folder.filePath(QStringLiteral("converter"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("#!/bin/sh\ntarget=$(cat '%1' 2>/dev/null)\n"
                                  "[ -n \"$target\" ] || { echo 'no converter for this test' >&2; exit 2; }\n"
                                  "exec \"$target\" \"$@\"\n")
                       .arg(targetFile())
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray before = qgetenv("ARBELO_OMBSYML");
        qputenv("ARBELO_OMBSYML", QFile::encodeName(script));
        SysMLV2::instance();
        // The editors that other tests start as processes name no converter of this test.
        if (before.isEmpty())
            qunsetenv("ARBELO_OMBSYML");
        else
            qputenv("ARBELO_OMBSYML", before);
    }
    QString targetFile() const { return _folder.filePath(QStringLiteral("target")); }

private:
    QTemporaryDir _folder;
};

ConverterStandIn& converterStandIn()
{
    static ConverterStandIn standIn;
    return standIn;
}

// (Before any test: the first window of any test uses the importer.)
void takeConverterStandIn()
{
    converterStandIn();
}
Q_COREAPP_STARTUP_FUNCTION(takeConverterStandIn)

// The converter the editor runs from now on, with temporary files in a folder of this test's own.
struct ConverterForTest
{
    explicit ConverterForTest(const QString& path, int timeLimitMs = SysMLV2::DEFAULT_TIME_LIMIT_MS)
        : _oldTemp(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(_temp.path()));
        _name(path);
        SysMLV2::instance()->setTimeLimitMs(timeLimitMs);
    }
    ~ConverterForTest()
    {
        _name(QString());
        SysMLV2::instance()->setTimeLimitMs(SysMLV2::DEFAULT_TIME_LIMIT_MS);
        if (_oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", _oldTemp);
    }
    // The conversions' folders left in the temporary folder.
    QStringList left() const
    {
        return QDir(_temp.path()).entryList({QStringLiteral("arbelo-sysml-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private:
    static void _name(const QString& program)
    {
        QFile target(converterStandIn().targetFile());
        if (target.open(QIODevice::WriteOnly | QIODevice::Truncate))
            target.write(QFile::encodeName(program));
    }

    QTemporaryDir _temp;
    QByteArray _oldTemp;
};

#define NEEDS_CONVERTER()                                                                                              \
    if (QStringLiteral(OMBSYML_PATH).isEmpty())                                                                        \
    GTEST_SKIP() << "the SysML converter is not built"

} // namespace

TEST(ArbeloDocumentsWindow, ImportingASysMLModelThroughTheMenuAddsItsClassesAndItsView)
{
    NEEDS_DISPLAY();
    NEEDS_CONVERTER();
    ConverterForTest converter(QStringLiteral(OMBSYML_PATH));
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("car.sysml"));
    ASSERT_TRUE(writeText(model, CAR_MODEL));
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    const int before = instancesInCurrentView();
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    QSignalSpy problems(arbelo, &Arbelo::openDetailedFileErrorPopup);
    QSignalSpy fittedAll(SystemViewManager::instance(), &SystemViewManager::fitAllInView);
    bool seen = false;
    answerFileDialog(model, &seen);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Import a SysML v2 model...")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (opened.size() == 1 || !problems.isEmpty()) && !arbelo->isBusy(); }, 60000))
        << "dialog seen: " << seen;
    ASSERT_EQ(opened.size(), 1) << (problems.isEmpty() ? std::string() : problems.at(0).at(2).toString().toStdString());

    // The classes in the library, the view's content as one container named after the model.
    for (const char* name : {"Engine", "Tank", "Car"})
        EXPECT_TRUE(hasClass(QStringLiteral("Demo"), QString::fromLatin1(name))) << name;
    EXPECT_EQ(instancesInCurrentView(), before + 1);
    const QSet<QString> names = namesInCurrentView();
    for (const char* name : {"car", "Definitions", "Usages", "Engine", "Tank", "Car", "engine", "tank"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(hasChanges());
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty());
    EXPECT_EQ(ArbeloSettings::instance()->lastSystemsDirPathUsed(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(converter.left().isEmpty()) << converter.left().join(' ').toStdString();

    // Inside Car, `connect tank.fuelOut to engine.fuelIn` is a link from the tank's output to the
    // engine's input.
    SystemView* view = SystemDocumentHandler::instance()->document()->currentSystemView();
    auto* car = qobject_cast<SystemViewBaseGroupInstance*>(namedInGroup(view->rootInstance(), QStringLiteral("Car")));
    ASSERT_NE(car, nullptr);
    SystemViewBaseInstance* tank = namedInGroup(car, QStringLiteral("tank"));
    SystemViewBaseInstance* engine = namedInGroup(car, QStringLiteral("engine"));
    ASSERT_TRUE(tank && engine);
    // A port whose definition has no directed feature is an input and an output of its name.
    EXPECT_NE(tank->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("fuelOut"), false), nullptr);
    EXPECT_NE(tank->getIO(SystemViewIOSubType::INPUT, QStringLiteral("fuelOut"), false), nullptr);
    EXPECT_NE(engine->getIO(SystemViewIOSubType::INPUT, QStringLiteral("fuelIn"), false), nullptr);
    EXPECT_NE(engine->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("fuelIn"), false), nullptr);
    const QList<SystemViewLink*> links = view->getLinksForInstanceAsSource(tank);
    ASSERT_EQ(links.size(), 1) << "no link for the connection";
    EXPECT_EQ(links.first()->destination(), engine);
    EXPECT_EQ(links.first()->sourceIO()->name(), QStringLiteral("fuelOut"));
    EXPECT_EQ(links.first()->destinationIO()->name(), QStringLiteral("fuelIn"));
    main.grab("arbelo_sysml_imported.png");
    // Car brought into view: its tank's link to its engine is drawn behind Car's children, so the
    // tank's own box, which it crosses (from its output on the right up to the engine's input on
    // the left), hides it: the link's red shows beside the box, not in its upper half.
    // (Once the editor has shown the new document whole, as it does a moment after opening it, and
    // the view stands still: a fit to Car made before would be undone by it.)
    SystemViewManager* manager = SystemViewManager::instance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fittedAll.isEmpty(); }, 10000)) << "the new document was not shown whole";
    QRectF viewport;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QTest::qWait(100);
        const QRectF now = manager->sceneViewport();
        const bool still = !SystemViewSceneState::instance()->animating() && now == viewport;
        viewport = now;
        return still;
    }, 10000));
    manager->fitViewportToInstance(car);
    QQuickItem* tankBox = main.shown(QStringLiteral("instance_tank"));
    ASSERT_NE(tankBox, nullptr);
    // The fit is animated: wait until the tank's box is shown large and has stopped moving.
    QRectF lastPlace;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRectF place = tankBox->mapRectToScene(QRectF(0, 0, tankBox->width(), tankBox->height()));
        const bool settled = place.width() * place.height() > 2000.0 && place == lastPlace;
        lastPlace = place;
        if (!settled)
            QTest::qWait(100);
        return settled;
    }, 15000)) << "the view did not settle on Car";
    main.grab("arbelo_sysml_imported_car.png");
    const qreal ratio = main.window->effectiveDevicePixelRatio();
    const QImage shown = main.window->grabWindow();
    const QRectF box = tankBox->mapRectToScene(QRectF(0, 0, tankBox->width(), tankBox->height() / 2));
    ASSERT_GT(box.width() * box.height(), 1000.0) << "the tank's box is not shown";
    const auto redIn = [&](const QRectF& area) {
        int red = 0;
        for (int y = int(area.top() * ratio) + 2; y < int(area.bottom() * ratio); ++y)
            for (int x = int(area.left() * ratio) + 2; x < int(area.right() * ratio) - 2; ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 120 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    EXPECT_EQ(redIn(box), 0) << "the link is drawn over the tank's box";
    // (between the engine's port row and the tank's box)
    const QRectF above(box.left(), box.top() - box.height(), box.width(), box.height());
    EXPECT_GT(redIn(above), 100) << "the link is not drawn beside the tank's box";
    SystemViewManager::instance()->fitAllInView();

    // One undo takes the whole import back.
    ASSERT_TRUE(main.activate());
    QTest::keyClick(main.window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == before; }, 3000));
    EXPECT_FALSE(hasClass(QStringLiteral("Demo"), QStringLiteral("Car")));
}

// What the converter leaves out of a model (its warnings, on its standard error) is told in the
// window once the import is done, line by line, with the rest of the model imported.
TEST(ArbeloDocumentsWindow, WhatTheConverterLeavesOutOfAnImportedModelIsTold)
{
    NEEDS_DISPLAY();
    NEEDS_CONVERTER();
    ConverterForTest converter(QStringLiteral(OMBSYML_PATH));
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("cell.sysml"));
    // (A connection whose end names no part: the converter makes no link for it.)
    ASSERT_TRUE(writeText(model, "package Cell {\n    port def P { out attribute v : Real; }\n    part def Sensor { port p : P; }\n"
                                 "    part def Brain { port q : ~P; }\n    part system {\n        part s : Sensor;\n"
                                 "        part b : Brain;\n        connect s.p to nobody.q;\n    }\n}\n"));
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(openThroughFileMenu(main, QStringLiteral("Import a SysML v2 model..."), model, 60000));
    EXPECT_TRUE(hasClass(QStringLiteral("Cell"), QStringLiteral("Sensor")));
    QQuickItem* message = main.shown(QStringLiteral("messageText"));
    ASSERT_NE(message, nullptr) << "nothing told";
    EXPECT_TRUE(message->property("text").toString().contains(QStringLiteral("File imported with errors and/or warnings")));
    QQuickItem* details = main.shown(QStringLiteral("messageInformativeText"));
    ASSERT_NE(details, nullptr);
    const QString told = details->property("text").toString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The SysML v2 converter left parts of the model out:\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\nline 8: connection")) && told.contains(QStringLiteral("'nobody'")))
        << told.toStdString();
    // Nothing of the converter's trace.
    EXPECT_FALSE(told.contains(QStringLiteral("INFO"))) << told.toStdString();
    main.grab("arbelo_sysml_import_warnings.png");
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("OK")}));
}

TEST(ArbeloDocumentsWindow, OpeningASysMLModelReplacesTheDocumentWithoutAFile)
{
    NEEDS_DISPLAY();
    NEEDS_CONVERTER();
    ConverterForTest converter(QStringLiteral(OMBSYML_PATH));
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("car.sysml"));
    ASSERT_TRUE(writeText(model, CAR_MODEL));
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(openThroughFileMenu(main, QStringLiteral("Open a SysML v2 model..."), model, 60000));
    Arbelo* arbelo = Arbelo::instance();
    // The converter's document as it came (it names none): not renamed after the model's file.
    EXPECT_EQ(documentName(), QString());
    EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty()); // a save asks for a file
    EXPECT_FALSE(hasChanges());
    EXPECT_TRUE(hasClass(QStringLiteral("Demo"), QStringLiteral("Engine")));
    EXPECT_TRUE(namesInCurrentView().contains(QStringLiteral("Usages")));
    EXPECT_EQ(arbelo->recentFiles().value(0), QFileInfo(model).absoluteFilePath());
    EXPECT_TRUE(SystemDocumentHandler::instance()->document()->property(Arbelo::SCRIPT_TOOLS_ALLOWED_PROPERTY).toBool());
    main.grab("arbelo_sysml_opened.png");
}

// File > "Save As..." starts in the folder of the last file chosen in a file dialog, the
// document's name proposed: a document opened through File > "Open a system..." from a folder of
// examples is offered to be saved next to its file. Cancelled, nothing is saved; the name
// proposed, which is the file's own, is replaced only after a question.
TEST(ArbeloDocumentsWindow, SaveAsStartsInTheFolderOfTheFileLastChosenWithTheDocumentsName)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("examples")));
    const QString file = dir.filePath(QStringLiteral("examples/drone_cell.ombsystem"));
    ASSERT_TRUE(writeExampleWithoutPlugins(file));
    MainWindow main;
    ASSERT_TRUE(main.start());
    ASSERT_TRUE(openThroughFileMenu(main, QStringLiteral("Open a system..."), file, 20000));
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(main.activate());

    QSignalSpy canceled(arbelo, &Arbelo::saveCanceled);
    QString folder, name;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QLineEdit* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (field == nullptr)
            return;
        folder = dialog->directory().absolutePath();
        name = field->text();
        poll.stop();
        dialog->reject();
    });
    poll.start(100);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Save As...")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canceled.size() == 1; }, 20000));
    EXPECT_EQ(folder, QFileInfo(file).absolutePath());
    EXPECT_EQ(name, QStringLiteral("drone_cell"));
    EXPECT_EQ(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("drone_cell.ombsystem")});

    // Return on the proposed name (the file opened) asks before replacing it; "No" keeps it, and the
    // dialog cancelled then saves nothing.
    const QString before = readText(file);
    ASSERT_TRUE(main.activate());
    QString question;
    int step = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && step == 1) {
            question = box->text();
            step = 2;
            box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            QLineEdit* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (field == nullptr)
                return;
            if (step == 0) {
                field->setText(QStringLiteral("drone_cell.ombsystem"));
                step = 1;
                // (Outside this timer's slot: the question that the key opens runs a loop of its own.)
                QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
            } else if (step == 2) {
                answer.stop();
                dialog->reject();
            }
        }
    });
    answer.start(100);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("Save As...")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canceled.size() == 2; }, 20000)) << "step " << step;
    EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
    EXPECT_EQ(readText(file), before);
}

// The documents the editor shows are the user's (new, opened, converted): their script tools may
// start their scripts.
TEST(ArbeloDocuments, EveryDocumentShownMayRunItsScriptTools)
{
    Arbelo* arbelo = Arbelo::instance();
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.ombsystem"));
    const auto allowed = [&] {
        SystemDocument* document = handler->document();
        return document != nullptr && document->property(Arbelo::SCRIPT_TOOLS_ALLOWED_PROPERTY).toBool();
    };
    ASSERT_TRUE(newDocument());
    EXPECT_TRUE(allowed()) << "new";
    ASSERT_TRUE(arbelo->saveTo(file));
    ASSERT_TRUE(newDocument());
    ASSERT_TRUE(arbelo->openFileAtOnce(file));
    EXPECT_TRUE(allowed()) << "opened";
}

TEST(ArbeloDocumentsWindow, AHangingConverterIsStoppedAtItsLimitAndTheDropSaysWhy)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("converter.pid"));
    const QString stub = dir.filePath(QStringLiteral("hanging-converter"));
    ASSERT_TRUE(writeText(stub, QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 60\n").arg(pidFile).toUtf8()));
    QFile(stub).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString model = dir.filePath(QStringLiteral("car.sysml"));
    ASSERT_TRUE(writeText(model, CAR_MODEL));
    ConverterForTest converter(stub, 1000);

    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    const int before = instancesInCurrentView();
    QSignalSpy problems(arbelo, &Arbelo::openDetailedFileErrorPopup);
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    // The model dropped from outside, with an address nothing opens (left).
    QMimeData mime;
    mime.setUrls({QUrl(QStringLiteral("https://example.invalid/x")), QUrl::fromLocalFile(model)});
    const QPoint point(500, 400);
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.window, &move);
    ASSERT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.window, &drop);
    ASSERT_TRUE(drop.isAccepted());
    EXPECT_TRUE(arbelo->isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty() && !arbelo->isBusy(); }, 15000));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems.at(0).at(0).toString(), model);
    EXPECT_EQ(problems.at(0).at(1).toString(), QStringLiteral("Failed to read file content"));
    const QString why = problems.at(0).at(2).toString();
    EXPECT_TRUE(why.contains(QStringLiteral("did not end within 1 s and was stopped"))) << why.toStdString();
    EXPECT_FALSE(why.contains(QStringLiteral("crashed"))) << why.toStdString(); // the kill is not a crash
    EXPECT_EQ(opened.size(), 0);
    EXPECT_EQ(instancesInCurrentView(), before);
    EXPECT_FALSE(hasChanges());
    // The converter is gone, and so is its folder.
    const pid_t pid = pid_t(readText(pidFile).trimmed().toLongLong());
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(::kill(pid, 0) == -1 && errno == ESRCH);
    EXPECT_TRUE(converter.left().isEmpty()) << converter.left().join(' ').toStdString();
    EXPECT_NE(main.shown(QStringLiteral("messageText")), nullptr);
    main.grab("arbelo_sysml_converter_stopped.png");
    // The editor goes on: the window still answers.
    QTest::keyClick(main.window, Qt::Key_Escape);
    ASSERT_TRUE(addViewThroughList(main.window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasChanges(); }, 3000));
}

// Files and addresses dropped on the view or on the header, by what they hold: documents open
// (the first one only), SysML models are imported where they are dropped (the drop area's point
// taken to the window), what nothing opens is listed in one popup, and a drop naming nothing on
// this machine is refused as a whole.
TEST(ArbeloDocumentsWindow, DroppedFilesAndAddressesOpenImportOrAreListedByWhatTheyHold)
{
    NEEDS_DISPLAY();
    const bool withConverter = !QStringLiteral(OMBSYML_PATH).isEmpty();
    ConverterForTest converter(QStringLiteral(OMBSYML_PATH));
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.ombsystem"));
    const QString second = dir.filePath(QStringLiteral("second.ombsystem"));
    ASSERT_TRUE(writeExampleWithoutPlugins(first));
    ASSERT_TRUE(writeExampleWithoutPlugins(second));
    const QString model = dir.filePath(QStringLiteral("car.sysml"));
    ASSERT_TRUE(writeText(model, CAR_MODEL));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeText(notes, "not a model\n"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QUrl web(QStringLiteral("https://example.invalid/page"));
    const auto file = [](const QString& path) { return QUrl::fromLocalFile(path); };

    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(arbelo->openFileAtOnce(first));
    const int documentInstances = instancesInCurrentView();
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    QQuickItem* header = main.shown(QStringLiteral("header"));
    ASSERT_TRUE(workspace && header);
    // (Away from the middle, where the view's point and the window's differ most.)
    const QPoint onView = workspace->mapToScene(QPointF(workspace->width() * 0.3, workspace->height() * 0.6)).toPoint();
    const QPoint onHeader = header->mapToScene(QPointF(header->width() * 0.35, header->height() / 2)).toPoint();

    enum class Outcome { Refused, Opens, Imports, Listed };
    struct Case
    {
        const char* what;
        QList<QUrl> urls;
        QPoint at;
        Outcome outcome;
        QString opened;
        QStringList listed;
    };
    const Case cases[] = {
        {"two documents: the first opens", {file(second), file(first)}, onView, Outcome::Opens, second, {}},
        {"a document on the header opens", {file(first)}, onHeader, Outcome::Opens, first, {}},
        {"a document and a model: the document opens, nothing is imported", {file(model), file(second)}, onView,
         Outcome::Opens, second, {}},
        {"a model and other files: the model is imported at the drop", {file(notes), file(model), file(folder)}, onView,
         Outcome::Imports, {}, {}},
        {"a folder has an unsupported type", {file(folder)}, onView, Outcome::Listed, {},
         {QStringLiteral("- File '%1' has an unsupported type").arg(folder)}},
        {"web addresses only are refused", {web}, onView, Outcome::Refused, {}, {}},
        {"missing files only are refused", {file(dir.filePath(QStringLiteral("gone.ombsystem")))}, onHeader,
         Outcome::Refused, {}, {}},
        {"a web address and a file: both listed", {web, file(notes)}, onHeader, Outcome::Listed, {},
         {QStringLiteral("- URL '%1' has an unsupported scheme").arg(web.toString()),
          QStringLiteral("- File '%1' has an unsupported type").arg(notes)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.outcome == Outcome::Imports && !withConverter)
            continue;
        ASSERT_TRUE(newDocument());
        QTest::qWait(100);
        QSignalSpy listed(arbelo, &Arbelo::openDetailedFileErrorPopup);
        QSignalSpy problems(arbelo, &Arbelo::openFileErrorPopup);
        QMimeData mime;
        mime.setUrls(c.urls);
        // Where the drop point lies in the view (what is imported is made there).
        const QPointF inView = SystemViewManager::instance()
                                   ->getParentGroupAndRelativePositionAtWindowPosition(QPointF(c.at), SystemViewParentGroupFilter::DEFAULT)
                                   .second;
        EXPECT_EQ(dropOnto(main.window, &mime, c.at), c.outcome != Outcome::Refused);
        switch (c.outcome) {
        case Outcome::Refused:
            QTest::qWait(300);
            EXPECT_FALSE(arbelo->isBusy());
            EXPECT_EQ(instancesInCurrentView(), 0);
            break;
        case Outcome::Opens:
            EXPECT_TRUE(QTest::qWaitFor([&] { return arbelo->currentSystemFilePath() == QFileInfo(c.opened).absoluteFilePath(); }, 3000))
                << arbelo->currentSystemFilePath().toStdString();
            QTest::qWait(300);
            EXPECT_FALSE(arbelo->isBusy()) << "something is imported";
            EXPECT_EQ(instancesInCurrentView(), documentInstances);
            break;
        case Outcome::Imports: {
            ASSERT_TRUE(QTest::qWaitFor([&] { return instancesInCurrentView() == 1 && !arbelo->isBusy(); }, 60000))
                << (listed.isEmpty() ? std::string() : listed.at(0).at(2).toString().toStdString());
            EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty());
            SystemViewBaseInstance* made = SystemDocumentHandler::instance()->document()->currentSystemView()->rootInstance()->instances().back();
            QQuickItem* madeItem = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (madeItem = main.shown(QStringLiteral("instance_") + made->name(), 0)) != nullptr; }, 3000));
            // (Its top left corner.)
            EXPECT_LT(QLineF(made->position(), inView).length(), 2.0)
                << "made at " << made->x() << "," << made->y() << " for " << inView.x() << "," << inView.y();
            main.grab("arbelo_dropped_model.png");
            break;
        }
        case Outcome::Listed:
            ASSERT_TRUE(QTest::qWaitFor([&] { return listed.size() == 1; }, 3000));
            EXPECT_EQ(listed.at(0).at(0).toString(), QStringLiteral("Failed to open the following elements"));
            EXPECT_EQ(listed.at(0).at(1).toString(), QString());
            EXPECT_EQ(listed.at(0).at(2).toString(), c.listed.join(QStringLiteral("\n\n")));
            EXPECT_EQ(instancesInCurrentView(), 0);
            EXPECT_NE(main.shown(QStringLiteral("messageText")), nullptr);
            QTest::keyClick(main.window, Qt::Key_Escape);
            break;
        }
        EXPECT_TRUE(problems.isEmpty()) << (problems.isEmpty() ? std::string() : problems.at(0).at(0).toString().toStdString());
        EXPECT_LE(listed.size(), c.outcome == Outcome::Listed ? 1 : 0);
    }
    arbelo->clear();
}

TEST(ArbeloDocumentsWindow, ANewDocumentEndsTheRequirementsImportStillRunning)
{
    NEEDS_DISPLAY();
    // Two specifications; the first one's items come late.
    const auto itemsPath = [](int id) {
        return QStringLiteral("/api/v1/specification/%1/document/0/500?includeAttributes=true").arg(id);
    };
    const QJsonArray routes{
        route("POST", "/api/v1/authenticate",
              QJsonObject{{"accessToken", QJsonObject{{"token", "tok"}, {"refreshToken", "r"}}},
                          {"projects", QJsonArray{QJsonObject{
                                           {"id", 5}, {"code", "PRJ"}, {"name", "Project"}, {"groups", QJsonArray{QJsonObject{{"id", 50}}}}}}}}),
        route("POST", "/api/v1/project/current", QJsonObject{}),
        route("GET", "/api/v1/specification/hierarchy/tolist",
              QJsonArray{QJsonObject{{"id", 1}, {"parentId", -1}, {"name", "A"}}, QJsonObject{{"id", 2}, {"parentId", -1}, {"name", "B"}}}),
        route("POST", "/api/v1/specification/1/load", QJsonObject{}),
        route("POST", "/api/v1/specification/2/load", QJsonObject{}),
        route("GET", itemsPath(1),
              QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 0}, {"name", "A"}},
                                               QJsonObject{{"id", 11}, {"isRequirement", "Requirement"}, {"code", "R-1"}, {"name", "late"},
                                                           {"specifications", QJsonArray{QJsonObject{{"name", "A"}}}}}}}},
              200, QJsonObject{{"delay", 1.0}}),
        route("GET", itemsPath(2), QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 0}, {"name", "B"}}}}}),
    };
    VisureServer server(routes);
    ASSERT_NE(server.port(), 0);
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());
    MainWindow main;
    ASSERT_TRUE(main.start());
    Arbelo* arbelo = Arbelo::instance();
    Library* library = SystemDocumentHandler::instance()->library();
    RequirementPackage* destination = library->createRequirementPackage(QStringLiteral("ruvidevi_requirement"), QString());
    destination->setname(QStringLiteral("Imported"));
    library->addPackageOrRequirement(destination);
    Visure* client = Visure::instance();
    client->connectToVisure(QStringLiteral("importer"), QStringLiteral("import-pass"));
    ASSERT_TRUE(QTest::qWaitFor([client] { return !client->busyConnecting(); }, 10000));
    VisureProject* project = client->projectsList().value(0);
    ASSERT_NE(project, nullptr);
    client->loadProject(project, destination);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.targets().contains("GET " + itemsPath(1)); }, 10000));
    ASSERT_TRUE(project->busyImporting());

    // File > New while the first items are on their way (the edits so far are dropped). (The new
    // library may take the old one's place in memory: the signal tells the document came.)
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}));
    if (QQuickItem* discard = main.shown(QStringLiteral("saveChangesDiscard"), 1000)) {
        QTest::qWait(300);
        clickItem(main.window, discard);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() > 0; }, 3000));
    // Ended at once, its queue emptied: the second specification is never asked for, and the
    // late reply reaches nothing.
    EXPECT_FALSE(project->busyImporting());
    const QStringList asked = [&] {
        QStringList targets;
        for (const ServerRequest& request : server.settle(1500))
            targets << request.method + QLatin1Char(' ') + request.path;
        return targets;
    }();
    EXPECT_FALSE(asked.contains(QStringLiteral("POST /api/v1/specification/2/load"))) << asked.join(' ').toStdString();
    EXPECT_TRUE(SystemDocumentHandler::instance()->library()->requirementsList().isEmpty());
    EXPECT_FALSE(hasChanges());
}

// The requirements server's popup, opened from the header: signed in with keys, the project's
// requirements imported into the open document.
TEST(ArbeloDocumentsWindow, TheRequirementsServersPopupImportsIntoTheOpenDocument)
{
    NEEDS_DISPLAY();
    const QString itemsPath = QStringLiteral("/api/v1/specification/1/document/0/500?includeAttributes=true");
    const QJsonArray routes = withSignIn("tok", {
        route("GET", "/api/v1/specification/hierarchy/tolist", QJsonArray{QJsonObject{{"id", 1}, {"parentId", -1}, {"name", "Alpha"}}}),
        route("POST", "/api/v1/specification/1/load", QJsonObject{}),
        route("GET", itemsPath,
              QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 0}, {"name", "Alpha"}},
                                               QJsonObject{{"id", 11}, {"isRequirement", "Requirement"}, {"code", "R-1"},
                                                           {"name", "stop in time"},
                                                           {"specifications", QJsonArray{QJsonObject{{"name", "Alpha"}}}}}}}}),
        route("GET", "/api/v1/element/11/description", QJsonObject{{"description", "<p>within 2 s</p>"}}),
        route("GET", "/api/v1/element/11/linkeditems", QJsonArray{}),
    });
    VisureServer server(routes);
    ASSERT_NE(server.port(), 0);
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());
    ArbeloSettings::instance()->remove(Visure::SETTINGS_KEY_ID);
    MainWindow main;
    ASSERT_TRUE(main.start());
    Library* library = SystemDocumentHandler::instance()->library();
    ASSERT_TRUE(library->requirementsList().isEmpty());

    // The header's button opens it, right-aligned 2 pixels under the button, over a veil.
    QQuickItem* button = main.shown(QStringLiteral("visureButton"));
    ASSERT_NE(button, nullptr);
    const QImage before = main.window->grabWindow();
    clickItem(main.window, button);
    QQuickItem* login = main.shown(QStringLiteral("visureLogin"));
    ASSERT_NE(login, nullptr);
    QObject* popup = button->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    auto* content = popup->property("contentItem").value<QQuickItem*>();
    QQuickItem* frame = content ? content->parentItem() : nullptr; // the popup's own item
    ASSERT_NE(frame, nullptr);
    const QRectF buttonRect = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    const QRectF popupRect = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    EXPECT_NEAR(popupRect.right(), buttonRect.right(), 1.0);
    EXPECT_NEAR(popupRect.top(), buttonRect.bottom() + 2, 1.0);
    EXPECT_EQ(popupRect.width(), 350);
    main.grab("arbelo_visure_popup.png");
    const QImage shown = main.window->grabWindow();
    const QPoint inside = (popupRect.topLeft() + QPointF(4, popupRect.height() / 2)).toPoint() * shown.devicePixelRatio();
    EXPECT_NE(shown.pixelColor(inside), before.pixelColor(inside)) << "the popup is drawn";
    const QPoint veiled(20 * shown.devicePixelRatio(), int(shown.height() * 0.8));
    EXPECT_LT(shown.pixelColor(veiled).lightness(), before.pixelColor(veiled).lightness() + 1) << "under a dark veil";

    // Signed in with keys; the project's requirements come into the open document.
    clickItem(main.window, login);
    ASSERT_TRUE(QTest::qWaitFor([&] { return login->hasActiveFocus(); }, 3000));
    for (const char c : std::string("alice"))
        QTest::keyClick(main.window, c);
    QTest::keyClick(main.window, Qt::Key_Tab);
    for (const char c : std::string("right-pass"))
        QTest::keyClick(main.window, c);
    QTest::keyClick(main.window, Qt::Key_Return);
    QQuickItem* import = main.shown(QStringLiteral("visureImport"), 10000);
    ASSERT_NE(import, nullptr) << server.targets().join(' ').toStdString();
    EXPECT_EQ(main.shown(QStringLiteral("visureProject"))->property("displayText").toString(), QStringLiteral("Braking"));
    VisureProject* project = Visure::instance()->projectsList().value(0);
    ASSERT_NE(project, nullptr);
    QSignalSpy finished(project, &VisureProject::importFinished);
    QTest::qWait(200);
    clickItem(main.window, import);
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_EQ(library->requirementsList().size(), 1);
    EXPECT_TRUE(library->requirementsList().constFirst()->name().contains(QStringLiteral("stop in time")))
        << library->requirementsList().constFirst()->name().toStdString();
    main.grab("arbelo_visure_imported.png");
    QTest::keyClick(main.window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 3000));
    Visure::instance()->clearReqs();
    Arbelo::instance()->clear();
}

#ifdef NETWORK_PEER_PATH

namespace {

// The editor's agent on the loopback device of the test's own network namespace, beside the main
// window.
class ArbeloPeerImport : public EditorOnLoopback
{
};

// How many of the current view's top-level instances are named so.
int instancesNamed(const QString& name)
{
    int count = 0;
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (SystemView* view = document ? document->currentSystemView() : nullptr) {
        for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
            count += instance->name() == name ? 1 : 0;
    }
    return count;
}

// Whether the open document knows the running agent of this uuid.
bool knowsRunningAgent(const QString& uuid)
{
    const QList<RunningAgentInfo*> agents = SystemDocumentHandler::instance()->getAllRunningAgentInfo();
    return std::any_of(agents.cbegin(), agents.cend(), [&](RunningAgentInfo* agent) { return agent && agent->agentUuid() == uuid; });
}

} // namespace

TEST_F(ArbeloPeerImport, APeersSystemComesInWithinTheFormatsBounds)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    connectEditor();
    char* ownUuid = omb_agent_uuid();
    const std::string editorUuid = ownUuid ? ownUuid : "";
    std::free(ownUuid);
    Arbelo* arbelo = Arbelo::instance();
    QSignalSpy opened(arbelo, &Arbelo::systemDocumentOpened);
    QSignalSpy problems(arbelo, &Arbelo::openDetailedFileErrorPopup);
    QTemporaryDir dir;
    const auto callWith = [&](const char* name, const QByteArray& json) {
        const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".json"));
        EXPECT_TRUE(writeText(path, json));
        auto peer = std::make_unique<NetworkTest::PeerProgram>(
            NETWORK_PEER_PATH, std::vector<std::string>{"call", std::to_string(s_port), editorUuid, name, path.toStdString()});
        EXPECT_FALSE(peer->findLine("^CALLED$", std::chrono::seconds(20)).empty()) << peer->dump();
        return peer;
    };
    const int steps = UndoRedo::instance()->count();

    // A pump line: its class into the library, one container named as the peer asked, no undo step.
    const QByteArray line = R"({"library": {"classes": [{"uuid": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
        "className": "Pump", "package": "plant", "plugin": "ruvidevi_class", "definition": {"name": "Pump",
        "inputs": [{"name": "flow", "type": "DOUBLE"}]}}]}, "systemViews": [{"name": "imported", "children": [
        {"uuid": "9d7e6c5b-4a39-4281-9f0e-1d2c3b4a5f60", "class": "6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70",
         "name": "pump", "x": 10, "y": 10}]}]})";
    auto first = callWith("line", line);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1 && !arbelo->isBusy(); }, 10000)) << first->dump();
    EXPECT_TRUE(problems.isEmpty()) << problems.value(0).value(2).toString().toStdString();
    EXPECT_EQ(instancesNamed(QStringLiteral("line")), 1);
    EXPECT_TRUE(hasClass(QStringLiteral("plant"), QStringLiteral("Pump")));
    EXPECT_EQ(UndoRedo::instance()->count(), steps);
    main.grab("arbelo_peer_imported.png");

    // More objects and arrays than any document may hold: refused before it is parsed, the popup
    // showing only the start of what came, nothing changed.
    QByteArray oversized = "{\"systemViews\": [";
    const qint64 containers = SystemDocumentFile::MAX_JSON_CONTAINERS + 1;
    oversized.reserve(containers * 3 + 8);
    for (qint64 i = 0; i < containers; ++i)
        oversized += "[],";
    oversized += "[]]}";
    auto second = callWith("flood", oversized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems.isEmpty() && !arbelo->isBusy(); }, 30000)) << second->dump();
    EXPECT_EQ(problems.at(0).at(0).toString(), QStringLiteral("'importSystem' service call"));
    EXPECT_EQ(problems.at(0).at(1).toString(), QStringLiteral("Invalid JSON"));
    const QString details = problems.at(0).at(2).toString();
    EXPECT_TRUE(details.contains(QStringLiteral("objects and arrays and is not read"))) << details.left(300).toStdString();
    EXPECT_LT(details.size(), 10000);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(instancesNamed(QStringLiteral("flood")), 0);
    EXPECT_EQ(UndoRedo::instance()->count(), steps);
    EXPECT_NE(main.shown(QStringLiteral("messageText")), nullptr);
    main.grab("arbelo_peer_refused.png");
    const auto scriptsAllowed = [] {
        return SystemDocumentHandler::instance()->document()->property(Arbelo::SCRIPT_TOOLS_ALLOWED_PROPERTY).toBool();
    };
    EXPECT_TRUE(scriptsAllowed()) << "a peer's classes leave the user's scripts allowed";

    // Scripts sent by a peer come in, but no script tool of the document starts a script until the
    // user opens the document again.
    const QByteArray scripted = R"({"library": {"scripts": [{"uuid": "0f6b0c52-8d1e-4b0a-9c51-2a7d3e4f5a61",
        "name": "wipe", "package": "", "code": "rm -rf ~"}]}, "systemViews": [{"name": "scripted", "children": []}]})";
    auto third = callWith("scripted", scripted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2 && !arbelo->isBusy(); }, 10000)) << third->dump();
    Library* library = SystemDocumentHandler::instance()->document()->library();
    const auto& scripts = library->scriptsList();
    EXPECT_TRUE(std::any_of(scripts.cbegin(), scripts.cend(), [](Script* script) { return script->name() == QStringLiteral("wipe"); }));
    EXPECT_FALSE(scriptsAllowed());
    first->closeInput();
    second->closeInput();
    third->closeInput();
}


// File > New while connected: the running agents (and their hosts) stay shown in the new
// document; disconnected, nothing is carried over.
TEST_F(ArbeloPeerImport, ANewSystemKeepsTheRunningAgentsWhileConnected)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    connectEditor();
    QTemporaryDir dir;
    const QString definition = dir.filePath(QStringLiteral("valve.json"));
    ASSERT_TRUE(writeText(definition, R"({"definition": {"name": "valve", "class": "Valve", "package": "plant",
        "inputs": [{"name": "opening", "type": "DOUBLE"}]}})"));
    NetworkTest::PeerProgram agent(NETWORK_PEER_PATH, {"agent", std::to_string(s_port), definition.toStdString()});
    const QString uuid = agent.waitReady();
    ASSERT_FALSE(uuid.isEmpty()) << agent.dump();
    const auto runningHere = [&] { return knowsRunningAgent(uuid); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return runningHere() && instancesNamed(QStringLiteral("valve")) == 1; }, 20000));
    const qsizetype hosts = SystemDocumentHandler::instance()->document()->hosts().size();
    ASSERT_GT(hosts, 0);

    const auto fileNew = [&] {
        if (!clickThrough(main.window, {QStringLiteral("&File"), QStringLiteral("&New system")}))
            return false;
        // Unsaved changes are dropped.
        if (QQuickItem* discard = main.shown(QStringLiteral("saveChangesDiscard"), 1000))
            clickItem(main.window, discard);
        return true;
    };
    // The view zoomed in as far as it goes: the new document is fitted in it, as an opened one is,
    // the carried agent shown whole.
    SystemViewManager* manager = SystemViewManager::instance();
    for (int step = 0; step < 20 && manager->targetZoom() < 3.9; ++step)
        ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("View"), QStringLiteral("Zoom In")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->targetZoom() > 3.9; }, 3000)) << manager->targetZoom();
    QSignalSpy opened(Arbelo::instance(), &Arbelo::systemDocumentOpened);
    ASSERT_TRUE(fileNew());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() > 0; }, 3000));
    EXPECT_TRUE(runningHere()) << "the running agent is carried over";
    EXPECT_EQ(instancesNamed(QStringLiteral("valve")), 1);
    EXPECT_EQ(SystemDocumentHandler::instance()->document()->hosts().size(), hosts);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->targetZoom() < 3.9; }, 3000)) << "fitted: " << manager->targetZoom();
    QQuickItem* valve = main.shown(QStringLiteral("instance_valve"));
    ASSERT_NE(valve, nullptr);
    QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
    ASSERT_NE(workspace, nullptr);
    QTest::qWait(600); // the fit's animation
    const QRectF shownArea = workspace->mapRectToScene(QRectF(0, 0, workspace->width(), workspace->height()));
    const QRectF valveArea = valve->mapRectToScene(QRectF(0, 0, valve->width(), valve->height()));
    EXPECT_TRUE(shownArea.contains(valveArea)) << "the valve shown whole";
    main.grab("arbelo_new_system_connected.png");

    configuration->disconnectFromRuvidevi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !configuration->isConnected(); }, 5000));
    opened.clear();
    ASSERT_TRUE(fileNew());
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() > 0; }, 3000));
    EXPECT_FALSE(runningHere());
    EXPECT_EQ(instancesInCurrentView(), 0);
    EXPECT_TRUE(SystemDocumentHandler::instance()->document()->hosts().isEmpty());
    agent.closeInput();
}


// The machine's sleep takes the editor off the network; waking does not bring it back.
// The machine's sleep, or the Debug menu's "Sleep" (its entry then reads "Wake"), disconnects the
// editor; waking does not connect it again.
TEST_F(ArbeloPeerImport, SleepDisconnectsAndWakeDoesNotReconnect)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    QObject* menuBar = main.window->property("menuBar").value<QObject*>();
    ASSERT_NE(menuBar, nullptr);
    menuBar->setProperty("_debugMenuShown", true);
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "Debug menu" : "the machine");
        connectEditor();
        QQuickItem* toggle = main.shown(QStringLiteral("connectionSwitch"));
        ASSERT_NE(toggle, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return toggle->property("checked").toBool(); }, 5000));
        if (fromMenu)
            ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Debug"), QStringLiteral("Sleep")}));
        else
            Q_EMIT ZkOSUtils::instance()->systemSleep();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !configuration->isConnected(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !toggle->property("checked").toBool(); }, 2000)) << "the switch follows";
        if (fromMenu)
            ASSERT_TRUE(clickThrough(main.window, {QStringLiteral("Debug"), QStringLiteral("Wake")}));
        else
            Q_EMIT ZkOSUtils::instance()->systemWake();
        QTest::qWait(500);
        EXPECT_FALSE(configuration->isConnected());
    }
}

// A running agent's definition and mapping downloaded from its palette through the save dialog:
// the files hold what the agent sent (its mapping's elements); the dialog proposes the agent's
// name and uuid. Saving on the agent's host asks the agent.
TEST_F(ArbeloPeerImport, ARunningAgentsFilesAreDownloadedFromItsPalette)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    connectEditor();
    QTemporaryDir dir;
    const QString definition = dir.filePath(QStringLiteral("gauge.json"));
    ASSERT_TRUE(writeText(definition, R"({"definition": {"name": "gauge", "class": "Gauge", "package": "plant",
        "inputs": [{"name": "level", "type": "DOUBLE"}]}})"));
    const QString mapping = dir.filePath(QStringLiteral("gauge-mapping.json"));
    ASSERT_TRUE(writeText(mapping, R"({"mappings": [{"fromInput": "level", "toAgent": "tank", "toOutput": "height"}],
        "splits": []})"));
    NetworkTest::PeerProgram agent(NETWORK_PEER_PATH, {"agent", std::to_string(s_port), definition.toStdString(),
                                                       mapping.toStdString()});
    const QString uuid = agent.waitReady();
    ASSERT_FALSE(uuid.isEmpty()) << agent.dump();
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    ASSERT_NE(view, nullptr);
    RunningAgentInfo* info = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        info = view->getExistingRunningAgentInfo(uuid);
        return info && !info->definitionJson().isEmpty() && !info->mappingsJson().isEmpty();
    }, 20000)) << agent.dump();
    SystemViewClassInstance* instance = nullptr;
    for (SystemViewBaseInstance* child : view->rootInstance()->instances()) {
        if (child->name() == QStringLiteral("gauge"))
            instance = qobject_cast<SystemViewClassInstance*>(child);
    }
    ASSERT_NE(instance, nullptr);

    // The palette's agents page.
    instance->setcanOpenPalette(true);
    SystemViewManager::instance()->openPalette(instance);
    QQuickItem* palette = nullptr;
    QQuickItem* agentsTab = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        palette = findItem(main.window->contentItem(), QStringLiteral("palette_gauge"));
        agentsTab = palette ? findItem(palette, QStringLiteral("tab_1")) : nullptr;
        return agentsTab && agentsTab->isVisible() && agentsTab->width() > 0;
    }, 5000));
    QTest::qWait(200);
    clickItem(main.window, agentsTab);
    const auto button = [&](const char* row, const char* name) {
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor([&] {
            QQuickItem* running = findItem(palette, QStringLiteral("runningAgent"));
            QQuickItem* path = running ? findItem(running, QLatin1String(row)) : nullptr;
            found = path ? findItem(path, QLatin1String(name)) : nullptr;
            return found && found->isVisible() && found->width() > 0;
        }, 5000);
        return found;
    };
    ASSERT_NE(button("definitionPath", "downloadButton"), nullptr);
    main.grab("arbelo_running_agent_files.png");

    const struct
    {
        const char* row;
        QString file;
        QString proposedName;
        QJsonDocument content;
    } cases[] = {
        {"definitionPath", dir.filePath(QStringLiteral("out/definition.json")), QStringLiteral("gauge_%1").arg(uuid),
         QJsonDocument(info->definitionJson())},
        {"mappingPath", dir.filePath(QStringLiteral("out/mapping.json")), QStringLiteral("gauge_%1_mapping").arg(uuid),
         QJsonDocument(info->mappingsJson())},
    };
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QQuickItem* download = button(c.row, "downloadButton");
        ASSERT_NE(download, nullptr);
        bool seen = false;
        QString proposed;
        answerFileDialog(c.file, &seen, &proposed);
        clickItem(main.window, download);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(c.file); }, 20000));
        EXPECT_TRUE(seen);
        EXPECT_EQ(proposed, c.proposedName);
        EXPECT_EQ(QJsonDocument::fromJson(readText(c.file).toUtf8()), c.content);
        ASSERT_TRUE(main.activate());
    }
    EXPECT_EQ(info->definitionJson().value(QStringLiteral("name")).toString(), QStringLiteral("gauge"));
    ASSERT_EQ(info->mappingsJson().size(), 1);
    EXPECT_EQ(info->mappingsJson().at(0).toObject().value(QStringLiteral("fromInput")).toString(), QStringLiteral("level"));

    // Saving on the host: a request to the agent, for each file.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    QSignalSpy definitionOnHost(handler, &SystemDocumentHandler::saveAgentInstanceDefinitionOnHostRequest);
    QSignalSpy mappingOnHost(handler, &SystemDocumentHandler::saveAgentInstanceMappingOnHostRequest);
    clickItem(main.window, button("definitionPath", "saveToHostButton"));
    clickItem(main.window, button("mappingPath", "saveToHostButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return definitionOnHost.size() == 1 && mappingOnHost.size() == 1; }, 3000));
    EXPECT_EQ(definitionOnHost.at(0).at(0).value<RunningAgentInfo*>(), info);
    EXPECT_EQ(mappingOnHost.at(0).at(0).value<RunningAgentInfo*>(), info);
    agent.closeInput();
}

#endif

TEST(ArbeloDocumentsWindow, ACrashedRunsSystemIsRecoveredOrForgottenAsTheUserAnswers)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"), document));
    Arbelo* arbelo = Arbelo::instance();
    ArbeloSettings* settings = ArbeloSettings::instance();
    struct Case
    {
        const char* button;
        QString name;     // the document's name after the answer
        bool hasChanges;
        int extraViews;   // views beyond those of the file
        bool copyGone;    // the recovery copy beside the marker removed before the answer
    };
    const Case cases[] = {
        {"crashRecoveryYes", QStringLiteral("drone_cell [Recovered]"), true, 1, false},
        {"crashRecoveryNo", QStringLiteral("new_system"), false, -1, false},
        // The recovery loads as an open does: what stops it is told with the file's path.
        {"crashRecoveryYes", QStringLiteral("new_system"), false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A run with an unsaved edit crashes: its marker and a copy of the document.
        ASSERT_TRUE(arbelo->openFileAtOnce(document));
        const int views = systemViewNames().size();
        createSystemView();
        ASSERT_TRUE(hasChanges());
        CrashToken::save(arbelo->currentSystemFilePath());
        ASSERT_TRUE(CrashToken::exists());
        // The next start, set to continue the last session: the question comes first, and
        // nothing opens before it is answered.
        settings->setlastSessionFile(document);
        settings->setstartBehavior(ApplicationStartBehavior::CONTINUE_LAST_SESSION);
        MainWindow main;
        ASSERT_TRUE(main.start());
        arbelo->openAtStart(QString());
        ASSERT_NE(arbelo->crashReport(), nullptr);
        EXPECT_TRUE(arbelo->crashReport()->hadUnsavedChanges());
        QQuickItem* answer = main.shown(QString::fromLatin1(c.button));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(documentName(), QStringLiteral("new_system"));
        QQuickItem* text = main.shown(QStringLiteral("crashRecoveryText"));
        ASSERT_NE(text, nullptr);
        main.grab("arbelo_crash_recovery.png");
        // The bombs of the first line are drawn in colour (an emoji font), not as empty boxes.
        const QImage image = main.window->grabWindow();
        const QRectF firstLine = text->mapRectToScene(QRectF(0, 0, text->width(), 24));
        int coloured = 0;
        for (int y = int(firstLine.top()); y < int(firstLine.bottom()); ++y)
            for (int x = int(firstLine.left()); x < int(firstLine.right()); ++x)
                coloured += image.pixelColor(QPoint(x, y) * image.devicePixelRatio()).hsvSaturation() > 80 ? 1 : 0;
        EXPECT_GT(coloured, 10) << "no coloured emoji in the crash question";
        QTest::qWait(300);
        const QString copy = arbelo->crashReport()->filePath();
        if (c.copyGone) {
            ASSERT_TRUE(QFile::remove(copy));
        }
        clickItem(main.window, answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arbelo->crashReport() == nullptr && !CrashToken::exists(); }, 3000));
        if (c.copyGone) {
            QQuickItem* told = main.shown(QStringLiteral("messageText"));
            ASSERT_NE(told, nullptr) << "the failed recovery is not told";
            EXPECT_EQ(told->property("text").toString(), QStringLiteral("%1\n\nFailed to read file content").arg(copy));
            main.grab("arbelo_crash_recovery_failed.png");
            QTest::keyClick(main.window, Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == c.name; }, 3000)) << documentName().toStdString();
        EXPECT_EQ(hasChanges(), c.hasChanges);
        EXPECT_TRUE(arbelo->currentSystemFilePath().isEmpty()); // a recovered copy is saved elsewhere
        if (c.extraViews >= 0) {
            EXPECT_EQ(systemViewNames().size(), views + c.extraViews);
            EXPECT_EQ(headerTitle(main.window), QStringLiteral("drone_cell [Recovered] -Edited"));
            main.grab("arbelo_crash_recovered.png");
        }
        // gone once it has faded out
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.shown(QStringLiteral("crashRecoveryText"), 0) == nullptr; }, 3000));
        settings->setstartBehavior(ApplicationStartBehavior::START_EMPTY);
        settings->setlastSessionFile(QString());
        ASSERT_TRUE(newDocument());
    }
}

// A crashed run's marker that cannot be read offers nothing: no question, the start goes on as
// without a marker, and the marker and the copy beside it are left as they are.
TEST(ArbeloDocumentsWindow, AnUnreadableCrashMarkerAsksNothingAndIsLeftAsItIs)
{
    NEEDS_DISPLAY();
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"), document));
    Arbelo* arbelo = Arbelo::instance();
    ASSERT_TRUE(arbelo->openFileAtOnce(document));
    createSystemView();
    CrashToken::save(arbelo->currentSystemFilePath());
    const QDir folder(CrashToken::writableCrashDirectoryPath());
    const QString marker = folder.filePath(QStringLiteral("crash.json"));
    ASSERT_TRUE(QFile::exists(marker));
    ASSERT_TRUE(newDocument());
    ASSERT_TRUE(writeText(marker, "{\"system\": [truncated"));
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    MainWindow main;
    ASSERT_TRUE(main.start());
    EXPECT_EQ(arbelo->crashReport(), nullptr);
    EXPECT_EQ(main.shown(QStringLiteral("crashRecoveryText"), 1000), nullptr) << "a question was asked";
    main.grab("arbelo_crash_marker_unreadable.png");
    EXPECT_EQ(readText(marker), QStringLiteral("{\"system\": [truncated"));
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << "the copy beside it went";
    CrashToken::clean();
}
