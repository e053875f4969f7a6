#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "document/jsondocumenterror.h"

class SystemDocument;

// The ".ombsystem" file: one JSON object holding "extensions", "library" and "systemViews".
// toJson and fromJson turn a document into that JSON and back (the document handler's
// toJsonDocument and loadDocumentFromSystemJson are these for its open document); readFile and
// writeFile move it to and from disk.
class SystemDocumentFile
{
public:
    SystemDocumentFile() = delete;

    static const QString FILE_EXTENSION;   // "ombsystem"
    // Larger files are refused before anything is read: their JSON tree would take several times
    // their size in memory.
    static constexpr qint64 MAX_FILE_SIZE = qint64(256) * 1024 * 1024;
    // Files with more objects and arrays are refused too: each becomes a JSON node and most become
    // objects of the document, which cost far more than the bytes that wrote them.
    static constexpr qint64 MAX_JSON_CONTAINERS = 2000000;

    // The JSON of a document; changes nothing.
    static QJsonDocument toJson(SystemDocument* document);
    // A new document (owned by the caller, not set on the handler) built from the JSON, or null when
    // its root is not an object. Problems are appended to errors; currentSystemViewName names the
    // view to make current (the first view when no view has that name).
    static SystemDocument* fromJson(const QJsonDocument& json, QList<JsonDocumentError>& errors,
                                    const QString& currentSystemViewName);

    // The JSON of a file, or a null document with one error (missing, unreadable, too large, not
    // JSON). Nothing in the file is run or opened: it is read as data only.
    static QJsonDocument readFile(const QString& filePath, QList<JsonDocumentError>& errors);
    // The same bounds and parsing for JSON received otherwise (source names it in the errors).
    static QJsonDocument parseBounded(const QByteArray& content, const QString& source, QList<JsonDocumentError>& errors);
    // readFile then fromJson; the document is named after the file.
    static SystemDocument* load(const QString& filePath, QList<JsonDocumentError>& errors,
                                const QString& currentSystemViewName = QString());
    // Writes indented JSON through a temporary file in the same folder that is flushed to disk and
    // then renamed over the target, so the old file stays whole until the new one is complete.
    // JSON beyond what readFile reads (MAX_FILE_SIZE, MAX_JSON_CONTAINERS) is not written: the
    // error says why, and the old file stays.
    static bool writeFile(const QJsonDocument& json, const QString& filePath, QString* error = nullptr);
    // toJson then writeFile.
    static bool save(SystemDocument* document, const QString& filePath, QString* error = nullptr);
};
