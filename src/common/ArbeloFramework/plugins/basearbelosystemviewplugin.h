/*
 * Describes what a system-view plug-in offers and splits the plug-ins into library classes, leaf
 * tools and group tools. The shared base keeps the toolbar entry and QML addresses as notifying
 * properties, next to plain capability flags, and leaves type, uuid and openUrls to derived
 * classes. PluginManager casts a loaded root object to this base, files it under its uuid and
 * later asks canOpenUrl which plug-in takes a file. Controllers for new instances come from
 * createController, while a concrete plug-in implements the protected _createController. What the
 * manager reads during loading, such as uuid and toolbar group, must be set by the plug-in's
 * constructor.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "enums/ZkAbstractQmlEnumClass.h"

// Used here through pointers alone, so declarations are enough; code that dereferences one of them
// has to include its header.
class Class;
class SystemDocument;
class SystemViewBaseInstance;
class SystemViewClassInstance;
class SystemViewClassInstanceController;
class SystemViewGroupToolInstance;
class SystemViewGroupToolInstanceController;
class SystemViewToolInstance;
class SystemViewToolInstanceController;

// Kind of a system-view plug-in.
class ArbeloSystemViewPluginType : public ZkAbstractQmlEnumClass
{
    Q_OBJECT

public:
    // The classes in this header return CLASS, TOOL or GROUP_TOOL. PluginManager sorts plug-ins by
    // qobject_cast and not by this value, so a new kind also needs a branch there.
    enum Value {
        UNKNOWN = 0,
        CLASS = 1,
        TOOL = 2,
        GROUP_TOOL = 3,
        SPLITTER = 4,
    };
    Q_ENUM(Value)

    ZK_QML_ENUM_CLASS_BODY(ArbeloSystemViewPluginType)

public Q_SLOTS:
    static QList<ArbeloSystemViewPluginType::Value> allValues()
    {
        return zkQmlEnumAllValues<ArbeloSystemViewPluginType>();
    }
};

// The base of every plug-in that provides items of system views: its toolbar entry, its QML
// components, its drag keys and capabilities, and the files it can open.
class BaseArbeloSystemViewPlugin : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ArbeloSystemViewPluginType::Value type READ type CONSTANT)
    Q_PROPERTY(QStringList dragKeys READ dragKeys CONSTANT)
    Q_PROPERTY(bool isInToolbar READ isInToolbar NOTIFY isInToolbarChanged)
    Q_PROPERTY(unsigned int toolbarGroup READ toolbarGroup NOTIFY toolbarGroupChanged)
    Q_PROPERTY(int toolbarIndexInGroup READ toolbarIndexInGroup NOTIFY toolbarIndexInGroupChanged)
    Q_PROPERTY(QUrl toolbarIcon READ toolbarIcon NOTIFY toolbarIconChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString toolbarWarning READ toolbarWarning NOTIFY toolbarWarningChanged)
    Q_PROPERTY(QUrl systemViewItemUrl READ systemViewItemUrl NOTIFY systemViewItemUrlChanged)
    Q_PROPERTY(QUrl paletteUrl READ paletteUrl NOTIFY paletteUrlChanged)

public:
    explicit BaseArbeloSystemViewPlugin(QObject* parent = nullptr);

    bool isInToolbar() const { return _isInToolbar; }
    // The toolbar and QML address setters have matching change signals, which QML bindings rely
    // on; a new property of this sort needs the same pair.
    void setisInToolbar(bool value);
    unsigned int toolbarGroup() const { return _toolbarGroup; }
    void settoolbarGroup(unsigned int value);
    int toolbarIndexInGroup() const { return _toolbarIndexInGroup; }
    void settoolbarIndexInGroup(int value);
    QUrl toolbarIcon() const { return _toolbarIcon; }
    void settoolbarIcon(const QUrl& value);
    QString name() const { return _name; }
    void setname(const QString& value);
    QString toolbarWarning() const { return _toolbarWarning; }
    void settoolbarWarning(const QString& value);
    QUrl systemViewItemUrl() const { return _systemViewItemUrl; }
    void setsystemViewItemUrl(const QUrl& value);
    QUrl paletteUrl() const { return _paletteUrl; }
    void setpaletteUrl(const QUrl& value);

    // The four capability flags are neither properties nor announced by a signal, so a change made
    // after a caller has read one goes unnoticed.
    bool canOpenLibrary() const { return _canOpenLibrary; }
    void setcanOpenLibrary(bool value) { _canOpenLibrary = value; }
    bool canOpenCodeGeneration() const { return _canOpenCodeGeneration; }
    void setcanOpenCodeGeneration(bool value) { _canOpenCodeGeneration = value; }
    bool canOpenPalette() const { return _canOpenPalette; }
    void setcanOpenPalette(bool value) { _canOpenPalette = value; }
    bool canBeLocked() const { return _canBeLocked; }
    void setcanBeLocked(bool value) { _canBeLocked = value; }

    // Declared CONSTANT as a property, so the answer has to stay the same for the life of the
    // object; QML does not look for changes. The same holds for dragKeys.
    virtual ArbeloSystemViewPluginType::Value type() const = 0;
    virtual QStringList dragKeys() const;
    // Tools inherit these two negative answers unless they override them; class plug-ins replace
    // both.
    virtual bool willCreateAgentInstance() const { return false; }
    virtual bool willCreatePureAgentInstance() const { return false; }
    // PluginManager derives its lookup key from this text. A plug-in whose key is empty, or equals
    // that of a system-view plug-in admitted earlier, is refused.
    virtual QString uuid() const = 0;
    // Whether files of that address are opened by instances of this plug-in.
    virtual bool canOpenUrl(const QUrl& url) const;
    // Takes a list because one drop may hold several files for the same plug-in; PluginManager
    // groups them by plug-in, keeping their order.
    virtual void openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls) = 0;

Q_SIGNALS:
    void isInToolbarChanged();
    void toolbarGroupChanged();
    void toolbarIndexInGroupChanged();
    void toolbarIconChanged();
    void nameChanged();
    void toolbarWarningChanged();
    void systemViewItemUrlChanged();
    void paletteUrlChanged();

private:
    // By default a plug-in appears in the toolbar, in group 1 at index 0. One that should stay out
    // has to switch this off before it is loaded, as the manager collects toolbar groups at that
    // moment.
    bool _isInToolbar = true;
    unsigned int _toolbarGroup = 1;
    int _toolbarIndexInGroup = 0;
    QUrl _toolbarIcon;
    QString _name;
    QString _toolbarWarning;
    // Capabilities are off until a plug-in turns them on.
    bool _canOpenLibrary = false;
    bool _canOpenCodeGeneration = false;
    bool _canOpenPalette = false;
    bool _canBeLocked = false;
    QUrl _systemViewItemUrl;
    QUrl _paletteUrl;
};

// A plug-in that contributes a library class whose instances it gives controllers.
class ArbeloSystemViewClassPlugin : public BaseArbeloSystemViewPlugin
{
    Q_OBJECT

public:
    explicit ArbeloSystemViewClassPlugin(QObject* parent = nullptr);

    ArbeloSystemViewPluginType::Value type() const override { return ArbeloSystemViewPluginType::CLASS; }
    QStringList dragKeys() const override;
    bool willCreateAgentInstance() const override;
    bool willCreatePureAgentInstance() const override;
    QString uuid() const override;
    void openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls) override;
    // The plug-in's class: never null while the plug-in lives.
    virtual Class* classObject() const = 0;

    QString className() const;
    QString package() const;
    // The controller of a new instance (owned by the instance once set), or null for none.
    SystemViewClassInstanceController* createController(SystemDocument* doc, SystemViewClassInstance* instance);

protected:
    // Protected, so that outside callers go through createController and a concrete plug-in
    // supplies just the construction.
    virtual SystemViewClassInstanceController* _createController(SystemDocument* doc,
                                                                 SystemViewClassInstance* instance) = 0;
};

// The common base of the two tool kinds: the default data of new instances.
class BaseArbeloSystemViewToolPlugin : public BaseArbeloSystemViewPlugin
{
    Q_OBJECT

public:
    using BaseArbeloSystemViewPlugin::BaseArbeloSystemViewPlugin;

    // Returned by value: editing the result leaves the plug-in's default data untouched until it
    // is passed back through setdata.
    QJsonObject data() const { return _data; }
    // Replaces the whole object; keys missing from the new data are gone, not merged with the old
    // ones.
    void setdata(const QJsonObject& data) { _data = data; }

private:
    QJsonObject _data;
};

// A leaf tool.
class ArbeloSystemViewToolPlugin : public BaseArbeloSystemViewToolPlugin
{
    Q_OBJECT

public:
    using BaseArbeloSystemViewToolPlugin::BaseArbeloSystemViewToolPlugin;

    ArbeloSystemViewPluginType::Value type() const override { return ArbeloSystemViewPluginType::TOOL; }
    void openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls) override;
    SystemViewToolInstanceController* createController(SystemViewToolInstance* instance);

protected:
    // Same split as in the class plug-in, but without a document argument.
    virtual SystemViewToolInstanceController* _createController(SystemViewToolInstance* instance) = 0;
};

// A tool that is a group of instances.
class ArbeloSystemViewGroupToolPlugin : public BaseArbeloSystemViewToolPlugin
{
    Q_OBJECT

public:
    using BaseArbeloSystemViewToolPlugin::BaseArbeloSystemViewToolPlugin;

    ArbeloSystemViewPluginType::Value type() const override { return ArbeloSystemViewPluginType::GROUP_TOOL; }
    void openUrls(SystemViewBaseInstance* instance, const QList<QUrl>& urls) override;
    SystemViewGroupToolInstanceController* createController(SystemViewGroupToolInstance* instance);

protected:
    virtual SystemViewGroupToolInstanceController* _createController(SystemViewGroupToolInstance* instance) = 0;
};
