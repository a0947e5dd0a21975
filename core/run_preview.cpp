/*
 * Builds the confirmation's details by playing the run through on a set of names, without renaming
 * anything. Each pair is checked against the names as the earlier pairs left them, then changes
 * the set in turn. A marked pair does not end the listing; the later ones are worked out as if it
 * had succeeded.
 */
#include "run_preview.h"

#include <unordered_set>

#include "messages.h"

namespace kronabel {

std::string run_details(const std::vector<NativePath>& selection,
                        const std::vector<NativePath>& folder_names,
                        const std::function<std::string(std::size_t)>& new_name,
                        const std::function<bool(const NativePath&)>& refused) {
    // The names in the folder as the run goes: each rename frees its old
    // name and takes its new one.
    std::unordered_set<NativePath::string_type> taken;
    taken.reserve(folder_names.size() + selection.size());
    for (const auto& name : folder_names) taken.insert(name.native());
    std::string details;
    details.reserve(selection.size() * 48);
    for (std::size_t k = 0; k < selection.size(); ++k) {
        const NativePath& old_name = selection[k];
        const std::string name = new_name(k);
        const NativePath target = native_name(name);
        details += display_name(old_name);
        details += text::kDetailsArrow;
        details += name;
        if (target.native() != old_name.native()) {
            // With 1.txt and 2.txt becoming 2.txt and 3.txt, the first pair is marked, as 2.txt is
            // still there. In the opposite order 2.txt is freed first and neither is marked.
            if (taken.count(target.native()))
                details += text::kDetailsTaken;
            else if (refused(target))
                details += text::kDetailsRefused;
            taken.erase(old_name.native());
            taken.insert(target.native());
        }
        details += '\n';
    }
    if (!details.empty()) details.pop_back();
    return details;
}

}  // namespace kronabel
