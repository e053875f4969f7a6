#pragma once

// Helpers shared by the toolkit's tests.
#include <QList>
#include <QString>
#include <QtGlobal>

#include "ZkQuick.h"

// Registers the toolkit's QML types once per test program (registration is process-wide).
inline void zkRegisterToolkitOnce()
{
    static const bool done = [] {
        ZkQuick::registerTypes();
        return true;
    }();
    (void)done;
}

// Collects every message written while it lives (type, category, text) and restores the
// previous handler afterwards. Messages are not printed.
class ZkLogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString text;
    };

    ZkLogCapture() { _previous = qInstallMessageHandler(&ZkLogCapture::handler); current() = this; }
    ~ZkLogCapture()
    {
        qInstallMessageHandler(_previous);
        current() = nullptr;
    }
    ZkLogCapture(const ZkLogCapture&) = delete;
    ZkLogCapture& operator=(const ZkLogCapture&) = delete;

    const QList<Entry>& entries() const { return _entries; }
    void clear() { _entries.clear(); }

    // Number of messages whose text contains every given piece.
    qsizetype count(std::initializer_list<const char*> pieces, const char* category = nullptr) const
    {
        qsizetype n = 0;
        for (const Entry& e : _entries) {
            if (category && e.category != QLatin1String(category))
                continue;
            bool all = true;
            for (const char* p : pieces)
                all = all && e.text.contains(QString::fromUtf8(p));
            n += all ? 1 : 0;
        }
        return n;
    }
    qsizetype count(const char* piece, const char* category = nullptr) const { return count({piece}, category); }

private:
    static ZkLogCapture*& current()
    {
        static ZkLogCapture* instance = nullptr;
        return instance;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (ZkLogCapture* self = current())
            self->_entries.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
    }

    QtMessageHandler _previous = nullptr;
    QList<Entry> _entries;
};
