// The snippets library view: the controller (opening from a tool instance, selection, creation,
// duplication, deletion with and without the question, renaming, saving, window titles), the drag
// data, and the editor window under a private X server: typing saved when the editor loses the
// focus, an outside change of the code, export and import through the file dialogs, a print into a
// PDF file through the print dialog read back with pdftoppm, the print preview, the name field,
// and the highlighting of snippet code by format at positions.
#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "arbeloframework_test_support.h"
#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemview.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "documentedits_test_support.h"
#include "dragndrop/dragndroputils.h"
#include "global/arbelosettings.h"
#include "global/reservedagentandtoolfamilies.h"
#include "LibraryEditor/libraryeditor.h"
#include "LibraryEditor/libraryeditor_plugin.h"
#include "plugins/pluginmanager.h"
#include "snippets.h"
#include "snippets_test_support.h"
#include "snippetswidget.h"
#include "ui/qwidgets/findreplacebar.h"
#include "ui/qwidgets/textedit.h"
#include "ui_test_support.h"
#include "undoredo/undoredo.h"
#include "window/ui_window_test_support.h"

using ArbeloFrameworkTest::waitUntil;

namespace {

// Warnings of the Qt log while alive.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines().clear();
        _previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type >= QtWarningMsg)
                s_lines().append(text);
        });
    }
    ~LogCapture() { qInstallMessageHandler(_previous); }
    QStringList lines() const { return s_lines(); }

private:
    static QStringList& s_lines()
    {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler _previous;
};

class SnippetsView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static bool once = false;
        if (!once) {
            once = true;
            UiTest::registeredEngine();
            Snippets::registerQmlTypesAndSyntax();
            // The snippet tool comes with the snippets plug-in, compiled in (snippettool_test.cpp).
            PluginManager* manager = PluginManager::instance();
            manager->initPlugins();
            manager->loadPlugins();
        }
    }

    void SetUp() override
    {
        handler->clearCurrentDocument();
        handler->setdocument(handler->createEmptySystemDocument());
        library = handler->document()->library();
        view = handler->document()->currentSystemView();
        ASSERT_TRUE(view && !library->predefinedSnippetsList().isEmpty());
        mine = library->getSnippet(handler->createEmptySnippet(QStringLiteral("mine")));
        ASSERT_TRUE(mine);
        UndoRedo::instance()->clear();
    }

    void TearDown() override
    {
        UndoRedo::instance()->clear();
        handler->clearCurrentDocument();
    }

    // A snippet tool instance running the snippet.
    SystemViewToolInstance* toolFor(Snippet* snippet)
    {
        const QString uuid = handler->createInstanceFromToolUuid(view, nullptr, {10, 10}, false,
                                                                 ReservedAgentAndToolFamilies::SNIPPET,
                                                                 {{Snippet::DATA_KEY_SNIPPET, snippet->uuid()}});
        return qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    Library* library = nullptr;
    SystemView* view = nullptr;
    Snippet* mine = nullptr;
};

} // namespace

TEST(SnippetsPlugin, FileMetadata)
{
    const QJsonObject metaData = QPluginLoader(QStringLiteral(SNIPPETSPLUG_FILE)).metaData();
    EXPECT_EQ(metaData.value("IID").toString(), QStringLiteral("com.ruvidevi.arbelo.LibraryQWidgetPlugin/1.0"));
    EXPECT_EQ(metaData.value("className").toString(), QStringLiteral("SnippetsPlugin"));
    const QJsonObject own = metaData.value("MetaData").toObject();
    EXPECT_EQ(own.value("name").toString(), QStringLiteral("Snippets"));
    EXPECT_EQ(own.value("description").toString(), QStringLiteral("Module to edit and use snippets"));
    EXPECT_EQ(own.value("version").toString(), QStringLiteral("0.0.0"));
}

