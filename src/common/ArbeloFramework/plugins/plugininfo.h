#pragma once

#include <QList>
#include <QObject>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QString>
#include <QStringList>

// One plug-in candidate: its interface id, class name and descriptive metadata, read without
// loading its code, and whether it is loaded.
class PluginInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isDynamic READ isDynamic NOTIFY isDynamicChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY isLoadedChanged)
    Q_PROPERTY(QString iid READ iid NOTIFY iidChanged)
    Q_PROPERTY(QString className READ className NOTIFY classNameChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(QString copyright READ copyright NOTIFY copyrightChanged)

public:
    // The interface ids of the plug-ins the editor accepts.
    static const QStringList SUPPORTED_IIDS;
    static const QString METADATA_IID;
    static const QString METADATA_CLASSNAME;
    static const QString METADATA_NAME;
    static const QString METADATA_VERSION;
    static const QString METADATA_DESCRIPTION;
    static const QString METADATA_COPYRIGHT;

    PluginInfo(bool isDynamic, QObject* parent);

    bool isDynamic() const { return _isDynamic; }
    bool isLoaded() const { return _isLoaded; }
    QString iid() const { return _iid; }
    QString className() const { return _className; }
    QString name() const { return _name; }
    QString version() const { return _version; }
    QString description() const { return _description; }
    QString copyright() const { return _copyright; }
    bool isValidCandidate() const { return _isValidCandidate; }
    QString filePath() const { return _filePath; }

    // True only when this call loaded the plug-in.
    virtual bool load() = 0;
    virtual bool unload() = 0;
    // The root object of a loaded plug-in, else null.
    virtual QObject* instance() = 0;

    static bool isValidIID(const QString& iid);

Q_SIGNALS:
    void isDynamicChanged();
    void isLoadedChanged();
    void iidChanged();
    void classNameChanged();
    void nameChanged();
    void versionChanged();
    void descriptionChanged();
    void copyrightChanged();

protected:
    // Reads "IID" and "className", and the descriptive keys of a supported candidate.
    void _readMetaData(const QJsonObject& metaData);
    void _setisLoaded(bool value);
    void _setIsValidCandidate(bool value) { _isValidCandidate = value; }
    void _setFilePath(const QString& path) { _filePath = path; }

private:
    void _setiid(const QString& value);
    void _setclassName(const QString& value);
    void _setname(const QString& value);
    void _setversion(const QString& value);
    void _setdescription(const QString& value);
    void _setcopyright(const QString& value);

    bool _isDynamic;
    bool _isLoaded = false;
    QString _iid;
    QString _className;
    QString _name;
    QString _version;
    QString _description;
    QString _copyright;
    bool _isValidCandidate = false;
    QString _filePath;
};

// A plug-in file, loaded through a QPluginLoader.
class DynamicPluginInfo : public PluginInfo
{
    Q_OBJECT

public:
    DynamicPluginInfo(const QString& filePath, QObject* parent = nullptr);

    // A candidate for that file, or null when it is not one (the caller owns it).
    static DynamicPluginInfo* fromFile(const QString& filePath);

    bool load() override;
    bool unload() override;
    QObject* instance() override;

private:
    QPluginLoader _loader;
};

// A plug-in compiled into the framework.
class StaticPluginInfo : public PluginInfo
{
    Q_OBJECT

public:
    StaticPluginInfo(const QStaticPlugin& plugin, QObject* parent = nullptr);

    static StaticPluginInfo* fromStaticPlugin(const QStaticPlugin& plugin);

    bool load() override;
    bool unload() override;
    QObject* instance() override;

private:
    QList<QStaticPlugin> _plugin;
};
