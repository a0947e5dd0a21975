// What a folder's file system tells about itself, on real volumes of each
// kind: the volume's name for the journal, whether inode numbers survive a
// remount, whether a no-replace rename is one step, whether a reboot
// forgets it; and folders opened without following a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/posix_volume.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

enum class Kind { Tmpfs, Ramfs, Fat, Fat16Card, Fat32Card, Bindfs, Exfat, Ntfs, Ext4, Xfs, Btrfs };

struct VolumeKind {
    const char* name;
    Kind kind;
    // How the volume names itself: the start of its name, and whether the
    // rest is the serial blkid reads from the device.
    const char* named;
    bool serial;
    bool keeps_inodes;
    bool one_step;
    bool forgets;
};

void PrintTo(const VolumeKind& c, std::ostream* out) {
    *out << c.name;
}

// A ramfs, mounted for the test's life.
class RamfsMount {
  public:
    RamfsMount() { ok_ = mount("ramfs", dir_.path().c_str(), "ramfs", 0, nullptr) == 0; }
    ~RamfsMount() {
        if (ok_) umount(dir_.path().c_str());
    }
    bool ok() const { return ok_; }
    const TempFolder& folder() const { return dir_; }

  private:
    TempFolder dir_;
    bool ok_ = false;
};

// A FAT card of serial 1234ABCD on a loop device, mounted by fusefat with
// the device as its source, as a kernel's FAT mount shows a card.
class FatCard {
  public:
    explicit FatCard(int bits) {
        const std::string image = images_ / "card.img";
        if (std::system(("truncate -s " + std::string(bits == 32 ? "40M" : "16M") + " " + image +
                         " && mkfs.vfat -F " + std::to_string(bits) + " -i 1234ABCD " + image +
                         " >/dev/null 2>&1")
                            .c_str()) != 0)
            return;
        FILE* p = popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        char line[256] = "";
        if (p && fgets(line, sizeof line, p)) device_.assign(line, strcspn(line, "\n"));
        if (p) pclose(p);
        if (device_.empty()) return;
        ok_ = std::system(("fusefat -o rw+,fsname=" + device_ + " " + device_ + " " + dir_.path() +
                           " >/dev/null 2>&1")
                              .c_str()) == 0;
    }
    ~FatCard() {
        if (ok_) std::system(("umount " + dir_.path() + " 2>/dev/null").c_str());
        if (!device_.empty()) std::system(("losetup -d " + device_ + " 2>/dev/null").c_str());
    }
    bool ok() const { return ok_; }
    const TempFolder& folder() const { return dir_; }

  private:
    TempFolder images_;
    TempFolder dir_;
    std::string device_;
    bool ok_ = false;
};

// A fresh volume of one kind, its folder and its device (for a loop
// mount), or why there is none here.
struct Volume {
    std::unique_ptr<TmpfsMount> tmpfs;
    std::unique_ptr<RamfsMount> ramfs;
    std::unique_ptr<FuseMount> fuse;
    std::unique_ptr<LoopMount> loop;
    std::unique_ptr<FatCard> card;
    std::string why_not;
    std::string path() const {
        return tmpfs   ? tmpfs->folder().path()
               : ramfs ? ramfs->folder().path()
               : fuse  ? fuse->folder().path()
               : card  ? card->folder().path()
                       : loop->folder().path();
    }
};

LoopKind loop_kind(Kind k) {
    switch (k) {
        case Kind::Exfat:
            return LoopKind::Exfat;
        case Kind::Ntfs:
            return LoopKind::Ntfs;
        case Kind::Ext4:
            return LoopKind::Ext4;
        case Kind::Xfs:
            return LoopKind::Xfs;
        default:
            return LoopKind::Btrfs;
    }
}

Volume volume_of_kind(Kind k) {
    Volume v;
    if (k == Kind::Tmpfs || k == Kind::Ramfs) {
        if (v.why_not = tmpfs_unavailable(); !v.why_not.empty()) return v;
        if (k == Kind::Tmpfs) v.tmpfs = std::make_unique<TmpfsMount>();
        if (k == Kind::Ramfs) v.ramfs = std::make_unique<RamfsMount>();
        if ((v.tmpfs && !v.tmpfs->ok()) || (v.ramfs && !v.ramfs->ok())) v.why_not = "no mount";
    } else if (k == Kind::Fat16Card || k == Kind::Fat32Card) {
        if (v.why_not = fat_unavailable(); !v.why_not.empty()) return v;
        if (geteuid() != 0 || !have_program("losetup")) v.why_not = "needs root and losetup";
        if (!v.why_not.empty()) return v;
        v.card = std::make_unique<FatCard>(k == Kind::Fat32Card ? 32 : 16);
        if (!v.card->ok()) v.why_not = "the card did not mount";
    } else if (k == Kind::Fat || k == Kind::Bindfs) {
        v.why_not = k == Kind::Fat ? fat_unavailable() : bindfs_unavailable();
        if (!v.why_not.empty()) return v;
        if (k == Kind::Fat) v.fuse = std::make_unique<FatMount>();
        if (k == Kind::Bindfs) v.fuse = std::make_unique<BindfsMount>();
        if (!v.fuse->ok()) v.why_not = "the FUSE program did not mount";
    } else {
        if (v.why_not = loop_unavailable(loop_kind(k)); !v.why_not.empty()) return v;
        v.loop = std::make_unique<LoopMount>(loop_kind(k));
        if (!v.loop->ok()) v.why_not = "the image did not mount";
    }
    return v;
}

