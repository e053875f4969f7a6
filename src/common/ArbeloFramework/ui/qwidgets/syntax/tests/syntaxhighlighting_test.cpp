// The syntax highlighting: the framework's definitions (found by name and by file name) and
// themes, the kinds of text at positions of samples of every language, folding regions, includes
// across definitions (a cycle among them), contexts that keep what a regular expression captured,
// and refused files.
#include <QTest>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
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
    // Positions count through the whole document while format ranges count from the start of their
    // line, so the position is first turned into a column. In a document "ab\ncd", position 4 lies
    // in the block that starts at 3, which gives column 1, the "d".
    const QTextBlock block = document.findBlock(position);
    const int column = position - block.position();
    // The colours are read from the layout of the line. The document's own character formats are
    // not consulted, so asking a cursor for its charFormat() is no substitute for this function.
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // A range covers its start but not start + length, so a range with start 4 and length 3
        // colours columns 4, 5 and 6. The first range that covers the column decides the answer,
        // even when it sets no foreground.
        if (column >= range.start && column < range.start + range.length)
            return range.format.hasProperty(QTextFormat::ForegroundBrush) ? range.format.foreground().color().rgba() : 0;
    }
    // No range covers the column. The value 0 is also fully transparent black, and it cannot be
    // confused with an opaque colour, whose alpha byte is 255.
    return 0;
}

// A document together with its highlighter, set up and run once. The order of the members matters:
// the highlighter is given a pointer to the document, so the document must be constructed before
// it and destroyed after it. Both members make the pair impossible to copy or move, so a container
// has to hold it through a pointer.
struct Highlighted
{
    // The text is already in the document when the highlighter is attached, so the first
    // highlighting comes from setting the theme and the definition and not from an edit.
    Highlighted(const QString& text, const Definition& definition, const Theme& theme)
        : document(text)
        , highlighter(&document)
    {
        document.documentLayout(); // edits are announced (contentsChange) only to a laid-out document
        highlighter.setTheme(theme);
        highlighter.setDefinition(definition);
        // Gives the event loop a turn so that highlighting put off to it can run before a test
        // reads the colours. Tests that must be sure nothing is left over call highlightPending()
        // or wait for a condition instead.
        QCoreApplication::processEvents();
    }
    QTextDocument document;
    SyntaxHighlighter highlighter;
};

} // namespace

