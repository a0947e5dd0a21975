#pragma once

#include <string>

#include "core/error_number.h"
#include "core/error_texts.h"

namespace kronabel {

// The run-time error number of an errno value (POSIX), or of a Win32
// error code (Windows).
#ifdef _WIN32
int error_number_from_win32(unsigned long code);
#else
int error_number_from_errno(int err);
#endif

// The Japanese standard text of a run-time error number; an unknown number
// gets a generic text that still carries it.
std::string standard_error_text(int number);

class StandardErrorTexts final : public ErrorTexts {
  public:
    std::string text(int number) override { return standard_error_text(number); }
};

}  // namespace kronabel
