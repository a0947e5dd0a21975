/*
 * Pairs the leftover files of a folder with the photos of a run and works out their new names. The
 * run's old names are indexed by folded stem and by folded whole name, and each folder name is
 * then looked up in both indexes. A match with exactly one photo becomes a rename, and the results
 * are gathered photo by photo. Matching uses folded text, while the names returned keep their own
 * bytes and extension case.
 */
#include "photo_companions.h"

#include <map>
#include <set>
#include <utility>

namespace kronabel {

namespace {

// Only A to Z change, so the bytes of UTF-8 letters outside ASCII pass through as they are and the
// length stays the same. Callers rely on that when they cut by position.
std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The name before its last dot; none (npos) when it has no extension.
std::size_t stem_length(std::string_view name) {
    // A dot in first place does not count, so ".xmp" has no stem and cannot match a photo by an
    // empty one.
    const std::size_t dot = name.rfind('.');
    return dot == 0 || dot == std::string_view::npos ? std::string_view::npos : dot;
}

}  // namespace

std::string companion_text(const NativePath& name) {
#ifdef _WIN32
    return display_name(name);
#else
    return name.native();
#endif
}

NativePath companion_path(const std::string& text) {
#ifdef _WIN32
    return native_name(text);
#else
    return NativePath(text);
#endif
}

std::vector<CompanionRename> companion_renames(
    const std::vector<std::string>& folder_names,
    const std::vector<std::pair<std::string, std::string>>& run) {
    // The photos by their folded stem and by their folded whole name.
    std::map<std::string, std::vector<std::size_t>> by_stem;
    std::map<std::string, std::vector<std::size_t>> by_name;
    std::set<std::string> in_run;
    for (std::size_t k = 0; k < run.size(); ++k) {
        const std::string& old_name = run[k].first;
        in_run.insert(old_name);
        by_name[folded(old_name)].push_back(k);
        if (const std::size_t n = stem_length(old_name); n != std::string::npos)
            by_stem[folded(std::string_view(old_name).substr(0, n))].push_back(k);
    }
    // One list per photo turns folder order into run order. The callers walk the result with a
    // single forward cursor and would skip companions that came out of order.
    std::vector<std::vector<CompanionRename>> per_photo(run.size());
    for (const std::string& name : folder_names) {
        // This test is by exact bytes, unlike the folded lookups below.
        if (in_run.count(name)) continue;
        std::set<std::size_t> owners;
        std::string to;
        // IMG_0001.JPG.xmp: the photo's whole name, then ".xmp".
        if (name.size() > 4 && folded(std::string_view(name).substr(name.size() - 4)) == ".xmp") {
            const auto it = by_name.find(folded(std::string_view(name).substr(0, name.size() - 4)));
            if (it != by_name.end())
                for (const std::size_t k : it->second) {
                    owners.insert(k);
                    to = run[k].second + name.substr(name.size() - 4);
                }
        }
        // IMG_0001.CR2: the photo's stem, another extension.
        if (const std::size_t n = stem_length(name); n != std::string::npos) {
            const auto it = by_stem.find(folded(std::string_view(name).substr(0, n)));
            if (it != by_stem.end())
                for (const std::size_t k : it->second) {
                    const std::string& photo_new = run[k].second;
                    const std::size_t new_stem = stem_length(photo_new);
                    owners.insert(k);
                    // With IMG_0001.JPG becoming photo001.JPG, IMG_0001.CR2 has n = 8 and gives
                    // "photo001" + ".CR2".
                    to = (new_stem == std::string::npos ? photo_new
                                                        : photo_new.substr(0, new_stem)) +
                         name.substr(n);
                }
        }
        // With IMG_1.JPG and IMG_1.CR2 both in the run, IMG_1.XMP has two owners and stays put.
        // `to` then holds just the last match, so it may be used only past this test.
        if (owners.size() != 1) continue;
        const std::size_t k = *owners.begin();
        per_photo[k].push_back(CompanionRename{k, name, std::move(to)});
    }
    std::vector<CompanionRename> out;
    for (auto& list : per_photo)
        for (auto& c : list) out.push_back(std::move(c));
    return out;
}

}  // namespace kronabel
