// A file sub-agent: one file of the root on the network as an agent of its own (named after the
// uid a peer gave), publishing the file on "read" in read mode and writing it from its inputs in
// write mode.
//
// Threads: the library's network thread runs its inputs' observers and its services (the main
// thread runs notifyEdited and notifyDeleted, called by the watch); its read actor, a thread of
// its own, publishes the content. A callback that starts on a destroyed sub-agent does nothing,
// and a destruction asked while callbacks run (its own "delete" included) ends when the last
// of them returns: the sub-agent is never used once it is destroyed.
#pragma once

#include "beneath.h"

#include <ruvidevi.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace ombfiles {

struct Files;

inline constexpr const char *kFileFamily = "3B9737621A4311EEBE560242AC120002";
inline constexpr int kReadMode = 1;
inline constexpr int kWriteMode = 2;

struct File {
    Files *parent = nullptr;
    ombagent_t *agent = nullptr;
    std::string agentUuid;

    // The read actor: commands "READ" and "$TERM" on its queue.
    std::thread readActor;
    std::mutex actorLock;
    std::condition_variable actorWake;
    std::deque<std::string> actorCommands;
    std::atomic<bool> stop{false};

    RootDir root;          // the root when the sub-agent was made
    std::string name;      // relative to the root
    std::string uid;
    std::string parentUuid;
    std::atomic<int> mode{kReadMode};
    bool singleFile = false;
    std::string onlyFile;

    std::recursive_mutex work; // one handler at a time changes IOs and copies
    std::string appendI;
    std::string overwriteI;

    // Life: callbacks in progress, and the destruction.
    std::mutex lifeLock;
    int activeCalls = 0;
    bool destroyAsked = false;
    bool destroyed = false;
};

// A sub-agent for root/name, its file made empty when missing; none when it cannot be made.
File *File_new(Files *parent, const std::string &parentUuid, const RootDir &root, const std::string &name,
               const std::string &uid,
               const std::string &modeText, const std::string &onlyFile);
// Leaves the network at once; the rest (read actor, agent) ends now, or when the last callback
// running on the sub-agent returns. Clears the caller's pointer; the record itself stays with
// its parent.
void File_destroy(File **file);

const std::string &File_getName(File *file);
ombagent_t *File_getAgent(File *file);
int File_getMode(File *file);
const std::string &File_getUid(File *file);
std::string File_getAppendI(File *file);
std::string File_getOverwriteI(File *file);
void File_setReadI(File *file);
void File_setAppendI(File *file, const char *text);
void File_setOverwriteI(File *file, const char *text);
void File_setAppendDataI(File *file, const void *bytes, size_t size);
void File_setOverwriteDataI(File *file, const void *bytes, size_t size);

// The file's place now, found from the sub-agent's root (see locateArgument).
Target File_place(File *file, bool makeParents);

} // namespace ombfiles
