/*
 * Reads syntax definitions from XML and colour themes from JSON, and highlights a QTextDocument
 * with them, line by line, on a stack of contexts. Parsing leaves references as names;
 * DefinitionData::resolve() turns them into pointers once, reaching other definitions through the
 * Repository, and rulesOf() expands included rules at first use. highlightBlock() starts from the
 * stack that the previous line stored in its BlockData, runs the rules and stores its own end
 * stack and folding marks. When that stack changes, or a change spans many lines, the lines after
 * it are left to _continueHighlighting(), which works in short timer slices.
 */
#include "ui/qwidgets/syntax/syntaxhighlighting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSet>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtDebug>

#include <memory>

namespace SyntaxHighlighting {

namespace {

// The position of a name is used as its Theme::TextStyle value and as the index into
// ThemeData::styles, so the order must be that of the enum.
const QStringList TEXT_STYLE_NAMES = {
    "Normal", "Keyword", "Function", "Variable", "ControlFlow", "Operator", "BuiltIn", "Extension",
    "Preprocessor", "Attribute", "Char", "SpecialChar", "String", "VerbatimString", "SpecialString", "Import",
    "DataType", "DecVal", "BaseN", "Float", "Constant", "Comment", "Documentation", "Annotation", "CommentVar",
    "RegionMarker", "Information", "Warning", "Alert", "Others", "Error",
};

// As above, the position is the Theme::EditorColorRole value and the index into
// ThemeData::editorColors.
const QStringList EDITOR_COLOR_NAMES = {
    "BackgroundColor", "TextSelection", "CurrentLine", "SearchHighlight", "ReplaceHighlight", "BracketMatching",
    "TabMarker", "SpellChecking", "IndentationLine", "IconBorder", "CodeFolding", "LineNumbers",
    "CurrentLineNumber", "WordWrapMarker", "ModifiedLines", "SavedLines", "Separator", "MarkBookmark",
    "MarkBreakpointActive", "MarkBreakpointReached", "MarkBreakpointDisabled", "MarkExecution", "MarkWarning",
    "MarkError", "TemplateBackground", "TemplatePlaceholder", "TemplateFocusedPlaceholder",
    "TemplateReadOnlyPlaceholder",
};

// What separates words for the word, keyword and number rules. Quotes, '_', '#', '$' and '@' are
// not in it, so they count as parts of words unless a definition adds them.
const QString DEFAULT_DELIMITERS = QStringLiteral(" \t.():!+,-<=>%&*/;?[]^{|}~\\");
// Switches of contexts that do not advance (look-ahead, fall-through, line ends) are cut after
// this many in a row, so that a definition that loops still ends.
constexpr int MAX_SWITCHES_WITHOUT_PROGRESS = 64;
// The context itself has depth 0; includes nested deeper than this are left out without a message.
constexpr int MAX_INCLUDE_DEPTH = 32;

// Region ids shared by every definition: "definition/region" -> id.
int regionId(const QString& definition, const QString& region)
{
    // Ids are given from 1 in the order of first use and stay for the whole process. The begin and
    // end mark of a region share the name and so the id, while regions of the same name in two
    // definitions stay apart.
    static QHash<QString, int> s_ids;
    const QString key = definition + QLatin1Char('/') + region;
    auto it = s_ids.constFind(key);
    if (it != s_ids.constEnd())
        return it.value();
    const int id = int(s_ids.size()) + 1;
    s_ids.insert(key, id);
    return id;
}

bool parseBool(const QString& text, bool fallback = false)
{
    // The fallback is for a missing or empty attribute only; a text other than "1" or "true", such
    // as "yes", is false even when the fallback is true.
    if (text.isEmpty())
        return fallback;
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

// --- Data ---------------------------------------------------------------------------------------

struct StyleData
{
    // 0 means not set for the three colours. Opaque black is 0xff000000, so it can still be told
    // from an unset colour.
    QRgb text = 0;
    QRgb selectedText = 0;
    QRgb background = 0;
    int bold = -1; // -1: not set
    int italic = -1;
    int underline = -1;
    int strikeThrough = -1;

    // Lays another style over this one; what the other leaves unset stays. A flag of 0 is set and
    // wins: bold 1 overridden with bold 0 gives 0, with bold -1 it stays 1.
    void overrideWith(const StyleData& other)
    {
        if (other.text)
            text = other.text;
        if (other.selectedText)
            selectedText = other.selectedText;
        if (other.background)
            background = other.background;
        if (other.bold >= 0)
            bold = other.bold;
        if (other.italic >= 0)
            italic = other.italic;
        if (other.underline >= 0)
            underline = other.underline;
        if (other.strikeThrough >= 0)
            strikeThrough = other.strikeThrough;
    }
};

struct ThemeData
{
    QString name;
    QString filePath;
    StyleData styles[Theme::Error + 1];
    QRgb editorColors[Theme::TemplateReadOnlyPlaceholder + 1] = {};
    QHash<QString, QHash<QString, StyleData>> customStyles; // definition -> item name -> style
};

struct ItemData
{
    QString name;
    // The theme's style that formatOfItem() starts from; the fields of style below are laid over
    // it.
    int defStyle = Theme::Normal;
    StyleData style;
    // Looks up the theme's custom styles. It names the definition that declares the item, so text
    // matched by included rules keeps the custom styles of their own definition.
    QString definitionName;
};

struct Context;

// What happens to the context stack after a match or at a line end: first the pops, then the push
// of target, if there is one. The names come from the XML; resolveSwitch() finds the target for
// them.
struct ContextSwitch
{
    int pops = 0;
    QString contextName;
    QString definitionName; // "Ctx##Def" or "##Def"
    bool crossDefinition = false;
    // Null before resolution, for a switch that only pops or stays, and for a name that could not
    // be found.
    Context* target = nullptr; // resolved
    bool isStay() const { return pops == 0 && !target; }
};

// IncludeRules is the one type that does not match text: resolveRules() puts the rules of the
// named context in its place.
enum class RuleType {
    DetectChar, Detect2Chars, AnyChar, StringDetect, WordDetect, RegExpr, Keyword, Int, Float, HlCOct, HlCHex,
    HlCStringChar, HlCChar, RangeDetect, LineContinue, DetectSpaces, DetectIdentifier, IncludeRules,
};

struct Rule
{
    RuleType type = RuleType::DetectChar;
    QString attributeName;
    const ItemData* attribute = nullptr;
    ContextSwitch contextSwitch;
    bool lookAhead = false;
    bool firstNonSpace = false;
    // Whether "%1".."%9" in the string (or a digit as char) stand for the texts that the regular
    // expression which pushed the current context captured.
    bool dynamic = false;
    // The offset in the line at which the rule may match; -1 for any.
    int column = -1;
    int beginRegion = -1;
    int endRegion = -1;
    QChar c;
    QChar c1;
    // Depends on the type: the text to find, the set of characters of AnyChar, the pattern of
    // RegExpr, or the list name of Keyword.
    QString string;
    bool insensitive = false;
    QRegularExpression regex;
    // The characters a match of the regular expression can start with (empty: any), tested before
    // the expression runs.
    QString regexFirst;
    QString listName;
    // Points into DefinitionData::lists, which must therefore not change once resolve() has set
    // it.
    const QSet<QString>* keywords = nullptr;
    int longestKeyword = 0;
    bool keywordsInsensitive = false;
    // IncludeRules
    QString includeContext;
    QString includeDefinition;
    bool includeAttrib = false;
    // The definition the rule was written in. Its delimiters apply and its includes are looked up
    // there, even when the rule runs inside a context of another definition.
    DefinitionData* owner = nullptr;
};

struct Context
{
    QString name;
    QString attributeName;
    const ItemData* attribute = nullptr;
    ContextSwitch lineEnd;
    ContextSwitch lineEmpty;
    bool hasLineEmpty = false;
    bool fallthrough = false;
    // Whether the context keeps the captures of the regular expression that pushed it.
    bool dynamic = false;
    ContextSwitch fallthroughContext;
    QList<Rule> rules;
    // The rules in the order they are tried, with the includes expanded. They point into the rules
    // of this and of included contexts, so those lists must not be modified after the first use.
    QList<const Rule*> resolvedRules;
    bool rulesResolved = false;
    DefinitionData* owner = nullptr;
};

struct DefinitionData
{
    QString name;
    QString filePath;
    QStringList extensions;
    bool indentationFolding = false;
    // Which definition a file name takes when several match it (the highest).
    int priority = 0;
    QStringList foldingIgnoreList;
    bool caseSensitive = true;
    QString delimiters = DEFAULT_DELIMITERS;
    std::vector<std::unique_ptr<Context>> contexts; // stable addresses
    // When two contexts share a name, this holds the first one; the other remains in contexts
    // only.
    QHash<QString, Context*> contextsByName;
    std::vector<std::unique_ptr<ItemData>> itemDatas;
    QHash<QString, const ItemData*> itemDatasByName;
    // The words as written in the file; lists below holds the final sets with the includes, in
    // lower case when the definition ignores case.
    QHash<QString, QStringList> rawLists;
    QHash<QString, QStringList> listIncludes;
    QHash<QString, QSet<QString>> lists;
    QHash<QString, int> longestWords;
    // Set by Repository::addDefinition() and not owned; while it is null, references are looked up
    // in the shared Repository::instance().
    const Repository* repository = nullptr;
    bool resolved = false;

    // The first context of the file is where highlighting starts, and what a reference of the form
    // "##Definition" means.
    Context* initialContext() const { return contexts.empty() ? nullptr : contexts.front().get(); }
    bool isDelimiter(QChar ch) const { return delimiters.contains(ch); }
    void resolve();
    void resolveSwitch(ContextSwitch& sw);
    void resolveRules(Context* context, QList<const Rule*>& out, QSet<const Context*>& visiting, int depth);
    DefinitionData* other(const QString& name);
};

// --- Theme --------------------------------------------------------------------------------------

Theme::Theme() = default;

bool Theme::isValid() const
{
    return _d != nullptr;
}

QString Theme::name() const
{
    return _d ? _d->name : QString();
}

QString Theme::translatedName() const
{
    // The name itself is the source text, so a theme without a translation shows its plain name.
    return _d ? QCoreApplication::translate("Theme", _d->name.toUtf8().constData()) : QString();
}

QString Theme::filePath() const
{
    return _d ? _d->filePath : QString();
}

QRgb Theme::textColor(TextStyle style) const
{
    // 0 stands both for an invalid theme and for a colour that the theme does not set.
    return _d ? _d->styles[style].text : 0;
}

QRgb Theme::selectedTextColor(TextStyle style) const
{
    return _d ? _d->styles[style].selectedText : 0;
}

QRgb Theme::backgroundColor(TextStyle style) const
{
    return _d ? _d->styles[style].background : 0;
}

bool Theme::isBold(TextStyle style) const
{
    // The flags have three states, so the test is for above zero: -1 (not set) must not count as
    // bold.
    return _d && _d->styles[style].bold > 0;
}

bool Theme::isItalic(TextStyle style) const
{
    return _d && _d->styles[style].italic > 0;
}

bool Theme::isUnderline(TextStyle style) const
{
    return _d && _d->styles[style].underline > 0;
}

bool Theme::isStrikeThrough(TextStyle style) const
{
    return _d && _d->styles[style].strikeThrough > 0;
}

QRgb Theme::editorColor(EditorColorRole role) const
{
    return _d ? _d->editorColors[role] : 0;
}

int Theme::textStyleFromName(const QString& name)
{
    // -1 for an unknown name. Theme::fromJson() skips such an entry, while Definition::fromXml()
    // rejects the file.
    return int(TEXT_STYLE_NAMES.indexOf(name));
}

namespace {

QRgb parseColor(const QJsonValue& value)
{
    // A missing or non-text value becomes an empty string, which is no valid colour, and ends as
    // 0, not set. Fully transparent black also has the value 0 and reads as not set.
    const QColor color(value.toString());
    return color.isValid() ? color.rgba() : 0;
}

StyleData parseStyle(const QJsonObject& object)
{
    StyleData style;
    style.text = parseColor(object.value(QStringLiteral("text-color")));
    style.selectedText = parseColor(object.value(QStringLiteral("selected-text-color")));
    style.background = parseColor(object.value(QStringLiteral("background-color")));
    // Keeps a missing flag (-1) apart from an explicit false (0), because only the latter can
    // switch off what a lower layer sets.
    const auto flag = [&object](const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isBool() ? int(value.toBool()) : -1;
    };
    style.bold = flag("bold");
    style.italic = flag("italic");
    style.underline = flag("underline");
    style.strikeThrough = flag("strike-through");
    return style;
}

} // namespace

Theme Theme::fromJson(const QByteArray& json, const QString& filePath, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return Theme();
    };
    // Also catches valid JSON whose root is an array.
    if (!document.isObject())
        return fail(QStringLiteral("not a JSON object: %1").arg(parseError.errorString()));
    const QJsonObject root = document.object();
    const QString name = root.value(QStringLiteral("metadata")).toObject().value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        return fail(QStringLiteral("the theme has no name (metadata.name)"));
    auto data = QSharedPointer<ThemeData>::create();
    data->name = name;
    data->filePath = filePath;
    const QJsonObject styles = root.value(QStringLiteral("text-styles")).toObject();
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        // Unknown style and colour names are passed over, so a theme with additional entries still
        // loads.
        const int style = textStyleFromName(it.key());
        if (style >= 0)
            data->styles[style] = parseStyle(it.value().toObject());
    }
    const QJsonObject colors = root.value(QStringLiteral("editor-colors")).toObject();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        const int role = int(EDITOR_COLOR_NAMES.indexOf(it.key()));
        if (role >= 0)
            data->editorColors[role] = parseColor(it.value());
    }
    const QJsonObject custom = root.value(QStringLiteral("custom-styles")).toObject();
    // Two levels: the outer key is the name of a definition, the inner one that of an attribute in
    // it. formatOfItem() looks them up in the same order.
    for (auto definition = custom.begin(); definition != custom.end(); ++definition) {
        const QJsonObject items = definition.value().toObject();
        for (auto item = items.begin(); item != items.end(); ++item)
            data->customStyles[definition.key()].insert(item.key(), parseStyle(item.value().toObject()));
    }
    Theme theme;
    theme._d = data;
    return theme;
}

