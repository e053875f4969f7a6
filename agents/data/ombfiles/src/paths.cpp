/*
 * Turns path arguments and host paths into resolved paths and decides whether they lie in a
 * permitted folder. rootPath applies the textual rule and the length limit first, then resolves
 * and tests the result with isWithin; confinedHostPath skips the textual rule but also accepts the
 * allowed folders. Both rest on resolveReal, which takes components from a queue and asks the file
 * system about them one by one. Nothing is kept between calls, so an answer holds for the file
 * system as it was at that moment.
 */
#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

namespace ombfiles {

namespace {

// The parent of an absolute resolved path ("" stands for "/").
void dropLast(std::string &path)
{
    // "/a/b" becomes "/a" and "/a" becomes "". An empty path stays empty, so ".." at the top stays
    // at the top, as the system has it.
    size_t slash = path.rfind('/');
    path.erase(slash == std::string::npos ? 0 : slash);
}


} // namespace

std::deque<std::string> pathComponents(const std::string &path)
{
    std::deque<std::string> parts;
    size_t begin = 0;
    // "/a//b/" gives "a" and "b": an empty stretch between slashes is not stored. An empty path
    // gives no components.
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin)
            parts.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

// True for an empty list as well, which is how resolveReal recognises the last component.
bool onlyDots(const std::deque<std::string> &parts)
{
    for (const std::string &p : parts)
        if (p != ".")
            return false;
    return true;
}

// "a/../b" goes through the depths 1, 0, 1 and passes; "a/../../b" is refused at the second "..",
// where the depth is already 0. Links are not looked at, so rootPath still has to check the
// resolved path.
bool staysBelowRoot(const std::string &argument)
{
    int depth = 0;
    bool componentStart = true;
    int dots = 0;
    for (char c : argument) {
        if (c == '.') {
            ++dots;
            componentStart = false;
            // Tested for exactly two, so a longer run of dots takes back one level and not
            // several.
            if (dots == 2) {
                if (depth < 1)
                    return false;
                --depth;
            }
        } else if (c == '/') {
            dots = 0;
            componentStart = true;
        } else {
            dots = 0;
            if (componentStart)
                ++depth;
            componentStart = false;
        }
    }
    return true;
}

std::optional<std::string> resolveReal(const std::string &path, bool followLast)
{
    std::deque<std::string> pending = pathComponents(path);
    std::string resolved; // "" is "/"
    bool missing = false; // from here on nothing exists: the rest is applied as text
    int links = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".")
            continue;
        // Applied to the resolved path, so after a link it leads to the parent of the link's
        // target: with /r/l linking to /x/y, "/r/l/../f" becomes "/x/f".
        if (part == "..") {
            dropLast(resolved);
            continue;
        }
        std::string candidate = resolved + "/" + part;
        if (missing) {
            resolved = std::move(candidate);
            continue;
        }
        // Trailing "." components do not count, so "link/." is treated like "link".
        const bool last = onlyDots(pending);
        struct stat status;
        if (lstat(candidate.c_str(), &status) != 0) {
            if (errno != ENOENT && errno != ENOTDIR)
                return std::nullopt;
            missing = true;
            resolved = std::move(candidate);
            continue;
        }
        if (!S_ISLNK(status.st_mode) || (last && !followLast)) {
            resolved = std::move(candidate);
            continue;
        }
        // Up to 40 links are followed; the limit ends a loop of links, which would otherwise
        // refill the queue forever.
        if (++links > 40)
            return std::nullopt;
        std::string target(4096, '\0');
        ssize_t n = readlink(candidate.c_str(), target.data(), target.size());
        // readlink cuts a long target without an error, so a completely filled buffer is taken as
        // too long.
        if (n < 0 || (size_t)n >= target.size())
            return std::nullopt;
        target.resize((size_t)n);
        // An absolute target starts again from "/". A relative one goes on from `resolved`, which
        // is still the folder holding the link because the candidate was not stored.
        if (!target.empty() && target[0] == '/')
            resolved.clear();
        std::deque<std::string> more = pathComponents(target);
        // The target's components go in front of the rest, as they may contain links or ".." that
        // have to be applied first.
        pending.insert(pending.begin(), more.begin(), more.end());
    }
    return resolved.empty() ? std::string("/") : resolved;
}

bool isWithin(const std::string &path, const std::string &folder)
{
    if (folder == "/")
        return !path.empty() && path[0] == '/';
    // The character after the prefix must be a slash: "/data/x" lies in "/data", "/database" does
    // not.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// "a/b/../c/." gives "c", and "a/.." gives an empty text. A ".." with nothing left to drop is
// ignored.
std::string lastComponent(const std::string &argument)
{
    std::deque<std::string> kept;
    for (std::string &part : pathComponents(argument)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(std::move(part));
    }
    return kept.empty() ? std::string() : kept.back();
}

RootPath rootPath(const std::string &rootGiven, const std::string &rootReal, const std::string &argument,
                  bool followLast)
{
    if (!staysBelowRoot(argument))
        return {"", kUnauthorized};
    // Both spellings of the root are measured, since either may be the longer one; the 1 is the
    // slash between root and argument.
    if (rootGiven.size() + 1 + argument.size() > kMaxPathLength ||
        rootReal.size() + 1 + argument.size() > kMaxPathLength)
        return {"", kPathTooLong};
    std::optional<std::string> real = resolveReal(rootReal + "/" + argument, followLast);
    // Catches what the text cannot show: a link below the root that leads out of it.
    if (!real || !isWithin(*real, rootReal))
        return {"", kUnauthorized};
    return {*real, ""};
}

std::optional<std::string> confinedHostPath(const std::string &path, const std::string &rootReal,
                                            const std::vector<std::string> &allowedReal)
{
    if (path.empty() || path.size() + rootReal.size() + 1 > kMaxPathLength)
        return std::nullopt;
    // A relative path is joined to the root, but the result is judged like an absolute one, so
    // "../x" is accepted only if it ends in an allowed folder or back in the root.
    std::optional<std::string> real = resolveReal(path[0] == '/' ? path : rootReal + "/" + path);
    if (!real)
        return std::nullopt;
    if (isWithin(*real, rootReal))
        return real;
    for (const std::string &folder : allowedReal)
        if (isWithin(*real, folder))
            return real;
    return std::nullopt;
}

} // namespace ombfiles
