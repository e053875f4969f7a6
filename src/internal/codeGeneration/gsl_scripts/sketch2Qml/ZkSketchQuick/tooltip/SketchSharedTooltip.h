// One shared tooltip for every item: items carry the attached properties of
// `SketchSharedTooltip`; the process-wide `SketchSharedTooltipStyle` holds the look, remembers
// the current item and places the one tooltip popup that each QML engine creates on first use.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquicktext_p.h>
#include <limits>

class QQuickPopup;
class QQuickWindow;
class SketchSharedTooltipAttachedProperty;

// Works in two modes chosen by useForcedValues. In item mode the popup reads text, delay and
// timeout from the current item and displayTooltipAfterDelay asks for display; in forced mode it
// reads the forcedValue properties instead. The properties notify because the popups are driven by
// bindings on them, so a state change without its signal would leave a popup out of step.
class SketchSharedTooltipStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SketchSharedTooltipAttachedProperty* currentItem READ currentItem WRITE setcurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(QString currentItemQmlEngineId READ currentItemQmlEngineId NOTIFY currentItemQmlEngineIdChanged)
    Q_PROPERTY(bool displayTooltipAfterDelay READ displayTooltipAfterDelay NOTIFY displayTooltipAfterDelayChanged)
    Q_PROPERTY(bool useForcedValues READ useForcedValues NOTIFY useForcedValuesChanged)
    Q_PROPERTY(QString forcedValueText READ forcedValueText NOTIFY forcedValueTextChanged)
    Q_PROPERTY(int forcedValueDelay READ forcedValueDelay NOTIFY forcedValueDelayChanged)
    Q_PROPERTY(int forcedValueTimeout READ forcedValueTimeout NOTIFY forcedValueTimeoutChanged)
    Q_PROPERTY(bool forcedValueDisplayTooltipAfterDelay READ forcedValueDisplayTooltipAfterDelay NOTIFY forcedValueDisplayTooltipAfterDelayChanged)
    Q_PROPERTY(QColor color READ color WRITE setcolor NOTIFY colorChanged)
    Q_PROPERTY(double radius READ radius WRITE setradius NOTIFY radiusChanged)
    Q_PROPERTY(QColor fuzzyColor READ fuzzyColor WRITE setfuzzyColor NOTIFY fuzzyColorChanged)
    Q_PROPERTY(double fuzzyRadius READ fuzzyRadius WRITE setfuzzyRadius NOTIFY fuzzyRadiusChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setborderColor NOTIFY borderColorChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setborderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE settextColor NOTIFY textColorChanged)
    Q_PROPERTY(double textMargin READ textMargin WRITE settextMargin NOTIFY textMarginChanged)
    Q_PROPERTY(QFont font READ font WRITE setfont NOTIFY fontChanged)
    Q_PROPERTY(double maximumWidth READ maximumWidth WRITE setmaximumWidth NOTIFY maximumWidthChanged)
    Q_PROPERTY(double maximumHeight READ maximumHeight WRITE setmaximumHeight NOTIFY maximumHeightChanged)
    Q_PROPERTY(double margins READ margins WRITE setmargins NOTIFY marginsChanged)

