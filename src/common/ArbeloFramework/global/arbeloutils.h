#pragma once

#include <QByteArray>
#include <QColor>
#include <QDoubleValidator>
#include <QFile>
#include <QIntValidator>
#include <QObject>
#include <QPageSize>
#include <QPainterPath>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QRegularExpressionValidator>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <QUrl>

#include "base/ZkNumericListModel.h"
#include "global/ioenums.h"

class QJSEngine;
class QPainter;
class QQmlEngine;

// The framework's small helpers: files and data of unknown encoding, image sources for QML,
// uuids, cleaning of the names users type, rich text, durations, value validity, fonts, the
// clipboard; command lines of agents (arbeloutilscommandline.cpp) and the painting helpers of
// view exports (arbeloutilspainting.cpp). Almost everything is static; the one instance is the
// QML singleton "ArbeloUtils" and owns the validators and font models, on the GUI thread.
class ArbeloUtils : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QIntValidator* intValidator READ intValidator CONSTANT)
    Q_PROPERTY(QDoubleValidator* doubleValidator READ doubleValidator CONSTANT)
    Q_PROPERTY(QRegularExpressionValidator* hexaValidator READ hexaValidator CONSTANT)
    Q_PROPERTY(QStringListModel* fontFamilies READ fontFamilies CONSTANT)
    Q_PROPERTY(AbstractZkNumericListModel* fontSizes READ fontSizes CONSTANT)
    // Whether the application shows its frame rate (set by the editor from its Debug menu); the
    // extensions' windows show theirs in their titles while it does.
    Q_PROPERTY(bool showFrameRate READ showFrameRate WRITE setshowFrameRate NOTIFY showFrameRateChanged)