// The language that the snippet code's syntax definition declares, as the highlighting
// repositories that read it expect it.
TEST(SnippetsPlugin, TheSyntaxDefinitionDeclaresItsLanguage)
{
    QFile file(QStringLiteral(":/org.kde.syntax-highlighting/syntax-addons/arbelo-snippet.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"language")) {
    }
    ASSERT_EQ(reader.name(), u"language") << reader.errorString().toStdString();
    const QXmlStreamAttributes attributes = reader.attributes();
    const struct {
        const char* name;
        const char* value;
    } expected[] = {
        {"name", "RuvideviArbeloSnippet"}, {"version", "20"}, {"kateversion", "5.53"}, {"section", "Scripts"},
        {"extensions", "*.js"}, {"mimetype", "text/x-javascript;application/x-javascript;application/javascript;text/javascript"},
        {"indenter", "cstyle"}, {"license", ""},
    };
    for (const auto& attribute : expected) {
        EXPECT_TRUE(attributes.hasAttribute(QLatin1String(attribute.name))) << attribute.name;
        EXPECT_EQ(attributes.value(QLatin1String(attribute.name)).toString(), QString::fromLatin1(attribute.value))
            << attribute.name;
    }
    EXPECT_FALSE(attributes.value(QLatin1String("author")).isEmpty());
}

// The find and replace bar's images are the plug-in's: 16 by 16 pixels, twice that for high
// density, white on a transparent background.
TEST(SnippetsPlugin, TheFindBarsImagesComeWithThePlugin)
{
    for (const char* name : {"combobox-down-arrow", "combobox-up-arrow", "checkbox-indicator"}) {
        SCOPED_TRACE(name);
        for (const auto& [suffix, size] : {std::pair{"", 16}, std::pair{"@2x", 32}}) {
            const QImage image(QStringLiteral(":/resources/Snippets/images/%1%2.png").arg(QLatin1String(name), QLatin1String(suffix)));
            ASSERT_EQ(image.size(), QSize(size, size)) << suffix;
            int white = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    EXPECT_TRUE(pixel.alpha() == 0 || (pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200));
                    white += pixel.alpha() > 128 ? 1 : 0;
                }
            }
            EXPECT_GT(white, size * size / 20);
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        }
    }
}

TEST_F(SnippetsView, OpeningFromAToolInstance)
{
    SystemViewToolInstance* tool = toolFor(mine);
    ASSERT_TRUE(tool);
    ASSERT_TRUE(Snippets::canOpen(tool, {}));
    const QString otherTool =
        handler->createInstanceFromToolUuid(view, nullptr, {50, 50}, false, ReservedAgentAndToolFamilies::SNIPPET, {});
    struct Case {
        const char* what;
        QObject* object;
        QVariantList args;
        bool selects;
        int line; // 0: no selectLine
    };
    QObject stranger;
    const Case cases[] = {
        {"with line 12", tool, {12}, true, 12},
        {"with line 0", tool, {0}, true, 0},
        {"with a text", tool, {"abc"}, true, 0},
        {"without arguments", tool, {}, true, 0},
        {"not a tool instance", &stranger, {3}, false, 0},
        {"no snippet key", view->getInstanceByUuid(otherTool), {3}, false, 0},
    };
    for (const Case& c : cases) {
        Snippets controller(true, true);
        QSignalSpy lines(&controller, &Snippets::selectLine);
        LogCapture log;
        controller.open(c.object, c.args);
        EXPECT_EQ(controller.currentSnippet(), c.selects ? mine : nullptr) << c.what;
        EXPECT_EQ(lines.size(), c.line ? 1 : 0) << c.what;
        if (c.line && !lines.isEmpty()) {
            EXPECT_EQ(lines.first().first().toInt(), c.line) << c.what;
        }
        EXPECT_TRUE(log.lines().isEmpty()) << c.what;
    }
    // An unknown uuid: a warning, the selection unchanged.
    tool->setdata({{Snippet::DATA_KEY_SNIPPET, "0123"}}, false);
    Snippets controller(true, true);
    LogCapture log;
    controller.open(tool, {});
    EXPECT_EQ(controller.currentSnippet(), nullptr);
    EXPECT_EQ(log.lines(), QStringList({"Snippet 0123 does not exist"}));
}

TEST_F(SnippetsView, EditsRefusalsAndWindowTitles)
{
    Snippets secondary(false, true);
    QSignalSpy titles(&secondary, &Snippets::setwindowTitle);
    QSignalSpy closes(&secondary, &Snippets::closeWindow);
    QSignalSpy changes(&secondary, &Snippets::currentSnippetChanged);
    secondary.setcurrentSnippet(mine);
    secondary.setcurrentSnippet(mine);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(titles.last().first().toString(), QStringLiteral("Snippet mine"));
    secondary.renameSnippet(mine, QStringLiteral("renamed"));
    EXPECT_EQ(titles.last().first().toString(), QStringLiteral("Snippet renamed"));
    EXPECT_EQ(UndoRedo::instance()->count(), 1);

    // Predefined snippets are refused, with the warnings.
    Snippet* builtIn = library->predefinedSnippetsList().first();
    {
        LogCapture log;
        secondary.deleteSnippet(builtIn);
        secondary.renameSnippet(builtIn, QStringLiteral("x"));
        secondary.setcurrentSnippet(builtIn);
        secondary.doSaveCurrentSnippet(QStringLiteral("code"));
        EXPECT_EQ(log.lines(), QStringList({"Can not delete a predefined snippet - " + builtIn->name(),
                                            "Can not rename a predefined snippet - " + builtIn->name(),
                                            "Can not save current snippet - no current snippet or current snippet is predefined"}));
    }

    // Duplicating selects the copy; a snippet no view uses is deleted at once, a used one only
    // asks; deleting the current one clears the selection first, so the window stays open.
    secondary.duplicateSnippet(mine);
    Snippet* copy = secondary.currentSnippet();
    ASSERT_TRUE(copy && copy != mine);
    EXPECT_EQ(copy->name(), QStringLiteral("renamed_copy"));
    ASSERT_TRUE(toolFor(mine));
    QSignalSpy asks(&secondary, &Snippets::askConfirmationToDeleteSnippet);
    secondary.deleteSnippet(mine);
    EXPECT_EQ(asks.size(), 1);
    EXPECT_TRUE(library->getSnippet(mine->uuid()));
    const QString copyUuid = copy->uuid();
    secondary.deleteSnippet(copy);
    EXPECT_FALSE(library->getSnippet(copyUuid));
    EXPECT_EQ(secondary.currentSnippet(), nullptr);
    EXPECT_EQ(closes.size(), 0);

    // A created snippet whose creation is undone closes a secondary window showing it.
    secondary.createNewSnippet();
    ASSERT_TRUE(secondary.currentSnippet());
    EXPECT_EQ(secondary.currentSnippet()->name(), QStringLiteral("New snippet"));
    UndoRedo::instance()->undo();
    EXPECT_EQ(secondary.currentSnippet(), nullptr);
    EXPECT_EQ(closes.size(), 1);
}

