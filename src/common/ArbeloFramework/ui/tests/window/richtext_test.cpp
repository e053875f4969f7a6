// The rich text handler bound to a real TextEdit, driven by keys and drops.
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <QtQuick/private/qquicktextedit_p.h>

#include "ZkQuickTestSupport.h"
#include "ui/quickitems/richtextdocumenthandler.h"
#include "ui_window_test_support.h"

namespace {

// A window with a rich TextEdit (inner width 500) bound to a handler, focused.
struct RichTextScene
{
    // Fatal assertions can't be used in a constructor, so a failed load is recorded with EXPECT
    // and followed by a plain return. `edit` and `handler` then stay null, which is why tests
    // assert `scene.handler` before they do anything else.
    RichTextScene()
    {
        // The result is dropped: the call is made for its effect alone, and before the QML that
        // imports RuvideviArbelo.UI is compiled.
        UiTest::registeredEngine();
        QQmlComponent component(&engine);
        // The two aliases let C++ fetch the inner items from the window by property name. The
        // width of 520 less 10 padding on each side gives the inner width of 500 on which the
        // image sizes expected further down depend.
        component.setData(R"(import QtQuick
import RuvideviArbelo.UI 1.0
Window {
    width: 540; height: 400; visible: true; color: "white"
    property alias edit: edit
    property alias handler: handler
    TextEdit {
        id: edit
        x: 10; y: 10; width: 520; height: 380
        leftPadding: 10; rightPadding: 10
        textFormat: TextEdit.RichText
        font.pixelSize: 20
        focus: true
    }
    RichTextDocumentHandler { id: handler; textEdit: edit }
})",
                          QUrl("file:///richtext.qml"));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (!window)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The aliases arrive as plain QObject pointers and are cast to their C++ types; a cast
        // that fails leaves null. The objects belong to the window's object tree, so these
        // pointers are valid only as long as the window.
        edit = qobject_cast<QQuickTextEdit*>(window->property("edit").value<QObject*>());
        handler = qobject_cast<RichTextDocumentHandler*>(window->property("handler").value<QObject*>());
        window->requestActivate();
        // Key clicks are sent to the window, which passes them to the item with active focus.
        // Without this, type() and key() would not reach the text edit.
        edit->forceActiveFocus();
    }
    // This is the live document of the text edit, not a copy, so undo, redo and reads through it
    // act on what the window shows.
    QTextDocument* document() const { return edit->textDocument()->textDocument(); }
    // Each character becomes a key click of its own, so text takes the same path as a user's
    // typing, pending formats included. Only Latin-1 characters can be sent, since others have no
    // value in toLatin1().
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window.get(), key, modifiers); }
    // A cursor reports the format of the character before it, hence the step of one: formatAt(0)
    // puts the cursor at 1 and reads the first character. The largest usable position is
    // characterCount() - 2, because the count includes the final paragraph separator.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    // The engine is declared before the window so that it is destroyed after it.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickTextEdit* edit = nullptr;
    RichTextDocumentHandler* handler = nullptr;
};

// The image format follows from the suffix in `name`. The file lives in `dir` and disappears with
// it, so the returned path must not be used after the directory object is gone.
QString writeImage(QTemporaryDir& dir, const QString& name, QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

} // namespace

