#pragma once

#include <QPointer>
#include <QQuickItem>
#include <memory>

#include "LibraryEditor/libraryeditor.h"
#include "plugins/arbelomodulewindows.h"
#include "ui/misc/arbeloquickview.h"
#include "ui/qwidgets/arbelomessagebox.h"

class QHBoxLayout;
class QVBoxLayout;

// The root item of a library window's QML: it hands the window's editor to the QML.
class LibraryRootItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(LibraryEditor* libraryEditor READ libraryEditor WRITE setlibraryEditor NOTIFY libraryEditorChanged)

public:
    explicit LibraryRootItem(QQuickItem* parent = nullptr);

    LibraryEditor* libraryEditor() const { return _libraryEditor; }
    void setlibraryEditor(LibraryEditor* value);

Q_SIGNALS:
    void libraryEditorChanged();

private:
    QPointer<LibraryEditor> _libraryEditor;
};

// The Quick view of a library window: its root item gets the window's editor.
class LibraryQuickView : public ArbeloQuickView
{
    Q_OBJECT

public:
    explicit LibraryQuickView(LibraryEditor* editor, QWindow* parent = nullptr);

    LibraryEditor* libraryEditor() const { return _libraryEditor; }

Q_SIGNALS:
    void libraryEditorChanged();

protected:
    void _onSourceLoaded() override;

private:
    QPointer<LibraryEditor> _libraryEditor;
};

// The widgets of a library window: a left panel and a right panel side by side.
class Ui_LibraryEditorWindow
{
public:
    static const char* const LEFT_PANEL_NAME;
    static const char* const RIGHT_PANEL_NAME;

    void setupUi(QMainWindow* window);

    QWidget* centralwidget = nullptr;
    QHBoxLayout* centralWidgetLayout = nullptr;
    PartWidget* leftPanel = nullptr;
    QVBoxLayout* letfPanelLayout = nullptr;
    QWidget* rightPanel = nullptr;
    QVBoxLayout* rightPanelLayout = nullptr;
};

// A library window: the QML of the left panel (spread over the window for QML plug-ins, or while a
// plug-in asks for it) and the centre widget of a widget plug-in. Escape that nothing in it takes
// (a popup, a list's own use) closes it, from its widgets as from its QML.
class LibraryEditorWindow : public ArbeloModuleQWidgetWindow
{
    Q_OBJECT

public:
    explicit LibraryEditorWindow(bool isPrimary, QWidget* parent = nullptr);
    ~LibraryEditorWindow() override;

    LibraryEditor* libraryEditor() { return &_libraryEditor; }
    LibraryQuickView* qmlView() const { return _qmlView; }
    QWidget* qmlContainer() const { return _qmlContainer; }
    QWidget* leftPanel() const { return _leftPanel; }
    QWidget* centerWidget() const { return _centerWidget; }
    bool qmlViewExpanded() const { return _qmlViewExpanded; }

    void onOpened(QObject* object, const QVariantList& customArguments) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void _onLeftPanelWidthChanged();
    void _adjustWindowWidthBy(int value);
    void _updateContent();
    void _onExpandLeftPanelOverQWidget();
    void _onResetLeftPanel();
    void _updateQmlViewGeometry();

private:
    std::unique_ptr<Ui_LibraryEditorWindow> _ui;
    PartWidget* _leftPanel = nullptr;
    QWidget* _rightPanel = nullptr;
    LibraryEditor _libraryEditor;
    LibraryQuickView* _qmlView = nullptr;
    QWidget* _qmlContainer = nullptr;
    QWidget* _centerWidget = nullptr;
    bool _qmlViewExpanded = false;
};
