// The runtime's combo box: the Qt Quick Templates combo box that keeps its selected entry while
// the item model changes (also across a sort/filter proxy's re-sort), may keep a typed value
// that matches no entry, reports Escape/Back as `userCancel`, and can move the popup's
// highlight to a row. Its popup type places itself against the overlay and flips to the side
// that shows more of it.
#pragma once

#include <QLoggingCategory>
#include <QModelIndex>
#include <QVariant>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p_p.h>
#include <QtQuickTemplates2/private/qquickpopuppositioner_p_p.h>

Q_DECLARE_LOGGING_CATEGORY(lcPopupPositioner)

class SketchQuickComboBox : public QQuickComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool acceptUnknownValue READ acceptUnknownValue WRITE setacceptUnknownValue NOTIFY acceptUnknownValueChanged)
    Q_CLASSINFO("QML.Element", "SketchQuickComboBox")

public:
    explicit SketchQuickComboBox(QQuickItem* parent = nullptr);
    ~SketchQuickComboBox() override;

    bool acceptUnknownValue() const { return _acceptUnknownValue; }
    void setacceptUnknownValue(bool value);

public slots:
    // Moves the open popup's highlight to `value` by replaying Up or Down.
    void forceHighlightedIndex(int value);

signals:
    void acceptUnknownValueChanged();
    void userCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private slots:
    void _saveDataBeforeChange();
    void _clearData();
    void _onCurrentIndexChanged();
    void _restoreCurrentIndexIfNeeded();
    void _onEditTextChanged();
    void _onRowsInserted(const QModelIndex& parent, int first, int last);
    void _onRowsRemoved(const QModelIndex& parent, int first, int last);
    void _onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);
    void _onModelReset();
    void _standard_onModelLayoutChanged();
    void _sortfilter_onModelLayoutChanged();
    void _sortfilter_queueud_onModelLayoutChanged();
    void _onModelChanged();
    void _onItemModelDestroyed();

private:
    void _restoreByValue();

    bool _acceptUnknownValue = true;
    bool _waitingForQueuedLayoutChange = false;
    bool _highlightReachedWithArrowKeys = false;
    bool _isForcingHighlightedIndex = false;
    int _previousCurrentIndex = -1;
    QVariant _previousCurrentValue;
    QVariant _itemModel;
};

class SketchQuickComboBoxPopup : public QQuickPopup
{
    Q_OBJECT
    Q_CLASSINFO("QML.Element", "SketchQuickComboBoxPopup")

public:
    explicit SketchQuickComboBoxPopup(QObject* parent = nullptr);
};

class SketchQuickComboBoxPopupPrivate : public QQuickPopupPrivate
{
public:
    QQuickPopupPositioner* getPositioner() override;
};

class SketchQuickComboBoxPopupPositioner : public QQuickPopupPositioner
{
public:
    using QQuickPopupPositioner::QQuickPopupPositioner;
    void reposition() override;
};
