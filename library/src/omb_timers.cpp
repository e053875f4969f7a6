// User timers that run on the network thread, and the wake-up pipe by which other threads hand
// it work: new and stopped timers, and a new receive mark for the peers' SUB sockets.
#include "omb_private.h"

#include <cstdint>
#include <vector>

namespace {

// Plain record: the network teardown frees each one with free().
struct user_timer {
    int id;        // given to the caller
    int loop_id;   // of the loop, -1 until the loop has it
    size_t delay;
    size_t times;
    omb_timer_fn *callback;
    void *data;
};

int s_last_timer_id = 0;
zloop_t *s_timer_loop = nullptr;   // the loop the pipe below belongs to
zsock_t *s_timer_wake_in = nullptr;  // the loop reads it
zsock_t *s_timer_wake_out = nullptr; // callers write it, under the model mutex
std::vector<int> s_timers_to_end;    // loop ids of stopped timers, under the model mutex
int s_pending_sub_hwm = -1;          // receive mark for the peers' SUB sockets, under the model mutex

int s_user_timer_fired(zloop_t *, int, void *arg)
{
    const int id = (int)(intptr_t)arg;
    omb_timer_fn *callback = nullptr;
    void *data = nullptr;
    model_read_write_lock(__func__, __LINE__);
    if (core_context)
        for (void *t = zlist_first(core_context->timers); t; t = zlist_next(core_context->timers)) {
            auto *timer = static_cast<user_timer *>(t);
            if (timer->id == id) {
                callback = timer->callback;
                data = timer->data;
                break;
            }
        }
    model_read_write_unlock(__func__, __LINE__);
    if (callback)
        callback(id, data);
    return 0; // the loop goes on whatever the callback did
}

// On the network thread: hands new timers to the loop and ends stopped ones; applies a new
// receive high-water mark to the SUB sockets, which this thread owns.
int s_user_timers_wake(zloop_t *loop, zsock_t *reader, void *)
{
    zmsg_t *msg = zmsg_recv_nowait(reader);
    if (!msg)
        return NETWORK_WATCH_EMPTY;
    zmsg_destroy(&msg);
    model_read_write_lock(__func__, __LINE__);
    if (s_pending_sub_hwm >= 0 && core_context) {
        for (void *p = zhash_first(core_context->zyre_peers); p;
             p = zhash_next(core_context->zyre_peers)) {
            auto *peer = static_cast<omb_zyre_peer_t *>(p);
            if (peer->subscriber)
                zsock_set_rcvhwm(peer->subscriber, s_pending_sub_hwm);
        }
        s_pending_sub_hwm = -1;
    }
    for (int loop_id : s_timers_to_end)
        zloop_timer_end(loop, loop_id);
    s_timers_to_end.clear();
    if (core_context)
        for (void *t = zlist_first(core_context->timers); t; t = zlist_next(core_context->timers)) {
            auto *timer = static_cast<user_timer *>(t);
            if (timer->loop_id < 0)
                timer->loop_id = zloop_timer(loop, timer->delay, timer->times, s_user_timer_fired,
                                             (void *)(intptr_t)timer->id);
        }
    model_read_write_unlock(__func__, __LINE__);
    return 0;
}

void s_wake_timer_loop(void)
{
    // Never blocks (send time-out 0): a full pipe already holds a wake-up for everything pending.
    if (s_timer_wake_out)
        zstr_send(s_timer_wake_out, "TIMERS");
}

} // namespace

void network_user_timers_attach(zloop_t *loop)
{
    s_timer_wake_in = zsys_create_pipe(&s_timer_wake_out);
    omb_ASSERT_ALLOC(s_timer_wake_in);
    zsock_set_sndtimeo(s_timer_wake_out, 0);
    s_timer_loop = loop;
    network_watch_socket(loop, s_timer_wake_in, s_user_timers_wake, nullptr, 16);
}

void network_user_timers_detach(void)
{
    s_timers_to_end.clear();
    s_pending_sub_hwm = -1;
    s_timer_loop = nullptr;
    network_unwatch_socket(nullptr, s_timer_wake_in);
    zsock_destroy(&s_timer_wake_in);
    zsock_destroy(&s_timer_wake_out);
}

void network_set_subscribers_hwm(int hwm_value)
{
    if (s_timer_wake_out) {
        s_pending_sub_hwm = hwm_value;
        s_wake_timer_loop();
    }
}

int omb_timer_start(size_t delay_ms, size_t times, omb_timer_fn cb, void *my_data)
{
    core_init_agent();
    if (!cb) {
        NET_LOG(OMB_LOG_ERROR, "timer callback cannot be NULL");
        return OMB_FAILURE;
    }
    model_read_write_lock(__func__, __LINE__);
    network_lock();
    if (!core_context->loop || !s_timer_loop) {
        network_unlock();
        NET_LOG(OMB_LOG_ERROR, "Ruvidevi must be started to create a timer");
        model_read_write_unlock(__func__, __LINE__);
        return OMB_FAILURE;
    }
    auto *timer = static_cast<user_timer *>(calloc(1, sizeof(user_timer)));
    omb_ASSERT_ALLOC(timer);
    timer->id = ++s_last_timer_id;
    timer->loop_id = -1;
    timer->delay = delay_ms;
    timer->times = times;
    timer->callback = cb;
    timer->data = my_data;
    zlist_append(core_context->timers, timer);
    // Once the locks are released the timer may fire, and its callback stop it, at any moment.
    const int id = timer->id;
    s_wake_timer_loop();
    network_unlock();
    model_read_write_unlock(__func__, __LINE__);
    return id;
}

void omb_timer_stop(int timer_id)
{
    core_init_agent();
    model_read_write_lock(__func__, __LINE__);
    network_lock();
    if (!core_context->loop || !s_timer_loop) {
        network_unlock();
        NET_LOG(OMB_LOG_ERROR, "Ruvidevi must be started to destroy a timer");
        model_read_write_unlock(__func__, __LINE__);
        return;
    }
    user_timer *found = nullptr;
    for (void *t = zlist_first(core_context->timers); t; t = zlist_next(core_context->timers))
        if (static_cast<user_timer *>(t)->id == timer_id) {
            found = static_cast<user_timer *>(t);
            break;
        }
    if (found) {
        zlist_remove(core_context->timers, found);
        if (found->loop_id >= 0) {
            s_timers_to_end.push_back(found->loop_id);
            s_wake_timer_loop();
        }
        free(found);
    }
    network_unlock();
    if (!found)
        NET_LOG(OMB_LOG_ERROR, "could not find timer with id %d", timer_id);
    model_read_write_unlock(__func__, __LINE__);
}