public:
    static const QString DEFAULT_FONT_FAMILY;
    // Name of the dynamic property under which an engine keeps its popup. The engine itself serves
    // as the cache, so this class needs no map of engines.
    static constexpr const char* SKETCHSHAREDTOOPTIP_QMLENGINE_HIDDEN_PROPERTY = "__private__SketchSharedTooltip";

    static SketchSharedTooltipStyle* instance();
    // Provider with the signature that Qt expects for registering a QML singleton.
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);
    ~SketchSharedTooltipStyle() override;

    SketchSharedTooltipAttachedProperty* currentItem() const { return _currentItem; }
    QString currentItemQmlEngineId() const { return _currentItemQmlEngineId; }
    // Tells that display was asked for, not that the popup is on screen: the popup's delay still
    // has to pass, and Escape closes the popup without clearing this.
    bool displayTooltipAfterDelay() const { return _displayTooltipAfterDelay; }
    bool useForcedValues() const { return _useForcedValues; }
    QString forcedValueText() const { return _forcedValueText; }
    int forcedValueDelay() const { return _forcedValueDelay; }
    int forcedValueTimeout() const { return _forcedValueTimeout; }
    bool forcedValueDisplayTooltipAfterDelay() const { return _forcedValueDisplayTooltipAfterDelay; }
    QColor color() const { return _color; }
    double radius() const { return _radius; }
    QColor fuzzyColor() const { return _fuzzyColor; }
    double fuzzyRadius() const { return _fuzzyRadius; }
    QColor borderColor() const { return _borderColor; }
    double borderWidth() const { return _borderWidth; }
    QColor textColor() const { return _textColor; }
    double textMargin() const { return _textMargin; }
    QFont font() const { return _font; }
    double maximumWidth() const { return _maximumWidth; }
    double maximumHeight() const { return _maximumHeight; }
    double margins() const { return _margins; }

    // Also writable from QML. Assigning an item closes the former item's tooltip but does not show
    // the new one.
    void setcurrentItem(SketchSharedTooltipAttachedProperty* item);
    void setcolor(const QColor& value);
    void setradius(double value);
    void setfuzzyColor(const QColor& value);
    void setfuzzyRadius(double value);
    void setborderColor(const QColor& value);
    void setborderWidth(double value);
    void settextColor(const QColor& value);
    void settextMargin(double value);
    void setfont(const QFont& value);
    void setmaximumWidth(double value);
    void setmaximumHeight(double value);
    void setmargins(double value);

    // The overloads taking an item serve the visible property and use item mode; those taking text
    // or a timeout serve explicit calls and use forced values.
    void show(SketchSharedTooltipAttachedProperty* item);
    void hide(SketchSharedTooltipAttachedProperty* item);
    void show(const QString& text, int delay);
    void hide(int timeout);
    // Unlike hide(), this does not require the item to be the current one.
    void forceClose(SketchSharedTooltipAttachedProperty* item);
    void updateFollowMouse(SketchSharedTooltipAttachedProperty* item);
    void updatePosition(SketchSharedTooltipAttachedProperty* item);

    // The popup of the item's engine (created on demand); for tests and the attached object.
    QQuickPopup* popupFor(SketchSharedTooltipAttachedProperty* item, bool create) { return _getQmlTooltip(item, create); }
    // Equivalent to asking whether mouse tracking is active, since the filter is installed only
    // while the current item follows the mouse.
    bool isEventFilterInstalled() const { return _isEventFilterInstalled; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // A slot so that the popup's QML handlers can call it when its size or position changes.
    void repositionTooltip();

signals:
    void currentItemChanged();
    void currentItemQmlEngineIdChanged();
    void displayTooltipAfterDelayChanged();
    void useForcedValuesChanged();
    void forcedValueTextChanged();
    void forcedValueDelayChanged();
    void forcedValueTimeoutChanged();
    void forcedValueDisplayTooltipAfterDelayChanged();
    void colorChanged();
    void radiusChanged();
    void fuzzyColorChanged();
    void fuzzyRadiusChanged();
    void borderColorChanged();
    void borderWidthChanged();
    void textColorChanged();
    void textMarginChanged();
    void fontChanged();
    void maximumWidthChanged();
    void maximumHeightChanged();
    void marginsChanged();

protected slots:
    void _onCurrentItemDestroyed();

private:
    // Private so that instance() remains the only way to obtain the object.
    SketchSharedTooltipStyle();

    QQuickPopup* _getQmlTooltip(SketchSharedTooltipAttachedProperty* item, bool create);
    QString _pointerToString(QObject* object) const;
    void _addEventFilter();
    void _removeEventFilter();
    void _applyFollowMode();
    void _clearDisplayTooltipAfterDelay();
    void _repositionTooltipForMouseScenePosition(const QPointF& scenePosition);
    void _updateToolTipPosition(QQuickPopup* popup, double x, double y);
    QSizeF _popupSizeInItem(QQuickPopup* popup, SketchSharedTooltipAttachedProperty* item) const;

    // Not owned; the item belongs to its attachee. The raw pointer stays valid because the
    // destroyed signal, connected in setcurrentItem(), resets it to null.
    SketchSharedTooltipAttachedProperty* _currentItem = nullptr;
    // Changes together with _currentItem. Each popup compares it with the id in its own source, so
    // just the one in the item's engine can open.
    QString _currentItemQmlEngineId;
    bool _displayTooltipAfterDelay = false;
    // Set by show(text, delay) and cleared by show(item); hiding leaves it as it is.
    bool _useForcedValues = false;
    QString _forcedValueText;
    // The popup reads this only in forced mode, and show(text, delay) overwrites it before
    // entering that mode.
    int _forcedValueDelay = 500;
    // Keeps -1 until the first hide(timeout), which stores 0 or more.
    int _forcedValueTimeout = -1;
    bool _forcedValueDisplayTooltipAfterDelay = false;
    QColor _color = QColor(0xEC, 0xEC, 0xEC);
    double _radius = 0.0;
    // Alpha 0x37 is 55 of 255, so the black shadow is a little over one fifth opaque.
    QColor _fuzzyColor = QColor(0, 0, 0, 0x37);
    double _fuzzyRadius = 5.0;
    QColor _borderColor = Qt::black;
    double _borderWidth = 0.0;
    QColor _textColor = QColor(0x3C, 0x3C, 0x3C);
    double _textMargin = 5.0;
    QFont _font;
    // The largest double stands for no limit. The popup takes the smallest of the label's width,
    // the item's limit and this one: a label of 320 with an item limit of 200 gives 200.
    double _maximumWidth = std::numeric_limits<double>::max();
    double _maximumHeight = std::numeric_limits<double>::max();
    double _margins = 5.0;
    // Kept in step with the installed filter, and also the switch in _updateToolTipPosition()
    // between plain placement and placement kept inside the overlay.
    bool _isEventFilterInstalled = false;
    // True only during the setPosition() call in mouse mode, to break the loop through the popup's
    // position handlers.
    bool _isUpdatingPosition = false;
};

