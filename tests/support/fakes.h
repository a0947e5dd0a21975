/*
 * Stands in for the platform with objects that hold everything in memory, so window logic can be
 * driven without a real disk, screen or dialog. The fixture builds the model on one set of these
 * fakes; a test fills their public fields, clicks through the model, then reads what the fakes
 * recorded. Failures, answers and callbacks are set beforehand and take effect when the model's
 * call arrives. A renamer keeps no files itself: it changes the maps, counters and log of the file
 * system that made it, so successive renamers share them.
 */
#pragma once

// Fakes of the platform interfaces for the window logic's tests.

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/main_window.h"
#include "core/natural_order.h"
#include "core/platform.h"
#include "core/run_preview.h"

namespace kronabel::testing {

// A native name as the fakes keep it: its bytes on POSIX, UTF-8 on Windows.
inline std::string key(const NativePath& path) {
#ifdef _WIN32
    return display_name(path);
#else
    return path.native();
#endif
}

class FakeDialogs final : public Dialogs {
  public:
    std::vector<Message> shown;
    std::deque<Answer> answers;  // for Yes/No questions; Yes when empty
    // Runs after the message is recorded and before the answer is picked, so a callback can still
    // queue the answer to the very question it is given.
    std::function<void(const Message&)> on_show;
    // Whether the details of a question are opened before it is answered.
    bool open_details = true;

    Answer show(const Message& message) override {
        // Fetched before the answer is returned, so the details are worked out before the caller
        // acts on that answer.
        if (open_details) message.details.get();
        shown.push_back(message);
        if (on_show) on_show(message);
        // An Ok box takes nothing from the queue: queued answers pair up with the questions alone.
        if (message.buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) return Answer::Yes;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : shown) out.push_back(m.text);
        return out;
    }
};

// Folders of named files held in memory. A rename never replaces.
class FakeFileSystem final : public FileSystem {
  public:
    // folder -> name -> content
    std::map<std::string, std::map<std::string, std::string>> folders;
    // Paths as the renamers get them, a separator at the end included; reopening adds an entry
    // too.
    std::vector<std::string> opened_for_renaming;
    // Successful renames only; a file renamed to its own name succeeds without an entry here or in
    // the log.
    std::vector<std::pair<std::string, std::string>> renames;
    // rename number (1-based) -> error number returned instead of renaming
    std::map<int, int> fail_at;
    // rename number (1-based) of a failure -> where it left its file
    std::map<int, std::string> set_aside_at;
    // Counts attempts, failed ones included, across all renamers. After a run of three renames,
    // the first rename of the next renamer is number 4 in fail_at.
    int rename_count = 0;
    // folder -> how often another folder took its path (its identity)
    std::map<std::string, int> generation;
    std::vector<std::string> last_listing;  // what list_files returned last
    // Consulted by refuses_name alone; a rename to such a name still goes through.
    std::set<std::string> refused;          // names the file system refuses
    // What the renamers were told, in order: "plan OLD>NEW ...", "rename
    // OLD>NEW", "durable"; and the error number a plan is refused with.
    std::vector<std::string> log;
    int refuse_plan = 0;

    // The content records the name a file started with, so a test can tell after renames which
    // file it is looking at. With no names it still creates an empty folder.
    void add(const std::string& folder, const std::vector<std::string>& names) {
        auto& f = folders[folder];
        for (const auto& n : names) f[n] = "content of " + n;
    }
    // Comes out in the map's byte order, not natural order: "a10" stands before "a2". An unknown
    // folder gives an empty list.
    std::vector<std::string> names(const std::string& folder) const {
        std::vector<std::string> out;
        if (auto it = folders.find(folder); it != folders.end())
            for (const auto& [n, c] : it->second) out.push_back(n);
        return out;
    }

