#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

// Content of one crash marker, for the application and its QML (CrashToken::CrashReport).
class CrashReport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    Q_PROPERTY(bool hadUnsavedChanges READ hadUnsavedChanges NOTIFY hadUnsavedChangesChanged)
    Q_PROPERTY(QString filePath READ filePath NOTIFY filePathChanged)
    Q_PROPERTY(QString systemViewName READ systemViewName NOTIFY systemViewNameChanged)

public:
    explicit CrashReport(QObject* parent = nullptr);

    QDateTime date() const { return _date; }
    void setdate(const QDateTime& value);
    bool hadUnsavedChanges() const { return _hadUnsavedChanges; }
    void sethadUnsavedChanges(bool value);
    QString filePath() const { return _filePath; }
    void setfilePath(const QString& value);
    QString systemViewName() const { return _systemViewName; }
    void setsystemViewName(const QString& value);

Q_SIGNALS:
    void dateChanged();
    void hadUnsavedChangesChanged();
    void filePathChanged();
    void systemViewNameChanged();

private:
    QDateTime _date;
    bool _hadUnsavedChanges = false;
    QString _filePath;
    QString _systemViewName;
};

// Crash marker: when the editor crashes or is killed, "crash.json" in the folder "crash" of the
// application's data location records which document was open, whether it had unsaved changes
// (then with a copy of it beside the marker) and which system view was current, so that the
// next start can offer to recover the work.
//
// Two ways to write it:
// - save(): builds and writes everything at once; for ordinary code (the kill path, where the
//   signal only reaches the event loop).
// - prepare() then writePreparedMarker(): prepare() does in advance, on the GUI thread, all the
//   work that is not safe inside a signal handler (it writes the document copy and builds the
//   marker's bytes); writePreparedMarker() only opens, writes and closes a file, and so may run
//   inside the handler of a crash signal (see CrashSignalHandler). The editor prepares again
//   shortly after each change of the document, so the copy holds its unsaved changes.
//
// A run that ends without any handler running (SIGKILL, a power cut) writes no marker: while its
// document has unsaved changes, prepare() also keeps the marker of its copy on disk as the run's
// own, beside a lock the run holds, and disarm() removes it. The next start makes such a marker
// of a run that is gone the crash marker (adoptMarkersOfEndedRuns), so that its copy is offered;
// no run writes over, or removes, a copy that a marker on disk offers.
class CrashToken
{
public:
    CrashToken() = delete;

    // What the marker needs of the open document. The document handler provides it.
    struct DocumentState
    {
        bool hasDocument = false;
        bool hasChanges = false;
        QString name;
        bool hasCurrentSystemView = false;
        QString currentSystemViewName;
        // The document's system JSON in compact form, as saved.
        std::function<QByteArray()> compactJson;
    };
    using DocumentStateProvider = std::function<DocumentState()>;
    static void setDocumentStateProvider(DocumentStateProvider provider);

    using CrashReport = ::CrashReport;

    // Writes the marker (and the copy when the document has unsaved changes) for the document
    // open now; currentFilePath is where it was last opened or saved, empty if never.
    static void save(const QString& currentFilePath);
    static bool exists();
    // Reads and checks the marker: a new report that the caller owns, or null.
    static CrashReport* read();
    // Removes the crash data folder and everything in it, but for the copies that the markers of
    // other runs (still running, or gone and not offered yet) name.
    static void clean();
    // Makes the marker that a run gone without a word left the crash marker, when no crash marker
    // is there (the others wait for a later start); the markers of runs still running stay theirs.
    static void adoptMarkersOfEndedRuns();

    // Prepares the marker for the document open now; true when a marker is ready. With nothing
    // to recover, no marker is ready afterwards. With unsaved changes the recovery copy is written
    // first (whole beside it, then renamed over it; not again while the document's JSON is the
    // same), under a name of its own while a marker on disk still offers a copy of that name;
    // the copy of the marker prepared before, when it is another file, is removed (a renamed
    // document, changes saved since). Called again as the document changes, so that a crash
    // handler finds the edits in the copy.
    static bool prepare(const QString& currentFilePath);
    // Forgets the prepared marker, this run's marker on disk and the copy that prepare() wrote,
    // unless a marker on disk points to it. For an orderly quit.
    static void disarm();
    // Writes the prepared marker, with the current date and time. Async-signal-safe: no
    // allocation, no lock, only open/write/close. False when no marker is prepared or writing
    // failed.
    static bool writePreparedMarker() noexcept;

    // File name of the copy of a document: the document's name made safe as one file name.
    static QString copyFileName(const QString& documentName);
    // The folder the marker is written to.
    static QString writableCrashDirectoryPath();
};
