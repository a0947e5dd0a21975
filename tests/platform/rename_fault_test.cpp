// The no-replace rename under attack, on real file systems: another
// process racing for the new names, the program killed at every system
// call of the fallback paths, a file of another user where hard links are
// protected. Each case checks the names on disk and every file's content.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/posix_folder_renamer.h"
#include "platform/rename_journal.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

enum class Volume { Plain, Fat, Bindfs, Exfat, Ntfs, Ext4, Xfs, Btrfs, Vfat, KernelExfat };

LoopKind loop_kind(Volume v) {
    switch (v) {
        case Volume::Exfat:
            return LoopKind::Exfat;
        case Volume::Ntfs:
            return LoopKind::Ntfs;
        case Volume::Xfs:
            return LoopKind::Xfs;
        case Volume::Btrfs:
            return LoopKind::Btrfs;
        case Volume::Vfat:
            return LoopKind::Vfat;
        case Volume::KernelExfat:
            return LoopKind::KernelExfat;
        default:
            return LoopKind::Ext4;
    }
}

// Whether the volume's names ignore case (a.txt and A.TXT are one name).
bool ignores_case(Volume v) {
    return v == Volume::Fat || v == Volume::Exfat || v == Volume::Vfat || v == Volume::KernelExfat;
}

// A folder of the volume under test, mounted for the test's life.
struct Volumes {
    std::unique_ptr<TempFolder> plain;
    std::unique_ptr<FatMount> fat;
    std::unique_ptr<BindfsMount> bindfs;
    std::unique_ptr<LoopMount> loop;
    std::string folder;

    // Empty when it can be had; else why not.
    std::string open(Volume v) {
        if (v == Volume::Plain) {
            plain = std::make_unique<TempFolder>();
            folder = plain->path();
        } else if (v == Volume::Fat) {
            if (auto why = fat_unavailable(); !why.empty()) return why;
            fat = std::make_unique<FatMount>();
            if (!fat->ok()) return "fusefat did not mount";
            // Below the root, whose number of entries FAT12 limits.
            folder = fat->folder().path() + "/DCIM";
            mkdir(folder.c_str(), 0755);
        } else if (v == Volume::Bindfs) {
            if (auto why = bindfs_unavailable(); !why.empty()) return why;
            bindfs = std::make_unique<BindfsMount>();
            if (!bindfs->ok()) return "bindfs did not mount";
            folder = bindfs->folder().path();
        } else {
            if (auto why = loop_unavailable(loop_kind(v)); !why.empty()) return why;
            loop = std::make_unique<LoopMount>(loop_kind(v));
            if (!loop->ok()) return std::string(loop_kind_name(loop_kind(v))) + " did not mount";
            folder = loop->folder().path() + "/DCIM";
            mkdir(folder.c_str(), 0755);
        }
        return "";
    }
    // The card taken out and put back.
    bool remount() {
        if (loop) return loop->mount();
        if (bindfs) return bindfs->remount();
        if (fat) return fat->remount();
        return true;
    }
};

const char* volume_name(Volume v) {
    switch (v) {
        case Volume::Plain:
            return "Plain";
        case Volume::Fat:
            return "Fat";
        case Volume::Bindfs:
            return "Bindfs";
        default:
            return loop_kind_name(loop_kind(v));
    }
}

void PrintTo(Volume v, std::ostream* out) {
    *out << volume_name(v);
}

const auto kAllVolumes =
    ::testing::Values(Volume::Plain, Volume::Fat, Volume::Bindfs, Volume::Exfat, Volume::Ntfs,
                      Volume::Ext4, Volume::Xfs, Volume::Btrfs);

std::map<std::string, std::string> contents_of(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        out[e.path().filename().string()] = text.str();
    }
    return out;
}

std::string name(const char* prefix, int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%03d.TXT", prefix, i);
    return buffer;
}

void write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// --- A second process goes for the new names while the run renames. Three
// kinds: one that creates its file exclusively, one that deletes an empty
// file it finds there (our placeholder) and creates its own, one that
// opens an empty file it finds there and writes into it (`>` in a shell).
// The run never loses a file of its own, never replaces a file the other
// process made exclusively, and where a file system gives no atomic
// no-replace rename, the rate at which the other two still lose what they
// wrote is measured.

enum class Racer { Create, DeleteAndCreate, OpenAndWrite };

const char* racer_name(Racer r) {
    return r == Racer::Create            ? "Create"
           : r == Racer::DeleteAndCreate ? "DeleteAndCreate"
                                         : "OpenAndWrite";
}

