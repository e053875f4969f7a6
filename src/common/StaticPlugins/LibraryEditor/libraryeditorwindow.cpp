/*
 * Builds the library window and keeps its widgets in step with the LibraryEditor it holds. The
 * editor keeps the state: its signals drive the slots here, while resize, move and state events
 * are written back into it. The QML view floats in a container above the panels instead of sitting
 * in their layout, so _updateQmlViewGeometry() has to follow changes of size by hand. The editor
 * reaches the QML through LibraryQuickView, which hands it to the root item once the source is
 * loaded.
 */
#include "LibraryEditor/libraryeditorwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QQmlContext>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QtDebug>

#include "ui/qwidgets/arbelomessagebox.h"

const char* const Ui_LibraryEditorWindow::LEFT_PANEL_NAME = "leftPanel";
const char* const Ui_LibraryEditorWindow::RIGHT_PANEL_NAME = "rightPanel";

// --- Root item and view --------------------------------------------------------------------------

LibraryRootItem::LibraryRootItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void LibraryRootItem::setlibraryEditor(LibraryEditor* value)
{
    if (value == _libraryEditor)
        return;
    // Without this, the destruction of a replaced editor would reset the property although a newer
    // editor is set.
    if (_libraryEditor)
        disconnect(_libraryEditor, &QObject::destroyed, this, nullptr);
    _libraryEditor = value;
    if (value) {
        connect(value, &QObject::destroyed, this, [this]() {
            _libraryEditor = nullptr;
            Q_EMIT libraryEditorChanged();
        });
    }
    Q_EMIT libraryEditorChanged();
}

LibraryQuickView::LibraryQuickView(LibraryEditor* editor, QWindow* parent)
    : ArbeloQuickView(parent)
    , _libraryEditor(editor)
{
    setResizeMode(QQuickView::SizeRootObjectToView);
    setColor(Qt::white);
    if (editor) {
        connect(editor, &QObject::destroyed, this, [this]() { Q_EMIT libraryEditorChanged(); });
    }
}

void LibraryQuickView::_onSourceLoaded()
{
    // A root of another type gets no editor, only the warning.
    auto* root = qobject_cast<LibraryRootItem*>(rootObject());
    if (!root) {
        qWarning() << "Root item is not a LibraryRootItem in file" << source();
        return;
    }
    root->setlibraryEditor(_libraryEditor);
}

// --- Form ----------------------------------------------------------------------------------------

void Ui_LibraryEditorWindow::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("LibraryEditorWindow"));
    window->resize(1280, 720);
    window->setMinimumSize(800, 600);
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    centralWidgetLayout = new QHBoxLayout(centralwidget);
    centralWidgetLayout->setObjectName(QStringLiteral("centralWidgetLayout"));
    centralWidgetLayout->setSpacing(0);
    centralWidgetLayout->setContentsMargins(0, 0, 0, 0);
    leftPanel = new PartWidget(centralwidget);
    // The window's constructor finds both panels by their object names, so the same constants must
    // be used on both sides.
    leftPanel->setObjectName(QString::fromLatin1(LEFT_PANEL_NAME));
    leftPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // 290 holds only until the window's constructor puts the editor's own panel width in its
    // place.
    leftPanel->setMinimumSize(290, 0);
    leftPanel->setAutoFillBackground(false);
    letfPanelLayout = new QVBoxLayout(leftPanel);
    letfPanelLayout->setObjectName(QStringLiteral("letfPanelLayout"));
    letfPanelLayout->setSpacing(0);
    letfPanelLayout->setContentsMargins(0, 0, 0, 0);
    centralWidgetLayout->addWidget(leftPanel);
    rightPanel = new QWidget(centralwidget);
    rightPanel->setObjectName(QString::fromLatin1(RIGHT_PANEL_NAME));
    rightPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rightPanelLayout = new QVBoxLayout(rightPanel);
    rightPanelLayout->setObjectName(QStringLiteral("rightPanelLayout"));
    rightPanelLayout->setSpacing(0);
    rightPanelLayout->setContentsMargins(0, 0, 0, 0);
    centralWidgetLayout->addWidget(rightPanel);
    window->setCentralWidget(centralwidget);
    window->setWindowTitle(QCoreApplication::translate("LibraryEditorWindow", "Library"));
    QMetaObject::connectSlotsByName(window);
}

