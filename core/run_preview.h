#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "native_name.h"

namespace kronabel {

// Every old → new pair of a coming run, one line each in run order, as the
// confirmation's details show them. A new name that would stop the run is
// marked: one that a file of the folder already has and that no earlier
// rename of the run frees, or one the folder's file system refuses.
// `folder_names`: every name in the folder; `new_name(k)`: the new name of
// the k-th file; `refused`: whether the file system refuses a name.
std::string run_details(const std::vector<NativePath>& selection,
                        const std::vector<NativePath>& folder_names,
                        const std::function<std::string(std::size_t)>& new_name,
                        const std::function<bool(const NativePath&)>& refused);

}  // namespace kronabel
