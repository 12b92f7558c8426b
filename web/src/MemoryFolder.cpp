#include "web/src/MemoryFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>

namespace tiraluk::page {

namespace {

// The normalised absolute path of `path` seen from the folder `base`.
std::string normalise(const std::string& base, const std::string& path)
{
    std::vector<std::string> parts;
    const std::string whole = path.starts_with('/') ? path : base + "/" + path;
    std::size_t at = 0;
    while (at <= whole.size()) {
        std::size_t end = whole.find('/', at);
        if (end == std::string::npos)
            end = whole.size();
        const std::string part = whole.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string childPrefix(const std::string& folder)
{
    return folder == "/" ? "/" : folder + "/";
}

bool isStandardStream(int fd)
{
    return fd >= 0 && fd <= 2;
}

bool readable(int flags)
{
    return (flags & O_ACCMODE) != O_WRONLY;
}

bool writable(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

MemoryFolder::MemoryFolder()
{
    nodes_["/"] = makeNode(true, 0755);
    nodes_["/tmp"] = makeNode(true, 0777);
}

std::shared_ptr<MemoryFolder::Node> MemoryFolder::makeNode(bool folder, unsigned mode)
{
    auto node = std::make_shared<Node>();
    node->folder = folder;
    node->mode = mode & 0777;
    node->inode = nextInode_++;
    return node;
}

const MemoryFolder::Open* MemoryFolder::opened(int fd) const
{
    const auto it = open_.find(fd);
    return it == open_.end() ? nullptr : &it->second;
}

std::optional<std::string> MemoryFolder::resolve(int dirFd, const std::string& path) const
{
    if (path.empty())
        return std::nullopt;
    std::string base = "/";
    if (!path.starts_with('/') && dirFd != AT_FDCWD) {
        const Open* o = opened(dirFd);
        if (!o || !o->node->folder)
            return std::nullopt;
        base = o->path;
    }
    return normalise(base, path);
}

// Why resolve() found no path: none given, a descriptor that is not open,
// or one open on a file.
int MemoryFolder::resolveFault(int dirFd, const std::string& path) const
{
    if (path.empty())
        return -ENOENT;
    return opened(dirFd) ? -ENOTDIR : -EBADF;
}

std::shared_ptr<MemoryFolder::Node> MemoryFolder::find(const std::string& path) const
{
    const auto it = nodes_.find(path);
    return it == nodes_.end() ? nullptr : it->second;
}

int MemoryFolder::parentCheck(const std::string& path) const
{
    const auto parent = find(parentOf(path));
    if (!parent)
        return -ENOENT;
    return parent->folder ? 0 : -ENOTDIR;
}

std::vector<std::string> MemoryFolder::childNames(const std::string& path) const
{
    std::vector<std::string> names;
    const std::string prefix = childPrefix(path);
    for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.starts_with(prefix); ++it) {
        const std::string rest = it->first.substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos)
            names.push_back(rest);
    }
    return names;
}

bool MemoryFolder::hasChildren(const std::string& path) const
{
    return !childNames(path).empty();
}

void MemoryFolder::fill(const Node& node, struct stat* st)
{
    std::memset(st, 0, sizeof *st);
    st->st_dev = 1;
    st->st_ino = node.inode;
    st->st_mode = (node.folder ? S_IFDIR : S_IFREG) | node.mode;
    st->st_nlink = node.folder ? 2 : 1;
    st->st_size = static_cast<off_t>(node.bytes.size());
    st->st_blksize = 4096;
    st->st_blocks = static_cast<blkcnt_t>((node.bytes.size() + 511) / 512);
}

// --- Descriptors ----------------------------------------------------------------

int MemoryFolder::open(const std::string& path, int flags, unsigned mode)
{
    return openAt(AT_FDCWD, path, flags, mode);
}

int MemoryFolder::openAt(int dirFd, const std::string& path, int flags, unsigned mode)
{
    const auto where = resolve(dirFd, path);
    if (!where)
        return resolveFault(dirFd, path);
    auto node = find(*where);
    if (node) {
        if ((flags & O_CREAT) && (flags & O_EXCL))
            return -EEXIST;
        if ((flags & O_DIRECTORY) && !node->folder)
            return -ENOTDIR;
        if (node->folder && writable(flags))
            return -EISDIR;
        if ((flags & O_TRUNC) && writable(flags))
            node->bytes.clear();
    } else {
        if (!(flags & O_CREAT))
            return -ENOENT;
        if (const int fault = parentCheck(*where))
            return fault;
        node = makeNode(false, mode);
        nodes_[*where] = node;
    }
    const int fd = nextFd_++;
    open_[fd] = Open{node, flags, 0, 0, {}, *where};
    return fd;
}

long MemoryFolder::read(int fd, void* buffer, std::size_t size)
{
    if (isStandardStream(fd))
        return 0;
    const auto it = open_.find(fd);
    if (it == open_.end() || !readable(it->second.flags))
        return -EBADF;
    Open& o = it->second;
    if (o.node->folder)
        return -EISDIR;
    const std::string& bytes = o.node->bytes;
    if (o.position >= bytes.size())
        return 0;
    const std::size_t n = std::min(size, bytes.size() - o.position);
    std::memcpy(buffer, bytes.data() + o.position, n);
    o.position += n;
    return static_cast<long>(n);
}

long MemoryFolder::write(int fd, const void* buffer, std::size_t size)
{
    if (fd == 1 || fd == 2)
        return static_cast<long>(size);
    const auto it = open_.find(fd);
    if (it == open_.end() || !writable(it->second.flags))
        return -EBADF;
    Open& o = it->second;
    std::string& bytes = o.node->bytes;
    if (o.flags & O_APPEND)
        o.position = bytes.size();
    if (o.position > bytes.size())
        bytes.resize(o.position, '\0');
    bytes.replace(o.position, std::min(size, bytes.size() - o.position), static_cast<const char*>(buffer), size);
    o.position += size;
    return static_cast<long>(size);
}

int MemoryFolder::close(int fd)
{
    if (isStandardStream(fd))
        return 0;
    return open_.erase(fd) ? 0 : -EBADF;
}

int MemoryFolder::sync(int fd) const
{
    return isStandardStream(fd) || opened(fd) ? 0 : -EBADF;
}

unsigned MemoryFolder::kindOf(int fd) const
{
    if (isStandardStream(fd))
        return S_IFCHR;
    const Open* o = opened(fd);
    if (!o)
        return 0;
    return o->node->folder ? S_IFDIR : S_IFREG;
}

bool MemoryFolder::appends(int fd) const
{
    const Open* o = opened(fd);
    return o && (o->flags & O_APPEND);
}

long MemoryFolder::listFolder(int fd, void* buffer, std::size_t size)
{
    const auto it = open_.find(fd);
    if (it == open_.end())
        return -EBADF;
    Open& o = it->second;
    if (!o.node->folder)
        return -ENOTDIR;
    // The names as they stood at the first call: removing entries while
    // listing (as a clean-up does) skips none of the others.
    if (o.listed == 0) {
        o.listing = {".", ".."};
        for (std::string& name : childNames(o.path))
            o.listing.push_back(std::move(name));
    }
    std::size_t written = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (o.listed < o.listing.size() && size - written >= sizeof(dirent)) {
        const std::string& name = o.listing[o.listed];
        dirent entry{};
        const auto node = name == "." || name == ".." ? o.node : find(childPrefix(o.path) + name);
        entry.d_ino = node ? node->inode : 0;
        entry.d_off = static_cast<off_t>(o.listed + 1);
        entry.d_reclen = sizeof(dirent);
        entry.d_type = node && !node->folder ? DT_REG : DT_DIR;
        std::strncpy(entry.d_name, name.c_str(), sizeof entry.d_name - 1);
        std::memcpy(out + written, &entry, sizeof entry);
        written += sizeof entry;
        ++o.listed;
    }
    if (written == 0 && o.listed < o.listing.size())
        return -EINVAL;  // not even one entry fits
    return static_cast<long>(written);
}

// --- Paths -------------------------------------------------------------------------

int MemoryFolder::statPath(const std::string& path, struct stat* st) const
{
    return statAt(AT_FDCWD, path, st);
}

int MemoryFolder::statAt(int dirFd, const std::string& path, struct stat* st) const
{
    const auto where = resolve(dirFd, path);
    if (!where)
        return resolveFault(dirFd, path);
    const auto node = find(*where);
    if (!node)
        return -ENOENT;
    fill(*node, st);
    return 0;
}

int MemoryFolder::statFd(int fd, struct stat* st) const
{
    if (isStandardStream(fd)) {
        std::memset(st, 0, sizeof *st);
        st->st_mode = S_IFCHR | 0620;
        return 0;
    }
    const Open* o = opened(fd);
    if (!o)
        return -EBADF;
    fill(*o->node, st);
    return 0;
}

int MemoryFolder::makeFolder(const std::string& path, unsigned mode)
{
    const auto where = resolve(AT_FDCWD, path);
    if (!where)
        return -ENOENT;
    if (find(*where))
        return -EEXIST;
    if (const int fault = parentCheck(*where))
        return fault;
    nodes_[*where] = makeNode(true, mode);
    return 0;
}

int MemoryFolder::rename(const std::string& from, const std::string& to)
{
    const auto source = resolve(AT_FDCWD, from);
    const auto target = resolve(AT_FDCWD, to);
    if (!source || !target)
        return -ENOENT;
    const auto node = find(*source);
    if (!node)
        return -ENOENT;
    if (*source == *target)
        return 0;
    if (const int fault = parentCheck(*target))
        return fault;
    if (node->folder && target->starts_with(childPrefix(*source)))
        return -EINVAL;  // into itself
    if (const auto there = find(*target)) {
        if (node->folder && !there->folder)
            return -ENOTDIR;
        if (!node->folder && there->folder)
            return -EISDIR;
        if (there->folder && hasChildren(*target))
            return -ENOTEMPTY;
    }
    if (node->folder) {
        // Everything inside moves along, and so do the folders open in it.
        const std::string oldPrefix = childPrefix(*source);
        const std::string newPrefix = childPrefix(*target);
        std::vector<std::pair<std::string, std::shared_ptr<Node>>> moved;
        for (auto it = nodes_.lower_bound(oldPrefix); it != nodes_.end() && it->first.starts_with(oldPrefix);) {
            moved.emplace_back(newPrefix + it->first.substr(oldPrefix.size()), it->second);
            it = nodes_.erase(it);
        }
        for (auto& [path, moving] : moved)
            nodes_[path] = std::move(moving);
        for (auto& [fd, o] : open_) {
            if (o.path == *source)
                o.path = *target;
            else if (o.path.starts_with(oldPrefix))
                o.path = newPrefix + o.path.substr(oldPrefix.size());
        }
    }
    nodes_.erase(*source);
    nodes_[*target] = node;
    return 0;
}

int MemoryFolder::unlink(const std::string& path)
{
    return unlinkAt(AT_FDCWD, path, false);
}

int MemoryFolder::unlinkAt(int dirFd, const std::string& path, bool folder)
{
    const auto where = resolve(dirFd, path);
    if (!where)
        return resolveFault(dirFd, path);
    const auto node = find(*where);
    if (!node)
        return -ENOENT;
    if (folder) {
        if (!node->folder)
            return -ENOTDIR;
        if (*where == "/")
            return -EBUSY;
        if (hasChildren(*where))
            return -ENOTEMPTY;
    } else if (node->folder) {
        return -EISDIR;
    }
    nodes_.erase(*where);
    return 0;
}

int MemoryFolder::readLink(const std::string& path) const
{
    const auto where = resolve(AT_FDCWD, path);
    return where && find(*where) ? -EINVAL : -ENOENT;
}

int MemoryFolder::changeMode(const std::string& path, unsigned mode)
{
    const auto where = resolve(AT_FDCWD, path);
    const auto node = where ? find(*where) : nullptr;
    if (!node)
        return -ENOENT;
    node->mode = mode & 0777;
    return 0;
}

int MemoryFolder::changeModeFd(int fd, unsigned mode)
{
    const Open* o = opened(fd);
    if (!o)
        return -EBADF;
    o->node->mode = mode & 0777;
    return 0;
}

// --- Whole files ------------------------------------------------------------------

std::optional<std::string> MemoryFolder::bytes(const std::string& path) const
{
    const auto where = resolve(AT_FDCWD, path);
    const auto node = where ? find(*where) : nullptr;
    if (!node || node->folder)
        return std::nullopt;
    return node->bytes;
}

bool MemoryFolder::put(const std::string& path, std::string bytes)
{
    const auto where = resolve(AT_FDCWD, path);
    if (!where || parentCheck(*where) != 0)
        return false;
    auto node = find(*where);
    if (node && node->folder)
        return false;
    if (!node) {
        node = makeNode(false, 0644);
        nodes_[*where] = node;
    }
    node->bytes = std::move(bytes);
    return true;
}

MemoryFolder& PageFolder()
{
    static MemoryFolder folder;
    return folder;
}

}  // namespace tiraluk::page
