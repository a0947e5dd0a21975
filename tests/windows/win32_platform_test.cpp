// The Windows side of the platform layer, run for real under Wine: the
// file list with hidden and system files, MoveFileExW that never replaces,
// error numbers from Win32 codes, drive letters with their own current
// folders, and the single-instance mutex.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/error_numbers.h"
#include "platform/single_instance.h"
#include "platform/win32_drives.h"
#include "platform/win32_file_system.h"
#include "platform/win32_photo_reader.h"
#include "platform/win32_volume.h"
#include "support/fakes.h"
#include "win32/wide.h"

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
    // A file of UTF-16 text, as UTF-8.
    std::string read_utf16(const std::string& name) const {
        const std::string bytes = read(name);
        std::wstring text(bytes.size() / 2, L'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        return display_name(NativePath(text));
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

// Keeps the order it is given, so comparisons also test how the listing was sorted.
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
    // A folder with a picture's name: the file list must pass over it, and list_subfolders must
    // find it.
    fs::create_directory(dir.path() / L"folder.jpg");
    SetFileAttributesW((dir.path() / L"hidden.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW((dir.path() / L"system.jpg").c_str(), FILE_ATTRIBUTE_SYSTEM);
    Win32FileSystem files;
    // The order ignores case and compares digits as numbers, which puts IMG_9 before IMG_10.
    EXPECT_EQ(utf8(files.list_files(dir.path(), "*.JPG")),
              (Names{"A.Jpg", "b.jpg", "IMG_9.JPG", "IMG_10.JPG", "写真.jpg"}));
    // Windows' own wildcard search can match a.html to *.HTM through its short 8.3 name, so the
    // expected list holds p.htm alone.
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
    // The target exists here too, but it is the file itself, so this counts as success and not as
    // a taken name.
    EXPECT_EQ(renamer.rename(L"a.jpg", L"a.jpg"), 0);
    EXPECT_EQ(renamer.rename(L"gone.jpg", L"x.jpg"), 53);
    EXPECT_EQ(renamer.rename(L"a.jpg", native_name("写真01.JPG")), 0);
    EXPECT_EQ(dir.read("写真01.JPG"), "A");
    // A missing folder gives 76, where a missing file in an existing folder gives 53.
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
    auto other = files.open_for_renaming(folder);
    // Its plan records nothing and refuses nothing: each rename fails.
    EXPECT_EQ(other->prepare({{L"d.jpg", L"D.JPG"}}), 0);
    EXPECT_EQ(other->rename(L"d.jpg", L"D.JPG"), 76);
    EXPECT_EQ(other->rename(L"d.jpg", L"x4.jpg"), 76);
    EXPECT_EQ(dir.names(), Names{"d.jpg"});
    EXPECT_TRUE(journal.names().empty());
    fs::remove_all(away);
}

// Places and sizes in twips become the nearest pixel at the window's DPI:
// at 144 DPI a control laid out at 1455 twips stands at pixel 146, not at
// the 145 a cut-off division gives, and a row of controls does not creep.
TEST(Twips, BecomeTheNearestPixel) {
    struct Case {
        int twips;
        UINT dpi;
        int px;
    };
    for (const auto& c : {Case{1455, 144, 146}, Case{1454, 144, 145}, Case{105, 144, 11},
                          Case{10370, 144, 1037}, Case{8, 96, 1}, Case{7, 96, 0},
                          Case{10370, 96, 691}, Case{6, 120, 1}, Case{1455, 192, 194}})
        EXPECT_EQ(twips_to_px(c.twips, c.dpi), c.px) << c.twips << " twips at " << c.dpi << " DPI";
}

// A listed file written again under its name at the same size is another
// file: only its last write time tells, and it is not renamed.
TEST(Win32ListedFiles, AFileWrittenAgainAtTheSameSizeIsNotRenamed) {
    Folder dir, journal;
    dir.write("a.jpg", "AAAA");
    dir.write("b.jpg", "BBBB");
    Win32FileSystem files(journal.path());
    files.list_files(dir.path(), "*.JPG");
    dir.write("a.jpg", "CCCC");
    // Its time moves on, as it does when a camera writes the file again
    // (set here, so that a coarse clock cannot hide it).
    HANDLE a = CreateFileW((dir.path() / L"a.jpg").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    FILETIME written;
    ASSERT_TRUE(GetFileTime(a, nullptr, nullptr, &written));
    ULARGE_INTEGER later{{written.dwLowDateTime, written.dwHighDateTime}};
    later.QuadPart += 20'000'000;  // two seconds
    written = {later.LowPart, later.HighPart};
    ASSERT_TRUE(SetFileTime(a, nullptr, nullptr, &written));
    CloseHandle(a);
    auto run = files.open_for_renaming(dir.path().native() + L"\\");
    EXPECT_EQ(run->rename(L"a.jpg", L"x1.jpg"), 53);
    EXPECT_EQ(run->rename(L"b.jpg", L"x2.jpg"), 0);
    EXPECT_EQ(dir.names(), (Names{"a.jpg", "x2.jpg"}));
    EXPECT_EQ(dir.read("a.jpg"), "CCCC");
}

// The child's half of the test below: it renames with a kill between the
// two moves of a change of case. Run only when that test starts it.
TEST(Win32CaseChange, DISABLED_KilledBetweenTheMoves) {
    wchar_t folder[MAX_PATH], journal[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_FOLDER", folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_JOURNAL", journal, MAX_PATH));
    Win32FolderRenamer renamer(std::wstring(folder) + L"\\", journal,
                               {.between_moves = [] { TerminateProcess(GetCurrentProcess(), 9); }});
    ASSERT_EQ(renamer.prepare({{L"photo.jpg", L"PHOTO.JPG"}}), 0);
    renamer.rename(L"photo.jpg", L"PHOTO.JPG");
}

// The child's half of the Wine test that kills a run at each of its
// steps: a run of two changes of case, a plain rename and a shot (a photo
// with its RAW file and sidecar), ended at the step KRONABEL_KILL_AT names
// (1 is the first); a run that has fewer steps ends as it would. With
// KRONABEL_UNDO set, the undo of that run, shot by shot, the last first,
// each photo first, as 元に戻す makes it. Run only by that test.
TEST(Win32CaseChange, DISABLED_KilledAtStep) {
    wchar_t folder[MAX_PATH], journal[MAX_PATH], at[16];
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_FOLDER", folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_JOURNAL", journal, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_KILL_AT", at, 16));
    const int kill_at = _wtoi(at);
    int steps = 0;
    Win32FolderRenamer renamer(std::wstring(folder) + L"\\", journal, {.at_step = [&] {
                                   if (++steps == kill_at) TerminateProcess(GetCurrentProcess(), 9);
                               }});
    std::vector<std::pair<NativePath, NativePath>> plan = {
        {L"photo.jpg", L"PHOTO.JPG"}, {L"b.jpg", L"n02.jpg"}, {L"c.jpg", L"C.JPG"},
        {L"d.jpg", L"n04.jpg"},       {L"d.CR2", L"n04.CR2"}, {L"d.XMP", L"n04.XMP"}};
    std::vector<std::size_t> shots = {1, 1, 1, 3};
    if (GetEnvironmentVariableW(L"KRONABEL_UNDO", at, 16)) {
        std::vector<std::pair<NativePath, NativePath>> back;
        for (std::size_t end = plan.size(), s = shots.size(); s-- > 0; end -= shots[s])
            for (std::size_t k = end - shots[s]; k < end; ++k)
                back.emplace_back(plan[k].second, plan[k].first);
        plan = back;
        std::reverse(shots.begin(), shots.end());
    }
    ASSERT_EQ(renamer.prepare(plan, shots), 0);
    for (std::size_t first = 0, s = 0; s < shots.size(); first += shots[s++])
        ASSERT_EQ(shots[s] == 1 ? renamer.rename(plan[first].first, plan[first].second)
                                : renamer.rename_shot(
                                      {plan.begin() + first, plan.begin() + first + shots[s]}),
                  0);
    renamer.make_durable();
    printf("steps %d\n", steps);
}

// A start's recovery, for the Wine test that takes a card out and puts
// it back between a kill and the next start: what the journal's records
// left unproven, and what the folder's volume tells. Run only by that test.
TEST(Win32CaseChange, DISABLED_RecoverAtStart) {
    wchar_t folder[MAX_PATH], journal[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_FOLDER", folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_JOURNAL", journal, MAX_PATH));
    if (const auto facts = folder_facts_of(std::wstring(folder) + L"\\"))
        printf("volume %08x, file IDs %s\n", facts->serial,
               facts->keeps_file_ids ? "kept" : "not kept");
    for (const auto& found : recover_case_changes(journal))
        for (const auto& name : found.names)
            printf("unproven: %s%s\n", display_name(found.folder).c_str(),
                   display_name(name).c_str());
}

// A whole run of three changes of case, as a run through the window model
// makes it: its plan, its renames, its renames made durable. Run only by
// the Wine test that traces its calls.
TEST(Win32CaseChange, DISABLED_ARunOfChangesOfCase) {
    wchar_t folder[MAX_PATH], journal[MAX_PATH];
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_FOLDER", folder, MAX_PATH));
    ASSERT_TRUE(GetEnvironmentVariableW(L"KRONABEL_CASE_JOURNAL", journal, MAX_PATH));
    Win32FolderRenamer renamer(std::wstring(folder) + L"\\", journal);
    const std::vector<std::pair<NativePath, NativePath>> plan = {
        {L"a.jpg", L"A.JPG"}, {L"b.jpg", L"B.JPG"}, {L"c.jpg", L"C.JPG"}};
    // Marks in the trace: the run lies between them.
    SetEnvironmentVariableW(L"KRONABEL_TRACE", L"run");
    ASSERT_EQ(renamer.prepare(plan), 0);
    for (const auto& [from, to] : plan) ASSERT_EQ(renamer.rename(from, to), 0);
    renamer.make_durable();
    SetEnvironmentVariableW(L"KRONABEL_TRACE", nullptr);
}

// Whether `name` is a temporary name of a run: ".kronabel-", 16
// hexadecimal digits of the run's token, "-" and a number.
bool is_token_name(const std::string& name) {
    const std::string prefix = ".kronabel-";
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 18) return false;
    const std::string token = name.substr(prefix.size(), 16);
    return token.find_first_not_of("0123456789abcdef") == std::string::npos &&
           name[prefix.size() + 16] == '-' &&
           name.find_first_not_of("0123456789", prefix.size() + 17) == std::string::npos;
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
    EXPECT_TRUE(is_token_name(left[0])) << left[0];
    EXPECT_EQ(journal.names().size(), 1u);
    EXPECT_TRUE(recover_case_changes(journal.path()).empty());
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
    // To a file system that ignores case, PHOTO.JPG occupies photo.jpg too, so the file can go
    // neither forward nor back. It ends as photo (1).jpg, and set_aside tells the caller that
    // name.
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

// A run's changes of case are written down once, in one record, before
// its first file leaves its name; the record holds each file's size and
// time, and its ID only where the volume keeps IDs; once the renames are
// made durable it is gone.
TEST(Win32CaseChange, OneRecordForTheRunBeforeItsFirstMove) {
    Folder dir, journal;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) dir.write(name, name);
    std::vector<std::size_t> records_seen;
    Win32FolderRenamer renamer(dir.path().native() + L"\\", journal.path(), {.between_moves = [&] {
                                   records_seen.push_back(journal.names().size());
                               }});
    const std::vector<std::pair<NativePath, NativePath>> plan = {
        {L"a.jpg", L"A.JPG"}, {L"b.jpg", L"x.jpg"}, {L"c.jpg", L"C.jpg"}, {L"d.jpg", L"D.JPG"}};
    ASSERT_EQ(renamer.prepare(plan), 0);
    ASSERT_EQ(journal.names().size(), 1u);
    const std::string text = journal.read_utf16(journal.names()[0]);
    const auto facts = folder_facts_of(dir.path().native() + L"\\");
    ASSERT_TRUE(facts);
    // Three changes of case, six lines each, after four lines of header.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4 + 3 * 6) << text;
    EXPECT_NE(text.find(display_name(NativePath(facts->final_path)) + "\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("\n-\n") != std::string::npos, !facts->keeps_file_ids) << text;
    for (const auto& [from, to] : plan) EXPECT_EQ(renamer.rename(from, to), 0);
    EXPECT_EQ(records_seen, (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(dir.names(), (Names{"A.JPG", "C.jpg", "D.JPG", "x.jpg"}));
    renamer.make_durable();
    EXPECT_TRUE(journal.names().empty());
    // A plan without a change of case writes nothing.
    Win32FolderRenamer plain(dir.path().native() + L"\\", journal.path());
    ASSERT_EQ(plain.prepare({{L"x.jpg", L"y.jpg"}}), 0);
    EXPECT_TRUE(journal.names().empty());
}

TEST(Win32CaseChange, RecoveryActsOnlyOnWhatItCanProve) {
    const NativePath temp = L".kronabel-0123456789abcdef-1";
    struct Case {
        const char* what;
        std::function<void(CaseRecord&)> change;  // what differs from the record
        Names taken;                              // names other files hold
        Names after;
        bool record_kept;
        bool told;
    };
    const std::vector<Case> cases = {
        {"on to the new name", {}, {}, {"A.JPG"}, false, false},
        // The new spelling taken is the old one taken too, on a file system
        // that ignores case.
        {"to a free name", {}, {"A.JPG"}, {"A.JPG", "a (1).jpg"}, false, false},
        {"to the next free name",
         {},
         {"A.JPG", "a (1).jpg"},
         {"A.JPG", "a (1).jpg", "a (2).jpg"},
         false,
         false},
        {"another size under the temporary name",
         [](CaseRecord& r) { ++r.entries[0].file.size; },
         {},
         {display_name(temp)},
         true,
         true},
        {"another time under the temporary name",
         [](CaseRecord& r) { r.entries[0].file.written += 20000000; },
         {},
         {display_name(temp)},
         true,
         true},
        {"another file ID under the temporary name",
         // All 64 bits, as NTFS's IDs use them.
         [](CaseRecord& r) { r.entries[0].index = 0xfedcba9876543210; },
         {},
         {display_name(temp)},
         true,
         true},
        {"another volume under the folder's path",
         [](CaseRecord& r) { ++r.serial; },
         {},
         {display_name(temp)},
         true,
         true},
        {"a name that leaves its folder",
         [](CaseRecord& r) { r.entries[0].from = L"..\\a.jpg"; },
         {},
         {display_name(temp)},
         true,
         false},
        {"the card taken out",
         [](CaseRecord& r) { r.folder += L"gone\\"; },
         {},
         {display_name(temp)},
         true,
         false},
    };
    for (const auto& c : cases) {
        Folder dir, journal;
        dir.write(display_name(temp), "P");
        for (const auto& name : c.taken) dir.write(name, "other");
        const auto facts = folder_facts_of(dir.path().native() + L"\\");
        ASSERT_TRUE(facts);
        CaseRecord record{facts->final_path,
                          facts->serial,
                          {{temp, L"a.jpg", L"A.JPG", *listed_file_of(dir.path() / temp), {}}}};
        if (c.change) c.change(record);
        NativePath path;
        ASSERT_EQ(Win32CaseJournal(journal.path()).write(record, path), 0);
        const auto unproven = recover_case_changes(journal.path());
        EXPECT_EQ(dir.names(), c.after) << c.what;
        EXPECT_EQ(Win32CaseJournal(journal.path()).folder(), journal.path());
        EXPECT_EQ(fs::exists(path), c.record_kept) << c.what;
        ASSERT_EQ(unproven.size(), c.told ? 1u : 0u) << c.what;
        if (c.told) {
            EXPECT_EQ(unproven[0].names, std::vector<NativePath>{temp}) << c.what;
            EXPECT_EQ(unproven[0].folder, NativePath(record.folder)) << c.what;
        }
        // Told once, not at every start.
        EXPECT_TRUE(recover_case_changes(journal.path()).empty()) << c.what;
        EXPECT_EQ(fs::exists(path), c.record_kept) << c.what;
    }
    // A record whose temporary name is gone is done (the change finished,
    // never began, or sent the file to a free name) only where the file is
    // seen under one of those names; else the folder may be another card's
    // under the same path and serial.
    const std::vector<std::pair<const char*, bool>> gone = {
        {"A.JPG", false}, {"a.jpg", false}, {"a (3).jpg", false}, {"", true}};
    for (const auto& [name, kept] : gone) {
        Folder dir, journal;
        dir.write("file", "P");
        const auto file = *listed_file_of(dir.path() / L"file");
        if (*name) fs::rename(dir.path() / L"file", dir.path() / native_name(name));
        const auto facts = folder_facts_of(dir.path().native() + L"\\");
        NativePath path;
        ASSERT_EQ(
            Win32CaseJournal(journal.path())
                .write({facts->final_path, facts->serial, {{temp, L"a.jpg", L"A.JPG", file, {}}}},
                       path),
            0);
        EXPECT_EQ(recover_case_changes(journal.path()).size(), kept ? 1u : 0u) << name;
        EXPECT_EQ(fs::exists(path), kept) << name;
    }
}

// A record that is not whole or cannot be trusted is left as it is: the
// file under its temporary name stays, the record stays, nothing is told.
// The record as written, then changed in one field each.
TEST(Win32CaseChange, ARecordNotWholeOrNotTrustedIsLeftAlone) {
    const NativePath temp = L".kronabel-0123456789abcdef-1";
    struct Case {
        const char* what;
        std::function<void(std::wstring&)> change;  // of the record's text
        bool recovered;
    };
    // The record's lines: header, folder, serial, count, then temp, from,
    // to, size, time, file ID.
    const auto line = [](std::wstring& text, int n, const std::wstring& now) {
        std::size_t start = 0;
        for (int i = 0; i < n; ++i) start = text.find(L'\n', start) + 1;
        text.replace(start, text.find(L'\n', start) - start, now);
    };
    const std::vector<Case> cases = {
        {"as written", {}, true},
        {"cut short", [](std::wstring& t) { t.pop_back(); }, false},
        {"another header", [&](std::wstring& t) { line(t, 0, L"kronabel-case-1"); }, false},
        {"one change more than it holds", [&](std::wstring& t) { line(t, 3, L"2"); }, false},
        {"one change fewer than it holds", [&](std::wstring& t) { line(t, 3, L"0"); }, false},
        {"a count that is no number", [&](std::wstring& t) { line(t, 3, L"1x"); }, false},
        {"a serial that is no number", [&](std::wstring& t) { line(t, 2, L"zz"); }, false},
        {"a serial wider than 32 bits", [&](std::wstring& t) { line(t, 2, L"1ffffffff"); }, false},
        {"a serial of 33 bits", [&](std::wstring& t) { line(t, 2, L"100000000"); }, false},
        {"a folder without its separator",
         [&](std::wstring& t) {
             std::size_t start = t.find(L'\n') + 1;
             t.erase(t.find(L'\n', start) - 1, 1);
         },
         false},
        {"an empty folder", [&](std::wstring& t) { line(t, 1, L""); }, false},
        {"a signed size", [&](std::wstring& t) { line(t, 7, L"+1"); }, false},
        {"a negative size", [&](std::wstring& t) { line(t, 7, L"-1"); }, false},
        {"a size of 17 digits", [&](std::wstring& t) { line(t, 7, L"10000000000000000"); }, false},
        {"a time that is no number", [&](std::wstring& t) { line(t, 8, L"g"); }, false},
        {"a file ID that is no number", [&](std::wstring& t) { line(t, 9, L"q"); }, false},
        {"an empty temporary name", [&](std::wstring& t) { line(t, 4, L""); }, false},
        {"a new name that leaves the folder", [&](std::wstring& t) { line(t, 6, L".."); }, false},
        {"an old name with a separator", [&](std::wstring& t) { line(t, 5, L"x/a.jpg"); }, false},
        {"a name with a drive", [&](std::wstring& t) { line(t, 6, L"c:A.JPG"); }, false},
        {"a name of a dot", [&](std::wstring& t) { line(t, 6, L"."); }, false},
        {"half a character more", {}, false},
    };
    for (const auto& c : cases) {
        Folder dir, journal;
        dir.write(display_name(temp), "P");
        const auto facts = folder_facts_of(dir.path().native() + L"\\");
        ASSERT_TRUE(facts);
        CaseRecord record{facts->final_path,
                          facts->serial,
                          {{temp, L"a.jpg", L"A.JPG", *listed_file_of(dir.path() / temp), {}}}};
        if (facts->keeps_file_ids) record.entries[0].index = file_id_of(dir.path() / temp)->index;
        NativePath path;
        ASSERT_EQ(Win32CaseJournal(journal.path()).write(record, path), 0);
        std::string bytes = journal.read(display_name(path.filename()));
        std::wstring text(bytes.size() / 2, L'\0');
        std::memcpy(text.data(), bytes.data(), bytes.size());
        if (c.change) c.change(text);
        bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        if (std::string(c.what) == "half a character more") bytes += '\n';
        journal.write(display_name(path.filename()), bytes);
        EXPECT_TRUE(recover_case_changes(journal.path()).empty()) << c.what;
        EXPECT_EQ(dir.names(), c.recovered ? Names{"A.JPG"} : Names{display_name(temp)}) << c.what;
        EXPECT_EQ(journal.names(), c.recovered ? Names{} : Names{display_name(path.filename())})
            << c.what;
    }
    // A folder is not read as a record.
    Folder dir, journal;
    dir.write(display_name(temp), "P");
    fs::create_directory(journal.path() / L"case-folder");
    EXPECT_TRUE(recover_case_changes(journal.path()).empty());
    EXPECT_EQ(dir.names(), Names{display_name(temp)});
    EXPECT_EQ(journal.names(), Names{"case-folder"});
    // No journal folder: nothing.
    EXPECT_TRUE(recover_case_changes({}).empty());
    EXPECT_TRUE(recover_case_changes(journal.path() / L"missing").empty());
    NativePath none;
    EXPECT_EQ(Win32CaseJournal({}).write({}, none), 70);
}

// A run's shots of several files are in its record, and recovery puts a
// shot that a kill cut in two back under its old names. The record holds
// two shots: a photo with its RAW file and sidecar, and a photo and RAW
// file whose new names change only their case. `moved` are the entries
// that stand under their new names when the next start recovers.
TEST(Win32Shots, RecoveryPutsAShotCutInTwoBackWhole) {
    struct Entry {
        const char *from, *to;
    };
    const std::vector<Entry> entries = {{"a.jpg", "x01.JPG"},
                                        {"a.CR2", "x01.CR2"},
                                        {"a.jpg.xmp", "x01.JPG.xmp"},
                                        {"d.jpg", "D.JPG"},
                                        {"d.cr2", "D.CR2"}};
    const Names old_names = {"a.CR2", "a.jpg", "a.jpg.xmp", "d.cr2", "d.jpg"};
    const auto line = [](std::wstring& text, int n, const std::wstring& now) {
        std::size_t start = 0;
        for (int i = 0; i < n; ++i) start = text.find(L'\n', start) + 1;
        text.replace(start, text.find(L'\n', start) - start, now);
    };
    struct Case {
        const char* what;
        std::vector<std::size_t> moved;
        std::function<void(Folder&, CaseRecord&)> change;  // of the folder or the record
        std::function<void(std::wstring&)> edit;           // of the record's lines
        Names after;
        bool record_kept;
        Names told;
    };
    const Names photo_alone = {"a.CR2", "a.jpg.xmp", "d.cr2", "d.jpg", "x01.JPG"};
    const std::vector<Case> cases = {
        {"nothing moved", {}, {}, {}, old_names, false, {}},
        {"every file moved",
         {0, 1, 2, 3, 4},
         {},
         {},
         {"D.CR2", "D.JPG", "x01.CR2", "x01.JPG", "x01.JPG.xmp"},
         false,
         {}},
        {"the photo moved alone", {0}, {}, {}, old_names, false, {}},
        {"the photo and its RAW file moved", {0, 1}, {}, {}, old_names, false, {}},
        {"the sidecar moved alone", {2}, {}, {}, old_names, false, {}},
        {"a change of case moved alone", {3}, {}, {}, old_names, false, {}},
        {"one shot whole, the next cut in two",
         {0, 1, 2, 3},
         {},
         {},
         {"d.cr2", "d.jpg", "x01.CR2", "x01.JPG", "x01.JPG.xmp"},
         false,
         {}},
        {"a companion gone",
         {0},
         [](Folder& dir, CaseRecord&) { fs::remove(dir.path() / L"a.CR2"); },
         {},
         {"a.jpg", "a.jpg.xmp", "d.cr2", "d.jpg"},
         true,
         {"a.CR2"}},
        {"the photo's old name taken since",
         {0},
         [](Folder& dir, CaseRecord&) { dir.write("a.jpg", "another file"); },
         {},
         {"a.CR2", "a.jpg", "a.jpg.xmp", "d.cr2", "d.jpg", "x01.JPG"},
         true,
         {"x01.JPG"}},
        {"another volume under the folder's path",
         {0},
         [](Folder&, CaseRecord& r) { ++r.serial; },
         {},
         photo_alone,
         true,
         {".kronabel-0123456789abcdef-1", ".kronabel-0123456789abcdef-2",
          ".kronabel-0123456789abcdef-3", ".kronabel-0123456789abcdef-4",
          ".kronabel-0123456789abcdef-5"}},
        {"a shot of one file",
         {0},
         {},
         [&](std::wstring& t) { line(t, 4, L"S 0 1"); },
         photo_alone,
         true,
         {}},
        {"a shot past the entries",
         {0},
         {},
         [&](std::wstring& t) { line(t, 5, L"S 3 3"); },
         photo_alone,
         true,
         {}},
        {"shots that overlap",
         {0},
         {},
         [&](std::wstring& t) { line(t, 4, L"S 0 4"); },
         photo_alone,
         true,
         {}},
        {"a shot's size that is no number",
         {0},
         {},
         [&](std::wstring& t) { line(t, 4, L"S 0 3x"); },
         photo_alone,
         true,
         {}},
        {"a shot without its size",
         {0},
         {},
         [&](std::wstring& t) { line(t, 4, L"S 0"); },
         photo_alone,
         true,
         {}},
        {"a shot line too many",
         {0},
         {},
         [&](std::wstring& t) { line(t, 5, L"S 3 2\nS 3 2"); },
         photo_alone,
         true,
         {}},
    };
    for (const auto& c : cases) {
        Folder dir, journal;
        for (const auto& e : entries) dir.write(e.from, e.from);
        const auto facts = folder_facts_of(dir.path().native() + L"\\");
        ASSERT_TRUE(facts);
        CaseRecord record{facts->final_path, facts->serial, {}, {{0, 3}, {3, 2}}};
        for (const auto& e : entries) {
            const NativePath from = dir.path() / native_name(e.from);
            record.entries.push_back(
                {L".kronabel-0123456789abcdef-" + std::to_wstring(record.entries.size() + 1),
                 native_name(e.from),
                 native_name(e.to),
                 *listed_file_of(from),
                 {}});
            if (facts->keeps_file_ids) record.entries.back().index = file_id_of(from)->index;
        }
        // Through a name of its own, as a change of case goes.
        for (const auto k : c.moved)
            ASSERT_TRUE(MoveFileExW((dir.path() / native_name(entries[k].from)).c_str(),
                                    (dir.path() / L"moving").c_str(), 0) &&
                        MoveFileExW((dir.path() / L"moving").c_str(),
                                    (dir.path() / native_name(entries[k].to)).c_str(), 0));
        if (c.change) c.change(dir, record);
        NativePath path;
        ASSERT_EQ(Win32CaseJournal(journal.path()).write(record, path), 0);
        if (c.edit) {
            std::string bytes = journal.read(display_name(path.filename()));
            std::wstring text(bytes.size() / 2, L'\0');
            std::memcpy(text.data(), bytes.data(), bytes.size());
            c.edit(text);
            bytes.assign(reinterpret_cast<const char*>(text.data()), text.size() * 2);
            journal.write(display_name(path.filename()), bytes);
        }
        const auto unproven = recover_case_changes(journal.path());
        EXPECT_EQ(dir.names(), c.after) << c.what;
        for (const auto& e : entries)
            for (const auto* name : {e.from, e.to})
                if (std::count(c.after.begin(), c.after.end(), name) && !c.change) {
                    EXPECT_EQ(dir.read(name), e.from) << c.what << ": " << name;
                }
        EXPECT_EQ(fs::exists(path), c.record_kept) << c.what;
        Names told;
        for (const auto& found : unproven) told = utf8(found.names);
        EXPECT_EQ(told, c.told) << c.what;
    }
}

// A run of shots stopped at each of its steps (each move, the flush, the
// end of the record), the disk left as a kill leaves it; then the next
// start's recovery. Each shot stands whole, under its old names or under
// its new ones, no file is lost or left under a temporary name, no record
// is kept and nothing is told. The same for the undo of that run.
TEST(Win32Shots, AStopAtEachStepSplitsNoShot) {
    struct Stopped {};
    using Plan = std::vector<std::pair<NativePath, NativePath>>;
    // Shots beyond the tenth entry of the record too.
    Plan run = {{L"a.jpg", L"x01.JPG"}, {L"a.CR2", L"x01.CR2"}, {L"a.jpg.xmp", L"x01.JPG.xmp"},
                {L"b.jpg", L"x02.JPG"}, {L"d.jpg", L"D.JPG"},   {L"d.cr2", L"D.CR2"}};
    std::vector<std::size_t> shots = {3, 1, 2};
    for (const auto* stem : {L"e", L"f", L"g"}) {
        for (const auto* ext : {L".jpg", L".CR2", L".XMP"})
            run.emplace_back(std::wstring(stem) + ext, std::wstring(L"y") + stem + ext);
        shots.push_back(3);
    }
    // The undo goes shot by shot, the last first, each photo first.
    Plan undo;
    for (std::size_t end = run.size(), s = shots.size(); s-- > 0; end -= shots[s])
        for (std::size_t k = end - shots[s]; k < end; ++k)
            undo.emplace_back(run[k].second, run[k].first);
    const std::vector<std::size_t> undo_shots(shots.rbegin(), shots.rend());
    for (const bool undoing : {false, true}) {
        const Plan& plan = undoing ? undo : run;
        const auto& sizes = undoing ? undo_shots : shots;
        int stopped_at = 0;
        for (int at = 1; at < 40; ++at) {
            Folder dir, journal;
            for (const auto& [from, to] : run)
                dir.write(display_name(undoing ? to : from), display_name(undoing ? to : from));
            int steps = 0;
            bool stopped = false;
            try {
                Win32FolderRenamer renamer(dir.path().native() + L"\\", journal.path(),
                                           {.at_step = [&] {
                                               if (++steps == at) throw Stopped{};
                                           }});
                ASSERT_EQ(renamer.prepare(plan, sizes), 0);
                for (std::size_t first = 0, s = 0; s < sizes.size(); first += sizes[s++])
                    ASSERT_EQ(sizes[s] == 1
                                  ? renamer.rename(plan[first].first, plan[first].second)
                                  : renamer.rename_shot(
                                        {plan.begin() + first, plan.begin() + first + sizes[s]}),
                              0);
                renamer.make_durable();
            } catch (const Stopped&) {
                stopped = true;
            }
            if (!stopped) break;
            stopped_at = at;
            const std::string where =
                (undoing ? "the undo stopped at step " : "stopped at step ") + std::to_string(at);
            const Names stopped_with = dir.names();
            EXPECT_TRUE(recover_case_changes(journal.path()).empty()) << where;
            EXPECT_TRUE(journal.names().empty()) << where;
            // Each shot under one side of its names, each file once; a shot
            // whole under its new names at the stop stays so.
            const Names now = dir.names();
            EXPECT_EQ(now.size(), run.size()) << where;
            for (std::size_t first = 0, s = 0; s < shots.size(); first += shots[s++]) {
                std::size_t under_new = 0, new_at_stop = 0;
                for (std::size_t k = first; k < first + shots[s]; ++k) {
                    const std::string from = display_name(run[k].first);
                    const std::string to = display_name(run[k].second);
                    const bool at_new = std::count(now.begin(), now.end(), to) > 0;
                    under_new += at_new;
                    new_at_stop += std::count(stopped_with.begin(), stopped_with.end(), to);
                    EXPECT_TRUE(at_new || std::count(now.begin(), now.end(), from))
                        << where << ": " << from;
                    EXPECT_EQ(dir.read(at_new ? to : from), undoing ? to : from) << where;
                }
                EXPECT_TRUE(under_new == 0 || under_new == shots[s])
                    << where << ": a shot cut in two, " << ::testing::PrintToString(now);
                if (new_at_stop == shots[s]) {
                    EXPECT_EQ(under_new, shots[s]) << where << ": a whole shot moved back";
                }
            }
        }
        EXPECT_GT(stopped_at, 18) << (undoing ? "the undo" : "the run");
    }
}

// A shot whose companion went before the run is recorded without it, and
// the record stays one a later start reads: a run stopped in its change
// of case after that shot failed is put right.
TEST(Win32Shots, AShotMissingAFileLeavesTheRecordReadable) {
    struct Stopped {};
    Folder dir, journal;
    for (const auto* n : {"a.jpg", "c.jpg"}) dir.write(n, n);
    Win32FolderRenamer renamer(dir.path().native() + L"\\", journal.path(),
                               {.between_moves = [] { throw Stopped{}; }});
    const std::vector<std::pair<NativePath, NativePath>> plan = {
        {L"a.jpg", L"x01.JPG"}, {L"a.CR2", L"x01.CR2"}, {L"c.jpg", L"C.JPG"}};
    ASSERT_EQ(renamer.prepare(plan, {2, 1}), 0);
    EXPECT_EQ(renamer.rename_shot({plan[0], plan[1]}), 53);
    EXPECT_THROW(renamer.rename(L"c.jpg", L"C.JPG"), Stopped);
    EXPECT_TRUE(recover_case_changes(journal.path()).empty());
    EXPECT_EQ(dir.names(), (Names{"C.JPG", "a.jpg"}));
    EXPECT_EQ(dir.read("C.JPG"), "c.jpg");
    EXPECT_TRUE(journal.names().empty());
}

// A shot whose companion's new name is taken while the shot moves, and
// whose photo's old name too: the photo cannot go back, so the record is
// kept for the next start, which tells it once.
TEST(Win32Shots, AShotThatCannotGoBackKeepsItsRecord) {
    Folder dir, journal;
    for (const auto* n : {"a.jpg", "a.CR2"}) dir.write(n, n);
    int steps = 0;
    Win32FolderRenamer renamer(dir.path().native() + L"\\", journal.path(), {.at_step = [&] {
                                   // Before the companion's move.
                                   if (++steps != 3) return;
                                   dir.write("x01.CR2", "taken");
                                   dir.write("a.jpg", "taken");
                               }});
    const std::vector<std::pair<NativePath, NativePath>> shot = {{L"a.jpg", L"x01.JPG"},
                                                                 {L"a.CR2", L"x01.CR2"}};
    ASSERT_EQ(renamer.prepare(shot, {2}), 0);
    EXPECT_EQ(renamer.rename_shot(shot), 58);
    renamer.make_durable();
    EXPECT_EQ(dir.names(), (Names{"a.CR2", "a.jpg", "x01.CR2", "x01.JPG"}));
    ASSERT_EQ(journal.names().size(), 1u);
    const auto unproven = recover_case_changes(journal.path());
    ASSERT_EQ(unproven.size(), 1u);
    EXPECT_EQ(utf8(unproven[0].names), Names{"x01.JPG"});
    EXPECT_EQ(dir.read("x01.JPG"), "a.jpg");
}

// The platform's calls leave no handle open: one left on a card's folder
// or volume would keep the card from being taken out.
TEST(Win32Handles, NoneIsLeftOpen) {
    Folder dir, journal;
    dir.write("a.jpg", "A");
    dir.write("a.CR2", "R");
    // A record recovery cannot trust beside the one it acts on.
    journal.write("case-broken", "x");
    // The lowest free handle: the system gives the lowest free slot, so a
    // handle left open takes it.
    const auto lowest_free = [] {
        HANDLE probe = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        CloseHandle(probe);
        return probe;
    };
    const NativePath folder = dir.path().native() + L"\\";
    // Once first: what the system opens once for good (its own caches).
    const auto calls = [&] {
        (void)file_id_of(dir.path() / L"a.jpg");
        (void)file_id_of(dir.path() / L"missing");
        (void)listed_file_of(dir.path() / L"a.jpg");
        (void)win32_folder_identity(dir.path());
        (void)folder_facts_of(folder);
        (void)flush_volume_of(folder, {L"a.jpg"});
        (void)recover_case_changes(journal.path());
        // A shot cut in two, put back together by a start's recovery.
        if (const auto facts = folder_facts_of(folder)) {
            CaseRecord record{facts->final_path, facts->serial, {}, {{0, 2}}};
            for (const auto* name : {L"a.jpg", L"a.CR2"}) {
                const NativePath from = dir.path() / name;
                record.entries.push_back({L".kronabel-0123456789abcdef-" + std::wstring(name), name,
                                          std::wstring(L"x01") + (name + 1), *listed_file_of(from),
                                          facts->keeps_file_ids
                                              ? std::optional(file_id_of(from)->index)
                                              : std::nullopt});
            }
            MoveFileExW((dir.path() / L"a.jpg").c_str(), (dir.path() / L"x01.jpg").c_str(), 0);
            NativePath path;
            Win32CaseJournal(journal.path()).write(record, path);
            (void)recover_case_changes(journal.path());
            EXPECT_EQ(dir.names(), (Names{"a.CR2", "a.jpg"}));
        }
        (void)instance_mutex_name("-handles");
        std::int64_t modified = 0;
        (void)read_file_head(dir.path() / L"a.jpg", 100, modified);
        Win32FileSystem files(journal.path());
        (void)files.list_files(dir.path(), "*.JPG");
        (void)files.folder_facts(dir.path());
        Win32Drives drives({{dir.path().root_path(), ""}}, dir.path());
        drives.read_volume_names();
        (void)drives.change_current_drive(drives.list()[0]);
    };
    calls();
    const HANDLE before = lowest_free();
    calls();
    EXPECT_EQ(lowest_free(), before);
}

// Whether a file's ID is evidence: only where the volume keeps IDs and its
// file system does not make them from the entry's place.
TEST(Win32Volume, FileIdsCountWhereTheFileSystemKeepsThem) {
    Folder dir;
    const auto facts = folder_facts_of(dir.path().native() + L"\\");
    ASSERT_TRUE(facts);
    wchar_t name[MAX_PATH + 1] = L"";
    DWORD serial = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationW(dir.path().root_path().c_str(), nullptr, 0, &serial, nullptr,
                                      &flags, name, MAX_PATH + 1));
    const std::wstring system = name;
    const bool fat = system == L"FAT" || system == L"FAT32" || system == L"exFAT" ||
                     system == L"FAT12" || system == L"FAT16" || system == L"vfat";
    EXPECT_EQ(facts->keeps_file_ids, (flags & FILE_SUPPORTS_OPEN_BY_FILE_ID) && !fat) << system;
    EXPECT_EQ(facts->serial, serial);
    EXPECT_EQ(facts->final_path.back(), L'\\');
    EXPECT_FALSE(folder_facts_of(dir.path() / L"missing"));
    // The FAT family, by any spelling the system gives, makes IDs from the
    // entries; the others keep them.
    for (const wchar_t* fat : {L"FAT", L"FAT12", L"FAT16", L"FAT32", L"exFAT", L"vfat", L"fat32"})
        EXPECT_TRUE(ids_follow_entries(fat)) << kronabel::utf8(fat);
    for (const wchar_t* other : {L"NTFS", L"ReFS", L"FATX", L""})
        EXPECT_FALSE(ids_follow_entries(other)) << kronabel::utf8(other);
}

// The journal folder is made in the user's own local data where it is
// missing; a file in its place gives none.
TEST(Win32CaseJournal, TheFolderIsMadeInTheUsersLocalData) {
    Folder local;
    wchar_t saved[MAX_PATH] = L"";
    const DWORD had = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH);
    SetEnvironmentVariableW(L"LOCALAPPDATA", local.path().c_str());
    const NativePath made = default_case_journal_folder();
    EXPECT_EQ(made, local.path() / L"Kronabel" / L"journal");
    EXPECT_TRUE(fs::is_directory(made));
    fs::remove(made);
    std::ofstream(local.path() / L"Kronabel" / L"journal") << "x";
    EXPECT_TRUE(default_case_journal_folder().empty());
    SetEnvironmentVariableW(L"LOCALAPPDATA", had && had < MAX_PATH ? saved : nullptr);
}

TEST(Win32ErrorNumbers, FromWin32Codes) {
    const std::vector<std::pair<unsigned long, int>> table = {
        {ERROR_FILE_NOT_FOUND, 53},   {ERROR_PATH_NOT_FOUND, 76},
        {ERROR_ACCESS_DENIED, 70},    {ERROR_INVALID_DRIVE, 68},
        {ERROR_NOT_SAME_DEVICE, 74},  {ERROR_WRITE_PROTECT, 70},
        {ERROR_NOT_READY, 71},        {ERROR_SHARING_VIOLATION, 55},
        {ERROR_LOCK_VIOLATION, 70},   {ERROR_HANDLE_DISK_FULL, 61},
        {ERROR_DISK_FULL, 61},        {ERROR_BAD_NETPATH, 68},
        {ERROR_DEV_NOT_EXIST, 68},    {ERROR_FILE_EXISTS, 58},
        {ERROR_ALREADY_EXISTS, 58},   {ERROR_INVALID_NAME, 52},
        {ERROR_BAD_PATHNAME, 76},     {ERROR_FILENAME_EXCED_RANGE, 52},
        {ERROR_DIRECTORY, 76},        {ERROR_TOO_MANY_OPEN_FILES, 67},
        {ERROR_NOT_ENOUGH_MEMORY, 7}, {ERROR_UNRECOGNIZED_VOLUME, 71},
        {ERROR_INVALID_FUNCTION, 75}, {0, 75}};
    for (const auto& [code, number] : table)
        EXPECT_EQ(error_number_from_win32(code), number) << code;
}

TEST(Win32Drives, DriveLettersWithCurrentFoldersOfTheirOwn) {
    Win32Drives system;
    const auto drives = system.list();
    ASSERT_FALSE(drives.empty());
    // Every drive of the system, each once, in the order of their letters
    // (the test's prefix has at least C: and Z:).
    ASSERT_GE(drives.size(), 2u);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].root.native().size(), 3u);
        EXPECT_EQ(drives[i].root.native().substr(1), L":\\");
        if (i > 0) {
            EXPECT_LT(drives[i - 1].root.native(), drives[i].root.native());
        }
    }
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
    // A drive named by its letter alone, in either case; a path of no
    // drive belongs to the first.
    EXPECT_EQ(own.drive_of(L"q:").root, NativePath(L"Q:\\"));
    EXPECT_EQ(own.drive_of(L"Q:").root, NativePath(L"Q:\\"));
    EXPECT_EQ(own.drive_of(L"photos").root, NativePath(L"C:\\"));
    EXPECT_EQ(own.drive_of(L"quick").root, NativePath(L"C:\\"));
    EXPECT_EQ(own.drive_of(L"\\\\server\\share").root, NativePath(L"C:\\"));
    // No drives given: the system drive alone.
    Win32Drives bare({}, L"C:\\");
    ASSERT_EQ(bare.list().size(), 1u);
    EXPECT_EQ(bare.list()[0].root, NativePath(L"C:\\"));
    // No such drive: unavailable.
    EXPECT_EQ(own.change_current_drive({L"Q:\\", ""}), 68);
    own.set_current_folder(start / L"DCIM");
    // Entering a drive's folder checks it, without making it the process's
    // current folder (which would hold a card).
    const NativePath before = fs::current_path();
    EXPECT_EQ(own.change_current_drive(own.drive_of(start)), 0);
    EXPECT_EQ(own.current_folder(own.drive_of(start)), start / L"DCIM");
    EXPECT_EQ(fs::current_path(), before);
    // Its folder now a file: not entered, and kept.
    fs::remove(start / L"DCIM");
    std::ofstream(start / L"DCIM") << "x";
    EXPECT_EQ(own.change_current_drive(own.drive_of(start)), 76);
    EXPECT_EQ(own.current_folder(own.drive_of(start)), start / L"DCIM");
    // Its folder gone, the drive lands on its root.
    fs::remove(start / L"DCIM");
    EXPECT_EQ(own.change_current_drive(own.drive_of(start)), 0);
    EXPECT_EQ(own.current_folder(own.drive_of(start)), start.root_path());
}