// --- Definition reading -------------------------------------------------------------------------

Definition::Definition() = default;

bool Definition::isValid() const
{
    return _d != nullptr;
}

QString Definition::name() const
{
    return _d ? _d->name : QString();
}

QString Definition::filePath() const
{
    return _d ? _d->filePath : QString();
}

QStringList Definition::extensions() const
{
    return _d ? _d->extensions : QStringList();
}

int Definition::priority() const
{
    return _d ? _d->priority : 0;
}

bool Definition::indentationBasedFoldingEnabled() const
{
    return _d && _d->indentationFolding;
}

QStringList Definition::foldingIgnoreList() const
{
    return _d ? _d->foldingIgnoreList : QStringList();
}

QStringList Definition::includedDefinitions() const
{
    QStringList names;
    if (!_d)
        return names;
    // Direct references of the rules only, each name once and in the order of the file; the
    // definitions found are not followed further.
    for (const auto& context : _d->contexts) {
        for (const Rule& rule : context->rules) {
            if (rule.type == RuleType::IncludeRules && !rule.includeDefinition.isEmpty()
                && !names.contains(rule.includeDefinition))
                names.append(rule.includeDefinition);
            if (rule.contextSwitch.crossDefinition && !names.contains(rule.contextSwitch.definitionName))
                names.append(rule.contextSwitch.definitionName);
        }
    }
    return names;
}

namespace {

ContextSwitch parseSwitch(const QString& text)
{
    // "#pop#pop!Text##Other" gives two pops, the context "Text" and the definition "Other". "#pop"
    // alone has no context name, and "##Other" has an empty one that means the first context of
    // that definition. An empty text and "#stay" leave the default, which changes nothing.
    ContextSwitch sw;
    QString rest = text.trimmed();
    if (rest.isEmpty() || rest == QLatin1String("#stay"))
        return sw;
    while (rest.startsWith(QLatin1String("#pop"))) {
        ++sw.pops;
        rest = rest.mid(4);
    }
    if (rest.startsWith(QLatin1Char('!')))
        rest = rest.mid(1);
    const qsizetype hashes = rest.indexOf(QLatin1String("##"));
    if (hashes >= 0) {
        sw.contextName = rest.left(hashes);
        sw.definitionName = rest.mid(hashes + 2);
        sw.crossDefinition = true;
    } else {
        sw.contextName = rest;
    }
    return sw;
}

int defStyleFromName(const QString& name)
{
    // "dsKeyword" -> Keyword
    if (name.isEmpty())
        return Theme::Normal;
    // The prefix is optional; a name that is not in the list gives -1, which fromXml() reports as
    // an error.
    return Theme::textStyleFromName(name.startsWith(QLatin1String("ds")) ? name.mid(2) : name);
}

// The text with "%1".."%9" replaced by the captures (escaped for a regular expression when asked).
QString substituteCaptures(const QString& text, const QStringList& captures, bool forRegex)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1) >= QLatin1Char('1')
            && text.at(i + 1) <= QLatin1Char('9')) {
            // "%1" is the first entry of the list. A capture that does not exist counts as empty,
            // so its placeholder disappears: "</%1>" gives "</div>" for the capture "div" and
            // "</>" without one.
            const QString captured = captures.value(text.at(i + 1).digitValue() - 1);
            result += forRegex ? QRegularExpression::escape(captured) : captured;
            ++i;
        } else {
            // "%0", a '%' before another character and one at the end are copied unchanged.
            result += c;
        }
    }
    return result;
}