// The serial blkid reads from the device, as the journal writes it: hex
// digits in lower case, most significant first.
std::string blkid_serial(const std::string& device) {
    FILE* p = popen(("blkid -p -s UUID -o value " + device + " 2>/dev/null").c_str(), "r");
    char line[128] = "";
    if (p && !fgets(line, sizeof line, p)) line[0] = '\0';
    if (p) pclose(p);
    std::string out;
    for (const char* c = line; *c && *c != '\n'; ++c)
        if (*c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return out;
}

long open_descriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

class VolumeFacts : public ::testing::TestWithParam<VolumeKind> {};

TEST_P(VolumeFacts, TellWhatTheFileSystemKeeps) {
    const VolumeKind& c = GetParam();
    const Volume v = volume_of_kind(c.kind);
    if (!v.why_not.empty()) GTEST_SKIP() << v.why_not;
    const std::string sub = v.path() + "/DCIM";
    std::filesystem::create_directory(sub);
    const int fd = ::open(sub.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto open_before = open_descriptors();
    const std::string name = volume_of(fd);
    EXPECT_EQ(open_descriptors(), open_before);  // the device read is left closed
    EXPECT_EQ(name.rfind(c.named, 0), 0u) << "[" << name << "]";
    if (c.kind == Kind::Fat) {
        EXPECT_EQ(name, "");
    } else if (c.kind == Kind::Fat16Card || c.kind == Kind::Fat32Card) {
        EXPECT_EQ(name, c.named);
    } else if (c.serial) {
        const std::string serial = blkid_serial(v.loop->device());
        EXPECT_EQ(serial.size(), c.kind == Kind::Ntfs ? 16u : 8u) << serial;
        EXPECT_EQ(name, c.named + serial);
    } else if (c.kind == Kind::Bindfs) {
        EXPECT_GT(name.size(), std::string(c.named).size() + 1) << name;
    }
    EXPECT_EQ(keeps_inode_numbers(fd), c.keeps_inodes);
    EXPECT_EQ(renames_in_one_step(fd), c.one_step);
    EXPECT_EQ(forgets_at_reboot(sub), c.forgets);
    // The folder's own path, every link resolved.
    const std::string real = std::filesystem::canonical(sub).string() + "/";
    EXPECT_EQ(real_path_of(fd), real);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VolumeFacts,
    ::testing::Values(
        // A tmpfs has a file system id only on newer kernels (6.7).
        VolumeKind{"tmpfs", Kind::Tmpfs, "", false, false, true, true},
        VolumeKind{"ramfs", Kind::Ramfs, "", false, false, false, true},
        // fusefat shows no device: nothing names the volume.
        VolumeKind{"fat_image", Kind::Fat, "", false, false, false, false},
        VolumeKind{"fat16", Kind::Fat16Card, "fat:1234abcd", false, false, false, false},
        VolumeKind{"fat32", Kind::Fat32Card, "fat:1234abcd", false, false, false, false},
        VolumeKind{"bindfs", Kind::Bindfs, "fuse", false, false, false, false},
        VolumeKind{"exfat", Kind::Exfat, "exfat:", true, false, false, false},
        VolumeKind{"ntfs", Kind::Ntfs, "ntfs:", true, true, false, false},
        VolumeKind{"ext4", Kind::Ext4, "fsid:", false, true, true, false},
        VolumeKind{"xfs", Kind::Xfs, "fsid:", false, true, true, false},
        VolumeKind{"btrfs", Kind::Btrfs, "fsid:", false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder is opened only where no component of its path is a link, the
// same both ways: through openat2 and one component at a time.
TEST(FolderWithoutLinks, OpensOnlyWhereNoComponentIsALink) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "card/DCIM");
    std::filesystem::create_directory_symlink(dir / "card", dir / "link");
    std::filesystem::create_directory_symlink("DCIM", dir / "card/last");
    dir.write("card/file", "");
    const std::string real = std::filesystem::canonical(dir.path()).string();
    struct Case {
        std::string path;
        int error;  // 0: opens
    };
    const Case cases[] = {
        {real + "/card/DCIM", 0},      {real + "/card/DCIM/", 0},    {real + "//card/./DCIM", 0},
        {real + "/link/DCIM", ELOOP},  {real + "/card/last", ELOOP}, {real + "/card/file", ENOTDIR},
        {real + "/card/gone", ENOENT}, {"card/DCIM", EINVAL},        {"", EINVAL},
    };
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto open_before = descriptors();
    for (const bool by_components : {false, true}) {
        open_folders_by_components(by_components);
        for (const auto& c : cases) {
            SCOPED_TRACE((by_components ? "by components: " : "openat2: ") + c.path);
            errno = 0;
            const int fd = open_folder_without_links(c.path);
            if (c.error == 0) {
                ASSERT_GE(fd, 0) << std::strerror(errno);
                EXPECT_EQ(real_path_of(fd), real + "/card/DCIM/");
                // Held through a run: no program started meanwhile keeps it.
                EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
                ::close(fd);
            } else {
                EXPECT_EQ(fd, -1);
                EXPECT_EQ(errno, c.error) << std::strerror(errno);
            }
        }
    }
    open_folders_by_components(false);
    EXPECT_EQ(descriptors(), open_before);  // nothing left open on the way
}

}  // namespace
}  // namespace kronabel::testing
