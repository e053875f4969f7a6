/*
 * Supplies two fake library views whose plug-ins choose what they can open by the prefix of the
 * object's name. Each plug-in logs the creation of a controller itself, then hands out a
 * TestController with a label, "classes" or "widgets", that starts each later event. A test can
 * therefore read the order of calls as text, for instance "classes controller", "classes open
 * class1", "classes close".
 */
#pragma once

// Two library views for the library window's tests, compiled into the test program as static
// plug-ins: "Test classes" (a QML view that opens objects named "class...") and "Test widgets" (a
// widget view). Every controller writes what happens to it into `libraryTestEvents`.
#include <QLabel>
#include <QStringList>

#include "plugins/basearbelolibraryplugin.h"

// Being inline, it is one list shared by all source files that include the header. Nothing here
// empties it, so events pile up from one test to the next unless a test clears it.
inline QStringList libraryTestEvents;

class TestController : public BaseArbeloLibraryController
{
    Q_OBJECT

public:
    TestController(const QString& name, bool isPrimaryWindow, bool leftPanelVisible)
        : BaseArbeloLibraryController(isPrimaryWindow, leftPanelVisible)
        , _name(name)
    {
    }
    // Logging from the destructor lets a test check when a controller is destroyed, not just
    // closed.
    ~TestController() override { libraryTestEvents << _name + QStringLiteral(" deleted"); }
    void open(QObject* object, const QVariantList&) override
    {
        // A null object is allowed and is logged as "nothing"; the window title then stays as it
        // was.
        libraryTestEvents << _name + QStringLiteral(" open ") + (object ? object->objectName() : QStringLiteral("nothing"));
        if (object)
            Q_EMIT setwindowTitle(QStringLiteral("Library - ") + object->objectName());
    }
    void close() override { libraryTestEvents << _name + QStringLiteral(" close"); }
    void clear() override { libraryTestEvents << _name + QStringLiteral(" clear"); }
    // Only emits the request; "close" is logged when close() itself is called.
    Q_INVOKABLE void askToClose() { Q_EMIT closeWindow(); }

private:
    QString _name;
};

class TestClassesLibrary : public ArbeloLibraryQMLPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.LibraryQMLPlugin/1.0")

public:
    TestClassesLibrary()
    {
        setname(QStringLiteral("Test classes"));
        setindexInList(0);
    }
    QString uuid() const override { return QStringLiteral("test-classes"); }
    bool canOpen(QObject* object, const QVariantList&) const override
    {
        // The null check comes first, so asking about no object answers false. The match is
        // case-sensitive: "class1" passes, "Class1" does not.
        return object && object->objectName().startsWith(QStringLiteral("class"));
    }
    BaseArbeloLibraryController* createController(bool isPrimaryWindow, bool leftPanelVisible) override
    {
        libraryTestEvents << QStringLiteral("classes controller");
        return new TestController(QStringLiteral("classes"), isPrimaryWindow, leftPanelVisible);
    }
};

class TestWidgetsLibrary : public ArbeloLibraryQWidgetPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.arbelo.LibraryQWidgetPlugin/1.0")

public:
    TestWidgetsLibrary()
    {
        setname(QStringLiteral("Test widgets"));
        setindexInList(1);
    }
    QString uuid() const override { return QStringLiteral("test-widgets"); }
    bool canOpen(QObject* object, const QVariantList&) const override
    {
        return object && object->objectName().startsWith(QStringLiteral("widget"));
    }
    BaseArbeloLibraryController* createController(bool isPrimaryWindow, bool leftPanelVisible) override
    {
        libraryTestEvents << QStringLiteral("widgets controller");
        return new TestController(QStringLiteral("widgets"), isPrimaryWindow, leftPanelVisible);
    }
    QWidget* createCenterWidget(BaseArbeloLibraryController*, QWidget* parent) const override
    {
        auto* label = new QLabel(QStringLiteral("Widget centre"), parent);
        label->setObjectName(QStringLiteral("widgetCentre"));
        // Without this the label would not paint the palette's Window colour set below.
        label->setAutoFillBackground(true);
        // palette() gives read-only access, so a copy is changed and set back.
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(0xE6, 0x51, 0x00));
        label->setPalette(palette);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
};
