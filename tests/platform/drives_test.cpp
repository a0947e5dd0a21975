#include <gtest/gtest.h>
#include <sys/mount.h>

#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/posix_drives.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Roots = std::vector<std::string>;

Roots roots(const std::vector<Drive>& drives) {
    Roots out;
    for (const auto& d : drives) out.push_back(d.root.native());
    return out;
}

constexpr const char* kMountinfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 22 0:5 / /proc rw - proc proc rw\n"
    "24 22 0:6 / /sys rw - sysfs sysfs rw\n"
    "25 22 8:2 / /home rw shared:2 - ext4 /dev/sda2 rw\n"
    "26 22 8:3 / /boot rw - ext4 /dev/sda3 rw\n"
    "27 22 8:17 / /media/user/SD\\040CARD rw - vfat /dev/sdb1 rw\n"
    "28 22 0:30 / /run rw - tmpfs tmpfs rw\n"
    "29 22 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
    "30 22 0:40 / /mnt/share rw - nfs4 server:/share rw\n"
    "31 22 0:41 / /tmp rw - tmpfs tmpfs rw\n"
    "32 22 0:42 / /mnt rw - ext4 /dev/sdc1 rw\n"
    "33 22 8:33 / /media/user/1234-5678 rw - exfat /dev/sdd1 rw\n"
    "34 22 0:43 / /media/user/ram rw - tmpfs tmpfs rw\n"
    "35 22 0:44 / /media/user/broken rw shared:3 no separator\n";

TEST(Drives, OffersTheVolumesAUserWouldPick) {
    const auto mounts = parse_mountinfo(kMountinfo);
    // A line without its separator is passed over.
    ASSERT_EQ(mounts.size(), 13u);
    EXPECT_EQ(mounts[5].point, "/media/user/SD CARD");
    EXPECT_EQ(mounts[12].type, "tmpfs");
    // A card named by its serial keeps its digits as they are.
    EXPECT_EQ(roots(offered_drives(mounts, "/home/user/photos")),
              (Roots{"/", "/home", "/media/user/1234-5678", "/media/user/SD CARD", "/mnt/share"}));
    // The drive that holds the start folder is always offered.
    EXPECT_EQ(roots(offered_drives(mounts, "/tmp/work")),
              (Roots{"/", "/home", "/media/user/1234-5678", "/media/user/SD CARD", "/mnt/share",
                     "/tmp"}));
}

