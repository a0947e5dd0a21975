#pragma once

#include "dialogs.h"
#include "drives.h"
#include "error_texts.h"
#include "event_pump.h"
#include "file_system.h"
#include "help_engine.h"
#include "photo_reader.h"
#include "screen.h"
#include "windows.h"

namespace kronabel {

// Everything the window logic asks of the platform.
struct Platform {
    Dialogs& dialogs;
    FileSystem& file_system;
    Drives& drives;
    ErrorTexts& error_texts;
    EventPump& event_pump;
    Windows& windows;
    HelpEngine& help;
    Screen& screen;
    // Where photos' dates are read for the order by time taken; none: the
    // order leaves List1 as listed.
    PhotoReader* photos = nullptr;
};

}  // namespace kronabel
