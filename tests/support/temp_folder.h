/*
 * Makes a uniquely named folder that lasts as long as its object and is deleted with all its
 * content by the destructor. Files are written and read by names relative to it, and snapshots of
 * name to content can be reduced to the contents alone, to compare a folder before and after
 * renames.
 */
#pragma once

// A real temporary folder for tests that touch the file system.

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kronabel::testing {

class TempFolder {
  public:
    explicit TempFolder(const std::string& base = {}) {
        std::string templ =
            (base.empty() ? std::filesystem::temp_directory_path().string() : base) +
            "/kronabel-test-XXXXXX";
        // mkdtemp fills in the X's inside templ's own buffer, so templ then holds the real path;
        // on failure path_ stays empty.
        path_ = mkdtemp(templ.data()) ? templ : std::string{};
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken the owner's rights away, which would keep remove_all from listing
        // or deleting entries; ec keeps the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(*this / name, std::ios::binary) << content;
    }
    void write_all(const std::vector<std::string>& names) const {
        // Each content carries its first name, so a file stays recognisable after a rename.
        for (const auto& n : names) write(n, "content of " + n);
    }
    // A file that cannot be opened reads as empty.
    std::string read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every entry of the folder (hidden ones too) with its content.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> out;
        if (DIR* d = opendir(path_.c_str())) {
            while (const dirent* e = readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") out[n] = read(n);
            }
            closedir(d);
        }
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // The map's order makes the names come out sorted.
        for (const auto& [n, c] : contents()) out.push_back(n);
        return out;
    }

  private:
    std::string path_;
};

// The multiset of contents: what must survive any run unchanged.
inline std::vector<std::string> content_set(const std::map<std::string, std::string>& folder) {
    std::vector<std::string> out;
    for (const auto& [n, c] : folder) out.push_back(c);
    // The map is ordered by name: {a: "2", b: "1"} and its swap both become {"1", "2"}, and
    // duplicates stay.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace kronabel::testing
