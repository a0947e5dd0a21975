// Every way a run can meet a file system that refuses or changes under it,
// through the window model and the real rename. Each case states what must
// stay true on disk, and every case checks that no file is lost or
// replaced: the contents before and after are the same multiset.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/error_numbers.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"
#include "support/mounts.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

// Selects what the test builds to hold the files. Any value other than Plain, Fat and FatRootFull
// ends up on a tmpfs, so a new kind of volume needs its own branch there.
enum class Volume { Plain, Fat, FatRootFull, ReadOnly, Full };

// One row of the table. The files are created and listed, the chosen ones clicked, then before_run
// upsets the folder, and during_run may do so again from inside the run. The base comes last with
// a default, so that a row can leave it out.
struct Case {
    const char* name;
    Volume volume;
    Names files;   // created in the folder, "content of NAME" each
    Names chosen;  // clicked in this order; empty: all, with "→"
    std::function<void(const std::string& folder)> before_run;  // after the listing
    std::function<void(const std::string& folder, int pump)> during_run;
    const char* message;  // the last message of the run
    Names after;          // the folder afterwards, in byte order
    const char* base = "n";
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages;
// otherwise it would dump the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Contents of the entries of `folders`, by name.
std::map<std::string, std::string> contents(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> out;
    for (const auto& folder : folders) {
        std::error_code ec;
        // With an error code, a folder that does not exist gives an empty range instead of an
        // exception. The test relies on it, because the side folders exist in some cases only.
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            std::ifstream in(e.path());
            std::stringstream text;
            // An entry with nothing to read, such as a folder called a.txt, still enters the map
            // by name, with an empty text.
            text << in.rdbuf();
            out[e.path().filename().string()] = text.str();
        }
    }
    return out;
}

// The volume is taken out: the folder is gone, its files are safe elsewhere.
void folder_gone(const std::string& folder, int pump) {
    // Acts on the call numbered 1 only: on a later one the folder is gone and the directory
    // iterator would throw. The files are moved out first because remove() refuses a folder that
    // is not empty.
    if (pump != 1) return;
    std::filesystem::create_directory(folder + "-elsewhere");
    for (const auto& e : std::filesystem::directory_iterator(folder))
        std::filesystem::rename(e.path(), folder + "-elsewhere/" + e.path().filename().string());
    std::filesystem::remove(folder);
}

// Gives one file a second name. In the case that uses it, b.txt is also n01.TXT, so a.txt, renamed
// first, finds its new name taken and the run stops with all three names in place.
void hard_link(const std::string& folder, const char* from, const char* to) {
    std::filesystem::create_hard_link(folder + "/" + from, folder + "/" + to);
}

const char* kDone = "変換が終了しました。";

// The listed folder moves away and another one, with files of the same
// names, takes its path: as a folder, or as a link to one.
void folder_replaced(const std::string& folder, bool by_link) {
    // The rename has to come first to free the path. The listed files stay under the -orig name,
    // so a run that went by path alone would rename the newcomer's files instead.
    std::filesystem::rename(folder, folder + "-orig");
    const std::string other = by_link ? folder + "-elsewhere" : folder;
    std::filesystem::create_directory(other);
    for (const auto* n : {"a.txt", "b.txt"}) std::ofstream(other + "/" + n) << "other " << n;
    if (by_link) std::filesystem::create_directory_symlink(other, folder);
}

