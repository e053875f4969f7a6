/* The model of the event test units of both versions, solved exactly from event to event so
   that a test knows every value:
     a bouncing ball (state events): height h from H0 at rest, h'' = -G; when it hits the ground
     falling, v := -E v; it rests once it leaves the ground slower than V_REST;
     a staircase (time events): a counter that is 1 at the start and rises by 1 at every whole
     second.
   With G = 10, H0 = 1.25 and E = 0.75 every event time is a binary fraction: the ball lands at
   0.5, 1.25, 1.8125, 2.234375, 2.55078125, ... */
#ifndef OMBFMU_EVENTS_MODEL_H
#define OMBFMU_EVENTS_MODEL_H

#include <math.h>

#define EVENTS_G 10.0
#define EVENTS_H0 1.25
#define EVENTS_E 0.75
#define EVENTS_V_REST 0.1

typedef struct {
    double time;
    double h, v;
    int resting;
    int bounces;
    int counter;
    double nextTick;
} EventsState;

static void events_start(EventsState *s, double startTime)
{
    s->time = startTime;
    s->h = EVENTS_H0;
    s->v = 0;
    s->resting = 0;
    s->bounces = 0;
    s->counter = 1;
    s->nextTick = floor(startTime) + 1;
}

/* The time of the next landing (infinity while the ball rests). */
static double events_next_landing(const EventsState *s)
{
    if (s->resting)
        return INFINITY;
    const double d = s->v * s->v + 2 * EVENTS_G * s->h;
    if (d <= 0)
        return s->time; /* on the ground (rounding) */
    return s->time + (s->v + sqrt(d)) / EVENTS_G;
}

static void events_fly_to(EventsState *s, double t)
{
    const double dt = t - s->time;
    if (!s->resting) {
        s->h += s->v * dt - EVENTS_G / 2 * dt * dt;
        s->v -= EVENTS_G * dt;
    }
    s->time = t;
}

/* The outputs of the model. */
static void events_show(const EventsState *s, double *h, double *v, int *bounces, int *counter)
{
    *h = s->h;
    *v = s->v;
    *bounces = s->bounces;
    *counter = s->counter;
}

/* Advances to tEnd, handling every event up to and including tEnd. With stopAtEvent it returns
   at the first event before tEnd instead; the result tells whether it did. */
static int events_advance(EventsState *s, double tEnd, int stopAtEvent)
{
    for (;;) {
        const double landing = events_next_landing(s);
        const double next = fmin(landing, s->nextTick);
        if (next > tEnd) {
            events_fly_to(s, tEnd);
            return 0;
        }
        events_fly_to(s, next);
        if (landing <= next) {
            s->h = 0;
            s->v = -EVENTS_E * s->v;
            s->bounces += 1;
            if (s->v < EVENTS_V_REST) {
                s->v = 0;
                s->resting = 1;
            }
        }
        if (s->nextTick <= next) {
            s->counter += 1;
            s->nextTick += 1;
        }
        if (stopAtEvent && next < tEnd)
            return 1;
    }
}

#endif
