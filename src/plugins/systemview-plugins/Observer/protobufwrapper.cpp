/*
 * Compiles .proto descriptions at run time and prints protobuf bytes as text through dynamic
 * messages. A description given as text is first stored in a private file and then follows the
 * same path as one given by file name. Decoding with a description and listing its message types
 * both go through compile(), which keeps its results in one process-wide state. When the
 * description cannot be used or does not fit the bytes, decoding falls back to printing bare field
 * numbers. Nothing locks the shared state, so calls must stay on one thread.
 */
#include "protobufwrapper.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/unknown_field_set.h>

using namespace google::protobuf;

void ProtoParseErrors::AddError(const std::string& filename, int line, int column, const std::string& message)
{
    qCritical().noquote() << "PROTOBUF COMPILER ERROR" << QString::fromStdString(filename) << "line:" << line
                          << "column:" << column;
    qCritical().noquote() << QString::fromStdString(message);
}

void ProtoParseErrors::AddWarning(const std::string& filename, int line, int column, const std::string& message)
{
    qWarning().noquote() << "PROTOBUF COMPILER WARNING" << QString::fromStdString(filename) << "line:" << line
                         << "column:" << column;
    qWarning().noquote() << QString::fromStdString(message);
}

namespace {

// One compiled .proto file: what its descriptors need to stay alive.
struct Compiled
{
    // The order of the members matters, since they are destroyed from last to first: the factory
    // goes before the importer that owns the descriptors it uses, and the importer before the tree
    // and the error collector it points to.
    compiler::DiskSourceTree tree;
    ProtoParseErrors errors;
    std::unique_ptr<compiler::Importer> importer;
    // Owned by the importer's pool, so it must not be used once this struct is gone; null after a
    // failed import.
    const FileDescriptor* file = nullptr;
    DynamicMessageFactory factory;
};

struct CacheState
{
    bool enabled = true;
    long long compilations = 0;
    // Key: absolute path, modification time and size.
    QHash<QString, std::shared_ptr<Compiled>> byFile;
    // Made at the first decoding from text. QTemporaryDir deletes the folder and its files when
    // this state is destroyed.
    std::unique_ptr<QTemporaryDir> privateFolder;
};

CacheState& cacheState()
{
    static CacheState state;
    return state;
}

// On reaching this number the whole cache is emptied; no single entry is picked for removal.
constexpr qsizetype MAXIMUM_CACHED_FILES = 32;

// A file /p/a.proto of 120 bytes, modified 5 seconds after the epoch, gives /p/a.proto|5000|120.
// Saving it with another time or size gives a new key, and the old entry stays until the cache is
// cleared.
QString fileKey(const QFileInfo& info)
{
    return QStringLiteral("%1|%2|%3")
        .arg(info.absoluteFilePath())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size());
}

// The file compiled (from the cache when it holds this version); the file is null when the import
// failed.
std::shared_ptr<Compiled> compile(const QFileInfo& info)
{
    CacheState& state = cacheState();
    const QString key = fileKey(info);
    if (state.enabled) {
        if (auto found = state.byFile.value(key))
            return found;
    }
    auto compiled = std::make_shared<Compiled>();
    // Maps the root of the import paths to the file's own folder and then imports by bare name.
    // For /p/a.proto, the line import "b.proto" is therefore looked up as /p/b.proto.
    compiled->tree.MapPath("", QDir::toNativeSeparators(info.absolutePath()).toStdString());
    compiled->importer = std::make_unique<compiler::Importer>(&compiled->tree, &compiled->errors);
    compiled->file = compiled->importer->Import(info.fileName().toStdString());
    ++state.compilations;
    if (state.enabled) {
        // Clearing is harmless to a caller still decoding, because it holds its own shared pointer
        // to the compiled description.
        if (state.byFile.size() >= MAXIMUM_CACHED_FILES)
            state.byFile.clear();
        // A failed import is stored too, so a broken description is not compiled again for each
        // value until the file changes.
        state.byFile.insert(key, compiled);
    }
    return compiled;
}

