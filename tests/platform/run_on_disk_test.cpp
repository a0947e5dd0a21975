// Whole runs of the window model on real folders with the real rename.
#include <gtest/gtest.h>

#include "platform/error_numbers.h"
#include "platform/posix_drives.h"
#include "platform/posix_file_system.h"
#include "support/fakes.h"
#include "support/temp_folder.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

// Joins the window model to a real folder and file system, while dialogs, pump, windows, help and
// screen are fakes. A test calls start(), selects files, then calls run(). The model is declared
// last, so it is destroyed before the objects it was given.
struct RunOnDiskTest : ::testing::Test {
    TempFolder dir;
    FakeDialogs dialogs;
    PosixFileSystem fs;
    std::unique_ptr<PosixDrives> drives;
    StandardErrorTexts errors;
    FakePump pump;
    FakeWindows windows;
    FakeHelp help;
    FakeScreen screen;
    std::unique_ptr<MainWindow> model;

    // The files are written before the window loads, so the list can be checked straight after
    // this call.
    void start(const Names& files) {
        dir.write_all(files);
        drives = std::make_unique<PosixDrives>(std::vector<Drive>{{"/", "/"}}, dir.path());
        model = std::make_unique<MainWindow>(
            Platform{dialogs, fs, *drives, errors, pump, windows, help, screen});
        model->maindisp_Load();
    }
    const MainWindowState& s() const { return model->state(); }
    // Clicks the names in the order given. The position is looked up again for each name, so it
    // stays right if an earlier click changed the list. Each name must be in List1, or the index
    // passed is one past the end.
    void pick(const Names& names) {
        for (const auto& n : names) {
            const auto& items = s().List1.items;
            const auto it = std::find_if(items.begin(), items.end(),
                                         [&](const NativePath& p) { return p.native() == n; });
            model->user_chooses_item(ControlId::List1, static_cast<int>(it - items.begin()));
        }
    }
    // The base name has to be in the text box before the button starts the run.
    void run(const std::string& base) {
        model->user_edits_text(ControlId::Text2, base);
        model->user_clicks(ControlId::Command4);
    }
};

TEST_F(RunOnDiskTest, NumericRunRenamesInClickOrderKeepingContents) {
    start({"IMG_10.TXT", "IMG_9.TXT", "IMG_8.TXT"});
    // Numbers in names sort by value: plain byte order would put IMG_10 before IMG_8.
    EXPECT_EQ(ModelFixture::items(s().List1), (Names{"IMG_8.TXT", "IMG_9.TXT", "IMG_10.TXT"}));
    pick({"IMG_10.TXT", "IMG_8.TXT", "IMG_9.TXT"});
    run("photo");
    // Numbers follow the clicks, not the list: IMG_10 was clicked first and becomes 01, though it
    // is listed last.
    EXPECT_EQ(dir.read("photo01.TXT"), "content of IMG_10.TXT");
    EXPECT_EQ(dir.read("photo02.TXT"), "content of IMG_8.TXT");
    EXPECT_EQ(dir.read("photo03.TXT"), "content of IMG_9.TXT");
    EXPECT_EQ(dir.names().size(), 3u);
    EXPECT_TRUE(s().List2.items.empty());
}

TEST_F(RunOnDiskTest, AlphabeticRunRenamesNamesThatAreNotUtf8) {
    start({"caf\xE9.TXT", "b.txt"});
    EXPECT_EQ(s().List1.items[1].native(), "caf\xE9.TXT");
    // Takes the place of pick(): both files are renamed below without being clicked one by one.
    model->user_clicks(ControlId::Command2);
    model->user_chooses_option(ControlId::Option2);
    run("");
    // With an empty base the letters alone form the name, counting aaa, aab in list order, and
    // .txt comes out as .TXT.
    EXPECT_EQ(dir.read("aaa.TXT"), "content of b.txt");
    EXPECT_EQ(dir.read("aab.TXT"), "content of caf\xE9.TXT");
}

TEST_F(RunOnDiskTest, NamesOfEveryOddKindAreListedAndRenamed) {
    const Names odd = {"with space.txt",
                       "-leading-dash.txt",
                       "--.txt",
                       "new\nline.txt",
                       "tab\there.txt",
                       "写真.txt",
                       "\xF0\x9F\x93\xB7.txt",
                       "e\xCC\x81.txt",  // emoji; e with a combining acute
                       "caf\xE9.txt",
                       std::string(251, 'x') + ".txt",  // not UTF-8; 255 bytes
                       "semi;colon $HOME `x`.txt",
                       "*?[].txt"};
    start(odd);
    ASSERT_EQ(s().List1.items.size(), odd.size());
    // The names all change, so only the contents can be compared across the run.
    const auto before = content_set(dir.contents());
    model->user_clicks(ControlId::Command2);
    run("写真\xF0\x9F\x93\xB7");
    EXPECT_EQ(dialogs.shown.back().title, "変換終了");
    const auto names = dir.names();
    // Stops the test here on a wrong count, since front() and back() need a list that is not
    // empty.
    ASSERT_EQ(names.size(), odd.size());
    // The literal is split because a hex escape takes in every hex digit after it, so \xB7 would
    // swallow 001.
    EXPECT_EQ(names.front(),
              "写真\xF0\x9F\x93\xB7"
              "001.TXT");
    EXPECT_EQ(names.back(),
              "写真\xF0\x9F\x93\xB7"
              "012.TXT");
    EXPECT_EQ(content_set(dir.contents()), before);
}

}  // namespace
}  // namespace kronabel::testing
