#pragma once

// The editor's syntax highlighting: syntax definitions read from XML (contexts on a stack, rules
// with look-ahead, includes across definitions, folding regions and indentation-based folding)
// and colour themes read from JSON, found by name in a repository of folders, and a
// QSyntaxHighlighter that applies them to a QTextDocument. GUI thread only.
#include <QColor>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

class QTimer;

namespace SyntaxHighlighting {

class Repository;
struct DefinitionData;
struct ThemeData;

// A colour theme: a style per kind of text and the colours of the editor around the text.
class Theme
{
public:
    enum TextStyle {
        Normal = 0, Keyword, Function, Variable, ControlFlow, Operator, BuiltIn, Extension, Preprocessor,
        Attribute, Char, SpecialChar, String, VerbatimString, SpecialString, Import, DataType, DecVal, BaseN,
        Float, Constant, Comment, Documentation, Annotation, CommentVar, RegionMarker, Information, Warning,
        Alert, Others, Error,
    };
    enum EditorColorRole {
        BackgroundColor = 0, TextSelection, CurrentLine, SearchHighlight, ReplaceHighlight, BracketMatching,
        TabMarker, SpellChecking, Indentation, IconBorder, CodeFolding, LineNumbers, CurrentLineNumber,
        WordWrapMarker, ModifiedLines, SavedLines, Separator, MarkBookmark, MarkBreakpointActive,
        MarkBreakpointReached, MarkBreakpointDisabled, MarkExecution, MarkWarning, MarkError, TemplateBackground,
        TemplatePlaceholder, TemplateFocusedPlaceholder, TemplateReadOnlyPlaceholder,
    };

    Theme();
    bool isValid() const;
    QString name() const;
    // The name in the user's language (the theme's own name when there is no translation).
    QString translatedName() const;
    QString filePath() const;

    // Colours of a kind of text; 0 (no colour) when the theme leaves it to the default.
    QRgb textColor(TextStyle style) const;
    QRgb selectedTextColor(TextStyle style) const;
    QRgb backgroundColor(TextStyle style) const;
    bool isBold(TextStyle style) const;
    bool isItalic(TextStyle style) const;
    bool isUnderline(TextStyle style) const;
    bool isStrikeThrough(TextStyle style) const;
    QRgb editorColor(EditorColorRole role) const;

    // A theme from its JSON text; an invalid theme and the reason when the text is not one.
    static Theme fromJson(const QByteArray& json, const QString& filePath, QString* error);
    // The style names of the JSON ("Normal", "Keyword"...), -1 for an unknown name.
    static int textStyleFromName(const QString& name);

    const ThemeData* data() const { return _d.get(); }

private:
    QSharedPointer<const ThemeData> _d;
};

// The highlighting of one kind of text. Copies share their data; an invalid definition
// highlights nothing.
class Definition
{
public:
    Definition();
    bool isValid() const;
    QString name() const;
    QString filePath() const;
    QStringList extensions() const;
    // Which definition a file name takes when the extensions of several match it (the highest).
    int priority() const;
    bool indentationBasedFoldingEnabled() const;
    QStringList foldingIgnoreList() const;
    // Names of the definitions it includes ("##Name" and "Context##Name").
    QStringList includedDefinitions() const;

    bool operator==(const Definition& other) const { return _d == other._d; }
    bool operator!=(const Definition& other) const { return _d != other._d; }

    // A definition from its XML text; invalid with the reason when the text is not one.
    static Definition fromXml(const QByteArray& xml, const QString& filePath, QString* error);

    DefinitionData* data() const { return _d.get(); }

private:
    friend class Repository;
    QSharedPointer<DefinitionData> _d;
};

// Definitions and themes of a list of folders ("syntax" and "themes" below each, or the add-on
// folders "syntax-addons" and "themes-addons"), found by name. Later folders override earlier ones
// by name. The framework's own folder (":/syntax") is always searched first.
class Repository
{
public:
    explicit Repository(const QStringList& searchPaths = QStringList());
    ~Repository();
    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;

    // The process-wide repository of the framework's resources.
    static Repository* instance();

    Definition definitionForName(const QString& name) const;
    // The definition whose extensions match the file name (of the highest priority, then of the
    // longest pattern, then the first by name), invalid when none does.
    Definition definitionForFileName(const QString& fileName) const;
    QList<Definition> definitions() const;
    Theme theme(const QString& name) const;
    QList<Theme> themes() const;
    // Problems met while loading (one text per file).
    QStringList loadErrors() const { return _errors; }

    void addDefinition(const Definition& definition);
    void addTheme(const Theme& theme);

private:
    void _load(const QString& folder);

    QHash<QString, Definition> _definitions;
    QHash<QString, Theme> _themes;
    QStringList _errors;
};

// Per-block state of the highlighting: the context stack at the end of the line and the folding
// regions met on the line.
struct FoldingMark
{
    int region;  // region id, the same for its begin and its end within a definition
    bool begin;
    int offset;
};

// Highlights a QTextDocument with a definition and a theme. The state of a line lives in the
// block's user data, never in its user state (which stays free for its users, folding for one):
// when the state at the end of a line changes, the following lines are highlighted again once
// control returns to the event loop. One change highlights at most BLOCKS_PER_CHANGE lines at
// once (a loaded or pasted script: the lines the view shows first); the rest waits and is
// highlighted in the background, in slices of a few milliseconds between the events of the
// event loop, so that a long script reaches the screen before it is all highlighted.
class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit SyntaxHighlighter(QTextDocument* document);
    ~SyntaxHighlighter() override;

    Definition definition() const { return _definition; }
    void setDefinition(const Definition& definition);
    Theme theme() const { return _theme; }
    void setTheme(const Theme& theme);

    // Whether the block opens a folding region that it does not close itself.
    bool startsFoldingRegion(const QTextBlock& block) const;
    // The block that closes the last region the block opens; invalid when none does.
    QTextBlock findFoldingRegionEnd(const QTextBlock& block) const;
    // The folding marks of a highlighted block.
    static QList<FoldingMark> foldingMarks(const QTextBlock& block);
    // The format given to the text style (with the theme), for painters outside the document.
    QTextCharFormat formatForStyle(Theme::TextStyle style) const;

    // Lines highlighted at once by one change; the following ones wait for the background pass.
    static constexpr int BLOCKS_PER_CHANGE = 200;
    // Whether lines still wait for their highlighting.
    bool hasPendingBlocks() const { return !_continueFrom.isNull(); }
    // Highlights every waiting line now (for operations that need the whole document's state).
    void highlightPending();

protected:
    void highlightBlock(const QString& text) override;
    // Whether the line just handed to highlightBlock was left to the background pass.
    bool lastBlockWaits() const { return _lastBlockWaits; }

private:
    void _scheduleContinuation(const QTextBlock& from, int delayMs = 0);
    // One slice of the background pass (everything when sliceMs is negative).
    void _continueHighlighting(int sliceMs);

    Definition _definition;
    Theme _theme;
    bool _lastBlockChanged = false;
    bool _lastBlockWaits = false;
    bool _inContinuation = false;
    // Lines highlighted since control last returned to the event loop.
    int _blocksInChange = 0;
    bool _changeOpen = false;
    // Lines wait (beyond the place the pass starts from); the pass goes on to the end.
    bool _waitingLines = false;
    // The first line to highlight again (follows the edits); null when none waits.
    QTextCursor _continueFrom;
    QTimer* _continuationTimer;
};

} // namespace SyntaxHighlighting
