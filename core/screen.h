/*
 * Lets the window logic ask for the screen's size in twips.
 */
#pragma once

namespace kronabel {

class Screen {
  public:
    virtual ~Screen() = default;
    virtual int width_twips() = 0;
    virtual int height_twips() = 0;
};

}  // namespace kronabel