// Positions used here: "hello" is 0 to 4, the space 5 and "world" 6 to 10, so the typed X lands at
// 11 and the Y at 12.
TEST(RichTextDocumentHandler, FormatAtTheCaretAndPendingFormat)
{
    RichTextScene scene;
    ASSERT_TRUE(scene.handler);
    scene.type("hello world");
    EXPECT_FALSE(scene.handler->isEmpty());

    // Caret inside a word: the whole word.
    scene.key(Qt::Key_Home);
    // Three steps from the start put the caret between the two l's, inside the word, with nothing
    // selected.
    for (int i = 0; i < 3; ++i)
        scene.key(Qt::Key_Right);
    scene.handler->setbold(true);
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_EQ(scene.formatAt(i).fontWeight(), QFont::Bold) << i;
    EXPECT_NE(scene.formatAt(6).fontWeight(), QFont::Bold);
    EXPECT_TRUE(scene.handler->bold());

    // Caret after a word: only the next typed character.
    scene.key(Qt::Key_End);
    // The caret is at 11, after the last letter. The existing "d" at 10 must stay upright, while
    // the handler already reports italic for what comes next.
    scene.handler->setitalic(true);
    EXPECT_FALSE(scene.formatAt(10).fontItalic());
    EXPECT_TRUE(scene.handler->italic());
    scene.type("X");
    EXPECT_TRUE(scene.formatAt(11).fontItalic());

    // A move drops the pending format.
    scene.handler->setunderline(true);
    // Left and right bring the caret back to the same place, so only the move itself can have
    // dropped the underline. The Y then takes the format of the X before it: italic, not
    // underlined.
    scene.key(Qt::Key_Left);
    scene.key(Qt::Key_Right);
    scene.type("Y");
    EXPECT_FALSE(scene.formatAt(12).fontUnderline());
    EXPECT_TRUE(scene.formatAt(12).fontItalic());

    // Selections extended leftwards report their first character.
    scene.key(Qt::Key_Home);
    // The caret stops at 7, after the "w", and that end of the selection stays put while the other
    // moves left: 5 to 7 after two steps, 4 to 7 after the third, which takes in the bold "o".
    for (int i = 0; i < 7; ++i)
        scene.key(Qt::Key_Right);
    scene.key(Qt::Key_Left, Qt::ShiftModifier);
    scene.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_FALSE(scene.handler->bold()); // " w": first character the space after bold "hello"... not bold
    scene.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_TRUE(scene.handler->bold()); // "o w": first selected character is bold

    // Sizes, colours, alignment.
    scene.key(Qt::Key_End);
    scene.key(Qt::Key_Left);
    // A size of 0 is ignored, and the handler goes on reporting the 20 pixels set on the text
    // edit.
    scene.handler->setfontSize(0);
    EXPECT_EQ(scene.handler->fontSize(), 20);
    scene.key(Qt::Key_Home, Qt::ShiftModifier);
    scene.handler->setfontSize(14);
    EXPECT_TRUE(scene.handler->isFontSizeInPixels());
    EXPECT_EQ(scene.handler->fontSize(), 14);
    scene.handler->setbackgroundColor(QColor(255, 255, 0));
    EXPECT_EQ(scene.handler->backgroundColor(), QColor(255, 255, 0));
    // A fully transparent colour clears the background, after which the getter returns an invalid
    // colour instead of one with alpha 0.
    scene.handler->setbackgroundColor(QColor(255, 255, 0, 0));
    EXPECT_FALSE(scene.handler->backgroundColor().isValid());
    scene.handler->setforegroundColor(Qt::red);
    EXPECT_EQ(scene.handler->foregroundColor(), QColor(Qt::red));
    // The spy is created just before the alignment is set, so the one signal it counts comes from
    // that change and not from the format changes above.
    QSignalSpy refresh(scene.handler, &RichTextDocumentHandler::workaroundRefreshCursor);
    scene.handler->sethorizontalAlignment(Qt::AlignHCenter);
    EXPECT_EQ(scene.handler->horizontalAlignment(), Qt::AlignHCenter);
    EXPECT_EQ(refresh.size(), 1);
    UiTest::saveScreenshot(scene.window->grabWindow(), "ui_richtext_formats");
}

