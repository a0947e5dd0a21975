#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"
#include "native_name.h"
#include "photo_companions.h"

namespace kronabel {

// Why a new name would stop the run.
enum class Stop : unsigned char {
    None,
    FileTaken,    // another file of the folder has it
    FolderTaken,  // a folder of the folder has it
    Refused,      // the file system does not take it
    Unwritable,   // nothing can be renamed in the folder
    Companion,    // a photo's own name is free, but a file of its shot stops it
};

// One old → new pair of the coming run.
struct DetailRow {
    std::string old_name;  // as shown
    std::string new_name;
    Stop stop = Stop::None;
    bool companion = false;  // a file of the shot of the photo above it
};

// The confirmation's details: every old → new pair in run order, the
// names that would stop the run, and a summary line to read first.
class RunDetails {
  public:
    RunDetails() = default;
    explicit RunDetails(std::vector<DetailRow> rows);

    std::size_t size() const { return rows_.size(); }
    const DetailRow& row(std::size_t k) const { return rows_[k]; }
    // The row as one line: "old → new", and its mark when it would stop
    // the run. Only the first such row says that the run stops there. A
    // companion's line is set in under its photo's.
    std::string row_text(std::size_t k) const;
    // How many names would stop the run (a photo stopped only by a file
    // of its shot is not counted: that file's name is).
    std::size_t stopping() const { return stopping_; }
    // The row where the run would stop first: a shot stops at its photo.
    std::optional<std::size_t> first_stop() const { return first_stop_; }
    // How many names the run changes, how many would stop it, and the
    // line number (from 1) where it would stop first.
    std::string summary() const;
    // The summary, then every row, one a line.
    std::string text() const;
    // The rows whose lines have the most characters, at most `count`, the
    // longest first: a window measures these to find its widest line, as
    // characters differ in width.
    std::vector<std::size_t> longest_rows(std::size_t count) const;

  private:
    std::vector<DetailRow> rows_;
    std::size_t stopping_ = 0;
    std::optional<std::size_t> first_stop_;
};

// The details of renaming `selection` in a folder of `folder`'s facts.
// `new_name(k)`: the new name of the k-th file; `refused`: whether the file
// system refuses a name. A new name stops the run where a file or folder
// of the folder has it (compared as the folder's file system compares
// names) and no earlier rename of the run frees it, or where the file
// system refuses it; in a folder that cannot be written it stops at its
// first name. Each photo's `companions` are listed under it; a shot moves
// whole or not at all, so where a name of it would stop the run, none of
// its renames frees or takes a name, and a photo whose own name is free
// is marked as stopped by its shot.
RunDetails run_details(const std::vector<NativePath>& selection, const FolderFacts& folder,
                       const std::function<std::string(std::size_t)>& new_name,
                       const std::function<bool(const NativePath&)>& refused,
                       const std::vector<CompanionRename>& companions = {});

}  // namespace kronabel
