/*
 * Helpers shared by C++ and QML: font lists, validation of typed values, file and image decoding,
 * identifiers, name cleaning, link opening and duration conversion. One function-local static
 * object serves both sides, through instance() and qmlSingleton(). It holds the little state there
 * is, namely the font models, the validators and the frame rate flag; the other helpers work from
 * their arguments. Apart from cleanDirName(), the clean methods share withoutCharacters(), and
 * duration parsing is built on durationField() and durationSeconds(). Rich text and links are
 * handed to OutsideResources, and the getContentOfUnsafe methods forward to ZkUtils.
 */
#include "global/arbeloutils.h"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJSEngine>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTime>
#include <QUuid>
#include <QtDebug>

#include <algorithm>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "global/outsideresources.h"
#include "utils/ZkUtils.h"

namespace {
// Part of the input of every identifier generatePredictableUUID() makes: with another value here,
// the same names would give other identifiers and no longer match those already stored.
const QUuid ARBELOUTILS_UUID_NAMESPACE(QStringLiteral("1f6d29bf-77c7-5b87-8975-1969aa13e3c0"));
// Characters a name loses: the tab and every vertical white space (line feed, vertical tab, form
// feed, carriage return, next line, line and paragraph separators), and for package elements the
// package separator's character too.
constexpr QStringView ARBELOUTILS_NONSPACE_WHITESPACES = u"\r\n\t\v\f\u0085\u2028\u2029";
// Whole bytes only, as one or more pairs of digits: "0AfF" matches, "0AF" does not. Empty text
// does not match either, so checkValueValidity() accepts it separately.
const QRegularExpression ARBELOUTILS_HEXADECIMAL(QStringLiteral("^(?:[0-9A-Fa-f]{2})+$"));
// A literal of its own, not built from the list above: a white space added to one list has to be
// added to the other as well.
constexpr QStringView ARBELOUTILS_PACKAGE_ELEMENT = u"\r\n\t\v\f\u0085\u2028\u2029:";
const QByteArray PREFIX_DATA_IMAGE("data:image");
const QByteArray PREFIX_IMAGE("image");
const QByteArray PREFIX_BASE64("base64,");

// The name without the characters of `dropped`: the name itself (shared, nothing allocated) when
// it holds none, as names read from a document do.
QString withoutCharacters(const QString& name, QStringView dropped)
{
    const auto isDropped = [dropped](QChar c) { return dropped.contains(c); };
    if (std::none_of(name.cbegin(), name.cend(), isDropped))
        return name;
    QString cleaned;
    // The result is never longer than the name, so the appends below need no further allocation.
    cleaned.reserve(name.size());
    for (const QChar c : name) {
        if (!isDropped(c))
            cleaned.append(c);
    }
    return cleaned;
}

// A duration field as a base-10 integer, 0 when it is not one or does not fit 32 bits.
qint64 durationField(const QString& field)
{
    // The value is widened to 64 bits on return, so that callers can multiply it by up to 3600000
    // without overflow.
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? value : 0;
}

// Returns milliseconds, not seconds. hasDot speaks of the whole duration text, so this field may
// have no dot even when it is true; a field with two dots counts as 0.
qint64 durationSeconds(const QString& field, bool hasDot)
{
    if (!hasDot)
        return durationField(field) * 1000;
    const QStringList parts = field.split(QLatin1Char('.'));
    if (parts.size() == 1)
        return durationField(field) * 1000; // the dot is in another field
    if (parts.size() != 2)
        return 0;
    // Cut or padded to exactly three digits, the fraction reads directly as milliseconds: "5"
    // becomes "500", "25" becomes "250", and "1239" is truncated to "123". So "2.5" gives 2000 +
    // 500 = 2500.
    const QString fraction = parts.at(1).left(3).leftJustified(3, QLatin1Char('0'));
    return durationField(parts.at(0)) * 1000 + durationField(fraction);
}
} // namespace