// Per-item settings and requests. It holds no popup and no reference to one: it stores values,
// emits changes and calls the style singleton, which decides whether this item is the one being
// shown. Its QObject parent is the attachee, which fixes its lifetime and gives access to the
// item.
class SketchSharedTooltipAttachedProperty : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE settext NOTIFY textChanged)
    Q_PROPERTY(int delay READ delay WRITE setdelay NOTIFY delayChanged)
    Q_PROPERTY(int timeout READ timeout WRITE settimeout NOTIFY timeoutChanged)
    Q_PROPERTY(bool visible READ visible WRITE setvisible NOTIFY visibleChanged)
    Q_PROPERTY(double maximumWidth READ maximumWidth WRITE setmaximumWidth NOTIFY maximumWidthChanged)
    Q_PROPERTY(double maximumHeight READ maximumHeight WRITE setmaximumHeight NOTIFY maximumHeightChanged)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setmaximumLineCount NOTIFY maximumLineCountChanged)
    Q_PROPERTY(QQuickText::TextElideMode elide READ elide WRITE setelide NOTIFY elideChanged)
    Q_PROPERTY(QQuickText::WrapMode wrapMode READ wrapMode WRITE setwrapMode NOTIFY wrapModeChanged)
    Q_PROPERTY(bool followMouse READ followMouse WRITE setfollowMouse NOTIFY followMouseChanged)
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE sethorizontalAlignment NOTIFY horizontalAlignmentChanged)
    Q_PROPERTY(double horizontalAlignmentOffset READ horizontalAlignmentOffset WRITE sethorizontalAlignmentOffset NOTIFY horizontalAlignmentOffsetChanged)
    Q_PROPERTY(Qt::Alignment verticalAlignment READ verticalAlignment WRITE setverticalAlignment NOTIFY verticalAlignmentChanged)
    Q_PROPERTY(double verticalAlignmentOffset READ verticalAlignmentOffset WRITE setverticalAlignmentOffset NOTIFY verticalAlignmentOffsetChanged)
    Q_PROPERTY(QQuickWindow* window READ window NOTIFY windowChanged)

