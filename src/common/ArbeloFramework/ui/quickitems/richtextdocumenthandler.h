#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <optional>

#include <QtQuick/private/qquicktextedit_p.h>

class QTextDocument;

// Turns a QML TextEdit showing rich text into a small word processor: mirrors the text edit's
// selection in a cursor of its own, exposes the character and paragraph format there (font,
// family, style, size, bold, italic, underline, strike-out, colours, alignment, list), applies a
// change to the selection, the word under the caret or the next typed character, handles the
// list and indentation keys, and embeds images (pasted, dropped, chosen in a dialog) as PNG or
// JPEG data inside the HTML.
class RichTextDocumentHandler : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickTextEdit* textEdit READ textEdit WRITE settextEdit NOTIFY textEditChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)
    Q_PROPERTY(bool dialogOpened READ dialogOpened NOTIFY dialogOpenedChanged)
    Q_PROPERTY(double minimumImageWidth READ minimumImageWidth CONSTANT)
    Q_PROPERTY(double minimumImageHeight READ minimumImageHeight CONSTANT)
    Q_PROPERTY(bool singleImageSelected READ singleImageSelected NOTIFY singleImageSelectedChanged)
    Q_PROPERTY(QRectF imageSelectionRectangle READ imageSelectionRectangle NOTIFY imageSelectionRectangleChanged)
    Q_PROPERTY(QFont font READ font WRITE setfont NOTIFY fontChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setfontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QString fontStyle READ fontStyle WRITE setfontStyle NOTIFY fontStyleChanged)
    Q_PROPERTY(bool isFontSizeInPixels READ isFontSizeInPixels NOTIFY isFontSizeInPixelsChanged)
    Q_PROPERTY(int fontSize READ fontSize WRITE setfontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool bold READ bold WRITE setbold NOTIFY boldChanged)
    Q_PROPERTY(bool italic READ italic WRITE setitalic NOTIFY italicChanged)
    Q_PROPERTY(bool underline READ underline WRITE setunderline NOTIFY underlineChanged)
    Q_PROPERTY(bool strikeOut READ strikeOut WRITE setstrikeOut NOTIFY strikeOutChanged)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setforegroundColor NOTIFY foregroundColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setbackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE sethorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    Q_PROPERTY(bool isInList READ isInList WRITE setisInList NOTIFY isInListChanged)

public:
    explicit RichTextDocumentHandler(QObject* parent = nullptr);
    ~RichTextDocumentHandler() override;

    QQuickTextEdit* textEdit() const { return _textEdit; }
    void settextEdit(QQuickTextEdit* edit);
    bool isEmpty() const;
    bool dialogOpened() const { return _dialogOpened; }
    double minimumImageWidth() const { return 8.0; }
    double minimumImageHeight() const { return 8.0; }
    bool singleImageSelected() const { return _singleImageSelected; }
    QRectF imageSelectionRectangle() const { return _imageSelectionRectangle; }

    QFont font() const;
    void setfont(const QFont& font);
    QString fontFamily() const;
    void setfontFamily(const QString& family);
    QString fontStyle() const;
    void setfontStyle(const QString& style);
    bool isFontSizeInPixels() const;
    int fontSize() const;
    void setfontSize(int size);
    bool bold() const;
    void setbold(bool value);
    bool italic() const;
    void setitalic(bool value);
    bool underline() const;
    void setunderline(bool value);
    bool strikeOut() const;
    void setstrikeOut(bool value);
    QColor foregroundColor() const;
    void setforegroundColor(const QColor& color);
    QColor backgroundColor() const;
    void setbackgroundColor(const QColor& color);
    Qt::Alignment horizontalAlignment() const;
    void sethorizontalAlignment(Qt::Alignment alignment);
    bool isInList() const;
    void setisInList(bool value);

    Q_INVOKABLE void paste();
    Q_INVOKABLE void addImage();
    Q_INVOKABLE void addUrlsAt(const QList<QUrl>& urls, double x, double y);
    Q_INVOKABLE void startImageResize();
    Q_INVOKABLE void resizeImage(double newWidth, double newHeight);
    Q_INVOKABLE void finishImageResize();
    Q_INVOKABLE int positionForDeltaLines(int deltaLines);

    // HTML of a plain text that keeps the look (first character and paragraph format) of the
    // previous HTML; a rich text, or no previous HTML, gives the text unchanged.
    static QString getHtmlStringWithPreviousStyle(const QString& previousHtml, const QString& text);
    // HTML of a plain text aligned as asked; a rich or empty text is returned unchanged.
    static QString getHtmlStringWithHorizontalAlignment(const QString& text, Qt::Alignment alignment);

    // Files larger than this are not read as images, and images are not embedded beyond this
    // many pixels (width × height) once decoded.
    static constexpr qint64 MAXIMUM_IMAGE_FILE_SIZE = 32 * 1024 * 1024;
    static constexpr qint64 MAXIMUM_IMAGE_PIXELS = 8192LL * 8192LL;

Q_SIGNALS:
    void dialogOpenedChanged();
    void singleImageSelectedChanged();
    void imageSelectionRectangleChanged();
    void textEditChanged();
    void isEmptyChanged();
    void fontChanged();
    void fontFamilyChanged();
    void fontStyleChanged();
    void isFontSizeInPixelsChanged();
    void fontSizeChanged();
    void boldChanged();
    void italicChanged();
    void underlineChanged();
    void strikeOutChanged();
    void foregroundColorChanged();
    void backgroundColorChanged();
    void horizontalAlignmentChanged();
    void isInListChanged();
    void workaroundRefreshCursor();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private Q_SLOTS:
    void _onTextEditDestroyed();
    void _onTextDocumentDestroyed();
    void _onSelectedTextChanged();
    void _updatePosition();
    void _updatePositionIfNeeded();
    void _onTextDocumentContentChanged(int position, int charsRemoved, int charsAdded);
    void _updateImageSelectionRectangle();

private:
    void _setDocument(QTextDocument* document);
    void _forgetDocument();
    std::optional<QTextCharFormat> _currentCharFormat() const;
    // Merges the change where the setters apply it (the selection, the word under the caret, or
    // the next typed character), after removing the `removed` properties there first: a merge alone
    // keeps what the change does not name, such as a point size beside a new pixel size.
    void _mergeCharFormat(const QTextCharFormat& change, const QList<int>& removed = {});
    void _emitFontSignals(std::initializer_list<void (RichTextDocumentHandler::*)()> notifications);
    bool _indentationApplies() const;
    void _changeIndent(int delta);
    bool _pasteFilter();
    bool _pasteRichTextKeepingAlignment();
    void _checkImageSelection();
    void _setDialogOpened(bool opened);
    bool _addImage(QTextCursor& cursor, const QImage& image);
    bool _addImageFromLocalFile(QTextCursor& cursor, const QString& filePath);
    bool _addImageData(QTextCursor& cursor, const QByteArray& data, double width, double height, const QString& format);
    QSizeF _imageSize(const QTextImageFormat& format) const;
    std::optional<QTextImageFormat> _selectedImageFormat() const;

    QPointer<QQuickTextEdit> _textEdit;
    QPointer<QTextDocument> _document;
    QTextCursor _cursor;
    QTextCursor _resizeCursor;
    std::optional<QTextCharFormat> _pendingCharFormat;
    // What the pending format removes from the character it goes to.
    QList<int> _pendingRemovedProperties;
    bool _dialogOpened = false;
    bool _singleImageSelected = false;
    QRectF _imageSelectionRectangle;
    QList<QMetaObject::Connection> _connections;
};