void ArbeloUtils::prepareAllocatorForLargeDocuments()
{
#if defined(__GLIBC__)
    // A limit of 0 turns off glibc's fast bins, so small freed blocks can merge with free
    // neighbours at once instead of being kept apart for reuse. With other C libraries the method
    // does nothing.
    mallopt(M_MXFAST, 0);
#endif
}

ArbeloUtils::ArbeloUtils(QObject* parent)
    : QObject(parent)
    , _hexaValidator(ARBELOUTILS_HEXADECIMAL)
{
    // The object is a static of instance(), so the QML garbage collector must not delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // This notation admits an exponent, as in 1.5e3, besides plain decimals.
    _doubleValidator.setNotation(QDoubleValidator::ScientificNotation);
    // QFontDatabase needs a running QGuiApplication, so the first call of instance() has to come
    // after the application object is created.
    refreshFonts();
}

ArbeloUtils* ArbeloUtils::instance()
{
    static ArbeloUtils s_instance;
    return &s_instance;
}

ArbeloUtils* ArbeloUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    // Every engine gets the same object, so state changed from one is seen by the others and by
    // C++.
    return instance();
}

void ArbeloUtils::setshowFrameRate(bool value)
{
    if (value != _showFrameRate) {
        // Stored before the signal, so that handlers reading the property get the new value.
        _showFrameRate = value;
        Q_EMIT showFrameRateChanged();
    }
}

void ArbeloUtils::refreshFonts()
{
    // Compared with the lower-cased family name below: an entry with a capital letter would never
    // match.
    static const QStringList ARBELO_PRIVATE_FONTS = {QStringLiteral("vorezidur-ariza"), QStringLiteral("ombsystem-icons"),
                                                     QStringLiteral("ombtools-icons")};
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || ARBELO_PRIVATE_FONTS.contains(family.toLower()))
            continue;
        if (QFontDatabase::isScalable(family) && QFontDatabase::isSmoothlyScalable(family))
            families.append(family);
    }
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Setting the list resets the model, so an unchanged list is left alone and attached views
    // keep their state.
    if (families != _fontFamilies.stringList())
        _fontFamilies.setStringList(families);
    // The sizes do not depend on the installed fonts, so only the first call fills them.
    if (_fontSizes.rowCount() == 0)
        _fontSizes.setValues({6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 36, 48, 60, 72, 96, 144, 288});
}

QStringList ArbeloUtils::getFontStyles(const QString& family) const
{
    QStringList styles = QFontDatabase::styles(family);
    styles.removeDuplicates();
    // Lightest first, then by name without regard to case: Light (300) comes before Regular (400),
    // and Italic before Regular when both weigh 400.
    std::sort(styles.begin(), styles.end(), [&family](const QString& a, const QString& b) {
        const int weightA = QFontDatabase::weight(family, a);
        const int weightB = QFontDatabase::weight(family, b);
        if (weightA != weightB)
            return weightA < weightB;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return styles;
}

bool ArbeloUtils::isSymbolOnlyFont(const QString& family) const
{
    if (family.isEmpty())
        return false;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    // The empty check matters: all_of() is true for an empty range, so a family without known
    // writing systems would otherwise count as a symbol font.
    return !systems.isEmpty() && std::all_of(systems.cbegin(), systems.cend(), [](QFontDatabase::WritingSystem system) {
        return system == QFontDatabase::Symbol;
    });
}

bool ArbeloUtils::isLatinFont(const QString& family) const
{
    return !family.isEmpty() && QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin);
}

QString ArbeloUtils::getFileContentAsString(const QUrl& fileUrl)
{
    if (!fileUrl.isValid())
        return {};
    const QString address = fileUrl.toString();
    QString path;
    // Removing three characters keeps the colon, which gives the resource form QFile understands:
    // "qrc:/a/b.txt" becomes ":/a/b.txt".
    if (address.startsWith(QLatin1String("qrc:")))
        path = address.mid(3);
    else if (fileUrl.isLocalFile())
        path = fileUrl.toLocalFile();
    else
        path = address;
    if (path.isEmpty())
        return {};

    QFile file(path);
    // Text mode turns CR LF line ends into a single line feed. A failure returns an empty string,
    // just as an empty file does; only the log tells them apart.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "QString ArbeloUtils::getFileContentAsString(const QUrl &)"
                   << "warning: can not open file" << path << ", error=" << file.errorString();
        return {};
    }
    const QString content = QString::fromUtf8(file.readAll());
    file.close();
    return content;
}