// The characters that every match of the pattern starts with, when it starts with one (plain or
// escaped) or a plain class of them ("[@\\]", "[A-Za-z_]") that no quantifier can make optional, and
// has no alternative at its top level; empty (any) otherwise, and for letters when case does not
// matter.
QString possibleFirstCharacters(const QString& pattern, bool insensitive)
{
    // The result filters out offsets before the expression runs, so a character missing from it
    // would suppress real matches. Whenever the start of the pattern is unclear, the function
    // therefore returns the empty string, which costs only speed.
    const QString special = QStringLiteral("^$.|?*+()[]{}");
    QString first;
    qsizetype next = 0;
    if (pattern.isEmpty()) {
        return QString();
    } else if (pattern.at(0) == QLatin1Char('\\')) {
        // A backslash before a letter or digit is a class, an assertion or a back reference (\d,
        // \b, \1), not one fixed character.
        if (pattern.size() < 2 || pattern.at(1).isLetterOrNumber())
            return QString();
        first = pattern.at(1);
        next = 2;
    } else if (pattern.at(0) == QLatin1Char('[')) {
        qsizetype i = 1;
        // A negated class allows nearly every character, so a list of them would not help.
        if (i < pattern.size() && pattern.at(i) == QLatin1Char('^'))
            return QString();
        for (; i < pattern.size() && pattern.at(i) != QLatin1Char(']'); ++i) {
            QChar c = pattern.at(i);
            if (c == QLatin1Char('\\')) {
                if (i + 1 >= pattern.size() || pattern.at(i + 1).isLetterOrNumber())
                    return QString(); // \w, \d, \s...
                c = pattern.at(++i);
            } else if (c == QLatin1Char('[')) {
                return QString(); // [:alpha:]
            }
            // A range is written out: "A-F" adds six characters. A '-' right before the closing
            // bracket is no range and is added as itself. Ranges spanning more than 128 code
            // points are not listed.
            if (i + 2 < pattern.size() && pattern.at(i + 1) == QLatin1Char('-') && pattern.at(i + 2) != QLatin1Char(']')) {
                const QChar last = pattern.at(i + 2);
                if (last == QLatin1Char('\\') || last < c || last.unicode() - c.unicode() > 128)
                    return QString();
                for (int u = c.unicode(); u <= int(last.unicode()); ++u)
                    first += QChar(char16_t(u));
                i += 2;
            } else {
                first += c;
            }
        }
        // The class is not closed, or its first character is ']', which ended the loop at once.
        if (i >= pattern.size() || first.isEmpty())
            return QString();
        next = i + 1;
    } else if (special.contains(pattern.at(0))) {
        return QString();
    } else {
        first = pattern.at(0);
        next = 1;
    }
    // After an optional first item a match can start with what follows: "a*b" also matches "b". A
    // '+' is no problem, since the item still comes at least once.
    if (next < pattern.size() && QStringLiteral("?*{").contains(pattern.at(next)))
        return QString();
    // The list holds one case only: "a" would hide a match that starts with "A".
    if (insensitive && std::any_of(first.cbegin(), first.cend(), [](QChar c) { return c.isLetter(); }))
        return QString();
    // Looks for an alternative outside all groups. "a|b" can start with "b", so nothing is
    // certain; in "a(b|c)" the bar is at depth 1 and the match still starts with "a".
    int depth = 0;
    bool inClass = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
        } else if (inClass) {
            inClass = c != QLatin1Char(']');
        } else if (c == QLatin1Char('[')) {
            inClass = true;
            // A ']' directly after the opening bracket is a member of the class and does not close
            // it.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char(']'))
                ++i;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('|') && depth == 0) {
            return QString();
        }
    }
    return first;
}

// The first reference of the definition to a context, keyword list or attribute of its own that it
// does not have; empty when every one exists.
QString checkReferences(const DefinitionData& data)
{
    // References to other definitions pass, because these may not have been read yet;
    // resolveSwitch() warns about them later. An empty context name belongs to a switch that only
    // pops or stays.
    const auto knownSwitch = [&data](const ContextSwitch& sw) {
        return sw.crossDefinition || sw.contextName.isEmpty() || data.contextsByName.contains(sw.contextName);
    };
    const auto knownAttribute = [&data](const QString& name) {
        return name.isEmpty() || data.itemDatasByName.contains(name);
    };
    for (const auto& context : data.contexts) {
        const QString where = QStringLiteral("context '%1': ").arg(context->name);
        if (!knownAttribute(context->attributeName))
            return where + QStringLiteral("unknown attribute '%1'").arg(context->attributeName);
        for (const ContextSwitch* sw : {&context->lineEnd, &context->lineEmpty, &context->fallthroughContext})
            if (!knownSwitch(*sw))
                return where + QStringLiteral("unknown context '%1'").arg(sw->contextName);
        for (const Rule& rule : context->rules) {
            if (!knownAttribute(rule.attributeName))
                return where + QStringLiteral("unknown attribute '%1'").arg(rule.attributeName);
            if (!knownSwitch(rule.contextSwitch))
                return where + QStringLiteral("unknown context '%1'").arg(rule.contextSwitch.contextName);
            if (rule.type == RuleType::IncludeRules && rule.includeDefinition.isEmpty()
                && !data.contextsByName.contains(rule.includeContext))
                return where + QStringLiteral("unknown context '%1'").arg(rule.includeContext);
            // A list counts as known even if it has includes and no words of its own.
            if (rule.type == RuleType::Keyword && !data.rawLists.contains(rule.listName)
                && !data.listIncludes.contains(rule.listName))
                return where + QStringLiteral("unknown keyword list '%1'").arg(rule.listName);
        }
    }
    return QString();
}

// Maps the XML element names to the types. An element inside a context that is not listed here
// makes fromXml() fail, so a new rule type needs an entry here as well as a case in matchRule().
const QHash<QString, RuleType>& ruleTypes()
{
    static const QHash<QString, RuleType> s_types = {
        {"DetectChar", RuleType::DetectChar},       {"Detect2Chars", RuleType::Detect2Chars},
        {"AnyChar", RuleType::AnyChar},             {"StringDetect", RuleType::StringDetect},
        {"WordDetect", RuleType::WordDetect},       {"RegExpr", RuleType::RegExpr},
        {"keyword", RuleType::Keyword},             {"Int", RuleType::Int},
        {"Float", RuleType::Float},                 {"HlCOct", RuleType::HlCOct},
        {"HlCHex", RuleType::HlCHex},               {"HlCStringChar", RuleType::HlCStringChar},
        {"HlCChar", RuleType::HlCChar},             {"RangeDetect", RuleType::RangeDetect},
        {"LineContinue", RuleType::LineContinue},   {"DetectSpaces", RuleType::DetectSpaces},
        {"DetectIdentifier", RuleType::DetectIdentifier}, {"IncludeRules", RuleType::IncludeRules},
    };
    return s_types;
}

} // namespace

