/*
 * Plays a run through on paper and words the outcome for the details of the start question.
 * run_details keeps a map of the names in the folder, checks each shot against it and applies the
 * shot only if nothing in it stops. The finished rows go to RunDetails, which notes the first stop
 * and the number of stopping names once, then builds lines and the summary from them on demand. No
 * file is touched.
 */
#include "run_preview.h"

#include <algorithm>
#include <functional>

#include <unordered_map>

#include "messages.h"
#include "name_fold.h"

namespace kronabel {

namespace {

// A mark's text: where the run stops first, and any later name that would
// stop it too.
struct MarkTexts {
    Stop stop;
    const char* first;
    const char* later;
};

// Unwritable has one text for both cases because run_details gives it to the first row alone,
// which is then also the first stop.
constexpr MarkTexts kMarks[] = {
    {Stop::FileTaken, text::kDetailsFileTakenStops, text::kDetailsFileTaken},
    {Stop::FolderTaken, text::kDetailsFolderTakenStops, text::kDetailsFolderTaken},
    {Stop::Refused, text::kDetailsRefusedStops, text::kDetailsRefused},
    {Stop::Unwritable, text::kDetailsUnwritableStops, text::kDetailsUnwritableStops},
    {Stop::Companion, text::kDetailsCompanionStops, text::kDetailsCompanion},
};

// The bytes a name is compared by.
std::string name_bytes(const NativePath& name) {
#ifdef _WIN32
    return display_name(name);
#else
    return name.native();
#endif
}

}  // namespace

// A Companion mark can be the first stop but is not counted, since the name at fault has a mark of
// its own. A free photo name with a taken companion name gives first_stop_ at the photo and
// stopping_ 1.
RunDetails::RunDetails(std::vector<DetailRow> rows) : rows_(std::move(rows)) {
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        if (rows_[k].stop == Stop::None) continue;
        if (rows_[k].stop != Stop::Companion) ++stopping_;
        if (!first_stop_) first_stop_ = k;
    }
}

std::string RunDetails::row_text(std::size_t k) const {
    const DetailRow& r = rows_[k];
    std::string line = (r.companion ? text::kDetailsCompanionIndent : "") + r.old_name +
                       text::kDetailsArrow + r.new_name;
    for (const MarkTexts& mark : kMarks)
        if (mark.stop == r.stop) line += first_stop_ == k ? mark.first : mark.later;
    return line;
}

// Gives the positions of up to `count` rows, longest first, judged by bytes without building the
// lines. It is an estimate: the arrow and the companion indent are not counted.
std::vector<std::size_t> RunDetails::longest_rows(std::size_t count) const {
    // A mark adds about this many bytes to its line.
    constexpr std::size_t kMarkBytes = 90;
    std::vector<std::pair<std::size_t, std::size_t>> lengths;
    lengths.reserve(rows_.size());
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const DetailRow& r = rows_[k];
        lengths.emplace_back(
            r.old_name.size() + r.new_name.size() + (r.stop == Stop::None ? 0 : kMarkBytes), k);
    }
    const std::size_t n = std::min(count, lengths.size());
    // Only the first n need to be in order. Equal lengths are settled by the pair's second part,
    // so the later row comes first.
    std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(n),
                      lengths.end(), std::greater<>());
    std::vector<std::size_t> longest(n);
    for (std::size_t i = 0; i < n; ++i) longest[i] = lengths[i].second;
    return longest;
}

std::string RunDetails::summary() const {
    std::string line = std::to_string(rows_.size()) + text::kDetailsCountSuffix;
    if (!first_stop_) return line + text::kDetailsNoStop;
    // Rows are counted from 1 for the reader, while first_stop_ counts from 0.
    const std::string at = std::to_string(*first_stop_ + 1);
    // An unwritable folder stops the run at its start, so the number of other stopping names is
    // left out.
    if (rows_[*first_stop_].stop == Stop::Unwritable)
        return line + text::kDetailsUnwritablePrefix + at + text::kDetailsUnwritableSuffix;
    return line + std::to_string(stopping_) + text::kDetailsStoppingSuffix +
           text::kDetailsFirstStopPrefix + at + text::kDetailsFirstStopSuffix;
}

