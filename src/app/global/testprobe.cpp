#include "global/testprobe.h"

#include <stdexcept>

#include <QApplication>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSurfaceFormat>
#include <QWidget>
#include <QtDebug>

#include <functional>

namespace {
// A control's text as shown: "&&" shows one "&", a single "&" marks the shortcut and does not show.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// An item by its object name, or by its text as given or as shown ("text=...").
bool matches(const QQuickItem* item, const QString& step)
{
    if (step.startsWith(QLatin1String("text="))) {
        const QString text = item->property("text").toString();
        return text == step.mid(5) || (text.contains(QLatin1Char('&')) && shownText(text) == step.mid(5));
    }
    return item->objectName() == step;
}

// Depth first, children in stacking order from the top: the visible item answering the step.
QQuickItem* findBelow(QQuickItem* root, const QString& step)
{
    const QList<QQuickItem*> children = root->childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* child = *it;
        if (!child->isVisible() || child->opacity() <= 0.0)
            continue;
        if (matches(child, step))
            return child;
        if (QQuickItem* found = findBelow(child, step))
            return found;
    }
    return nullptr;
}
// The main window first, then the other windows shown (the extensions' windows, and the Quick
// views embedded in their widgets, such as the library window's).
QList<QQuickWindow*> shownWindows(QQuickWindow* main)
{
    QList<QQuickWindow*> windows{main};
    for (QWindow* window : QGuiApplication::allWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick != main && quick->isVisible())
            windows << quick;
    }
    return windows;
}
} // namespace

void TestProbe::installIfAsked(QQuickWindow* window)
{
    const QString name = qEnvironmentVariable("ARBELO_TEST_PROBE");
    if (name.isEmpty() || !window)
        return;
    new TestProbe(window, name);
}

QQuickItem* TestProbe::findItem(QQuickItem* root, const QString& path)
{
    QQuickItem* item = root;
    for (const QString& step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        item = item ? findBelow(item, step) : nullptr;
        if (!item)
            return nullptr;
    }
    return item == root ? nullptr : item;
}

TestProbe::TestProbe(QQuickWindow* window, const QString& name)
    : QObject(window)
    , _window(window)
    , _server(new QLocalServer(this))
{
    QLocalServer::removeServer(name);
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server->listen(name)) {
        qWarning() << "The test probe could not listen on" << name << ":" << _server->errorString();
        return;
    }
    connect(_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                while (socket->canReadLine()) {
                    const QByteArray request = socket->readLine().trimmed();
                    // (Out of this event handler, through the event loop, as a fault of the
                    // editor's code would.)
                    if (request == "throw")
                        throw std::runtime_error("thrown at the test probe's request");
                    socket->write(answer(request) + '\n');
                }
            });
        }
    });
}

QByteArray TestProbe::answer(const QByteArray& request) const
{
    if (!_window)
        return "none";
    const QString line = QString::fromUtf8(request);
    const int space = line.indexOf(QLatin1Char(' '));
    const QString command = line.left(space);
    QString rest = space < 0 ? QString() : line.mid(space + 1);
    QString property;
    if (command == QLatin1String("prop")) {
        const int last = rest.lastIndexOf(QLatin1Char(' '));
        if (last < 0)
            return "none";
        property = rest.mid(last + 1);
        rest = rest.left(last);
    } else if (command == QLatin1String("modal")) {
        // The title of the dialog of widgets that is open (the platform's file dialogs).
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible() ? modal->windowTitle().toUtf8() + " " : QByteArray("none");
    } else if (command == QLatin1String("format")) {
        // The buffers the windows shown were given (their surfaces' formats once made).
        QStringList formats;
        for (QQuickWindow* window : shownWindows(_window)) {
            const QSurfaceFormat format = window->format();
            formats << QStringLiteral("%1 %2 %3").arg(format.depthBufferSize()).arg(format.stencilBufferSize()).arg(format.samples());
        }
        return formats.join(QLatin1Char('|')).toUtf8();
    } else if (command == QLatin1String("names") || command == QLatin1String("count")) {
        // The objectNames of the visible items that start with the text, once each; or how many
        // such items there are (several items may share a name).
        QStringList names;
        int count = 0;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            for (QQuickItem* child : item->childItems()) {
                if (!child->isVisible())
                    continue;
                if (child->objectName().startsWith(rest)) {
                    ++count;
                    if (!names.contains(child->objectName()))
                        names << child->objectName();
                }
                visit(child);
            }
        };
        for (QQuickWindow* window : shownWindows(_window))
            visit(window->contentItem());
        return command == QLatin1String("count") ? QByteArray::number(count) : names.join(QLatin1Char('|')).toUtf8();
    } else if (command != QLatin1String("rect")) {
        return "none";
    }
    QQuickItem* item = nullptr;
    QQuickWindow* window = nullptr;
    for (QQuickWindow* shown : shownWindows(_window)) {
        if ((item = findItem(shown->contentItem(), rest))) {
            window = shown;
            break;
        }
    }
    if (!item)
        return "none";
    if (!property.isEmpty()) {
        const QVariant value = item->property(property.toUtf8().constData());
        if (!value.isValid())
            return "none";
        // One answer a line: the text's backslashes and line breaks are escaped.
        QString text = value.toString();
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
        return text.toUtf8();
    }
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QPointF topLeft = window->mapToGlobal(scene.topLeft());
    return QStringLiteral("%1 %2 %3 %4")
        .arg(topLeft.x(), 0, 'f', 1)
        .arg(topLeft.y(), 0, 'f', 1)
        .arg(scene.width(), 0, 'f', 1)
        .arg(scene.height(), 0, 'f', 1)
        .toUtf8();
}