// Works on the shared repository: first the loading itself, then lookup by file name, then the
// closure of all includes, then folding settings, and last the themes with the colours they give
// to single items.
TEST(SyntaxRepository, ShipsTheDefinitionsWithTheirIncludesAndThreeThemes)
{
    Repository* repository = Repository::instance();
    // The messages are joined into the failure text, so a definition that did not load shows its
    // reason here before the lookups below fail because of it.
    EXPECT_TRUE(repository->loadErrors().isEmpty()) << repository->loadErrors().join(QLatin1Char('|')).toStdString();
    const Definition javascript = repository->definitionForName(QStringLiteral("JavaScript"));
    ASSERT_TRUE(javascript.isValid());
    // The comparison is of lists, so the order of the included names is checked as well as their
    // presence.
    EXPECT_EQ(javascript.includedDefinitions(), QStringList({"Comments", "JavaScript Doc"}));
    // Found by file name (the most particular pattern or the higher priority wins where several
    // match: a header goes to C++, a snippet file to the snippet code); none for unknown files.
    const struct
    {
        // Some entries carry a folder and some do not, and "Cakefile" has no extension at all, so
        // both the path part and patterns for whole names are exercised.
        const char* fileName;
        const char* definition; // empty: none
    } files[] = {
        {"/src/main.c", "C"},
        {"include/api.h", "C++"},
        {"widget.cpp", "C++"},
        {"list.hpp", "C++"},
        {"math.ixx", "ISO C++"},
        {"/tmp/code.mjs", "JavaScript"},
        {"code.js", "JavaScript"},
        {"run.snippet.js", "JavaScript"}, // the snippet code's own comes with the snippets plug-in
        {"App.jsx", "JavaScript React (JSX)"},
        {"api.ts", "TypeScript"},
        {"App.tsx", "TypeScript React (TSX)"},
        {"Main.qml", "QML"},
        {"index.html", "HTML"},
        {"page.htm", "HTML"},
        {"tool.coffee", "CoffeeScript"},
        {"Cakefile", "CoffeeScript"},
        {"guide.dox", "Doxygen"},
        {"notes.txt", ""},
        {"Makefile", ""},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.fileName);
        // For an unknown file the returned definition is expected to have an empty name, so one
        // comparison serves for files that are found and for files that are not.
        EXPECT_EQ(repository->definitionForFileName(QString::fromUtf8(f.fileName)).name(), QString::fromUtf8(f.definition));
    }
    // Every shipped definition by its name, and every definition it includes, to the last one.
    const QStringList shipped = {"C", "ISO C++", "C++", "GNU Extensions", "JavaScript", "JavaScript React (JSX)",
                                 "TypeScript", "TypeScript React (TSX)", "QML", "HTML", "CoffeeScript", "Doxygen",
                                 "Comments", "SPDX-Comments", "Modelines", "Alerts"};
    // The names already checked. Together with the waiting list this makes a breadth-first walk
    // over the includes, starting from the shipped names.
    QStringList reached;
    QStringList waiting = shipped;
    while (!waiting.isEmpty()) {
        const QString name = waiting.takeFirst();
        // Several definitions can include the same one, and includes may form a cycle. Without
        // this test a name would be queued again each time it is met, and a cycle would keep the
        // loop from ending.
        if (reached.contains(name))
            continue;
        reached.append(name);
        const Definition definition = repository->definitionForName(name);
        // An invalid definition stops the whole test here, since neither its name nor its includes
        // could be relied on to continue the walk.
        ASSERT_TRUE(definition.isValid()) << name.toStdString();
        EXPECT_EQ(definition.name(), name);
        // The prefix ":/" is that of the Qt resource system, so each definition reached must come
        // from the data built into the program and not from a folder on the disk.
        EXPECT_TRUE(definition.filePath().startsWith(QStringLiteral(":/syntax/syntax-addons/"))) << name.toStdString();
        waiting += definition.includedDefinitions();
    }
    // This name is missing from the list of shipped names above, so finding it here shows that the
    // walk did follow includes and did not merely check its starting list.
    EXPECT_TRUE(reached.contains(QStringLiteral("JavaScript Doc")));
    // CoffeeScript folds by indentation, passing over blank and comment lines; the others by regions.
    for (const QString& name : shipped) {
        const Definition definition = repository->definitionForName(name);
        // Both expectations below are written as equalities with this flag, so they check two
        // directions at once: CoffeeScript must have indentation folding and a list of lines to
        // ignore, and the other names must have neither.
        const bool coffee = name == QLatin1String("CoffeeScript");
        EXPECT_EQ(definition.indentationBasedFoldingEnabled(), coffee) << name.toStdString();
        EXPECT_EQ(definition.foldingIgnoreList().isEmpty(), !coffee) << name.toStdString();
    }
    QStringList themes;
    for (const Theme& theme : repository->themes())
        themes.append(theme.name());
    // An exact list, so an additional theme or a different order fails here too.
    EXPECT_EQ(themes, QStringList({"Arbelo Dark", "Arbelo Light", "Printing"}));
    const Theme dark = repository->theme(QStringLiteral("Arbelo Dark"));
    // rgba() of a colour written as "#1c1d26" includes an alpha of 255, so the theme has to
    // deliver an opaque colour and not just the right red, green and blue.
    EXPECT_EQ(dark.editorColor(Theme::BackgroundColor), QColor("#1c1d26").rgba());
    EXPECT_EQ(dark.translatedName(), QStringLiteral("Arbelo Dark"));
    EXPECT_TRUE(dark.isBold(Theme::Keyword));
    EXPECT_TRUE(dark.isItalic(Theme::Comment));
    EXPECT_EQ(repository->theme(QStringLiteral("Printing")).editorColor(Theme::BackgroundColor), QColor(Qt::white).rgba());
    const Theme light = repository->theme(QStringLiteral("Arbelo Light"));
    EXPECT_EQ(light.editorColor(Theme::CurrentLineNumber), QColor("#1c1d26").rgba());
    EXPECT_EQ(light.backgroundColor(Theme::Alert), QColor("#faefef").rgba());
    EXPECT_TRUE(light.isUnderline(Theme::Error));
    // The dark theme gives five items of the XML definition colours of their own.
    QString error;
    // A small definition built here to stand for the one the theme names: the language must be
    // called "XML" and its items must bear these names for the theme's own colours to apply.
    // "Element" and "Processing Instruction" share the default style dsKeyword, yet different
    // colours are expected of them, which shows that the item decides and not the style.
    const Definition xml = Definition::fromXml(R"(<language name="XML"><highlighting>
        <contexts><context name="Start" attribute="Text" lineEndContext="#stay">
          <DetectChar char="e" attribute="Element" /><DetectChar char="a" attribute="Attribute" />
          <DetectChar char="v" attribute="Value" /><DetectChar char="r" attribute="Entity Reference" />
          <DetectChar char="p" attribute="Processing Instruction" />
        </context></contexts>
        <itemDatas><itemData name="Text" defStyleNum="dsNormal" /><itemData name="Element" defStyleNum="dsKeyword" />
          <itemData name="Attribute" defStyleNum="dsOthers" /><itemData name="Value" defStyleNum="dsString" />
          <itemData name="Entity Reference" defStyleNum="dsDecVal" /><itemData name="Processing Instruction" defStyleNum="dsKeyword" />
        </itemDatas></highlighting></language>)",
                                               QString(), &error);
    ASSERT_TRUE(xml.isValid()) << error.toStdString();
    // Each letter selects one item: "e" Element, "a" Attribute, "v" Value, "r" Entity Reference
    // and "p" Processing Instruction. The "x" matches no rule and keeps the attribute of the
    // context.
    Highlighted h(QStringLiteral("eavrpx"), xml, dark);
    // The expected colours in the order of the letters. The last one is the ordinary text colour,
    // because the item "Text" has no colour of its own in the theme.
    const QList<QRgb> colours = {QColor("#5ccfe6").rgba(), QColor("#ffd580").rgba(), QColor("#bae67e").rgba(),
                                 QColor("#95e6cb").rgba(), QColor("#f28779").rgba(), dark.textColor(Theme::Normal)};
    for (int i = 0; i < int(colours.size()); ++i)
        EXPECT_EQ(colorAt(h.document, i), colours.at(i)) << "position " << i;
}

namespace {

// The kinds of text by their names in a theme file, in the order of Theme::TextStyle.
const char* const STYLE_NAMES[] = {
    "Normal", "Keyword", "Function", "Variable", "ControlFlow", "Operator", "BuiltIn", "Extension",
    "Preprocessor", "Attribute", "Char", "SpecialChar", "String", "VerbatimString", "SpecialString", "Import",
    "DataType", "DecVal", "BaseN", "Float", "Constant", "Comment", "Documentation", "Annotation", "CommentVar",
    "RegionMarker", "Information", "Warning", "Alert", "Others", "Error",
};

// A theme that gives every kind of text a colour of its own, so that a colour tells the kind.
Theme probeTheme()
{
    // The theme is put together as JSON and parsed like a theme file, so it goes through the same
    // reading code as any other theme.
    QJsonObject styles;
    // The style numbers serve as indexes into STYLE_NAMES, so the array must follow the
    // enumeration exactly. A kind of text added to the enumeration needs its name at the same
    // place in the array.
    for (int style = Theme::Normal; style <= Theme::Error; ++style) {
        // Guards that order: each name must lead back to the number it was taken from. If two
        // names were swapped, the colours would still be distinct but would report the wrong
        // kinds.
        EXPECT_EQ(Theme::textStyleFromName(QString::fromLatin1(STYLE_NAMES[style])), style);
        // Red 1 and green 2 mark a colour of this theme, and blue carries the number of the style
        // plus 10. Keyword, with number 1, becomes "#01020b". styleOfColor() reverses this, so the
        // two functions must change together.
        styles.insert(QString::fromLatin1(STYLE_NAMES[style]), QJsonObject{{"text-color", QColor(1, 2, 10 + style).name()}});
    }
    // The name under "metadata" is required; a theme without one is refused, as the test of bad
    // files shows.
    const QJsonObject root{{"metadata", QJsonObject{{"name", "Probe"}}}, {"text-styles", styles}};
    QString error;
    const Theme theme = Theme::fromJson(QJsonDocument(root).toJson(), QString(), &error);
    EXPECT_TRUE(theme.isValid()) << error.toStdString();
    return theme;
}

// The kind of text of a coloured character (-1: no colour of the probe theme).
int styleOfColor(QRgb color)
{
    const QColor c = QColor::fromRgba(color);
    // The 0 that colorAt() returns for an uncoloured character has red 0 and so yields -1. A blue
    // of 31 gives 21, the number of Comment. There is no upper limit here, so callers check the
    // result before they use it as an index.
    return c.red() == 1 && c.green() == 2 && c.blue() >= 10 ? c.blue() - 10 : -1;
}

} // namespace

