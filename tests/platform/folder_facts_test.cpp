// The confirmation's details on real volumes: what the folder holds and how
// it takes names, asked without writing, and marks that stop where a real
// run stops.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/run_preview.h"
#include "platform/posix_file_system.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

enum class Volume { Plain, Fat, Exfat, Ntfs };

struct VolumeCase {
    Volume volume;
    const char* name;
    bool any_case;  // takes a name in another case for the same name
    // A character of the longest name: one that takes a byte where a
    // name's length counts in bytes, three where it counts in UTF-16 units
    // (fusefat takes no name beyond ASCII at all).
    const char* unit;
};

void PrintTo(const VolumeCase& c, std::ostream* out) {
    *out << c.name;
}

// A folder on a fresh volume of one kind, or the reason there is none.
struct Place {
    std::unique_ptr<TempFolder> plain;
    std::unique_ptr<FatMount> fat;
    std::unique_ptr<LoopMount> loop;
    std::string why_not;
    std::string path() const {
        return plain ? plain->path() : fat ? fat->folder().path() : loop->folder().path();
    }
};

Place place_on(Volume v) {
    Place p;
    if (v == Volume::Plain) {
        p.plain = std::make_unique<TempFolder>();
    } else if (v == Volume::Fat) {
        if (p.why_not = fat_unavailable(); p.why_not.empty()) p.fat = std::make_unique<FatMount>();
        if (p.fat && !p.fat->ok()) p.why_not = "fusefat did not mount";
    } else {
        const LoopKind kind = v == Volume::Exfat ? LoopKind::Exfat : LoopKind::Ntfs;
        if (p.why_not = loop_unavailable(kind); p.why_not.empty())
            p.loop = std::make_unique<LoopMount>(kind);
        if (p.loop && !p.loop->ok()) p.why_not = "the image did not mount";
    }
    return p;
}

void write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::set<std::string> entries_of(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    return out;
}

long open_descriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

class DetailsOnVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(DetailsOnVolume, MarksStopWhereTheRunStops) {
    const Place place = place_on(GetParam().volume);
    if (!place.why_not.empty()) GTEST_SKIP() << place.why_not;
    const std::string dir = place.path();
    for (const char* name :
         {"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG", "IMG_4.JPG", "IMG_5.JPG", "N02.jpg", ".n03.JPG"})
        write(dir + "/" + name, name);
    std::filesystem::create_directory(dir + "/n04.JPG");
    // The longest name the volume takes, and one a character longer.
    std::string longest;
    for (int i = 0; i < 251; ++i) longest += GetParam().unit;
    longest += ".JPG";
    const std::string too_long = "y" + longest;

    PosixFileSystem fs;
    const auto before = entries_of(dir);
    const auto open_before = open_descriptors();
    const FolderFacts facts = fs.folder_facts(dir);
    EXPECT_EQ(entries_of(dir), before);          // nothing written
    EXPECT_EQ(open_descriptors(), open_before);  // nothing left open on the card
    std::set<std::string> seen;
    for (const auto& e : facts.entries) seen.insert(e.name.native() + (e.folder ? "/" : ""));
    EXPECT_EQ(seen, before);
    EXPECT_EQ(facts.case_insensitive, GetParam().any_case);
    EXPECT_TRUE(facts.writable);
    // The case rule is told by any name with a letter, whatever letters it
    // has; a folder whose names have none is taken as exact, and so is one
    // that lists every name in both spellings (where it can hold both).
    for (const auto& [names, any_case] :
         {std::pair<std::vector<const char*>, bool>{{"a", "1"}, GetParam().any_case},
          {{"z", "2"}, GetParam().any_case},
          {{"3", "A"}, GetParam().any_case},
          {{"1", "2.3"}, false},
          {{"a1", "A1", "b1", "B1", "c1", "C1", "d1", "D1", "e1", "E1", "f1", "F1", "g1", "G1",
            "h1", "H1", "i1", "I1", "1"},
           GetParam().any_case}}) {
        const std::string sub = dir + "/sub" + names[0];
        std::filesystem::create_directory(sub);
        for (const char* name : names) write(sub + "/" + name, name);
        EXPECT_EQ(fs.folder_facts(sub).case_insensitive, any_case) << names[0];
    }
    EXPECT_FALSE(fs.refuses_name(dir, longest));
    EXPECT_TRUE(fs.refuses_name(dir, too_long));

