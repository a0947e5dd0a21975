// The Windows side of the platform layer, run for real under Wine: the
// file list with hidden and system files, MoveFileExW that never replaces,
// error numbers from Win32 codes, drive letters with their own current
// folders, and the single-instance mutex.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/error_numbers.h"
#include "platform/single_instance.h"
#include "platform/win32_drives.h"
#include "platform/win32_file_system.h"
#include "support/fakes.h"

namespace kronabel::testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class Folder {
  public:
    Folder() {
        path_ = fs::temp_directory_path() /
                native_name("kronabel-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                            std::to_string(++count_));
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const NativePath& path() const { return path_; }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / native_name(name), std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / native_name(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Names names() const {
        Names out;
        for (const auto& e : fs::directory_iterator(path_))
            out.push_back(display_name(e.path().filename()));
        std::sort(out.begin(), out.end());
        return out;
    }

  private:
    NativePath path_;
    static inline int count_ = 0;
};

Names utf8(const std::vector<NativePath>& paths) {
    Names out;
    for (const auto& p : paths) out.push_back(display_name(p));
    return out;
}

TEST(Win32FileList, LeavesOutHiddenSystemFilesAndFolders) {
    Folder dir;
    for (const auto* n : {"IMG_10.JPG", "IMG_9.JPG", "b.jpg", "A.Jpg", "hidden.jpg", "system.jpg",
                          "a.html", "p.htm", "写真.jpg"})
        dir.write(n, n);
    fs::create_directory(dir.path() / L"folder.jpg");
    SetFileAttributesW((dir.path() / L"hidden.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW((dir.path() / L"system.jpg").c_str(), FILE_ATTRIBUTE_SYSTEM);
    Win32FileSystem files;
    EXPECT_EQ(utf8(files.list_files(dir.path(), "*.JPG")),
              (Names{"A.Jpg", "b.jpg", "IMG_9.JPG", "IMG_10.JPG", "写真.jpg"}));
    EXPECT_EQ(utf8(files.list_files(dir.path(), "*.HTM")), Names{"p.htm"});
    EXPECT_EQ(utf8(list_subfolders(dir.path())), Names{"folder.jpg"});
    EXPECT_TRUE(files.list_files(dir.path() / L"gone", "*.JPG").empty());
}

TEST(Win32Rename, NeverReplacesAndMapsWin32Errors) {
    Folder dir;
    dir.write("a.jpg", "A");
    dir.write("b.jpg", "B");
    Folder journal;
    Win32FolderRenamer renamer(dir.path().native() + L"\\", journal.path());
    EXPECT_EQ(renamer.rename(L"a.jpg", L"b.jpg"), 58);
    EXPECT_EQ(dir.read("a.jpg"), "A");
    EXPECT_EQ(dir.read("b.jpg"), "B");
    EXPECT_EQ(renamer.rename(L"a.jpg", L"a.jpg"), 0);
    EXPECT_EQ(renamer.rename(L"gone.jpg", L"x.jpg"), 53);
    EXPECT_EQ(renamer.rename(L"a.jpg", native_name("写真01.JPG")), 0);
    EXPECT_EQ(dir.read("写真01.JPG"), "A");
    EXPECT_EQ(Win32FolderRenamer(dir.path().native() + L"\\gone\\", journal.path())
                  .rename(L"b.jpg", L"c.jpg"),
              76);
    EXPECT_EQ(renamer.rename(L"b.jpg", L"B.JPG"), 0);  // a change of case only
    EXPECT_EQ(dir.names(), (Names{"B.JPG", "写真01.JPG"}));
}

TEST(Win32ListedFiles, ARunRenamesOnlyTheFilesAndTheFolderThatWereListed) {
    Folder dir, journal;
    for (const auto* n : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) dir.write(n, n);
    Win32FileSystem files(journal.path());
    files.list_files(dir.path(), "*.JPG");
    dir.write("b.jpg", "another photo under the listed name");
    fs::remove(dir.path() / L"c.jpg");
    fs::create_directory(dir.path() / L"c.jpg");
    const NativePath folder = dir.path().native() + L"\\";
    auto run = files.open_for_renaming(folder);
    EXPECT_EQ(run->rename(L"a.jpg", L"x1.jpg"), 0);
    EXPECT_EQ(run->rename(L"b.jpg", L"x2.jpg"), 53);
    EXPECT_EQ(run->rename(L"c.jpg", L"x3.jpg"), 53);
    EXPECT_EQ(run->rename(L"d.jpg", L"x4.jpg"), 0);
    EXPECT_EQ(run->rename(L"gone.jpg", L"x5.jpg"), 53);
    // An undo renames back only the files as the run left them.
    dir.write("x1.jpg", "changed since the run");
    auto undo = files.reopen_for_renaming(folder, run->identity());
    EXPECT_EQ(undo->rename(L"x1.jpg", L"a.jpg"), 53);
    EXPECT_EQ(undo->rename(L"x4.jpg", L"d.jpg"), 0);
    EXPECT_EQ(dir.names(), (Names{"b.jpg", "c.jpg", "d.jpg", "x1.jpg"}));
    EXPECT_EQ(dir.read("d.jpg"), "d.jpg");
    // Another folder under the listed path (another card in the reader)
    // renames nothing, though its files look alike.
    files.list_files(dir.path(), "*.JPG");
    const NativePath away = dir.path().native() + L"-away";
    ASSERT_TRUE(MoveFileExW(dir.path().c_str(), away.c_str(), 0));
    fs::create_directory(dir.path());
    dir.write("d.jpg", "d.jpg");
    EXPECT_EQ(files.open_for_renaming(folder)->rename(L"d.jpg", L"x4.jpg"), 76);
    EXPECT_EQ(dir.names(), Names{"d.jpg"});
    fs::remove_all(away);
}

// The child's half of the test below: it renames with a kill between the
// two moves of a change of case. Run only when that test starts it.
TEST(Win32CaseChange, DISABLED_KilledBetweenTheMoves) {
    wchar_t folder[MAX_PATH], journal[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_FOLDER", folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_JOURNAL", journal, MAX_PATH));
    Win32FolderRenamer renamer(std::wstring(folder) + L"\\", journal,
                               {.between_moves = [] { TerminateProcess(GetCurrentProcess(), 9); }});
    renamer.rename(L"photo.jpg", L"PHOTO.JPG");
}

TEST(Win32CaseChange, AProgramKilledBetweenTheMovesLeavesNoTemporaryNameAfterTheNextStart) {
    Folder dir, journal;
    dir.write("photo.jpg", "P");
    SetEnvironmentVariableW(L"KRONABEL_CASE_FOLDER", dir.path().c_str());
    SetEnvironmentVariableW(L"KRONABEL_CASE_JOURNAL", journal.path().c_str());
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_filter=Win32CaseChange.DISABLED_KilledBetweenTheMoves"
                           L" --gtest_also_run_disabled_tests";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &start, &child));
    WaitForSingleObject(child.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(code, 9u);
    // Killed with the file under its temporary name, the record on disk.
    const Names left = dir.names();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".kronabel-", 0), 0u) << left[0];
    EXPECT_EQ(journal.names().size(), 1u);
    recover_case_changes(journal.path());
    EXPECT_EQ(dir.names(), Names{"PHOTO.JPG"});
    EXPECT_EQ(dir.read("PHOTO.JPG"), "P");
    EXPECT_TRUE(journal.names().empty());
}

TEST(Win32CaseChange, TakenNamesSendTheFileToAVisibleFreeName) {
    Folder dir, journal;
    dir.write("photo.jpg", "P");
    // Another program takes the new spelling while the file is away.
    Win32FolderRenamer renamer(dir.path().native() + L"\\", journal.path(),
                               {.between_moves = [&] { dir.write("PHOTO.JPG", "other"); }});
    EXPECT_EQ(renamer.rename(L"photo.jpg", L"PHOTO.JPG"), 58);
    EXPECT_EQ(renamer.set_aside(), NativePath(L"photo (1).jpg"));
    EXPECT_EQ(dir.names(), (Names{"PHOTO.JPG", "photo (1).jpg"}));
    EXPECT_EQ(dir.read("photo (1).jpg"), "P");
    EXPECT_TRUE(journal.names().empty());
    // Without a journal folder a change of case is not begun.
    EXPECT_EQ(Win32FolderRenamer(dir.path().native() + L"\\", {})
                  .rename(L"photo (1).jpg", L"PHOTO (1).JPG"),
              70);
    EXPECT_EQ(dir.read("photo (1).jpg"), "P");
}

TEST(Win32CaseChange, RecoveryActsOnlyOnRecordsItCanTrust) {
    struct Case {
        const char* what;
        bool recorded_file;   // the temporary name holds the recorded file
        Names taken;          // names other files hold
        const wchar_t* from;  // the record's old name
        bool folder_gone;
        Names after;
        bool record_kept;
    };
    const std::vector<Case> cases = {
        {"on to the new name", true, {}, L"a.jpg", false, {"A.JPG"}, false},
        // The new spelling taken is the old one taken too, on a file system
        // that ignores case.
        {"to a free name", true, {"A.JPG"}, L"a.jpg", false, {"A.JPG", "a (1).jpg"}, false},
        {"to the next free name",
         true,
         {"A.JPG", "a (1).jpg"},
         L"a.jpg",
         false,
         {"A.JPG", "a (1).jpg", "a (2).jpg"},
         false},
        {"another file under the temporary name",
         false,
         {},
         L"a.jpg",
         false,
         {".kronabel-1-1"},
         true},
        {"a name that leaves its folder", true, {}, L"..\\a.jpg", false, {".kronabel-1-1"}, true},
        {"the card taken out", true, {}, L"a.jpg", true, {".kronabel-1-1"}, true},
    };
    for (const auto& c : cases) {
        Folder dir, journal;
        dir.write(".kronabel-1-1", "P");
        for (const auto& name : c.taken) dir.write(name, "other");
        auto id = *file_id_of(dir.path() / L".kronabel-1-1");
        if (!c.recorded_file) ++id.index;
        NativePath folder = dir.path().native() + L"\\";
        if (c.folder_gone) folder = dir.path().native() + L"\\gone\\";
        NativePath record;
        ASSERT_EQ(Win32CaseJournal(journal.path())
                      .begin({folder, L".kronabel-1-1", c.from, L"A.JPG", id}, record),
                  0);
        recover_case_changes(journal.path());
        EXPECT_EQ(dir.names(), c.after) << c.what;
        EXPECT_EQ(journal.names().size(), c.record_kept ? 1u : 0u) << c.what;
    }
    // A record whose temporary name is gone (the change finished, or never
    // began) is simply removed.
    Folder dir, journal;
    NativePath record;
    Win32CaseJournal(journal.path())
        .begin({dir.path().native() + L"\\", L".kronabel-1-1", L"a.jpg", L"A.JPG", {}}, record);
    recover_case_changes(journal.path());
    EXPECT_TRUE(journal.names().empty());
}

TEST(Win32ErrorNumbers, FromWin32Codes) {
    const std::vector<std::pair<unsigned long, int>> table = {
        {ERROR_FILE_NOT_FOUND, 53}, {ERROR_PATH_NOT_FOUND, 76},  {ERROR_ALREADY_EXISTS, 58},
        {ERROR_DISK_FULL, 61},      {ERROR_NOT_SAME_DEVICE, 74}, {ERROR_ACCESS_DENIED, 70},
        {ERROR_NOT_READY, 71},      {ERROR_INVALID_FUNCTION, 75}};
    for (const auto& [code, number] : table)
        EXPECT_EQ(error_number_from_win32(code), number) << code;
}

TEST(Win32Drives, DriveLettersWithCurrentFoldersOfTheirOwn) {
    Win32Drives system;
    const auto drives = system.list();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root.native().substr(1), L":\\");
    Folder dir;
    fs::create_directory(dir.path() / L"DCIM");
    const NativePath start = dir.path();
    Win32Drives own(
        {{L"C:\\", ""},
         {L"Q:\\", ""},
         start.root_path().native() == L"C:\\" ? Drive{L"Z:\\", ""} : Drive{start.root_path(), ""}},
        start);
    EXPECT_EQ(own.current_folder(own.drive_of(start)), start);
    EXPECT_EQ(own.current_folder({L"Q:\\", ""}), NativePath(L"Q:\\"));
    EXPECT_EQ(own.drive_of(L"q:\\photos").root, NativePath(L"Q:\\"));
    // No such drive: unavailable.
    EXPECT_EQ(own.change_current_drive({L"Q:\\", ""}), 68);
    own.set_current_folder(start / L"DCIM");
    // Entering a drive's folder checks it, without making it the process's
    // current folder (which would hold a card).
    const NativePath before = fs::current_path();
    EXPECT_EQ(own.change_current_drive(own.drive_of(start)), 0);
    EXPECT_EQ(own.current_folder(own.drive_of(start)), start / L"DCIM");
    EXPECT_EQ(fs::current_path(), before);
    // Its folder gone, the drive lands on its root.
    fs::remove(start / L"DCIM");
    EXPECT_EQ(own.change_current_drive(own.drive_of(start)), 0);
    EXPECT_EQ(own.current_folder(own.drive_of(start)), start.root_path());
}

