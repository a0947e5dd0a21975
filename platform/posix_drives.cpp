/*
 * Turns the kernel's mount table into a short list of drives to pick from, and remembers a current
 * folder for each. The mountinfo text is parsed into mounts, which are filtered, labelled and
 * sorted. Folders are kept under the path of a drive's root, so they outlast a fresh reading of
 * the mounts. Paths are matched against the list as last read, so a volume mounted since is
 * recognised only after list() has run again.
 */
#include "posix_drives.h"

#include <blkid/blkid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "error_numbers.h"

namespace kronabel {

namespace {

// mountinfo writes blanks and backslashes in paths as octal escapes.
std::string unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it is copied as it stands. In "My\040Card"
        // the digits 040 give 32, a blank, and i skips them, so the result is "My Card".
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string octal = field.substr(i + 1, 3);
            if (octal.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(octal, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The size must follow the list: one too large would leave empty entries, which match an empty
// type.
constexpr std::array<std::string_view, 26> kPseudoTypes = {
    "proc",       "sysfs",    "devtmpfs",    "devpts",  "tmpfs",      "cgroup",     "cgroup2",
    "securityfs", "pstore",   "debugfs",     "tracefs", "configfs",   "fusectl",    "mqueue",
    "hugetlbfs",  "bpf",      "binfmt_misc", "autofs",  "efivarfs",   "rpc_pipefs", "nsfs",
    "ramfs",      "squashfs", "selinuxfs",   "overlay", "fuse.portal"};

bool is_pseudo(const Mount& m) {
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), m.type) != kPseudoTypes.end();
}

// Compares whole path components: "/mnt/card" holds "/mnt/card/a" but not "/mnt/card2". "/" needs
// its own case because it already ends in the slash that is looked for after the root.
bool starts_with_dir(std::string_view path, std::string_view root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    return path.substr(0, root.size()) == root &&
           (path.size() == root.size() || path[root.size()] == '/');
}

bool user_location(std::string_view point) {
    if (point == "/home") return true;
    for (std::string_view base : {"/media", "/run/media", "/mnt"})
        if (starts_with_dir(point, base) && point != base) return true;
    return false;
}

// udev writes bytes of a label that a file name cannot hold as \xHH.
std::string unescape_udev(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.compare(i, 2, "\\x") == 0 && i + 3 < name.size() &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

std::string superblock_label(const std::string& device) {
    blkid_probe probe = blkid_new_probe_from_filename(device.c_str());
    if (!probe) return {};
    std::string label;
    blkid_probe_enable_superblocks(probe, 1);
    blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_LABEL);
    const char* value = nullptr;
    std::size_t length = 0;
    // A nonzero probe result, as for conflicting signatures, leaves the label empty. The value
    // belongs to the probe, so it is copied before the probe is freed; strnlen stops at a
    // terminating zero that the length may count.
    if (blkid_do_safeprobe(probe) == 0 &&
        blkid_probe_lookup_value(probe, "LABEL", &value, &length) == 0 && value)
        label.assign(value, strnlen(value, length));
    blkid_free_probe(probe);
    return label;
}

// A label for a mount whose source is a device or an image; none for
// other sources (a FUSE program's name, a server's share).
std::string label_of(const Mount& m) {
    if (m.source.empty() || m.source[0] != '/') return {};
    return volume_label(m.source);
}

}  // namespace

std::string volume_label(const std::string& device, const std::string& by_label) {
    std::error_code ec;
    const auto target = std::filesystem::canonical(device, ec);
    if (ec) return {};
    // Both sides are resolved before they are compared, so a device given through a link still
    // matches. If the folder of labels cannot be opened, the loop has no entries and the
    // superblock is asked instead.
    for (const auto& entry : std::filesystem::directory_iterator(by_label, ec)) {
        std::error_code link_ec;
        if (std::filesystem::canonical(entry.path(), link_ec) == target && !link_ec)
            return unescape_udev(entry.path().filename().native());
    }
    struct stat st {};
    if (stat(target.c_str(), &st) != 0 || !(S_ISBLK(st.st_mode) || S_ISREG(st.st_mode))) return {};
    return superblock_label(target.native());
}

std::vector<Mount> parse_mountinfo(const std::string& text) {
    std::vector<Mount> mounts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string field; fields >> field;) f.push_back(field);
        const auto dash = std::find(f.begin(), f.end(), "-");
        // The number of optional fields before the dash varies, so type and source are counted
        // from it. "36 35 8:1 / /mnt/card rw shared:1 - vfat /dev/sdb1 rw" gives point f[4], type
        // f[8] and source f[9]. Shorter lines are skipped.
        if (f.size() < 5 || dash == f.end() || f.end() - dash < 3) continue;
        mounts.push_back({unescape(f[4]), *(dash + 1), unescape(*(dash + 2))});
    }
    return mounts;
}

