#pragma once

#include <string>
#include <vector>

#include "messages.h"
#include "native_name.h"

namespace kronabel {

// The message that tells the user what an interrupted run left in
// `folder` that recovery could not prove its own, and so left as it was.
inline std::string unproven_text(const std::string& folder, const std::vector<std::string>& names) {
    std::string text = std::string(text::kRecoveryUnproven) + text::kRecoveryFolder +
                       display_name(NativePath(folder));
    std::string listed;
    for (const auto& name : names) {
        if (name == folder) continue;  // the folder itself is named above
        if (!listed.empty()) listed += text::kRecoveryNameSeparator;
        listed += display_name(NativePath(name));
    }
    if (!listed.empty()) text += text::kRecoveryNames + listed;
    return text;
}

}  // namespace kronabel