// Two tables drive the test: samples of code, each highlighted once, and cases that name one
// character of a sample and the kind of text expected there. The probe theme makes the kind
// readable from the colour.
TEST(SyntaxHighlighting, KindsOfTextInSamplesOfEveryLanguage)
{
    // The numbers in the comments beside the code are line numbers within that sample, and the
    // cases refer to them. A sample's place in this array is its number in the cases, so new
    // samples belong at the end unless the cases are renumbered.
    const struct
    {
        const char* definition;
        const char* code;
    } samples[] = {
        {"C", "#include <stdio.h> // SPDX-License-Identifier: MIT\n"                       // 0
              "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"                                // 1
              "/** @brief Counts. \\param n the count */\n"                               // 2
              "static unsigned long count(int n) { return n * 0x1Fu + 1.5e3f + 'x'; }\n"  // 3
              "#if 0\n"                                                                    // 4
              "dead code\n"                                                                // 5
              "#endif\n"                                                                   // 6
              "printf(\"%d items\\n\", __builtin_expect(n, 0)); /* vim: set ts=4: */ int z;\n"  // 7
              "__attribute__((packed)) struct s; // FIXME later\n"},                       // 8
        {"ISO C++", "auto s = R\"x(a)\" b)x\"; [[nodiscard]] constexpr int f() noexcept;\n"  // 0
                    "std::vector<int> v{1'000}; co_return 42_km;\n"                              // 1
                    "auto r = R\"(one\n"                                                         // 2
                    "two)\"; signals\n"},                                                        // 3
        {"C++", "class A : public QObject { Q_OBJECT\n"                       // 0
                "signals: void changed(); // TODO\n"                           // 1
                "};\n"                                                         // 2
                "auto t = R\"--(x)\")--\"; qDebug() << __PRETTY_FUNCTION__;\n"},  // 3
        {"JavaScript", "// SPDX-FileCopyrightText: 2024 The authors\n"         // 0
                       "const re = /a[/]b+/gi; x = a / b / c;\n"                // 1
                       "/* -*- mode: js; tab-width: 4 -*- */ let y;\n"},        // 2
        {"JavaScript React (JSX)",
         "const el = <div className=\"box\" onClick={() => go(1)}>Hi {name} &amp; <b>bold</b><br /></div>;\n"  // 0
         "if (a < b) x = <>frag</>;\n"},                                                                       // 1
        {"TypeScript", "interface P { name: string; age?: number }\n"                               // 0
                       "@Component class C implements P { private x: Map<string, number> = new Map(); }\n"  // 1
                       "type T = Partial<P>; let v: Widget = f();\n"                              // 2
                       "function g({ a }: Props): void {}\n"},                                     // 3
        {"TypeScript React (TSX)", "const v: number = 1; const e = <Box size={v} />;\n"},
        {"QML", "import QtQuick 2.15 as Q\n"                    // 0
                "Item {\n"                                        // 1
                "    id: root\n"                                  // 2
                "    property int count: 0\n"                     // 3
                "    onClicked: { console.log(\"hi\"); }\n"      // 4
                "    Rectangle { color: \"red\" }\n"             // 5
                "}\n"},                                           // 6
        {"HTML", "<!DOCTYPE html>\n"                                                                // 0
                 "<!-- SPDX-License-Identifier: GPL-2.0-or-later WITH Classpath-exception-2.0 -->\n"  // 1
                 "<p class=\"x\" hidden data-n=3>Tom &amp; Jerry</p>\n"                           // 2
                 "<script type=\"module\">let n = 1; // note\n"                                    // 3
                 "</script>\n"                                                                     // 4
                 "<style>p { color: #ff0000 !important; }</style>\n"                               // 5
                 "<BR>\n"},                                                                        // 6
        {"CoffeeScript", "### SPDX-License-Identifier: MIT ###\n"        // 0
                         "square = (x) -> x * x # TODO tidy\n"            // 1
                         "greet = \"Hi #{@name}!\" unless no\n"         // 2
                         "re = /ab+c/i\n"},                               // 3
        {"Doxygen", "@brief Short. \\param[in] value the value\n"                         // 0
                    "@code int x; @endcode <b>bold</b> \\f$ x^2 \\f$ @see other\n"},     // 1
    };
    const struct
    {
        // Index into the array of samples, and equally into the highlighted documents built from
        // it below.
        int sample;
        // Line within the sample, counted from 0, which matches the block numbers of a
        // QTextDocument.
        int line;
        // Text to look for on the line; its first occurrence counts. A needle therefore carries as
        // much of its surroundings as it takes to be unique: " int z" has its leading space
        // because "int" alone would be found inside "printf".
        const char* needle;
        // Characters to go on from the start of the needle. It steps over context that is there
        // for the search, as in " int z" with 1, or reaches the end of a token: "0x1Fu" with 4
        // tests the suffix "u", which must be coloured with the number.
        int extra;
        // The kind expected at that single character. The same word can need different kinds on
        // one line: "Map<" after a colon is a data type, while "Map()" after new is a built-in.
        Theme::TextStyle style;
    } cases[] = {
        // C: preprocessor, documentation, keywords, numbers, strings, extensions, comments.
        {0, 0, "#include", 0, Theme::Preprocessor},
        {0, 0, "<stdio.h>", 1, Theme::Import},
        {0, 0, "// SPDX", 0, Theme::Comment},
        {0, 0, "SPDX-License-Identifier:", 0, Theme::Annotation},
        {0, 0, "MIT", 0, Theme::CommentVar},
        {0, 1, "MAX", 0, Theme::Preprocessor},
        {0, 2, "@brief", 0, Theme::Annotation},
        {0, 2, "\\param", 1, Theme::Annotation},
        {0, 2, " n ", 1, Theme::CommentVar},
        {0, 2, "count", 0, Theme::Documentation},
        {0, 3, "static", 0, Theme::Keyword},
        {0, 3, "unsigned", 0, Theme::DataType},
        {0, 3, "count(", 0, Theme::Function},
        {0, 3, "return", 0, Theme::ControlFlow},
        {0, 3, "0x1Fu", 4, Theme::BaseN},
        {0, 3, "1.5e3f", 5, Theme::Float},
        {0, 3, "'x'", 1, Theme::Char},
        {0, 5, "dead", 0, Theme::Comment},
        {0, 6, "#endif", 0, Theme::Preprocessor},
        {0, 7, "%d", 1, Theme::SpecialChar},
        {0, 7, "items", 0, Theme::String},
        {0, 7, "\\n", 1, Theme::SpecialChar},
        {0, 7, "__builtin_expect", 0, Theme::BuiltIn},
        {0, 7, "vim:", 0, Theme::Annotation},
        {0, 7, "ts=", 0, Theme::CommentVar},
        {0, 7, "=4", 1, Theme::SpecialString},
        {0, 7, " int z", 1, Theme::DataType},
        {0, 8, "__attribute__", 0, Theme::Extension},
        {0, 8, "packed", 0, Theme::Attribute},
        {0, 8, "struct", 0, Theme::Keyword},
        {0, 8, "FIXME", 0, Theme::Alert},
        {0, 8, "later", 0, Theme::Comment},
        // ISO C++: a raw string ends only at its own delimiter, on the next line too.
        {1, 0, "auto", 0, Theme::Keyword},
        {1, 0, "a)", 0, Theme::VerbatimString},
        {1, 0, " b)x", 1, Theme::VerbatimString},
        {1, 0, "nodiscard", 0, Theme::Attribute},
        {1, 0, "constexpr", 0, Theme::Keyword},
        {1, 0, "noexcept", 0, Theme::Keyword},
        {1, 1, "vector", 0, Theme::BuiltIn},
        {1, 1, "1'000", 2, Theme::DecVal},
        {1, 1, "co_return", 0, Theme::ControlFlow},
        {1, 1, "42_km", 3, Theme::DecVal},
        {1, 2, "one", 0, Theme::VerbatimString},
        {1, 3, "two", 0, Theme::VerbatimString},
        {1, 3, "signals", 0, Theme::Normal},
        // C++: the application framework's words on top of ISO C++.
        {2, 0, "class", 0, Theme::Keyword},
        {2, 0, "QObject", 0, Theme::BuiltIn},
        {2, 0, "Q_OBJECT", 0, Theme::Extension},
        {2, 1, "signals", 0, Theme::Extension},
        {2, 1, "void", 0, Theme::DataType},
        {2, 1, "TODO", 0, Theme::Alert},
        {2, 3, "x)\"", 2, Theme::VerbatimString},
        {2, 3, "qDebug", 0, Theme::Function},
        {2, 3, "__PRETTY_FUNCTION__", 0, Theme::Preprocessor},
        // JavaScript: file tags, regular expression literals beside divisions, mode lines.
        {3, 0, "SPDX-FileCopyrightText:", 0, Theme::Annotation},
        {3, 0, "2024", 0, Theme::Documentation},
        {3, 1, "/a[", 0, Theme::SpecialString},
        {3, 1, "gi;", 0, Theme::SpecialString},
        {3, 1, "/ b", 0, Theme::Operator},
        {3, 2, "-*-", 0, Theme::Annotation},
        {3, 2, "mode", 0, Theme::CommentVar},
        {3, 2, " js", 1, Theme::SpecialString},
        {3, 2, "tab-width", 0, Theme::CommentVar},
        {3, 2, "let", 0, Theme::Keyword},
        // JavaScript React: elements, attributes, expressions, references; a comparison is none.
        {4, 0, "div", 0, Theme::Keyword},
        {4, 0, "className", 0, Theme::Attribute},
        {4, 0, "\"box\"", 1, Theme::String},
        {4, 0, "{()", 0, Theme::SpecialChar},
        {4, 0, "go", 0, Theme::Function},
        {4, 0, "(1)", 1, Theme::DecVal},
        {4, 0, "Hi", 0, Theme::Normal},
        {4, 0, "&amp;", 1, Theme::SpecialChar},
        {4, 0, "<b>", 1, Theme::Keyword},
        {4, 0, "</div>", 2, Theme::Keyword},
        {4, 1, "if", 0, Theme::ControlFlow},
        {4, 1, "< b", 0, Theme::Operator},
        {4, 1, "<>", 0, Theme::Keyword},
        // TypeScript: declarations, types after colons, decorators, utility types.
        {5, 0, "interface", 0, Theme::Keyword},
        {5, 0, "string", 0, Theme::DataType},
        {5, 0, "number", 0, Theme::DataType},
        {5, 1, "@Component", 1, Theme::Attribute},
        {5, 1, "implements", 0, Theme::Keyword},
        {5, 1, "private", 0, Theme::Keyword},
        {5, 1, "Map<", 0, Theme::DataType},
        {5, 1, "Map()", 0, Theme::BuiltIn},
        {5, 2, "type", 0, Theme::Keyword},
        {5, 2, "Partial", 0, Theme::DataType},
        {5, 2, "Widget", 0, Theme::DataType},
        {5, 3, "Props", 0, Theme::DataType},
        // TypeScript React: both.
        {6, 0, "number", 0, Theme::DataType},
        {6, 0, "Box", 0, Theme::Keyword},
        {6, 0, "size", 0, Theme::Attribute},
        {6, 0, "/>", 0, Theme::Keyword},
        // QML: imports, object types, properties, handlers, JavaScript inside.
        {7, 0, "import", 0, Theme::Import},
        {7, 0, "QtQuick", 0, Theme::Import},
        {7, 0, "2.15", 1, Theme::DecVal},
        {7, 0, "as Q", 3, Theme::DataType},
        {7, 1, "Item", 0, Theme::DataType},
        {7, 2, "id", 0, Theme::Variable},
        {7, 3, "property", 0, Theme::Keyword},
        {7, 3, "int", 0, Theme::DataType},
        {7, 4, "onClicked", 0, Theme::Function},
        {7, 4, "\"hi\"", 1, Theme::String},
        {7, 5, "Rectangle", 0, Theme::DataType},
        {7, 5, "color", 0, Theme::Variable},
        // HTML: declarations, comments with a license expression, elements, scripts and styles.
        {8, 0, "DOCTYPE", 0, Theme::Preprocessor},
        {8, 1, "SPDX-License", 0, Theme::Annotation},
        {8, 1, "GPL-2.0-or-later", 9, Theme::CommentVar},
        {8, 1, "WITH", 0, Theme::Keyword},
        {8, 1, "Classpath", 0, Theme::CommentVar},
        {8, 1, "-->", 0, Theme::Comment},
        {8, 2, "<p", 1, Theme::Keyword},
        {8, 2, "class", 0, Theme::Others},
        {8, 2, "\"x\"", 1, Theme::String},
        {8, 2, "hidden", 0, Theme::Others},
        {8, 2, "=3", 1, Theme::String},
        {8, 2, "Tom", 0, Theme::Normal},
        {8, 2, "&amp;", 1, Theme::SpecialChar},
        {8, 3, "type", 0, Theme::Others},
        {8, 3, "let", 0, Theme::Keyword},
        {8, 3, "1;", 0, Theme::DecVal},
        {8, 3, "note", 0, Theme::Comment},
        {8, 4, "script", 0, Theme::Keyword},
        {8, 5, "p {", 0, Theme::Function},
        {8, 5, "color", 0, Theme::Variable},
        {8, 5, "#ff0000", 0, Theme::DecVal},
        {8, 5, "!important", 0, Theme::Keyword},
        {8, 6, "BR", 0, Theme::Keyword},
        // CoffeeScript: block comments, functions, interpolation, members, word constants.
        {9, 0, "SPDX", 0, Theme::Annotation},
        {9, 0, "MIT", 0, Theme::CommentVar},
        {9, 1, "square", 0, Theme::Function},
        {9, 1, "->", 0, Theme::Operator},
        {9, 1, "# TODO", 0, Theme::Comment},
        {9, 1, "TODO", 0, Theme::Alert},
        {9, 2, "Hi", 0, Theme::String},
        {9, 2, "#{", 0, Theme::SpecialChar},
        {9, 2, "@name", 0, Theme::Variable},
        {9, 2, "unless", 0, Theme::ControlFlow},
        {9, 2, " no", 1, Theme::Constant},
        {9, 3, "/ab", 0, Theme::SpecialString},
        // Doxygen: commands (a backslash one too), directions, parameters, code, formulas, tags.
        {10, 0, "@brief", 0, Theme::Annotation},
        {10, 0, "Short", 0, Theme::Documentation},
        {10, 0, "[in]", 1, Theme::Attribute},
        {10, 0, "value the", 0, Theme::CommentVar},
        {10, 1, " int x", 1, Theme::VerbatimString},
        {10, 1, "<b>", 0, Theme::Others},
        {10, 1, "x^2", 0, Theme::SpecialString},
        {10, 1, "other", 0, Theme::CommentVar},
    };
    const Theme theme = probeTheme();
    // Held through pointers because Highlighted cannot be moved when the vector grows.
    std::vector<std::unique_ptr<Highlighted>> highlighted;
    for (const auto& sample : samples) {
        const Definition definition = Repository::instance()->definitionForName(QString::fromUtf8(sample.definition));
        // Does not stop the test, so an entry is added for an invalid definition as well. That
        // keeps the index of each document equal to the index of its sample, on which the cases
        // depend.
        EXPECT_TRUE(definition.isValid()) << sample.definition;
        highlighted.push_back(std::make_unique<Highlighted>(QString::fromUtf8(sample.code), definition, theme));
    }
    for (const auto& c : cases) {
        // Many cases share the few checks below, so the trace names the language, the line and the
        // needle of the one that failed.
        SCOPED_TRACE(std::string(samples[c.sample].definition) + " line " + std::to_string(c.line) + ": " + c.needle);
        QTextDocument& document = highlighted.at(c.sample)->document;
        const QTextBlock block = document.findBlockByNumber(c.line);
        const qsizetype column = block.text().indexOf(QString::fromUtf8(c.needle));
        // indexOf() gives -1 for a needle that is not on the line. The test ends here, since the
        // position computed from -1 would point at a different character.
        ASSERT_GE(column, 0);
        // The start of the line, the column of the needle and the extra step add up to a position
        // in the document. In the TypeScript React sample, "number" starts at column 9 of the
        // first line, so position 9 is read.
        const int style = styleOfColor(colorAt(document, block.position() + int(column) + c.extra));
        // The range is checked before the name is looked up, because styleOfColor() may return -1
        // for a character without a colour of the probe theme.
        EXPECT_EQ(style, int(c.style)) << "found " << (style >= 0 && style <= Theme::Error ? STYLE_NAMES[style] : "none")
                                       << ", expected " << STYLE_NAMES[c.style];
    }
}