TEST_F(SnippetsView, DragDataOfASnippet)
{
    SnippetMimeDataItem item;
    item.setsnippet(mine);
    ASSERT_TRUE(item.mimeData());
    EXPECT_EQ(item.mimeData()->formats(), QStringList({DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE}));
    const QByteArray data = item.mimeData()->data(DragNDropUtils::SYSTEMVIEW_INSTANCE_MIMETYPE);
    EXPECT_EQ(QJsonDocument::fromJson(data).object(),
              QJsonObject({{"tool", "com.ruvidevi.arbelo.tool.snippet"}, {"data", QJsonObject{{"snippet", mine->uuid()}}}}));
    EXPECT_FALSE(data.contains('\n'));
    QPointer<QMimeData> previous = item.mimeData();
    item.setsnippet(nullptr);
    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(item.mimeData(), nullptr);
}

// The left panel in a window beside a system view's workspace drop area: a custom snippet's row
// dragged with the mouse onto the view makes a snippet tool instance running that snippet, one undo
// step.
TEST_F(SnippetsView, ARowDraggedOntoASystemViewMakesASnippetToolInstance)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window tests run under their own X server (ctest)";
    LibraryEditor editor;
    QQuickView window;
    UiTest::QmlFiles files;
    auto fonts = SnippetsTest::showPanelWindow(window, editor, files, R"(
import QtQuick
import Arbelo.SystemView 1.0
Item {
    id: root
    width: 700
    height: 500
    property var editor: null
    Loader {
        width: 300
        height: parent.height
        Component.onCompleted: setSource("qrc:/qml/Snippets/LeftSideItem.qml", { libraryEditor: root.editor })
    }
    // A system view's workspace (its drop area over its scene).
    WorkspacePlane {
        objectName: "viewTarget"
        x: 320
        width: 360
        height: parent.height
        Rectangle { width: 360; height: 500; color: "#d8dde3" }
    }
}
)");
    ASSERT_EQ(window.status(), QQuickView::Ready);
    QQuickItem* target = SnippetsTest::findNamed(window.rootObject(), QStringLiteral("viewTarget"));
    ASSERT_TRUE(target);
    const QPoint to = target->mapToScene(QPointF(180, 250)).toPoint();
    const auto documentJson = [&] { return DocumentEditsTest::documentJson(handler->document()); };
    const QJsonObject before = documentJson();
    ASSERT_TRUE(view->getAllInstancesOfSnippet(mine).isEmpty());

    EXPECT_TRUE(SnippetsTest::dragRow(window, QStringLiteral("snippetRow_mine"), to)) << "the drag did not start or end";

    ASSERT_TRUE(waitUntil([&] { return view->getAllInstancesOfSnippet(mine).size() == 1; }))
        << "no tool instance runs the dragged snippet";
    EXPECT_EQ(view->getAllInstancesOfSnippet(mine).first()->toolUuid(), ReservedAgentAndToolFamilies::SNIPPET);
    EXPECT_EQ(UndoRedo::instance()->count(), 1);
    const QJsonObject after = documentJson();
    UndoRedo::instance()->undo();
    EXPECT_EQ(documentJson(), before);
    UndoRedo::instance()->redo();
    EXPECT_EQ(documentJson(), after);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippets-panel-dragged"));
}

