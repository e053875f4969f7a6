/*
 * Declares the contract between the application and its extensions, the abstract window handle,
 * and the base class that manages such handles. The application talks to the interface; the base
 * class supplies defaults for much of it and passes life-cycle events on to its view instances. A
 * subclass has to provide uuid() and _createViewInstance(), and adjusts the rest through the
 * setters and the virtual window rules. QML can read the properties but not write them, since none
 * declares a WRITE accessor.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtPlugin>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"

class QUndoStack;
class SystemView;
class SystemViewBaseInstance;

// An extension: a plug-in with windows of its own, an optional section in the document, hooks on
// the document's life and the application's life cycle.
class ArbeloModulePluginInterface
{
public:
    // Virtual, so an extension may be deleted through a pointer to this interface.
    virtual ~ArbeloModulePluginInterface() = default;
    virtual QString uuid() const = 0;
    virtual QString jsonTag() const = 0;
    virtual QJsonObject exportToJson() const = 0;
    virtual void loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors) = 0;
    virtual void onSystemDocumentReady() = 0;
    virtual void onSystemDocumentCleared() = 0;
    virtual bool canAddUndoRedoOnInstanceDeletion() const = 0;
    virtual void addUndoRedoOnInstanceDeletion(QUndoStack* undoStack, SystemView* systemView,
                                               SystemViewBaseInstance* instance) = 0;
    virtual void onApplicationAboutToQuit() = 0;
    virtual void onApplicationCrashed() = 0;
    virtual void onApplicationKilled() = 0;
    virtual void onSystemSleep() = 0;
    virtual void onSystemWake() = 0;
};
// Lets qobject_cast find the interface on a loaded plug-in object. The string identifies the
// interface, so the application and the plug-ins must be built with the same one.
Q_DECLARE_INTERFACE(ArbeloModulePluginInterface, "io.tessmark.ArbeloModulePluginInterface/1.0")

// One open window of an extension, whatever its kind.
class AbstractArbeloModuleViewInstance : public QObject
{
    Q_OBJECT

public:
    AbstractArbeloModuleViewInstance(bool isPrimary, QObject* parent = nullptr);

    // The role is fixed at construction: when the primary window closes, no remaining secondary
    // window is promoted.
    bool isPrimary() const { return _isPrimary; }

    // The plug-in base handles windows through these operations alone, so QML and widget windows
    // share the same opening logic.
    virtual QPoint position() const = 0;
    virtual void setposition(const QPoint& position) = 0;
    virtual QSize size() const = 0;
    virtual void setsize(const QSize& size) = 0;
    virtual void raise() = 0;
    virtual void show() = 0;
    // Called for a new window before show(), and again on each later request that reuses the
    // window, so an implementation must cope with repeated calls.
    virtual void open(QObject* object, const QVariantList& customArguments) = 0;
    virtual void onApplicationAboutToQuit() = 0;
    virtual void onApplicationCrashed() = 0;
    virtual void onApplicationKilled() = 0;
    virtual void onSystemSleep() = 0;
    virtual void onSystemWake() = 0;

Q_SIGNALS:
    // The window went away on its own (closed or deleted elsewhere).
    void viewDestroyed();

private:
    const bool _isPrimary;
};

// The base of extensions: the menu entry, the open windows and the rules that decide whether an
// opening reuses a window or creates one, and where a secondary window goes.
class AbstractArbeloModulePlugin : public QObject, public ArbeloModulePluginInterface
{
    Q_OBJECT
    Q_INTERFACES(ArbeloModulePluginInterface)
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(bool allowsMultipleInstances READ allowsMultipleInstances NOTIFY allowsMultipleInstancesChanged)
    Q_PROPERTY(bool distinguishesBetweenPrimaryAndSecondaryInstances READ distinguishesBetweenPrimaryAndSecondaryInstances
                   NOTIFY distinguishesBetweenPrimaryAndSecondaryInstancesChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* instances READ instancesModel CONSTANT)
    Q_PROPERTY(bool isInModulesMenu READ isInModulesMenu NOTIFY isInModulesMenuChanged)
    Q_PROPERTY(QString modulesMenuLabel READ modulesMenuLabel NOTIFY modulesMenuLabelChanged)
    Q_PROPERTY(QUrl modulesMenuIcon READ modulesMenuIcon NOTIFY modulesMenuIconChanged)

public:
    explicit AbstractArbeloModulePlugin(QObject* parent = nullptr);
    ~AbstractArbeloModulePlugin() override;

    QString name() const { return _name; }
    void setname(const QString& value);
    bool allowsMultipleInstances() const { return _allowsMultipleInstances; }
    void setallowsMultipleInstances(bool value);
    bool distinguishesBetweenPrimaryAndSecondaryInstances() const
    {
        return _distinguishesBetweenPrimaryAndSecondaryInstances;
    }
    void setdistinguishesBetweenPrimaryAndSecondaryInstances(bool value);
    // Points at a member of the plug-in, which is why the property can be CONSTANT: rows come and
    // go while the model object stays the same. The pointer is valid only as long as the plug-in,
    // and the caller must not delete it.
    AbstractZkCustomItemListModel* instancesModel() { return &_instances; }
    QList<AbstractArbeloModuleViewInstance*> instances() const { return _instances.toList(); }
    bool isInModulesMenu() const { return _isInModulesMenu; }
    void setisInModulesMenu(bool value);
    QString modulesMenuLabel() const { return _modulesMenuLabel; }
    void setmodulesMenuLabel(const QString& value);
    QUrl modulesMenuIcon() const { return _modulesMenuIcon; }
    void setmodulesMenuIcon(const QUrl& value);

    // Deletes every open view instance at once.
    void clear();

    // This and the next three methods are consulted in openWith() for secondary windows only; a
    // primary window keeps its own position and size.
    virtual bool offsetSecondaryWindows() const { return true; }
    virtual QPoint secondaryWindowOffset() const { return QPoint(20, 20); }
    virtual bool overrideSizeOfSecondaryWindows() const { return false; }
    // A negative width or height means no override, even when overrideSizeOfSecondaryWindows()
    // returns true.
    virtual QSize secondaryWindowOverriddenSize() const { return QSize(-1, -1); }
    // The defaults describe an extension without a document section: an empty tag, an empty
    // object, and a loadFromJson() that reads nothing. An extension that stores data overrides the
    // three together.
    QString jsonTag() const override { return QString(); }
    QJsonObject exportToJson() const override { return QJsonObject(); }
    void loadFromJson(const QJsonObject& json, QList<JsonDocumentError>& errors) override;
    void onSystemDocumentReady() override {}
    void onSystemDocumentCleared() override {}
    // Paired with addUndoRedoOnInstanceDeletion(), whose default does nothing; an extension that
    // pushes undo commands overrides both.
    bool canAddUndoRedoOnInstanceDeletion() const override { return false; }
    void addUndoRedoOnInstanceDeletion(QUndoStack* undoStack, SystemView* systemView,
                                       SystemViewBaseInstance* instance) override;
    void onApplicationAboutToQuit() override;
    void onApplicationCrashed() override;
    void onApplicationKilled() override;
    void onSystemSleep() override;
    void onSystemWake() override;

public Q_SLOTS:
    // Same as openWith() with a null object, so the code behind a window must accept null.
    void open(const QVariantList& customArguments = QVariantList(), bool priorityToPrimaryInstance = false);
    void openWith(QObject* object, const QVariantList& customArguments = QVariantList(),
                  bool priorityToPrimaryInstance = false);

Q_SIGNALS:
    void nameChanged();
    void allowsMultipleInstancesChanged();
    void distinguishesBetweenPrimaryAndSecondaryInstancesChanged();
    void isInModulesMenuChanged();
    void modulesMenuLabelChanged();
    void modulesMenuIconChanged();

protected:
    // One new view instance with its window, not shown yet, or null.
    virtual AbstractArbeloModuleViewInstance* _createViewInstance(bool isPrimary) = 0;

private Q_SLOTS:
    // Depends on sender(), so it must be reached through the viewDestroyed connection made in
    // openWith().
    void _onViewInstanceDestroyed();

private:
    void _reportOpening();

    QString _name;
    // While this is false, openWith() sends a second request to the one open window, and the
    // primary/secondary distinction below has no effect.
    bool _allowsMultipleInstances = false;
    bool _distinguishesBetweenPrimaryAndSecondaryInstances = false;
    // Owns the view instances, which have no QObject parent; a window counts as open for as long
    // as its instance is listed here.
    ZkCustomItemListModel<AbstractArbeloModuleViewInstance> _instances;
    bool _isInModulesMenu = true;
    QString _modulesMenuLabel;
    QUrl _modulesMenuIcon;
};
