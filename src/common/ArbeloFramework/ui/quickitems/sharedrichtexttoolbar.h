#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;
class QQuickPopup;

// What a rich text area tells the shared formatting toolbar: attached to the area
// ("SharedRichTextToolbar.visible: ..."), it carries the format to show and relays the user's
// requests (change... signals, addImage). The attached object that became visible last is the
// controller's current item. GUI thread only.
class SharedRichTextToolbarAttachedProperty : public QObject
{
    Q_OBJECT
    QML_ATTACHED(SharedRichTextToolbarAttachedProperty)
    Q_PROPERTY(bool visible READ visible WRITE setvisible NOTIFY visibleChanged)
    Q_PROPERTY(double itemWidth READ itemWidth WRITE setitemWidth NOTIFY itemWidthChanged)
    Q_PROPERTY(double y READ y WRITE sety NOTIFY yChanged)
    Q_PROPERTY(bool bold READ bold WRITE setbold NOTIFY boldChanged)
    Q_PROPERTY(bool italic READ italic WRITE setitalic NOTIFY italicChanged)
    Q_PROPERTY(bool underline READ underline WRITE setunderline NOTIFY underlineChanged)
    Q_PROPERTY(bool strikeOut READ strikeOut WRITE setstrikeOut NOTIFY strikeOutChanged)
    Q_PROPERTY(Qt::Alignment horizontalAlignment READ horizontalAlignment WRITE sethorizontalAlignment NOTIFY
                   horizontalAlignmentChanged)
    Q_PROPERTY(bool isInList READ isInList WRITE setisInList NOTIFY isInListChanged)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setforegroundColor NOTIFY foregroundColorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setbackgroundColor NOTIFY backgroundColorChanged)

public:
    explicit SharedRichTextToolbarAttachedProperty(QObject* parent = nullptr);
    static SharedRichTextToolbarAttachedProperty* qmlAttachedProperties(QObject* object);

    bool visible() const { return _visible; }
    void setvisible(bool value);
    double itemWidth() const { return _itemWidth; }
    void setitemWidth(double value);
    double y() const { return _y; }
    void sety(double value);
    bool bold() const { return _bold; }
    void setbold(bool value);
    bool italic() const { return _italic; }
    void setitalic(bool value);
    bool underline() const { return _underline; }
    void setunderline(bool value);
    bool strikeOut() const { return _strikeOut; }
    void setstrikeOut(bool value);
    Qt::Alignment horizontalAlignment() const { return _horizontalAlignment; }
    void sethorizontalAlignment(Qt::Alignment value);
    bool isInList() const { return _isInList; }
    void setisInList(bool value);
    QColor foregroundColor() const { return _foregroundColor; }
    void setforegroundColor(const QColor& value);
    QColor backgroundColor() const { return _backgroundColor; }
    void setbackgroundColor(const QColor& value);

Q_SIGNALS:
    void visibleChanged();
    void itemWidthChanged();
    void yChanged();
    void boldChanged();
    void italicChanged();
    void underlineChanged();
    void strikeOutChanged();
    void horizontalAlignmentChanged();
    void isInListChanged();
    void foregroundColorChanged();
    void backgroundColorChanged();

    void changeBold(bool value);
    void changeItalic(bool value);
    void changeUnderline(bool value);
    void changeStrikeOut(bool value);
    void changeHorizontalAlignment(Qt::Alignment value);
    void changeIsInList(bool value);
    void changeForegroundColor(QColor value);
    void changeBackgroundColor(QColor value);
    void addImage();

private:
    bool _visible = false;
    double _itemWidth = 0;
    double _y = 0;
    bool _bold = false;
    bool _italic = false;
    bool _underline = false;
    bool _strikeOut = false;
    Qt::Alignment _horizontalAlignment;
    bool _isInList = false;
    QColor _foregroundColor;
    QColor _backgroundColor;
};

// The one formatting toolbar of the process: a "RichTextToolbar" popup created in the engine of
// the first area that needs it (owned by that engine, made anew once the engine has destroyed it),
// parented to the current area and mirroring its attached object. It opens when an area becomes
// current while none was and closes when none is left; a switch from one current area straight to
// another closes it.
class SharedRichTextToolbarController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SharedRichTextToolbarAttachedProperty* currentItem READ currentItem WRITE setcurrentItem NOTIFY
                   currentItemChanged)

public:
    ~SharedRichTextToolbarController() override;

    static SharedRichTextToolbarController* instance();
    static SharedRichTextToolbarController* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    SharedRichTextToolbarAttachedProperty* currentItem() const { return _currentItem; }
    void setcurrentItem(SharedRichTextToolbarAttachedProperty* item);

    void show(SharedRichTextToolbarAttachedProperty* item);
    void hide(SharedRichTextToolbarAttachedProperty* item);
    void forceClose(SharedRichTextToolbarAttachedProperty* item);

    QQuickPopup* _getQmlPopup(SharedRichTextToolbarAttachedProperty* item);
    void _setQmlPopup(QQuickPopup* popup);
    QQuickPopup* popup() const;

Q_SIGNALS:
    void currentItemChanged();

private Q_SLOTS:
    void _onCurrentItemDestroyed();
    void _onQmlPopupDestroyed();

private:
    SharedRichTextToolbarController();
    void _attachPopupTo(SharedRichTextToolbarAttachedProperty* item);
    void _watch(SharedRichTextToolbarAttachedProperty* item, bool watch);

    SharedRichTextToolbarAttachedProperty* _currentItem = nullptr;
    QPointer<QQuickPopup> _popup;
};