const Descriptor* emptyMessageDescriptor()
{
    // Declared before the descriptor, which points into this pool.
    static DescriptorPool pool;
    static const Descriptor* descriptor = [] {
        FileDescriptorProto file;
        file.set_name("empty_message.proto");
        // The message has no fields, so whatever is parsed as this type ends up in its unknown
        // fields.
        file.add_message_type()->set_name("EmptyMessage");
        const FileDescriptor* built = pool.BuildFile(file);
        return built ? built->FindMessageTypeByName("EmptyMessage") : nullptr;
    }();
    return descriptor;
}

// Stops at the first zero byte: "ab", a zero, then "cd" gives "ab".
QString fromStd(const std::string& text)
{
    const size_t end = text.find('\0');
    return QString::fromUtf8(text.data(), qsizetype(end == std::string::npos ? text.size() : end));
}

// Indexed by UnknownField::Type, whose values run from 0 for a varint to 4 for a group; keep this
// order.
const char* const unknownFieldKinds[] = {"of type TYPE_VARINT", "of type TYPE_FIXED32", "of type TYPE_FIXED64",
                                         "of type TYPE_LENGTH_DELIMITED", "of type TYPE_GROUP"};

} // namespace

// Turning the cache off keeps the compilation count and the private folder. Descriptions are then
// compiled at each use.
void ProtobufWrapper::setCacheEnabled(bool enabled)
{
    cacheState().enabled = enabled;
    if (!enabled)
        cacheState().byFile.clear();
}

bool ProtobufWrapper::cacheEnabled()
{
    return cacheState().enabled;
}

long long ProtobufWrapper::compilationCount()
{
    return cacheState().compilations;
}

// Parses the bytes as the empty message and prints the unknown fields that result: 08 96 01 prints
// as 1: 150. Returns a null string when the bytes do not have the protobuf wire format.
QString ProtobufWrapper::decodeUnknownMessage(const void* data, size_t size)
{
    static const char empty = 0;
    // Gives the parser a valid address for an absent buffer; the size must then be 0.
    if (!data)
        data = &empty;
    const Descriptor* descriptor = emptyMessageDescriptor();
    static DynamicMessageFactory factory;
    std::unique_ptr<Message> message(descriptor ? factory.GetPrototype(descriptor)->New() : nullptr);
    // The parser takes an int, so a larger size is refused before the cast.
    if (!message || size > size_t(INT_MAX) || !message->ParsePartialFromArray(data, int(size))) {
        qCritical() << "Protobuf message parsing failed";
        return QString();
    }
    std::string text;
    TextFormat::PrintToString(*message, &text);
    return fromStd(text);
}

