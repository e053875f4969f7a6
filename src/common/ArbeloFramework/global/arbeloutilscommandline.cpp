// Shipped agents' executables and the rewriting of agent command lines.
#include "global/arbeloutils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

#include <algorithm>
#include <functional>

namespace {

// Words come back without their quotes, and the spacing between them is lost. The functions below
// edit this list instead of the text, then write it with joinWords, so a rewritten line may differ
// from its source in spacing and quoting alone.
QStringList splitWords(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}

// One space between words. A word holding a blank of any kind (a space, a tab ...) or a double
// quote is put between double quotes, each quote inside written as three: QProcess::splitCommand,
// which makes the program's arguments of the line when an agent starts, gives the word back whole.
QString joinWords(const QStringList& words)
{
    QStringList quoted;
    quoted.reserve(words.size());
    for (const QString& word : words) {
        if (std::none_of(word.cbegin(), word.cend(), [](QChar c) { return c.isSpace() || c == QLatin1Char('"'); })) {
            quoted.append(word);
            continue;
        }
        QString inside = word;
        // The word say "hi" is written "say """hi"""": while reading it back, three quotes in a
        // row give one literal quote, and the fourth at the end closes the word.
        inside.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
        quoted.append(QLatin1Char('"') + inside + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char(' '));
}

// Position of the long option, else of the short one (when given); -1 when neither is there.
qsizetype findOption(const QStringList& words, const QString& longOption, const QString& shortOption)
{
    // Only a whole word matches: looking for "--port" does not find "--port=80". The long spelling
    // wins even where the short one stands earlier in the line.
    qsizetype position = words.indexOf(longOption);
    if (position < 0 && !shortOption.isEmpty())
        position = words.indexOf(shortOption);
    return position;
}

// The values that `masked` hides ("--password ****", "--api-key=****": the network library masks
// secret options' values in the command lines agents announce) hidden in `words` too, so that an
// announced line and the line it was started with compare equal.
void maskLike(QStringList& words, const QStringList& masked)
{
    static const QString MASK = QStringLiteral("****");
    // Starts at 1 because the first word is the program and each step looks at the word before it.
    for (qsizetype i = 1; i < masked.size(); ++i) {
        if (masked.at(i) == MASK && masked.at(i - 1).startsWith(QLatin1Char('-'))) {
            const qsizetype option = words.indexOf(masked.at(i - 1));
            if (option >= 0 && option + 1 < words.size())
                words[option + 1] = MASK;
        } else if (masked.at(i).endsWith(QLatin1Char('=') + MASK) && masked.at(i).startsWith(QLatin1Char('-'))) {
            // The prefix keeps its "=", so "--api-key=****" hides the value of "--api-key=abc" and
            // leaves "--api-key2=abc" as it is.
            const QString prefix = masked.at(i).chopped(MASK.size());
            for (QString& word : words)
                if (word.startsWith(prefix))
                    word = masked.at(i);
        }
    }
}

// Cuts the option into lower-case parts and compares whole parts, not substrings.
// "--dbAuth_tokens" gives "db", "auth" and "tokens", and the last one matches "token" with its
// plural "s".
bool isSecretOption(const QString& option)
{
    static const QStringList secretWords = {
        QStringLiteral("password"), QStringLiteral("passwd"),     QStringLiteral("pwd"),
        QStringLiteral("secret"),   QStringLiteral("token"),      QStringLiteral("key"),
        QStringLiteral("credential"), QStringLiteral("passphrase")};
    qsizetype start = 0;
    while (start < option.size() && option.at(start) == QLatin1Char('-'))
        ++start;
    // A word without a leading dash is a program or a plain value, even if it reads "token"; a
    // word made only of dashes has no name to test.
    if (start == 0 || start == option.size())
        return false; // not an option
    // Starts with one empty part, since the loop appends to parts.last() from the first character
    // on.
    QStringList parts(QString{});
    for (qsizetype i = start; i < option.size(); ++i) {
        const QChar c = option.at(i);
        if (c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')) {
            parts.append(QString());
            continue;
        }
        if (c.isUpper() && i > start && option.at(i - 1).isLower())
            parts.append(QString());
        parts.last() += c.toLower();
    }
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString& part) {
        return std::any_of(secretWords.cbegin(), secretWords.cend(), [&part](const QString& word) {
            return part == word || part == word + QLatin1Char('s');
        });
    });
}

} // namespace

