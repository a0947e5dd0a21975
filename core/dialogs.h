#pragma once

#include <string>

#include "details_on_request.h"

namespace kronabel {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Question, Critical };
enum class Answer { Ok, Yes, No };

// The title of every message box that names none of its own.
inline constexpr const char* kProgramTitle = "Kronabel";

struct Message {
    std::string text;
    std::string title = kProgramTitle;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer default_button = Answer::Ok;
    // More that the box can show on request (the details window); not
    // part of what the message is.
    DetailsOnRequest details = {};

    bool operator==(const Message& other) const {
        return text == other.text && title == other.title && buttons == other.buttons &&
               icon == other.icon && default_button == other.default_button;
    }
};

// Modal message boxes: shows one and returns the button pressed.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual Answer show(const Message& message) = 0;
};

}  // namespace kronabel
