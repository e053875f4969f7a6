// The syntax highlighting: the framework's definitions and themes, styles at positions of
// highlighted JavaScript, folding regions, includes across definitions (a cycle among them) and
// refused files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/qwidgets/syntax/syntaxhighlighting.h"

using namespace SyntaxHighlighting;

namespace {

// The foreground colour given to the character at a position of a highlighted document (0: none).
QRgb colorAt(QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const int column = position - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        if (column >= range.start && column < range.start + range.length)
            return range.format.hasProperty(QTextFormat::ForegroundBrush) ? range.format.foreground().color().rgba() : 0;
    }
    return 0;
}

struct Highlighted
{
    Highlighted(const QString& text, const Definition& definition, const Theme& theme)
        : document(text)
        , highlighter(&document)
    {
        document.documentLayout(); // edits are announced (contentsChange) only to a laid-out document
        highlighter.setTheme(theme);
        highlighter.setDefinition(definition);
        QCoreApplication::processEvents();
    }
    QTextDocument document;
    SyntaxHighlighter highlighter;
};

} // namespace

TEST(SyntaxRepository, ShipsJavaScriptWithItsIncludesAndThreeThemes)
{
    Repository* repository = Repository::instance();
    EXPECT_TRUE(repository->loadErrors().isEmpty()) << repository->loadErrors().join(QLatin1Char('|')).toStdString();
    const Definition javascript = repository->definitionForName(QStringLiteral("JavaScript"));
    ASSERT_TRUE(javascript.isValid());
    EXPECT_EQ(repository->definitionForFileName(QStringLiteral("/tmp/code.mjs")), javascript);
    EXPECT_FALSE(repository->definitionForFileName(QStringLiteral("notes.txt")).isValid());
    EXPECT_EQ(javascript.includedDefinitions(), QStringList({"Alerts", "JavaScript Doc"}));
    for (const QString& name : javascript.includedDefinitions())
        EXPECT_TRUE(repository->definitionForName(name).isValid()) << name.toStdString();
    QStringList themes;
    for (const Theme& theme : repository->themes())
        themes.append(theme.name());
    EXPECT_EQ(themes, QStringList({"Arbelo Dark", "Arbelo Light", "Printing"}));
    const Theme dark = repository->theme(QStringLiteral("Arbelo Dark"));
    EXPECT_EQ(dark.editorColor(Theme::BackgroundColor), QColor("#1c1d26").rgba());
    EXPECT_EQ(dark.translatedName(), QStringLiteral("Arbelo Dark"));
    EXPECT_TRUE(dark.isBold(Theme::Keyword));
    EXPECT_TRUE(dark.isItalic(Theme::Comment));
    EXPECT_EQ(repository->theme(QStringLiteral("Printing")).editorColor(Theme::BackgroundColor), QColor(Qt::white).rgba());
}

