// The components that the class plug-ins build their palettes from (the palette frame with its tab
// row and paged body, the information page, the agents page with its hosts and command lines), put
// together as a plug-in does and used in a real window with the mouse and the keyboard.
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/encounteredagentsonhost.h"
#include "document/systemdocument.h"
#include "systemview/instancerootitems.h"
#include "systemview_test_support.h"

namespace {

// A member's palette: the frame's tabs by title and one tab button of its own, the information
// page, an agents page repeating a block per host with its command lines (each with an item of
// the member's under it) and a tall page. What the command lines signal is noted in "heard".
const char* const MEMBER_PALETTE = R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView
import Arbelo.SystemView.Palette
import Arbelo.UI.Sketch 1.0 as S
Window {
    width: 420; height: 480; visible: true; color: "#1e2024"
    ClassInstancePaletteItem {
        id: member
        objectName: "palette"
        property var heard: []
        function hear(what) { heard = heard.concat([what]) }
        width: implicitWidth; height: 460
        showIsAgentToggle: false
        tabTitles: ["INFO", "AGENTS"]
        tabBar: [S.TabButtonPalette { objectName: "ownTab"; width: implicitWidth; text: "NOTES" }]
        ClassInstanceInfoPage { objectName: "infoPage"; instance: member.instance }
        CommonInstancesPage {
            objectName: "agentsPage"
            instance: member.instance
            Repeater {
                model: member.instance ? member.instance.allEncounteredAgentsOnHost : null
                delegate: EncounteredAgentsOnHostItem {
                    id: host
                    required property var model
                    width: 300
                    instance: member.instance
                    encounteredAgentsOnHost: model.qtObject
                    isLast: true
                    Repeater {
                        model: host.encounteredAgentsOnHost ? host.encounteredAgentsOnHost.encounteredAgentsInfo : null
                        delegate: InstanceCmdLineItem {
                            required property var model
                            encounteredAgentInfo: model.qtObject
                            isCmdLineEditable: true
                            runButtonVisible: true
                            closeButtonVisible: true
                            onRun: member.hear("run")
                            onClose: member.hear("close")
                            onEditingFinished: function (text) { member.hear("edited " + text) }
                            Rectangle { objectName: "lineDetail"; width: 60; height: 14; color: "#f39200" }
                        }
                    }
                }
            }
        }
        Item { objectName: "notesPage"; implicitHeight: 900 }
    }
}
)";

template <typename T = QQuickItem>
T* paletteItemNamed(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && qobject_cast<T*>(child))
            return qobject_cast<T*>(child);
        if (T* found = paletteItemNamed<T>(child, name))
            return found;
    }
    return nullptr;
}

QPoint paletteCentre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Whether the picture holds more than a plain background at that place.
bool paletteDrawnIn(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size() > 6;
}

class PaletteComponents : public SystemViewTest::ViewFixture
{
protected:
    void SetUp() override
    {
        SystemViewTest::ViewFixture::SetUp();
        Host* host = document->createHost(QStringLiteral("127.0.0.1"), QStringLiteral("station"));
        ASSERT_TRUE(host);
        record = a->getOrCreateEncounteredAgentsOnHost(host);
        ASSERT_TRUE(record && a->getOrCreateEncounteredAgentInfo(record, QStringLiteral("agent --name a")));
        UndoRedo::instance()->clear();
        QQmlComponent component(&SystemViewTest::registeredEngine());
        component.setData(MEMBER_PALETTE, QUrl(QStringLiteral("qrc:/systemview-palettes-test/Window.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        palette = paletteItemNamed(window->contentItem(), QStringLiteral("palette"));
        ASSERT_TRUE(palette);
        // As the palette's container hands it over.
        qobject_cast<BaseInstancePaletteRootItem*>(palette)->updateInstance(a);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        body = palette->property("body").value<QObject*>();
        ASSERT_TRUE(body);
    }
    void TearDown() override
    {
        window.reset();
        SystemViewTest::ViewFixture::TearDown();
    }
    QQuickItem* item(const char* name) const { return paletteItemNamed(window->contentItem(), QString::fromLatin1(name)); }
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, paletteCentre(target));
    }
    void typeText(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QImage grab(const QString& name)
    {
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        SystemViewTest::saveScreenshot(image, name);
        return image;
    }
    QStringList heard() const { return palette->property("heard").toStringList(); }

    EncounteredAgentsOnHost* record = nullptr;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* palette = nullptr;
    QObject* body = nullptr;
};

} // namespace

// The tab row: the tabs by title and the member's own button, each click opening the page of its
// index in the paged body (the others hidden); a page chosen by the member shows as the tab open;
// the palette's height follows the page shown and a page taller than the palette scrolls.
TEST_F(PaletteComponents, TheTabRowOpensThePagesOfTheBody)
{
    ASSERT_TRUE(item("tab_0") && item("tab_1") && item("ownTab"));
    EXPECT_FALSE(item("agentToggle")->isVisible()) << "showIsAgentToggle: false";
    EXPECT_EQ(item("paletteTitle")->property("text").toString(), QStringLiteral("A"));
    QQuickItem* scroller = item("pagesScroller");
    ASSERT_TRUE(scroller);
    const struct
    {
        const char* tab;
        int page;
        const char* shown;
        bool scrolls;
    } clicks[] = {
        {"tab_1", 1, "agentsPage", false},
        {"ownTab", 2, "notesPage", true},
        {"tab_0", 0, "infoPage", false},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.tab);
        click(item(c.tab));
        EXPECT_EQ(body->property("currentIndex").toInt(), c.page);
        for (const char* page : {"infoPage", "agentsPage", "notesPage"})
            EXPECT_EQ(item(page)->isVisible(), QByteArray(page) == c.shown) << page;
        EXPECT_TRUE(item(c.tab)->property("checked").toBool());
        EXPECT_EQ(scroller->property("interactive").toBool(), c.scrolls);
        EXPECT_EQ(palette->implicitHeight(), 44 + 30 + item(c.shown)->implicitHeight() + 8);
    }
    // The member opens a page itself: the tab row follows.
    body->setProperty("currentIndex", 1);
    EXPECT_TRUE(item("tab_1")->property("checked").toBool());
    EXPECT_FALSE(item("tab_0")->property("checked").toBool());
    EXPECT_TRUE(item("agentsPage")->isVisible());
    // A title that changes (a number of agents) shows on its tab, which stays open.
    palette->setProperty("tabTitles", QStringList{QStringLiteral("INFO"), QStringLiteral("AGENTS (2)")});
    EXPECT_EQ(item("tab_1")->property("text").toString(), QStringLiteral("AGENTS (2)"));
    EXPECT_EQ(body->property("currentIndex").toInt(), 1);
    EXPECT_TRUE(item("tab_1")->property("checked").toBool());
    const QImage image = grab(QStringLiteral("systemview_palette_components_agents"));
    QQuickItem* host = item("hostName");
    ASSERT_TRUE(host && host->isVisible());
    EXPECT_EQ(host->property("text").toString(), QStringLiteral("station"));
    EXPECT_TRUE(paletteDrawnIn(image, host->mapRectToScene(QRectF(0, 0, host->width(), host->height())).toRect()))
        << "the host's name is drawn";
}

