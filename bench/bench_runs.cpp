// Whole numeric and alphabetic runs through the window model, on ext4 in
// an image on a loop device against a bare renameat2 loop over the same
// number of files, and on exFAT through exfat-fuse (a camera's card, where
// a rename without replacing takes a placeholder) against a bare loop of
// fstatat, mknodat and renameat. The exFAT files are made once per run of
// this benchmark, at a count that fits its time (making files there costs
// more the more there are): each round of the run renames them, each round
// of the loop renames them back.
#include <sys/stat.h>

#include <algorithm>

#include "bench_util.h"
#include "bench_volume.h"
#include "core/natural_order.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "platform/rename_journal.h"
#include "run_session.h"

using namespace kronabel;
using namespace kronabel::bench;

namespace {

// The run against the bare renameat2 loop to the same new names, and
// where `with_identity` is given one more time against that loop with
// each file's identity asked first.
void bench_run(const char* name, const char* with_identity, const std::string& folder, int count,
               bool letters) {
    RunSession<PosixFileSystem, PosixDrives> session;
    const auto prepare = [&] {
        fill_images_at(folder, count);
        session.prepare({"/", "/"}, folder, letters);
    };
    compare(
        name, 5, [&] { fill_images_at(folder, count); },
        [&] { bare_renames_at(folder, count, letters); }, prepare, [&] { session.start(); }, 1.05);
    if (with_identity)
        compare(
            with_identity, 5, [&] { fill_images_at(folder, count); },
            [&] { identity_renames_at(folder, count, letters); }, prepare,
            [&] { session.start(); });
    // The last round was the run's: its names are the baseline's.
    std::vector<std::string> given, expected;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        given.push_back(e.path().filename().string());
    for (int i = 0; i < count; ++i) expected.push_back(run_name(i, letters));
    std::sort(given.begin(), given.end());
    std::sort(expected.begin(), expected.end());
    if (given != expected)
        std::fprintf(stderr, "%s: the run gave other names than its loop\n", name);
}

// The names of the folder in natural order.
std::vector<std::string> sorted_names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    closedir(dir);
    natural_sort(names);
    return names;
}

// The files under `from`, in order, to the names of `to`, as a renamer
// that holds each new name with a placeholder of its own does at the
// least: the file's identity, the placeholder, the rename over it.
void placeholder_renames(const std::string& folder, const std::vector<std::string>& from,
                         const std::vector<std::string>& to) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (std::size_t i = 0; i < from.size(); ++i) {
        struct stat st {};
        fstatat(fd, from[i].c_str(), &st, 0);
        mknodat(fd, to[i].c_str(), S_IFREG | 0600, 0);
        renameat(fd, from[i].c_str(), fd, to[i].c_str());
    }
    close(fd);
}

// The same loop as a renamer that a kill must not leave unsure does it at
// the least: its plan written down before the first rename (each file's
// old and new name with its identity, one line a file, in a file of
// `journal`), its data and its entry synced; the renames synced before the
// plan is taken away.
void journaled_placeholder_renames(const std::string& folder, const std::string& journal,
                                   const std::vector<std::string>& from,
                                   const std::vector<std::string>& to) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    std::string plan;
    for (std::size_t i = 0; i < from.size(); ++i) {
        struct stat st {};
        fstatat(fd, from[i].c_str(), &st, AT_SYMLINK_NOFOLLOW);
        plan += from[i] + '\t' + to[i] + '\t' + std::to_string(st.st_size) + '\t' +
                std::to_string(st.st_mtim.tv_sec) + '\t' + std::to_string(st.st_mtim.tv_nsec) +
                '\t' + std::to_string(st.st_ino) + '\n';
    }
    const std::string path = journal + "/plan";
    const int plan_fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (write(plan_fd, plan.data(), plan.size()) != static_cast<ssize_t>(plan.size()))
        std::fprintf(stderr, "the plan was not written\n");
    fdatasync(plan_fd);
    close(plan_fd);
    const int journal_fd = open(journal.c_str(), O_RDONLY | O_DIRECTORY);
    fsync(journal_fd);
    close(journal_fd);
    placeholder_renames(folder, from, to);
    fsync(fd);
    close(fd);
    unlink(path.c_str());
}

// On exFAT, the run (its plan journaled in `journal`, as the program does)
// against both loops: each round of the run renames the files to the
// run's names, each round of a loop renames them back. One run before the
// first round gives the folder the run's names.
void bench_exfat_run(const std::string& folder, const std::string& journal, int count) {
    fill_images_at(folder, count);
    std::vector<std::string> images;
    for (int i = 0; i < count; ++i) images.push_back(numbered("IMG_", i, ".JPG"));
    RunSession<PosixFileSystem, PosixDrives> session(journal);
    session.prepare({"/", "/"}, folder, false);
    session.start();
    std::vector<std::string> renamed;
    const auto prepare_loop = [&] { renamed = sorted_names(folder); };
    const auto prepare_run = [&] { session.prepare({"/", "/"}, folder, false); };
    const std::string counted = "numeric_run_exfat_" + std::to_string(count);
    compare((counted + "_vs_fstatat_mknodat_renameat").c_str(), 5, prepare_loop,
            [&] { placeholder_renames(folder, renamed, images); }, prepare_run,
            [&] { session.start(); }, 1.10);
    compare((counted + "_vs_journaled_fstatat_mknodat_renameat").c_str(), 5, prepare_loop,
            [&] { journaled_placeholder_renames(folder, journal, renamed, images); }, prepare_run,
            [&] { session.start(); });
    if (sorted_names(folder).front().rfind("photo", 0) != 0)
        std::fprintf(stderr, "the exFAT run renamed nothing\n");
    if (RenameJournal::files_in(journal).size() != 0)
        std::fprintf(stderr, "the exFAT run left its journal\n");
}

}  // namespace

int main() {
    {
        // The figures of the run against the loop on the folder the
        // system gives for temporary files.
        Folder folder;
        bench_run("numeric_run_vs_renameat2", nullptr, folder.path(), 32767, false);
        bench_run("alphabetic_run_vs_renameat2", nullptr, folder.path(), 17500, true);
    }
    if (const Volume ext4("ext4", 40000); ext4.ok()) {
        const std::string folder = ext4.path() + "/files";
        mkdir(folder.c_str(), 0700);
        bench_run("numeric_run_ext4_vs_renameat2", "numeric_run_ext4_vs_fstatat_renameat2", folder,
                  32767, false);
        bench_run("alphabetic_run_ext4_vs_renameat2", "alphabetic_run_ext4_vs_fstatat_renameat2",
                  folder, 17500, true);
    } else {
        std::fprintf(stderr, "no ext4 volume (needs root and mkfs.ext4): left out\n");
    }
    // The journal on a disk of its own, as a home folder is.
    const Volume exfat("exfat", 4096), home("ext4", 100);
    if (exfat.ok() && home.ok()) {
        const std::string folder = exfat.path() + "/files", journal = home.path() + "/kronabel";
        mkdir(folder.c_str(), 0700);
        mkdir(journal.c_str(), 0700);
        bench_exfat_run(folder, journal, 4096);
    } else {
        std::fprintf(stderr, "no exFAT volume (needs root, mkfs.exfat, exfat-fuse): left out\n");
    }
}
