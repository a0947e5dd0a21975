// Drives the real rename of the platform layer from the command line, for
// tests that must run it in a process of its own: killed at a chosen
// system call, run as another user, raced by another process.
//   rename_driver run JOURNALS FOLDER OLD NEW [OLD NEW ...]
//       renames each pair in turn, going on after a failure; prints
//       "OLD NEW ERROR" for each pair and "method M" at the end. JOURNALS
//       is the private folder of the journal, - for none, or state for
//       the user's state folder as the program finds it.
//   rename_driver shot JOURNALS FOLDER OLD NEW [OLD NEW ...]
//       renames the pairs as the files of one shot, the first a photo
//       and the others its companions; prints "shot ERROR" and the method
//   rename_driver recover JOURNALS
//       puts right what a killed run left, as the program does at start,
//       and prints "unproven FOLDER NAME..." (tab-separated) for each finding
//       it leaves
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix_folder_renamer.h"
#include "platform/rename_journal.h"

int main(int argc, char** argv) {
    using kronabel::PosixFolderRenamer;
    const auto journals = [](const char* given) {
        return std::strcmp(given, "state") == 0 ? kronabel::journal_folder() : std::string(given);
    };
    if (argc == 3 && std::strcmp(argv[1], "recover") == 0) {
        for (const auto& f : kronabel::recover_interrupted_renames(journals(argv[2]))) {
            std::printf("unproven\t%s", f.folder.c_str());
            for (const auto& name : f.names) std::printf("\t%s", name.c_str());
            std::printf("\n");
        }
        return 0;
    }
    const bool shot = std::strcmp(argv[1], "shot") == 0;
    if (argc < 4 || (std::strcmp(argv[1], "run") != 0 && !shot) || argc % 2 != 0) {
        std::fprintf(
            stderr,
            "usage: rename_driver run|shot JOURNALS FOLDER OLD NEW ... | recover JOURNALS\n");
        return 2;
    }
    PosixFolderRenamer::Options options;
    if (std::strcmp(argv[2], "-") != 0) options.journal_folder = journals(argv[2]);
    PosixFolderRenamer renamer(std::string(argv[3]) + "/", options);
    // The whole run planned first, as a run of the program is.
    std::vector<std::pair<kronabel::NativePath, kronabel::NativePath>> plan;
    for (int i = 4; i + 1 < argc; i += 2) plan.emplace_back(argv[i], argv[i + 1]);
    if (const int err = shot ? renamer.prepare(plan, {plan.size()}) : renamer.prepare(plan)) {
        std::printf("plan %d\n", err);
        return 0;
    }
    if (shot) std::printf("shot %d\n", renamer.rename_shot(plan));
    for (int i = 4; i + 1 < argc && !shot; i += 2)
        std::printf("%s %s %d\n", argv[i], argv[i + 1], renamer.rename(argv[i], argv[i + 1]));
    // Written through before the end is told, as the program does.
    renamer.make_durable();
    std::printf("method %d\n", static_cast<int>(renamer.method()));
    return 0;
}