Definition Definition::fromXml(const QByteArray& xml, const QString& filePath, QString* error)
{
    // Contexts and rules keep raw pointers to this object as their owner; it lives on the heap, so
    // handing it to the Definition at the end does not move it.
    auto data = QSharedPointer<DefinitionData>::create();
    data->filePath = filePath;
    QXmlStreamReader reader(xml);
    Context* context = nullptr;
    QString listName;
    bool inItemDatas = false;
    QString element;
    QStringList pendingEmptyLines;
    // A reader error takes precedence over the text, because it carries the line number; that is
    // why the call after the loop can pass an empty text.
    const auto fail = [error, &reader](const QString& text) {
        if (error)
            *error = reader.hasError() ? QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())
                                       : text;
        return Definition();
    };
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // context, listName and inItemDatas say which element the reader is in; the end tags reset
        // them, so that an item or rule is not attached to the element before it.
        if (token == QXmlStreamReader::EndElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("context"))
                context = nullptr;
            else if (name == QLatin1String("list"))
                listName.clear();
            else if (name == QLatin1String("itemDatas"))
                inItemDatas = false;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto attr = [&attributes](const char* key) { return attributes.value(QLatin1String(key)).toString(); };
        if (name == QLatin1String("language")) {
            data->name = attr("name");
            data->priority = attr("priority").toInt();
            for (const QString& pattern : attr("extensions").split(QLatin1Char(';'), Qt::SkipEmptyParts))
                data->extensions.append(pattern.trimmed());
        } else if (name == QLatin1String("list")) {
            listName = attr("name");
            // Registers the list before its first item, so that an empty list is still a known
            // one.
            data->rawLists.insert(listName, {});
        } else if (name == QLatin1String("item") && !listName.isEmpty()) {
            // Reads up to and including the end tag, so the loop does not see the end of the item.
            data->rawLists[listName].append(reader.readElementText().trimmed());
        } else if (name == QLatin1String("include") && !listName.isEmpty()) {
            data->listIncludes[listName].append(reader.readElementText().trimmed());
        } else if (name == QLatin1String("context")) {
            auto owned = std::make_unique<Context>();
            owned->name = attr("name");
            owned->attributeName = attr("attribute");
            owned->lineEnd = parseSwitch(attr("lineEndContext"));
            owned->hasLineEmpty = attributes.hasAttribute(QLatin1String("lineEmptyContext"));
            owned->lineEmpty = parseSwitch(attr("lineEmptyContext"));
            // "#stay" is treated as no fall-through, since it would change nothing on the stack.
            owned->fallthrough = attributes.hasAttribute(QLatin1String("fallthroughContext"))
                                 && attr("fallthroughContext") != QLatin1String("#stay");
            owned->fallthroughContext = parseSwitch(attr("fallthroughContext"));
            owned->dynamic = parseBool(attr("dynamic"));
            owned->owner = data.get();
            context = owned.get();
            // The first context of a name wins, so references do not depend on later duplicates.
            if (!data->contextsByName.contains(context->name))
                data->contextsByName.insert(context->name, context);
            data->contexts.push_back(std::move(owned));
        } else if (context && ruleTypes().contains(name)) {
            Rule rule;
            rule.type = ruleTypes().value(name);
            rule.owner = data.get();
            rule.attributeName = attr("attribute");
            rule.contextSwitch = parseSwitch(attr("context"));
            rule.lookAhead = parseBool(attr("lookAhead"));
            rule.firstNonSpace = parseBool(attr("firstNonSpace"));
            rule.dynamic = parseBool(attr("dynamic"));
            bool ok = false;
            const int column = attr("column").toInt(&ok);
            // A missing attribute fails to convert and becomes -1, any column, whereas an explicit
            // 0 limits the rule to the start of the line.
            rule.column = ok ? column : -1;
            if (!attr("beginRegion").isEmpty())
                rule.beginRegion = regionId(data->name, attr("beginRegion"));
            if (!attr("endRegion").isEmpty())
                rule.endRegion = regionId(data->name, attr("endRegion"));
            const QString character = attr("char");
            const QString character1 = attr("char1");
            rule.c = character.isEmpty() ? QChar() : character.at(0);
            rule.c1 = character1.isEmpty() ? QChar() : character1.at(0);
            rule.string = attr("String");
            rule.insensitive = parseBool(attr("insensitive"));
            // Without a "char" attribute the line continues with a backslash.
            if (rule.type == RuleType::LineContinue && rule.c.isNull())
                rule.c = QLatin1Char('\\');
            if (rule.type == RuleType::RegExpr && rule.dynamic) {
                // Checked once with empty captures; compiled again with the captured texts.
                if (!QRegularExpression(substituteCaptures(rule.string, {}, true)).isValid())
                    return fail(QStringLiteral("context '%1': invalid regular expression '%2'").arg(context->name, rule.string));
            } else if (rule.type == RuleType::RegExpr) {
                // With this option \w, \d and \b follow the Unicode properties instead of ASCII
                // only.
                QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
                if (rule.insensitive)
                    options |= QRegularExpression::CaseInsensitiveOption;
                // Swaps the quantifiers: "a+" becomes lazy and "a+?" greedy.
                if (parseBool(attr("minimal")))
                    options |= QRegularExpression::InvertedGreedinessOption;
                rule.regex = QRegularExpression(rule.string, options);
                if (!rule.regex.isValid())
                    return fail(QStringLiteral("context '%1': invalid regular expression '%2': %3")
                                    .arg(context->name, rule.string, rule.regex.errorString()));
                // Prepares the expression while loading rather than at its first match during
                // highlighting.
                rule.regex.optimize();
                rule.regexFirst = possibleFirstCharacters(rule.string, rule.insensitive);
            }
            // For this type the attribute "String" holds the name of the list, not a text to find.
            if (rule.type == RuleType::Keyword)
                rule.listName = rule.string;
            if (rule.type == RuleType::IncludeRules) {
                // Here the attribute "context" names the source of the rules and is no switch.
                // parseSwitch() has already read it as one above, so the switch is reset below;
                // otherwise the rule would count as pushing that context.
                const QString target = attr("context");
                const qsizetype hashes = target.indexOf(QLatin1String("##"));
                rule.includeContext = hashes >= 0 ? target.left(hashes) : target;
                rule.includeDefinition = hashes >= 0 ? target.mid(hashes + 2) : QString();
                rule.includeAttrib = parseBool(attr("includeAttrib"));
                rule.contextSwitch = ContextSwitch();
            }
            context->rules.append(rule);
        } else if (context) {
            return fail(QStringLiteral("context '%1': unknown rule '%2'").arg(context->name, name));
        } else if (name == QLatin1String("itemDatas")) {
            inItemDatas = true;
        } else if (name == QLatin1String("itemData") && inItemDatas) {
            auto item = std::make_unique<ItemData>();
            item->name = attr("name");
            item->defStyle = defStyleFromName(attr("defStyleNum"));
            // Has to be tested here, because defStyle is later used as an index into
            // ThemeData::styles.
            if (item->defStyle < 0)
                return fail(QStringLiteral("attribute '%1': unknown default style '%2'").arg(item->name, attr("defStyleNum")));
            item->definitionName = data->name;
            const QColor color(attr("color"));
            if (color.isValid())
                item->style.text = color.rgba();
            const QColor selected(attr("selColor"));
            if (selected.isValid())
                item->style.selectedText = selected.rgba();
            const QColor background(attr("backgroundColor"));
            if (background.isValid())
                item->style.background = background.rgba();
            for (const auto& [key, field] : {std::pair{"bold", &StyleData::bold}, std::pair{"italic", &StyleData::italic},
                                             std::pair{"underline", &StyleData::underline},
                                             std::pair{"strikeOut", &StyleData::strikeThrough}}) {
                // An attribute that is present sets the flag even when it is false: bold="0" turns
                // off the bold of the theme's default style.
                if (attributes.hasAttribute(QLatin1String(key)))
                    item->style.*field = int(parseBool(attr(key)));
            }
            // The address is taken before the move; moving the unique_ptr hands over ownership and
            // leaves the item where it is.
            data->itemDatasByName.insert(item->name, item.get());
            data->itemDatas.push_back(std::move(item));
        } else if (name == QLatin1String("keywords")) {
            if (attributes.hasAttribute(QLatin1String("casesensitive")))
                data->caseSensitive = parseBool(attr("casesensitive"), true);
            // Removals come before the additions, so a character named in both attributes ends up
            // as a delimiter.
            for (const QChar ch : attr("weakDeliminator"))
                data->delimiters.remove(ch);
            data->delimiters += attr("additionalDeliminator");
        } else if (name == QLatin1String("folding")) {
            data->indentationFolding = parseBool(attr("indentationsensitive"));
        } else if (name == QLatin1String("emptyLine")) {
            data->foldingIgnoreList.append(attr("regexpr"));
        }
    }
    // atEnd() is also true after a reader error, so a malformed file ends the loop just like a
    // complete one.
    if (reader.hasError())
        return fail(QString());
    if (data->name.isEmpty())
        return fail(QStringLiteral("no language name"));
    if (data->contexts.empty())
        return fail(QStringLiteral("no context"));
    // Only possible at the end: a context may refer to one that follows it, and the attributes may
    // be declared after the contexts that use them.
    if (const QString problem = checkReferences(*data); !problem.isEmpty())
        return fail(problem);
    Definition definition;
    definition._d = data;
    return definition;
}

// --- Resolution ---------------------------------------------------------------------------------

DefinitionData* DefinitionData::other(const QString& otherName)
{
    // An empty name and the definition's own name both mean this definition, which needs no lookup
    // and also works before it is in a repository.
    if (otherName.isEmpty() || otherName == name)
        return this;
    const Repository* repo = repository ? repository : Repository::instance();
    const Definition definition = repo->definitionForName(otherName);
    DefinitionData* data = definition.data();
    // The caller reads the lists and contexts of the other definition, so it is resolved first.
    // The returned pointer is held by the repository, not by the local Definition.
    if (data && !data->resolved)
        data->resolve();
    return data;
}

void DefinitionData::resolveSwitch(ContextSwitch& sw)
{
    // Only pops or stays, so there is nothing to push.
    if (sw.contextName.isEmpty() && !sw.crossDefinition) {
        sw.target = nullptr;
        return;
    }
    DefinitionData* owner = sw.crossDefinition ? other(sw.definitionName) : this;
    // The target stays null after the warning; the switch then performs its pops and pushes
    // nothing.
    if (!owner) {
        qWarning() << "Syntax definition" << name << "refers to an unknown definition" << sw.definitionName;
        return;
    }
    sw.target = sw.contextName.isEmpty() ? owner->initialContext() : owner->contextsByName.value(sw.contextName);
    if (!sw.target)
        qWarning() << "Syntax definition" << name << "refers to an unknown context" << sw.contextName;
}