namespace {

// Must stay the same text as the mask that maskLike looks for and that announced lines carry;
// otherwise masked values would pass for real ones.
const QString SECRET_MASK = QStringLiteral("****");

// Every value of a secret option of `words` ("--password x", "--password=x") replaced by what
// `replace` makes of it; an option that ends the line has no value.
void forEachSecretValue(QStringList& words, const QStringList& extraSecretOptions,
                        const std::function<QString(const QString&)>& replace)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        // Cut at the first "=" only: "--token=a=b" has the option "--token" and the value "a=b".
        const qsizetype equal = word.indexOf(QLatin1Char('='));
        const QString option = equal < 0 ? word : word.left(equal);
        // The extra options are compared exactly, with their dashes and letter case, and without
        // any "=value" part.
        if (!extraSecretOptions.contains(option) && !isSecretOption(option))
            continue;
        if (equal >= 0) {
            words[i] = option + QLatin1Char('=') + replace(word.mid(equal + 1));
        } else if (i + 1 < words.size()) {
            // Steps over the value so that it is not read as an option in its turn: in "--password
            // --token x", "--token" is the password and x is an ordinary word.
            ++i;
            words[i] = replace(words.at(i));
        }
    }
}

} // namespace

QString ArbeloUtils::maskedCommandLine(const QString& commandLine, const QStringList& extraSecretOptions)
{
    // The line is split and joined again even when it holds no secret, so the result is meant for
    // display and not for a textual comparison with the stored line.
    QStringList words = splitWords(commandLine);
    forEachSecretValue(words, extraSecretOptions, [](const QString&) { return SECRET_MASK; });
    return joinWords(words);
}

QStringList ArbeloUtils::commandLineSecrets(const QString& commandLine, const QStringList& extraSecretOptions)
{
    QStringList words = splitWords(commandLine);
    QStringList values;
    // Uses the replacing walk as a reader: each value is noted and handed back unchanged. An empty
    // value ("--token=") is noted too, which keeps the ranks aligned with those of
    // commandLineWithSecrets.
    forEachSecretValue(words, extraSecretOptions, [&values](const QString& value) {
        values.append(value);
        return value;
    });
    return values;
}

QString ArbeloUtils::commandLineWithSecrets(const QString& commandLine, const QStringList& secrets,
                                            const QStringList& extraSecretOptions)
{
    QStringList words = splitWords(commandLine);
    qsizetype rank = 0;
    bool changed = false;
    forEachSecretValue(words, extraSecretOptions, [&](const QString& value) {
        // The rank advances for each secret value, masked or not. With the secrets s1, s2, s3, the
        // line "app --token **** --pwd abc --key ****" gets s1 and s3, and abc stays although it
        // uses up the rank of s2. Past the end of the list, value() gives an empty string, which
        // leaves the mask in place.
        const QString secret = secrets.value(rank++);
        if (value != SECRET_MASK || secret.isEmpty() || secret == SECRET_MASK)
            return value;
        changed = true;
        return secret;
    });
    // When nothing was replaced the line is returned exactly as it came, with its own spacing and
    // quoting.
    return changed ? joinWords(words) : commandLine;
}

bool ArbeloUtils::hasUnknownSecrets(const QString& commandLine, const QStringList& extraSecretOptions)
{
    return commandLineSecrets(commandLine, extraSecretOptions).contains(SECRET_MASK);
}

QString ArbeloUtils::getArbeloInternalExePath(const QString& exeName)
{
    // applicationDirPath() needs the application object, so this must not be called before main()
    // has created it.
    if (QCoreApplication::instance() == nullptr) {
        qCritical() << "The Application is not fully initialized";
        return {};
    }
    if (exeName.isEmpty())
        return {};
    // Both markers take the name: an agent has a directory of its own name, beside the
    // application's directory, holding an executable of that name.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../agents/%1/%1").arg(exeName);
    // The canonical path has ".." and symbolic links resolved, and is empty when the file does not
    // exist. An empty result therefore also means that the agent is not there.
    return QFileInfo(path).canonicalFilePath();
}