void PrintTo(Racer r, std::ostream* out) {
    *out << racer_name(r);
}

bool empty_file(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

// One go of the racer at `target`; the file descriptor it wrote, or -1.
int race_once(Racer kind, const std::string& target) {
    if (kind == Racer::Create) return ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (!empty_file(target)) return -1;
    if (kind == Racer::DeleteAndCreate) {
        if (unlink(target.c_str()) != 0) return -1;
        return ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    }
    return ::open(target.c_str(), O_WRONLY | O_TRUNC);
}

class Race : public ::testing::TestWithParam<std::tuple<Volume, Racer>> {};

TEST_P(Race, NoFileOfTheRunIsLostAndNoneOfAnotherIsReplaced) {
    const auto [volume, kind] = GetParam();
    Volumes v;
    if (auto why = v.open(volume); !why.empty()) GTEST_SKIP() << why;
    const bool fuse = volume == Volume::Fat || volume == Volume::Exfat || volume == Volume::Ntfs;
    const int n = volume == Volume::Fat ? 100 : fuse ? 300 : 1000;
    std::vector<std::string> ours;
    for (int i = 0; i < n; ++i) {
        write(v.folder + "/" + name("s", i), "source " + std::to_string(i));
        ours.push_back("source " + std::to_string(i));
    }
    int made_pipe[2];
    ASSERT_EQ(pipe(made_pipe), 0);
    const pid_t racer = fork();
    if (racer == 0) {
        // For each new name: as soon as the run is done with the file before
        // (its old name is gone), go for it until the run has moved the old
        // file, so that the two meet at the run's steps for that file.
        bool took_before = true;  // the racer took the name before: the run failed there
        for (int i = 0; i < n; ++i) {
            const std::string target = v.folder + "/" + name("n", i);
            const std::string source = v.folder + "/" + name("s", i);
            const std::string before = v.folder + "/" + name("s", i - 1);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            // A short pause between looks: a FUSE file system serves one
            // request at a time, and the run must get its turn.
            const auto look = [] { usleep(20); };
            while (!took_before && exists(before) && std::chrono::steady_clock::now() < until)
                look();
            took_before = false;
            while (exists(source) && std::chrono::steady_clock::now() < until) {
                const int fd = race_once(kind, target);
                if (fd < 0) {
                    look();
                    continue;
                }
                const std::string content = "intruder " + std::to_string(i);
                (void)!::write(fd, content.data(), content.size());
                ::close(fd);
                (void)!::write(made_pipe[1], &i, sizeof i);
                took_before = true;
                break;
            }
        }
        _exit(0);
    }
    close(made_pipe[1]);
    PosixFolderRenamer::Method method{};
    {
        TempFolder journals;
        PosixFolderRenamer renamer(v.folder + "/",
                                   {journals.path(), std::nullopt, nullptr, nullptr});
        std::vector<std::pair<NativePath, NativePath>> plan;
        for (int i = 0; i < n; ++i) plan.emplace_back(name("s", i), name("n", i));
        renamer.prepare(plan);
        for (int i = 0; i < n; ++i) renamer.rename(name("s", i), name("n", i));
        method = renamer.method();
    }
    int status = 0;
    waitpid(racer, &status, 0);
    std::vector<std::string> theirs;
    int i = 0;
    while (read(made_pipe[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i))
        theirs.push_back("intruder " + std::to_string(i));
    close(made_pipe[0]);
    const auto after = contents_of(v.folder);
    const auto missing = [&](const std::vector<std::string>& contents) {
        int count = 0;
        for (const auto& content : contents)
            count += std::none_of(after.begin(), after.end(),
                                  [&](const auto& entry) { return entry.second == content; });
        return count;
    };
    const int lost = missing(ours), replaced = missing(theirs);
    if (lost) {
        // What stands in the folder beside the expected names, to tell the
        // file system's doing from the run's.
        for (const auto& [entry, content] : after)
            if (content.rfind("source ", 0) != 0 && content.rfind("intruder ", 0) != 0)
                std::printf("  %s holds %zu bytes: %s\n", entry.c_str(), content.size(),
                            content.substr(0, 40).c_str());
        for (const auto& content : ours)
            if (std::none_of(after.begin(), after.end(),
                             [&](const auto& entry) { return entry.second == content; }))
                std::printf("  missing: %s\n", content.c_str());
    }
    std::printf(
        "%s, %s racer, method %d: %d renames raced, %zu files of the other process, "
        "%d of ours lost, %d of theirs replaced\n",
        volume_name(volume), racer_name(kind), static_cast<int>(method), n, theirs.size(), lost,
        replaced);
    // A placeholder is a visible empty file for a moment: another program
    // can open it and write into it, or delete it and make its own, right
    // before the rename replaces it, and one that goes by a size it saw a
    // moment before can delete or empty the run's own file in its place.
    // No file system call closes that window where there is no atomic
    // no-replace rename; everywhere else, and against a program that
    // creates its files exclusively, nothing is lost or replaced.
    if (kind == Racer::Create || method != PosixFolderRenamer::Method::Placeholder) {
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(replaced, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, Race,
                         ::testing::Combine(kAllVolumes,
                                            ::testing::Values(Racer::Create, Racer::DeleteAndCreate,
                                                              Racer::OpenAndWrite)),
                         [](const auto& info) {
                             return std::string(volume_name(std::get<0>(info.param))) +
                                    racer_name(std::get<1>(info.param));
                         });

// --- The program killed at each system call of a run: afterwards every
// file is under its old name, its new name, or a name the next start puts
// right; after that start, under its old or new name only (or a visible
// free name where both were taken), and nothing of ours is left, or what
// is left is named in what the start tells the user. Each kill point in
// three columns: the next start with the card as it was; the card taken
// out and put back first (a FUSE file system numbers its files afresh);
// and a reboot too (the runtime folder emptied, the state folder kept).
// Without a remount, the next start is itself killed at each of its calls
// too, and the start after it puts everything right.

enum class Column { NoRemount, Remount, Reboot };

const char* column_name(Column c) {
    return c == Column::NoRemount ? "NoRemount" : c == Column::Remount ? "Remount" : "Reboot";
}

struct Killed {
    int points = 0, double_points = 0, lost = 0, left_over = 0, told = 0;
};

// The driver's path as the shell reads it, whatever folder the build is in.
const std::string kShellDriver = "'" RENAME_DRIVER "'";

int run_driver(const std::string& prefix, const std::string& args,
               const std::string& out = "/dev/null") {
    return std::system((prefix + kShellDriver + args + " >" + out + " 2>/dev/null").c_str());
}

std::string kill_at(const char* call, int when) {
    return std::string("strace -f -qq -o /dev/null -e trace=") + call + " -e inject=" + call +
           ":signal=KILL:when=" + std::to_string(when) + " ";
}

bool was_killed(int status) {
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

const char* const kCalls[] = {"openat",   "renameat", "renameat2", "linkat",
                              "unlinkat", "write",    "ftruncate", "fdatasync",
                              "fsync",    "mknodat",  "utimensat", "syncfs"};

constexpr time_t kTaken = 1577872800;  // 2020-01-01 10:00:00 UTC, an even second

class KillAtEverySystemCall : public ::testing::TestWithParam<std::tuple<Volume, Column>> {};

TEST_P(KillAtEverySystemCall, LosesAndHidesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own start-up makes hundreds of the calls counted here
    // before the driver's first rename; the plain build tries every point.
    GTEST_SKIP() << "run in the build without sanitizers";
#endif
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    const auto [volume, column] = GetParam();
    Volumes v;
    if (auto why = v.open(volume); !why.empty()) GTEST_SKIP() << why;
    // The user's folders: the journals go in the state folder, found as
    // the program finds it.
    TempFolder user;
    const std::string state = user / "state", runtime = user / "run";
    const std::string journals = state + "/kronabel";
    const std::string env =
        "XDG_STATE_HOME=" + state + " XDG_RUNTIME_DIR=" + runtime + " HOME=" + user.path() + " ";
    const std::string told_out = user / "told";
    // A case-only change, two plain renames (one of an empty file), one
    // onto a taken name; where names keep their case, a case-only change
    // onto another file of that name too.
    std::vector<std::pair<std::string, std::string>> pairs{
        {"a.txt", "A.TXT"}, {"b.txt", "N02.TXT"}, {"e.txt", "N03.TXT"}, {"d.txt", "TAKEN.TXT"}};
    std::map<std::string, std::string> others{{"TAKEN.TXT", "taken"}};
    if (!ignores_case(volume)) {
        pairs.emplace_back("c.txt", "C.TXT");
        others["C.TXT"] = "another C";
    }
    const auto content_of = [](const std::string& from) {
        return from == "e.txt" ? std::string() : "content of " + from;
    };
    // Each try renames in a fresh folder of the card: a case-insensitive
    // FUSE file system keeps the kernel's look-ups of a name in another case
    // for a while after the name is gone (one inode under two spellings),
    // and a file made again under it can go nowhere.
    std::string folder;
    int tries = 0;
    std::string names;
    std::map<std::string, std::set<std::string>> allowed;  // content: names it may have
    for (const auto& [from, to] : pairs) {
        names += " " + from + " " + to;
        allowed[content_of(from)] = {from, to};
        for (int n = 1; n < 10; ++n)
            allowed[content_of(from)].insert(from.substr(0, 1) + " (" + std::to_string(n) +
                                             ").txt");
    }
    for (const auto& [other, content] : others) allowed[content] = {other};
    const auto args = [&] { return " run state " + folder + names; };
    const auto reset = [&] {
        if (!folder.empty()) {
            for (const auto& [entry, content] : contents_of(folder))
                std::filesystem::remove(folder + "/" + entry);
            std::filesystem::remove(folder);
        }
        folder = v.folder + "/r" + std::to_string(++tries);
        std::filesystem::create_directory(folder);
        std::map<std::string, std::string> wanted = others;
        for (const auto& [from, to] : pairs) wanted[from] = content_of(from);
        // Taken long before the run, as a card's photos are: a file system
        // that gives a renamed file the time of the rename shows it then.
        const timespec taken[2] = {{kTaken, 0}, {kTaken, 0}};
        for (const auto& [name, content] : wanted) {
            write(folder + "/" + name, content);
            utimensat(AT_FDCWD, (folder + "/" + name).c_str(), taken, 0);
        }
        ASSERT_EQ(contents_of(folder), wanted) << "the files of the run could not be made";
        std::filesystem::remove_all(state);
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directories(runtime);
    };
    // The names the last start told the user of (they stay as found).
    const auto told_names = [&] {
        std::set<std::string> names;
        std::ifstream in(told_out);
        std::string word;
        while (std::getline(in, word, '\t'))
            for (std::stringstream lines(word); std::getline(lines, word);)
                if (word != "unproven" && word.find('/') == std::string::npos) names.insert(word);
        return names;
    };
    // Every content kept; `strict`: once, under an allowed name, and nothing
    // else but empty files the start told of (before the next start a link
    // may still show a file twice, and a placeholder may stand beside it).
    const auto check = [&](bool strict, const std::set<std::string>& told) {
        std::map<std::string, int> seen;
        int extra = 0;
        bool told_empty = false;  // an empty file left for the user to tell
        for (const auto& [entry, content] : contents_of(folder)) {
            if (strict && told.count(entry) && content.empty()) {
                told_empty = true;
                continue;
            }
            if (allowed.count(content) == 0) {
                ++extra;  // a stray file of ours
                continue;
            }
            ++seen[content];
            if (strict && allowed[content].count(entry) == 0) ++extra;
        }
        int lost = 0;
        for (const auto& [content, names] : allowed) {
            // The empty file itself may be among those told of.
            const int at_least = content.empty() && told_empty ? 0 : 1;
            lost += strict ? seen[content] < at_least || seen[content] > 1 : seen[content] == 0;
        }
        return std::pair{lost, extra};
    };
    const auto journals_left = [&] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(journals, ec))
            n += e.path().filename().string().rfind("journal-", 0) == 0;
        return n;
    };
    const auto between = [&] {
        if (column == Column::NoRemount) return;
        ASSERT_TRUE(v.remount()) << "the card did not come back";
        if (column == Column::Reboot) {
            std::filesystem::remove_all(runtime);
            std::filesystem::create_directories(runtime);
        }
    };
    const bool fallback = volume == Volume::Fat || volume == Volume::Bindfs ||
                          volume == Volume::Vfat || volume == Volume::KernelExfat ||
                          volume == Volume::Exfat || volume == Volume::Ntfs;
    Killed k;
    const auto judge = [&](const std::string& where, int lost_now) {
        const auto told = told_names();
        const auto [lost_after, extra] = check(true, told);
        k.lost += lost_now + lost_after;
        k.left_over += extra;
        k.told += !told.empty();
        if (lost_now || lost_after || extra || (journals_left() && told.empty())) {
            std::string found;
            for (const auto& [entry, content] : contents_of(folder))
                found += " [" + entry + "] " + std::to_string(content.size()) + " bytes;";
            ADD_FAILURE() << "killed at " << where << ": " << lost_now << " lost, then "
                          << lost_after << " lost, " << extra << " left over and "
                          << journals_left() << " journals kept; in the folder:" << found;
        }
    };
    for (const char* call : kCalls) {
        for (int when = 1; when < 400; ++when) {
            reset();
            const bool killed = was_killed(run_driver(env + kill_at(call, when), args()));
            const int lost_now = check(false, {}).first;
            const bool to_recover = journals_left() > 0;
            between();
            run_driver(env, " recover state", told_out);
            judge(std::string(call) + " #" + std::to_string(when), lost_now);
            if (!killed) break;
            ++k.points;
            // The next start killed too, at each of its own calls, where it
            // has something to put right.
            if (!fallback || !to_recover || column != Column::NoRemount) continue;
            for (const char* again : kCalls) {
                for (int when2 = 1; when2 < 100; ++when2) {
                    reset();
                    run_driver(env + kill_at(call, when), args());
                    int lost_between = check(false, {}).first;
                    const bool killed2 =
                        was_killed(run_driver(env + kill_at(again, when2), " recover state"));
                    lost_between += check(false, {}).first;
                    run_driver(env, " recover state", told_out);
                    judge(std::string(call) + " #" + std::to_string(when) + " and recovery at " +
                              again + " #" + std::to_string(when2),
                          lost_between);
                    if (!killed2) break;
                    ++k.double_points;
                }
            }
        }
    }
    std::printf(
        "%s, %s: %d kill points, %d with the next start killed too, %d files lost, %d left "
        "over after the next start, %d with what could not be proven told\n",
        volume_name(volume), column_name(column), k.points, k.double_points, k.lost, k.left_over,
        k.told);
    EXPECT_GT(k.points, 0);
}

// Another card in the card's place is tested apart.
INSTANTIATE_TEST_SUITE_P(
    Volumes, KillAtEverySystemCall,
    ::testing::Values(
        std::tuple{Volume::Fat, Column::NoRemount}, std::tuple{Volume::Fat, Column::Remount},
        std::tuple{Volume::Fat, Column::Reboot}, std::tuple{Volume::Bindfs, Column::NoRemount},
        std::tuple{Volume::Bindfs, Column::Remount}, std::tuple{Volume::Bindfs, Column::Reboot},
        std::tuple{Volume::Exfat, Column::NoRemount}, std::tuple{Volume::Exfat, Column::Remount},
        std::tuple{Volume::Exfat, Column::Reboot}, std::tuple{Volume::Ntfs, Column::NoRemount},
        std::tuple{Volume::Ntfs, Column::Remount}, std::tuple{Volume::Ntfs, Column::Reboot},
        std::tuple{Volume::Vfat, Column::NoRemount}, std::tuple{Volume::Vfat, Column::Remount},
        std::tuple{Volume::Vfat, Column::Reboot},
        std::tuple{Volume::KernelExfat, Column::NoRemount},
        std::tuple{Volume::KernelExfat, Column::Remount},
        std::tuple{Volume::KernelExfat, Column::Reboot},
        std::tuple{Volume::Ext4, Column::NoRemount}, std::tuple{Volume::Xfs, Column::NoRemount},
        std::tuple{Volume::Btrfs, Column::NoRemount}),
    [](const auto& info) {
        return std::string(volume_name(std::get<0>(info.param))) +
               column_name(std::get<1>(info.param));
    });

// --- A shot of three files (a photo, its RAW file and its whole-name
// sidecar) killed at each system call: after the next start, each file
// once, and the three all under their old names or all under their new
// ones, with the card as it was and taken out and put back between.
class KillDuringAShot : public ::testing::TestWithParam<std::tuple<Volume, Column>> {};

TEST_P(KillDuringAShot, LeavesTheShotWholeUnderItsOldOrItsNewNames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "run in the build without sanitizers";
#endif
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    const auto [volume, column] = GetParam();
    Volumes v;
    if (auto why = v.open(volume); !why.empty()) GTEST_SKIP() << why;
    TempFolder user;
    const std::string state = user / "state";
    const std::string env = "XDG_STATE_HOME=" + state + " XDG_RUNTIME_DIR=" + (user / "run") +
                            " HOME=" + user.path() + " ";
    const std::vector<std::pair<std::string, std::string>> shot{
        {"IMG_0001.JPG", "photo001.JPG"},
        {"IMG_0001.CR2", "photo001.CR2"},
        {"IMG_0001.JPG.xmp", "photo001.JPG.xmp"}};
    std::map<std::string, std::string> before, after;
    std::string names;
    for (const auto& [from, to] : shot) {
        before[from] = "content of " + from;
        after[to] = "content of " + from;
        names += " " + from + " " + to;
    }
    std::string folder;
    int tries = 0, points = 0, whole_before = 0, whole_after = 0;
    for (const char* call : kCalls) {
        for (int when = 1; when < 400; ++when) {
            // A fresh folder each time, as above.
            folder = v.folder + "/s" + std::to_string(++tries);
            std::filesystem::create_directory(folder);
            for (const auto& [name, content] : before) write(folder + "/" + name, content);
            std::filesystem::remove_all(state);
            const bool killed =
                was_killed(run_driver(env + kill_at(call, when), " shot state " + folder + names));
            if (column != Column::NoRemount) {
                ASSERT_TRUE(v.remount()) << "the card did not come back";
            }
            run_driver(env, " recover state", user / "told");
            // An empty file the kill caught before its mark was set stays,
            // told of, as above.
            std::set<std::string> told;
            std::ifstream in(user / "told");
            for (std::string word; std::getline(in, word, '\t');)
                for (std::stringstream lines(word); std::getline(lines, word);) told.insert(word);
            auto found = contents_of(folder);
            // Nothing else is told: what was put right is not the user's
            // to look at.
            for (const auto& name : told)
                if (name != "unproven" && name.find('/') == std::string::npos &&
                    !(found.count(name) && found[name].empty()))
                    ADD_FAILURE() << "killed at " << call << " #" << when << ", told of " << name;
            std::erase_if(found,
                          [&](const auto& e) { return e.second.empty() && told.count(e.first); });
            whole_before += found == before;
            whole_after += found == after;
            if (found != before && found != after) {
                std::string seen;
                for (const auto& [entry, content] : found)
                    seen += " [" + entry + "] " + content + ";";
                ADD_FAILURE() << "killed at " << call << " #" << when << ", in the folder:" << seen;
            }
            if (!killed) break;
            ++points;
        }
    }
    std::printf(
        "%s, %s: %d kill points; the shot whole under its old names %d times, under its "
        "new names %d times\n",
        volume_name(volume), column_name(column), points, whole_before, whole_after);
    EXPECT_GT(points, 0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, KillDuringAShot,
                         ::testing::Values(std::tuple{Volume::Exfat, Column::NoRemount},
                                           std::tuple{Volume::Exfat, Column::Remount},
                                           std::tuple{Volume::Ext4, Column::NoRemount},
                                           std::tuple{Volume::Ext4, Column::Remount}),
                         [](const auto& info) {
                             return std::string(volume_name(std::get<0>(info.param))) +
                                    column_name(std::get<1>(info.param));
                         });

// --- A step of a fallback that fails leaves nothing of ours behind: the
// placeholder is taken away when the rename over it fails, the second
// link when the old name cannot be unlinked, and no journal is kept.
struct FailedStep {
    Volume volume;
    const char* call;   // the call made to fail, the first time it is made
    int expected;       // the run-time error number the rename reports
    bool plan = false;  // the plan is refused: no rename is tried
};

void PrintTo(const FailedStep& f, std::ostream* out) {
    *out << volume_name(f.volume) << ", " << f.call << " fails";
}

class AFailedStep : public ::testing::TestWithParam<FailedStep> {};

TEST_P(AFailedStep, LeavesNothingOfOursBehind) {
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    Volumes v;
    if (auto why = v.open(GetParam().volume); !why.empty()) GTEST_SKIP() << why;
    TempFolder journals;
    write(v.folder + "/a.txt", "photo");
    const std::string out = journals.path() + "-out";
    // LeakSanitizer cannot run under strace, and would end the driver
    // before its output is written.
    std::system((std::string("ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=") +
                 GetParam().call + " -e inject=" + GetParam().call + ":error=EIO:when=1 " +
                 kShellDriver + " run " + journals.path() + " " + v.folder + " a.txt N01.TXT > " +
                 out + " 2>&1")
                    .c_str());
    std::ifstream said(out);
    std::string line;
    std::getline(said, line);
    std::filesystem::remove(out);
    EXPECT_EQ(line,
              (GetParam().plan ? "plan " : "a.txt N01.TXT ") + std::to_string(GetParam().expected));
    EXPECT_EQ(contents_of(v.folder), (std::map<std::string, std::string>{{"a.txt", "photo"}}));
    EXPECT_TRUE(std::filesystem::is_empty(journals.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, AFailedStep,
                         ::testing::Values(FailedStep{Volume::Fat, "renameat", 57},
                                           FailedStep{Volume::Exfat, "renameat", 57},
                                           FailedStep{Volume::Bindfs, "unlinkat", 57},
                                           FailedStep{Volume::Ntfs, "unlinkat", 57},
                                           // The placeholder's mark cannot be set.
                                           FailedStep{Volume::Exfat, "utimensat", 57},
                                           // The plan cannot be made durable.
                                           FailedStep{Volume::Exfat, "fdatasync", 57, true}),
                         [](const auto& info) {
                             return std::string(volume_name(info.param.volume)) + "_" +
                                    info.param.call;
                         });

// --- The order of what reaches the disk, in a trace of the real calls: the
// run's plan is made durable once, before the first rename of the run, and
// the folder's volume is synced after the last one (before the end is
// told). Where a rename without replacing is one step, there is no plan.
class FlushOrder : public ::testing::TestWithParam<Volume> {};

TEST_P(FlushOrder, PlanFlushedOnceBeforeTheFirstRenameAndTheVolumeSyncedAfterTheLast) {
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    Volumes v;
    if (auto why = v.open(GetParam()); !why.empty()) GTEST_SKIP() << why;
    TempFolder journals;
    for (const auto* n : {"a.txt", "b.txt", "c.txt"}) write(v.folder + "/" + n, n);
    const std::string trace = journals.path() + "-trace";
    std::system(("ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o " + trace +
                 " -e trace=fdatasync,fsync,syncfs,renameat,renameat2,linkat,mknodat " +
                 kShellDriver + " run " + journals.path() + " " + v.folder +
                 " a.txt N01.TXT b.txt N02.TXT c.txt N03.TXT >" + trace + "-out 2>&1")
                    .c_str());
    std::ifstream in(trace);
    std::vector<std::string> calls;
    std::string said = (std::stringstream() << std::ifstream(trace + "-out").rdbuf()).str();
    std::filesystem::remove(trace + "-out");
    for (std::string line; std::getline(in, line);) {
        said += line + "\n";
        // "PID  call(arguments) = result", the PID padded with spaces.
        const auto name = line.find_first_not_of(' ', line.find(' '));
        const auto paren = line.find('(', name);
        if (name != std::string::npos && paren != std::string::npos)
            calls.push_back(line.substr(name, paren - name));
    }
    std::filesystem::remove(trace);
    const auto first = [&](std::initializer_list<const char*> names) {
        for (std::size_t i = 0; i < calls.size(); ++i)
            for (const auto* n : names)
                if (calls[i] == n) return static_cast<long>(i);
        return -1L;
    };
    const auto last = [&](std::initializer_list<const char*> names) {
        for (std::size_t i = calls.size(); i-- > 0;)
            for (const auto* n : names)
                if (calls[i] == n) return static_cast<long>(i);
        return -1L;
    };
    const long flush = first({"fdatasync"});
    const long first_step = first({"renameat", "renameat2", "linkat", "mknodat"});
    const long last_step = last({"renameat", "renameat2", "linkat", "mknodat"});
    const long sync = last({"syncfs"});
    ASSERT_GE(first_step, 0) << said;
    EXPECT_GT(sync, last_step);
    const bool one_step = GetParam() == Volume::Ext4 || GetParam() == Volume::Plain;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fdatasync"), one_step ? 0 : 1);
    if (!one_step) {
        EXPECT_GE(flush, 0);
        EXPECT_LT(flush, first_step);
    }
    EXPECT_EQ(contents_of(v.folder),
              (std::map<std::string, std::string>{
                  {"N01.TXT", "a.txt"}, {"N02.TXT", "b.txt"}, {"N03.TXT", "c.txt"}}));
}

INSTANTIATE_TEST_SUITE_P(Volumes, FlushOrder,
                         ::testing::Values(Volume::Fat, Volume::Bindfs, Volume::Exfat, Volume::Ntfs,
                                           Volume::Ext4),
                         [](const auto& info) { return std::string(volume_name(info.param)); });

// --- Another card in the reader at the same mount point, between a kill
// and the next start: its folder of the same path and its empty file under
// the new name are left alone, the plan is kept and what was found told;
// the run's own card, back in its place, is put right then.
TEST(AnotherCard, AtTheSamePlaceIsLeftAloneAndTheRunsOwnPutRightOnItsReturn) {
    if (!have_program("strace")) GTEST_SKIP() << "no strace";
    if (auto why = loop_unavailable(LoopKind::Exfat); !why.empty()) GTEST_SKIP() << why;
    LoopMount card(LoopKind::Exfat), other(LoopKind::Exfat);
    ASSERT_TRUE(card.ok() && other.ok());
    TempFolder journals;
    const std::string folder = card.folder() / "DCIM";
    std::filesystem::create_directory(folder);
    write(folder + "/a.txt", "photo");
    // Killed at the rename over its placeholder: the placeholder stands.
    run_driver(kill_at("renameat", 1), " run " + journals.path() + " " + folder + " a.txt N01.TXT");
    ASSERT_EQ(contents_of(folder),
              (std::map<std::string, std::string>{{"N01.TXT", ""}, {"a.txt", "photo"}}));
    struct stat photo {
    }, placeholder{};
    ASSERT_EQ(lstat((folder + "/a.txt").c_str(), &photo), 0);
    ASSERT_EQ(lstat((folder + "/N01.TXT").c_str(), &placeholder), 0);
    card.unmount();
    other.unmount();
    // mkfs.exfat makes the serial from the clock, so two cards made in one
    // moment can share it, as two real cards never do: the other card gets
    // one of its own.
    ASSERT_EQ(
        std::system(("tune.exfat -I 0x0badcafe " + other.device() + " >/dev/null 2>&1").c_str()),
        0);
    ASSERT_TRUE(other.mount(card.folder().path()));
    // A copy of what the card held, times and all, on a card of its own.
    std::filesystem::create_directory(folder);
    write(folder + "/a.txt", "photo");
    write(folder + "/N01.TXT", "");
    for (const auto& [name, st] : {std::pair{"/a.txt", photo}, {"/N01.TXT", placeholder}}) {
        const timespec times[2] = {st.st_mtim, st.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, (folder + name).c_str(), times, 0), 0);
    }
    const std::string told = journals.path() + "-told";
    run_driver("", " recover " + journals.path(), told);
    const std::string said = (std::stringstream() << std::ifstream(told).rdbuf()).str();
    EXPECT_EQ(said.rfind("unproven\t" + card.folder().path() + "/DCIM/", 0), 0u) << said;
    EXPECT_EQ(contents_of(folder),
              (std::map<std::string, std::string>{{"N01.TXT", ""}, {"a.txt", "photo"}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(journals.path()),
                            std::filesystem::directory_iterator()),
              1);
    other.unmount();
    ASSERT_TRUE(card.mount());
    run_driver("", " recover " + journals.path(), told);
    std::filesystem::remove(told);
    EXPECT_EQ(contents_of(folder), (std::map<std::string, std::string>{{"a.txt", "photo"}}));
    EXPECT_TRUE(std::filesystem::is_empty(journals.path()));
}

// --- Where hard links are protected, a file of another user cannot be
// linked: that is the file, not the file system, and the run goes on
// linking the others.
TEST(ProtectedHardLinks, AFileOfAnotherUserDoesNotSwitchLinksOff) {
    if (auto why = bindfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!have_program("runuser")) GTEST_SKIP() << "no runuser";
    std::ifstream setting("/proc/sys/fs/protected_hardlinks");
    int protected_links = 0;
    setting >> protected_links;
    if (protected_links != 1) GTEST_SKIP() << "hard links are not protected here";
    BindfsMount mount;
    ASSERT_TRUE(mount.ok());
    const std::string folder = mount.folder().path();
    TempFolder runtime;
    chmod(runtime.path().c_str(), 0777);
    // The folder and most files are nobody's; one file is root's.
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    for (const auto* n : {"a.txt", "b.txt", "c.txt"}) {
        write(folder + "/" + n, std::string("content of ") + n);
        if (std::string(n) != "b.txt") {
            ASSERT_EQ(chown((folder + "/" + n).c_str(), 65534, 65534), 0);
        }
    }
    const std::string out = runtime / "out";
    // A copy of the driver the other user can run, wherever the build is.
    const std::string driver = runtime / "rename_driver";
    std::filesystem::copy_file(RENAME_DRIVER, driver);
    chmod(driver.c_str(), 0755);
    std::system(("runuser -u nobody -- " + driver + " run - " + folder +
                 " a.txt n01.TXT b.txt n02.TXT c.txt n03.TXT > " + out + " 2>&1")
                    .c_str());
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    EXPECT_EQ(text.str(), "a.txt n01.TXT 0\nb.txt n02.TXT 0\nc.txt n03.TXT 0\nmethod " +
                              std::to_string(static_cast<int>(PosixFolderRenamer::Method::Link)) +
                              "\n");
    EXPECT_EQ(contents_of(folder),
              (std::map<std::string, std::string>{{"n01.TXT", "content of a.txt"},
                                                  {"n02.TXT", "content of b.txt"},
                                                  {"n03.TXT", "content of c.txt"}}));
}

}  // namespace
}  // namespace kronabel::testing