void DefinitionData::resolve()
{
    if (resolved)
        return;
    // Set before the work: when two definitions refer to each other, the second finds the flag set
    // on its way back and does not start over.
    resolved = true;
    // Keyword lists, with their includes: a list of this definition ("name", one level) or the
    // resolved list of another one ("name##Definition"); a list may consist of includes only.
    QStringList listNames = rawLists.keys();
    for (auto it = listIncludes.constBegin(); it != listIncludes.constEnd(); ++it)
        if (!rawLists.contains(it.key()))
            listNames.append(it.key());
    for (const QString& listName : std::as_const(listNames)) {
        // The operator creates the entry, so a list without words still gets a set for the rules
        // to point to.
        QSet<QString>& set = lists[listName];
        QStringList words = rawLists.value(listName);
        for (const QString& included : listIncludes.value(listName)) {
            const qsizetype split = included.indexOf(QLatin1String("##"));
            if (split < 0) {
                words += rawLists.value(included);
                continue;
            }
            const DefinitionData* source = other(included.mid(split + 2));
            if (!source || source == this)
                continue;
            for (const QString& word : source->lists.value(included.left(split)))
                words.append(word);
        }
        int& longest = longestWords[listName];
        for (const QString& word : std::as_const(words)) {
            set.insert(caseSensitive ? word : word.toLower());
            // Keyword rules use this length to stop scanning a word that is too long for the list.
            longest = std::max(longest, int(word.size()));
        }
    }
    for (const auto& context : contexts) {
        context->attribute = itemDatasByName.value(context->attributeName);
        resolveSwitch(context->lineEnd);
        resolveSwitch(context->lineEmpty);
        resolveSwitch(context->fallthroughContext);
        for (Rule& rule : context->rules) {
            // A rule without an attribute of its own colours its match like the surrounding
            // context.
            rule.attribute = rule.attributeName.isEmpty() ? context->attribute
                                                          : itemDatasByName.value(rule.attributeName, context->attribute);
            if (rule.type != RuleType::IncludeRules)
                resolveSwitch(rule.contextSwitch);
            if (rule.type == RuleType::Keyword) {
                // All lists are complete at this point. Taking the address while lists were still
                // being added could leave it dangling, as a growing QHash moves its values.
                auto it = lists.constFind(rule.listName);
                rule.keywords = it == lists.constEnd() ? nullptr : &it.value();
                rule.longestKeyword = longestWords.value(rule.listName);
                rule.keywordsInsensitive = !caseSensitive || rule.insensitive;
            }
        }
    }
}

void DefinitionData::resolveRules(Context* context, QList<const Rule*>& out, QSet<const Context*>& visiting, int depth)
{
    // A context that includes itself, directly or through others (even across definitions), gets
    // each context's rules once.
    if (!context || visiting.contains(context) || depth > MAX_INCLUDE_DEPTH)
        return;
    // The entry is not removed afterwards, so a context reached by two paths adds its rules once,
    // at the first place.
    visiting.insert(context);
    for (const Rule& rule : context->rules) {
        if (rule.type != RuleType::IncludeRules) {
            out.append(&rule);
            continue;
        }
        // Looked up from the definition that wrote the rule, not from the one being highlighted;
        // an included context can thus include others by names of its own definition.
        DefinitionData* owner = rule.owner->other(rule.includeDefinition);
        if (!owner)
            continue;
        Context* included = rule.includeContext.isEmpty() ? owner->initialContext()
                                                          : owner->contextsByName.value(rule.includeContext);
        // The included rules go exactly where the include stands, and the order decides because
        // the first match wins: r1, an include of b1 and b2, then r2 gives r1, b1, b2, r2.
        if (included)
            owner->resolveRules(included, out, visiting, depth + 1);
    }
}

// --- Repository ---------------------------------------------------------------------------------

Repository::Repository(const QStringList& searchPaths)
{
    // The built-in folder comes first. Definitions and themes are stored by name, so those from
    // the search paths replace built-in ones of the same name.
    QStringList folders = {QStringLiteral(":/syntax")};
    folders += searchPaths;
    for (const QString& folder : std::as_const(folders))
        _load(folder);
}

Repository::~Repository() = default;

Repository* Repository::instance()
{
    // Created and loaded at the first call, which therefore bears the cost of reading all
    // definitions and themes.
    static Repository s_repository;
    return &s_repository;
}

void Repository::_load(const QString& folder)
{
    // The add-ons are read second and so replace definitions of the same name. For the built-in
    // folder the path becomes ":/syntax/syntax".
    for (const QString& sub : {QStringLiteral("syntax"), QStringLiteral("syntax-addons")}) {
        const QDir dir(folder + QLatin1Char('/') + sub);
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            QString error;
            const Definition definition = file.open(QIODevice::ReadOnly)
                                              ? Definition::fromXml(file.readAll(), info.filePath(), &error)
                                              : Definition();
            // A file that fails is recorded and the others still load. If it could not even be
            // opened, error is empty and the message comes from the file.
            if (definition.isValid())
                addDefinition(definition);
            else
                _errors.append(QStringLiteral("%1: %2").arg(info.filePath(), error.isEmpty() ? file.errorString() : error));
        }
    }
    for (const QString& sub : {QStringLiteral("themes"), QStringLiteral("themes-addons")}) {
        const QDir dir(folder + QLatin1Char('/') + sub);
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.theme"), QStringLiteral("*.json")},
                                                       QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            QString error;
            const Theme theme =
                file.open(QIODevice::ReadOnly) ? Theme::fromJson(file.readAll(), info.filePath(), &error) : Theme();
            if (theme.isValid())
                addTheme(theme);
            else
                _errors.append(QStringLiteral("%1: %2").arg(info.filePath(), error.isEmpty() ? file.errorString() : error));
        }
    }
}

void Repository::addDefinition(const Definition& definition)
{
    if (!definition.isValid())
        return;
    // Writes to the data behind the Definition. The pointer is used whenever references are
    // resolved, so the repository has to outlive that use.
    definition._d->repository = this;
    _definitions.insert(definition.name(), definition);
}

void Repository::addTheme(const Theme& theme)
{
    if (theme.isValid())
        _themes.insert(theme.name(), theme);
}

Definition Repository::definitionForName(const QString& name) const
{
    // An unknown name gives a default Definition, whose isValid() is false.
    return _definitions.value(name);
}

Definition Repository::definitionForFileName(const QString& fileName) const
{
    // Of the definitions whose patterns match, the one of the highest priority, then of the longest
    // pattern (the most particular), then the first by name: the same file always gets the same one.
    const QString base = QFileInfo(fileName).fileName();
    Definition best;
    qsizetype bestLength = -1;
    for (const Definition& definition : _definitions) {
        for (const QString& pattern : definition.extensions()) {
            const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern));
            if (!wildcard.match(base).hasMatch())
                continue;
            // At equal priority "CMakeLists.txt" matches both "*.txt" (5 characters) and a pattern
            // "CMakeLists.txt" (14), and the longer one wins. With the priorities 1 and 0 the
            // length would not matter.
            const bool better = !best.isValid() || definition.priority() > best.priority()
                                || (definition.priority() == best.priority()
                                    && (pattern.size() > bestLength
                                        || (pattern.size() == bestLength && definition.name() < best.name())));
            if (better) {
                best = definition;
                bestLength = pattern.size();
            }
        }
    }
    return best;
}

QList<Definition> Repository::definitions() const
{
    QList<Definition> list = _definitions.values();
    // Gives callers a fixed order that does not depend on how the container stores its entries.
    std::sort(list.begin(), list.end(), [](const Definition& a, const Definition& b) { return a.name() < b.name(); });
    return list;
}

Theme Repository::theme(const QString& name) const
{
    return _themes.value(name);
}

QList<Theme> Repository::themes() const
{
    QList<Theme> list = _themes.values();
    std::sort(list.begin(), list.end(), [](const Theme& a, const Theme& b) { return a.name() < b.name(); });
    return list;
}

// --- Matching -----------------------------------------------------------------------------------