bool ArbeloUtils::commandLinesEqual(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    QStringList wordsA = splitWords(a);
    QStringList wordsB = splitWords(b);
    if (wordsA.isEmpty() || wordsB.isEmpty())
        return wordsA.isEmpty() && wordsB.isEmpty();
    // The programs are compared before the sort, which would otherwise mix them with the
    // arguments. The sizes can be compared this early because masking never adds or removes a
    // word.
    if (wordsA.first() != wordsB.first() || wordsA.size() != wordsB.size())
        return false;
    // Done in both directions because either line may be the announced one.
    maskLike(wordsA, wordsB);
    maskLike(wordsB, wordsA);
    // Sorted ignoring letter case, ties in a fixed order, so that the same words in any order
    // compare equal and words that differ only in letter case do not.
    const auto lessThan = [](const QString& x, const QString& y) {
        const int order = x.compare(y, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : x < y;
    };
    std::sort(wordsA.begin(), wordsA.end(), lessThan);
    std::sort(wordsB.begin(), wordsB.end(), lessThan);
    return wordsA == wordsB;
}

QString ArbeloUtils::updateCommandLineExe(const QString& commandLine, const QString& exe)
{
    if (commandLine.isEmpty())
        return {};
    QStringList words = splitWords(commandLine);
    // A line of blanks only becomes the program alone, while an empty line has been returned empty
    // above.
    if (words.isEmpty())
        return exe;
    words.removeFirst();
    const QString arguments = joinWords(words);
    // The program is inserted as given, without the quoting that joinWords applies to the
    // arguments, so a path holding a blank must arrive already quoted, as ensureIsInQuotes does
    // it.
    return arguments.isEmpty() ? exe : exe + QLatin1Char(' ') + arguments;
}

QString ArbeloUtils::removeCommandLineExe(const QString& commandLine)
{
    if (commandLine.isEmpty())
        return {};
    QStringList words = splitWords(commandLine);
    if (!words.isEmpty())
        words.removeFirst();
    return joinWords(words);
}

QString ArbeloUtils::updateCommandLineWithArgumentOptionFor(const QString& commandLine, const QString& longOption,
                                                            const QString& shortOption, const QString& value)
{
    QStringList words = splitWords(commandLine);
    const qsizetype position = findOption(words, longOption, shortOption);
    // An empty value means removing the option. The word after the option is taken as its value
    // whatever it looks like, so this suits only options that take an argument. An option found by
    // its short spelling keeps that spelling.
    if (position >= 0) {
        if (value.isEmpty()) {
            // The value goes first: removing the option first would shift the value into its
            // position.
            if (position + 1 < words.size())
                words.removeAt(position + 1);
            words.removeAt(position);
        } else if (position + 1 < words.size()) {
            words[position + 1] = value;
        } else {
            words.append(value);
        }
    } else if (!value.isEmpty()) {
        // An option that was absent is added at the end in its long spelling.
        words.append(longOption);
        words.append(value);
    }
    return joinWords(words);
}

QString ArbeloUtils::updateCommandLineWithNoArgumentOptionFor(const QString& commandLine, const QString& longOption,
                                                              const QString& shortOption, bool enabled)
{
    QStringList words = splitWords(commandLine);
    const qsizetype position = findOption(words, longOption, shortOption);
    // Asking for the state the line already has changes no word, so repeated calls do not pile up
    // the option.
    if (enabled && position < 0)
        words.append(longOption);
    else if (!enabled && position >= 0)
        words.removeAt(position);
    return joinWords(words);
}

QString ArbeloUtils::joinCommandLine(const QStringList& words)
{
    return joinWords(words);
}

QString ArbeloUtils::commandLineFromAnnounced(const QString& announced)
{
    QStringList words;
    QString word;
    // Tells a word that has begun from the gap between words, so that several spaces in a row add
    // no words.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < announced.size(); ++i) {
        const QChar c = announced.at(i);
        if (c == QLatin1Char('"')) {
            inWord = true;
            // Inside quotes, two quotes stand for one. The announced --name "a ""b"" c" gives the
            // words --name and a "b" c, and the second is then written "a """b""" c".
            if (quoted && i + 1 < announced.size() && announced.at(i + 1) == QLatin1Char('"')) {
                word += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to end it.
    if (inWord)
        words.append(word);
    return joinWords(words);
}

QString ArbeloUtils::ensureIsInQuotes(const QString& text)
{
    // Empty text stays empty, so that a missing path does not turn into a pair of quotes. Text
    // already between quotes is returned as it is, which makes a second call harmless.
    if (text.isEmpty())
        return text;
    if (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text;
    return QStringLiteral("\"%1\"").arg(text);
}