    const std::vector<NativePath> selection{"IMG_1.JPG", "IMG_2.JPG", "IMG_3.JPG", "IMG_4.JPG",
                                            "IMG_5.JPG"};
    const std::vector<std::string> targets{"n01.JPG", "n02.JPG", ".n03.JPG", "n04.JPG", longest};
    const RunDetails details = run_details(
        selection, facts, [&](std::size_t k) { return targets[k]; },
        [&](const NativePath& n) { return fs.refuses_name(dir, n); });
    const std::size_t first = GetParam().any_case ? 1 : 2;
    EXPECT_EQ(details.first_stop(), first);
    EXPECT_EQ(details.stopping(), first == 1 ? 3u : 2u);
    EXPECT_EQ(details.row(3).stop, Stop::FolderTaken);
    EXPECT_EQ(details.row(4).stop, Stop::None);

    // The run renames up to the first marked name and stops there.
    fs.list_files(dir, "*.JPG");
    auto renamer = fs.open_for_renaming(dir + "/");
    std::size_t stopped = selection.size();
    for (std::size_t k = 0; k < selection.size() && stopped == selection.size(); ++k)
        if (renamer->rename(selection[k], targets[k]) != 0) stopped = k;
    EXPECT_EQ(stopped, first);
    // The longest name is really taken, the longer one really refused.
    EXPECT_EQ(renamer->rename("IMG_5.JPG", longest), 0);
    EXPECT_NE(renamer->rename(longest, too_long), 0);
    renamer.reset();
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + longest));
}

INSTANTIATE_TEST_SUITE_P(Volumes, DetailsOnVolume,
                         ::testing::Values(VolumeCase{Volume::Plain, "plain", false, "x"},
                                           VolumeCase{Volume::Fat, "fat", true, "x"},
                                           VolumeCase{Volume::Exfat, "exfat", true, "写"},
                                           VolumeCase{Volume::Ntfs, "ntfs", false, "写"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only volume: said before the run, at its first name, where the
// run would fail.
TEST(DetailsOnVolume, AReadOnlyVolumeStopsAtTheFirstName) {
    if (const auto why = tmpfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    TmpfsMount tmpfs;
    ASSERT_TRUE(tmpfs.ok());
    const std::string dir = tmpfs.folder().path();
    write(dir + "/a.JPG", "a");
    PosixFileSystem fs;
    EXPECT_TRUE(fs.folder_facts(dir).writable);
    ASSERT_TRUE(tmpfs.remount_read_only());
    const FolderFacts facts = fs.folder_facts(dir);
    EXPECT_FALSE(facts.writable);
    const RunDetails details = run_details(
        {"a.JPG"}, facts, [](std::size_t) { return std::string("n1.JPG"); },
        [](const NativePath&) { return false; });
    EXPECT_EQ(details.row(0).stop, Stop::Unwritable);
    fs.list_files(dir, "*.JPG");
    EXPECT_NE(fs.open_for_renaming(dir + "/")->rename("a.JPG", "n1.JPG"), 0);
}

// A folder the user may not change, where permissions count: run as the
// folder's owner (nobody, when the tests run as root, whom they stop).
TEST(DetailsOnVolume, AFolderWithoutWritePermissionIsUnwritable) {
    TempFolder base;
    std::filesystem::permissions(base.path(), std::filesystem::perms(0755));
    for (const auto& [mode, writable] : {std::pair{0700, true},  // the user's own
                                         {0500, false},          // no write
                                         {0300, true},           // no read: names are given
                                         {0600, false}}) {       // no search
        const std::string dir = base / std::to_string(mode);
        std::filesystem::create_directory(dir);
        std::ofstream(dir + "/a.JPG") << "a";
        EXPECT_EXIT(
            {
                if (geteuid() == 0 && (chown(dir.c_str(), 65534, 65534) != 0 ||
                                       setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(3);
                chmod(dir.c_str(), static_cast<mode_t>(mode));
                _exit(PosixFileSystem().folder_facts(dir).writable == writable ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << std::oct << mode;
    }
}

}  // namespace
}  // namespace kronabel::testing
