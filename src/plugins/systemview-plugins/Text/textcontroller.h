#pragma once

#include <QPointer>
#include <QQuickItem>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "global/arbeloenums.h"

#include "ui/quickitems/richtextdocumenthandler.h"

// A rich-text note: its text, vertical alignment, background and border. Edits are undo
// commands (textcommands.h); values received on "text" replace the text keeping its style.
class TextController : public SystemViewToolInstanceController
{
    Q_OBJECT
    Q_PROPERTY(SystemViewIO* input READ input NOTIFY inputChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(Qt::Alignment verticalAlignment READ verticalAlignment NOTIFY verticalAlignmentChanged)
    Q_PROPERTY(SystemDocumentColor::Value fillColor READ fillColor NOTIFY fillColorChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity NOTIFY fillOpacityChanged)
    Q_PROPERTY(SystemDocumentColor::Value borderColor READ borderColor NOTIFY borderColorChanged)
    Q_PROPERTY(int borderWidth READ borderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(int minimumBorderWidth READ minimumBorderWidth CONSTANT)
    Q_PROPERTY(int maximumBorderWidth READ maximumBorderWidth CONSTANT)
    Q_PROPERTY(QQuickItem* textArea READ textArea WRITE settextArea NOTIFY textAreaChanged)
    Q_PROPERTY(RichTextDocumentHandler* documentHandler READ documentHandler WRITE setdocumentHandler NOTIFY documentHandlerChanged)

public:
    static const QString TEXT_JSON_KEY_TEXT;
    static const QString TEXT_JSON_KEY_VERTICAL_ALIGNMENT;
    static const QString TEXT_JSON_KEY_FILL_COLOR;
    static const QString TEXT_JSON_KEY_FILL_OPACITY;
    static const QString TEXT_JSON_KEY_BORDER_COLOR;
    static const QString TEXT_JSON_KEY_BORDER_WIDTH;

    explicit TextController(SystemViewToolInstance* instance, QObject* parent = nullptr);
    ~TextController() override;

    SystemViewIO* input() const { return _input; }
    QString text() const { return _text; }
    void settext(const QString& text);
    Qt::Alignment verticalAlignment() const { return _verticalAlignment; }
    void setverticalAlignment(Qt::Alignment alignment);
    SystemDocumentColor::Value fillColor() const { return _fillColor; }
    void setfillColor(SystemDocumentColor::Value value);
    double fillOpacity() const { return _fillOpacity; }
    void setfillOpacity(double value);
    SystemDocumentColor::Value borderColor() const { return _borderColor; }
    void setborderColor(SystemDocumentColor::Value value);
    int borderWidth() const { return _borderWidth; }
    void setborderWidth(int value);
    int minimumBorderWidth() const { return 1; }
    int maximumBorderWidth() const { return 12; }
    QQuickItem* textArea() const { return _textArea; }
    void settextArea(QQuickItem* item);
    RichTextDocumentHandler* documentHandler() const { return _documentHandler; }
    void setdocumentHandler(RichTextDocumentHandler* handler);

    static Qt::Alignment normalisedVerticalAlignment(Qt::Alignment alignment);
    // Saves the data object without an undo step and without reloading.
    void saveDataSilently();

    Q_INVOKABLE void updateText(const QString& text, bool onDestructionCallback = false);
    Q_INVOKABLE void updateVerticalAlignment(Qt::Alignment alignment);
    Q_INVOKABLE void updateFillColor(SystemDocumentColor::Value value);
    Q_INVOKABLE void updateBorderColor(SystemDocumentColor::Value value);
    Q_INVOKABLE void updateFillOpacity(double value, bool immediately = false);
    Q_INVOKABLE void updateBorderWidth(int value, bool immediately = false);

    // The colour of the note's text where the text sets none itself, on the note's background as
    // that palette draws it: the kit's dark text, or its light grey where the background is dark
    // (dark grey fill, or no fill on a dark view); where that colour would not read (a contrast
    // below 4.5 to 1), black or white, whichever reads better. The view and the export paint it.
    QColor textColor(const SystemViewThemePalette& palette) const;
    // The same for QML, which passes the theme's current palette (the fill arguments only make the
    // binding follow them).
    Q_INVOKABLE QColor textColorOn(SystemViewThemePalette* palette, int fillColor, double fillOpacity) const;

    void updateFromData(const QJsonObject& data, bool settingUp) override;
    QJsonObject exportData() const override;
    void openUrls(const QList<QUrl>& urls) override { Q_UNUSED(urls) }
    bool hasCustomPaint() const override { return true; }
    void paintInstance(QPainter& painter, const SystemViewThemePalette& palette) override;

Q_SIGNALS:
    void inputChanged();
    void textChanged();
    void verticalAlignmentChanged();
    void fillColorChanged();
    void fillOpacityChanged();
    void borderColorChanged();
    void borderWidthChanged();
    void textAreaChanged();
    void documentHandlerChanged();
    void deselectTextIfNeeded();

private Q_SLOTS:
    void _onInputReceived();
    // A destroyed object: its pointer is already null, its change is told.
    void _oninputDestroyed() { Q_EMIT inputChanged(); }
    void _ontextAreaDestroyed() { Q_EMIT textAreaChanged(); }
    void _ondocumentHandlerDestroyed() { Q_EMIT documentHandlerChanged(); }
    // The property pattern's hooks of the value properties: nothing to forget.
    void _ontextDestroyed(QObject*) {}
    void _onverticalAlignmentDestroyed(QObject*) {}
    void _onfillColorDestroyed(QObject*) {}
    void _onfillOpacityDestroyed(QObject*) {}
    void _onborderColorDestroyed(QObject*) {}
    void _onborderWidthDestroyed(QObject*) {}

private:
    QPointer<SystemViewIO> _input;
    QString _text;
    Qt::Alignment _verticalAlignment = Qt::AlignVCenter;
    SystemDocumentColor::Value _fillColor = SystemDocumentColor::GREY;
    double _fillOpacity = 1.0;
    SystemDocumentColor::Value _borderColor = SystemDocumentColor::NONE;
    int _borderWidth = 1;
    QPointer<QQuickItem> _textArea;
    QPointer<RichTextDocumentHandler> _documentHandler;
};