// A size chosen for text that carries another size of its own (a point size pasted or read from a
// document, a heading's relative size) replaces it: the text shows the new size, and so does its
// HTML, read back as a saved note is (but for a heading, whose block imposes its size again when
// HTML is read).
TEST(RichTextDocumentHandler, AChosenSizeReplacesTheTextsOwnSize)
{
    RichTextScene scene;
    ASSERT_TRUE(scene.handler);
    // How the size is given: on the selection, on the word under the caret, or for the next typed
    // character.
    enum Where { Selection, Word, Typed };
    const struct
    {
        const char* name;
        const char* html;
        Where where;
        bool fontFirst; // a point size given through `font` before the size
        bool readBack;
    } cases[] = {
        {"point size, selected", "<p><span style=\"font-size:12pt\">sized words</span></p>", Selection, false, true},
        {"point size, word at the caret", "<p><span style=\"font-size:12pt\">sized words</span></p>", Word, false, true},
        {"point size, next typed character", "<p><span style=\"font-size:12pt\">sized words</span></p>", Typed, false,
         true},
        {"heading", "<h1>sized words</h1>", Selection, false, false},
        {"a point size given as font first", "<p>sized words</p>", Selection, true, true},
    };
    // The cases share one scene. Setting the text replaces the whole document, so a case does not
    // build on the formats of the one before.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        scene.edit->setProperty("text", QString::fromLatin1(row.html));
        QCoreApplication::processEvents();
        if (row.where == Selection) {
            scene.edit->selectAll();
        } else if (row.where == Word) {
            scene.edit->setCursorPosition(2);
        } else {
            // The last caret position is one less than the character count: "sized words" has 11
            // characters, the count is 12 with the paragraph separator, and the caret goes to 11.
            scene.edit->setCursorPosition(scene.document()->characterCount() - 1);
        }
        QCoreApplication::processEvents();
        // This gives the selection a point size through the handler itself, and the check proves
        // that it took hold before the pixel size has to replace it.
        if (row.fontFirst) {
            QFont font;
            font.setPointSize(10);
            scene.handler->setfont(font);
            EXPECT_FALSE(scene.handler->isFontSizeInPixels());
        }
        scene.handler->setfontSize(30);
        EXPECT_TRUE(scene.handler->isFontSizeInPixels());
        EXPECT_EQ(scene.handler->fontSize(), 30);
        int sized = 1; // the second character of the first word
        if (row.where == Typed) {
            scene.type("X");
            // The typed X is the last character before the separator: the count is now 13, so it
            // is found at 11.
            sized = scene.document()->characterCount() - 2;
        }
        // A QFont that was given a point size returns -1 as its pixel size, so this also fails if
        // the old point size still wins.
        EXPECT_EQ(scene.formatAt(sized).font().pixelSize(), 30);
        if (!row.readBack)
            continue;

        // The round trip through HTML shows what a document read back would contain. The last
        // check makes sure that no point size is left beside the pixel size to compete with it.
        QTextDocument reopened;
        reopened.setHtml(scene.document()->toHtml());
        QTextCursor cursor(&reopened);
        cursor.setPosition(sized + 1);
        EXPECT_EQ(cursor.charFormat().font().pixelSize(), 30) << scene.document()->toHtml().toStdString();
        EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::FontPointSize));
    }
}

