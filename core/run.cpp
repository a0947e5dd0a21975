// What every renaming run shares: the start button, the begin and the end
// of a run, the step of one file, the handling of a failed rename and the
// run reset.
#include <optional>
#include <unordered_set>

#include "main_window.h"
#include "messages.h"
#include "run_messages.h"
#include "run_preview.h"
#include "utf8.h"

namespace kronabel {

// Trims the base name and start number before any run reads them, and refuses an empty selection
// before the previews are emptied. The chosen option then decides which of the two patterns runs.
void MainWindow::Command4_Click() {
    s_.base_name = trim_trailing_spaces(s_.base_name);
    s_.start_no = trim_trailing_spaces(s_.start_no);
    if (s_.List2.items.empty()) {
        p_.dialogs.show(Message{text::kNoFileSelected});
        set_focus(ControlId::Text2);
        return;
    }
    empty_previews();
    if (s_.Option1.value)
        change_suu();
    else if (s_.Option2.value)
        change_abc();
}

// Besides asking, this fills companions_, which begin_renaming, rename_one and rename_shot use
// afterwards. It therefore has to come before them, with the same new_name.
bool MainWindow::confirmed(const std::function<std::string(std::size_t)>& new_name) {
    Message question = kConfirmRun;
    const NativePath& folder = s_.File1.path;
    // The companions move with the run, so the folder is read for them
    // now; for the details alone only when they are opened.
    std::optional<FolderFacts> facts;
    // Cleared even when the box is unchecked, so companions of a question answered No do not slip
    // into the next run.
    companions_.clear();
    if (s_.kanren.checked) {
        facts = p_.file_system.folder_facts(folder);
        companions_ = run_companions(*facts, new_name);
    }
    question.details = DetailsOnRequest([&] {
        // The facts read for the companions are reused here, so the folder is read at most once
        // per question.
        if (!facts) facts = p_.file_system.folder_facts(folder);
        return run_details(
            s_.List2.items, *facts, new_name,
            [&](const NativePath& name) { return p_.file_system.refuses_name(folder, name); },
            companions_);
    });
    const Answer answer = p_.dialogs.show(question);
    // The details refer to locals of this function, so they are closed before it returns.
    question.details.close();
    return answer == Answer::Yes;
}

// Plans the whole run and has the renamer prepare it before the first file moves. A null result
// means fail_run has already shown the error and ended the run, so the caller has nothing left to
// do but return.
std::unique_ptr<FolderRenamer> MainWindow::begin_renaming(
    const std::function<std::string(std::size_t)>& new_name) {
    begin_run();
    set_visible(ControlId::Text1, true);
    // A new run: the one before can no longer be undone.
    last_run_.reset();
    set_enabled(ControlId::modosu, false);
    const NativePath folder_path = with_trailing_separator(s_.File1.path);
    auto renamer = p_.file_system.open_for_renaming(folder_path);
    this_run_ = RunRecord{folder_path, renamer->identity(), {}, {}};
    std::vector<std::pair<NativePath, NativePath>> plan;
    plan.reserve(s_.List2.items.size() + companions_.size());
    // Shot by shot where there are companions: each photo, then its own.
    std::vector<std::size_t> shots;
    // Both cursors over companions_ start at the front: c for the plan here, next_companion_ for
    // the renames later.
    next_companion_ = 0;
    // With two companions for photo 0, none for photo 1 and one for photo 2, shots becomes {3, 1,
    // 2} and the plan has 6 entries. The sizes in shots add up to the length of the plan.
    for (std::size_t k = 0, c = 0; k < s_.List2.items.size(); ++k) {
        plan.emplace_back(s_.List2.items[k], native_name(new_name(k)));
        if (companions_.empty()) continue;
        shots.push_back(1);
        for (; c < companions_.size() && companions_[c].photo == k; ++c, ++shots.back())
            plan.emplace_back(companion_path(companions_[c].from),
                              companion_path(companions_[c].to));
    }
    if (const int error =
            companions_.empty() ? renamer->prepare(plan) : renamer->prepare(plan, shots)) {
        fail_run(failure_text(error, *renamer));
        return nullptr;
    }
    // A borrowed pointer: the caller owns the renamer and must keep it alive until finish_run or
    // fail_run has called make_run_durable, which uses the pointer and clears it.
    renaming_ = renamer.get();
    return renamer;
}

void MainWindow::make_run_durable() {
    if (renaming_) renaming_->make_durable();
    renaming_ = nullptr;
}

// Keeps what was really renamed, even after a stop or failure partway. If nothing was, last_run_
// stays as begin_renaming left it, empty, with the undo button off.
void MainWindow::keep_for_undo() {
    if (!this_run_.renamed.empty()) {
        last_run_ = std::move(this_run_);
        set_enabled(ControlId::modosu, true);
    }
    this_run_ = {};
    companions_.clear();
}

// Must be called with k ascending from 0, since next_companion_ only moves forward. False means
// the run has failed and been ended already.
bool MainWindow::rename_one(FolderRenamer& renamer, std::size_t k, const NativePath& old_name,
                            const std::string& new_name) {
    const NativePath target = native_name(new_name);
    if (next_companion_ < companions_.size() && companions_[next_companion_].photo == k)
        return rename_shot(renamer, k, old_name, target);
    if (const int error = renamer.rename(old_name, target)) {
        fail_run(failure_text(error, renamer));
        return false;
    }
    // A file that keeps its name is left out of the undo record. Shot sizes are recorded only in
    // runs with companions, where each lone rename counts as a shot of 1.
    if (old_name.native() != target.native()) {
        this_run_.renamed.emplace_back(old_name, target);
        if (!companions_.empty()) this_run_.shots.push_back(1);
    }
    return true;
}

// Gathers the photo and its companions and hands them to the renamer in one call. The cursor moves
// past them even if that call fails, which is harmless because the failure ends the run.
bool MainWindow::rename_shot(FolderRenamer& renamer, std::size_t k, const NativePath& old_name,
                             const NativePath& target) {
    std::vector<std::pair<NativePath, NativePath>> shot{{old_name, target}};
    for (; next_companion_ < companions_.size() && companions_[next_companion_].photo == k;
         ++next_companion_)
        shot.emplace_back(companion_path(companions_[next_companion_].from),
                          companion_path(companions_[next_companion_].to));
    if (const int error = renamer.rename_shot(shot)) {
        fail_run(failure_text(error, renamer));
        return false;
    }
    // Counts only names that changed, so each size in this_run_.shots matches the entries added to
    // renamed. A shot of three with one unchanged name records 2, and one with no change records
    // nothing.
    std::size_t renamed = 0;
    for (auto& [from, to] : shot)
        if (from.native() != to.native()) {
            this_run_.renamed.emplace_back(std::move(from), std::move(to));
            ++renamed;
        }
    if (renamed) this_run_.shots.push_back(renamed);
    return true;
}

std::vector<CompanionRename> MainWindow::run_companions(
    const FolderFacts& facts, const std::function<std::string(std::size_t)>& new_name) const {
    if (!s_.kanren.checked) return {};
    // Files in either list are excluded, so a file the user can see and choose is not moved as a
    // companion unasked.
    std::unordered_set<std::string> listed;
    for (const ListBox* list : {&s_.List1, &s_.List2})
        for (const NativePath& name : list->items) listed.insert(companion_text(name));
    std::vector<std::string> others;
    for (const auto& entry : facts.entries)
        if (!entry.folder) {
            std::string name = companion_text(entry.name);
            if (!listed.count(name)) others.push_back(std::move(name));
        }
    std::vector<std::pair<std::string, std::string>> run;
    run.reserve(s_.List2.items.size());
    // The new name goes through native_name and back, so that companions are built from the name
    // the file will really get.
    for (std::size_t k = 0; k < s_.List2.items.size(); ++k)
        run.emplace_back(companion_text(s_.List2.items[k]),
                         companion_text(native_name(new_name(k))));
    return companion_renames(others, run);
}

// Pending events run here, between two files, which is where a stop request can arrive. On false
// the run is already finished and the caller must not rename further.
bool MainWindow::show_progress(const NativePath& old_name, const std::string& new_name) {
    set_text(ControlId::Text1, new_name + text::kProgressArrow + display_name(old_name));
    p_.event_pump.run_pending_between_files();
    if (stop_requested()) {
        finish_run();
        return false;
    }
    return true;
}

// The order matters: renames are made durable and kept for undo before the dialog waits for the
// user, and run_reset empties the lists while the run still counts as running. A stopped run skips
// the message but can still be undone.
void MainWindow::finish_run() {
    make_run_durable();
    keep_for_undo();
    if (!stop_requested()) p_.dialogs.show(kRunFinished);
    run_reset();
    end_run();
}

void MainWindow::run_reset() {
    for (const auto box :
         {ControlId::Text1, ControlId::Text2, ControlId::Text3, ControlId::Text4, ControlId::Text6})
        set_text(box, "");
    set_visible(ControlId::Text1, false);
    clear_list(ControlId::List1);
    clear_list(ControlId::List2);
    write_count_labels();
}

void MainWindow::begin_run() {
    running_ = true;
    ++listing_;
    if (observer_) observer_->run_state_changed(true);
}

void MainWindow::end_run() {
    running_ = false;
    if (observer_) observer_->run_state_changed(false);
    // A close requested during the run is carried out now that it is over.
    if (close_held_) {
        // Lowered before the call, and after running_ is false, so the held close is carried out
        // once and outside the run.
        close_held_ = false;
        owari_Click();
    }
}

// Adds the set-aside name to the error text when the renamer reports one, so the user can find
// that file.
std::string MainWindow::failure_text(int error, const FolderRenamer& renamer) {
    std::string text = p_.error_texts.text(error);
    if (const NativePath aside = renamer.set_aside(); !aside.empty())
        text += text::kSetAsidePrefix + display_name(aside) + text::kSetAsideSuffix;
    return text;
}

// Follows the same order as finish_run, but shows its message even when a stop was requested. The
// text has to be complete on entry, as nothing is asked of the renamer for it here.
void MainWindow::fail_run(const std::string& text) {
    make_run_durable();
    keep_for_undo();
    p_.dialogs.show(Message{text});
    run_reset();
    end_run();
}

}  // namespace kronabel