public:
    explicit ArbeloUtils(QObject* parent = nullptr);

    static ArbeloUtils* instance();
    static ArbeloUtils* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Lets the process free a large document quickly: with glibc, blocks are merged with their
    // free neighbours as they are freed instead of waiting in the allocator's fast bins. Closing a
    // document of tens of thousands of instances frees about a million small blocks, and each free
    // of a large one merged all the waiting fast-bin blocks again, which took longer than the
    // destructors; the per-thread cache still serves small, often repeated allocations. Called
    // first in main() by the programs that open documents.
    static void prepareAllocatorForLargeDocuments();

    QIntValidator* intValidator() { return &_intValidator; }
    QDoubleValidator* doubleValidator() { return &_doubleValidator; }
    QRegularExpressionValidator* hexaValidator() { return &_hexaValidator; }
    QStringListModel* fontFamilies() { return &_fontFamilies; }
    AbstractZkNumericListModel* fontSizes() { return &_fontSizes; }
    bool showFrameRate() const { return _showFrameRate; }
    void setshowFrameRate(bool value);

    Q_INVOKABLE void refreshFonts();
    Q_INVOKABLE QStringList getFontStyles(const QString& family) const;
    Q_INVOKABLE bool isSymbolOnlyFont(const QString& family) const;
    Q_INVOKABLE bool isLatinFont(const QString& family) const;
    Q_INVOKABLE QString getFileContentAsString(const QUrl& fileUrl);
    Q_INVOKABLE static QString plainTextFromRichText(const QString& richText);
    Q_INVOKABLE void copyTextToClipboard(const QString& text);

    // Whether the text is a valid value of the value type, as typed for an IO.
    bool checkValueValidity(const QString& text, IOValueType::Value type);

    // Files and images.
    static QByteArray getContentOfUnsafeFile(const QString& filePath, bool* ok = nullptr, QString* error = nullptr);
    static QByteArray getContentOfUnsafeFile(QFile& file, bool* ok = nullptr, QString* error = nullptr);
    static QByteArray getContentOfUnsafeData(const QByteArray& data, bool* ok = nullptr, QString* error = nullptr);
    static QString convertByteArrayToImageSource(const QByteArray& data);
    static QByteArray extractBase64FromDataURL(const QString& dataUrl);

    // Identifiers.
    static QString generateUUID();
    // Name-based (version 5) uuid in the framework's namespace; the same name gives the same uuid
    // everywhere. An empty name gives the uuid of the empty name.
    static QString generatePredictableUUID(const QString& name);
    static bool isAUuid(const QString& text);
    static bool uuidsAreEquals(const QString& a, const QString& b);
    static QString qobjectAddressToString(const QObject* object);

    // Names typed by users.
    static QString cleanAgentName(const QString& name);
    static QString cleanIOName(const QString& name);
    static QString cleanServiceOrReplyName(const QString& name);
    static QString cleanServiceOrReplyArgumentName(const QString& name);
    static QString cleanScriptReportName(const QString& name);
    static QString cleanSystemViewName(const QString& name);
    static QString cleanSystemViewInstanceName(const QString& name);
    static QString cleanPackageOrClassName(const QString& name);
    static QString cleanPackageOrScriptName(const QString& name);
    static QString cleanPackageOrRequirementName(const QString& name);
    static QString cleanSnippetName(const QString& name);
    static QString cleanDirName(const QString& name);
    static QString escapeNonSpaceWhitespaces(const QString& text);
    // A description as the library keeps it: HTML ("<html>" in it), plain text made HTML; what the
    // HTML names outside itself (images, backgrounds) left out, inline "data:" images kept.
    static QString ensureHtmlDescription(const QString& text);
    // The same for QML: a rich text without what it names outside itself (see outsideresources.h).
    Q_INVOKABLE static QString withoutOutsideResources(const QString& text);
    // Opens a link of a text from a document, a peer or an agent in the desktop when it is a web
    // or mail address (OutsideResources::mayOpenLink); any other is refused with a warning. True
    // when it was handed to the desktop.
    Q_INVOKABLE static bool openLinkOfText(const QString& link);
    static QString cSafeStringFromRichText(const QString& text);
    static QString capitalizeFirstLetter(const QString& text);
    static QPair<QString, int> splitNameAndNumberSuffix(const QString& name);

    // Durations.
    static int durationStringToMs(const QString& text);
    static QString formatMillisecondsToHHmmsszzz(int ms);
    // "m:ss" with the seconds rounded to the nearest whole second; 59,500 ms gives "1:00".
    static QString formatMillisecondsTommss(int ms);

    // Shipped agents and command lines.
    static QString getArbeloInternalExePath(const QString& exeName);
    static bool commandLinesEqual(const QString& a, const QString& b);
    static QString updateCommandLineExe(const QString& commandLine, const QString& exe);
    static QString removeCommandLineExe(const QString& commandLine);
    static QString updateCommandLineWithArgumentOptionFor(const QString& commandLine, const QString& longOption,
                                                          const QString& shortOption, const QString& value);
    static QString updateCommandLineWithNoArgumentOptionFor(const QString& commandLine, const QString& longOption,
                                                            const QString& shortOption, bool enabled);
    static QString ensureIsInQuotes(const QString& text);
    // Words joined into a command line as the editor writes them: one space between words, a word
    // holding a blank or a double quote between double quotes (a quote inside written as three),
    // so that QProcess::splitCommand gives every word back as it was.
    static QString joinCommandLine(const QStringList& words);
    // A command line as the network library announces it to peers (the "commandline" header:
    // words separated by spaces, a word holding a space or a double quote between double quotes,
    // each quote inside doubled) written as the editor writes its own (joinCommandLine).
    static QString commandLineFromAnnounced(const QString& announced);
    // The command line as views and logs show it: the value of every secret option is "****", as
    // the network library masks what peers see (an option is secret when one of its words, split
    // at '-', '_', '.' and where a capital follows a small letter, is "password", "passwd", "pwd",
    // "secret", "token", "key", "credential" or "passphrase", or that word with a plural "s":
    // "--cassandra_password", "--api-key", "--httpPrivateKey", not "--keyspace"), and of the
    // options listed in extraSecretOptions. The stored line keeps the values (agents need them).
    Q_INVOKABLE static QString maskedCommandLine(const QString& commandLine,
                                                 const QStringList& extraSecretOptions = QStringList());
    // The values of the secret options of a command line (maskedCommandLine's rule, and the
    // options of extraSecretOptions), in their order; a masked one is "****".
    static QStringList commandLineSecrets(const QString& commandLine,
                                          const QStringList& extraSecretOptions = QStringList());
    // The command line with each masked secret value replaced by the secret of the same rank in
    // `secrets` (one that is empty or itself masked leaves its value masked).
    static QString commandLineWithSecrets(const QString& commandLine, const QStringList& secrets,
                                          const QStringList& extraSecretOptions = QStringList());
    // Whether a secret value of the command line is masked: an agent started with it would get
    // "****" (the line was met on the network, or its secret was not found again).
    static bool hasUnknownSecrets(const QString& commandLine, const QStringList& extraSecretOptions = QStringList());

    // Painting of view exports. Whether gradients may be painted is kept per thread: an export
    // sets it for its drawing (GradientPermission), which gives back the previous value at its end.
    static bool canPaintGradients();
    static void setCanPaintGradients(bool value);
    class GradientPermission
    {
    public:
        explicit GradientPermission(bool allowed);
        ~GradientPermission();
        GradientPermission(const GradientPermission&) = delete;
        GradientPermission& operator=(const GradientPermission&) = delete;

    private:
        bool _previous;
    };

    static QPainterPath roundedPolygon(const QPolygonF& polygon, double radius);
    static QPainterPath roundedRectangleTopSideOnly(const QRectF& rect, double radius);
    static QPainterPath roundedRectangleBottomSideOnly(const QRectF& rect, double radius);
    static QPainterPath roundedRectangleLeftSideOnly(const QRectF& rect, double radius);
    static QPainterPath roundedRectangleRightSideOnly(const QRectF& rect, double radius);
    static void paintRoundedRectangleFuzzyContour(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                                                  double fuzzyRadius);
    static void paintComboboxSmallDark(QPainter& painter, const QPointF& topLeft, double width, double height,
                                       const QString& value, const QString& placeholder);
    static void paintComboboxJetSmallDark(QPainter& painter, const QPointF& topLeft, double width, double height,
                                          const QString& value, const QString& placeholder);
    static void paintComboboxJetMiniDark(QPainter& painter, const QPointF& topLeft, double width, double height,
                                         const QString& value, const QString& placeholder);
    static void paintButtonTool(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled,
                                const QString& glyph);
    static void paintSendButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled);
    static void paintPlayButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled);
    static void paintPauseButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled);
    static void paintStopButton(QPainter& painter, const QPointF& topLeft, double width, double height, bool enabled);
    static void paintSliderDark(QPainter& painter, double x, double y, double width, double value, bool enabled);
    static void paintScrollbar(QPainter& painter, const QPointF& topLeft, double trackLength, double position,
                               double visibleRatio);
    static void paintSVG(QPainter& painter, const QString& filePath, const QRectF& rect);
    static QPair<QPageSize, bool> findBestPaperSizeInPortraitMode(double width, double height, double margin);

Q_SIGNALS:
    void showFrameRateChanged();

private:
    bool _showFrameRate = false;
    QIntValidator _intValidator;
    QDoubleValidator _doubleValidator;
    QRegularExpressionValidator _hexaValidator;
    QStringListModel _fontFamilies;
    ZkNumericListModel<int, int> _fontSizes;
};

// The object's address as an unsigned integer; the object must not be null.
quintptr qobjectAddressToQuintptr(const QObject* object);
