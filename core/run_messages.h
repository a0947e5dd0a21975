#pragma once

#include "dialogs.h"
#include "messages.h"

namespace kronabel {

// The question before a run and the message at its end, alike for both
// patterns.
inline const Message kConfirmRun{text::kConfirmStart, text::kConfirmStartTitle, Buttons::YesNo,
                                 Icon::Question, Answer::No};
inline const Message kRunFinished{text::kRunFinished, text::kRunFinishedTitle};

}  // namespace kronabel