// A snippet made current elsewhere (opened from a tool instance, say) lower than the custom list
// shows is brought into view by a scroll that passes through the rows between, not by a jump.
TEST_F(SnippetsView, TheCustomListScrollsTheCurrentSnippetIntoViewAsAnAnimation)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window tests run under their own X server (ctest)";
    Snippet* last = nullptr;
    for (int i = 0; i < 30; ++i)
        last = library->getSnippet(handler->createEmptySnippet(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(last);
    LibraryEditor editor;
    QQuickView window;
    UiTest::QmlFiles files;
    auto fonts = SnippetsTest::showPanelWindow(window, editor, files, R"(
import QtQuick
Item {
    id: root
    width: 300
    height: 480
    property var editor: null
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource("qrc:/qml/Snippets/LeftSideItem.qml", { libraryEditor: root.editor })
    }
}
)");
    auto* controller = qobject_cast<Snippets*>(editor.currentController());
    ASSERT_TRUE(controller);
    QQuickItem* list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = SnippetsTest::findNamed(window.rootObject(), QStringLiteral("customSnippetsList"));
        return list && list->property("count").toInt() == 31;
    }));
    QTest::qWait(100);
    const double top = list->property("contentY").toDouble();
    QList<double> positions;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { positions << list->property("contentY").toDouble(); });
    sampler.start(10);
    controller->setcurrentSnippet(last);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = SnippetsTest::findNamed(list, QStringLiteral("snippetRow_s29"));
        if (!row)
            return false;
        const QRectF inList = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
        return inList.top() >= 0 && inList.bottom() <= list->height() + 0.5;
    })) << "the current snippet is not in view";
    QTest::qWait(300);
    sampler.stop();
    const double bottom = list->property("contentY").toDouble();
    ASSERT_GT(bottom, top + 100);
    const auto between = std::count_if(positions.begin(), positions.end(),
                                       [&](double y) { return y > top + 1 && y < bottom - 1; });
    QStringList seen;
    for (double y : positions) seen << QString::number(y);
    EXPECT_GE(between, 2) << "the list jumped to the snippet: " << seen.join(" ").toStdString() << " top " << top;
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippets-panel-current-in-view"));
}

// The predefined snippets' list is as high as its content and 32 px, at most half the panel: in a
// tall panel it shows every snippet, in a short one it takes half the panel (below its 46-px
// title) and scrolls.
TEST_F(SnippetsView, ThePredefinedListIsItsContentAnd32PixelsAtMostHalfThePanel)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window tests run under their own X server (ctest)";
    for (const int panel : {900, 300}) {
        SCOPED_TRACE(panel);
        LibraryEditor editor;
        QQuickView window;
        UiTest::QmlFiles files;
        auto fonts = SnippetsTest::showPanelWindow(window, editor, files, QStringLiteral(R"(
import QtQuick
Item {
    id: root
    width: 300
    height: %1
    property var editor: null
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource("qrc:/qml/Snippets/LeftSideItem.qml", { libraryEditor: root.editor })
    }
}
)").arg(panel).toUtf8());
        QQuickItem* list = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            list = SnippetsTest::findNamed(window.rootObject(), QStringLiteral("predefinedSnippetsList"));
            return list && list->property("count").toInt() == library->predefinedSnippetsList().size()
                   && list->property("contentHeight").toDouble() > 0;
        }));
        QTest::qWait(100);
        const double content = list->property("contentHeight").toDouble();
        EXPECT_EQ(list->height(), std::round(std::min(content + 32, std::round(panel / 2.0))));
        EXPECT_EQ(list->parentItem()->height(), 46 + list->height()) << "the section: its title and the list";
        if (panel == 300) {
            EXPECT_LT(list->height(), content + 32) << "a short panel caps the list";
        }
        UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippets-panel-predefined-%1").arg(panel));
    }
}

// --- The editor window ----------------------------------------------------------------------

namespace {

// Runs `then` on the next modal dialog of type T once it is shown.
template <typename T>
void onNextDialog(const std::function<void(T*)>& then)
{
    auto* timer = new QTimer();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, then] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            then(dialog);
        }
    });
    timer->start();
}

