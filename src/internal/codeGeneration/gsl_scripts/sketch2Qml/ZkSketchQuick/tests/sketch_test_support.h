// Helpers shared by the runtime's test programs: one registration per process, and a capture of
// the warnings printed while a scope runs.
#pragma once

#include "ZkSketchQuick.h"

#include <QStringList>
#include <QtGlobal>
#include <algorithm>

namespace {

void registerSketchOnce()
{
    static const bool done = [] {
        ZkSketchQuick::registerTypes(true);
        return true;
    }();
    (void)done;
}

// Collects the warnings printed while it lives.
class SketchWarningCapture
{
public:
    SketchWarningCapture() { s_messages.clear(); _previous = qInstallMessageHandler(&SketchWarningCapture::handle); }
    ~SketchWarningCapture() { qInstallMessageHandler(_previous); }
    QStringList messages() const { return s_messages; }
    int count(const QString& part) const
    {
        return int(std::count_if(s_messages.cbegin(), s_messages.cend(),
                                 [&](const QString& m) { return m.contains(part); }));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler _previous;
};

} // namespace