QString ArbeloUtils::plainTextFromRichText(const QString& richText)
{
    if (richText.isEmpty())
        return {};
    LocalOnlyTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

void ArbeloUtils::copyTextToClipboard(const QString& text)
{
    // A process with no application object, or with only a QCoreApplication, has no clipboard to
    // ask for, so the call does nothing there.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
}

bool ArbeloUtils::checkValueValidity(const QString& text, IOValueType::Value type)
{
    // validate() takes its text and position by non-const reference and may change them, hence the
    // local copies. Only Acceptable passes: a text that is merely a possible beginning, such as
    // "-" for an integer, is refused.
    QString input = text;
    int position = 0;
    switch (type) {
    case IOValueType::INTEGER:
        return !text.isEmpty() && _intValidator.validate(input, position) == QValidator::Acceptable;
    case IOValueType::DOUBLE:
        return !text.isEmpty() && _doubleValidator.validate(input, position) == QValidator::Acceptable;
    case IOValueType::STRING:
    case IOValueType::IMPULSION:
        return true;
    case IOValueType::BOOL:
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
               || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    case IOValueType::DATA:
        return text.isEmpty() || _hexaValidator.validate(input, position) == QValidator::Acceptable;
    default:
        return false;
    }
}

QByteArray ArbeloUtils::getContentOfUnsafeFile(const QString& filePath, bool* ok, QString* error)
{
    // Handed over unopened; the file closes at the latest when this local object is destroyed.
    QFile file(filePath);
    return ZkUtils::getContentOfUnsafeFileAsUTF8(file, ok, error);
}

QByteArray ArbeloUtils::getContentOfUnsafeFile(QFile& file, bool* ok, QString* error)
{
    return ZkUtils::getContentOfUnsafeFileAsUTF8(file, ok, error);
}

QByteArray ArbeloUtils::getContentOfUnsafeData(const QByteArray& data, bool* ok, QString* error)
{
    return ZkUtils::getContentOfUnsafeDataAsUTF8(data, ok, error);
}

QString ArbeloUtils::convertByteArrayToImageSource(const QByteArray& data)
{
    // Complete data URLs, and those lacking only "data:", are passed on as text without decoding:
    // "image/png;base64,QUJD" just gains its scheme. Only the other forms are decoded and checked
    // below.
    if (data.startsWith(PREFIX_DATA_IMAGE))
        return QString::fromUtf8(data);
    if (data.startsWith(PREFIX_IMAGE))
        return QStringLiteral("data:%1").arg(QString::fromUtf8(data));

    QByteArray imageBytes;
    if (data.startsWith(PREFIX_BASE64)) {
        imageBytes = QByteArray::fromBase64(data.mid(PREFIX_BASE64.size()));
    } else {
        // Strict decoding tells Base64 text from raw image bytes: one invalid character aborts it
        // and the data is taken as it stands. A PNG file, for example, starts with byte 0x89,
        // which is not in the Base64 alphabet.
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        imageBytes = decoded ? decoded.decoded : data;
    }
    if (imageBytes.isEmpty()) {
        qWarning() << "Can not convert data into image source";
        return {};
    }

    QBuffer buffer(&imageBytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader(&buffer).format();
    // Back to the start, so that the second reader sees the whole image whatever the format
    // detection consumed.
    buffer.seek(0);
    QImageReader reader(&buffer);
    reader.setAutoDetectImageFormat(true);
    // The image is decoded only to prove that it can be; the URL carries the original bytes, not a
    // re-encoded picture.
    if (reader.read().isNull()) {
        qWarning() << "Error converting data into QImage";
        return {};
    }
    const QString mimeType = format.isEmpty() ? QStringLiteral("image") : QStringLiteral("image/%1").arg(QString::fromUtf8(format));
    return QStringLiteral("data:%1;base64,").arg(mimeType) + QString::fromLatin1(imageBytes.toBase64());
}

QByteArray ArbeloUtils::extractBase64FromDataURL(const QString& dataUrl)
{
    // Refuses a missing comma (-1) as well as one with nothing before it (0). The part after the
    // comma is returned still encoded: "data:image/png;base64,QUJD" gives "QUJD".
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    if (comma <= 0)
        return {};
    return dataUrl.mid(comma + 1).toUtf8();
}

QString ArbeloUtils::generateUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString ArbeloUtils::generatePredictableUUID(const QString& name)
{
    // A version 5 identifier is a hash of namespace and name, so equal names give equal
    // identifiers in every run and on every machine.
    return QUuid::createUuidV5(ARBELOUTILS_UUID_NAMESPACE, name.toUtf8()).toString(QUuid::WithoutBraces);
}

bool ArbeloUtils::isAUuid(const QString& text)
{
    // fromString() yields the null identifier for malformed text, so the null identifier itself is
    // refused too. Braces are optional.
    return !QUuid::fromString(text).isNull();
}

bool ArbeloUtils::uuidsAreEquals(const QString& a, const QString& b)
{
    // Compares text, not parsed identifiers: case is ignored, but a form with braces differs from
    // one without.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString ArbeloUtils::qobjectAddressToString(const QObject* object)
{
    // Padded to 16 hexadecimal digits, so that all addresses have the same length: 0x7ffc1234
    // gives "0x000000007ffc1234".
    return QStringLiteral("0x%1").arg(qobjectAddressToQuintptr(object), 16, 16, QLatin1Char('0'));
}

quintptr qobjectAddressToQuintptr(const QObject* object)
{
    Q_ASSERT(object);
    return reinterpret_cast<quintptr>(object);
}

QString ArbeloUtils::cleanAgentName(const QString& name)
{
    // Characters are removed, not replaced, and ordinary spaces stay: "Left\tmotor" becomes
    // "Leftmotor".
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanIOName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanServiceOrReplyName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanServiceOrReplyArgumentName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanScriptReportName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanSystemViewName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanSystemViewInstanceName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_NONSPACE_WHITESPACES);
}

QString ArbeloUtils::cleanPackageOrClassName(const QString& name)
{
    // The colon goes too, since it would read as a package separator inside a single element:
    // "a::b" becomes "ab".
    return withoutCharacters(name, ARBELOUTILS_PACKAGE_ELEMENT);
}

QString ArbeloUtils::cleanPackageOrScriptName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_PACKAGE_ELEMENT);
}

