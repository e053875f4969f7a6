#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include "enums/ZkAbstractQmlEnumClass.h"

class BaseArbeloSystemViewPlugin;
class QWidget;
class SystemDocument;

// Kind of the centre of a library view.
class ArbeloLibraryPluginType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    enum Value {
        QML = 0,
        QWIDGET = 1,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ArbeloLibraryPluginType)

public Q_SLOTS:
    static QList<ArbeloLibraryPluginType::Value> allValues() { return zkQmlEnumAllValues<ArbeloLibraryPluginType>(); }
};

// The controller that drives one library window for the current library plug-in; the window owns
// it and calls close() then clear() right before deleting it.
class BaseArbeloLibraryController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrimaryWindow READ isPrimaryWindow CONSTANT)
    Q_PROPERTY(bool leftPanelVisible READ leftPanelVisible NOTIFY leftPanelVisibleChanged)
    Q_PROPERTY(int leftPanelWidth READ leftPanelWidth NOTIFY leftPanelWidthChanged)
    Q_PROPERTY(int windowWidth READ windowWidth NOTIFY windowWidthChanged)
    Q_PROPERTY(int windowHeight READ windowHeight NOTIFY windowHeightChanged)
    Q_PROPERTY(int xPosition READ xPosition NOTIFY xPositionChanged)
    Q_PROPERTY(int yPosition READ yPosition NOTIFY yPositionChanged)
    Q_PROPERTY(QString systemName READ systemName NOTIFY systemNameChanged)

public:
    BaseArbeloLibraryController(bool isPrimaryWindow, bool leftPanelVisible, QObject* parent = nullptr);
    ~BaseArbeloLibraryController() override;

    bool isPrimaryWindow() const { return _isPrimaryWindow; }
    bool leftPanelVisible() const { return _leftPanelVisible; }
    void setleftPanelVisible(bool value);
    int leftPanelWidth() const { return _leftPanelWidth; }
    void setleftPanelWidth(int value);
    int windowWidth() const { return _windowWidth; }
    void setwindowWidth(int value);
    int windowHeight() const { return _windowHeight; }
    void setwindowHeight(int value);
    int xPosition() const { return _xPosition; }
    void setxPosition(int value);
    int yPosition() const { return _yPosition; }
    void setyPosition(int value);
    QString systemName() const;

    virtual void open(QObject* object, const QVariantList& arguments) = 0;
    virtual void close() = 0;
    virtual void clear() = 0;

Q_SIGNALS:
    void leftPanelWidthChanged();
    void windowWidthChanged();
    void windowHeightChanged();
    void xPositionChanged();
    void yPositionChanged();
    void leftPanelVisibleChanged();
    void systemNameChanged();
    // Asks the window to take this title.
    void setwindowTitle(QString value);
    // Asks the window to close.
    void closeWindow();

private Q_SLOTS:
    void _onDocumentChanged();

private:
    const bool _isPrimaryWindow;
    bool _leftPanelVisible;
    int _leftPanelWidth = 0;
    int _windowWidth = 0;
    int _windowHeight = 0;
    int _xPosition = 0;
    int _yPosition = 0;
    QPointer<SystemDocument> _document;
};

// A view of the library window: a left-side item and a centre, driven by a controller that the
// plug-in creates for each window.
class BaseArbeloLibraryPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ArbeloLibraryPluginType::Value type READ type CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(int indexInList READ indexInList NOTIFY indexInListChanged)
    Q_PROPERTY(QUrl leftSideItemUrl READ leftSideItemUrl NOTIFY leftSideItemUrlChanged)

public:
    explicit BaseArbeloLibraryPlugin(QObject* parent = nullptr);

    QString name() const { return _name; }
    void setname(const QString& value);
    int indexInList() const { return _indexInList; }
    void setindexInList(int value);
    QUrl leftSideItemUrl() const { return _leftSideItemUrl; }
    void setleftSideItemUrl(const QUrl& value);

    virtual QString uuid() const = 0;
    virtual ArbeloLibraryPluginType::Value type() const = 0;
    virtual bool canOpen(QObject* object, const QVariantList& arguments) const = 0;
    // A new controller for one library window (owned by the window), or null.
    virtual BaseArbeloLibraryController* createController(bool isPrimaryWindow, bool leftPanelVisible) = 0;

Q_SIGNALS:
    void nameChanged();
    void indexInListChanged();
    void leftSideItemUrlChanged();

private:
    QString _name;
    int _indexInList = 0;
    QUrl _leftSideItemUrl;
};

// A library view whose centre is a QML component.
class ArbeloLibraryQMLPlugin : public BaseArbeloLibraryPlugin
{
    Q_OBJECT
    Q_PROPERTY(QUrl centerItemUrl READ centerItemUrl NOTIFY centerItemUrlChanged)

public:
    using BaseArbeloLibraryPlugin::BaseArbeloLibraryPlugin;

    ArbeloLibraryPluginType::Value type() const override { return ArbeloLibraryPluginType::QML; }
    QUrl centerItemUrl() const { return _centerItemUrl; }
    void setcenterItemUrl(const QUrl& value);

Q_SIGNALS:
    void centerItemUrlChanged();

private:
    QUrl _centerItemUrl;
};

// A library view whose centre is a widget.
class ArbeloLibraryQWidgetPlugin : public BaseArbeloLibraryPlugin
{
    Q_OBJECT

public:
    using BaseArbeloLibraryPlugin::BaseArbeloLibraryPlugin;

    ArbeloLibraryPluginType::Value type() const override { return ArbeloLibraryPluginType::QWIDGET; }
    // Builds the centre widget for that controller inside parent.
    virtual QWidget* createCenterWidget(BaseArbeloLibraryController* controller, QWidget* parent) const = 0;
};
