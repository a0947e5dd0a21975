#include <gtest/gtest.h>

#include "platform/help_file.h"
#include "support/temp_folder.h"

namespace kronabel::testing {
namespace {

// The help file comes with the program: beside it, or in its installed data
// folder. One in the current folder (the user's card) is never opened.
TEST(HelpFile, OnlyTheProgramsOwnFolders) {
    TempFolder prefix;
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share/kronabel");
    std::filesystem::create_directories(prefix / "card");
    const NativePath bin = prefix / "bin";
    prefix.write("card/kronabel.hlp", "planted");
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(prefix / "card");
    EXPECT_EQ(find_help_file("kronabel.hlp", bin), std::nullopt);
    prefix.write("share/kronabel/kronabel.hlp", "installed");
    EXPECT_EQ(find_help_file("kronabel.hlp", bin),
              NativePath(prefix / "share/kronabel/kronabel.hlp"));
    prefix.write("bin/kronabel.hlp", "beside");
    EXPECT_EQ(find_help_file("kronabel.hlp", bin), NativePath(prefix / "bin/kronabel.hlp"));
    std::filesystem::current_path(saved);
}

}  // namespace
}  // namespace kronabel::testing