QString ArbeloUtils::cleanPackageOrRequirementName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_PACKAGE_ELEMENT);
}

QString ArbeloUtils::cleanSnippetName(const QString& name)
{
    return withoutCharacters(name, ARBELOUTILS_PACKAGE_ELEMENT);
}

QString ArbeloUtils::cleanDirName(const QString& name)
{
    // The final + makes a run of forbidden characters a single underscore: "a:/b" becomes "a_b".
    static const QRegularExpression forbiddenCharacters(QStringLiteral("[/<>:\"\\\\|?*]+"));
    if (name.isEmpty())
        return name;
    QString cleaned = name;
    cleaned.replace(forbiddenCharacters, QStringLiteral("_"));
    return cleaned;
}

QString ArbeloUtils::escapeNonSpaceWhitespaces(const QString& text)
{
    // Backslashes already present are not doubled, so a line feed and a typed backslash followed
    // by n give the same result.
    QString escaped = text;
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    escaped.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    escaped.replace(QLatin1Char('\v'), QLatin1String("\\v"));
    escaped.replace(QLatin1Char('\f'), QLatin1String("\\f"));
    return escaped;
}

QString ArbeloUtils::ensureHtmlDescription(const QString& text)
{
    if (text.isEmpty())
        return text;
    // toHtml() writes this exact tag, so text converted once takes this branch the next time and
    // is not escaped again. The test is case-sensitive.
    if (text.contains(QLatin1String("<html>")))
        return OutsideResources::withoutOutsideResources(text, Qt::RichText);
    QTextDocument document;
    document.setPlainText(text);
    return document.toHtml();
}