TEST(SyntaxHighlighting, JavaScriptStylesAtPositions)
{
    Repository* repository = Repository::instance();
    const Theme theme = repository->theme(QStringLiteral("Arbelo Light"));
    const QString code = QStringLiteral(
        "let a = 0x1F + 2.5e3; // TODO: more\n"                   // 0
        "if (a) { log(\"x\\ny\", `t ${a + 1} u`); }\n"            // 1
        "/* start\n"                                                // 2
        "   FIXME */ Omb.createInput('in', IOValueType.DOUBLE)\n"   // 3
        "/** @param {number} n the count */\n");                   // 4
    Highlighted h(code, repository->definitionForName(QStringLiteral("JavaScript")), theme);
    const auto at = [&](int line, const QString& needle, int extra = 0) {
        const QTextBlock block = h.document.findBlockByNumber(line);
        const qsizetype column = block.text().indexOf(needle);
        EXPECT_GE(column, 0) << needle.toStdString();
        return colorAt(h.document, block.position() + int(column) + extra);
    };
    const struct
    {
        int line;
        const char* needle;
        int extra;
        Theme::TextStyle style;
    } cases[] = {
        {0, "let", 0, Theme::Keyword},
        {0, "0x1F", 2, Theme::BaseN},
        {0, "2.5e3", 3, Theme::Float},
        {0, "// TODO", 0, Theme::Comment},
        {0, "TODO", 1, Theme::Alert},
        {0, "more", 0, Theme::Comment},
        {1, "if", 0, Theme::ControlFlow},
        {1, "log", 0, Theme::Extension},
        {1, "\"x", 1, Theme::String},
        {1, "\\n", 1, Theme::SpecialChar},
        {1, "`t", 1, Theme::VerbatimString},
        {1, "${", 0, Theme::SpecialChar},
        {1, "+ 1", 2, Theme::DecVal},
        {1, "+ 1", 0, Theme::Operator},
        {1, " u`", 1, Theme::VerbatimString},
        {2, "start", 0, Theme::Comment},
        {3, "FIXME", 0, Theme::Alert},
        {3, "Omb", 0, Theme::Extension},
        {3, "createInput", 0, Theme::Function},
        {3, "'in'", 1, Theme::String},
        {3, "IOValueType", 0, Theme::Extension},
        {4, "@param", 0, Theme::Annotation},
        {4, "number", 0, Theme::DataType},
        {4, " n ", 1, Theme::CommentVar},
        {4, "count", 0, Theme::Documentation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.needle);
        EXPECT_EQ(at(c.line, QString::fromUtf8(c.needle), c.extra), theme.textColor(c.style))
            << "line " << c.line << " style " << c.style;
    }
}