public:
    // The attachee becomes the QObject parent, so this object is deleted together with it.
    explicit SketchSharedTooltipAttachedProperty(QObject* attachee);
    ~SketchSharedTooltipAttachedProperty() override;

    // Found by the QML engine through the type information declared at the end of this header; the
    // name and signature are fixed by Qt.
    static SketchSharedTooltipAttachedProperty* qmlAttachedProperties(QObject* object);

    QQuickItem* parentItem() const;
    // Null while the item is in no window, and for an attachee that is not an Item.
    QQuickWindow* window() const;

    QString text() const { return _text; }
    int delay() const { return _delay; }
    int timeout() const { return _timeout; }
    // The last value set through setvisible(). It stays true when another item becomes current or
    // the popup closes by itself, so it does not prove that the tooltip is on screen.
    bool visible() const { return _visible; }
    double maximumWidth() const { return _maximumWidth; }
    double maximumHeight() const { return _maximumHeight; }
    int maximumLineCount() const { return _maximumLineCount; }
    QQuickText::TextElideMode elide() const { return _elide; }
    QQuickText::WrapMode wrapMode() const { return _wrapMode; }
    bool followMouse() const { return _followMouse; }
    Qt::Alignment horizontalAlignment() const { return _horizontalAlignment; }
    double horizontalAlignmentOffset() const { return _horizontalAlignmentOffset; }
    Qt::Alignment verticalAlignment() const { return _verticalAlignment; }
    double verticalAlignmentOffset() const { return _verticalAlignmentOffset; }

    void settext(const QString& value);
    void setdelay(int value);
    void settimeout(int value);
    void setvisible(bool value);
    void setmaximumWidth(double value);
    void setmaximumHeight(double value);
    void setmaximumLineCount(int value);
    void setelide(QQuickText::TextElideMode value);
    void setwrapMode(QQuickText::WrapMode value);
    // For the current visible item this takes effect at once, installing or removing the event
    // filter and placing the popup again.
    void setfollowMouse(bool value);
    void sethorizontalAlignment(Qt::Alignment value);
    void sethorizontalAlignmentOffset(double value);
    void setverticalAlignment(Qt::Alignment value);
    void setverticalAlignmentOffset(double value);

public slots:
    void show(const QString& text, int delay);
    // Uses a delay of 0, not the delay property.
    void show(const QString& text);
    void hide(int timeout);
    // Passes -1, which the style stores as 0.
    void hide();

signals:
    void textChanged();
    void delayChanged();
    void timeoutChanged();
    void visibleChanged();
    void maximumWidthChanged();
    void maximumHeightChanged();
    void maximumLineCountChanged();
    void elideChanged();
    void wrapModeChanged();
    void followMouseChanged();
    void horizontalAlignmentChanged();
    void horizontalAlignmentOffsetChanged();
    void verticalAlignmentChanged();
    void verticalAlignmentOffsetChanged();
    // Forwarded from the item's own signal.
    void windowChanged();

private:
    bool _isShownCurrent() const;

    QString _text;
    // In milliseconds, as the popup's delay expects; used in item mode only.
    int _delay = 500;
    // A timeout that is not positive sets no automatic closing, so by default the tooltip stays
    // until it is hidden.
    int _timeout = -1;
    bool _visible = false;
    double _maximumWidth = std::numeric_limits<double>::max();
    double _maximumHeight = std::numeric_limits<double>::max();
    // The largest 32-bit int, meaning no practical line limit; the popup's source uses the same
    // number when no item is current.
    int _maximumLineCount = 2147483647;
    QQuickText::TextElideMode _elide = QQuickText::ElideRight;
    QQuickText::WrapMode _wrapMode = QQuickText::WordWrap;
    bool _followMouse = false;
    // Together with the top alignment below, this puts the tooltip centred above the item by
    // default, or above the cursor when following the mouse.
    Qt::Alignment _horizontalAlignment = Qt::AlignHCenter;
    // Added after alignment, with positive values moving right; the vertical offset moves down in
    // the same way.
    double _horizontalAlignmentOffset = 0.0;
    Qt::Alignment _verticalAlignment = Qt::AlignTop;
    double _verticalAlignmentOffset = 0.0;
};

// Lets the QML type registration see that this type provides qmlAttachedProperties(); without it
// the attached syntax would not work.
QML_DECLARE_TYPEINFO(SketchSharedTooltipAttachedProperty, QML_HAS_ATTACHED_PROPERTIES)