TEST(Win32SingleInstance, OneHolderPerUser) {
    {
        // Two objects in one process count as two holders. Both are destroyed at the end of the
        // block, after which a new one must find itself alone.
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
    // Each file holds its own name as content, so a renamed file can still be traced to where it
    // came from.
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
    // The run stopped before a rename took place, so the folder is as it was.
    EXPECT_EQ(dir.names(), (Names{"a.jpg", "b.jpg", "c.jpg", "x01.JPG"}));
    EXPECT_EQ(dir.read("x01.JPG"), "x01.JPG");
    fs::remove(dir.path() / L"x01.JPG");
    // The folder has changed since the last listing, so the pattern and the button are used again
    // before the second run.
    model.user_chooses_pattern(2);
    model.user_clicks(ControlId::Command2);
    model.user_edits_text(ControlId::Text2, "写真");
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.shown.back().text, "変換が終了しました。");
    // Numbers follow the list order with two digits, so a.jpg became 01 and c.jpg became 03.
    EXPECT_EQ(dir.read("写真01.JPG"), "a.jpg");
    EXPECT_EQ(dir.read("写真03.JPG"), "c.jpg");
}

// 関連ファイルも同じ名前にする: each photo's RAW file and sidecars take its new
// name with it, 元に戻す brings them back, and a companion whose new name
// is taken stops the run before its photo moves.
TEST(Win32Run, AShotsFilesKeepOneNumber) {
    Folder dir;
    for (const auto* n : {"a.jpg", "a.CR2", "a.jpg.xmp", "b.jpg", "b.XMP", "x02.XMP"})
        dir.write(n, n);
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
    model.user_clicks(ControlId::kanren);
    model.user_chooses_pattern(2);  // *.JPG
    model.user_clicks(ControlId::Command2);
    model.user_edits_text(ControlId::Text2, "x");
    model.user_clicks(ControlId::Command4);
    // b.XMP's new name x02.XMP is taken: a's shot is renamed, b's is not.
    EXPECT_EQ(dialogs.shown.back().text, "既に同じ名前のファイルが存在します。");
    EXPECT_EQ(dir.names(),
              (Names{"b.XMP", "b.jpg", "x01.CR2", "x01.JPG", "x01.JPG.xmp", "x02.XMP"}));
    EXPECT_EQ(dir.read("x01.CR2"), "a.CR2");
    EXPECT_EQ(dir.read("x01.JPG.xmp"), "a.jpg.xmp");
    model.user_clicks(ControlId::modosu);
    EXPECT_EQ(dir.names(), (Names{"a.CR2", "a.jpg", "a.jpg.xmp", "b.XMP", "b.jpg", "x02.XMP"}));
    EXPECT_EQ(dir.read("a.CR2"), "a.CR2");
}