// Puts a path into a file dialog's name field and presses Enter, as a person does.
void answerFileDialog(const QString& path)
{
    onNextDialog<QFileDialog>([path](QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        // Pasted, so that no completion list takes the Enter key.
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// The menu entry that shows the text (a menu shows "&&" as "&" and hides a single "&").
QAction* menuAction(QWidget* window, const QString& text)
{
    for (QAction* action : window->findChild<QMenuBar*>(QStringLiteral("menuBar"))->findChildren<QAction*>()) {
        QString shown = action->text();
        shown.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        if (shown == text)
            return action;
    }
    return nullptr;
}

QTextCharFormat formatAt(TextEdit* edit, int line, int column)
{
    const QTextBlock block = edit->document()->findBlockByNumber(line);
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (column >= range.start && column < range.start + range.length)
            return range.format;
    return QTextCharFormat();
}

} // namespace

class SnippetEditor : public SnippetsView
{
protected:
    void SetUp() override
    {
        SnippetsView::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "the window tests run under their own X server (ctest)";
        controller = std::make_unique<Snippets>(true, true);
        window = std::make_unique<SnippetsWidget>(controller.get());
        window->resize(900, 600);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        edit = window->textEdit();
    }

    void TearDown() override
    {
        window.reset();
        controller.reset();
        SnippetsView::TearDown();
    }

    std::unique_ptr<Snippets> controller;
    std::unique_ptr<SnippetsWidget> window;
    TextEdit* edit = nullptr;
};

TEST_F(SnippetEditor, StatesTypingSavedOnFocusLossAndOutsideChanges)
{
    // No snippet: empty mode, nothing to do.
    EXPECT_TRUE(edit->emptyMode());
    for (const char* text : {"Export snippet...", "Print...", "Print Preview...", "Find/Replace...", "Save & Apply"})
        EXPECT_FALSE(menuAction(window.get(), text)->isEnabled()) << text;
    EXPECT_TRUE(window->findReplaceBar()->isHidden());
    EXPECT_FALSE(window->positionLabel()->isHidden()) << "the position label is always there";

    // A predefined snippet: read-only, only saving disabled.
    controller->setcurrentSnippet(library->predefinedSnippetsList().first());
    EXPECT_FALSE(window->positionLabel()->isHidden());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(menuAction(window.get(), "Save & Apply")->isEnabled());
    for (const char* text : {"Export snippet...", "Print...", "Print Preview...", "Find/Replace..."})
        EXPECT_TRUE(menuAction(window.get(), text)->isEnabled()) << text;

    // A user snippet: typed text is saved when the editor loses the focus, one undo step, the
    // cursor where it was.
    controller->setcurrentSnippet(mine);
    EXPECT_FALSE(edit->isReadOnly());
    const QString stored = mine->code();
    window->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "// typed");
    EXPECT_TRUE(controller->currentSnippetModified());
    EXPECT_EQ(window->positionLabel()->text(),
              QStringLiteral("Line: %1, Column: 9").arg(edit->document()->blockCount()));
    const int position = edit->textCursor().position();
    const QString withTyping = edit->toPlainText();
    // The header is a window of its own inside the editor: grabbed from the screen with it.
    QQuickView* header = nullptr;
    for (QWindow* candidate : QGuiApplication::allWindows())
        if (auto* quick = qobject_cast<QQuickView*>(candidate); quick && quick->rootObject()
            && quick->rootObject()->property("controller").value<QObject*>() == controller.get())
            header = quick;
    ASSERT_TRUE(header) << "the header QML did not load";
    QQuickItem* nameField = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        nameField = header->rootObject()->findChild<QQuickItem*>(QStringLiteral("snippetNameField"));
        return nameField && nameField->property("text").toString() == QStringLiteral("mine");
    }));
    EXPECT_TRUE(header->rootObject()->findChild<QQuickItem*>(QStringLiteral("saveButton"))->isEnabled());
    QTest::qWait(100);
    QImage image = window->screen()->grabWindow(window->winId()).toImage();
    UiTest::saveScreenshot(image, QStringLiteral("snippet-editor-typing"));
    // Find/Replace opens its bar and takes the focus from the editor.
    // The find field of the bar, clicked: the focus leaves the editor.
    menuAction(window.get(), "Find/Replace...")->trigger();
    ASSERT_TRUE(waitUntil([&] { return window->findReplaceBar()->isVisible(); }));
    // The bar's chevrons and check marks are the plug-in's images.
    window->findReplaceBar()->wholeWordOption()->setChecked(true);
    QTest::qWait(50);
    UiTest::saveScreenshot(window->findReplaceBar()->grab().toImage(), QStringLiteral("snippet-find-bar"));
    window->findReplaceBar()->wholeWordOption()->setChecked(false);
    QLineEdit* findField = window->findReplaceBar()->findChild<QLineEdit*>();
    ASSERT_TRUE(findField);
    QTest::mouseClick(findField, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !edit->hasFocus(); }));
    ASSERT_TRUE(waitUntil([&] { return mine->code() == withTyping; }));
    EXPECT_TRUE(mine->code().endsWith(QStringLiteral("\n// typed")));
    EXPECT_FALSE(controller->currentSnippetModified());
    EXPECT_EQ(UndoRedo::instance()->count(), 1);
    EXPECT_EQ(edit->textCursor().position(), position);
    // Focus out without typing stores nothing.
    edit->setFocus();
    ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
    QTest::mouseClick(findField, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !edit->hasFocus(); }));
    EXPECT_EQ(UndoRedo::instance()->count(), 1);

    // An outside change (the save undone) replaces unsaved typing as one edit of the editor:
    // the editor's own undo brings the typing back.
    edit->setFocus();
    QTest::keyClicks(edit, "X");
    const QString typed = edit->toPlainText();
    UndoRedo::instance()->undo();
    EXPECT_EQ(mine->code(), stored);
    EXPECT_EQ(edit->toPlainText(), stored);
    EXPECT_FALSE(controller->currentSnippetModified());
    edit->undo();
    EXPECT_EQ(edit->toPlainText(), typed);

    // selectLine(n) selects line n (from 1); 0 nothing.
    Q_EMIT controller->selectLine(1);
    EXPECT_EQ(edit->textCursor().blockNumber(), 0);
}

