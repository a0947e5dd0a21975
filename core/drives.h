#pragma once

#include <string>
#include <vector>

#include "native_name.h"

namespace kronabel {

// A volume with its own tree: a drive letter on Windows, a mount point
// elsewhere.
struct Drive {
    NativePath root;
    std::string label;

    bool operator==(const Drive& other) const { return root.native() == other.root.native(); }
};

// The drives and the process's current folder on each of them.
class Drives {
  public:
    virtual ~Drives() = default;
    virtual std::vector<Drive> list() = 0;
    // The offered drive that holds `path`.
    virtual Drive drive_of(const NativePath& path) = 0;
    // Makes `drive` the current drive. Returns 0 or a run-time error number
    // (68 when the drive cannot be used).
    virtual int change_current_drive(const Drive& drive) = 0;
    virtual Drive current_drive() = 0;
    // The current folder kept for `drive`.
    virtual NativePath current_folder(const Drive& drive) = 0;
    // Makes `folder` the current folder of the drive that holds it.
    virtual void set_current_folder(const NativePath& folder) = 0;
};

}  // namespace kronabel