    // How the folders take names, for the confirmation's details.
    bool case_insensitive = false;
    bool writable = true;
    int facts_read = 0;  // how often folder_facts was asked
    FolderFacts folder_facts(const NativePath& folder) override {
        ++facts_read;
        FolderFacts facts{{}, case_insensitive, writable};
        for (const auto& n : names(key(folder))) facts.entries.push_back({n, false});
        return facts;
    }
    bool refuses_name(const NativePath&, const NativePath& name) override {
        return refused.count(key(name)) > 0;
    }
    std::vector<NativePath> list_files(const NativePath& folder,
                                       const std::string& pattern) override {
        std::vector<std::string> out;
        const auto it = folders.find(key(folder));
        // Cleared before the folder is checked, so an unknown folder does not leave the previous
        // listing behind.
        last_listing.clear();
        if (it == folders.end()) return {};
        // Drops the leading "*", so "*.JPG" becomes ".JPG" and the rest is compared literally. The
        // pattern must not be empty, or substr throws.
        const std::string ext = pattern.substr(1);
        for (const auto& [name, content] : it->second) {
            // A name needs at least one character before the ending; this also keeps the
            // subtraction below from wrapping around.
            if (name.size() <= ext.size()) continue;
            std::string tail = name.substr(name.size() - ext.size());
            std::string want = ext;
            // Both sides are lowered, so "a.jpg" matches "*.JPG". The unsigned char matters
            // because tolower is undefined for negative values.
            for (auto* s : {&tail, &want})
                std::transform(s->begin(), s->end(), s->begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (tail == want) out.push_back(name);
        }
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return natural_less(a, b); });
        last_listing = out;
        return {out.begin(), out.end()};
    }

    // Holds a reference to its file system, which must outlive it.
    class Renamer final : public FolderRenamer {
      public:
        Renamer(FakeFileSystem& fs, std::string folder, bool same = true)
            : fs_(fs), folder_(std::move(folder)), same_(same) {}
        // Where the last counted attempt left its file if it was set to fail that way; empty
        // otherwise.
        NativePath aside_;
        std::string identity() const override {
            // For example "/home/user/#0". Raising the generation makes an identity saved earlier
            // stop matching. The generation map is keyed by the path as opened, with its final
            // separator, whereas folders is keyed without it.
            return folder_ + "#" + std::to_string(fs_.generation[folder_]);
        }
        NativePath set_aside() const override { return aside_; }
        int prepare(const std::vector<std::pair<NativePath, NativePath>>& plan) override {
            std::string line = "plan";
            for (const auto& [from, to] : plan) line += " " + key(from) + ">" + key(to);
            // Logged before the result is returned, so a refused plan shows up in the log as well.
            fs_.log.push_back(line);
            return fs_.refuse_plan;
        }
        void make_durable() override { fs_.log.emplace_back("durable"); }
        int rename(const NativePath& from, const NativePath& to) override {
            // The path now belongs to another folder: answered with the same number as a missing
            // folder, and not counted as an attempt.
            if (!same_) return 76;
            const int n = ++fs_.rename_count;
            aside_.clear();
            if (auto it = fs_.fail_at.find(n); it != fs_.fail_at.end()) {
                // Only the reported place changes. The file stays under its old name in the map,
                // and a place set for an attempt that is not in fail_at is ignored.
                if (fs_.set_aside_at.count(n)) aside_ = fs_.set_aside_at[n];
                return it->second;
            }
            std::string dir = folder_;
            // "/home/user/" becomes "/home/user" to match the keys of folders; the root "/" stays
            // whole.
            if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            auto f = fs_.folders.find(dir);
            if (f == fs_.folders.end()) return 76;
            auto& files = f->second;
            if (!files.count(key(from))) return 53;
            // Must come before the check for a taken name, or a file keeping its name would
            // collide with itself.
            if (key(from) == key(to)) return 0;
            // Compares exact names whatever case_insensitive says, so "a.txt" can become "A.TXT"
            // here as an ordinary rename.
            if (files.count(key(to))) return 58;
            files[key(to)] = files[key(from)];
            files.erase(key(from));
            fs_.renames.emplace_back(key(from), key(to));
            fs_.log.push_back("rename " + key(from) + ">" + key(to));
            return 0;
        }

      private:
        FakeFileSystem& fs_;
        std::string folder_;
        bool same_;
    };

    std::vector<NativePath> list_subfolders(const NativePath&) override { return {}; }
    std::unique_ptr<FolderRenamer> open_for_renaming(const NativePath& folder_path) override {
        // The native separator at the end reads as "/" here.
        std::string folder = key(folder_path);
        // The path must not be empty, since back() needs a character. Rename strips only "/", so a
        // backslash left here would keep the folder from being found.
        if (folder.back() == '\\') folder.back() = '/';
        opened_for_renaming.push_back(folder);
        return std::make_unique<Renamer>(*this, folder);
    }
    std::unique_ptr<FolderRenamer> reopen_for_renaming(const NativePath& folder_path,
                                                       const std::string& identity) override {
        // Opened first to record the path and compute the identity the path has now. A mismatch
        // does not fail here; it appears when the returned renamer is asked to rename.
        auto renamer = open_for_renaming(folder_path);
        const bool same = renamer->identity() == identity;
        return std::make_unique<Renamer>(*this, opened_for_renaming.back(), same);
    }
};

// Drives "/" and "/media/card" by default; a drive can be made to fail.
class FakeDrives final : public Drives {
  public:
    // Must keep at least one entry: the first is the fallback for a path under no listed root.
    std::vector<Drive> drives{{"/", "/"}, {"/media/card", "card"}};
    std::map<std::string, NativePath> current{{"/", "/home/user"}};
    std::map<std::string, int> fail;  // drive root -> error number
    Drive now{"/", "/"};
    std::vector<std::string> changes;