// clang-format off
const Case kCases[] = {
    {"AllRenamed", Volume::Plain, {"b.txt", "a.txt", "c.txt"}, {"c.txt", "a.txt", "b.txt"}, nullptr, nullptr,
     kDone, {"n01.TXT", "n02.TXT", "n03.TXT"}},
    {"TargetHeldOutsideTheSelection", Volume::Plain, {"a.txt", "b.txt", "n02.TXT"}, {"a.txt", "b.txt"}, nullptr, nullptr,
     "既に同じ名前のファイルが存在します。", {"b.txt", "n01.TXT", "n02.TXT"}},
    {"TargetHeldBySelectedFileNotYetRenamed", Volume::Plain, {"1.txt", "2.txt", "n02.TXT"}, {}, nullptr, nullptr,
     "既に同じ名前のファイルが存在します。", {"2.txt", "n01.TXT", "n02.TXT"}},
    {"NameIdenticalToItsNewName", Volume::Plain, {"n01.TXT", "z.txt"}, {}, nullptr, nullptr,
     kDone, {"n01.TXT", "n02.TXT"}},
    {"HardLinkUnderTheNewName", Volume::Plain, {"a.txt", "b.txt"}, {"a.txt", "b.txt"},
     [](const std::string& f) { hard_link(f, "b.txt", "n01.TXT"); }, nullptr,
     "既に同じ名前のファイルが存在します。", {"a.txt", "b.txt", "n01.TXT"}},
    {"FileRemovedAfterListing", Volume::Plain, {"a.txt", "b.txt", "c.txt"}, {},
     [](const std::string& f) { std::filesystem::remove(f + "/b.txt"); }, nullptr,
     "ファイルが見つかりません。", {"c.txt", "n01.TXT"}},
    {"FolderRemovedDuringTheRun", Volume::Plain, {"a.txt", "b.txt", "c.txt"}, {}, nullptr, folder_gone,
     "ファイルが見つかりません。", {}},
    {"FatTakenName", Volume::Fat, {"a.txt", "b.txt", "N02.TXT"}, {"a.txt", "b.txt"}, nullptr, nullptr,
     "既に同じ名前のファイルが存在します。", {"N01.TXT", "N02.TXT", "b.txt"}, "N"},
    {"FatCaseOnlyChange", Volume::Fat, {"n01.txt", "x.txt"}, {}, nullptr, nullptr,
     kDone, {"N01.TXT", "N02.TXT"}, "N"},
    {"ReadOnlyVolume", Volume::ReadOnly, {"a.txt", "b.txt"}, {}, nullptr, nullptr,
     "書き込みが許可されていません。", {"a.txt", "b.txt"}},
    {"FullVolume", Volume::Full, {"a.txt", "b.txt"}, {}, nullptr, nullptr,
     kDone, {"n01.TXT", "n02.TXT"}},
    {"FolderReplacedByAnother", Volume::Plain, {"a.txt", "b.txt"}, {},
     [](const std::string& f) { folder_replaced(f, false); }, nullptr,
     "パスが見つかりません。", {"a.txt", "b.txt"}},
    {"FolderReplacedByALinkToAnother", Volume::Plain, {"a.txt", "b.txt"}, {},
     [](const std::string& f) { folder_replaced(f, true); }, nullptr,
     "パスが見つかりません。", {"a.txt", "b.txt"}},
    {"SelectedNameBecameAFolder", Volume::Plain, {"a.txt", "b.txt"}, {"b.txt", "a.txt"},
     [](const std::string& f) {
         // The real a.txt is moved aside and a folder takes its name. As b.txt was chosen first it
         // becomes n01.TXT; then a.txt must be reported as not found, although an entry of that
         // name exists, and the folder must keep its name.
         std::filesystem::create_directory(f + "-elsewhere");
         std::filesystem::rename(f + "/a.txt", f + "-elsewhere/a.txt");
         std::filesystem::create_directory(f + "/a.txt");
     }, nullptr,
     "ファイルが見つかりません。", {"a.txt", "n01.TXT"}},
    {"FatNameTheCardRefuses", Volume::Fat, {"a.txt", "b.txt"}, {}, nullptr, nullptr,
     "ファイル名が不正です。", {"a.txt", "b.txt"}, "n?"},
    {"FatNameWithAnAsterisk", Volume::Fat, {"a.txt", "b.txt"}, {}, nullptr, nullptr,
     "ファイル名が不正です。", {"a.txt", "b.txt"}, "n*"},
    {"FatNameWithAngleBrackets", Volume::Fat, {"a.txt", "b.txt"}, {}, nullptr, nullptr,
     "ファイル名が不正です。", {"a.txt", "b.txt"}, "<n>"},
    {"FatRootFolderFull", Volume::FatRootFull, {"a.txt"}, {}, nullptr, nullptr,
     "ディスクの空き容量が不足しています。", {"a.txt"}, "NEWNAME"},
};
// clang-format on

class FaultMatrix : public ::testing::TestWithParam<Case> {};