TEST(SyntaxHighlighting, FoldingRegions)
{
    const QString code = QStringLiteral(
        "function f() {\n"     // 0 opens
        "  if (x) {\n"         // 1 opens
        "    a();\n"           // 2
        "  } else {\n"         // 3 closes 1, opens
        "    b(); }\n"         // 4 closes 3
        "}\n"                  // 5 closes 0
        "let o = { a: 1 };\n"  // 6 opens and closes
        "/* one\n"             // 7 opens a comment
        "   two */\n"          // 8
        "g({\n");              // 9 never closed
    Highlighted h(code, Repository::instance()->definitionForName(QStringLiteral("JavaScript")),
                  Repository::instance()->theme(QStringLiteral("Arbelo Dark")));
    const struct
    {
        int line;
        bool starts;
        int end; // -1: none
    } cases[] = {{0, true, 5}, {1, true, 3}, {2, false, -1}, {3, true, 4}, {5, false, -1},
                 {6, false, -1}, {7, true, 8}, {9, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QTextBlock block = h.document.findBlockByNumber(c.line);
        EXPECT_EQ(h.highlighter.startsFoldingRegion(block), c.starts);
        const QTextBlock end = h.highlighter.findFoldingRegionEnd(block);
        EXPECT_EQ(end.isValid() ? end.blockNumber() : -1, c.end);
    }
    // An edit that closes the comment earlier moves the fold's end.
    QTextCursor cursor(h.document.findBlockByNumber(7));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" */"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(h.highlighter.startsFoldingRegion(h.document.findBlockByNumber(7)));
    EXPECT_EQ(colorAt(h.document, h.document.findBlockByNumber(8).position() + 3),
              Repository::instance()->theme(QStringLiteral("Arbelo Dark")).textColor(Theme::Normal));
}

TEST(SyntaxDefinitions, IncludesAcrossDefinitionsEvenInACycle)
{
    Repository repository;
    const auto load = [&](const char* xml) {
        QString error;
        const Definition definition = Definition::fromXml(QByteArray(xml), QString(), &error);
        EXPECT_TRUE(definition.isValid()) << error.toStdString();
        repository.addDefinition(definition);
        return definition;
    };
    // Ping includes Pong, which includes Ping back: each one's rules are taken once.
    const Definition ping = load(R"(<language name="Ping"><highlighting>
        <contexts><context name="Start" attribute="Text" lineEndContext="#stay">
          <DetectChar char="p" attribute="P" />
          <IncludeRules context="##Pong" />
          <DetectChar char="[" attribute="P" context="Inner##Pong" />
        </context></contexts>
        <itemDatas><itemData name="Text" defStyleNum="dsNormal" /><itemData name="P" defStyleNum="dsKeyword" /></itemDatas>
        </highlighting></language>)");
    load(R"(<language name="Pong"><highlighting>
        <contexts><context name="Start" attribute="Text" lineEndContext="#stay">
          <DetectChar char="q" attribute="Q" />
          <IncludeRules context="##Ping" />
          <IncludeRules context="Start" />
        </context>
        <context name="Inner" attribute="Q" lineEndContext="#pop">
          <DetectChar char="]" attribute="Q" context="#pop" />
        </context></contexts>
        <itemDatas><itemData name="Text" defStyleNum="dsNormal" /><itemData name="Q" defStyleNum="dsString" /></itemDatas>
        </highlighting></language>)");
    const Theme theme = Repository::instance()->theme(QStringLiteral("Arbelo Light"));
    Highlighted h(QStringLiteral("pqx[ab]p"), ping, theme);
    const QRgb keyword = theme.textColor(Theme::Keyword);
    const QRgb string = theme.textColor(Theme::String);
    const QRgb normal = theme.textColor(Theme::Normal);
    const QList<QRgb> expected = {keyword, string, normal, keyword, string, string, string, keyword};
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(colorAt(h.document, i), expected.at(i)) << "position " << i;
}

TEST(SyntaxDefinitions, BadFilesAreRefusedWithAReason)
{
    const struct
    {
        const char* xml;
        const char* reason;
    } cases[] = {
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\">", "line"},
        {"<language><highlighting><contexts><context name=\"a\"/></contexts></highlighting></language>", "no language name"},
        {"<language name=\"X\"><highlighting></highlighting></language>", "no context"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><RegExpr String=\"(\"/></context></contexts>"
         "</highlighting></language>",
         "invalid regular expression"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(Definition::fromXml(QByteArray(c.xml), QString(), &error).isValid()) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(Theme::fromJson("[1, 2]", QString(), &error).isValid());
    EXPECT_FALSE(Theme::fromJson("{\"metadata\": {}}", QString(), &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("no name")));
    // A folder with a broken file reports it and keeps the good ones.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("syntax"));
    QFile bad(folder.filePath(QStringLiteral("syntax/bad.xml")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<language");
    bad.close();
    Repository repository({folder.path()});
    EXPECT_EQ(repository.loadErrors().size(), 1);
    EXPECT_TRUE(repository.definitionForName(QStringLiteral("JavaScript")).isValid());
}

TEST(SyntaxDefinitions, LoopingDefinitionsStillEnd)
{
    // A context whose look-ahead rule switches to itself, and a fall-through back and forth.
    QString error;
    const Definition loop = Definition::fromXml(R"(<language name="Loop"><highlighting><contexts>
        <context name="A" attribute="T" lineEndContext="B"><RegExpr String="x" lookAhead="true" context="B" /></context>
        <context name="B" attribute="T" lineEndContext="A" fallthroughContext="A"><RegExpr String="y" lookAhead="true" context="A" /></context>
        </contexts><itemDatas><itemData name="T" defStyleNum="dsNormal" /></itemDatas></highlighting></language>)",
                                                QString(), &error);
    ASSERT_TRUE(loop.isValid()) << error.toStdString();
    Highlighted h(QStringLiteral("xxyy\nyx\n\nxy"), loop, Repository::instance()->theme(QStringLiteral("Printing")));
    EXPECT_EQ(h.document.blockCount(), 4);
}
