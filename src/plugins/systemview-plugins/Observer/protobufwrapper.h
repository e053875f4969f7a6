#pragma once

#include <QList>
#include <QString>

#include <google/protobuf/compiler/importer.h>

// Collects what the .proto compiler reports, into the log.
class ProtoParseErrors : public google::protobuf::compiler::MultiFileErrorCollector
{
public:
    ~ProtoParseErrors() override = default;
    void AddError(const std::string& filename, int line, int column, const std::string& message) override;
    void AddWarning(const std::string& filename, int line, int column, const std::string& message) override;
};

// Decodes bytes as a message type of a .proto description compiled at run time.
//
// Compiled descriptions are kept, per file (path, modification time and size) and per .proto text,
// so that a stream of values does not compile the description again for each value; a file edited
// on disk is compiled again at its next use. .proto texts are written to a folder private to the
// process (not readable by other users), one file per distinct text. All on the GUI thread.
class ProtobufWrapper
{
public:
    ProtobufWrapper() = delete;

    static QList<QString> listAvailableMessageTypes(const QString& protoFilePath, bool* error);
    static QString decodeMessageWithProtoFilePath(const void* data, size_t size, const QString& protoFilePath,
                                                  const QString& messageType);
    static QString decodeMessageWithProtoFileContent(const void* data, size_t size, const QString& protoFileContent,
                                                     const QString& messageType);
    static QString decodeUnknownMessage(const void* data, size_t size);

    // The cache of compiled descriptions (on by default); turning it off empties it.
    static void setCacheEnabled(bool enabled);
    static bool cacheEnabled();
    // How many compilations ran since the start (for the tests and the benchmark).
    static long long compilationCount();
};
