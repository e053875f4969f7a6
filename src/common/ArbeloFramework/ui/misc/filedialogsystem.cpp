#include "ui/misc/filedialogsystem.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

FileDialogSystem::FileDialogSystem(QObject* parent)
    : QObject(parent)
{
}

void FileDialogSystem::settitle(const QString& value)
{
    if (value == _title)
        return;
    _title = value;
    Q_EMIT titleChanged();
}

void FileDialogSystem::setdefaultDirectory(const QString& value)
{
    if (value == _defaultDirectory)
        return;
    _defaultDirectory = value;
    Q_EMIT defaultDirectoryChanged();
}

void FileDialogSystem::setfilter(const QString& value)
{
    if (value == _filter)
        return;
    _filter = value;
    Q_EMIT filterChanged();
}

void FileDialogSystem::setdirectoryOnly(bool value)
{
    if (value == _directoryOnly)
        return;
    _directoryOnly = value;
    Q_EMIT directoryOnlyChanged();
}

void FileDialogSystem::open()
{
    // The dialogs are widgets: without a widgets application there is nothing to show, which
    // counts as a cancel rather than an abort.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        qWarning("FileDialogSystem: file dialogs need a QApplication");
        Q_EMIT cancel();
        return;
    }
    // The nested event loop may delete this object (its QML owner may go away meanwhile).
    QPointer<FileDialogSystem> self(this);
    const QString path = _directoryOnly
                             ? QFileDialog::getExistingDirectory(nullptr, _title, _defaultDirectory, QFileDialog::ShowDirsOnly)
                             : QFileDialog::getOpenFileName(nullptr, _title, _defaultDirectory, _filter);
    if (self.isNull())
        return;
    if (path.isEmpty())
        Q_EMIT cancel();
    else
        Q_EMIT urlChosen(path);
}
