#pragma once

#include <string>

namespace kronabel {

// The platform's help engine.
class HelpEngine {
  public:
    virtual ~HelpEngine() = default;
    // Asks for the contents page of a help file named by its bare name. The
    // outcome is the engine's own; nothing is reported back.
    virtual void show_contents(const std::string& file_name) = 0;
};

}  // namespace kronabel