// A volume's label: udev's link where one names the device (with the
// bytes it escapes), else the file system's own, read from the device; a
// device with no file system, or none there, has none.
TEST(Drives, AVolumeIsNamedByItsLabel) {
    TempFolder dir;
    const std::string links = dir / "by-label";
    std::filesystem::create_directory(links);
    dir.write("named", "");
    dir.write("other", "");
    std::filesystem::create_symlink("../other", links + "/OTHER");
    std::filesystem::create_symlink("../named", links + "/SD\\x20CARD\\x2fA");
    EXPECT_EQ(volume_label(dir / "named", links), "SD CARD/A");
    EXPECT_EQ(volume_label(dir / "missing", links), "");

    dir.write("blank.img", std::string(1 << 20, '\0'));
    EXPECT_EQ(volume_label(dir / "blank.img", links), "");
    if (!have_program("mkfs.vfat")) GTEST_SKIP() << "no mkfs.vfat";
    const std::string image = dir / "card.img";
    ASSERT_EQ(std::system(("truncate -s 4M " + image + " && mkfs.vfat -n KRONACARD " + image +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    EXPECT_EQ(volume_label(image, links), "KRONACARD");
    // Read from the image itself, which is left closed after.
    const auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto open_before = descriptors();
    EXPECT_EQ(volume_label(image, dir / "no-such-folder"), "KRONACARD");
    EXPECT_EQ(descriptors(), open_before);
}

// A path belongs to a drive only when the root ends at a path separator: /media/cardigan starts
// with /media/card but falls back to /. Lookups go by root, so the empty labels do not matter. A
// drive without a kept folder answers with its root.
TEST(Drives, EachDriveKeepsItsOwnCurrentFolder) {
    PosixDrives drives({{"/", "/"}, {"/home", "home"}, {"/media/card", "card"}}, "/home/u/pics");
    EXPECT_EQ(drives.current_drive().root, "/home");
    EXPECT_EQ(drives.drive_of("/media/card/DCIM").root, "/media/card");
    EXPECT_EQ(drives.drive_of("/media/cardigan").root, "/");
    EXPECT_EQ(drives.drive_of("/homework").root, "/");
    EXPECT_EQ(drives.current_folder({"/home", ""}), "/home/u/pics");
    EXPECT_EQ(drives.current_folder({"/media/card", ""}), "/media/card");
    drives.set_current_folder("/media/card/DCIM");
    EXPECT_EQ(drives.current_folder({"/media/card", ""}), "/media/card/DCIM");
    EXPECT_EQ(drives.current_folder({"/home", ""}), "/home/u/pics");
}

// The destructor also runs when an assertion or a skip leaves the test early. Declared before a
// mount, the guard is destroyed after it.
struct CwdGuard {
    std::filesystem::path saved = std::filesystem::current_path();
    ~CwdGuard() { std::filesystem::current_path(saved); }
};

// An existing folder that is not a mount point is refused just like a missing one. Otherwise the
// empty folder left behind by an unmounted card would pass for the card.
TEST(Drives, ADriveThatIsGoneOrNotMountedIsUnavailable) {
    CwdGuard cwd;
    TempFolder plain;
    PosixDrives drives({{"/", "/"}, {plain.path(), "x"}, {"/no/such/volume", "y"}}, "/");
    EXPECT_EQ(drives.change_current_drive({"/no/such/volume", ""}), 68);
    EXPECT_EQ(drives.change_current_drive({plain.path(), ""}), 68);  // not a mount point
    EXPECT_EQ(drives.current_drive().root, "/");
}

// The current drive is the program's own: changing to a card neither
// moves the process's working folder there nor holds anything open on it,
// so the card can be unmounted while the window shows it.
TEST(Drives, ChangingToAMountedDriveEntersItsCurrentFolderWithoutHoldingIt) {
    if (const auto why = tmpfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    CwdGuard cwd;
    std::filesystem::current_path("/");
    TmpfsMount volume;
    ASSERT_TRUE(volume.ok());
    const std::string root = volume.folder().path();
    std::filesystem::create_directory(root + "/DCIM");
    PosixDrives drives({{"/", "/"}, {root, "card"}}, "/");
    drives.set_current_folder(root + "/DCIM");
    EXPECT_EQ(drives.change_current_drive({root, ""}), 0);
    EXPECT_EQ(drives.current_drive().root, root);
    EXPECT_EQ(drives.current_folder({root, ""}), root + "/DCIM");
    EXPECT_EQ(std::filesystem::current_path(), "/");
    // The folder kept for the drive is removed: the change lands on the root.
    std::filesystem::remove(root + "/DCIM");
    EXPECT_EQ(drives.change_current_drive({root, ""}), 0);
    EXPECT_EQ(drives.current_folder({root, ""}), root);
    // umount fails with EBUSY while a working folder or an open file is on the volume, so a result
    // of 0 shows that nothing holds it.
    EXPECT_EQ(umount(root.c_str()), 0) << "the card is held: " << std::strerror(errno);
}

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

// The drives object exists before the mount, so list() has to look at the mounts again instead of
// reusing what it saw at the start. A count of 1 rules out both a missing entry and a double one.
TEST(Drives, AVolumeMountedAfterTheStartIsOffered) {
    if (const auto why = fat_unavailable(); !why.empty()) GTEST_SKIP() << why;
    std::filesystem::create_directories("/mnt");
    PosixDrives drives;  // before the card is put in
    FatMount card("/mnt");
    ASSERT_TRUE(card.ok());
    const auto after = roots(drives.list());
    EXPECT_EQ(std::count(after.begin(), after.end(), card.folder().path()), 1);
}

}  // namespace
}  // namespace kronabel::testing
