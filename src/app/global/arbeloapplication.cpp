#include "global/arbeloapplication.h"

#include <QFileOpenEvent>
#include <QWindow>

ArbeloApplication::ArbeloApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

ArbeloApplication* ArbeloApplication::instance()
{
    return qobject_cast<ArbeloApplication*>(QCoreApplication::instance());
}

bool ArbeloApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString filePath = static_cast<QFileOpenEvent*>(event)->file();
        if (!filePath.isEmpty())
            Q_EMIT openFileRequest(filePath);
        return true;
    }
    if (event->type() == QEvent::Quit) {
        const QList<QWindow*> windows = topLevelWindows();
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            QWindow* window = windows.at(i);
            if (window->handle() == nullptr || window->inherits("QWidgetWindow")
                || window->objectName().endsWith(QStringLiteral("ContainerFakeParent")))
                continue;
            if (window->isVisible() && !window->close()) {
                event->ignore();
                return true;
            }
        }
    }
    return QApplication::event(event);
}