// A JPEG whose EXIF block gives DateTimeOriginal, its fraction and offset,
// as a camera writes them (little-endian), under a Japanese name.
std::string exif_jpeg(const std::string& taken, const std::string& fraction,
                      const std::string& offset) {
    auto u16 = [](int v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
    auto u32 = [&](int v) { return u16(v & 0xFFFF) + u16(v >> 16 & 0xFFFF); };
    auto entry = [&](int tag, int type, int count, int value) {
        return u16(tag) + u16(type) + u32(count) + u32(value);
    };
    // IFD0 at 8 (one entry: the EXIF directory at 26); the EXIF directory
    // of three ASCII values longer than four bytes, stored after it.
    std::string tiff = std::string("II*\0", 4) + u32(8);
    tiff += u16(1) + entry(0x8769, 4, 1, 26) + u32(0);
    const int values = 26 + 2 + 3 * 12 + 4;
    const std::string a = taken + '\0', b = fraction + '\0', c = offset + '\0';
    tiff += u16(3) + entry(0x9003, 2, static_cast<int>(a.size()), values) +
            entry(0x9011, 2, static_cast<int>(c.size()), values + static_cast<int>(a.size())) +
            entry(0x9291, 2, static_cast<int>(b.size()),
                  values + static_cast<int>(a.size() + c.size())) +
            u32(0);
    tiff += a + c + b;
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const int length = static_cast<int>(body.size()) + 2;
    return std::string("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + body +
           std::string("\xFF\xD9", 2);
}

TEST(Win32PhotoReader, ReadsTheDatesAndTheLastWriteTime) {
    Folder folder;
    folder.write("写真1.JPG", exif_jpeg("2024:05:01 10:00:00", "123456", "+09:00"));
    folder.write("plain.JPG", "no photo");
    Win32PhotoReader reader;
    const auto dates = reader.dates(
        folder.path(),
        {native_name("写真1.JPG"), native_name("plain.JPG"), native_name("missing.JPG")});
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates[0].taken, "2024:05:01 10:00:00");
    EXPECT_EQ(dates[0].sub_seconds, "123456");
    EXPECT_EQ(dates[0].offset, "+09:00");
    EXPECT_EQ(dates[1].taken, "");
    // Written a moment ago: after 2020 and no later than a day from now.
    const auto now_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    for (const int i : {0, 1}) {
        EXPECT_GT(dates[i].modified_ns, 1'577'836'800LL * 1'000'000'000);
        EXPECT_LT(dates[i].modified_ns, now_ns + 86'400LL * 1'000'000'000);
    }
    EXPECT_EQ(dates[2].modified_ns, 0);
    // A photo another program holds open for writing (a camera's own
    // transfer) is read all the same, and left as it was.
    const HANDLE held = CreateFileW((folder.path() / native_name("写真1.JPG")).c_str(),
                                    GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(reader.dates(folder.path(), {native_name("写真1.JPG")})[0].taken,
              "2024:05:01 10:00:00");
    CloseHandle(held);
    // Its identity too, also while another program holds it with no
    // sharing at all.
    const HANDLE sole = CreateFileW((folder.path() / native_name("写真1.JPG")).c_str(),
                                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(sole, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(file_id_of(folder.path() / native_name("写真1.JPG")));
    CloseHandle(sole);
    // The head of a file is its first bytes, up to the limit asked.
    std::int64_t modified = 0;
    const auto head = read_file_head(folder.path() / native_name("plain.JPG"), 4, modified);
    ASSERT_TRUE(head);
    EXPECT_EQ(std::string(head->begin(), head->end()), "no p");
    EXPECT_EQ(modified, dates[1].modified_ns);
    const auto whole = read_file_head(folder.path() / native_name("plain.JPG"), 100, modified);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), "no photo");
    EXPECT_FALSE(read_file_head(folder.path() / native_name("missing.JPG"), 100, modified));
}

}  // namespace
}  // namespace kronabel::testing
