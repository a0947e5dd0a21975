// Drives the real rename of the platform layer from the command line, for
// tests that must run it in a process of its own: killed at a chosen
// system call, run as another user, raced by another process.
//   rename_driver run JOURNALS FOLDER OLD NEW [OLD NEW ...]
//       renames each pair in turn, going on after a failure; prints
//       "OLD NEW ERROR" for each pair and "method M" at the end. JOURNALS
//       is the private folder of the journal, or - for none.
//   rename_driver recover JOURNALS
//       puts right what a killed run left, as the program does at start
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/posix_folder_renamer.h"
#include "platform/rename_journal.h"

int main(int argc, char** argv) {
    using kronabel::PosixFolderRenamer;
    if (argc == 3 && std::strcmp(argv[1], "recover") == 0) {
        kronabel::recover_interrupted_renames(argv[2]);
        return 0;
    }
    if (argc < 4 || std::strcmp(argv[1], "run") != 0 || argc % 2 != 0) {
        std::fprintf(stderr,
                     "usage: rename_driver run JOURNALS FOLDER OLD NEW ... | recover JOURNALS\n");
        return 2;
    }
    PosixFolderRenamer::Options options;
    if (std::strcmp(argv[2], "-") != 0) options.journal_folder = argv[2];
    PosixFolderRenamer renamer(std::string(argv[3]) + "/", options);
    for (int i = 4; i + 1 < argc; i += 2)
        std::printf("%s %s %d\n", argv[i], argv[i + 1], renamer.rename(argv[i], argv[i + 1]));
    std::printf("method %d\n", static_cast<int>(renamer.method()));
    return 0;
}