// --- Window --------------------------------------------------------------------------------------

LibraryEditorWindow::LibraryEditorWindow(bool isPrimary, QWidget* parent)
    : ArbeloModuleQWidgetWindow(parent)
    , _ui(std::make_unique<Ui_LibraryEditorWindow>())
{
    _ui->setupUi(this);
    QPalette windowPalette = palette();
    windowPalette.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
    setPalette(windowPalette);

    _leftPanel = findChild<PartWidget*>(QString::fromLatin1(Ui_LibraryEditorWindow::LEFT_PANEL_NAME));
    _rightPanel = findChild<QWidget*>(QString::fromLatin1(Ui_LibraryEditorWindow::RIGHT_PANEL_NAME));

    // init() runs before the connections, so signals it may emit do not reach the window; the end
    // of the constructor applies the resulting size, title and content itself.
    _libraryEditor.init(isPrimary);
    connect(&_libraryEditor, &LibraryEditor::leftPanelWidthChanged, this, &LibraryEditorWindow::_onLeftPanelWidthChanged);
    connect(&_libraryEditor, &LibraryEditor::adjustWindowWidthBy, this, &LibraryEditorWindow::_adjustWindowWidthBy);
    connect(&_libraryEditor, &LibraryEditor::windowTitleChanged, this, &QWidget::setWindowTitle);
    connect(&_libraryEditor, &LibraryEditor::closeWindow, this, &QWidget::close);
    connect(&_libraryEditor, &LibraryEditor::currentPluginChanged, this, &LibraryEditorWindow::_updateContent);
    connect(&_libraryEditor, &LibraryEditor::expandLeftPanelOverQWidget, this,
            &LibraryEditorWindow::_onExpandLeftPanelOverQWidget);
    connect(&_libraryEditor, &LibraryEditor::resetLeftPanel, this, &LibraryEditorWindow::_onResetLeftPanel);

    if (_leftPanel)
        _leftPanel->setMinimumWidth(_libraryEditor.leftPanelWidth());

    _qmlView = new LibraryQuickView(&_libraryEditor);
    _qmlView->setFlags(_qmlView->flags() | Qt::FramelessWindowHint);
    _qmlView->setColor(Qt::transparent);
    _libraryEditor.setleftPanelWindow(_qmlView);
    // The container takes ownership of the view and, being a direct child of the window, is
    // outside centralWidgetLayout.
    _qmlContainer = QWidget::createWindowContainer(_qmlView, this);
    _qmlContainer->setObjectName(QStringLiteral("qmlContainer"));
    _qmlContainer->setAttribute(Qt::WA_TranslucentBackground);
    _qmlContainer->setFocusPolicy(Qt::TabFocus);
    _qmlView->loadSource(QUrl(QStringLiteral("qrc:/qml/LibraryEditor/Main.qml")));

    // The layout can resize the panel after the window's own resizeEvent(), so the view follows
    // the panel as well.
    if (_leftPanel)
        connect(_leftPanel, &PartWidget::sizeChanged, this, &LibraryEditorWindow::_updateQmlViewGeometry);

    setMinimumWidth(_libraryEditor.windowMinimumWidth());
    resize(_libraryEditor.windowWidth(), _libraryEditor.windowHeight());
    setWindowTitle(_libraryEditor.windowTitle());
    _updateContent();
}

LibraryEditorWindow::~LibraryEditorWindow()
{
    // Disconnecting comes first, so that nothing clear() emits runs a slot of a window being torn
    // down. The QML view outlives _libraryEditor, since members are destroyed before QWidget
    // deletes its children; the root item and the view rely on their QPointers to see the editor
    // go.
    disconnect(&_libraryEditor, nullptr, this, nullptr);
    _libraryEditor.clear();
}

void LibraryEditorWindow::onOpened(QObject* object, const QVariantList& customArguments)
{
    _libraryEditor.open(object, customArguments);
}

void LibraryEditorWindow::resizeEvent(QResizeEvent* event)
{
    ArbeloModuleQWidgetWindow::resizeEvent(event);
    _libraryEditor.setwindowWidth(event->size().width());
    _libraryEditor.setwindowHeight(event->size().height());
    _updateQmlViewGeometry();
}