    std::vector<Drive> list() override { return drives; }
    Drive drive_of(const NativePath& path) override {
        Drive best = drives.front();
        for (const auto& d : drives) {
            const auto& r = key(d.root);
            // The longest matching root wins: "/media/card/DCIM" begins with both "/" and
            // "/media/card", and 11 characters beat 1.
            if (key(path).rfind(r, 0) == 0 && r.size() > key(best.root).size()) best = d;
        }
        return best;
    }
    int change_current_drive(const Drive& drive) override {
        changes.push_back(key(drive.root));
        // The attempt is already recorded at this point, but a failing drive leaves the current
        // one unchanged.
        if (auto it = fail.find(key(drive.root)); it != fail.end()) return it->second;
        now = drive;
        return 0;
    }
    Drive current_drive() override { return now; }
    NativePath current_folder(const Drive& drive) override {
        auto it = current.find(key(drive.root));
        // A drive without a remembered folder starts at its root.
        return it == current.end() ? drive.root : it->second;
    }
    void set_current_folder(const NativePath& folder) override {
        // Remembered under the folder's own drive, so the other drives keep theirs; the current
        // drive does not change.
        current[key(drive_of(folder).root)] = folder;
    }
};

class FakeErrorTexts final : public ErrorTexts {
  public:
    // Puts the number into the text, so a test can read from a dialog which error was raised: 58
    // gives "error 58".
    std::string text(int number) override { return "error " + std::to_string(number); }
};

class FakePump final : public EventPump {
  public:
    int runs = 0;
    std::function<void(int)> on_run;  // receives the run count
    void run_pending() override {
        // Counted before the callback, which therefore sees 1 on the first run and can act at a
        // chosen point while the model is still working.
        ++runs;
        if (on_run) on_run(runs);
    }
};

class FakeWindows final : public Windows {
  public:
    std::vector<std::pair<std::string, WindowId>> calls;
    std::function<void()> on_close_main;  // the close request a real window raises
    // Returns at once instead of waiting for the window to close.
    void open_modal(WindowId w) override { calls.emplace_back("open", w); }
    void close(WindowId w) override {
        calls.emplace_back("close", w);
        // Raised from inside close, after the call is recorded, so the model may be re-entered
        // before close returns.
        if (w == WindowId::maindisp && on_close_main) on_close_main();
    }
};

class FakeHelp final : public HelpEngine {
  public:
    std::vector<std::string> requests;
    void show_contents(const std::string& file) override { requests.push_back(file); }
};

class FakeScreen final : public Screen {
  public:
    // Twips, at 15 to the pixel: 19200 by 15360 for a screen of 1280 by 1024.
    int width = 1280 * 15, height = 1024 * 15;
    int width_twips() override { return width; }
    int height_twips() override { return height; }
};

// Records what the model reports.
class RecordingObserver final : public ModelObserver {
  public:
    // Entries read "List1 +0,3" for three rows added from row 0, "List2 -1" for row 1 removed,
    // "List1 clear", "run" and "end". Control and focus changes leave no entry.
    std::vector<std::string> events;
    void control_changed(ControlId) override {}
    void rows_appended(ControlId l, std::size_t first, std::size_t count) override {
        events.push_back(name(l) + " +" + std::to_string(first) + "," + std::to_string(count));
    }
    void row_removed(ControlId l, std::size_t row) override {
        events.push_back(name(l) + " -" + std::to_string(row));
    }
    void list_cleared(ControlId l) override { events.push_back(name(l) + " clear"); }
    void focus_changed(ControlId) override {}
    void run_state_changed(bool running) override { events.push_back(running ? "run" : "end"); }

  private:
    static std::string name(ControlId l) { return l == ControlId::List1 ? "List1" : "List2"; }
};

// A main window model on fakes, started in /home/user.
struct ModelFixture {
    FakeDialogs dialogs;
    FakeFileSystem fs;
    FakeDrives drives;
    FakeErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    // Declared after the fakes it uses, because members are built in order and destroyed in
    // reverse: the fakes exist before the model and outlast it.
    MainWindow model{Platform{dialogs, fs, drives, errors, pump, windows, help, screen}};

    const MainWindowState& s() const { return model.state(); }
    static std::vector<std::string> items(const ListBox& list) {
        std::vector<std::string> out;
        for (const auto& p : list.items) out.push_back(key(p));
        return out;
    }
    // Picks names of List1 in the given order.
    void pick(const std::vector<std::string>& names) {
        for (const auto& n : names) {
            // Read again for each name, because a chosen row leaves List1 and shifts those below:
            // choosing rows 0, 1, 0 of three takes the first, third and second.
            const auto all = items(s().List1);
            const auto it = std::find(all.begin(), all.end(), n);
            // A name not in the list passes the list's size, one past the last row.
            model.user_chooses_item(ControlId::List1, static_cast<int>(it - all.begin()));
        }
    }
};

}  // namespace kronabel::testing