TEST_F(SnippetEditor, ExportImportAndPrintThroughTheDialogs)
{
    QTemporaryDir folder;
    handler->updateSnippetCode(mine, QStringLiteral("Console.log(\"exported\");\nvar n = 08 + 07;\n"));
    handler->updateSnippetName(mine, QStringLiteral("  padded  "));
    controller->setcurrentSnippet(mine);

    // Export: the proposed file is the trimmed name; over an existing file, replaced whole.
    const QString path = folder.filePath(QStringLiteral("out.xml"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    QString proposed;
    onNextDialog<QFileDialog>([&proposed, path](QFileDialog* dialog) {
        proposed = dialog->windowTitle();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Pasted, so that no completion list takes the Enter key.
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // An overwrite question follows the chosen existing file.
    QTimer::singleShot(0, [] {
        onNextDialog<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    });
    menuAction(window.get(), "Export snippet...")->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Export snippet 'padded'"));
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray xml = exported.readAll();
    EXPECT_EQ(xml, mine->exportToXml(false));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files) == QStringList({"out.xml"}));

    // Import: a new snippet, current, with the same code.
    answerFileDialog(path);
    menuAction(window.get(), "Import a snippet...")->trigger();
    Snippet* imported = controller->currentSnippet();
    ASSERT_TRUE(imported && imported != mine);
    EXPECT_EQ(imported->code(), mine->code());
    EXPECT_EQ(UndoRedo::instance()->count(), 3);

    // An unreadable file: the warning box.
    const QString bad = folder.filePath(QStringLiteral("bad.xml"));
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    badFile.write("<nope");
    badFile.close();
    QString warning;
    answerFileDialog(bad);
    QTimer::singleShot(0, [&warning] {
        onNextDialog<QMessageBox>([&warning](QMessageBox* box) {
            warning = box->text();
            box->accept();
        });
    });
    menuAction(window.get(), "Import a snippet...")->trigger();
    EXPECT_EQ(warning, QStringLiteral("Failed to import snippet\nFile: %1").arg(bad));
    EXPECT_EQ(controller->currentSnippet(), imported);

    // Print: Qt's print dialog, printing into a PDF file chosen in it; the file read back as an
    // image.
    const QString pdf = folder.filePath(QStringLiteral("snippet.pdf"));
    QStringList destinations;
    QImage dialogImage;
    onNextDialog<QPrintDialog>([&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_TRUE(printers);
        for (int i = 0; i < printers->count(); ++i)
            destinations << printers->itemText(i);
        // The PDF file is the last destination of the list.
        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_End);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(name && name->isEnabled());
        // Pasted, so that no completion list takes the click.
        name->setText(pdf);
        QTest::qWait(100);
        dialogImage = dialog->grab().toImage();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_TRUE(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    menuAction(window.get(), "Print...")->trigger();
    EXPECT_TRUE(destinations.contains(QStringLiteral("Print to File (PDF)"))) << destinations.join(", ").toStdString();
    UiTest::saveScreenshot(dialogImage, QStringLiteral("snippet-print-dialog"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-png", "-r", "60", "-singlefile", pdf, folder.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(30000));
    QImage page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    UiTest::saveScreenshot(page, QStringLiteral("snippet-printed-page"));
    const auto darkPixels = [](const QImage& image, const QRect& area) {
        qint64 dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkPixels(page, page.rect()), 50) << "the page is blank";
    EXPECT_LT(darkPixels(page, page.rect()), page.width() * page.height() / 4) << "the page is dark";

    // Print preview: the page drawn in Qt's preview window, closed with Escape.
    QImage preview;
    onNextDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
        auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(pages);
        ASSERT_TRUE(waitUntil([&] { return pages->pageCount() >= 1; }));
        QTest::qWait(300);
        preview = pages->grab().toImage();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    menuAction(window.get(), "Print Preview...")->trigger();
    ASSERT_FALSE(preview.isNull());
    UiTest::saveScreenshot(preview, QStringLiteral("snippet-print-preview"));
    EXPECT_FALSE(QApplication::activeModalWidget()) << "the preview did not close";
    // The sheet: the white area on the grey of the preview, with the code's text on it.
    QRect sheet;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x)
            if (qGray(preview.pixel(x, y)) > 250)
                sheet |= QRect(x, y, 1, 1);
    ASSERT_GT(sheet.width(), preview.width() / 4) << "no page in the preview";
    ASSERT_GT(sheet.height(), preview.height() / 2) << "no page in the preview";
    // The code at the top of the sheet (its page number is at the bottom), small at the preview's
    // zoom: its anti-aliased strokes.
    int inked = 0;
    const QRect top(sheet.left() + 2, sheet.top() + 2, sheet.width() - 4, sheet.height() / 2);
    for (int y = top.top(); y <= top.bottom(); ++y)
        for (int x = top.left(); x <= top.right(); ++x)
            inked += qGray(preview.pixel(x, y)) < 200 ? 1 : 0;
    EXPECT_GT(inked, 20) << "the page of the preview shows no code";
}

// The name field takes no character that a snippet name cannot hold and renames when the
// field is left with a valid name.
TEST_F(SnippetEditor, TheNameFieldTakesOnlyWhatANameHolds)
{
    controller->setcurrentSnippet(mine);
    QQuickView* header = nullptr;
    QQuickItem* nameField = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWindow* candidate : QGuiApplication::allWindows())
            if (auto* quick = qobject_cast<QQuickView*>(candidate); quick && quick->rootObject()
                && quick->rootObject()->property("controller").value<QObject*>() == controller.get())
                header = quick;
        nameField = header ? header->rootObject()->findChild<QQuickItem*>(QStringLiteral("snippetNameField")) : nullptr;
        return nameField && nameField->property("text").toString() == QStringLiteral("mine");
    }));
    const auto typeInto = [&](const QByteArray& text) {
        const QPoint centre = nameField->mapToScene(QPointF(nameField->width() / 2, nameField->height() / 2)).toPoint();
        QTest::mouseClick(header, Qt::LeftButton, {}, centre);
        EXPECT_TRUE(waitUntil([&] { return nameField->hasActiveFocus(); }));
        QTest::keyClick(header, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(header, Qt::Key_Backspace);
        for (char c : text)
            QTest::keyClick(header, c);
    };
    struct Case
    {
        QByteArray typed;
        QString shown;
        QString nameAfter;
    };
    const Case cases[] = {
        {"new:name", "newname", "newname"}, // the colon is refused as it is typed
        {"", "", "newname"},                 // empty: kept, not renamed
        {"   ", "   ", "newname"},           // only blanks: not renamed
        {"a b", "a b", "a b"},
    };
    for (const Case& c : cases) {
        typeInto(c.typed);
        EXPECT_EQ(nameField->property("text").toString(), c.shown) << c.typed.constData();
        if (c.shown.trimmed().isEmpty()) {
            EXPECT_FALSE(nameField->property("error").toString().isEmpty());
        }
        QTest::qWait(50);
        if (c.typed == "   ")
            UiTest::saveScreenshot(window->screen()->grabWindow(window->winId()).toImage(),
                                   QStringLiteral("snippet-name-only-blanks"));
        QTest::keyClick(header, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([&] { return !nameField->hasActiveFocus(); }));
        EXPECT_EQ(mine->name(), c.nameAfter) << c.typed.constData();
    }
}

TEST_F(SnippetEditor, DeletingAUsedSnippetAsksFirst)
{
    ASSERT_TRUE(toolFor(mine));
    controller->setcurrentSnippet(mine);
    QString question;
    onNextDialog<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    controller->deleteSnippet(mine);
    EXPECT_TRUE(question.endsWith(QStringLiteral("Delete 'mine' anyway ?")));
    EXPECT_TRUE(library->getSnippet(mine->uuid()));
    const QString uuid = mine->uuid();
    onNextDialog<QMessageBox>([](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            if (button->text() == QStringLiteral("DELETE"))
                button->click();
    });
    controller->deleteSnippet(mine);
    EXPECT_FALSE(library->getSnippet(uuid));
    EXPECT_FALSE(handler->isSnippetUsed(library->predefinedSnippetsList().first()));
    EXPECT_TRUE(edit->emptyMode());
}

// The status bar holds the cursor's position alone, a code with a syntax error saved or not.
TEST_F(SnippetEditor, TheStatusBarHoldsThePositionAlone)
{
    handler->updateSnippetCode(mine, QStringLiteral("var a = 1;\nvar b = a +;\n"));
    controller->setcurrentSnippet(mine);
    auto* statusBar = window->findChild<QStatusBar*>(QStringLiteral("statusBar"));
    ASSERT_TRUE(statusBar);
    QList<QLabel*> shown;
    for (QLabel* label : statusBar->findChildren<QLabel*>())
        if (!label->isHidden())
            shown << label;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), window->positionLabel());
    EXPECT_TRUE(window->positionLabel()->text().startsWith(QStringLiteral("Line: ")));
}