std::vector<Drive> offered_drives(const std::vector<Mount>& mounts,
                                  const NativePath& start_folder) {
    std::vector<Drive> drives{{"/", "/"}};
    // The mount that holds the start folder: the longest that contains it.
    const Mount* start_mount = nullptr;
    for (const auto& m : mounts)
        if (starts_with_dir(start_folder.native(), m.point) &&
            (!start_mount || m.point.size() > start_mount->point.size()))
            start_mount = &m;
    for (const auto& m : mounts) {
        if (m.point == "/") continue;
        // The start folder's mount is offered even with a pseudo type or outside the user
        // locations. Comparing addresses works because both loops walk the same unchanged vector.
        const bool wanted = (user_location(m.point) && !is_pseudo(m)) || &m == start_mount;
        const bool known = std::any_of(drives.begin(), drives.end(),
                                       [&](const Drive& d) { return d.root.native() == m.point; });
        // The label is read last, so that no device is probed for a mount that is not offered. Of
        // several mounts on one point, the first is taken.
        if (wanted && !known) drives.push_back({m.point, label_of(m)});
    }
    // The sort begins after the first entry to keep the root in front.
    std::sort(drives.begin() + 1, drives.end(),
              [](const Drive& a, const Drive& b) { return a.root.native() < b.root.native(); });
    return drives;
}

namespace {
std::vector<Mount> read_mounts() {
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return parse_mountinfo(text.str());
}

NativePath process_folder() {
    std::error_code ec;
    NativePath folder = std::filesystem::current_path(ec);
    return ec ? NativePath("/") : folder;
}

// Whether the folder can be entered, as a change into it would find,
// without moving the process's working folder there: 0 or an errno.
int enter(const NativePath& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return access(folder.c_str(), X_OK) == 0 ? 0 : errno;
}
}  // namespace

PosixDrives::PosixDrives() : PosixDrives(process_folder()) {}

PosixDrives::PosixDrives(const NativePath& start_folder)
    : PosixDrives(offered_drives(read_mounts(), start_folder), start_folder) {
    // Set only here, so that list() leaves drives handed in by a caller as they are.
    mounted_ = true;
}

std::vector<Drive> PosixDrives::list() {
    if (mounted_) drives_ = offered_drives(read_mounts(), start_folder_);
    return drives_;
}

PosixDrives::PosixDrives(std::vector<Drive> drives, const NativePath& start_folder)
    : drives_(std::move(drives)), start_folder_(start_folder) {
    // drive_of() takes the front of the list without asking, so the list must not be empty.
    if (drives_.empty()) drives_.push_back({"/", "/"});
    current_ = drive_of(start_folder);
    current_folders_[current_.root.native()] = start_folder;
}

// The longest root that holds the path wins; a path under none of them, such as a relative one,
// gets the first drive.
Drive PosixDrives::drive_of(const NativePath& path) {
    const Drive* best = &drives_.front();
    for (const auto& d : drives_)
        if (starts_with_dir(path.native(), d.root.native()) &&
            d.root.native().size() > best->root.native().size())
            best = &d;
    return *best;
}

NativePath PosixDrives::current_folder(const Drive& drive) {
    const auto it = current_folders_.find(drive.root.native());
    return it == current_folders_.end() ? drive.root : it->second;
}

// The folder is not checked here and the current drive stays; change_current_drive() tests the
// folder when the drive is entered.
void PosixDrives::set_current_folder(const NativePath& folder) {
    current_folders_[drive_of(folder).root.native()] = folder;
}

int PosixDrives::change_current_drive(const Drive& drive) {
    struct stat root {};
    if (stat(drive.root.c_str(), &root) != 0) return kErrorDeviceUnavailable;
    // A volume that is no longer mounted has left an ordinary folder
    // behind, on the device of its parent.
    if (drive.root.native() != "/") {
        struct stat parent {};
        if (stat(drive.root.parent_path().c_str(), &parent) == 0 && parent.st_dev == root.st_dev)
            return kErrorDeviceUnavailable;
    }
    NativePath folder = current_folder(drive);
    if (const int err = enter(folder)) {
        if (err == ENODEV || err == ENXIO || err == ENOMEDIUM || err == EIO || err == ESTALE)
            return kErrorDeviceUnavailable;
        if (err != ENOENT && err != ENOTDIR) return error_number_from_errno(err);
        // The folder kept for the drive is gone: land on its root.
        folder = drive.root;
        // The root must prove enterable before it replaces the folder kept for the drive.
        if (enter(folder) != 0) return kErrorDeviceUnavailable;
        current_folders_[drive.root.native()] = folder;
    }
    // Set last, so that every failure above leaves the previous drive current.
    current_ = drive;
    return 0;
}

}  // namespace kronabel