// Tab and Backtab mean different things by caret position: at the start of a line they change the
// indent, elsewhere Tab goes through to the text edit. The test then builds a two-level list and
// leaves it one level at a time with Return.
TEST(RichTextDocumentHandler, ListsAndIndentationKeys)
{
    RichTextScene scene;
    ASSERT_TRUE(scene.handler);
    scene.type("first");
    scene.key(Qt::Key_Home);
    scene.key(Qt::Key_Tab);
    EXPECT_EQ(scene.document()->firstBlock().blockFormat().indent(), 1);
    // The unchanged text shows that the key was consumed as an indent and did not also insert a
    // tab character.
    EXPECT_EQ(scene.document()->toPlainText(), "first");
    scene.key(Qt::Key_Backtab);
    scene.key(Qt::Key_Backtab); // below 0: swallowed, nothing changes
    EXPECT_EQ(scene.document()->firstBlock().blockFormat().indent(), 0);
    EXPECT_EQ(scene.document()->toPlainText(), "first");
    scene.key(Qt::Key_End);
    scene.key(Qt::Key_Tab); // in the middle of a line: the text edit's tab
    EXPECT_EQ(scene.document()->toPlainText(), "first\t");

    scene.handler->setisInList(true);
    EXPECT_TRUE(scene.handler->isInList());
    scene.key(Qt::Key_Return);
    scene.type("second");
    scene.key(Qt::Key_Home);
    scene.key(Qt::Key_Tab); // a nested list
    // The list object belongs to the document, and null means the block is in no list. It is read
    // at once, before further keys change the list structure.
    QTextList* nested = scene.document()->lastBlock().textList();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->format().indent(), 2);
    scene.key(Qt::Key_End);
    scene.key(Qt::Key_Return);
    scene.key(Qt::Key_Return); // empty nested item: back to indent 1
    ASSERT_NE(scene.document()->lastBlock().textList(), nullptr);
    EXPECT_EQ(scene.document()->lastBlock().textList()->format().indent(), 1);
    scene.key(Qt::Key_Return); // empty top-level item: the list ends
    EXPECT_EQ(scene.document()->lastBlock().textList(), nullptr);
    EXPECT_FALSE(scene.handler->isInList());

    // Lines.
    scene.edit->setCursorPosition(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.handler->positionForDeltaLines(0), 0);
    // The result is a document position counted from the caret's line: 0 stays on the line, 1
    // gives the start of the next one.
    EXPECT_EQ(scene.handler->positionForDeltaLines(1), scene.document()->findBlockByNumber(1).position());
    scene.edit->setCursorPosition(scene.document()->findBlockByNumber(1).position() + 2);
    QCoreApplication::processEvents();
    // The caret is two characters into the second line, yet the answer is 0: the start of the line
    // above, not the same column in it.
    EXPECT_EQ(scene.handler->positionForDeltaLines(-1), 0);
}