QString ArbeloUtils::withoutOutsideResources(const QString& text)
{
    return OutsideResources::withoutOutsideResources(text, Qt::AutoText);
}

bool ArbeloUtils::openLinkOfText(const QString& link)
{
    const QUrl url(link.trimmed());
    // The check and the opening use the same parsed URL, so what was checked is what is opened.
    if (!OutsideResources::mayOpenLink(url)) {
        qWarning().noquote() << "A link that is no web or mail address is not opened:" << link.left(256);
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QString ArbeloUtils::cSafeStringFromRichText(const QString& text)
{
    QString safe = text;
    // Backslashes must come first: done later, this step would also double those the next two
    // replacements insert.
    safe.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    safe.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    safe.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return safe;
}

QString ArbeloUtils::capitalizeFirstLetter(const QString& text)
{
    if (text.isEmpty())
        return text;
    // The rest of the text is lowered as well: "hELLO World" becomes "Hello world".
    QString result = text.toLower();
    result[0] = result.at(0).toUpper();
    return result;
}

QPair<QString, int> ArbeloUtils::splitNameAndNumberSuffix(const QString& name)
{
    // The first group is greedy, so only the last number is split off: "a_1_2" gives "a_1" and 2,
    // and "agent_007" gives "agent" and 7.
    static const QRegularExpression suffix(QStringLiteral("^(.*)_(\\d+)$"));
    const QRegularExpressionMatch match = suffix.match(name);
    if (!match.hasMatch())
        return {name, 0};
    bool ok = false;
    const int number = match.captured(2).toInt(&ok, 10);
    // Digits too large for an int still lose their suffix but count as 0.
    return {match.captured(1), ok ? number : 0};
}

int ArbeloUtils::durationStringToMs(const QString& text)
{
    // Accepts hours:minutes:seconds, minutes:seconds or plain seconds, with a fraction on the
    // seconds: "1:02:03.5" gives 3600000 + 120000 + 3500 = 3723500, and "90" gives 90000. More
    // than three fields give 0.
    const bool hasDot = text.contains(QLatin1Char('.'));
    qint64 total = 0;
    if (text.contains(QLatin1Char(':'))) {
        const QStringList fields = text.split(QLatin1Char(':'));
        if (fields.size() == 3)
            total = durationField(fields.at(0)) * 3600000 + durationField(fields.at(1)) * 60000
                    + durationSeconds(fields.at(2), hasDot);
        else if (fields.size() == 2)
            total = durationField(fields.at(0)) * 60000 + durationSeconds(fields.at(1), hasDot);
    } else if (hasDot) {
        total = durationSeconds(text, true);
    } else {
        total = durationField(text) * 1000;
    }
    // Durations beyond what 32 bits of milliseconds hold are clamped.
    return static_cast<int>(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString ArbeloUtils::formatMillisecondsToHHmmsszzz(int ms)
{
    // Hours are taken out first because QTime wraps at 24 of them: 3723004 gives "01:02:03.004",
    // and 360000000 gives "100:00:00.000".
    const int hours = ms / 3600000;
    const QString rest = QTime(0, 0).addMSecs(ms % 3600000).toString(QStringLiteral("mm:ss.zzz"));
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(rest);
}

QString ArbeloUtils::formatMillisecondsTommss(int ms)
{
    // Round to whole seconds first (half away from zero), so that a remainder of 59.5 s or more
    // carries into the minutes instead of showing ":60".
    const qint64 magnitude = ms < 0 ? -qint64(ms) : qint64(ms);
    // 59499 gives 59 and shows "0:59", while 59500 gives 60 and shows "1:00".
    const qint64 seconds = (magnitude + 500) / 1000;
    // The sign depends on the rounded value, so -400 shows "0:00" and not "-0:00". Minutes are not
    // padded and may exceed 59.
    return QStringLiteral("%1%2:%3")
        .arg(ms < 0 && seconds > 0 ? QStringLiteral("-") : QString())
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