namespace {

// A context on the stack, with the captures of the regular expression that pushed it (a dynamic
// context only).
struct StackEntry
{
    // Compared by address together with the captures: the same context with another captured end
    // marker is a different state, and the lines below must be highlighted again.
    Context* context = nullptr;
    QStringList captures;
    bool operator==(const StackEntry& other) const = default;
};
using ContextStack = QList<StackEntry>;

// What a line remembers: the stack at its end, from which the next line starts, and its folding
// marks. The document owns it once it is set as the block's user data.
class BlockData : public QTextBlockUserData
{
public:
    Definition definition; // keeps the contexts of the stack alive
    ContextStack stack;
    QList<FoldingMark> marks;
    bool pending = false; // waits for the background pass
};

bool isOctal(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

bool isHex(QChar c)
{
    return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// Length of an escape sequence at offset ("\n", "\x1f", "\012"...), 0 when there is none.
int escapeLength(const QString& text, int offset)
{
    const int length = int(text.size());
    if (offset + 1 >= length || text.at(offset) != QLatin1Char('\\'))
        return 0;
    const QChar c = text.at(offset + 1);
    if (QStringLiteral("abefnrtv\"'?\\").contains(c))
        return 2;
    if (c == QLatin1Char('x')) {
        // At most two hex digits: "\x1f" has the length 4, and "\x" without a digit is no escape.
        int end = offset + 2;
        while (end < length && end < offset + 4 && isHex(text.at(end)))
            ++end;
        return end > offset + 2 ? end - offset : 0;
    }
    if (isOctal(c)) {
        // At most three octal digits: in "\0123" the escape is the first four characters and the
        // "3" stays outside.
        int end = offset + 1;
        while (end < length && end < offset + 4 && isOctal(text.at(end)))
            ++end;
        return end - offset;
    }
    return 0;
}

// The regular expression of a dynamic rule for the captures (compiled once per text).
const QRegularExpression& dynamicRegex(const Rule& rule, const QStringList& captures)
{
    // The returned reference points into this table, so it holds only until the next call, which
    // may insert or clear.
    static QHash<QString, QRegularExpression> s_compiled;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (rule.insensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    const QString pattern = substituteCaptures(rule.string, captures, true);
    // The options are part of the key, because the same pattern can occur with and without regard
    // to case.
    const QString key = QString::number(int(options)) + QLatin1Char(':') + pattern;
    auto it = s_compiled.constFind(key);
    if (it == s_compiled.constEnd()) {
        // Captured texts come from the document and can vary without end, so the table is emptied
        // once it has more than 512 entries.
        if (s_compiled.size() > 512)
            s_compiled.clear();
        it = s_compiled.insert(key, QRegularExpression(pattern, options));
    }
    return it.value();
}

// The end of the rule's match at offset, or offset when it does not match. A regular expression's
// captures go to `captured` (for a dynamic context that it pushes); a dynamic rule reads those of
// the current context from `captures`.
int matchRule(const Rule& rule, const DefinitionData& definition, const QString& text, int offset,
              const QStringList& captures = {}, QStringList* captured = nullptr)
{
    // offset must be less than the length of the text, since most cases read the character there
    // at once; the loop in highlightBlock() ensures it.
    const int length = int(text.size());
    const auto atWordStart = [&] { return offset == 0 || definition.isDelimiter(text.at(offset - 1)); };
    const auto atWordEnd = [&](int end) { return end >= length || definition.isDelimiter(text.at(end)); };
    switch (rule.type) {
    case RuleType::DetectChar: {
        QChar c = rule.c;
        // A digit from 1 to 9 stands for the first character of that capture; with the captures
        // [")"] the char "1" matches a closing parenthesis. An empty capture matches nothing.
        if (rule.dynamic && c.isDigit() && c != QLatin1Char('0')) {
            const QString capture = captures.value(c.digitValue() - 1);
            if (capture.isEmpty())
                return offset;
            c = capture.at(0);
        }
        return text.at(offset) == c ? offset + 1 : offset;
    }
    case RuleType::Detect2Chars:
        return offset + 1 < length && text.at(offset) == rule.c && text.at(offset + 1) == rule.c1 ? offset + 2 : offset;
    case RuleType::AnyChar:
        return rule.string.contains(text.at(offset)) ? offset + 1 : offset;
    case RuleType::StringDetect: {
        // The captures are inserted unescaped, since the result is compared as plain text.
        const QString string = rule.dynamic ? substituteCaptures(rule.string, captures, false) : rule.string;
        if (string.isEmpty())
            return offset;
        return QStringView(text).mid(offset).startsWith(string, rule.insensitive ? Qt::CaseInsensitive
                                                                                 : Qt::CaseSensitive)
                   ? offset + int(string.size())
                   : offset;
    }
    case RuleType::WordDetect: {
        if (rule.string.isEmpty() || !atWordStart())
            return offset;
        const int end = offset + int(rule.string.size());
        if (!QStringView(text).mid(offset).startsWith(rule.string,
                                                      rule.insensitive ? Qt::CaseInsensitive : Qt::CaseSensitive))
            return offset;
        return atWordEnd(end) ? end : offset;
    }
    case RuleType::RegExpr: {
        // Skips the costly match for most offsets. The set is empty for dynamic rules, which are
        // thus always tried.
        if (!rule.regexFirst.isEmpty() && !rule.regexFirst.contains(text.at(offset)))
            return offset;
        const QRegularExpression& regex = rule.dynamic ? dynamicRegex(rule, captures) : rule.regex;
        if (!regex.isValid())
            return offset;
        // The whole line is passed with an offset instead of its remainder, so that look-behind
        // and \b can see what comes before. The anchor option keeps the expression from searching
        // further along the line.
        const QRegularExpressionMatch match =
            regex.match(text, offset, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return offset;
        if (captured) {
            captured->clear();
            // Nine are enough, as the placeholders go from %1 to %9.
            for (int i = 1; i <= std::min(9, int(match.lastCapturedIndex())); ++i)
                captured->append(match.captured(i));
        }
        // An expression that matches without consuming a character returns offset, which the
        // caller takes for no match.
        return int(match.capturedEnd());
    }
    case RuleType::Keyword: {
        // A word can start after a delimiter but not on one.
        if (!rule.keywords || !atWordStart() || definition.isDelimiter(text.at(offset)))
            return offset;
        // A run of characters longer than every word of the list is none of them.
        int end = offset;
        // One character more than the longest word is enough to see that a run is too long: if
        // that word has 8 characters, a run of 200 is left after 9.
        const int limit = std::min(length, offset + rule.longestKeyword + 1);
        while (end < limit && !definition.isDelimiter(text.at(end)))
            ++end;
        if (end - offset > rule.longestKeyword)
            return offset;
        const QString word = text.mid(offset, end - offset);
        return rule.keywords->contains(rule.keywordsInsensitive ? word.toLower() : word) ? end : offset;
    }
    case RuleType::Int: {
        // Only the start is tested, not the end: "12ab" gives "12", while the "1" in "a1" is
        // refused.
        if (!atWordStart())
            return offset;
        int end = offset;
        while (end < length && text.at(end).isDigit())
            ++end;
        return end > offset ? end : offset;
    }
    case RuleType::Float: {
        if (!atWordStart())
            return offset;
        int end = offset;
        int digits = 0;
        while (end < length && text.at(end).isDigit()) {
            ++end;
            ++digits;
        }
        bool point = false;
        if (end < length && text.at(end) == QLatin1Char('.')) {
            point = true;
            ++end;
            while (end < length && text.at(end).isDigit()) {
                ++end;
                ++digits;
            }
        }
        // A point alone is no number. Digits on either side suffice, so "1." and ".5" both match.
        if (digits == 0)
            return offset;
        bool exponent = false;
        if (end < length && text.at(end).toLower() == QLatin1Char('e')) {
            int e = end + 1;
            if (e < length && (text.at(e) == QLatin1Char('+') || text.at(e) == QLatin1Char('-')))
                ++e;
            const int first = e;
            while (e < length && text.at(e).isDigit())
                ++e;
            // The exponent counts only with digits: "1.5e+" ends after "1.5", and "2e" has neither
            // a point nor an exponent and is left to the Int rule.
            if (e > first) {
                end = e;
                exponent = true;
            }
        }
        return point || exponent ? end : offset;
    }
    case RuleType::HlCOct: {
        if (!atWordStart() || text.at(offset) != QLatin1Char('0'))
            return offset;
        int end = offset + 1;
        while (end < length && isOctal(text.at(end)))
            ++end;
        // A lone "0" is not octal, nor is "08"; in "0178" the match ends after "017".
        return end > offset + 1 ? end : offset;
    }
    case RuleType::HlCHex: {
        // At least one character must follow "0x"; the end of the case then checks that it is a
        // hex digit.
        if (!atWordStart() || offset + 2 >= length || text.at(offset) != QLatin1Char('0')
            || text.at(offset + 1).toLower() != QLatin1Char('x'))
            return offset;
        int end = offset + 2;
        while (end < length && isHex(text.at(end)))
            ++end;
        return end > offset + 2 ? end : offset;
    }
    case RuleType::HlCStringChar:
        return offset + escapeLength(text, offset);
    case RuleType::HlCChar: {
        if (text.at(offset) != QLatin1Char('\'') || offset + 2 >= length)
            return offset;
        const int escape = escapeLength(text, offset + 1);
        // The position of the closing quote: offset + 2 for 'a', offset + 3 for '\n'. Two quotes
        // in a row are refused below, since there is no character between them.
        const int close = offset + 1 + (escape > 0 ? escape : 1);
        return close < length && text.at(close) == QLatin1Char('\'') && text.at(offset + 1) != QLatin1Char('\'')
                   ? close + 1
                   : offset;
    }
    case RuleType::RangeDetect: {
        if (text.at(offset) != rule.c)
            return offset;
        // Searches this line only; a range that is not closed here does not match at all.
        const qsizetype close = text.indexOf(rule.c1, offset + 1);
        return close < 0 ? offset : int(close) + 1;
    }
    case RuleType::LineContinue:
        // Matches as the last character of the line. highlightBlock() then skips the line-end
        // switches, so the context carries on in the next line.
        return offset == length - 1 && text.at(offset) == rule.c ? offset + 1 : offset;
    case RuleType::DetectSpaces: {
        int end = offset;
        while (end < length && text.at(end).isSpace())
            ++end;
        return end;
    }
    case RuleType::DetectIdentifier: {
        if (!isIdentifierStart(text.at(offset)))
            return offset;
        int end = offset + 1;
        while (end < length && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
            ++end;
        return end;
    }
    case RuleType::IncludeRules:
        return offset;
    }
    return offset;
}

// Applies a switch to the stack (the first context stays); a dynamic context pushed keeps the
// captures.
void applySwitch(ContextStack& stack, const ContextSwitch& sw, const QStringList& captures = {})
{
    // Pops come before the push, and the bottom entry stays however many pops are asked for, so
    // the stack never becomes empty.
    for (int i = 0; i < sw.pops && stack.size() > 1; ++i)
        stack.removeLast();
    // For other contexts the captures are dropped. Kept, they would make equal stacks compare as
    // different and force the following lines to be highlighted again.
    if (sw.target)
        stack.append(StackEntry{sw.target, sw.target->dynamic ? captures : QStringList()});
    // A definition that pushes without end must not grow the stack without bound.
    if (stack.size() > 256)
        stack.remove(1, stack.size() - 256);
}

const QList<const Rule*>& rulesOf(Context* context)
{
    // Expanded once and kept for the life of the context; this happens at first use, so contexts
    // that are never entered cost nothing.
    if (!context->rulesResolved) {
        context->rulesResolved = true;
        QSet<const Context*> visiting;
        context->owner->resolveRules(context, context->resolvedRules, visiting, 0);
    }
    return context->resolvedRules;
}

} // namespace

namespace {
// The background pass of the highlighting takes at most this long between two returns to the
// event loop.
constexpr int CONTINUATION_SLICE_MS = 4;
// The lines a long change left waiting start after this delay, so that the lines highlighted at
// once reach the screen first.
constexpr int WAITING_LINES_DELAY_MS = 40;
} // namespace

// --- SyntaxHighlighter --------------------------------------------------------------------------

SyntaxHighlighter::SyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
    , _continuationTimer(new QTimer(this))
{
    // Each slice starts the timer again if lines are left, so it must not repeat by itself.
    _continuationTimer->setSingleShot(true);
    _continuationTimer->setInterval(0);
    connect(_continuationTimer, &QTimer::timeout, this, [this] { _continueHighlighting(CONTINUATION_SLICE_MS); });
}

SyntaxHighlighter::~SyntaxHighlighter() = default;

void SyntaxHighlighter::setDefinition(const Definition& definition)
{
    // Avoids highlighting the whole document again for the same definition.
    if (definition == _definition)
        return;
    _definition = definition;
    // highlightBlock() reads the resolved attributes and targets, so this has to come before
    // rehighlight().
    if (_definition.data())
        _definition.data()->resolve();
    rehighlight();
}

void SyntaxHighlighter::setTheme(const Theme& theme)
{
    _theme = theme;
    // The formats are stored in the lines themselves and do not follow the theme until they are
    // computed again.
    rehighlight();
}

QTextCharFormat SyntaxHighlighter::formatForStyle(Theme::TextStyle style) const
{
    QTextCharFormat format;
    const ThemeData* theme = _theme.data();
    if (!theme)
        return format;
    // The theme's plain style, without the settings of any definition; properties that the theme
    // leaves unset are not put into the format.
    const StyleData& data = theme->styles[style];
    if (data.text)
        format.setForeground(QColor::fromRgba(data.text));
    if (data.background)
        format.setBackground(QColor::fromRgba(data.background));
    if (data.bold > 0)
        format.setFontWeight(QFont::Bold);
    if (data.italic > 0)
        format.setFontItalic(true);
    if (data.underline > 0)
        format.setFontUnderline(true);
    if (data.strikeThrough > 0)
        format.setFontStrikeOut(true);
    return format;
}

namespace {

QTextCharFormat formatOfItem(const ItemData* item, const ThemeData* theme)
{
    QTextCharFormat format;
    if (!item)
        return format;
    // Three layers, each overriding the one before: the theme's default style, the definition's
    // own settings for the item, and the theme's custom style for it.
    StyleData style;
    if (theme)
        style = theme->styles[item->defStyle];
    style.overrideWith(item->style);
    if (theme) {
        auto definition = theme->customStyles.constFind(item->definitionName);
        if (definition != theme->customStyles.constEnd()) {
            auto custom = definition->constFind(item->name);
            if (custom != definition->constEnd())
                style.overrideWith(custom.value());
        }
    }
    if (style.text)
        format.setForeground(QColor::fromRgba(style.text));
    if (style.background)
        format.setBackground(QColor::fromRgba(style.background));
    // Unlike in formatForStyle(), a flag of 0 is written too, as an explicit normal weight. A
    // default style with bold 1 and an item with bold 0 gives QFont::Normal.
    if (style.bold >= 0)
        format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    if (style.italic >= 0)
        format.setFontItalic(style.italic > 0);
    if (style.underline >= 0)
        format.setFontUnderline(style.underline > 0);
    if (style.strikeThrough >= 0)
        format.setFontStrikeOut(style.strikeThrough > 0);
    return format;
}

} // namespace

void SyntaxHighlighter::highlightBlock(const QString& text)
{
    DefinitionData* definition = _definition.data();
    if (!definition || !definition->initialContext())
        return;
    _lastBlockWaits = false;
    if (!_inContinuation) {
        // A change that reaches many lines (a loaded script) highlights the first ones now and
        // leaves the others to the background pass.
        if (!_changeOpen) {
            _changeOpen = true;
            _blocksInChange = 0;
            // Queued, so it runs at the next return to the event loop: all lines highlighted until
            // then count as one change and share one limit.
            QMetaObject::invokeMethod(this, [this] { _changeOpen = false; }, Qt::QueuedConnection);
        }
        if (++_blocksInChange > BLOCKS_PER_CHANGE) {
            // The cast yields null for a line without data as well as for user data of another
            // kind.
            auto* waiting = dynamic_cast<BlockData*>(currentBlockUserData());
            if (!waiting) {
                waiting = new BlockData;
                setCurrentBlockUserData(waiting);
            }
            // The line keeps the stack and marks it had; the flag tells the background pass that
            // they are out of date.
            waiting->pending = true;
            _waitingLines = true;
            _lastBlockWaits = true;
            _scheduleContinuation(currentBlock(), WAITING_LINES_DELAY_MS);
            return;
        }
    }
    ContextStack stack;
    const QTextBlock previous = currentBlock().previous();
    // The previous line's end state is used only if it came from the same definition; contexts of
    // another one would mix two languages.
    if (auto* previousData = dynamic_cast<BlockData*>(previous.userData());
        previousData && previous.isValid() && previousData->definition == _definition)
        stack = previousData->stack;
    // For the first line of the document, and after a line that has no usable state.
    if (stack.isEmpty())
        stack.append(StackEntry{definition->initialContext(), {}});
    auto* data = dynamic_cast<BlockData*>(currentBlockUserData());
    const bool hadData = data != nullptr;
    if (!data) {
        data = new BlockData;
        setCurrentBlockUserData(data);
    }
    // A copy of the old end state, needed after the line has been processed to tell whether the
    // next line is affected.
    const ContextStack previousEndStack = data->stack;
    data->marks.clear();

    // Items recur within a line, so each format is put together once per line.
    QHash<const ItemData*, QTextCharFormat> formats;
    const ThemeData* theme = _theme.data();
    const auto apply = [&](int start, int count, const ItemData* item) {
        if (count <= 0 || !item)
            return;
        auto it = formats.constFind(item);
        if (it == formats.constEnd())
            it = formats.insert(item, formatOfItem(item, theme));
        setFormat(start, count, it.value());
    };

    const int length = int(text.size());
    int firstNonSpace = 0;
    while (firstNonSpace < length && text.at(firstNonSpace).isSpace())
        ++firstNonSpace;
    // The main loop does not run for an empty line; its own switch is applied here, and the
    // line-end switches below still follow.
    if (length == 0) {
        Context* top = stack.last().context;
        if (top->hasLineEmpty)
            applySwitch(stack, top->lineEmpty);
    }
    int offset = 0;
    int stalled = 0;
    bool lineContinues = false;
    while (offset < length) {
        Context* context = stack.last().context;
        // A copy, because a switch can remove the entry it belongs to.
        const QStringList captures = stack.last().captures;
        QStringList captured;
        bool matched = false;
        for (const Rule* rule : rulesOf(context)) {
            if (rule->column >= 0 && rule->column != offset)
                continue;
            if (rule->firstNonSpace && offset != firstNonSpace)
                continue;
            // The rule's own definition is passed, so that included rules use the delimiters of
            // the language they were written for.
            const int end = matchRule(*rule, *rule->owner, text, offset, captures, &captured);
            if (end <= offset)
                continue;
            // The end is recorded before the beginning: a rule with both closes the region so far
            // and opens a new one, and openRegions() relies on this order.
            if (rule->endRegion >= 0)
                data->marks.append({rule->endRegion, false, offset});
            if (rule->beginRegion >= 0)
                data->marks.append({rule->beginRegion, true, offset});
            if (rule->type == RuleType::LineContinue)
                lineContinues = true;
            if (!rule->lookAhead) {
                apply(offset, end - offset, rule->attribute);
                offset = end;
                // A look-ahead rule switches the context without consuming text, so two of them
                // could alternate forever. Past the limit the loop is left with matched false, the
                // character takes the context's attribute and the line moves on.
                stalled = 0;
            } else if (++stalled > MAX_SWITCHES_WITHOUT_PROGRESS) {
                break;
            }
            applySwitch(stack, rule->contextSwitch, captured);
            matched = true;
            break;
        }
        if (matched)
            continue;
        // Taken only if the switch pops or pushes something; otherwise the same context would fail
        // again at the same offset.
        if (context->fallthrough && context->fallthroughContext.pops + (context->fallthroughContext.target ? 1 : 0) > 0
            && ++stalled <= MAX_SWITCHES_WITHOUT_PROGRESS) {
            applySwitch(stack, context->fallthroughContext);
            continue;
        }
        // No rule matched, so one character gets the attribute of the context and the rules are
        // tried at the next.
        apply(offset, 1, context->attribute);
        ++offset;
        stalled = 0;
    }
    if (!lineContinues) {
        // Each context that comes to the top applies its own line-end switch. With Main, A and B
        // on the stack, where A and B have "#pop" and Main stays, the first round removes B, the
        // second A, and the third stops at Main.
        for (int i = 0; i < MAX_SWITCHES_WITHOUT_PROGRESS; ++i) {
            Context* top = stack.last().context;
            if (top->lineEnd.isStay())
                break;
            const qsizetype before = stack.size();
            applySwitch(stack, top->lineEnd);
            // The switch changed nothing, as with a "#pop" when just the first context is left.
            if (stack.size() == before && stack.last().context == top)
                break;
        }
    }
    const bool sameDefinition = data->definition == _definition;
    data->definition = _definition;
    data->stack = stack;
    // True when the next line cannot rely on what it computed earlier: this line is new, was
    // waiting, had another definition, or ends in another state.
    _lastBlockChanged = !hadData || data->pending || !sameDefinition || previousEndStack != stack;
    data->pending = false;
    const QTextBlock next = currentBlock().next();
    // The state is kept in the user data and not in the block state that QSyntaxHighlighter
    // watches, so following lines have to be requested here. Within the background pass, its loop
    // moves on by itself.
    if (_lastBlockChanged && !_inContinuation && next.isValid())
        _scheduleContinuation(next);
}

void SyntaxHighlighter::_scheduleContinuation(const QTextBlock& from, int delayMs)
{
    // The pass keeps a single start, the earliest; a later line needs no start of its own.
    if (!_continueFrom.isNull() && _continueFrom.document() == from.document()
        && _continueFrom.position() <= from.position()) {
        // A pass starts earlier: it must not end before this line.
        if (auto* data = dynamic_cast<BlockData*>(from.userData()); data && !data->pending) {
            data->pending = true;
            _waitingLines = true;
        }
        return;
    }
    // A cursor rather than a number, so the place moves along when text is inserted or removed
    // before the pass runs.
    _continueFrom = QTextCursor(from);
    // The timer is only ever brought forward: a request with no delay shortens a running wait of
    // 40 ms, while one for 40 ms does not put off a pass that is due sooner.
    if (!_continuationTimer->isActive() || _continuationTimer->remainingTime() > delayMs)
        _continuationTimer->start(delayMs);
}

void SyntaxHighlighter::_continueHighlighting(int sliceMs)
{
    QTextDocument* doc = document();
    // The document was replaced or removed since the pass was scheduled, so the stored place means
    // nothing any more.
    if (!doc || _continueFrom.isNull() || _continueFrom.document() != doc) {
        _continueFrom = QTextCursor();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Makes highlightBlock() skip the limit per change and leave scheduling to this loop.
    _inContinuation = true;
    QTextBlock block = doc->findBlock(_continueFrom.position());
    bool more = false;
    for (bool first = true; block.isValid(); block = block.next(), first = false) {
        // The first line is exempt from the time limit, so each slice makes progress even if one
        // line takes longer than the slice. A negative sliceMs means no limit.
        if (sliceMs >= 0 && !first && clock.elapsed() >= sliceMs) {
            more = true;
            break;
        }
        auto* data = dynamic_cast<BlockData*>(block.userData());
        if (!first && !_lastBlockChanged && data && !data->pending) {
            // This line's state still holds: the pass ends here unless waiting lines lie further on.
            if (!_waitingLines)
                break;
            continue;
        }
        // Calls highlightBlock() directly, which sets _lastBlockChanged for the test of the next
        // line.
        rehighlightBlock(block);
    }
    _inContinuation = false;
    // The loop ran to the end of the document, so no line after the start is still waiting. A pass
    // cut off by time keeps the flag for its next slice.
    if (!block.isValid())
        _waitingLines = false;
    if (more) {
        _continueFrom = QTextCursor(block);
        // A delay of zero returns to the event loop first, so that typing and painting come
        // between the slices.
        _continuationTimer->start(0);
    } else {
        _continueFrom = QTextCursor();
        _continuationTimer->stop();
    }
}

// Finishes the background pass at once, for a caller that needs the marks or formats of lines that
// may still be waiting.
void SyntaxHighlighter::highlightPending()
{
    if (!_continueFrom.isNull())
        _continueHighlighting(-1);
}

QList<FoldingMark> SyntaxHighlighter::foldingMarks(const QTextBlock& block)
{
    // Empty for a line not yet highlighted; a waiting line still returns the marks of its previous
    // highlighting.
    auto* data = dynamic_cast<BlockData*>(block.userData());
    return data ? data->marks : QList<FoldingMark>();
}

namespace {

// The regions a block opens and does not close itself, in order.
QList<int> openRegions(const QTextBlock& block)
{
    // Begin 1, begin 2, end 2 leaves region 1 open. An end whose region was not opened in this
    // line belongs to an earlier one and is ignored.
    QList<int> open;
    for (const FoldingMark& mark : SyntaxHighlighter::foldingMarks(block)) {
        if (mark.begin) {
            open.append(mark.region);
        } else {
            const qsizetype at = open.lastIndexOf(mark.region);
            if (at >= 0)
                open.remove(at);
        }
    }
    return open;
}

} // namespace

bool SyntaxHighlighter::startsFoldingRegion(const QTextBlock& block) const
{
    return block.isValid() && !openRegions(block).isEmpty();
}

QTextBlock SyntaxHighlighter::findFoldingRegionEnd(const QTextBlock& start) const
{
    const QList<int> open = openRegions(start);
    if (open.isEmpty())
        return QTextBlock();
    // If the line opens several regions, the one opened last is the one that folds.
    const int region = open.last();
    int depth = 1;
    for (QTextBlock block = start.next(); block.isValid(); block = block.next()) {
        for (const FoldingMark& mark : foldingMarks(block)) {
            if (mark.region != region)
                continue;
            // Counts only marks of the same region, so nested ones are passed over: begin, end,
            // end after the start takes the depth from 1 to 2, 1 and 0, and the line of the second
            // end is returned.
            depth += mark.begin ? 1 : -1;
            if (depth == 0)
                return block;
        }
    }
    // The region is never closed; callers get an invalid block, the same as for a line that opens
    // none.
    return QTextBlock();
}

} // namespace SyntaxHighlighting