TEST(RichTextDocumentHandler, DroppedImagesAndResizes)
{
    RichTextScene scene;
    ASSERT_TRUE(scene.handler);
    QTemporaryDir dir;
    // The first image is wider than the text area's 500 and has to be scaled down; the second fits
    // and has to keep its size. Both have a ratio of 2 to 1, which makes the expected heights easy
    // to check.
    const QString wide = writeImage(dir, "wide.png", {2000, 1000}, Qt::blue);
    const QString small = writeImage(dir, "small.png", {100, 50}, Qt::red);
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("x");
    text.close();
    QFile huge(dir.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // The length is passed explicitly because the data contains zero bytes; without it QByteArray
    // would stop at the first one.
    huge.write(QByteArray("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x01\x86\xa0\x00\x01\x86\xa0\x08\x06"
                          "\x00\x00\x00\xa8\x52\x0b\xc8\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x60\xa0\x0c\x00\x00\x00"
                          "\x40\x00\x01\xb7\x34\x7c\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                          69));
    huge.close();

    scene.type("ab");
    {
        ZkLogCapture log;
        // None of the three URLs may add anything to the text. The oversized image comes last and
        // still logs its message, so a refused URL does not keep later ones from being handled.
        scene.handler->addUrlsAt({QUrl::fromLocalFile(text.fileName()), QUrl("https://example.org/x.png"),
                                  QUrl::fromLocalFile(huge.fileName())},
                                 0, 0);
        EXPECT_EQ(log.count({"Can not add image", "type 'txt' is not supported"}), 1);
        EXPECT_EQ(log.count("too large to embed"), 1);
        EXPECT_EQ(scene.document()->toPlainText(), "ab");
    }
    // The drop point is one pixel right of the caret line after "a", at half its height, in the
    // text edit's own coordinates.
    const QRectF afterA = scene.edit->positionToRectangle(1);
    scene.handler->addUrlsAt({QUrl::fromLocalFile(wide), QUrl::fromLocalFile(small)}, afterA.x() + 1, afterA.center().y());
    QList<QTextImageFormat> images;
    // A fragment is a run of text with one format. The two images have different data as their
    // names, so they form two fragments even side by side, and their order in the list is their
    // order in the text.
    for (QTextBlock block = scene.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
        }
    }
    ASSERT_EQ(images.size(), 2);
    EXPECT_TRUE(images[0].name().startsWith("data:image/png;base64,"));
    // The wide image is reduced to 450, nine tenths of the inner width of 500, and its height
    // follows the ratio: 1000 * 450 / 2000 = 225.
    EXPECT_DOUBLE_EQ(images[0].width(), 450);
    EXPECT_DOUBLE_EQ(images[0].height(), 225);
    EXPECT_DOUBLE_EQ(images[1].width(), 100);
    EXPECT_DOUBLE_EQ(images[1].height(), 50);
    QTest::qWait(50);
    UiTest::saveScreenshot(scene.window->grabWindow(), "ui_richtext_images");

    // Select the small image: one character, an image.
    int smallPosition = -1;
    // The last image found wins, and that is the small one because it was dropped second. The
    // bound leaves out the final paragraph separator.
    for (int position = 0; position < scene.document()->characterCount() - 1; ++position) {
        if (scene.formatAt(position).isImageFormat())
            smallPosition = position;
    }
    ASSERT_GE(smallPosition, 0);
    scene.edit->select(smallPosition, smallPosition + 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scene.handler->singleImageSelected());
    const QRectF rectangle = scene.handler->imageSelectionRectangle();
    EXPECT_DOUBLE_EQ(rectangle.width(), 100);
    EXPECT_DOUBLE_EQ(rectangle.height(), 50);

    // The requested box is fitted with the ratio kept. 1000 x 10 on a 100 x 50 image allows
    // factors of 10 and 0.2; the smaller one gives 20 x 10. Likewise 300 x 300 gives 300 x 150. A
    // 2 x 2 box is raised to 8 x 4, and 5000 x 5000 is held to the inner width, 500 x 250.
    const struct
    {
        double width, height;
        QSizeF expected;
    } resizes[] = {{1000, 10, {20, 10}}, {2, 2, {8, 4}}, {300, 300, {300, 150}}, {5000, 5000, {500, 250}}};
    // Start is called once, and the steps up to finish belong to a single edit. Resizing after the
    // 8 x 4 step still gives exact 2 to 1 sizes, so rounding does not build up from step to step.
    scene.handler->startImageResize();
    for (const auto& r : resizes) {
        scene.handler->resizeImage(r.width, r.height);
        const QTextImageFormat format = scene.formatAt(smallPosition).toImageFormat();
        EXPECT_DOUBLE_EQ(format.width(), r.expected.width()) << r.width << "x" << r.height;
        EXPECT_DOUBLE_EQ(format.height(), r.expected.height()) << r.width << "x" << r.height;
    }
    scene.handler->finishImageResize();
    // The whole resize is one undo step, and so is the whole drop.
    scene.document()->undo();
    // One undo goes from 500 straight back to 100, past the sizes in between; the next one removes
    // both images together and leaves the typed text.
    EXPECT_DOUBLE_EQ(scene.formatAt(smallPosition).toImageFormat().width(), 100);
    scene.document()->undo();
    EXPECT_EQ(scene.document()->toPlainText(), "ab");
    // The images are brought back so that the checks below run on a text that contains some.
    scene.document()->redo();

    // Two characters: no single image, and no resize.
    scene.edit->select(0, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(scene.handler->singleImageSelected());
    EXPECT_EQ(scene.handler->imageSelectionRectangle(), QRectF());
    ZkLogCapture log;
    scene.handler->startImageResize();
    // Without exactly one selected image, starting a resize only logs this message, and the
    // rectangle asked for above is a null one.
    EXPECT_EQ(log.count("Can only call startImageResize when ONE image is selected"), 1);

    // A pasted image is embedded as PNG.
    scene.edit->setCursorPosition(0);
    QImage shot(30, 20, QImage::Format_ARGB32);
    shot.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(shot);
    // Whether the clipboard hands the image back depends on the platform the test runs on, so the
    // paste is tried only where it does.
    if (QGuiApplication::clipboard()->mimeData()->hasImage()) {
        scene.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(scene.formatAt(1).isImageFormat() || scene.formatAt(0).isImageFormat());
    }
}

// A family given to styled text keeps its weight and slant, also when the new family names its
// styles otherwise (a "Regular" text given a family whose plain style is "Book" and whose first
// listed style may be "Oblique").
TEST(RichTextDocumentHandler, NewFamilyKeepsWeightAndSlant)
{
    // Fonts are registered for the whole application, so an engine of its own can supply the kit's
    // fonts here while the scene uses another. It is declared before the scene and outlives it.
    QQmlEngine fontsEngine;
    const auto fonts = UiTest::prepareKitEngine(fontsEngine);
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Asap")));
    RichTextScene scene;
    ASSERT_TRUE(scene.handler);
    scene.type("word");
    scene.key(Qt::Key_A, Qt::ControlModifier);
    // Each row sets a family and style, switches the family, and names the style expected there:
    // Asap "Bold" becomes "Bold" in DejaVu Serif, while "Italic" becomes "Oblique" in DejaVu Sans
    // Mono. Both DejaVu families must be installed with these style names for the comparisons to
    // hold.
    const struct
    {
        const char* from;
        const char* style;
        const char* to;
        const char* expected;
        bool bold;
        bool italic;
    } cases[] = {
        {"Asap", "Regular", "DejaVu Sans Mono", "Book", false, false},
        {"Asap", "Bold", "DejaVu Serif", "Bold", true, false},
        {"Asap", "Italic", "DejaVu Sans Mono", "Oblique", false, true},
        {"DejaVu Sans Mono", "Book", "Asap", "Regular", false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.from) + " " + row.style + " to " + row.to);
        // The family is set before the style, since style names belong to a family. The check that
        // follows confirms the starting point, so a later mismatch can only come from the switch.
        scene.handler->setfontFamily(QString::fromLatin1(row.from));
        scene.handler->setfontStyle(QString::fromLatin1(row.style));
        EXPECT_EQ(scene.handler->fontStyle().toStdString(), row.style);
        scene.handler->setfontFamily(QString::fromLatin1(row.to));
        EXPECT_EQ(scene.handler->fontFamily().toStdString(), row.to);
        EXPECT_EQ(scene.handler->fontStyle().toStdString(), row.expected);
        EXPECT_EQ(scene.handler->bold(), row.bold);
        EXPECT_EQ(scene.handler->italic(), row.italic);
        // The getters above could agree with each other while the document differs, so the slant
        // is also read from the second letter.
        EXPECT_EQ(scene.formatAt(1).fontItalic(), row.italic) << "the text itself";
    }
}

TEST(RichTextDocumentHandler, HtmlOfPlainText)
{
    // With no previous HTML there is no style to carry over, and plain text comes back unchanged.
    // In the next call the new text is rich already, so it is kept as it is and the old style is
    // not applied.
    EXPECT_EQ(RichTextDocumentHandler::getHtmlStringWithPreviousStyle("", "plain"), "plain");
    EXPECT_EQ(RichTextDocumentHandler::getHtmlStringWithPreviousStyle("<b>x</b>", "<b>rich</b>"), "<b>rich</b>");
    const QString html =
        RichTextDocumentHandler::getHtmlStringWithPreviousStyle("<p align=\"center\"><b>old</b></p>", "new  text");
    QTextDocument document;
    document.setHtml(html);
    // HTML collapses runs of spaces, so the two spaces in "new  text" survive only if the helper
    // writes them in a form that keeps them.
    EXPECT_EQ(document.toPlainText(), "new  text");
    // The alignment value can also hold vertical flags, so it is masked before it is compared.
    EXPECT_EQ(document.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor cursor(&document);
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);

    // Empty text stays empty and is not wrapped in an aligned paragraph, so a caller can still
    // tell that there is no text.
    EXPECT_EQ(RichTextDocumentHandler::getHtmlStringWithHorizontalAlignment("", Qt::AlignRight), "");
    document.setHtml(RichTextDocumentHandler::getHtmlStringWithHorizontalAlignment("x", Qt::AlignRight));
    EXPECT_TRUE(document.firstBlock().blockFormat().alignment() & Qt::AlignRight);
}
