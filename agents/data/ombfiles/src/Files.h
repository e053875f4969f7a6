// The file server's record: its root directory, the watch of the tree that feeds the output
// "changed", the table of file sub-agents with its save file, and the operations behind its
// services.
//
// Threads: the library's network thread runs every service and the "rootDir" observer; the main
// thread runs the watch (a loop timer) and the start and the end. One mutex guards the root,
// the sub-agent table and the "changed" text; it is never held while the library is called, so
// a callback that the library runs meanwhile may use the record.
#pragma once

#include "beneath.h"

#include <ruvidevi.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ombfiles {

struct File;

inline constexpr const char *kFilesFamily = "A51C194A174211EEBE560242AC120002";
inline constexpr size_t kMaxDetailsLength = 127;
inline constexpr size_t kMaxChangedLength = 4095;
inline constexpr int kWatchPeriodMs = 250;

// What the watch remembers of one file of the tree.
struct WatchedFile {
    int64_t size;
    int64_t modifiedNs;
    uint64_t inode;
    time_t modified;
    bool operator==(const WatchedFile &) const = default;
};
using TreeSnapshot = std::map<std::string, WatchedFile>; // path relative to the root

struct Files {
    std::mutex lock; // guards the fields down to `changedO`
    std::string rootDirP;  // the root as given
    std::string rootReal;  // the same, resolved
    std::shared_ptr<const Base> rootBase; // the same, held open: every path of a service starts there
    std::vector<File *> table; // sub-agents; a slot emptied by a removal stays empty
    std::string changedO;

    // Set at creation, then read only.
    std::string uuid; // the file server agent's uuid
    bool singleFile = false;
    std::string onlyFile;
    std::vector<std::string> allowedReal; // folders besides the root for the host copies and new roots
    std::vector<std::shared_ptr<const Base>> allowedBases; // the same, held open
    std::string startRootReal;            // the root given on the command line, resolved
    std::string saveFile;

    // Every sub-agent record ever made, kept to the end: a callback the library is about to run
    // may still name a destroyed one.
    std::vector<std::unique_ptr<File>> records;

    // The watch (main thread only).
    std::string watchedRoot;
    TreeSnapshot snapshot;
};

// The save file of the sub-agents of the agent `agentName`: "~/Documents/Ruvidevi/Files/.tmp_"
// followed by the name; empty when no home folder is known.
std::string Files_saveFilePath(const std::string &agentName);

// The record with its root (a directory, checked by the caller), the single-file text and the
// folders besides the root where downloadFile may write and from which uploadFile may read
// (resolved); restores the saved sub-agents unless in single-file mode.
Files *Files_new(const std::string &rootDir, const std::string &onlyFile, std::vector<std::string> allowedReal,
                 const std::string &saveFile);
// Saves the sub-agents of the table (unless in single-file mode), destroys every sub-agent still
// running (forgotten ones too) and the record; clears the
// caller's pointer. Call it once the library is stopped.
void Files_destroy(Files **files);

// Change of root; false when the path is refused (logged), the root then stays. Once the
// record exists, a new root must lie in the first root or in an allowed folder.
bool Files_setRootDirP(Files *files, const char *path);
std::string Files_getRootDirP(Files *files);
void Files_setchangedO(Files *files, const std::string &text);
std::string Files_getchangedO(Files *files);

// A sub-agent for the file `name` of the root; none when its file cannot be made (logged).
File *Files_addFile(Files *files, const std::string &uid, const std::string &name, const std::string &mode);
// Empties the first slot whose sub-agent has this uid: the file server forgets it (no save, no
// notification), and it runs on until its own "delete" or the end of the file server.
void Files_removeFile(Files *files, const std::string &uid);
// Empties the slot of this very sub-agent (which destroys itself).
void Files_forgetFile(Files *files, File *file);

// One watch step (main thread): compares the tree with the last look and publishes the changes.
void Files_watch(Files *files);
// The tree under `root`: regular files, entries whose names begin with "." left out, symbolic
// links neither followed nor listed.
TreeSnapshot Files_scanTree(const std::string &root);

// The services (Part of the record's operations): each ends with its reply to `caller`.
void Files_list(Files *files, const char *caller, const char *token);
void Files_create(Files *files, const char *path, bool isFile, const char *caller, const char *token);
void Files_delete(Files *files, const char *path, const char *caller, const char *token);
void Files_copy(Files *files, const char *source, const char *destination, bool overwrite, const char *caller,
                const char *token);
void Files_move(Files *files, const char *source, const char *destination, bool overwrite, const char *caller,
                const char *token);
void Files_read(Files *files, const char *path, int offset, int size, const char *caller, const char *token);
void Files_write(Files *files, const char *path, int offset, bool insert, const void *content, size_t size,
                 const char *caller, const char *token);
// The whole content of the file `path` of the root, replaced at once (a sub-agent's overwrite).
void Files_replace(Files *files, const char *path, const void *content, size_t size, const char *caller,
                   const char *token);
void Files_properties(Files *files, const char *path, const char *caller, const char *token);
void Files_downloadFile(Files *files, const char *name, const char *destination);
void Files_uploadFile(Files *files, const char *path, const char *name);

// Declares the services with their arguments and replies on the default agent.
void Files_declareServices(Files *files);

// The "rootDir" parameter's observer.
void rootDirParameterCallback(omb_io_type_t type, const char *name, omb_io_value_type_t valueType, void *value,
                              size_t size, void *files);

// The sorted listing of the tree under `root` (a directory as its path and "/").
std::vector<std::string> Files_listTree(const std::string &root);

} // namespace ombfiles
