#pragma once

#include <vector>

#include "core/native_name.h"

namespace kronabel {

// The folder's visible subfolders in natural order.
std::vector<NativePath> list_subfolders(const NativePath& folder);

}  // namespace kronabel
