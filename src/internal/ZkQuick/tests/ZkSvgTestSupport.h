#pragma once

// Helpers shared by the toolkit's SVG tests: SVG documents written to a private folder, and a
// parser reading from memory.
#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QQuickItem>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include "graphics/svg/ZkSimpleSvgParser.h"

// A folder of SVG files for one test; removed with the object.
class ZkSvgFiles
{
public:
    // Writes `content` to <folder>/<name> and returns its file URL.
    QUrl write(const QString& name, const QByteArray& content)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        file.close();
        return QUrl::fromLocalFile(path(name));
    }
    // A whole document around `body`, with the SVG and XLink namespaces.
    QUrl document(const QString& name, const QByteArray& body, const QByteArray& rootAttributes = QByteArray())
    {
        return write(name, wrap(body, rootAttributes));
    }
    static QByteArray wrap(const QByteArray& body, const QByteArray& rootAttributes = QByteArray())
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " + rootAttributes
               + ">" + body + "</svg>";
    }
    QString path(const QString& name) const { return _dir.filePath(name); }

private:
    QTemporaryDir _dir;
};

// A parser that reads a document from memory (the file-size check belongs to _parseFile).
class ZkMemorySvgParser : public ZkSimpleSvgParser
{
public:
    explicit ZkMemorySvgParser(const QByteArray& document)
        : ZkSimpleSvgParser(static_cast<QObject*>(nullptr))
    {
        QBuffer buffer;
        buffer.setData(document);
        buffer.open(QIODevice::ReadOnly);
        ok = _parseDevice(&buffer, QStringLiteral("memory"));
    }
    using ZkSimpleSvgParser::_parseLength;
    bool ok = false;
};

// Appends `name` to `order` each time `sender` emits `signal`.
template <typename Object, typename Signal>
void zkRecordSignal(QStringList& order, Object* sender, Signal signal, const char* name)
{
    QObject::connect(sender, signal, sender, [&order, name] { order.append(QString::fromUtf8(name)); });
}

// Runs an item's polish step now (items without a window are never polished by Qt).
inline void zkPolishNow(QQuickItem* item)
{
    struct Access : QQuickItem
    {
        static void run(QQuickItem* i) { (i->*(&Access::updatePolish))(); }
    };
    Access::run(item);
}

// Runs the deferred deletions queued so far (models and items are released with deleteLater).
inline void zkRunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