TEST_F(SnippetEditor, SnippetCodeIsHighlightedByItsOwnDefinition)
{
    handler->updateSnippetCode(mine, QStringLiteral("#! runner\n"
                                                    "Console.assert(Console.log, console.log);\n"
                                                    "#! not a comment\n"
                                                    "IOValueType.IMPULSION + IOPValueType.IMPULSION;\n"
                                                    "Omb.createInput; SystemViewManager.createInput;\n"
                                                    "var a = 08, b = 07, c = 12n, d = 12abc; // note\n"
                                                    "/** \\brief sum */ // SPDX-License-Identifier: MIT\n"
                                                    "/// \\brief line\n"));
    controller->setcurrentSnippet(mine);
    ASSERT_TRUE(waitUntil([&] { return !edit->document()->lastBlock().previous().layout()->formats().isEmpty(); }));
    // The framework's "Doxygen" definition inside documentation comments (its backslash commands),
    // its "Comments" definition inside the others (an SPDX tag beside the alert words).
    const QTextCharFormat docText = formatAt(edit, 6, 12);   // sum, in "/** \brief sum */"
    const QTextCharFormat docCommand = formatAt(edit, 6, 5); // \brief
    const QTextCharFormat spdxTag = formatAt(edit, 6, 24);   // SPDX-License-Identifier:
    const QTextCharFormat license = formatAt(edit, 6, 47);   // MIT
    const QTextCharFormat method = formatAt(edit, 1, 8);     // assert after Console
    const QTextCharFormat constant = formatAt(edit, 3, 12);  // IMPULSION after IOValueType
    const QTextCharFormat comment = formatAt(edit, 5, 40);   // "// note"
    const QTextCharFormat decimal = formatAt(edit, 5, 24);   // 12 of 12n
    const QTextCharFormat error = formatAt(edit, 5, 35);     // abc of 12abc
    const QTextCharFormat normal = formatAt(edit, 5, 4);     // the variable a
    const struct {
        const char* what;
        int line, column;
        const QTextCharFormat& expected;
    } same[] = {
        {"log after Console", 1, 23, method},  {"log after console", 1, 36, method},
        {"createInput after Omb", 4, 4, method}, {"createInput after SystemViewManager", 4, 35, method},
        {"IMPULSION after IOPValueType", 3, 37, constant}, {"#! on the first line", 0, 0, comment},
        {"08 whole", 5, 8, decimal}, {"8 of 08", 5, 9, decimal}, {"n of 12n", 5, 26, decimal},
        {"a command of a line documentation comment", 7, 5, docCommand},
    };
    for (const auto& probe : same)
        EXPECT_EQ(formatAt(edit, probe.line, probe.column), probe.expected) << probe.what;
    const struct {
        const char* what;
        const QTextCharFormat& a;
        const QTextCharFormat& b;
    } different[] = {
        {"a method is not plain text", method, normal}, {"a constant is not plain text", constant, normal},
        {"a constant is not a method", constant, method}, {"a comment is not plain text", comment, normal},
        {"#! past the first line", formatAt(edit, 2, 0), comment}, {"an error", error, decimal},
        {"07 is no error", formatAt(edit, 5, 16), error}, {"the keyword var", formatAt(edit, 5, 0), normal},
        {"a documentation command", docCommand, docText}, {"an SPDX tag", spdxTag, comment},
        {"the tag's license", license, comment},
    };
    for (const auto& probe : different)
        EXPECT_NE(probe.a, probe.b) << probe.what;
    EXPECT_TRUE(method.fontItalic()) << "a built-in method";
    // On the screen (with the header, a window of its own): each probed word is drawn in the
    // colour of its format, and plain text in none of the coloured ones.
    QTest::qWait(100);
    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    UiTest::saveScreenshot(image, QStringLiteral("snippet-editor-highlighting"));
    const auto inkIn = [&](int line, int column, int length, const QColor& colour) {
        const QTextBlock block = edit->document()->findBlockByNumber(line);
        QTextCursor from(edit->document());
        from.setPosition(block.position() + column);
        QTextCursor to(from);
        to.setPosition(block.position() + column + length);
        const QRect area = edit->cursorRect(from).united(edit->cursorRect(to))
                               .translated(edit->viewport()->mapTo(window.get(), QPoint(0, 0)));
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                             + std::abs(pixel.blue() - colour.blue()) < 24;
            }
        return count;
    };
    const struct {
        const char* what;
        int line, column, length;
        const QTextCharFormat& format;
    } drawn[] = {
        {"assert", 1, 8, 6, method}, {"IMPULSION", 3, 12, 9, constant}, {"// note", 5, 40, 7, comment},
        {"abc", 5, 35, 3, error},
    };
    for (const auto& word : drawn) {
        const QColor colour = word.format.foreground().color();
        EXPECT_GT(inkIn(word.line, word.column, word.length, colour), 0) << word.what;
        // (The edges of plain light text on the dark ground are greys: only a coloured ink is
        // looked for there.)
        if (colour.hsvSaturation() > 60) {
            EXPECT_EQ(inkIn(5, 4, 1, colour), 0) << word.what << " colour in the plain variable a";
        }
    }
}
