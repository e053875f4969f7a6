#pragma once

#include <QObject>
#include <QString>

// The platform's open-file and choose-directory dialogs for QML: set the title, the starting
// folder, the name filter and whether only a directory is chosen, then open(); the dialog blocks
// in a nested event loop until closed, then urlChosen(path) (a local path, not a URL) or cancel()
// is emitted. GUI thread only.
class FileDialogSystem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE settitle NOTIFY titleChanged)
    Q_PROPERTY(QString defaultDirectory READ defaultDirectory WRITE setdefaultDirectory NOTIFY defaultDirectoryChanged)
    Q_PROPERTY(QString filter READ filter WRITE setfilter NOTIFY filterChanged)
    Q_PROPERTY(bool directoryOnly READ directoryOnly WRITE setdirectoryOnly NOTIFY directoryOnlyChanged)

public:
    explicit FileDialogSystem(QObject* parent = nullptr);

    const QString& title() const { return _title; }
    void settitle(const QString& value);
    const QString& defaultDirectory() const { return _defaultDirectory; }
    void setdefaultDirectory(const QString& value);
    const QString& filter() const { return _filter; }
    void setfilter(const QString& value);
    bool directoryOnly() const { return _directoryOnly; }
    void setdirectoryOnly(bool value);

public Q_SLOTS:
    void open();

Q_SIGNALS:
    void titleChanged();
    void defaultDirectoryChanged();
    void filterChanged();
    void directoryOnlyChanged();
    void urlChosen(QString url);
    void cancel();

private:
    QString _title;
    QString _defaultDirectory;
    QString _filter;
    bool _directoryOnly = false;
};