// The comment edited through the information page with the keyboard: Return writes it as one undo
// step (undo gives the document back exactly and the page follows), Shift+Return starts a new line,
// and leaving the field writes it too.
TEST_F(PaletteComponents, TheCommentIsEditedOnTheInformationPage)
{
    click(item("tab_0"));
    QQuickItem* field = item("commentField");
    ASSERT_TRUE(field && field->isVisible());
    EXPECT_TRUE(item("commentPlaceholder")->isVisible());
    const QJsonObject before = json();
    click(field);
    ASSERT_TRUE(field->hasActiveFocus());
    typeText(QStringLiteral("Reads"));
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ShiftModifier);
    typeText(QStringLiteral("the sensor"));
    EXPECT_EQ(a->comment(), QString()) << "nothing written while typing";
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(a->comment(), QStringLiteral("Reads\nthe sensor"));
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_EQ(stack->count(), 1) << "one undo step";
    const QImage image = grab(QStringLiteral("systemview_palette_components_comment"));
    EXPECT_TRUE(paletteDrawnIn(image, field->mapRectToScene(QRectF(0, 0, field->width(), field->height())).toRect()));
    stack->undo();
    EXPECT_EQ(json(), before) << "undo restores the document exactly";
    EXPECT_EQ(field->property("text").toString(), QString());

    // Left by a click on another tab: written as well.
    click(field);
    typeText(QStringLiteral("kept"));
    click(item("tab_1"));
    EXPECT_EQ(a->comment(), QStringLiteral("kept"));
    EXPECT_EQ(stack->count(), 1);
}

// A command line edited in place and run: Return hands the new text to the member (an empty or
// unchanged line is not handed), RUN and the close button only signal; the member's item shows
// under the line.
TEST_F(PaletteComponents, ACommandLineEditedAndRunSignalsTheMember)
{
    click(item("tab_1"));
    QQuickItem* line = item("commandLineInput");
    ASSERT_TRUE(line && line->isVisible());
    EXPECT_EQ(line->property("text").toString(), QStringLiteral("agent --name a"));
    QQuickItem* detail = item("lineDetail");
    ASSERT_TRUE(detail && detail->isVisible());
    EXPECT_GT(detail->mapToScene(QPointF()).y(), line->mapToScene(QPointF(0, line->height())).y())
        << "the member's item is under the line";
    const struct
    {
        const char* edit;
        QString typed;
        QStringList expected;
    } edits[] = {
        {"a new line", QStringLiteral("agent --name b"), {QStringLiteral("edited agent --name b")}},
        {"an empty line", QStringLiteral("   "), {}},
        {"the same line", QStringLiteral("agent --name a"), {}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        palette->setProperty("heard", QStringList());
        click(line);
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Backspace);
        typeText(e.typed);
        QTest::keyClick(window.get(), Qt::Key_Return);
        EXPECT_EQ(heard(), e.expected);
    }
    EXPECT_EQ(record->agents().size(), 1);
    EXPECT_EQ(a->getAllEncounteredAgentsOnHost().value(0), record) << "the line itself is the member's to store";
    palette->setProperty("heard", QStringList());
    click(item("runButton"));
    // (the line's own close button, not the palette's)
    click(paletteItemNamed(line->parentItem(), QStringLiteral("closeButton")));
    EXPECT_EQ(heard(), (QStringList{QStringLiteral("run"), QStringLiteral("close")}));
    const QImage image = grab(QStringLiteral("systemview_palette_components_command_line"));
    EXPECT_TRUE(paletteDrawnIn(image, line->mapRectToScene(QRectF(0, 0, line->width(), line->height())).toRect()));
}
