/*
 * Turns a path into the descriptor of its parent directory plus a last name, so later calls act on
 * that pair and not on a path that could change meaning. Paths beneath a base go from
 * locateArgument, which applies the textual rule first, to locate, which tries one openat2 call
 * and falls back to a walk component by component. Host paths take hostPlace, with no such
 * confinement. Removal and tree listing then descend from descriptors, opening each directory
 * relative to the one above without following links. The one state shared between calls is the
 * switch that says whether openat2 is worth trying.
 */
#include "beneath.h"

#include "paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <deque>
#include <vector>

namespace ombfiles {

namespace {

// Process-wide and atomic, since calls may come from several threads. The first refusal of the
// system call itself turns it off for every later lookup.
std::atomic<bool> s_kernel{true};

Located s_found(Fd dir, std::string name) { return {Reach::Found, {std::move(dir), std::move(name)}}; }
Located s_not(Reach reach) { return {reach, {}}; }

std::string s_read_link(int fd)
{
    // The empty path makes readlinkat read the link that the descriptor itself names. A result
    // that fills the buffer may be cut short, so it counts as unreadable.
    std::string target(4096, '\0');
    ssize_t n = readlinkat(fd, "", target.data(), target.size());
    if (n <= 0 || (size_t)n >= target.size())
        return "";
    target.resize((size_t)n);
    return target;
}

// The directory of `relative` by openat2 beneath `base`, when the kernel can settle it alone.
bool s_locate_by_kernel(const Base &base, const std::string &relative, LocateOptions options, Located &out)
{
    // Trailing slashes are skipped to find the last name: for "a/b//", end is 2 and slash is 1,
    // giving name "b" and folder "a/". For a plain "b" the folder is ".".
    size_t end = relative.find_last_not_of('/');
    if (end == std::string::npos)
        return false;
    size_t slash = relative.rfind('/', end);
    std::string name = relative.substr(slash == std::string::npos ? 0 : slash + 1,
                                       end - (slash == std::string::npos ? 0 : slash + 1) + 1);
    // These name no entry in a parent directory; the walk turns them into one by stepping through
    // its levels.
    if (name == "." || name == "..")
        return false;
    std::string folder = slash == std::string::npos ? "." : relative.substr(0, slash + 1);
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, base.fd.get(), folder.c_str(), &how, sizeof(how));
    if (fd < 0) {
        if (errno == ENOSYS || errno == EPERM || errno == E2BIG)
            s_kernel = false; // no openat2 here (or a filter refuses it): the walk from now on
        return false;         // the walk settles refusals, missing folders and absolute links
    }
    Fd dir((int)fd);
    if (options.followLast) {
        // The kernel has resolved only the folder, so a link in last position still has to be read
        // by the walk. When nothing has that name the place stands, as the name of something to be
        // made.
        struct stat status;
        if (fstatat(dir.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
            return false;
    }
    out = s_found(std::move(dir), std::move(name));
    return true;
}

// Keeps a stack of open directories from the base down, and a queue of components still to
// resolve. ".." pops a level and is never opened, so a folder moved meanwhile cannot lead above
// the base: "a/../b" pushes a, pops it, and yields the base with name "b".
Located s_walk(const Base &base, const std::string &relative, LocateOptions options)
{
    struct Level {
        Fd fd;
        std::string name;
    };
    std::vector<Level> stack;
    // A duplicate, because the result may take this descriptor away while the base must stay open
    // for other calls.
    stack.push_back({Fd(fcntl(base.fd.get(), F_DUPFD_CLOEXEC, 0)), "."});
    if (!stack.back().fd.ok())
        return s_not(Reach::Failed);
    std::deque<std::string> pending = pathComponents(relative);
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (stack.size() == 1)
                return s_not(Reach::Outside);
            stack.pop_back();
            continue;
        }
        const bool last = onlyDots(pending);
        const int parent = stack.back().fd.get();
        if (last && !options.followLast)
            return s_found(std::move(stack.back().fd), std::move(part));
        // With O_PATH and O_NOFOLLOW a link is opened as itself. Its type is then read from this
        // descriptor, so the entry examined is the one entered even if the name is replaced in
        // between.
        Fd next(openat(parent, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.ok() && errno == ENOENT && !last && options.makeParents) {
            // EEXIST means someone else made the entry first; whatever it is gets opened and
            // checked below like any other.
            if (mkdirat(parent, part.c_str(), 0777) != 0 && errno != EEXIST)
                return s_not(Reach::Failed);
            next.reset(openat(parent, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!next.ok()) {
            if (errno == ENOENT && last)
                return s_found(std::move(stack.back().fd), std::move(part)); // a new name
            return s_not(errno == ENOENT || errno == ENOTDIR ? Reach::Missing : Reach::Failed);
        }
        struct stat status;
        if (fstat(next.get(), &status) != 0)
            return s_not(Reach::Failed);
        if (S_ISLNK(status.st_mode)) {
            // Counted over the whole walk, so links that point at each other end with Failed at
            // the 41st.
            if (++links > 40)
                return s_not(Reach::Failed);
            std::string target = s_read_link(next.get());
            if (target.empty())
                return s_not(Reach::Failed);
            if (target[0] == '/') {
                // absolute: only a place under the base's resolved path, walked from the base
                while (target.size() > 1 && target.back() == '/')
                    target.pop_back();
                if (!isWithin(target, base.real))
                    return s_not(Reach::Outside);
                // An absolute target restarts at the base: under "/srv/data", the target
                // "/srv/data/x/y" becomes "/x/y". With "/" as base there is no prefix to cut.
                stack.resize(1);
                if (base.real != "/")
                    target.erase(0, base.real.size());
            }
            // The target goes before what remains: for "l/z" with l pointing to "x/y", the queue
            // becomes x, y, z. The link was never pushed, so a relative target starts in the
            // directory that holds it.
            std::deque<std::string> more = pathComponents(target);
            pending.insert(pending.begin(), more.begin(), more.end());
            continue;
        }
        if (last)
            return s_found(std::move(stack.back().fd), std::move(part));
        if (!S_ISDIR(status.st_mode))
            return s_not(Reach::Missing);
        stack.push_back({std::move(next), std::move(part)});
    }
    // the path ends on a directory of the walk
    if (stack.size() == 1)
        return s_found(std::move(stack[0].fd), ".");
    // The name must be moved out before pop_back destroys its level; the level below then serves
    // as the parent.
    std::string name = std::move(stack.back().name);
    stack.pop_back();
    return s_found(std::move(stack.back().fd), std::move(name));
}

bool s_remove_below(int dir);

// Tries a plain unlink first, which also removes a link without touching its target. Only an error
// typical of a directory leads to emptying it and removing it with AT_REMOVEDIR. An entry already
// gone counts as removed.
bool s_remove_entry(int dir, const char *name)
{
    if (unlinkat(dir, name, 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return errno == ENOENT;
    Fd below(openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!below.ok() || !s_remove_below(below.get()))
        return false;
    return unlinkat(dir, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Removes everything in the directory `dir` (a readable descriptor).
bool s_remove_below(int dir)
{
    // closedir closes the descriptor given to fdopendir, so the stream gets a duplicate and dir
    // stays usable for the removals.
    int listed = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR *stream = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!stream) {
        if (listed >= 0)
            close(listed);
        return false;
    }
    // Names are collected before anything is removed, so the deletions cannot disturb the reading
    // of the directory.
    std::vector<std::string> names;
    while (dirent *entry = readdir(stream))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    closedir(stream);
    // The removal stands left of the && so that the remaining entries are still tried after one
    // has failed.
    bool all = true;
    for (const std::string &name : names)
        all = s_remove_entry(dir, name.c_str()) && all;
    return all;
}

// Visits a directory before its contents. Each level keeps one descriptor open during the
// recursion, and the depth limit bounds both these and the stack; a directory below the limit is
// still visited but not listed.
void s_walk_tree(int dir, const std::string &prefix, int depth,
                 const std::function<void(const std::string &, const struct stat &)> &visit)
{
    if (depth > 256)
        return;
    int listed = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR *stream = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!stream) {
        if (listed >= 0)
            close(listed);
        return;
    }
    std::vector<std::string> names;
    while (dirent *entry = readdir(stream))
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    closedir(stream);
    for (const std::string &name : names) {
        struct stat status;
        // An entry that vanished since the listing is passed over.
        if (fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const std::string path = prefix.empty() ? name : prefix + "/" + name;
        visit(path, status);
        if (!S_ISDIR(status.st_mode))
            continue;
        Fd below(openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (below.ok())
            s_walk_tree(below.get(), path, depth + 1, visit);
    }
}

} // namespace

// Closes the descriptor held before taking the new one, so it must not be given the number it
// already holds.
void Fd::reset(int fd)
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = fd;
}

// O_PATH is enough to start lookups from and needs no read permission on the directory, but it
// cannot be listed; openDirectory gives a readable descriptor.
std::shared_ptr<const Base> openBase(const std::string &real)
{
    auto base = std::make_shared<Base>();
    base->fd.reset(open(real.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    base->real = real;
    if (!base->fd.ok())
        return nullptr;
    return base;
}

Located locate(const Base &base, const std::string &relative, LocateOptions options)
{
    Located found;
    // A false result means undecided, not refused, so the walk always has the last word.
    if (s_kernel && s_locate_by_kernel(base, relative, options, found))
        return found;
    return s_walk(base, relative, options);
}

Located hostPlace(const std::string &path, bool makeParents)
{
    size_t end = path.find_last_not_of('/');
    if (end == std::string::npos)
        return s_not(Reach::Failed);
    size_t slash = path.rfind('/', end);
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1,
                                   end - (slash == std::string::npos ? 0 : slash + 1) + 1);
    // For "/x" the slash is at 0 and cutting there would leave an empty folder, hence "/".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    auto base = openBase(folder);
    if (!base && makeParents) {
        // host paths are trusted: the folders are made as the system resolves them
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        base = openBase(folder);
    }
    if (!base)
        return s_not(errno == ENOENT || errno == ENOTDIR ? Reach::Missing : Reach::Failed);
    // The base closes its own descriptor on return, so the place takes a duplicate.
    Fd dir(fcntl(base->fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!dir.ok())
        return s_not(Reach::Failed);
    if (name == ".." || name == ".")
        return s_not(Reach::Failed);
    return s_found(std::move(dir), std::move(name));
}

bool statPlace(const Place &place, struct stat &status)
{
    return fstatat(place.dir.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string realPathOf(const Place &place)
{
    // The /proc entry gives the directory's present path, even after a rename. The last name is
    // appended unresolved, so a link there stays a link in the result.
    std::string link = "/proc/self/fd/" + std::to_string(place.dir.get());
    std::string folder(4096, '\0');
    ssize_t n = readlink(link.c_str(), folder.data(), folder.size());
    if (n <= 0 || (size_t)n >= folder.size())
        return "";
    folder.resize((size_t)n);
    if (place.isDirectoryItself())
        return folder;
    return (folder == "/" ? "" : folder) + "/" + place.name;
}

Fd openDirectory(const Place &place)
{
    return Fd(openat(place.dir.get(), place.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool removePlace(const Place &place)
{
    // The base directory has no parent entry here through which it could be removed.
    if (place.isDirectoryItself())
        return false;
    struct stat status;
    // The second look makes the result false if something has taken the name again meanwhile.
    return s_remove_entry(place.dir.get(), place.name.c_str()) &&
           fstatat(place.dir.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0;
}

void walkTree(int dir, const std::function<void(const std::string &, const struct stat &)> &visit)
{
    s_walk_tree(dir, "", 0, visit);
}

Target locateArgument(const RootDir &root, const std::string &argument, LocateOptions options)
{
    RootPath checked = rootPath(root.given, root.real, argument, options.followLast);
    if (!checked.ok())
        return {checked.refusal, Reach::Outside, {}};
    // A root that is not open is a failure, not a refusal: the refusal text stays empty and
    // callers must look at reach.
    if (!root.base)
        return {"", Reach::Failed, {}};
    Located located = locate(*root.base, argument, options);
    if (located.reach == Reach::Outside)
        return {kUnauthorized, Reach::Outside, {}};
    return {"", located.reach, std::move(located.place)};
}

bool existsAt(const Place &place)
{
    struct stat status;
    return statPlace(place, status);
}

bool isDirectoryAt(const Place &place)
{
    struct stat status;
    return statPlace(place, status) && S_ISDIR(status.st_mode);
}

// Turning it on where the kernel lacks openat2 does no harm: the next lookup that tries it turns
// it off again and walks.
void setKernelResolution(bool enabled) { s_kernel = enabled; }

} // namespace ombfiles
