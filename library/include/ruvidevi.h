/*
 * ruvidevi.h: the public interface of libruvidevi, the agent-network library.
 * Usable from C and C++.
 */
#ifndef RUVIDEVI_H
#define RUVIDEVI_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define OMB_EXPORT __attribute__((visibility("default")))
#else
#define OMB_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    OMB_SUCCESS = 0,
    OMB_FAILURE = -1
} omb_result_t;

/* ---- JSON tree and generator: begin ---- */
/* ---- JSON tree and generator: end ---- */

#ifdef __cplusplus
}
#endif

#endif /* RUVIDEVI_H */