QString ProtobufWrapper::decodeMessageWithProtoFilePath(const void* data, size_t size, const QString& protoFilePath,
                                                        const QString& messageType)
{
    static const char empty = 0;
    if (!data)
        data = &empty;
    // Opened only to find out whether it can be read and, if not, why; the compiler reads the file
    // itself.
    QFile file(protoFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // Saved before the logging below, which may overwrite errno.
        const int error = errno;
        qWarning() << "Cannot open" << protoFilePath;
        const QString reason = error ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
        return QStringLiteral("Error trying to open the selected .proto file\n%1\n\n%2")
            .arg(reason, decodeUnknownMessage(data, size));
    }
    file.close();
    const QFileInfo info(protoFilePath);
    std::shared_ptr<Compiled> compiled = compile(info);
    if (!compiled->file) {
        qWarning() << "Unable to import" << protoFilePath << "correctly. Importer failed to import"
                   << info.absoluteFilePath() << ".";
        return decodeUnknownMessage(data, size);
    }
    // Finds top-level messages only, by their short name without the package. These are the names
    // listAvailableMessageTypes returns.
    const Descriptor* descriptor =
        messageType.isEmpty() ? nullptr : compiled->file->FindMessageTypeByName(messageType.toStdString());
    if (!descriptor) {
        qWarning() << "Unable to import" << protoFilePath << "correctly. Message skeleton could not be created.";
        return decodeUnknownMessage(data, size);
    }
    // The message depends on the factory and descriptors in compiled. Being declared later, it is
    // destroyed first, even if the cache has dropped the entry meanwhile.
    std::unique_ptr<Message> message(compiled->factory.GetPrototype(descriptor)->New());
    bool parsed = size <= size_t(INT_MAX);
    if (parsed) {
        io::CodedInputStream input(static_cast<const uint8_t*>(data), int(size));
        input.SetTotalBytesLimit(INT_MAX);
        // Parsing has to succeed, use up all the bytes and leave no required field unset;
        // otherwise the bytes are shown as an unknown message under a line naming the type.
        parsed = message->ParseFromCodedStream(&input) && input.CurrentPosition() == int(size)
                 && message->IsInitialized();
    }
    if (!parsed) {
        qCritical() << "Protobuf message parsing failed";
        return QStringLiteral("Parsing the message as a %1 failed\n\n%2").arg(messageType, decodeUnknownMessage(data, size));
    }
    QString result;
    // Counts the unknown fields of the outer message only, not those of nested ones. They do not
    // make the decoding fail: the count goes above the decoded text.
    const UnknownFieldSet& unknown = message->GetReflection()->GetUnknownFields(*message);
    if (unknown.field_count() > 0) {
        qWarning() << unknown.field_count() << "unknown fields found when parsing message of type" << messageType;
        for (int i = 0; i < unknown.field_count(); ++i) {
            const int kind = unknown.field(i).type();
            qDebug() << " - Field" << unknown.field(i).number() << (kind >= 0 && kind < 5 ? unknownFieldKinds[kind] : "");
        }
        result = QStringLiteral("%1 unknown fields found when parsing message of type %2").arg(unknown.field_count()).arg(messageType);
    }
    std::string text;
    TextFormat::PrintToString(*message, &text);
    if (!result.isEmpty())
        result += QStringLiteral("\n\n");
    return result + fromStd(text);
}

QString ProtobufWrapper::decodeMessageWithProtoFileContent(const void* data, size_t size, const QString& protoFileContent,
                                                           const QString& messageType)
{
    CacheState& state = cacheState();
    if (!state.privateFolder || !state.privateFolder->isValid())
        state.privateFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/proto-XXXXXX"));
    const QByteArray content = protoFileContent.toUtf8();
    // The name comes from a hash of the text, so equal texts share one file. Its path, time and
    // size then stay the same, and compile() finds the cached description.
    const QString path = state.privateFolder->isValid()
                             ? state.privateFolder->filePath(QString::fromLatin1(
                                   QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(32)
                                   + ".proto"))
                             : QString();
    if (path.isEmpty()) {
        qWarning() << "Unable to create a temporary file to store the protobuf specification. Protobuf decoding "
                      "from memory is not possible";
        return QString();
    }
    // An existing file is not written again: that would change its modification time and force
    // another compilation.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(content) != content.size()) {
            // A partly written file must not remain, or the next call would take it for the
            // complete description.
            file.remove();
            qWarning() << "Unable to create a temporary file to store the protobuf specification. Protobuf decoding "
                          "from memory is not possible";
            return QString();
        }
    }
    return decodeMessageWithProtoFilePath(data, size, path, messageType);
}

// An empty list with error false means that the file compiled but declares no message. Nested
// types are not listed; the pointer may be null.
QList<QString> ProtobufWrapper::listAvailableMessageTypes(const QString& protoFilePath, bool* error)
{
    if (error)
        *error = false;
    QFile file(protoFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = true;
        qWarning() << "Cannot open" << protoFilePath;
        return {};
    }
    file.close();
    std::shared_ptr<Compiled> compiled = compile(QFileInfo(protoFilePath));
    if (!compiled->file) {
        if (error)
            *error = true;
        qCritical() << "An error occured trying to read protobuf file" << protoFilePath;
        return {};
    }
    QList<QString> names;
    for (int i = 0; i < compiled->file->message_type_count(); ++i)
        names << QString::fromStdString(compiled->file->message_type(i)->name());
    return names;
}
