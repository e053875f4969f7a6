// The snippets view of the library window: the controller of one window (its current snippet and
// the editor's "modified" state; every change goes through the document handler), the drag data
// of a snippet, and the root item and view of the editor's header.
#pragma once

#include <QColor>
#include <QMimeData>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include "document/system/snippet.h"
#include "plugins/basearbelolibraryplugin.h"
#include "ui/misc/arbeloquickview.h"

class Snippet;

class Snippets : public BaseArbeloLibraryController
{
    Q_OBJECT
    Q_PROPERTY(Snippet* currentSnippet READ currentSnippet WRITE setcurrentSnippet NOTIFY currentSnippetChanged)
    Q_PROPERTY(bool currentSnippetModified READ currentSnippetModified NOTIFY currentSnippetModifiedChanged)
    Q_PROPERTY(int shadowHeight READ shadowHeight CONSTANT)
    Q_PROPERTY(QColor shadowColor READ shadowColor CONSTANT)

public:
    Snippets(bool isPrimaryWindow, bool leftPanelVisible, QObject* parent = nullptr);
    ~Snippets() override;

    // The QML types of the module "Snippets", and the snippet code's syntax definition handed to
    // the code editor's repository (it replaces the framework's plain one of the same name).
    static void registerQmlTypesAndSyntax();

    // Whether the object is a snippet tool instance (the arguments are not looked at).
    static bool canOpen(QObject* object, const QVariantList& arguments);

    Snippet* currentSnippet() const { return _currentSnippet; }
    void setcurrentSnippet(Snippet* snippet);
    bool currentSnippetModified() const { return _currentSnippetModified; }
    // Written by the editor window, which emits the change signal itself.
    void setcurrentSnippetModifiedFlag(bool value) { _currentSnippetModified = value; }
    int shadowHeight() const { return 6; }
    QColor shadowColor() const { return QColor(0, 0, 0, 128); }

    void open(QObject* object, const QVariantList& args) override;
    void close() override {}
    void clear() override { setcurrentSnippet(nullptr); }

    void doDeleteSnippet(Snippet* snippet);
    void doSaveCurrentSnippet(const QString& code);
    bool canSaveCurrentSnippet() const;

    Q_INVOKABLE void createNewSnippet();
    Q_INVOKABLE void duplicateSnippet(Snippet* snippet);
    Q_INVOKABLE void deleteSnippet(Snippet* snippet);
    Q_INVOKABLE void renameSnippet(Snippet* snippet, const QString& name);

    // Makes the snippet of that uuid current; the warning of a lost new snippet when it is not there.
    void selectNewSnippet(const QString& uuid);

Q_SIGNALS:
    void currentSnippetChanged();
    void currentSnippetModifiedChanged();
    void currentSnippetCodeChanged();
    void selectLine(int number);
    void askConfirmationToDeleteSnippet(Snippet* snippet);
    void saveCurrentSnippet();

private Q_SLOTS:
    void _onCurrentSnippetDestroyed();
    void _updateWindowTitle();

private:
    QPointer<Snippet> _currentSnippet;
    QList<QMetaObject::Connection> _snippetConnections;
    bool _currentSnippetModified = false;
};

// The drag data of one snippet: a snippet tool instance bound to it, for system views.
class SnippetMimeDataItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Snippet* snippet READ snippet WRITE setsnippet NOTIFY snippetChanged)
    Q_PROPERTY(QMimeData* mimeData READ mimeData NOTIFY mimeDataChanged)

public:
    explicit SnippetMimeDataItem(QObject* parent = nullptr);

    Snippet* snippet() const { return _snippet; }
    void setsnippet(Snippet* value);
    QMimeData* mimeData() const { return _mimeData; }

Q_SIGNALS:
    void snippetChanged();
    void mimeDataChanged();

protected Q_SLOTS:
    void _updateMimeData();

private:
    QPointer<Snippet> _snippet;
    QPointer<QMimeData> _mimeData;
};

// The root of the editor's header QML.
class SnippetsRootItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(Snippets* controller READ controller WRITE setcontroller NOTIFY controllerChanged)

public:
    explicit SnippetsRootItem(QQuickItem* parent = nullptr);

    Snippets* controller() const { return _controller; }
    void setcontroller(Snippets* value);

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<Snippets> _controller;
};

// The view of the editor's header: hands its controller to the root item once loaded.
class SnippetsQuickView : public ArbeloQuickView
{
    Q_OBJECT

public:
    SnippetsQuickView(Snippets* controller, QWindow* parent = nullptr);

    Snippets* controller() const { return _controller; }

Q_SIGNALS:
    void controllerChanged();

protected:
    void _onSourceLoaded() override;

private:
    QPointer<Snippets> _controller;
};
