#pragma once

// The parts of the platform a benchmark does not measure: every question
// answered Yes, no events, no windows, no help, a fixed screen.

#include "core/platform.h"

namespace kronabel::bench {

struct Yes final : Dialogs {
    Answer show(const Message& m) override {
        return m.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
};
struct NoPump final : EventPump {
    void run_pending() override {}
};
struct NoWindows final : Windows {
    void open_modal(WindowId) override {}
    void close(WindowId) override {}
};
struct NoHelp final : HelpEngine {
    void show_contents(const std::string&) override {}
};
struct FixedScreen final : Screen {
    int width_twips() override { return 19200; }
    int height_twips() override { return 15360; }
};

}  // namespace kronabel::bench
