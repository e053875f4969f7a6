/*
 * Declares the objects through which QML configures and shows item tooltips. Two abstract bases
 * hold the shared state, accessors and signals, while the derived classes publish them as Qt
 * properties and supply what varies. An attached object reaches the style of its kind through
 * _style(), and the style reports its changes through signals that bindings can follow. Ordinary
 * requests and forced ones have separate values, and useForcedValues is the flag between the two
 * sets. Since one style serves all items of its kind, show(text, delay) needs the current item to
 * be set first.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquicktext_p.h>

#include <limits>

class QJSEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
// Declared ahead because the attached base returns a pointer to the style before the style class
// is defined, while the style in turn uses the attached base.
class ZkAbstractTooltipStyle;

// Tooltips for every Qt Quick item through attached properties, in two twin kinds: the shared
// tooltip (ZkSharedTooltip, drawn by the toolkit's ZkTooltip in the window's ZkLayer) and the
// controls tooltip (ZkControlsTooltip, drawn by a Qt Quick Controls ToolTip). Each kind has one
// attached object per item (text, timing, size, placement), one process-wide style singleton
// that knows the item whose tooltip is wanted now, holds the forced values of show() and hide()
// and the common look, and places the tooltip, and one tooltip object per QML engine, created
// on first need from a component text whose bindings read the style.

// The properties of an item's tooltip that both kinds have, in their order; each kind declares
// them (and its own) itself, so that its meta-object lists them in the order of its interface.
#define ZK_TOOLTIP_ATTACHED_PROPERTIES                                                                                          \
    Q_PROPERTY(QString text READ text WRITE settext NOTIFY textChanged)                                                         \
    Q_PROPERTY(int delay READ delay WRITE setdelay NOTIFY delayChanged)                                                         \
    Q_PROPERTY(int timeout READ timeout WRITE settimeout NOTIFY timeoutChanged)                                                 \
    Q_PROPERTY(bool visible READ visible WRITE setvisible NOTIFY visibleChanged)                                                \
    Q_PROPERTY(qreal maximumWidth READ maximumWidth WRITE setmaximumWidth NOTIFY maximumWidthChanged)                           \
    Q_PROPERTY(qreal maximumHeight READ maximumHeight WRITE setmaximumHeight NOTIFY maximumHeightChanged)                       \
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setmaximumLineCount NOTIFY maximumLineCountChanged)             \
    Q_PROPERTY(QQuickText::TextElideMode elide READ elide WRITE setelide NOTIFY elideChanged)                                   \
    Q_PROPERTY(QQuickText::WrapMode wrapMode READ wrapMode WRITE setwrapMode NOTIFY wrapModeChanged)                            \
    Q_PROPERTY(bool followMouse READ followMouse WRITE setfollowMouse NOTIFY followMouseChanged)                                \
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE sethorizontalAlignment NOTIFY                   \
                   horizontalAlignmentChanged)                                                                                  \
    Q_PROPERTY(qreal horizontalAlignmentOffset READ horizontalAlignmentOffset WRITE sethorizontalAlignmentOffset NOTIFY         \
                   horizontalAlignmentOffsetChanged)                                                                            \
    Q_PROPERTY(Qt::Alignment verticalAlignment READ verticalAlignment WRITE setverticalAlignment NOTIFY verticalAlignmentChanged) \
    Q_PROPERTY(qreal verticalAlignmentOffset READ verticalAlignmentOffset WRITE setverticalAlignmentOffset NOTIFY               \
                   verticalAlignmentOffsetChanged)

// Settings of one item's tooltip (both kinds).
class ZkAbstractTooltipAttachedProperty : public QObject
{
    Q_OBJECT

public:
    // The timeout is a parameter so that each kind can start with its own value. No virtual method
    // may be relied on while this constructor runs: _style() is still pure here.
    ZkAbstractTooltipAttachedProperty(QObject* parent, int timeout);

    // The parent passed to the constructor may be any QObject and defaults to null, so callers
    // must be ready for a null result.
    QQuickItem* parentItem() const;
    QQuickWindow* window() const;

    QString text() const { return _text; }
    void settext(const QString& value);
    int delay() const { return _delay; }
    void setdelay(int value);
    int timeout() const { return _timeout; }
    void settimeout(int value);
    // Returns the stored request for this item and does not ask the tooltip object whether it is
    // on screen.
    bool visible() const { return _visible; }
    void setvisible(bool value);
    qreal maximumWidth() const { return _maximumWidth; }
    void setmaximumWidth(qreal value);
    qreal maximumHeight() const { return _maximumHeight; }
    void setmaximumHeight(qreal value);
    int maximumLineCount() const { return _maximumLineCount; }
    void setmaximumLineCount(int value);
    // The elide and wrap enums come from QQuickText, whose header is private to Qt. The build
    // therefore needs Qt Quick's private headers, and these have no compatibility promise between
    // Qt releases.
    QQuickText::TextElideMode elide() const { return _elide; }
    void setelide(QQuickText::TextElideMode value);
    QQuickText::WrapMode wrapMode() const { return _wrapMode; }
    void setwrapMode(QQuickText::WrapMode value);
    bool followMouse() const { return _followMouse; }
    void setfollowMouse(bool value);
    Qt::Alignment horizontalAlignment() const { return _horizontalAlignment; }
    void sethorizontalAlignment(Qt::Alignment value);
    qreal horizontalAlignmentOffset() const { return _horizontalAlignmentOffset; }
    void sethorizontalAlignmentOffset(qreal value);
    Qt::Alignment verticalAlignment() const { return _verticalAlignment; }
    void setverticalAlignment(Qt::Alignment value);
    qreal verticalAlignmentOffset() const { return _verticalAlignmentOffset; }
    void setverticalAlignmentOffset(qreal value);

    // Makes this item current and shows `text` after `delay` ms (default: at once).
    Q_INVOKABLE void show(const QString& text, int delay = -1);
    // Ends the forced request: the tooltip closes after `timeout` ms (default: at once).
    Q_INVOKABLE void hide(int timeout = -1);

Q_SIGNALS:
    // The signals live in the base although the properties are declared in the derived classes,
    // because NOTIFY can name an inherited signal. Renaming one here means changing the property
    // macro too.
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
    // Notifies for the read-only window property, which each derived class declares itself,
    // outside the shared macro.
    void windowChanged();

protected:
    // Leads from an item's settings to the singleton of the same kind. Returning the other kind's
    // style would make that style hold an attached object of a type that its currentItem property
    // does not expect.
    virtual ZkAbstractTooltipStyle* _style() const = 0;

private:
    void _repositionIfCurrent(bool followMouseChanged);

    QString _text;
    // Both times are in milliseconds. This delay and the style's forced delay are separate fields
    // that happen to start at the same 500, so changing one leaves the other as it is.
    int _delay = 500;
    int _timeout = 100;
    bool _visible = false;
    // The largest double stands for "no limit": a real width such as 300 is always below it, so
    // code can compare against it without a special case.
    qreal _maximumWidth = std::numeric_limits<double>::max();
    qreal _maximumHeight = std::numeric_limits<double>::max();
    // Also means "no limit", but unlike the floating-point limits it must not be added to: INT_MAX
    // + 1 is signed overflow.
    int _maximumLineCount = std::numeric_limits<int>::max();
    QQuickText::TextElideMode _elide = QQuickText::ElideRight;
    QQuickText::WrapMode _wrapMode = QQuickText::WordWrap;
    bool _followMouse = false;
    // Qt::Alignment is a set of flags covering both axes, so the type alone does not keep a
    // vertical flag out of the horizontal setting.
    Qt::Alignment _horizontalAlignment = Qt::AlignHCenter;
    qreal _horizontalAlignmentOffset = 0;
    Qt::Alignment _verticalAlignment = Qt::AlignTop;
    qreal _verticalAlignmentOffset = 0;
};

// The properties of both styles after the current item (whose type is the kind's attached object),
// in their order.
#define ZK_TOOLTIP_STYLE_PROPERTIES                                                                                \
    Q_PROPERTY(bool displayTooltipAfterDelay READ displayTooltipAfterDelay NOTIFY displayTooltipAfterDelayChanged) \
    Q_PROPERTY(bool useForcedValues READ useForcedValues NOTIFY useForcedValuesChanged)                            \
    Q_PROPERTY(QString forcedValueText READ forcedValueText NOTIFY forcedValueTextChanged)                         \
    Q_PROPERTY(int forcedValueDelay READ forcedValueDelay NOTIFY forcedValueDelayChanged)                          \
    Q_PROPERTY(int forcedValueTimeout READ forcedValueTimeout NOTIFY forcedValueTimeoutChanged)                    \
    Q_PROPERTY(bool forcedValueDisplayTooltipAfterDelay READ forcedValueDisplayTooltipAfterDelay NOTIFY            \
                   forcedValueDisplayTooltipAfterDelayChanged)                                                     \
    Q_PROPERTY(QColor color MEMBER _color NOTIFY colorChanged)                                                     \
    Q_PROPERTY(qreal topLeftRadius MEMBER _topLeftRadius NOTIFY topLeftRadiusChanged)                              \
    Q_PROPERTY(qreal topRightRadius MEMBER _topRightRadius NOTIFY topRightRadiusChanged)                           \
    Q_PROPERTY(qreal bottomRightRadius MEMBER _bottomRightRadius NOTIFY bottomRightRadiusChanged)                  \
    Q_PROPERTY(qreal bottomLeftRadius MEMBER _bottomLeftRadius NOTIFY bottomLeftRadiusChanged)                     \
    Q_PROPERTY(QColor fuzzyColor MEMBER _fuzzyColor NOTIFY fuzzyColorChanged)                                      \
    Q_PROPERTY(qreal fuzzyRadius MEMBER _fuzzyRadius NOTIFY fuzzyRadiusChanged)                                    \
    Q_PROPERTY(QColor borderColor MEMBER _borderColor NOTIFY borderColorChanged)                                   \
    Q_PROPERTY(qreal borderWidth MEMBER _borderWidth NOTIFY borderWidthChanged)                                    \
    Q_PROPERTY(QColor textColor MEMBER _textColor NOTIFY textColorChanged)                                         \
    Q_PROPERTY(qreal textMargin MEMBER _textMargin NOTIFY textMarginChanged)                                       \
    Q_PROPERTY(QFont font MEMBER _font NOTIFY fontChanged)                                                         \
    Q_PROPERTY(qreal maximumWidth MEMBER _maximumWidth NOTIFY maximumWidthChanged)                                 \
    Q_PROPERTY(qreal maximumHeight MEMBER _maximumHeight NOTIFY maximumHeightChanged)                              \
    Q_PROPERTY(qreal margins MEMBER _margins NOTIFY marginsChanged)

// Style of one kind: the current item, the forced values, the common look, and the placing.
class ZkAbstractTooltipStyle : public QObject
{
    Q_OBJECT

public:
    static inline const QString DEFAULT_FONT_FAMILY = QStringLiteral("Helvetica");

    ZkAbstractTooltipStyle(int forcedValueTimeout);
    ~ZkAbstractTooltipStyle() override;

    // Null when no item is current, which is also the initial state. The derived classes hide this
    // method with one that returns their own attached type.
    ZkAbstractTooltipAttachedProperty* currentItem() const { return _currentItem; }
    // Accepts either kind of attached object as far as the compiler can tell. Callers holding only
    // a base pointer must pass an item of this style's own kind, since the derived classes present
    // the current item as their own type.
    void setcurrentItem(ZkAbstractTooltipAttachedProperty* item);
    bool displayTooltipAfterDelay() const { return _displayTooltipAfterDelay; }
    // This flag and the forced values have no WRITE in the property macro, so QML can bind to them
    // but not assign them; requests go through show() and hide() instead.
    bool useForcedValues() const { return _useForcedValues; }
    QString forcedValueText() const { return _forcedValueText; }
    int forcedValueDelay() const { return _forcedValueDelay; }
    int forcedValueTimeout() const { return _forcedValueTimeout; }
    bool forcedValueDisplayTooltipAfterDelay() const { return _forcedValueDisplayTooltipAfterDelay; }
    bool isTrackingMouse() const { return _trackingMouse; }

    // These two overloads name the item that asks, which matters because many items share the
    // style and the asking one need not be current.
    void show(ZkAbstractTooltipAttachedProperty* attached);
    void hide(ZkAbstractTooltipAttachedProperty* attached);
    void show(const QString& text, int delay);
    // A call such as hide(0) picks this overload, as the literal is an exact match for int,
    // whereas hide(nullptr) picks the one that takes an item.
    void hide(int timeout);
    void forceClose(ZkAbstractTooltipAttachedProperty* attached);
    void updateFollowMouse(ZkAbstractTooltipAttachedProperty* attached);
    void updatePosition(ZkAbstractTooltipAttachedProperty* attached);
    // Invokable so that QML, including the tooltip's own component, can ask for a new placement.
    // It takes no item and so concerns the current one.
    Q_INVOKABLE void repositionTooltip();

    // The tooltip object of the attached object's engine, created when missing and asked.
    QObject* _getQmlTooltip(ZkAbstractTooltipAttachedProperty* attached, bool create);
    // An address identifies an object only while that object lives; a later object may get the
    // same address, so the text should not be kept as a lasting id.
    static QString _pointerToString(const void* pointer);

Q_SIGNALS:
    void currentItemChanged();
    void displayTooltipAfterDelayChanged();
    void useForcedValuesChanged();
    void forcedValueTextChanged();
    void forcedValueDelayChanged();
    void forcedValueTimeoutChanged();
    void forcedValueDisplayTooltipAfterDelayChanged();
    // The signals from here on belong to the MEMBER properties. The code that moc generates emits
    // them when a property write changes the value; C++ code that assigns the field directly must
    // emit the signal itself, or bindings keep the old look.
    void colorChanged();
    void topLeftRadiusChanged();
    void topRightRadiusChanged();
    void bottomRightRadiusChanged();
    void bottomLeftRadiusChanged();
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

protected:
    // What differs between the kinds.
    virtual QByteArray _componentText(QQmlEngine* engine) const = 0;
    // Differs between the kinds so that one engine can hold a tooltip of each kind without one
    // replacing the other. The literals returned have static storage, so the pointer stays valid.
    virtual const char* _engineProperty() const = 0;
    // Given as a name because the base knows the tooltip only as a QObject. It must match a method
    // of the component's root object: "forceClose" for the shared kind, "close" for the controls
    // kind.
    virtual const char* _closeMethod() const = 0;
    virtual bool _isTooltipObject(QObject* object) const = 0;
    virtual void _updateToolTipPosition(QObject* tooltip, qreal x, qreal y) = 0;
    // Does nothing by default; the controls kind overrides it because it has additional state tied
    // to the current item.
    virtual void _onCurrentItemSet() {}

    // In Qt, returning true from an event filter stops the event before it reaches the watched
    // object, so events that are merely observed have to be passed on.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void _setMouseTracking(bool on);
    void _setDisplay(bool value);
    // Takes a flag together with its change signal, so one routine can serve several flags. The
    // two must belong to the same property, otherwise bindings on the flag would miss the change.
    void _pulse(bool* flag, void (ZkAbstractTooltipStyle::*changed)());
    void _closeTooltip(QObject* tooltip);
    void _setTooltipParent(QObject* tooltip, ZkAbstractTooltipAttachedProperty* attached);
    // (w, h) of the tooltip in its owner's coordinates, after resetting its size to its implicit one.
    QSizeF _sizeInOwner(QObject* tooltip, QQuickItem* owner, Qt::Alignment horizontal, Qt::Alignment vertical);
    // The point is in scene coordinates and has to be mapped before it is combined with positions
    // inside an item. For an unrotated, unscaled item at scene (100, 40), a mouse at (130, 50) is
    // at (30, 10) in the item.
    void _repositionTooltipForMouseScenePosition(const QPointF& scenePosition);

private Q_SLOTS:
    // By the time QObject emits destroyed(), the derived parts of the object are gone, so a slot
    // run from that signal must not use the old item as an attached object.
    void _onCurrentItemDestroyed();

private:
    // A plain pointer that does not become null by itself when the item is deleted, so it has to
    // be cleared before anything reads it again.
    ZkAbstractTooltipAttachedProperty* _currentItem = nullptr;
    // Kept so that exactly this connection can be removed when another item becomes current;
    // otherwise the end of an earlier item could still affect the style.
    QMetaObject::Connection _currentItemConnection;
    bool _displayTooltipAfterDelay = false;
    bool _useForcedValues = false;
    QString _forcedValueText;
    int _forcedValueDelay = 500;
    int _forcedValueTimeout = 100;
    bool _forcedValueDisplayTooltipAfterDelay = false;
    bool _trackingMouse = false;

    // Lets attached objects reach the style's non-public members; the derived style classes have
    // no such access to the private fields above.
    friend class ZkAbstractTooltipAttachedProperty;

protected:
    // The look (MEMBER properties, declared by each kind).
    QColor _color = QColor(QStringLiteral("#ECECEC"));
    // The look is protected rather than private because the moc code of the derived classes reads
    // and writes these fields directly for their MEMBER properties.
    qreal _topLeftRadius = 0;
    qreal _topRightRadius = 0;
    qreal _bottomRightRadius = 0;
    qreal _bottomLeftRadius = 0;
    // The alpha of 55 out of 255 makes this black about 22 percent opaque.
    QColor _fuzzyColor = QColor(0, 0, 0, 55);
    qreal _fuzzyRadius = 5;
    QColor _borderColor = Qt::black;
    qreal _borderWidth = 0;
    QColor _textColor = QColor(QStringLiteral("#3C3C3C"));
    qreal _textMargin = 5;
    QFont _font;
    qreal _maximumWidth = std::numeric_limits<double>::max();
    qreal _maximumHeight = std::numeric_limits<double>::max();
    qreal _margins = 5;
};

class ZkSharedTooltipAttachedProperty : public ZkAbstractTooltipAttachedProperty
{
    Q_OBJECT
    QML_ATTACHED(ZkSharedTooltipAttachedProperty)
    ZK_TOOLTIP_ATTACHED_PROPERTIES
    Q_PROPERTY(bool keepInsideParentLayer READ keepInsideParentLayer WRITE setkeepInsideParentLayer NOTIFY keepInsideParentLayerChanged)
    Q_PROPERTY(QQuickWindow* window READ window NOTIFY windowChanged)

public:
    explicit ZkSharedTooltipAttachedProperty(QObject* parent = nullptr);
    // QML calls this to create the attached object the first time an item uses the attached type,
    // then reuses the result for that item. QML_ATTACHED requires this name and signature.
    static ZkSharedTooltipAttachedProperty* qmlAttachedProperties(QObject* object);

    bool keepInsideParentLayer() const { return _keepInsideParentLayer; }
    void setkeepInsideParentLayer(bool value);

Q_SIGNALS:
    void keepInsideParentLayerChanged();

protected:
    ZkAbstractTooltipStyle* _style() const override;

private:
    bool _keepInsideParentLayer = true;
};

// Declares currentItem itself instead of through the shared macro, because the property's type is
// the attached class of this kind.
class ZkSharedTooltipStyle : public ZkAbstractTooltipStyle
{
    Q_OBJECT
    Q_PROPERTY(ZkSharedTooltipAttachedProperty* currentItem READ currentItem WRITE setcurrentItem NOTIFY currentItemChanged)
    ZK_TOOLTIP_STYLE_PROPERTIES

public:
    static ZkSharedTooltipStyle* instance();
    // Has the signature of a QML singleton provider. An engine normally takes ownership of the
    // object a provider returns, so an instance shared by several engines must be under C++
    // ownership, or the first engine to go would delete it for the others.
    static ZkSharedTooltipStyle* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    ZkSharedTooltipAttachedProperty* currentItem() const;
    // Hides the base setter, so a call through this type accepts only attached objects of the
    // shared kind. A call through a base pointer bypasses that check.
    void setcurrentItem(ZkSharedTooltipAttachedProperty* item) { ZkAbstractTooltipStyle::setcurrentItem(item); }

protected:
    // Not public, so outside code obtains the style through instance() instead of making a second
    // one with its own current item.
    ZkSharedTooltipStyle();
    QByteArray _componentText(QQmlEngine* engine) const override;
    const char* _engineProperty() const override { return "__private__ZkSharedTooltip"; }
    const char* _closeMethod() const override { return "forceClose"; }
    bool _isTooltipObject(QObject* object) const override;
    void _updateToolTipPosition(QObject* tooltip, qreal x, qreal y) override;
};

// The controls kind: no keepInsideParentLayer.
class ZkControlsTooltipAttachedProperty : public ZkAbstractTooltipAttachedProperty
{
    Q_OBJECT
    QML_ATTACHED(ZkControlsTooltipAttachedProperty)
    ZK_TOOLTIP_ATTACHED_PROPERTIES
    Q_PROPERTY(QQuickWindow* window READ window NOTIFY windowChanged)

public:
    explicit ZkControlsTooltipAttachedProperty(QObject* parent = nullptr);
    static ZkControlsTooltipAttachedProperty* qmlAttachedProperties(QObject* object);

protected:
    ZkAbstractTooltipStyle* _style() const override;
};

class ZkControlsTooltipStyle : public ZkAbstractTooltipStyle
{
    Q_OBJECT
    Q_PROPERTY(ZkControlsTooltipAttachedProperty* currentItem READ currentItem WRITE setcurrentItem NOTIFY currentItemChanged)
    Q_PROPERTY(QString currentItemQmlEngineId READ currentItemQmlEngineId NOTIFY currentItemQmlEngineIdChanged)
    ZK_TOOLTIP_STYLE_PROPERTIES

public:
    static ZkControlsTooltipStyle* instance();
    // The same ownership rule applies here as for the shared style: the process-wide object must
    // outlive any single engine.
    static ZkControlsTooltipStyle* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    ZkControlsTooltipAttachedProperty* currentItem() const;
    void setcurrentItem(ZkControlsTooltipAttachedProperty* item) { ZkAbstractTooltipStyle::setcurrentItem(item); }

    // The style is common to all engines while each engine has its own tooltip object. A tooltip's
    // bindings can compare this id with that of their own engine to tell whether the current item
    // concerns them.
    QString currentItemQmlEngineId() const { return _currentItemQmlEngineId; }

Q_SIGNALS:
    void currentItemQmlEngineIdChanged();

protected:
    ZkControlsTooltipStyle();
    QByteArray _componentText(QQmlEngine* engine) const override;
    const char* _engineProperty() const override { return "__private__ZkControlsTooltip"; }
    const char* _closeMethod() const override { return "close"; }
    bool _isTooltipObject(QObject* object) const override;
    void _updateToolTipPosition(QObject* tooltip, qreal x, qreal y) override;
    // Gives this kind a point at which to bring its engine id in line with the newly set item, so
    // the two do not drift apart.
    void _onCurrentItemSet() override;

private:
    // Empty until a value is assigned. A change has to be followed by
    // currentItemQmlEngineIdChanged(), since the property is read-only and bindings have no other
    // way to notice it.
    QString _currentItemQmlEngineId;
    bool _moving = false;
};