// Builds the volume, fills it, lists it through the model, upsets it, runs the renaming and
// compares the disk. The mounts are declared before the file system and the model, so they are
// destroyed after them, when neither can still be using the volume.
TEST_P(FaultMatrix, NoFileIsLostOrReplaced) {
    const Case& c = GetParam();
    std::unique_ptr<TmpfsMount> tmpfs;
    std::unique_ptr<FatMount> fat;
    TempFolder plain;
    std::string folder = plain.path();
    if (c.volume == Volume::Fat || c.volume == Volume::FatRootFull) {
        if (const auto why = fat_unavailable(); !why.empty()) GTEST_SKIP() << why;
        // The option -r 16 asks for a root folder of only 16 entries, which the loop below can use
        // up quickly.
        fat = std::make_unique<FatMount>("", c.volume == Volume::FatRootFull ? "-r 16" : "");
        ASSERT_TRUE(fat->ok());
        folder = fat->folder().path();
    } else if (c.volume != Volume::Plain) {
        if (const auto why = tmpfs_unavailable(); !why.empty()) GTEST_SKIP() << why;
        // The full volume has 16 KiB and 8 inodes. With 4 KiB pages, a.txt and b.txt take 8 KiB
        // and fill0 the other 8; later fillers stay empty or cannot be created, and their failed
        // writes are ignored. Renaming needs neither new data nor a new inode, so that case still
        // expects success.
        tmpfs = std::make_unique<TmpfsMount>(c.volume == Volume::Full ? "size=16k,nr_inodes=8"
                                                                      : "size=1m");
        ASSERT_TRUE(tmpfs->ok());
        folder = tmpfs->folder().path();
    }
    // The case's own files come before the fillers, which would otherwise leave no room for them.
    for (const auto& n : c.files) std::ofstream(folder + "/" + n) << "content of " << n;
    for (int i = 0; c.volume == Volume::Full && i < 8; ++i)  // fill what is left
        std::ofstream(folder + "/fill" + std::to_string(i)) << std::string(8192, 'x');
    // Empty files use up folder entries without using data space, and the first refusal ends the
    // loop. A name like NEWNAME01.TXT has nine characters before the dot, one more than a short
    // FAT name holds, so it needs additional entries that are no longer there.
    for (int i = 0; c.volume == Volume::FatRootFull && i < 1000; ++i) {  // every entry
        const int fd = ::open((folder + "/fill" + std::to_string(i)).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) break;
        ::close(fd);
    }
    // Only possible now that the files have been written.
    if (c.volume == Volume::ReadOnly) {
        ASSERT_TRUE(tmpfs->remount_read_only());
    }

    FakeDialogs dialogs;
    PosixFileSystem fs;
    PosixDrives drives({{"/", "/"}}, folder);
    StandardErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    // The file system, the drives and the error texts are the real ones; only the user's side,
    // such as dialogs and windows, is faked.
    MainWindow model(Platform{dialogs, fs, drives, errors, pump, windows, help, screen});
    model.maindisp_Load();
    if (c.chosen.empty()) {
        model.user_clicks(ControlId::Command2);
    } else {
        for (const auto& n : c.chosen) {
            // Positions are looked up afresh for each name, because a chosen file leaves List1 and
            // the rest move up. With a.txt, b.txt, c.txt listed, choosing c.txt and then a.txt
            // uses positions 2 and 0, and b.txt is then at 0, not 1.
            const auto& items = model.state().List1.items;
            const auto it = std::find_if(items.begin(), items.end(),
                                         [&](const NativePath& p) { return p.native() == n; });
            ASSERT_NE(it, items.end()) << n;
            model.user_chooses_item(ControlId::List1, static_cast<int>(it - items.begin()));
        }
    }
    if (c.before_run) c.before_run(folder);
    const std::vector<std::string> places{folder, folder + "-elsewhere", folder + "-orig"};
    // Taken after before_run, since that step may remove a file or add others on purpose; only
    // what the run itself does may count as a loss.
    const auto before = content_set(contents(places));
    if (c.during_run) pump.on_run = [&](int n) { c.during_run(folder, n); };
    model.user_edits_text(ControlId::Text2, c.base);
    model.user_clicks(ControlId::Command4);

    ASSERT_FALSE(dialogs.shown.empty());
    // The last message is compared because a question can be shown before the run starts.
    EXPECT_EQ(dialogs.shown.back().text, c.message);
    EXPECT_TRUE(model.state().List2.items.empty());  // the run reset
    EXPECT_FALSE(model.running());
    Names after;
    // The fillers are left out by their prefix. The map hands the names over in byte order, the
    // order in which the table lists them.
    for (const auto& [n, content] : contents({folder}))
        if (n.rfind("fill", 0) != 0) after.push_back(n);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(content_set(contents(places)), before);
    std::error_code ec;
    // These folders lie beside the test folder, not inside it, and are removed separately. The
    // error code is ignored because many cases do not create them.
    std::filesystem::remove_all(folder + "-elsewhere", ec);
    std::filesystem::remove_all(folder + "-orig", ec);
}

// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, so the names in the table have to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, FaultMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kronabel::testing
