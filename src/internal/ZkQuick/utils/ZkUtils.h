#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QJSEngine;
class QQmlApplicationEngine;
class QQmlEngine;

// General utilities of the toolkit: folders of the application, file names valid on every
// desktop platform, decoding of text whose encoding nobody declared, reading and writing files
// picked by the user (the file work runs on the global thread pool), and copying resources to
// disk. QML sees the standard locations, urlToLocalFile and isMobileApplication.
class ZkUtils : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMobileApplication READ isMobileApplication CONSTANT)

public:
    // Called with (ok, content, chosen file path) once a file picked by the user has been read.
    using LoadFileCallback = std::function<void(const bool& ok, const QByteArray& content, const QString& filePath)>;

    // Shows a modal file dialog: (caption, directory, name filter) -> chosen path, empty when
    // the user cancelled. Replaceable, e.g. by tests.
    using FileDialogFunction = std::function<QString(const QString& caption, const QString& directory, const QString& nameFilter)>;

    explicit ZkUtils(QObject* parent = nullptr);

    static ZkUtils* instance();
    static ZkUtils* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    bool isMobileApplication() const { return false; }

    // Hook kept for applications that call it after creating their engine: nothing to fix.
    bool applyBugFixes(const QQmlApplicationEngine& engine) const;

    static void createDirectoryIfNotExist(const QString& path);

    static QString sanitizeFilenameForCrossPlatform(const QString& name, const QString& replacement = QStringLiteral("_"), bool truncate = true);
    static QString sanitizeDirectoryNameForCrossPlatform(const QString& name, const QString& replacement = QStringLiteral("_"), bool truncate = true);

    // The first successful computation fixes each root for the rest of the process.
    static QString getRootPathInDocuments(const QString& rootDirName);
    static QString getSubDirectoryPathInDocuments(const QString& subDirName);
    static QString getRootPathInApplicationFolder(const QString& rootDirName);
    static QString getSubDirectoryPathInApplicationFolder(const QString& subDirName);

    // The rest of an open device, at most `bound` bytes: `*overBound` (when given) tells whether
    // more was there, in which case nothing is returned. The bytes come in growing chunks, one
    // allocation of the size a file reports when it tells the truth, so that a small file costs
    // no buffer of the bound's size; a reported size over the bound refuses at once.
    static QByteArray readBounded(QIODevice& device, qint64 bound, bool* overBound = nullptr);
    static QByteArray getContentOfUnsafeDataAsUTF8(const QByteArray& data, bool* ok = nullptr, QString* errorMessage = nullptr);
    static QByteArray getContentOfUnsafeFileAsUTF8(QFile& file, bool* ok = nullptr, QString* errorMessage = nullptr);
    static QByteArray getContentOfUnsafeFileAsUTF8(const QString& filePath, bool* ok = nullptr, QString* errorMessage = nullptr);

    static void loadFileContent(const QString& nameFilter, const LoadFileCallback& callback, const QString& caption = QString(), const QString& directory = QString());
    static void saveContentToFile(const QByteArray& content, const QString& proposedPath, const QString& caption = QString(), const QString& directory = QString(),
                                  const QString& nameFilter = QString());
    static void saveTextToFile(const QString& text, const QString& proposedPath, const QString& caption = QString(), const QString& directory = QString(),
                               const QString& nameFilter = QString());

    static bool dumpAppResourcesDirIfNeeded(const QString& sourceDir, const QString& targetDir);
    static bool dumpEmbeddedResourceFileIfNeeded(const QString& sourceFile, const QString& targetFile);

    // Dialogs used by loadFileContent and saveContentToFile: Qt Widgets' modal file dialogs by
    // default (in a program whose application object is a QApplication; in any other, every
    // request counts as cancelled), or the one given; an empty function brings the default back.
    static void setOpenFileDialog(const FileDialogFunction& dialog);
    static void setSaveFileDialog(const FileDialogFunction& dialog);

public Q_SLOTS:
    QStringList getStandardDesktopLocations();
    QStringList getStandardDocumentsLocations();
    QString urlToLocalFile(const QUrl& url);
};