void LibraryEditorWindow::moveEvent(QMoveEvent* event)
{
    ArbeloModuleQWidgetWindow::moveEvent(event);
    // x() and y() include the window frame, unlike the position in the event.
    _libraryEditor.setxPosition(x());
    _libraryEditor.setyPosition(y());
}

void LibraryEditorWindow::changeEvent(QEvent* event)
{
    ArbeloModuleQWidgetWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        _libraryEditor.setwindowState(windowState());
    else if (event->type() == QEvent::ActivationChange)
        _libraryEditor.setisActiveWindow(isActiveWindow());
}

void LibraryEditorWindow::_onLeftPanelWidthChanged()
{
    if (_leftPanel)
        _leftPanel->setMinimumWidth(_libraryEditor.leftPanelWidth());
    _updateQmlViewGeometry();
}

void LibraryEditorWindow::_adjustWindowWidthBy(int value)
{
    // The value is a difference: 1000 wide with 100 gives 1100, and a negative one shrinks the
    // window, but not below its minimum width.
    resize(width() + value, height());
}

// Rebuilds the centre for the current plug-in. Once the panels are found, an existing centre
// widget is deleted and made anew even if the same plug-in is reported again, so a pointer to it
// must not be kept across this call.
void LibraryEditorWindow::_updateContent()
{
    if (!_leftPanel || !_rightPanel || !_qmlContainer || !_rightPanel->layout()) {
        qWarning() << "LibraryEditorWindow: the window's panels are missing";
        return;
    }
    BaseArbeloLibraryPlugin* plugin = _libraryEditor.currentPlugin();
    const bool isWidgetPlugin = plugin && plugin->type() == ArbeloLibraryPluginType::QWIDGET;
    // Fixed holds the left panel at its minimum width, the editor's panel width, and leaves the
    // rest to the centre widget. Expanding lets it take the window while the right panel is empty,
    // so the QML view spreads with it.
    _leftPanel->setSizePolicy(isWidgetPlugin ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (_libraryEditor.leftPanelVisible()) {
        _qmlContainer->show();
        _leftPanel->show();
    } else if (isWidgetPlugin) {
        _qmlContainer->hide();
        _leftPanel->hide();
    }
    if (_centerWidget) {
        QLayout* layout = _rightPanel->layout();
        // takeAt() hands the layout item to the caller, and deleting the item leaves its widget
        // alone, so the two are deleted separately.
        if (layout->count() > 0)
            delete layout->takeAt(0);
        delete _centerWidget;
        _centerWidget = nullptr;
    }
    if (isWidgetPlugin) {
        // A failed cast or a null widget leaves the right panel empty.
        auto* widgetPlugin = qobject_cast<ArbeloLibraryQWidgetPlugin*>(plugin);
        if (!widgetPlugin) {
            qWarning() << "LibraryEditorWindow: library plug-in" << plugin->name() << "is not a widget plug-in";
        } else if (QWidget* widget = widgetPlugin->createCenterWidget(_libraryEditor.currentController(), _rightPanel)) {
            _centerWidget = widget;
            _rightPanel->layout()->addWidget(widget);
        }
    }
    _updateQmlViewGeometry();
}

void LibraryEditorWindow::_onExpandLeftPanelOverQWidget()
{
    if (_qmlViewExpanded)
        return;
    // The container and the central widget are siblings, so raising it puts the QML above the
    // centre widget.
    _qmlContainer->raise();
    _qmlViewExpanded = true;
    _updateQmlViewGeometry();
}

void LibraryEditorWindow::_onResetLeftPanel()
{
    if (!_qmlViewExpanded)
        return;
    _qmlViewExpanded = false;
    _updateQmlViewGeometry();
}

void LibraryEditorWindow::_updateQmlViewGeometry()
{
    if (!_qmlContainer || !_leftPanel)
        return;
    // In a 1000x700 window with a 290 pixel panel the view is 290x700, or 1000x700 while expanded.
    const int panelWidth = _qmlViewExpanded ? width() : _leftPanel->width();
    _qmlContainer->setGeometry(0, 0, panelWidth, height());
}
