#pragma once

#include <string>

namespace kronabel {

// The standard message text of a run-time error number.
class ErrorTexts {
  public:
    virtual ~ErrorTexts() = default;
    virtual std::string text(int number) = 0;
};

}  // namespace kronabel