// Uses a real theme in place of the probe theme, so it follows the whole way from JavaScript code
// to the colours a user sees. Two kinds that share a colour in the theme look alike here.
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
    // Returns the colour of a character found by its line, the first occurrence of a needle and a
    // step from there.
    const auto at = [&](int line, const QString& needle, int extra = 0) {
        const QTextBlock block = h.document.findBlockByNumber(line);
        const qsizetype column = block.text().indexOf(needle);
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and so
        // cannot be used in a lambda that returns a colour.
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
        // The colour is compared directly with what the theme gives for the kind, so a character
        // with no colour at all, which reads as 0, fails as well.
        EXPECT_EQ(at(c.line, QString::fromUtf8(c.needle), c.extra), theme.textColor(c.style))
            << "line " << c.line << " style " << c.style;
    }
}

// Checks which lines open a region that stays open past their end, on which line that region
// closes, and that both answers follow an edit.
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
        // Whether the line begins a region that goes on to a later line.
        int line;
        bool starts;
        int end; // -1: none
    } cases[] = {{0, true, 5}, {1, true, 3}, {2, false, -1}, {3, true, 4}, {5, false, -1},
                 {6, false, -1}, {7, true, 8}, {9, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QTextBlock block = h.document.findBlockByNumber(c.line);
        EXPECT_EQ(h.highlighter.startsFoldingRegion(block), c.starts);
        // Called for lines that start nothing as well; an invalid block is the expected answer for
        // them, and also for the region that is never closed.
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

// Covers three kinds of reference between definitions: taking in the rules of another definition,
// going into one of its contexts, and a circle of includes that has to come to an end.
TEST(SyntaxDefinitions, IncludesAcrossDefinitionsEvenInACycle)
{
    // A repository of its own, so the made-up definitions do not turn up in the shared one that
    // other tests go through.
    Repository repository;
    // Parses a definition and registers it. Ping is loaded while Pong does not exist yet, so a
    // reference to another definition must not be an error at parsing; it has to be resolved later
    // by name.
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
    // Besides including Ping, the context Start of Pong includes itself, which is the shortest
    // possible cycle. The attribute "Q" exists in Pong and not in Ping, so a rule taken from Pong
    // must keep looking up its attributes in Pong.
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
    // Ping's own rule takes "p" and Pong's takes "q", while "x" matches nothing. The "[" is
    // coloured by Ping and enters Inner, where "ab" and "]" get Pong's string style. The "]" pops
    // back to Ping, so the last "p" is a keyword again.
    Highlighted h(QStringLiteral("pqx[ab]p"), ping, theme);
    const QRgb keyword = theme.textColor(Theme::Keyword);
    const QRgb string = theme.textColor(Theme::String);
    const QRgb normal = theme.textColor(Theme::Normal);
    // One colour for each character of the text, in order. If the pop did not return to Ping, the
    // final entry would be the string colour, as inside Inner.
    const QList<QRgb> expected = {keyword, string, normal, keyword, string, string, string, keyword};
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_EQ(colorAt(h.document, i), expected.at(i)) << "position " << i;
}

// Each broken definition must be refused, and its message must name the cause. The second half
// does the same for themes and for a folder that holds an unreadable definition.
TEST(SyntaxDefinitions, BadFilesAreRefusedWithAReason)
{
    const struct
    {
        // Each text has one thing wrong with it, so the reason can be told from the others. The
        // pattern "(%1" is dynamic and gets its capture later, but its unbalanced bracket must be
        // reported at loading all the same.
        const char* xml;
        // A part of the message, not all of it. For faults in a rule it includes the name of the
        // context, so the author of a definition can find the place; in "#pop!c" the context
        // reported as unknown is "c", without the pop before it.
        const char* reason;
    } cases[] = {
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\">", "line"},
        {"<language><highlighting><contexts><context name=\"a\"/></contexts></highlighting></language>", "no language name"},
        {"<language name=\"X\"><highlighting></highlighting></language>", "no context"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><RegExpr String=\"(\"/></context></contexts>"
         "</highlighting></language>",
         "invalid regular expression"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><RegExpr String=\"(%1\" dynamic=\"1\"/>"
         "</context></contexts></highlighting></language>",
         "invalid regular expression"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><DetectCharacter char=\"x\"/></context>"
         "</contexts></highlighting></language>",
         "context 'a': unknown rule 'DetectCharacter'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><DetectChar char=\"x\" context=\"b\"/>"
         "</context></contexts></highlighting></language>",
         "context 'a': unknown context 'b'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\" lineEndContext=\"#pop!c\"/></contexts>"
         "</highlighting></language>",
         "context 'a': unknown context 'c'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><IncludeRules context=\"d\"/></context>"
         "</contexts></highlighting></language>",
         "context 'a': unknown context 'd'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><keyword String=\"words\"/></context>"
         "</contexts></highlighting></language>",
         "context 'a': unknown keyword list 'words'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\" attribute=\"Text\"/></contexts>"
         "</highlighting></language>",
         "context 'a': unknown attribute 'Text'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\"><DetectChar char=\"x\" attribute=\"K\"/>"
         "</context></contexts><itemDatas><itemData name=\"T\" defStyleNum=\"dsNormal\"/></itemDatas></highlighting></language>",
         "context 'a': unknown attribute 'K'"},
        {"<language name=\"X\"><highlighting><contexts><context name=\"a\" attribute=\"T\"/></contexts>"
         "<itemDatas><itemData name=\"T\" defStyleNum=\"dsKeywords\"/></itemDatas></highlighting></language>",
         "attribute 'T': unknown default style 'dsKeywords'"},
    };
    for (const auto& c : cases) {
        // Declared anew for each case, so a message left from the case before cannot satisfy the
        // check.
        QString error;
        EXPECT_FALSE(Definition::fromXml(QByteArray(c.xml), QString(), &error).isValid()) << c.xml;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    QString error;
    // Well-formed JSON, but an array where a theme has to be an object.
    EXPECT_FALSE(Theme::fromJson("[1, 2]", QString(), &error).isValid());
    EXPECT_FALSE(Theme::fromJson("{\"metadata\": {}}", QString(), &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("no name")));
    // A folder with a broken file reports it and keeps the good ones.
    QTemporaryDir folder;
    // The definitions lie in a folder named "syntax" inside the one given to the repository, which
    // is why the path passed below is that of the parent.
    QDir(folder.path()).mkpath(QStringLiteral("syntax"));
    QFile bad(folder.filePath(QStringLiteral("syntax/bad.xml")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<language");
    // Closing writes out what is still buffered, and must come before the repository reads the
    // folder.
    bad.close();
    Repository repository({folder.path()});
    // Exactly one: the broken file is reported once, and the shipped definitions add no errors of
    // their own.
    EXPECT_EQ(repository.loadErrors().size(), 1);
    // The shipped definitions are present next to those of the folder, and a failure in the folder
    // does not take them away.
    EXPECT_TRUE(repository.definitionForName(QStringLiteral("JavaScript")).isValid());
}

// Passing means above all that highlighting returns: rules that change the context without
// consuming a character could otherwise keep the highlighter busy at one position for good.
TEST(SyntaxDefinitions, LoopingDefinitionsStillEnd)
{
    // A context whose look-ahead rule switches to itself, and a fall-through back and forth.
    QString error;
    // At an "x", context A looks ahead and goes to B without moving on. B has no rule for "x" and
    // falls through to A, which sees the same "x" again. The contexts at the line ends also lead
    // from A to B and back, which brings an empty line into the circle.
    const Definition loop = Definition::fromXml(R"(<language name="Loop"><highlighting><contexts>
        <context name="A" attribute="T" lineEndContext="B"><RegExpr String="x" lookAhead="true" context="B" /></context>
        <context name="B" attribute="T" lineEndContext="A" fallthroughContext="A"><RegExpr String="y" lookAhead="true" context="A" /></context>
        </contexts><itemDatas><itemData name="T" defStyleNum="dsNormal" /></itemDatas></highlighting></language>)",
                                                QString(), &error);
    ASSERT_TRUE(loop.isValid()) << error.toStdString();
    // Both letters occur in runs and in both orders, and the third line is empty, so the circle is
    // entered in the middle of a line and at a line's end.
    Highlighted h(QStringLiteral("xxyy\nyx\n\nxy"), loop, Repository::instance()->theme(QStringLiteral("Printing")));
    // The real test is that the constructor above came back. The count confirms that the text
    // still has its four lines, the empty one included.
    EXPECT_EQ(h.document.blockCount(), 4);
}

// Follows a captured text from the rule that took it, through a context that spans several lines,
// to the rules that use it, and then changes that text by an edit.
TEST(SyntaxDefinitions, DynamicContextsKeepTheCapturesOfTheirRegularExpression)
{
    // A here-document: "<<NAME" opens it, a line made of NAME alone closes it; the name is taken
    // literally (a dot in it is no wildcard), and the state crosses lines with the name.
    QString error;
    // The raw string has the delimiter "xml" because the pattern in it contains a bracket followed
    // by a quotation mark, which would end a plain raw string. The group in the first rule is what
    // "%1" stands for in the context Document, while the DetectChar with "1" compares with the
    // first character of that capture.
    const Definition heredoc = Definition::fromXml(R"xml(<language name="Heredoc"><highlighting><contexts>
        <context name="Start" attribute="Text" lineEndContext="#stay">
          <RegExpr String="&lt;&lt;([\w.]+)" attribute="Mark" context="Document" />
        </context>
        <context name="Document" attribute="Body" lineEndContext="#stay" dynamic="true">
          <RegExpr String="^%1$" attribute="Mark" context="#pop" dynamic="true" />
          <DetectChar char="1" attribute="Mark" dynamic="true" />
        </context></contexts>
        <itemDatas><itemData name="Text" defStyleNum="dsNormal" /><itemData name="Mark" defStyleNum="dsKeyword" />
          <itemData name="Body" defStyleNum="dsString" /></itemDatas></highlighting></language>)xml",
                                                   QString(), &error);
    ASSERT_TRUE(heredoc.isValid()) << error.toStdString();
    const Theme theme = probeTheme();
    Highlighted h(QStringLiteral("x <<E.D\nEXD\nE.D\nafter <<Q\nQQ\nQ\ntail"), heredoc, theme);
    const struct
    {
        int line;
        int column;
        Theme::TextStyle style;
    } cases[] = {
        {0, 0, Theme::Normal},   {0, 2, Theme::Keyword},
        {1, 0, Theme::Keyword},  // "E", the first character of the capture
        {1, 1, Theme::String},   // "EXD" does not close "E.D"
        {2, 1, Theme::Keyword},  {3, 0, Theme::Normal},
        {4, 0, Theme::Keyword},  {5, 0, Theme::Keyword},        {6, 0, Theme::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " column " << c.column);
        // The column is added to the start of its line, and the probe theme turns the colour found
        // there back into a kind of text.
        EXPECT_EQ(styleOfColor(colorAt(h.document, h.document.findBlockByNumber(c.line).position() + c.column)), int(c.style));
    }
    // An edit to the name on the opening line re-highlights the lines that follow: "E.D" no
    // longer closes the document.
    QTextCursor cursor(h.document.findBlockByNumber(0));
    // The cursor goes behind the name and not behind the line break, so the letter typed next
    // becomes part of the capture.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("X"));
    // The lines after the edited one are highlighted again on later turns of the event loop.
    const auto styleAt = [&](int line, int column) {
        return styleOfColor(colorAt(h.document, h.document.findBlockByNumber(line).position() + column));
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return styleAt(2, 1) == int(Theme::String) && styleAt(3, 0) == int(Theme::String); }, 3000));
    // Repeats the condition as separate checks, so that after a timeout the failure tells which
    // line was wrong and what kind it had.
    EXPECT_EQ(styleAt(2, 1), int(Theme::String));
    EXPECT_EQ(styleAt(3, 0), int(Theme::String));
}

