// 元に戻す: the last run that renamed anything, renamed back.
#include "main_window.h"
#include "messages.h"

namespace kronabel {

void MainWindow::modosu_Click() {
    if (!last_run_) return;
    const Message question{text::kConfirmUndo, kProgramTitle, Buttons::YesNo, Icon::Question,
                           Answer::No};
    if (p_.dialogs.show(question) != Answer::Yes) return;
    // Whatever comes of it, this run is not undone twice.
    const RunRecord run = std::move(*last_run_);
    last_run_.reset();
    set_enabled(ControlId::modosu, false);

    begin_run();
    set_visible(ControlId::Text1, true);
    // In the run's own folder only, and only if it is still that folder;
    // the last renamed first, each back under the name it had, never
    // replacing a file that took that name since.
    // A shot's files go back together, the last shot first, each shot's
    // photo first.
    const auto renamer = p_.file_system.reopen_for_renaming(run.folder_path, run.identity);
    std::vector<std::pair<NativePath, NativePath>> plan;
    plan.reserve(run.renamed.size());
    std::vector<std::size_t> shots(run.shots.rbegin(), run.shots.rend());
    if (shots.empty()) {
        for (auto it = run.renamed.rbegin(); it != run.renamed.rend(); ++it)
            plan.emplace_back(it->second, it->first);
    } else {
        for (std::size_t end = run.renamed.size(), s = 0; s < shots.size(); end -= shots[s++])
            for (std::size_t i = end - shots[s]; i < end; ++i)
                plan.emplace_back(run.renamed[i].second, run.renamed[i].first);
    }
    int error = shots.empty() ? renamer->prepare(plan) : renamer->prepare(plan, shots);
    for (std::size_t at = 0, s = 0; at < plan.size() && !error; ++s) {
        const std::size_t n = shots.empty() ? 1 : shots[s];
        const auto& [new_name, old_name] = plan[at];
        error = n == 1 ? renamer->rename(new_name, old_name)
                       : renamer->rename_shot({plan.begin() + static_cast<std::ptrdiff_t>(at),
                                               plan.begin() + static_cast<std::ptrdiff_t>(at + n)});
        if (error) break;
        at += n;
        set_text(ControlId::Text1,
                 display_name(old_name) + text::kProgressArrow + display_name(new_name));
        p_.event_pump.run_pending_between_files();
        if (stop_requested()) break;
    }
    // What it renamed back is written through to the volume before a
    // message can tell the user the undo is over.
    renamer->make_durable();
    if (error) p_.dialogs.show(Message{failure_text(error, *renamer)});
    set_text(ControlId::Text1, "");
    set_visible(ControlId::Text1, false);
    disp_data1();
    end_run();
}

}  // namespace kronabel