std::string RunDetails::text() const {
    std::string all = summary();
    // A guess at the size to spare reallocations; longer rows still fit, as the string grows.
    all.reserve(rows_.size() * 48);
    for (std::size_t k = 0; k < rows_.size(); ++k) all += '\n' + row_text(k);
    return all;
}

// The companions must be in ascending order of photo, as companion_renames returns them, because
// one cursor walks them beside the selection.
RunDetails run_details(const std::vector<NativePath>& selection, const FolderFacts& folder,
                       const std::function<std::string(std::size_t)>& new_name,
                       const std::function<bool(const NativePath&)>& refused,
                       const std::vector<CompanionRename>& companions) {
    // Names are compared through this key everywhere below, so the map follows the folder's own
    // case rule.
    const auto key = [&](const NativePath& name) {
        return folder.case_insensitive ? folded_name(name_bytes(name)) : name_bytes(name);
    };
    // The names in the folder as the run goes, each with whether a folder
    // has it: each rename frees its old name and takes its new one; a
    // rename that stops leaves its file where it was.
    std::unordered_map<std::string, bool> taken;
    taken.reserve(folder.entries.size() + selection.size());
    for (const auto& entry : folder.entries) taken.emplace(key(entry.name), entry.folder);
    std::vector<DetailRow> rows;
    rows.reserve(selection.size() + companions.size());
    // Why one rename would stop the run, the names before it taken as the
    // earlier renames leave them.
    const auto stop_of = [&](const NativePath& old_name, const NativePath& target) {
        // Being taken is tested before `refused`, so a name that is both is reported as taken.
        // Where case is ignored, a.jpg to A.jpg has equal keys: it skips the taken test but is
        // still put to `refused`. A wholly unchanged name passes without any question.
        const std::string old_key = key(old_name), new_key = key(target);
        // A name that differs from the old one only where the file system
        // does not look is the file's own.
        if (new_key != old_key) {
            if (const auto it = taken.find(new_key); it != taken.end())
                return it->second ? Stop::FolderTaken : Stop::FileTaken;
            if (refused(target)) return Stop::Refused;
        } else if (target.native() != old_name.native() && refused(target)) {
            return Stop::Refused;
        }
        return Stop::None;
    };
    std::vector<std::pair<NativePath, NativePath>> shot;
    for (std::size_t k = 0, c = 0; k < selection.size(); ++k) {
        const std::size_t first = rows.size();
        shot.clear();
        std::string name = new_name(k);
        shot.emplace_back(selection[k], native_name(name));
        // The name is moved into the row here, so the native target above has to be made from it
        // first.
        rows.push_back(DetailRow{display_name(selection[k]), std::move(name)});
        for (; c < companions.size() && companions[c].photo == k; ++c) {
            shot.emplace_back(companion_path(companions[c].from), companion_path(companions[c].to));
            rows.push_back(DetailRow{display_name(shot.back().first),
                                     display_name(shot.back().second), Stop::None, true});
        }
        bool stops = false;
        // The whole shot is checked before any of it is applied, so a name freed by one member
        // still counts as taken for the others.
        for (std::size_t i = 0; i < shot.size(); ++i) {
            rows[first + i].stop = stop_of(shot[i].first, shot[i].second);
            stops = stops || rows[first + i].stop != Stop::None;
        }
        // This replaces any mark the first row had, because nothing can be renamed in the folder
        // at all.
        if (!folder.writable && k == 0) {
            rows[first].stop = Stop::Unwritable;
            stops = true;
        }
        // The photo's row carries the mark when only a companion is at fault, so the first stop
        // points at the start of the shot.
        if (stops && rows[first].stop == Stop::None) rows[first].stop = Stop::Companion;
        // A stopped shot leaves the map alone: its old names stay taken for the rows after it, and
        // its new names are not claimed.
        if (stops) continue;
        for (const auto& [from, to] : shot)
            if (const std::string old_key = key(from), new_key = key(to); new_key != old_key) {
                // With b to c before a to b, b is free by the time a needs it and both pass. In
                // the other order a to b stops, as b is still there.
                taken.erase(old_key);
                taken.emplace(new_key, false);
            }
    }
    return RunDetails(std::move(rows));
}

}  // namespace kronabel
