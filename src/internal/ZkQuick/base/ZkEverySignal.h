#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>

#include <utility>

// One connection from every signal of an object to a receiver, instead of one per signal: Qt keeps
// it in its list of connections to all signals (signal index -1) and records, while it calls the
// slot, which signal of which sender it is running for; the handler is given that signal's index
// (QMetaObjectPrivate's signal index, signals of base classes first).
namespace ZkEverySignal {

// The sender is being destroyed (it emits nothing but destroyed() once its QObject part is left).
inline constexpr int Destroyed = -2;
// A signal emitted in another thread: the handler runs later in the receiver's thread, where Qt does
// not tell which signal it was (read everything again).
inline constexpr int Unknown = -1;
// As Unknown, for the sender's destruction in another thread (the sender is gone by then: only its
// address is left, as a key).
inline constexpr int DestroyedElsewhere = -3;

template <typename Handler>
class Slot : public QtPrivate::QSlotObjectBase
{
public:
    Slot(QObject* sender, QObject* receiver, Handler handler)
        : QSlotObjectBase(&impl)
        , _sender(sender)
        , _receiver(receiver)
        , _handler(std::move(handler))
    {
    }

private:
    static void impl(int which, QSlotObjectBase* base, QObject*, void**, bool* ret)
    {
        auto* self = static_cast<Slot*>(base);
        switch (which) {
        case Destroy:
            delete self;
            break;
        case Call:
            self->dispatch();
            break;
        case Compare:
            if (ret)
                *ret = false;
            break;
        default:
            break;
        }
    }

    void dispatch()
    {
        const bool destroyed = QObjectPrivate::get(_sender)->wasDeleted;
        if (QThread::currentThread() != _receiver->thread()) {
            // (Qt records the sender only for a call in the receiver's thread.)
            QMetaObject::invokeMethod(
                _receiver,
                [receiver = QPointer<QObject>(_receiver), handler = _handler, destroyed]() mutable {
                    if (receiver)
                        handler(destroyed ? DestroyedElsewhere : Unknown);
                },
                Qt::QueuedConnection);
            return;
        }
        if (destroyed) {
            _handler(Destroyed);
            return;
        }
        const QObjectPrivate::ConnectionData* connections = QObjectPrivate::get(_receiver)->connections.loadRelaxed();
        const QObjectPrivate::Sender* current = connections ? connections->currentSender : nullptr;
        if (current && current->sender == _sender)
            _handler(current->signal);
    }

    QObject* _sender;
    QObject* _receiver;
    Handler _handler;
};

// Connects every signal of `sender` to `handler(int signal)`, run for `receiver` (the connection
// ends with either object).
template <typename Handler>
QMetaObject::Connection connect(QObject* sender, QObject* receiver, Handler handler)
{
    if (!sender || !receiver)
        return {};
    return QObjectPrivate::connectImpl(sender, -1, receiver, nullptr,
                                       new Slot<Handler>(sender, receiver, std::move(handler)), Qt::DirectConnection,
                                       nullptr, sender->metaObject());
}

} // namespace ZkEverySignal