TEST(SyntaxRepository, AFileNameGoesToTheHighestPriorityThenTheLongestPattern)
{
    // Empty-bodied definitions in a repository of their own, with extensions made up for the test,
    // keep the outcome a matter of pattern and priority.
    Repository repository;
    // Builds a definition with a single empty context, which is the least that is accepted, and
    // registers it. The lambda returns nothing, so the ASSERT in it is allowed; on failure it
    // leaves the lambda, not the test.
    const auto add = [&](const char* name, const char* extensions, int priority) {
        QString error;
        // The two texts are put in by one call to arg(), so a percent sign in one of them could
        // not be taken for a placeholder; the number follows for the third.
        const Definition definition = Definition::fromXml(
            QStringLiteral("<language name=\"%1\" extensions=\"%2\" priority=\"%3\"><highlighting><contexts>"
                           "<context name=\"a\"/></contexts></highlighting></language>")
                .arg(QLatin1String(name), QLatin1String(extensions))
                .arg(priority)
                .toUtf8(),
            QString(), &error);
        ASSERT_TRUE(definition.isValid()) << error.toStdString();
        repository.addDefinition(definition);
    };
    // The name "a.w" matches this definition alone, which makes it the plain case without any
    // contest.
    add("Plain", "*.w;*.p", 0);
    // The name "a.long.w" matches "*.w" as well. Both priorities are 0, so the length decides: 8
    // characters against 3.
    add("Long", "*.long.w", 0);
    // A complete tie with Plain for "a.p": the same pattern and the same priority. Plain is
    // expected to win; it was added earlier and also comes first by name.
    add("Zed", "*.p", 0);
    // Has a priority of 3 for both of its patterns. The name "a.hi" matches nothing else, so it
    // shows that the second pattern of a list counts too.
    add("High", "*.z;*.hi", 3);
    // The same pattern as in High with a lower priority, so "a.z" must go to High: 3 against 1,
    // with equal lengths.
    add("Low", "*.z", 1);
    const struct
    {
        const char* fileName;
        // Empty for "a.q", which no pattern matches; the definition returned for it has an empty
        // name.
        const char* definition;
    } cases[] = {{"a.w", "Plain"}, {"a.long.w", "Long"}, {"a.p", "Plain"}, {"a.z", "High"}, {"a.hi", "High"}, {"a.q", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(repository.definitionForFileName(QString::fromUtf8(c.fileName)).name(), QString::fromUtf8(c.definition))
            << c.fileName;
}

// No colours are compared here. What counts is that each definition gets through text it was not
// written for, after loading and after every edit, and that no line stays unhighlighted.
TEST(SyntaxHighlighting, EveryShippedDefinitionGetsThroughHostileText)
{
    // Unclosed strings, comments, raw strings, elements, interpolations and preprocessor blocks,
    // stray closers, control characters and a long line, typed into and cut from: every
    // definition highlights it all and leaves no line waiting.
    QString code = QStringLiteral(
        "\"open string \\\n'x\n`${ ${ `\n/* open comment\n/** @param\n R\"delim( raw\n#if 0\n#ifdef A\n"
        "<div a=\"{ <b> </ <>< {{{{ ]]]]\n<!-- -*- mode: -*- vim: ts=\n### SPDX-License-Identifier: (MIT AND\n"
        "\"#{ #{ \"\"\" ''' /// @code \\f$\n}}}} ))) */ --> ]] #endif #endif\n");
    // Adds a null character, a control character, a tab, letters outside ASCII and an emoji. The
    // emoji takes two units in a QString, so here the number of units and the number of visible
    // characters differ.
    code += QString(QChar(0)) + QStringLiteral("\x01\t\u00e9\u4e2d\U0001F600\n");
    // One line of 8000 characters, half slashes and half quotation marks. Both can start a
    // comment, a regular expression or a string in many languages, so rules are tried over and
    // over along it.
    code += QString(4000, QLatin1Char('/')) + QString(4000, QLatin1Char('"')) + QLatin1Char('\n');
    // Goes through everything in the shared repository, including definitions that are otherwise
    // reached through includes, such as the one for comments.
    for (const Definition& definition : Repository::instance()->definitions()) {
        SCOPED_TRACE(definition.name().toStdString());
        Highlighted h(code, definition, probeTheme());
        // Finishes the lines still waiting at once, without depending on how many turns of the
        // event loop the text would need.
        h.highlighter.highlightPending();
        EXPECT_FALSE(h.highlighter.hasPendingBlocks());
        QTextCursor cursor(&h.document);
        // The inserted text has no line break, so the number of lines stays the same while the
        // loop runs and every second line is edited.
        for (int line = 0; line < h.document.blockCount(); line += 2) {
            cursor.setPosition(h.document.findBlockByNumber(line).position());
            // Closes a comment and then opens a string and an element. At the start of a line this
            // can turn the state of all the lines below it around.
            cursor.insertText(QStringLiteral("*/\"<"));
            // A single turn between the edits, with no wait for the end, so the next edit may come
            // while lines from the previous one are still waiting.
            QCoreApplication::processEvents();
        }
        cursor.select(QTextCursor::Document);
        // Leaves a document with one empty line. Anything the highlighter still had to do for the
        // removed lines must be dropped or finished without harm.
        cursor.removeSelectedText();
        QCoreApplication::processEvents();
        h.highlighter.highlightPending();
        EXPECT_FALSE(h.highlighter.hasPendingBlocks());
    }
}

// Leaving out characters at which a pattern cannot start saves time, but a start that is
// overlooked would silently lose a match. The table goes through literals, sets, negated sets,
// optional parts, alternatives, groups, assertions and classes.
TEST(SyntaxDefinitions, RegularExpressionsMatchWhereverTheyCanStart)
{
    // The matcher skips a regular expression at characters that no match starts with; these
    // patterns start in every way it has to tell apart.
    const struct
    {
        // In "x?y" and "x{0,2}y" the first part may be missing, so a match can also start with
        // "y". In "a[|]b" the bar is an ordinary character in a set and must not be taken for an
        // alternative.
        const char* pattern;
        // Ignoring case widens the possible starts: "[a-c]z" must then be tried at a "B" too.
        bool insensitive;
        const char* text;
        // Whether the pattern matches at the very start of the text. The rows with false make sure
        // that a character outside the set, such as "d" for "[A-Ca-c_]", is not coloured by
        // mistake.
        bool matches;
    } cases[] = {
        {"@[a-z]+", false, "@brief", true},   {"@[a-z]+", false, "#brief", false},
        {"[@\\\\]x", false, "\\x", true},   {"[A-Ca-c_]y", false, "by", true},
        {"[A-Ca-c_]y", false, "dy", false},   {"[-+]1", false, "-1", true},
        {"[^a]b", false, "zb", true},         {"\\*/", false, "*/", true},
        {"x?y", false, "y", true},            {"x*y", false, "y", true},
        {"x{0,2}y", false, "y", true},        {"ab|cd", false, "cd", true},
        {"a(b|c)", false, "ac", true},        {"a[|]b", false, "a|b", true},
        {"abc", true, "ABC", true},           {"[a-c]z", true, "Bz", true},
        {"#\\s*if", false, "#  if", true},    {"(?<!x)q", false, "q", true},
        {"\\bword", false, "word", true},     {"[\\w]+", false, "w1", true},
        {"[\uff90-\ufffd]", false, "\ufffd", true}, {"[\uff90-\ufffd]", false, "a", false},
    };
    const Theme theme = probeTheme();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        QString error;
        // The pattern is escaped before it goes into the XML attribute: "(?<!x)q" contains a "<",
        // which would make the file malformed if it stood there as it is.
        const QString xml = QStringLiteral("<language name=\"R\"><highlighting><contexts><context name=\"a\" attribute=\"T\">"
                                           "<RegExpr String=\"%1\" insensitive=\"%2\" attribute=\"K\" /></context></contexts>"
                                           "<itemDatas><itemData name=\"T\" defStyleNum=\"dsNormal\" />"
                                           "<itemData name=\"K\" defStyleNum=\"dsKeyword\" /></itemDatas></highlighting></language>")
                                .arg(QString::fromUtf8(c.pattern).toHtmlEscaped(), c.insensitive ? "1" : "0");
        const Definition definition = Definition::fromXml(xml.toUtf8(), QString(), &error);
        ASSERT_TRUE(definition.isValid()) << error.toStdString();
        Highlighted h(QString::fromUtf8(c.text), definition, theme);
        // The first character is enough: it has the keyword colour if the rule matched there, and
        // otherwise the normal colour of the context. Both come from the probe theme, so a
        // character left without any colour fails as well.
        EXPECT_EQ(styleOfColor(colorAt(h.document, 0)), int(c.matches ? Theme::Keyword : Theme::Normal)) << c.text;
    }
}
