/*
 * Carries out file services on a directory tree for clients of the omb service bus and watches
 * that tree for changes. A call enters through a callback that checks its arguments and goes on to
 * the matching Files_ function, which takes a copy of the current root, locates the path from it
 * and acts on the place found; where a reply is declared, the result goes back to the caller. The
 * root, the table of sub-agents and the last change text are shared under files->lock, a plain
 * mutex that must not be taken twice by one thread. Files_watch compares two snapshots of the tree
 * and tells the sub-agents concerned. Files_new sets the first root before it restores saved
 * sub-agents, and Files_destroy saves them before it empties the table.
 */
#include "Files.h"

#include "File.h"
#include "beneath.h"
#include "fileio.h"
#include "paths.h"
#include "process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace ombfiles {

namespace {

constexpr const char *kRootItself = "error : the root directory itself cannot be deleted, copied or moved";
constexpr const char *kIntoItself = "error : a directory cannot be copied or moved into itself";

// Declared apart from its definition so that OMB_PRINTF can be attached, as GCC takes no attribute
// after the parameter list of a definition. The 1 and 2 are the positions of the format text and
// of the first variable argument.
std::string format(const char *text, ...) OMB_PRINTF(1, 2);
std::string format(const char *text, ...)
{
    // Leaves room for two long paths and the fixed words around them. A longer text is cut by
    // vsnprintf, which still ends it with a zero byte.
    char buffer[kMaxPathLength * 2 + 256];
    va_list args;
    va_start(args, text);
    vsnprintf(buffer, sizeof(buffer), text, args);
    va_end(args);
    return buffer;
}

// The root as it stands now.
using Root = RootDir;
// Copies the three root fields under one lock, so a service works with one consistent root even if
// Files_setRootDirP switches it halfway. The shared base keeps its open descriptor alive as long
// as the copy exists. The caller must not hold files->lock.
Root s_root(Files *files)
{
    std::lock_guard<std::mutex> guard(files->lock);
    return {files->rootDirP, files->rootReal, files->rootBase};
}

// The outcome of one step of a service: status 0 or -1 and the details text.
struct Outcome {
    // Steps that chain others test this before going on: a move, for instance, deletes its source
    // only after the copy gave 0.
    int status;
    std::string details;
};
Outcome ok(std::string details) { return {0, std::move(details)}; }
Outcome failed(std::string details) { return {-1, std::move(details)}; }

// Logs `details` under `function` at `level`, and gives it as a failure.
Outcome failLogged(omb_log_level_t level, const char *function, std::string details)
{
    // The details go through "%s" because they can hold a path sent by a client, whose percent
    // signs must not be read as format directives.
    omb_log(level, function, "%s", details.c_str());
    return failed(std::move(details));
}

// Answers `caller` with the reply `reply`: status, details (cut to 127 characters), then what
// `more` adds.
void s_reply(const char *caller, const char *reply, const Outcome &outcome, const char *token,
             const std::function<void(omb_service_arg_t **)> &more = {})
{
    // The outcome was worked out before this call, so without a caller the service has still done
    // its work; only the reply is dropped and `more` is not run.
    if (!caller || !*caller)
        return;
    omb_service_arg_t *list = nullptr;
    // The order is a contract with Files_declareServices: status, then details, then the extra
    // arguments of "read" and "properties". Changing it here means changing the declaration too.
    omb_service_args_add_int(&list, outcome.status);
    omb_service_args_add_string(&list, outcome.details.substr(0, kMaxDetailsLength).c_str());
    if (more)
        more(&list);
    omb_service_call(caller, reply, &list, token);
}

// lstat does not follow a final link, so a dangling link counts as existing. Any failure of the
// call, such as a parent that cannot be searched, gives false just like an absent file.
bool s_exists(const std::string &path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// Walks the tree under the directory `root` (see walkTree).
void s_walk(const std::string &root, const std::function<void(const std::string &, const struct stat &)> &visit)
{
    // O_DIRECTORY makes the open fail on anything but a directory. The visitor is then not called
    // at all, so callers see an empty tree and no error.
    Fd dir(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok())
        walkTree(dir.get(), visit);
}

// The tree of the root, walked from its descriptor.
void s_walk_root(const Root &root, const std::function<void(const std::string &, const struct stat &)> &visit)
{
    // The base is null as long as no root has been accepted; nothing is visited then.
    if (!root.base)
        return;
    // Opens "." anew instead of duplicating the descriptor: a duplicate would share the read
    // position of the directory, so a second walk, or two at once, would miss entries. The new
    // descriptor still leads to the same directory if its path has been renamed.
    Fd dir(openat(root.base->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok())
        walkTree(dir.get(), visit);
}

// A name relative to the root in one form: "." and empty components dropped, ".." applied.
std::string s_normal_name(const std::string &name)
{
    // Works on the text alone and looks up no links: "a//./b/../c" becomes "a/c". The result is
    // meant for comparing names and for naming a path that does not exist yet.
    std::vector<std::string> kept;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the top there is nothing left to take away, so the ".." is dropped: "../x" gives
            // "x".
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string text;
    for (const std::string &p : kept)
        text += (text.empty() ? "" : "/") + p;
    return text;
}

// The text keeps the line end that ctime_r puts after the year, so messages that finish with it
// end in a newline. The buffer exceeds the 26 bytes ctime_r needs, and a time it cannot convert
// gives an empty text.
std::string s_ctime(time_t when)
{
    char text[64] = "";
    if (!ctime_r(&when, text))
        text[0] = '\0';
    return text;
}

// ---- the steps behind the services ----------------------------------------------------------
//
// Every step finds its paths from the root's descriptor (beneath.h) and acts on what it found by
// descriptor: nothing that changes in the tree meanwhile leads a step outside the root.

Outcome s_create_file_or_dir(Files *files, const char *path, bool isFile)
{
    // A refusal and a place that was not found are two different results: the first carries its
    // own text for the client, the second is reported further down as a failed creation.
    Target target = locateArgument(s_root(files), path, {false, true});
    if (!target.refusal.empty())
        return failed(target.refusal);
    // Whatever is there already, file or directory, makes the request fail, also when it is of the
    // kind asked for.
    if (target.found() && existsAt(target.place))
        return failLogged(OMB_LOG_INFO, __func__, format("%s already exists", path));
    if (isFile) {
        if (!target.found() || !makeFileIfMissing(target.place))
            return failLogged(OMB_LOG_ERROR, __func__, format("error while creating file %s", path));
        omb_log(OMB_LOG_INFO, __func__, "%s is writable", path);
        return ok(format("%s created successfully", path));
    }
    // EEXIST is tolerated because something may have appeared since the check above; isDirectoryAt
    // then settles whether it really is a directory. The mode 0777 is narrowed by the umask of the
    // process.
    if (!target.found() ||
        (mkdirat(target.place.dir.get(), target.place.name.c_str(), 0777) != 0 && errno != EEXIST) ||
        !isDirectoryAt(target.place))
        return failLogged(OMB_LOG_INFO, __func__, format("error while creating directory %s", path));
    return ok(format("%s created successfully", path));
}

Outcome s_delete_file_or_dir(Files *files, const char *path)
{
    Target target = locateArgument(s_root(files), path, {false, false});
    if (!target.refusal.empty())
        return failed(target.refusal);
    // A path that leads to the root itself, and not to an entry below it, has to be stopped before
    // removePlace gets it.
    if (target.found() && target.place.isDirectoryItself())
        return failed(kRootItself);
    // Taken before the removal because the wording of a failure depends on whether the entry was a
    // directory, and because an absent entry gets its own message.
    struct stat status;
    if (!target.found() || !statPlace(target.place, status))
        return failLogged(OMB_LOG_INFO, __func__, format("%s does not exist", path));
    if (!removePlace(target.place))
        return failLogged(OMB_LOG_INFO, __func__,
                          format(S_ISDIR(status.st_mode) ? "error while deleting directory %s"
                                                         : "error while deleting file %s",
                                 path));
    return ok(format("%s deleted successfully", path));
}

// The file copy between two places, the texts for the messages beside them.
Outcome s_create_file_and_copy(const Place &from, const Place &to, const std::string &sourceText,
                               const std::string &destinationText)
{
    // Gives the usual case its message without starting a copy. An entry that appears between this
    // look and the copy is still caught, since copyToNew reports DestinationExists by itself.
    if (existsAt(to))
        return failLogged(OMB_LOG_INFO, __func__, format("%s already exists", destinationText.c_str()));
    switch (copyToNew(from, to)) {
    case CopyStatus::Copied: return ok(format("%s copied successfully", sourceText.c_str()));
    case CopyStatus::SourceNotReadable:
        return failLogged(OMB_LOG_INFO, __func__, format("%s is not readable", sourceText.c_str()));
    case CopyStatus::DestinationExists:
        return failLogged(OMB_LOG_INFO, __func__, format("%s already exists", destinationText.c_str()));
    case CopyStatus::DestinationNotWritable:
        return failLogged(OMB_LOG_ERROR, __func__, format("error while creating file %s", destinationText.c_str()));
    // Leaves the switch for the return below. As there is no default label, a compiler can warn
    // when a new CopyStatus value is not handled here.
    case CopyStatus::Failed: break;
    }
    return failLogged(OMB_LOG_ERROR, __func__, format("error while writing to %s", destinationText.c_str()));
}

// Something at `place` that is in the way of a copy, removed when `overwrite` allows it.
Outcome s_clear_for_copy(const Place &place, const std::string &text, bool overwrite, const char *function)
{
    // Callers come here only after existsAt said yes, so the message takes the presence of the
    // entry for granted. `function` is the name of the calling step, which makes the log name that
    // step and not this helper.
    if (!overwrite)
        return failLogged(OMB_LOG_INFO, function,
                          format("%s already exists and overwrite is set to false", text.c_str()));
    if (!removePlace(place))
        return failLogged(OMB_LOG_INFO, function, format("error while deleting file %s", text.c_str()));
    return ok("");
}

// The path of a place relative to the root ("." for the root itself); none when it is not in it.
std::optional<std::string> s_relative_to_root(const Root &root, const Place &place)
{
    // An empty real path means the place could not be resolved; it is treated like one outside the
    // root.
    std::string real = realPathOf(place);
    if (real.empty() || !isWithin(real, root.real))
        return std::nullopt;
    // For the root "/srv/data" and the real path "/srv/data/a/b" this leaves "/a/b", and the loop
    // below strips the slash to give "a/b". The root "/" is its own slash, so one character is cut
    // there.
    std::string relative = real.substr(root.real == "/" ? 1 : root.real.size());
    while (!relative.empty() && relative[0] == '/')
        relative.erase(0, 1);
    return relative.empty() ? std::string(".") : relative;
}

// Copies the tree under the root's directory `source` into its directory `target` (both relative
// to the root): the entries are listed first, then each is found from the root again.
Outcome s_copy_tree(const Root &root, const std::string &source, const std::string &target,
                    const std::string &targetText, bool overwrite)
{
    // Failures are logged under the name of the step that started the copy; __func__ would name
    // this helper.
    const char *function = "s_copy_file_or_dir";
    std::vector<std::pair<std::string, bool>> entries; // path below the source, directory
    {
        // The block ends the life of the source descriptor before anything is written. The
        // finished list is also unaffected by entries that the loop below adds to the tree.
        Target from = locateArgument(root, source, {true, false});
        Fd dir = from.found() ? openDirectory(from.place) : Fd();
        if (!dir.ok())
            return failed(kUnauthorized);
        walkTree(dir.get(), [&entries](const std::string &path, const struct stat &status) {
            entries.emplace_back(path, S_ISDIR(status.st_mode));
        });
    }
    // Directories are made as they are met, so the loop counts on walkTree naming a directory
    // before its contents: "x" has to exist in the target before "x/f" can be put there. The first
    // failure ends the copy, and what was copied until then stays.
    for (const auto &[name, directory] : entries) {
        const std::string toText = targetText + "/" + name;
        // With source "a", target "d/a" and entry "x/f", the loop reads "a/x/f" and writes
        // "d/a/x/f". toText is the same path in the client's spelling and serves only the
        // messages.
        Target to = locateArgument(root, target + "/" + name, {false, false});
        if (!to.found())
            return failed(to.refusal.empty() ? kUnauthorized : to.refusal);
        if (directory) {
            // A directory already in the target is kept and merged into, so its other entries
            // survive even with overwrite. Only something that is not a directory is removed to
            // make way for one.
            if (overwrite && existsAt(to.place) && !isDirectoryAt(to.place) && !removePlace(to.place))
                return failLogged(OMB_LOG_INFO, function, format("error while deleting file %s", toText.c_str()));
            if (!existsAt(to.place) &&
                (mkdirat(to.place.dir.get(), to.place.name.c_str(), 0777) != 0 || !isDirectoryAt(to.place)))
                return failLogged(OMB_LOG_INFO, function, format("error while creating directory %s", toText.c_str()));
            continue;
        }
        // The old entry has to go first, because s_create_file_and_copy refuses a destination that
        // exists. Without overwrite that refusal is what ends the copy.
        if (overwrite && existsAt(to.place) && !removePlace(to.place))
            return failLogged(OMB_LOG_INFO, function, format("error while deleting file %s", toText.c_str()));
        // an entry of the copied tree may be a link: what it leads to must be in the root too
        Target from = locateArgument(root, source + "/" + name, {true, false});
        if (!from.found())
            return failed(from.refusal.empty() ? kUnauthorized : from.refusal);
        // `name` is the path below the source directory, so a message about an unreadable entry
        // names it relative to that directory.
        Outcome step = s_create_file_and_copy(from.place, to.place, name, toText);
        if (step.status != 0)
            return step;
    }
    return ok("");
}

Outcome s_copy_file_or_dir(Files *files, const char *sourceArg, const char *destinationArg, bool overwrite)
{
    // One copy of the root serves the whole operation: source and destination are judged against
    // the same directory even if the root is changed meanwhile.
    Root root = s_root(files);
    Target source = locateArgument(root, sourceArg, {true, false});
    if (!source.refusal.empty())
        return failed(source.refusal);
    Target destination = locateArgument(root, destinationArg, {true, false});
    if (!destination.refusal.empty())
        return failed(destination.refusal);
    // A source without a last component is refused as well, since its name is needed below to form
    // the name of the copy inside a destination directory.
    if ((source.found() && source.place.isDirectoryItself()) || lastComponent(sourceArg).empty())
        return failed(kRootItself);
    struct stat sourceStatus;
    if (!source.found() || !statPlace(source.place, sourceStatus))
        return failLogged(OMB_LOG_INFO, __func__, format("source %s does not exist", sourceArg));
    const bool sourceIsDirectory = S_ISDIR(sourceStatus.st_mode);
    // The resolved path is what s_copy_tree works from, so a source directory given through a link
    // is listed where it really lies.
    std::optional<std::string> sourceRelative = s_relative_to_root(root, source.place);
    if (!sourceRelative)
        return failed(kUnauthorized);
    if (sourceIsDirectory) {
        // A destination that does not exist has no real path, so its future path is built from the
        // normalised argument. With the root "/r", copying "a" to "./a/b" gives "/r/a/b", which
        // lies in "/r/a" and is refused. The check has to come before any directory is made, or
        // the copy would be writing into the tree it reads.
        const std::string destinationReal = destination.found()
                                                ? realPathOf(destination.place)
                                                : root.real + "/" + s_normal_name(destinationArg);
        if (isWithin(destinationReal, root.real + "/" + *sourceRelative))
            return failLogged(OMB_LOG_INFO, __func__, kIntoItself);
    }
    // The destination is located for creation only now, so a request refused by the checks on the
    // source or on nesting never gets this far.
    if (destination.reach == Reach::Missing)
        destination = locateArgument(root, destinationArg, {true, true});
    if (!destination.found())
        return failLogged(OMB_LOG_INFO, __func__, "error while creating destination");
    // A missing destination is made as a directory only when the source is one, and the source
    // then goes into it under its own name: copying directory "a" to a missing "b" gives "b/a".
    // For a file, a missing destination is the name of the copy itself.
    if (!existsAt(destination.place) && sourceIsDirectory) {
        if ((mkdirat(destination.place.dir.get(), destination.place.name.c_str(), 0777) != 0 && errno != EEXIST) ||
            !isDirectoryAt(destination.place))
            return failLogged(OMB_LOG_INFO, __func__, "error while creating destination");
    }
    // From here to the end of the block the destination names the copy and not a folder to put it
    // in, which makes sense only for a file.
    if (!isDirectoryAt(destination.place)) {
        if (sourceIsDirectory)
            return failLogged(OMB_LOG_INFO, __func__, "error : attempting to copy a directory in a file");
        if (existsAt(destination.place)) {
            Outcome cleared = s_clear_for_copy(destination.place, destinationArg, overwrite, __func__);
            if (cleared.status != 0)
                return cleared;
        }
        return s_create_file_and_copy(source.place, destination.place, sourceArg, destinationArg);
    }

    // The copy takes the name the client used, not the resolved one: a source "x/link" that leads
    // to "y/real" arrives as "link".
    const std::string name = lastComponent(sourceArg);
    const std::string targetText = std::string(destinationArg) + "/" + name;
    // Resolving the destination first means that a folder given through a link is followed once
    // and the new entry is addressed below its real place. When the destination is the root, the
    // relative path is "." and the target of "a" becomes "./a".
    std::optional<std::string> destinationRelative = s_relative_to_root(root, destination.place);
    if (!destinationRelative)
        return failed(kUnauthorized);
    const std::string targetRelative = *destinationRelative + "/" + name;
    Target target = locateArgument(root, targetRelative, {false, false});
    if (!target.found())
        return failed(target.refusal.empty() ? kUnauthorized : target.refusal);
    if (!sourceIsDirectory) {
        if (existsAt(target.place)) {
            Outcome cleared = s_clear_for_copy(target.place, targetText, overwrite, __func__);
            if (cleared.status != 0)
                return cleared;
        }
        return s_create_file_and_copy(source.place, target.place, sourceArg, targetText);
    }
    // A directory of that name is left in place for s_copy_tree to merge into. Anything else is in
    // the way and gives way only with overwrite.
    if (existsAt(target.place) && !isDirectoryAt(target.place)) {
        Outcome cleared = s_clear_for_copy(target.place, targetText, overwrite, __func__);
        if (cleared.status != 0)
            return cleared;
    }
    if (!existsAt(target.place) &&
        (mkdirat(target.place.dir.get(), target.place.name.c_str(), 0777) != 0 || !isDirectoryAt(target.place)))
        return failLogged(OMB_LOG_INFO, __func__, format("error while creating directory %s", targetText.c_str()));
    // targetRelative is the resolved path the work is done on, targetText the client's spelling
    // for messages; the two differ when the destination was given through a link.
    Outcome copied = s_copy_tree(root, *sourceRelative, targetRelative, targetText, overwrite);
    if (copied.status != 0)
        return copied;
    return ok(format("%s copied successfully", sourceArg));
}

Outcome s_write_in_file(Files *files, const char *path, int offset, bool insert, const void *content, size_t size)
{
    Target target = locateArgument(s_root(files), path, {true, true});
    if (!target.refusal.empty())
        return failed(target.refusal);
    // A path that was not refused but could not be located counts as not writable, so the client
    // gets the same message for both.
    switch (target.found() ? writeAt(target.place, offset, insert, content, size) : WriteStatus::NotWritable) {
    case WriteStatus::Written: return ok(format("written successfully in %s", path));
    case WriteStatus::NotWritable: return failLogged(OMB_LOG_INFO, __func__, format("%s is not writable", path));
    case WriteStatus::Failed: break;
    }
    return failLogged(OMB_LOG_ERROR, __func__, format("error while writing to %s", path));
}

// ---- the sub-agents' save file --------------------------------------------------------------

void s_restore_sub_agents(Files *files)
{
    // Runs after the root is set, since each saved name is looked up in it. An empty path means
    // that saving is switched off.
    if (files->saveFile.empty() || !s_exists(files->saveFile))
        return;
    std::ifstream saved(files->saveFile);
    if (!saved) {
        omb_log(OMB_LOG_ERROR, "Files_new", "error: could not read temporary sub-agent file");
        // An unreadable file is removed too, so that the next start does not meet it again.
        unlink(files->saveFile.c_str());
        return;
    }
    Root root = s_root(files);
    std::string line;
    while (std::getline(saved, line)) {
        // The outer separators are used so that a name may contain semicolons: "7;a;b.txt;read"
        // gives uid "7", name "a;b.txt" and mode "read". A line with fewer than two separators, or
        // with nothing before the first, is skipped.
        size_t first = line.find(';'), last = line.rfind(';');
        if (first == std::string::npos || first == last || first == 0) {
            omb_log(OMB_LOG_WARN, "Files_new", "skipping the saved sub-agent line '%s'", line.c_str());
            continue;
        }
        std::string uid = line.substr(0, first), name = line.substr(first + 1, last - first - 1),
                    mode = line.substr(last + 1);
        // The tree may have changed since the save, so a sub-agent comes back only for a name that
        // still exists in the root and is not a directory.
        Target path = locateArgument(root, name, {true, false});
        if (!path.found() || !existsAt(path.place) || isDirectoryAt(path.place)) {
            omb_log(OMB_LOG_WARN, "Files_new", "saved sub-agent %s: %s is not a file of the root", uid.c_str(),
                    name.c_str());
            continue;
        }
        Files_addFile(files, uid, name, mode);
    }
    saved.close();
    // Each save is used once; the next Files_destroy writes a new one if there are sub-agents to
    // keep.
    unlink(files->saveFile.c_str());
}

void s_save_sub_agents(Files *files)
{
    // The text is put together under the lock and written to disk after it is released, so slow
    // storage does not hold up other users of the table.
    std::string text;
    {
        std::lock_guard<std::mutex> guard(files->lock);
        for (File *file : files->table) {
            // A slot is empty after Files_removeFile or Files_forgetFile, so those sub-agents are
            // not saved.
            if (!file)
                continue;
            // The file holds one sub-agent per line; a line end inside a field would be read back
            // as two broken records.
            if (file->name.find('\n') != std::string::npos || file->uid.find('\n') != std::string::npos) {
                omb_log(OMB_LOG_WARN, "Files_destroy", "sub-agent %s cannot be saved: its name holds a line end",
                        file->uid.c_str());
                continue;
            }
            // This is the form s_restore_sub_agents splits again: uid, name, mode. Any mode other
            // than kWriteMode is saved as "read".
            text += file->uid + ";" + file->name + ";" + (file->mode == kWriteMode ? "write" : "read") + "\n";
        }
    }
    // With no sub-agents no file is written. The path is empty when Files_saveFilePath found no
    // home folder.
    if (text.empty() || files->saveFile.empty())
        return;
    if (replaceContent(files->saveFile, text.data(), text.size()) != WriteStatus::Written)
        omb_log(OMB_LOG_ERROR, "Files_destroy", "could not save the sub-agents in %s", files->saveFile.c_str());
}

// ---- change feed ----------------------------------------------------------------------------

void s_notify_File(Files *files, const std::string &path, bool edited, const WatchedFile &file)
{
    // `edited` also covers a file that is new. An edited "a.txt" of 12 bytes gives "a.txt edited:
    // 12 bytes - " followed by its date, a removed one just "a.txt deleted".
    std::string text = path + (edited ? " edited" : " deleted");
    if (edited)
        text = format("%s: %lld bytes - %s", text.c_str(), (long long)file.size, s_ctime(file.modified).c_str());
    Files_setchangedO(files, text);

    std::vector<std::string> uuids;
    {
        // Only the identifiers are copied under the lock and the calls follow after it. A service
        // that came back into a function taking files->lock would otherwise block for ever, and
        // the copies do not depend on the File records staying alive.
        std::lock_guard<std::mutex> guard(files->lock);
        // Sub-agents may have been named in another spelling than the one the walk gives: "./a//b"
        // has to match "a/b", hence the normalised comparison.
        for (File *f : files->table)
            if (f && s_normal_name(f->name) == path)
                uuids.push_back(f->agentUuid);
    }
    for (const std::string &uuid : uuids)
        omb_service_call(uuid.c_str(), edited ? "notifyEdited" : "notifyDeleted", nullptr, nullptr);
}

// ---- service callbacks ----------------------------------------------------------------------

const omb_service_arg_t *s_arg(const omb_service_arg_t *first, int index)
{
    // Counts from zero and stops at the end of the list, so an index that is too high gives null.
    while (first && index-- > 0)
        first = first->next;
    return first;
}
const char *s_text(const omb_service_arg_t *first, int index)
{
    // A missing argument gives null, which s_checked then turns into a logged error for the
    // mandatory ones.
    const omb_service_arg_t *arg = s_arg(first, index);
    return arg ? arg->as_string : nullptr;
}
int s_int(const omb_service_arg_t *first, int index)
{
    // A missing number reads as 0 and cannot be told from a 0 that was sent, so offsets and sizes
    // are in effect optional.
    const omb_service_arg_t *arg = s_arg(first, index);
    return arg ? arg->as_int : 0;
}
bool s_bool(const omb_service_arg_t *first, int index)
{
    // A missing flag reads as false: nothing is overwritten, a write does not insert, and "create"
    // makes a directory.
    const omb_service_arg_t *arg = s_arg(first, index);
    return arg && arg->as_bool;
}

// The record and the mandatory texts of a call, or none (logged).
Files *s_checked(const char *function, void *data, std::initializer_list<const char *> mandatory)
{
    // `data` is the Files pointer registered with each service in Files_declareServices. A call
    // that fails these checks is only logged; the caller gets no reply.
    if (!data) {
        omb_log(OMB_LOG_ERROR, function, "Error : null agent in service callback");
        return nullptr;
    }
    for (const char *value : mandatory)
        if (!value) {
            omb_log(OMB_LOG_ERROR, function, "Error in service parameters");
            return nullptr;
        }
    return static_cast<Files *>(data);
}

// Names only the parameters that the bodies use: the caller and token needed for a reply, the
// arguments, and the record in `data`. Bodies that need fewer cast the rest to void.
#define FILES_CALLBACK(name)                                                                                          \
    void name(const char *, const char *caller, const char *, omb_service_arg_t *args, size_t, const char *token,   \
              void *data)

FILES_CALLBACK(listCallback)
{
    (void)args;
    if (Files *files = s_checked(__func__, data, {}))
        Files_list(files, caller, token);
}

FILES_CALLBACK(createCallback)
{
    if (Files *files = s_checked(__func__, data, {s_text(args, 0)}))
        Files_create(files, s_text(args, 0), s_bool(args, 1), caller, token);
}

FILES_CALLBACK(deleteCallback)
{
    if (Files *files = s_checked(__func__, data, {s_text(args, 0)}))
        Files_delete(files, s_text(args, 0), caller, token);
}

FILES_CALLBACK(copyCallback)
{
    if (Files *files = s_checked(__func__, data, {s_text(args, 0), s_text(args, 1)}))
        Files_copy(files, s_text(args, 0), s_text(args, 1), s_bool(args, 2), caller, token);
}

FILES_CALLBACK(moveCallback)
{
    if (Files *files = s_checked(__func__, data, {s_text(args, 0), s_text(args, 1)}))
        Files_move(files, s_text(args, 0), s_text(args, 1), s_bool(args, 2), caller, token);
}

FILES_CALLBACK(readCallback)
{
    if (Files *files = s_checked(__func__, data, {s_text(args, 0)}))
        Files_read(files, s_text(args, 0), s_int(args, 1), s_int(args, 2), caller, token);
}

FILES_CALLBACK(writeCallback)
{
    // `bytes` stays null when the fourth argument is missing. s_checked then ends the call before
    // content->size is read, so `content` is not dereferenced while null.
    const omb_service_arg_t *content = s_arg(args, 3);
    const char *bytes = content ? static_cast<const char *>(content->as_data) : nullptr;
    if (Files *files = s_checked(__func__, data, {s_text(args, 0), bytes}))
        Files_write(files, s_text(args, 0), s_int(args, 1), s_bool(args, 2), bytes, content->size, caller, token);
}

FILES_CALLBACK(propertiesCallback)
{
    if (Files *files = s_checked(__func__, data, {s_text(args, 0)}))
        Files_properties(files, s_text(args, 0), caller, token);
}

FILES_CALLBACK(downloadFileCallback)
{
    (void)caller, (void)token;
    if (Files *files = s_checked(__func__, data, {s_text(args, 0), s_text(args, 1)}))
        Files_downloadFile(files, s_text(args, 0), s_text(args, 1));
}

FILES_CALLBACK(uploadFileCallback)
{
    (void)caller, (void)token;
    if (Files *files = s_checked(__func__, data, {s_text(args, 0), s_text(args, 1)}))
        Files_uploadFile(files, s_text(args, 0), s_text(args, 1));
}

FILES_CALLBACK(startFileCallback)
{
    (void)caller, (void)token;
    Files *files = s_checked(__func__, data, {s_text(args, 0), s_text(args, 1)});
    if (!files)
        return;
    const char *uid = s_text(args, 0), *name = s_text(args, 1);
    // The name is first checked against the root as text, and Files_addFile then locates it in the
    // tree. This service declares no reply, so a refusal shows only in the log.
    Root root = s_root(files);
    RootPath path = rootPath(root.given, root.real, name);
    if (!path.ok()) {
        omb_log(OMB_LOG_ERROR, __func__, "%s", path.refusal.c_str());
        return;
    }
    Files_addFile(files, uid, name, "read");
}

FILES_CALLBACK(removeFileCallback)
{
    (void)caller, (void)token;
    if (Files *files = s_checked(__func__, data, {s_text(args, 0)}))
        Files_removeFile(files, s_text(args, 0));
}

} // namespace

// ---- the record -----------------------------------------------------------------------------

std::string Files_saveFilePath(const std::string &agentName)
{
    // The agent's name is part of the file name, which keeps the saves of differently named agents
    // apart. copyCut limits the text to the array before expandHome replaces the leading tilde in
    // place.
    char path[OMB_MAX_PATH_LENGTH];
    ombagents::copyCut(path, ("~/Documents/Ruvidevi/Files/.tmp_" + agentName).c_str());
    // The empty path switches both saving and restoring off.
    if (ombagents::expandHome(path, sizeof(path)) == ombagents::HomeExpansion::NoHome)
        return "";
    return path;
}

Files *Files_new(const std::string &rootDir, const std::string &onlyFile, std::vector<std::string> allowedReal,
                 const std::string &saveFile)
{
    auto *files = new Files;
    // The text belongs to this function, which frees it after copying; a null result becomes an
    // empty identifier.
    char *uuid = omb_agent_uuid();
    files->uuid = uuid ? uuid : "";
    free(uuid);
    files->onlyFile = onlyFile;
    files->singleFile = !onlyFile.empty();
    files->allowedReal = std::move(allowedReal);
    // The folders are opened once and their descriptors kept. One that cannot be opened stays in
    // allowedReal but gets no base, so s_host_target refuses paths in it unless another base
    // contains them.
    for (const std::string &folder : files->allowedReal)
        if (std::shared_ptr<const Base> base = openBase(folder))
            files->allowedBases.push_back(std::move(base));
    files->saveFile = saveFile;
    // startRootReal is still empty here, so the first root is accepted wherever it lies. The next
    // line records it as the limit that later changes are measured against.
    Files_setRootDirP(files, rootDir.c_str());
    files->startRootReal = files->rootReal;
    // With a single file nothing is restored, and Files_destroy saves nothing either. The root has
    // to be in place by now, because the saved names are located in it.
    if (!files->singleFile)
        s_restore_sub_agents(files);
    return files;
}

void Files_destroy(Files **handle)
{
    if (!handle || !*handle)
        return;
    Files *files = *handle;
    *handle = nullptr;
    // Has to come before the table is cleared below, as the table is what gets saved.
    if (!files->singleFile)
        s_save_sub_agents(files);
    // every sub-agent still running, those forgotten by removeFile included
    std::vector<File *> running;
    {
        // The sub-agents are ended after the lock is released, so a Files_forgetFile called
        // meanwhile can still take it. Ownership stays with `records`; the list here holds plain
        // pointers.
        std::lock_guard<std::mutex> guard(files->lock);
        files->table.clear();
        for (const std::unique_ptr<File> &record : files->records)
            running.push_back(record.get());
    }
    for (File *file : running)
        File_destroy(&file);
    delete files;
}

bool Files_setRootDirP(Files *files, const char *path)
{
    const char *function = "Files_setRootDirP";
    // Read first so that the messages can name the root that stays. The fields change only after
    // every check has passed, so a false result leaves the old root fully in use.
    const std::string current = Files_getRootDirP(files);
    struct stat status;
    if (!path || stat(path, &status) != 0) {
        omb_log(OMB_LOG_ERROR, function, "could not open %s - root dir remains %s", path ? path : "(null)",
                current.c_str());
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        omb_log(OMB_LOG_ERROR, function, "%s is not a directory", path);
        return false;
    }
    // A relative path is taken from the working directory, which the chdir below sets to the root:
    // after a successful change "sub" means a folder of the present root.
    std::optional<std::string> real = resolveReal(fs::absolute(path).string());
    if (!real) {
        omb_log(OMB_LOG_ERROR, function, "could not open %s - root dir remains %s", path, current.c_str());
        return false;
    }
    // a peer may move the root only where the operator let the server reach
    bool allowed = files->startRootReal.empty() || isWithin(*real, files->startRootReal);
    // The limit is the first root, not the present one, so a move downwards can be undone. With
    // the first root "/srv/a" and the allowed folder "/mnt/x", "/srv/a/b" and "/mnt/x/y" are
    // accepted while "/srv" is not.
    for (const std::string &folder : files->allowedReal)
        allowed = allowed || isWithin(*real, folder);
    if (!allowed) {
        omb_log(OMB_LOG_ERROR, function,
                "%s is outside the root directory and the allowed folders - root dir remains %s", path,
                current.c_str());
        return false;
    }
    std::shared_ptr<const Base> base = openBase(*real);
    if (!base) {
        omb_log(OMB_LOG_ERROR, function, "could not open %s - root dir remains %s", path, current.c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(files->lock);
        // The three fields change together under the lock that s_root takes, so no service sees a
        // new path with an old descriptor. Services already running keep the old base through
        // their own copy. rootDirP holds the path as given, rootReal the resolved one.
        files->rootDirP = path;
        files->rootReal = *real;
        files->rootBase = std::move(base);
    }
    // The working directory belongs to the whole process. A failure is only a warning, because the
    // services find their paths from the root's descriptor and do not depend on it.
    if (chdir(real->c_str()) != 0)
        omb_log(OMB_LOG_WARN, function, "could not make %s the working directory", path);
    omb_log(OMB_LOG_INFO, function, "%s is now the root directory", path);
    return true;
}

std::string Files_getRootDirP(Files *files)
{
    std::lock_guard<std::mutex> guard(files->lock);
    return files->rootDirP;
}

void Files_setchangedO(Files *files, const std::string &text)
{
    // The text is cut once, so what Files_getchangedO returns and what is published on the output
    // are the same.
    std::string cut = text.substr(0, kMaxChangedLength);
    {
        std::lock_guard<std::mutex> guard(files->lock);
        files->changedO = cut;
    }
    omb_output_set_string("changed", cut.c_str());
}

std::string Files_getchangedO(Files *files)
{
    std::lock_guard<std::mutex> guard(files->lock);
    return files->changedO;
}

File *Files_addFile(Files *files, const std::string &uid, const std::string &name, const std::string &mode)
{
    Root root = s_root(files);
    // A file that does not exist yet is accepted: only a refused path or an existing directory
    // stops the sub-agent.
    Target path = locateArgument(root, name, {true, false});
    if (!path.refusal.empty()) {
        omb_log(OMB_LOG_ERROR, __func__, "%s", path.refusal.c_str());
        return nullptr;
    }
    if (path.found() && isDirectoryAt(path.place)) {
        omb_log(OMB_LOG_ERROR, __func__, "%s is a directory: no sub-agent is made for it", name.c_str());
        return nullptr;
    }
    // Called without files->lock, since starting a sub-agent may take time or come back into
    // functions that need the lock. In single-file mode the one permitted file is handed on;
    // otherwise that text is empty.
    File *file = File_new(files, files->uuid, root, name, uid, mode,
                          files->singleFile ? files->onlyFile : "");
    if (!file)
        return nullptr;
    std::lock_guard<std::mutex> guard(files->lock);
    // `records` owns the sub-agent until the end, while `table` lists those still known by uid.
    // Removing a sub-agent touches only the table, and Files_destroy can still find it through the
    // records.
    files->records.emplace_back(file);
    files->table.push_back(file);
    return file;
}

void Files_removeFile(Files *files, const std::string &uid)
{
    std::lock_guard<std::mutex> guard(files->lock);
    // Bound by reference so that the assignment empties the slot itself. Only the first sub-agent
    // with this uid is forgotten per call, and an unknown uid changes nothing.
    for (File *&slot : files->table)
        if (slot && slot->uid == uid) {
            slot = nullptr; // forgotten: the sub-agent goes on until its own end or ours
            return;
        }
}

void Files_forgetFile(Files *files, File *file)
{
    std::lock_guard<std::mutex> guard(files->lock);
    // Compares pointers and not uids, so another sub-agent that happens to have the same uid keeps
    // its slot.
    for (File *&slot : files->table)
        if (slot == file)
            slot = nullptr;
}

// ---- the watch ------------------------------------------------------------------------------

namespace {

using Walker = std::function<void(const std::function<void(const std::string &, const struct stat &)> &)>;

TreeSnapshot s_scan_with(const Walker &walk)
{
    TreeSnapshot tree;
    walk([&tree](const std::string &path, const struct stat &status) {
        // Only regular files are recorded, so making or removing an empty directory is no change.
        // The time is held in nanoseconds, 3 s and 5 ns giving 3000000005, to tell apart two
        // writes within one second; the inode tells a replaced file from the old one. The last
        // field is the plain time used in messages.
        if (S_ISREG(status.st_mode))
            tree[path] = {(int64_t)status.st_size,
                          (int64_t)status.st_mtim.tv_sec * 1000000000 + status.st_mtim.tv_nsec,
                          (uint64_t)status.st_ino, status.st_mtime};
    });
    return tree;
}

std::vector<std::string> s_list_with(const Walker &walk)
{
    std::vector<std::string> entries;
    walk([&entries](const std::string &path, const struct stat &status) {
        // The slash is what tells a client which entries are directories. It is added before
        // sorting, so it takes part in the byte order: "a.txt" comes before "a/", and "a/" before
        // "a/b".
        entries.push_back(S_ISDIR(status.st_mode) ? path + "/" : path);
    });
    std::sort(entries.begin(), entries.end());
    return entries;
}

TreeSnapshot s_scan(const Root &root)
{
    return s_scan_with([&root](const auto &visit) { s_walk_root(root, visit); });
}

std::vector<std::string> s_list(const Root &root)
{
    return s_list_with([&root](const auto &visit) { s_walk_root(root, visit); });
}

} // namespace

TreeSnapshot Files_scanTree(const std::string &root)
{
    return s_scan_with([&root](const auto &visit) { s_walk(root, visit); });
}

// The snapshot and the watched root are used without files->lock, so two threads must not run this
// at the same time.
void Files_watch(Files *files)
{
    Root root = s_root(files);
    TreeSnapshot now = s_scan(root);
    // Without this, a change of root would report every file of the old tree as deleted and every
    // file of the new one as edited. The first call also ends here and only takes the starting
    // snapshot.
    if (root.real != files->watchedRoot) {
        // a new root: watched from now on, what is there is no change
        files->watchedRoot = root.real;
        files->snapshot = std::move(now);
        return;
    }
    // The new snapshot is stored before anyone is told, so each difference is reported once. With
    // a and b before, and a changed and c added now, a and c are reported as edited and b as
    // deleted. A rename shows up as both.
    TreeSnapshot before = std::move(files->snapshot);
    files->snapshot = now;
    for (const auto &[path, file] : now) {
        auto old = before.find(path);
        if (old == before.end() || !(old->second == file))
            s_notify_File(files, path, true, file);
    }
    for (const auto &[path, file] : before)
        if (!now.count(path))
            s_notify_File(files, path, false, file);
}

std::vector<std::string> Files_listTree(const std::string &root)
{
    return s_list_with([&root](const auto &visit) { s_walk(root, visit); });
}

// ---- the services ---------------------------------------------------------------------------

void Files_list(Files *files, const char *caller, const char *token)
{
    std::string text;
    // Each entry ends in a line feed, the last one too; an empty tree gives an empty text.
    for (const std::string &entry : s_list(s_root(files)))
        text += entry + "\n";
    if (!caller || !*caller)
        return;
    // This reply carries only the listing, without status and details, which is why it does not go
    // through s_reply.
    omb_service_arg_t *list = nullptr;
    omb_service_args_add_string(&list, text.c_str());
    omb_service_call(caller, "listing", &list, token);
}

void Files_create(Files *files, const char *path, bool isFile, const char *caller, const char *token)
{
    s_reply(caller, "created", s_create_file_or_dir(files, path, isFile), token);
}

void Files_delete(Files *files, const char *path, const char *caller, const char *token)
{
    s_reply(caller, "deleted", s_delete_file_or_dir(files, path), token);
}

void Files_copy(Files *files, const char *source, const char *destination, bool overwrite, const char *caller,
                const char *token)
{
    s_reply(caller, "copied", s_copy_file_or_dir(files, source, destination, overwrite), token);
}

void Files_move(Files *files, const char *source, const char *destination, bool overwrite, const char *caller,
                const char *token)
{
    // Copying comes first so that a failed copy leaves the source as it was. If the copy succeeds
    // and the deletion fails, both exist and the reply carries the failure of the deletion.
    Outcome outcome = s_copy_file_or_dir(files, source, destination, overwrite);
    if (outcome.status == 0) {
        outcome = s_delete_file_or_dir(files, source);
        if (outcome.status == 0)
            outcome.details = format("%s moved successfully into %s", source, destination);
    }
    s_reply(caller, "moved", outcome, token);
}

void Files_read(Files *files, const char *path, int offset, int size, const char *caller, const char *token)
{
    const char *function = "Files_read";
    Target target = locateArgument(s_root(files), path, {true, false});
    std::vector<char> bytes;
    // Starts out as the refusal and is replaced in the switch below when there is none.
    Outcome outcome = failed(target.refusal);
    if (target.refusal.empty()) {
        // A path that was not found splits in two: Missing is reported as not existing, any other
        // reason as not readable.
        switch (target.found() ? readRange(target.place, offset, size, bytes)
                               : target.reach == Reach::Missing ? ReadStatus::Missing : ReadStatus::NotReadable) {
        case ReadStatus::Read: outcome = ok(format("%s read successfully", path)); break;
        case ReadStatus::Missing: outcome = failLogged(OMB_LOG_INFO, function, format("%s does not exist", path)); break;
        case ReadStatus::NotReadable:
            outcome = failLogged(OMB_LOG_INFO, function, format("%s is not readable", path));
            break;
        case ReadStatus::Failed:
            outcome = failLogged(OMB_LOG_INFO, function, format("error while reading %s", path));
            break;
        }
    }
    s_reply(caller, "read", outcome, token, [&](omb_service_arg_t **list) {
        // Runs inside s_reply, before it returns, so capturing the local variables by reference is
        // sound. A failed read adds empty data to keep the declared number of arguments.
        if (outcome.status != 0) {
            omb_service_args_add_data(list, nullptr, 0);
            return;
        }
        // A zero byte is added so that the content can be used as a C string, and it is counted in
        // the size: 5 bytes read are sent as 6, an empty read as 1.
        bytes.push_back('\0');
        omb_service_args_add_data(list, bytes.data(), bytes.size());
    });
}

void Files_write(Files *files, const char *path, int offset, bool insert, const void *content, size_t size,
                 const char *caller, const char *token)
{
    s_reply(caller, "written", s_write_in_file(files, path, offset, insert, content, size), token);
}

// Goes through replaceContent with no offset or insert flag, where Files_write uses writeAt. Reply
// name, messages and log name are those of a write, so a client cannot tell the two apart.
void Files_replace(Files *files, const char *path, const void *content, size_t size, const char *caller,
                   const char *token)
{
    Target target = locateArgument(s_root(files), path, {true, true});
    Outcome outcome = failed(target.refusal);
    if (target.refusal.empty()) {
        switch (target.found() ? replaceContent(target.place, content, size) : WriteStatus::NotWritable) {
        case WriteStatus::Written: outcome = ok(format("written successfully in %s", path)); break;
        case WriteStatus::NotWritable:
            outcome = failLogged(OMB_LOG_INFO, "s_write_in_file", format("%s is not writable", path));
            break;
        case WriteStatus::Failed:
            outcome = failLogged(OMB_LOG_ERROR, "s_write_in_file", format("error while writing to %s", path));
            break;
        }
    }
    s_reply(caller, "written", outcome, token);
}

void Files_properties(Files *files, const char *path, const char *caller, const char *token)
{
    Target target = locateArgument(s_root(files), path, {true, false});
    struct stat status;
    Outcome outcome = failed(target.refusal);
    std::string mode, modified;
    // These values are sent as they stand when the path is refused or absent, because the reply
    // has to hold all its declared arguments.
    int size = 0, count = 0;
    if (target.refusal.empty()) {
        if (!target.found() || !statPlace(target.place, status)) {
            outcome = failLogged(OMB_LOG_INFO, "Files_properties", format("%s does not exist", path));
        } else {
            outcome = ok(format("successfully read properties of %s", path));
            // Anything that is not a directory is shown with "-".
            mode = S_ISDIR(status.st_mode) ? "d" : "-";
            const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
            // The bits run in the order owner, group, others, and i % 3 picks the letter: a file
            // of mode 0640 gives "-rw-r-----", a directory of mode 0755 "drwxr-xr-x".
            for (int i = 0; i < 9; ++i)
                mode += (status.st_mode & bits[i]) ? "rwx"[i % 3] : '-';
            modified = s_ctime(status.st_mtime);
            // The reply holds an int, so larger values are capped: a file of 5 GB is reported as
            // 2147483647 bytes. The file count below is capped in the same way.
            size = (int)std::min<off_t>(status.st_size, INT_MAX);
            if (S_ISDIR(status.st_mode)) {
                size_t files = 0;
                Fd dir = openDirectory(target.place);
                if (dir.ok())
                    walkTree(dir.get(), [&files](const std::string &, const struct stat &entry) {
                        // Counts the regular files that the walk meets, and leaves out directories
                        // and links. For anything but a directory the count stays 0.
                        files += S_ISREG(entry.st_mode) ? 1 : 0;
                    });
                count = (int)std::min<size_t>(files, INT_MAX);
            }
        }
    }
    s_reply(caller, "properties", outcome, token, [&](omb_service_arg_t **list) {
        omb_service_args_add_string(list, mode.c_str());
        omb_service_args_add_string(list, modified.c_str());
        omb_service_args_add_int(list, size);
        omb_service_args_add_int(list, count);
    });
}

namespace {

// A host path accepted by confinedHostPath (resolved), found again from the descriptor of the
// root or of the allowed folder it lies in.
Target s_host_target(Files *files, const Root &root, const std::string &real, LocateOptions options)
{
    // The root comes first, then the allowed folders in their given order. The first base that
    // contains the path decides; later ones are not tried, even if the location fails.
    std::vector<std::shared_ptr<const Base>> bases{root.base};
    bases.insert(bases.end(), files->allowedBases.begin(), files->allowedBases.end());
    for (const std::shared_ptr<const Base> &base : bases) {
        if (!base || !isWithin(real, base->real))
            continue;
        // What remains is the path below the base: with the base "/mnt/x", "/mnt/x/a/f" becomes
        // "/a/f". For the base "/" nothing is cut.
        Located located = locate(*base, real.substr(base->real == "/" ? 0 : base->real.size()), options);
        if (located.reach == Reach::Outside)
            return {kUnauthorized, Reach::Outside, {}};
        // No refusal does not mean the place exists: Missing is passed on too, so callers still
        // have to ask found().
        return {"", located.reach, std::move(located.place)};
    }
    return {kUnauthorized, Reach::Outside, {}};
}

} // namespace

void Files_downloadFile(Files *files, const char *name, const char *destination)
{
    const char *function = "Files_downloadFile";
    Root root = s_root(files);
    Target source = locateArgument(root, name, {true, false});
    if (!source.refusal.empty()) {
        omb_log(OMB_LOG_ERROR, function, "%s", source.refusal.c_str());
        return;
    }
    // Two checks follow each other: confinedHostPath resolves the path and decides whether it is
    // allowed, then s_host_target finds it again from an open descriptor, so that a link put in
    // place in between does not redirect the copy.
    std::optional<std::string> real = confinedHostPath(destination, root.real, files->allowedReal);
    Target target = real ? s_host_target(files, root, *real, {false, true}) : Target{kUnauthorized, Reach::Outside, {}};
    if (!target.refusal.empty()) {
        omb_log(OMB_LOG_ERROR, function, "destination %s is outside the root directory and the allowed folders",
                destination);
        return;
    }
    // The first reason that applies is logged and ends the attempt; there is no reply to send. An
    // existing destination is left alone, as this service has no overwrite flag.
    if (!source.found() || !existsAt(source.place))
        omb_log(OMB_LOG_ERROR, function, "source %s does not exist", name);
    else if (isDirectoryAt(source.place))
        omb_log(OMB_LOG_ERROR, function, "source %s is a directory", name);
    else if (!target.found())
        omb_log(OMB_LOG_ERROR, function, "%s is not writable", destination);
    else if (existsAt(target.place))
        omb_log(OMB_LOG_ERROR, function, "destination %s already exists", destination);
    else {
        // The checks above only choose the message for the usual cases. The tree can change after
        // them, so the result of the copy is examined again.
        switch (copyToNew(source.place, target.place)) {
        case CopyStatus::Copied: break;
        case CopyStatus::SourceNotReadable: omb_log(OMB_LOG_ERROR, function, "%s is not readable", name); break;
        case CopyStatus::DestinationExists:
            omb_log(OMB_LOG_ERROR, function, "destination %s already exists", destination);
            break;
        case CopyStatus::DestinationNotWritable:
            omb_log(OMB_LOG_ERROR, function, "%s is not writable", destination);
            break;
        case CopyStatus::Failed: omb_log(OMB_LOG_ERROR, function, "error while writing to %s", destination); break;
        }
    }
}

void Files_uploadFile(Files *files, const char *path, const char *name)
{
    const char *function = "Files_uploadFile";
    Root root = s_root(files);
    // The mirror image of Files_downloadFile: here the new file lies in the root and the source is
    // the host path, so the two sets of options are exchanged.
    Target target = locateArgument(root, name, {false, true});
    if (!target.refusal.empty()) {
        omb_log(OMB_LOG_ERROR, function, "%s", target.refusal.c_str());
        return;
    }
    std::optional<std::string> real = confinedHostPath(path, root.real, files->allowedReal);
    Target source = real ? s_host_target(files, root, *real, {true, false}) : Target{kUnauthorized, Reach::Outside, {}};
    if (!source.refusal.empty()) {
        omb_log(OMB_LOG_ERROR, function, "%s is outside the root directory and the allowed folders", path);
        return;
    }
    // An existing name is reported before the source is looked at, so a repeated upload logs that
    // the file is already there.
    if (target.found() && existsAt(target.place))
        omb_log(OMB_LOG_ERROR, function, "%s already exists", name);
    else if (!source.found() || !existsAt(source.place))
        omb_log(OMB_LOG_ERROR, function, "%s does not exist", path);
    else if (isDirectoryAt(source.place))
        omb_log(OMB_LOG_ERROR, function, "source %s is a directory", path);
    else if (!target.found())
        omb_log(OMB_LOG_ERROR, function, "%s is not writable", name);
    else {
        switch (copyToNew(source.place, target.place)) {
        case CopyStatus::Copied: break;
        case CopyStatus::SourceNotReadable: omb_log(OMB_LOG_ERROR, function, "%s is not readable", path); break;
        case CopyStatus::DestinationExists: omb_log(OMB_LOG_ERROR, function, "%s already exists", name); break;
        case CopyStatus::DestinationNotWritable: omb_log(OMB_LOG_ERROR, function, "%s is not writable", name); break;
        case CopyStatus::Failed: omb_log(OMB_LOG_ERROR, function, "error while writing to %s", name); break;
        }
    }
}

void Files_declareServices(Files *files)
{
    struct Arg {
        const char *name;
        omb_io_value_type_t type;
    };
    struct Service {
        const char *name;
        omb_service_fn *callback;
        std::vector<Arg> args;
        // Null marks a service that answers nothing; its outcome is found only in the log.
        const char *reply;
        std::vector<Arg> replyArgs;
    };
    const std::vector<Arg> status = {{"status", OMB_INTEGER_T}, {"details", OMB_STRING_T}};
    // Puts the extra arguments after status and details, the order in which s_reply adds them.
    auto with = [&status](std::vector<Arg> more) {
        std::vector<Arg> all = status;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // The position of an argument in this table is the index its callback reads: for "write", path
    // is 0, offset 1, insert 2 and content 3. Table and callback have to be changed together.
    const Service services[] = {
        {"list", listCallback, {}, "listing", {{"list", OMB_STRING_T}}},
        {"create", createCallback, {{"path", OMB_STRING_T}, {"isFile", OMB_BOOL_T}}, "created", status},
        {"delete", deleteCallback, {{"path", OMB_STRING_T}}, "deleted", status},
        {"copy", copyCallback,
         {{"source", OMB_STRING_T}, {"destination", OMB_STRING_T}, {"overwrite", OMB_BOOL_T}}, "copied", status},
        {"move", moveCallback,
         {{"source", OMB_STRING_T}, {"destination", OMB_STRING_T}, {"overwrite", OMB_BOOL_T}}, "moved", status},
        {"read", readCallback, {{"path", OMB_STRING_T}, {"offset", OMB_INTEGER_T}, {"size", OMB_INTEGER_T}}, "read",
         with({{"file_content", OMB_DATA_T}})},
        {"write", writeCallback,
         {{"path", OMB_STRING_T}, {"offset", OMB_INTEGER_T}, {"insert", OMB_BOOL_T}, {"content", OMB_DATA_T}},
         "written", status},
        {"properties", propertiesCallback, {{"path", OMB_STRING_T}}, "properties",
         with({{"mode", OMB_STRING_T},
               {"last_modification", OMB_STRING_T},
               {"size", OMB_INTEGER_T},
               {"files_count", OMB_INTEGER_T}})},
        {"downloadFile", downloadFileCallback, {{"name", OMB_STRING_T}, {"destination", OMB_STRING_T}}, nullptr, {}},
        {"uploadFile", uploadFileCallback, {{"path", OMB_STRING_T}, {"name", OMB_STRING_T}}, nullptr, {}},
        {"newFile", startFileCallback, {{"uid", OMB_STRING_T}, {"name", OMB_STRING_T}}, nullptr, {}},
        {"removeFile", removeFileCallback, {{"uid", OMB_STRING_T}}, nullptr, {}},
    };
    for (const Service &service : services) {
        // The service is registered before its arguments and reply are attached by name. `files`
        // comes back as `data` in each callback, so the record has to outlive the services.
        omb_service_init(service.name, service.callback, files);
        for (const Arg &arg : service.args)
            omb_service_arg_add(service.name, arg.name, arg.type);
        if (!service.reply)
            continue;
        omb_service_reply_add(service.name, service.reply);
        for (const Arg &arg : service.replyArgs)
            omb_service_reply_arg_add(service.name, service.reply, arg.name, arg.type);
    }
}

void rootDirParameterCallback(omb_io_type_t, const char *name, omb_io_value_type_t, void *value, size_t,
                              void *data)
{
    const char *function = "rootDirParameterCallback";
    if (!data) {
        omb_log(OMB_LOG_ERROR, function, "Error : null agent in parameter callback");
        return;
    }
    if (!value) {
        omb_log(OMB_LOG_ERROR, function, "Error in parameters");
        return;
    }
    omb_log(OMB_LOG_INFO, function, "%s changed to %s", name, static_cast<const char *>(value));
    // The result is not needed: a refused path is logged by Files_setRootDirP and the old root
    // stays. The message above is written before that decision and shows only what was asked for.
    Files_setRootDirP(static_cast<Files *>(data), static_cast<const char *>(value));
}

} // namespace ombfiles