TEST(Win32SingleInstance, OneHolderPerUser) {
    {
        SingleInstance first("-test");
        EXPECT_FALSE(first.another_is_running());
        SingleInstance second("-test");
        EXPECT_TRUE(second.another_is_running());
    }
    EXPECT_FALSE(SingleInstance("-test").another_is_running());
}

// The mutex is named by the user's security identifier, which the token
// gives, not by the user name, which two users can share across domains.
TEST(Win32SingleInstance, TheMutexIsNamedByTheUsersSid) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    unsigned char buffer[512];
    DWORD size = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
    CloseHandle(token);
    LPWSTR sid = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid));
    const std::wstring expected = std::wstring(L"Local\\Kronabel-") + sid + L"-sid";
    LocalFree(sid);
    EXPECT_EQ(instance_mutex_name("-sid"), expected);
    SingleInstance held("-sid");
    ASSERT_FALSE(held.another_is_running());
    HANDLE seen = OpenMutexW(SYNCHRONIZE, FALSE, expected.c_str());
    EXPECT_NE(seen, nullptr);
    if (seen) CloseHandle(seen);
}

TEST(Win32Run, AWholeRunThroughTheWindowModel) {
    Folder dir;
    for (const auto* n : {"c.jpg", "a.jpg", "b.jpg", "x01.JPG"}) dir.write(n, n);
    FakeDialogs dialogs;
    Win32FileSystem files;
    Win32Drives drives({{dir.path().root_path(), ""}}, dir.path());
    StandardErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    MainWindow model(Platform{dialogs, files, drives, errors, pump, windows, help, screen});
    model.maindisp_Load();
    model.user_chooses_pattern(2);           // *.JPG
    model.user_clicks(ControlId::Command2);  // a b c x01, in that order
    model.user_edits_text(ControlId::Text2, "x");
    model.user_clicks(ControlId::Command4);
    // a.jpg's new name x01.JPG is taken: the run stops at the first file.
    EXPECT_EQ(dialogs.shown.back().text, "既に同じ名前のファイルが存在します。");
    EXPECT_EQ(dir.names(), (Names{"a.jpg", "b.jpg", "c.jpg", "x01.JPG"}));
    EXPECT_EQ(dir.read("x01.JPG"), "x01.JPG");
    fs::remove(dir.path() / L"x01.JPG");
    model.user_chooses_pattern(2);
    model.user_clicks(ControlId::Command2);
    model.user_edits_text(ControlId::Text2, "写真");
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back().text, "変換が終了しました。");
    EXPECT_EQ(dir.read("写真01.JPG"), "a.jpg");
    EXPECT_EQ(dir.read("写真03.JPG"), "c.jpg");
}

}  // namespace
}  // namespace kronabel::testing
