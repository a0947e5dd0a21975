/*
 * Drives the form's model through fakes for files, dialogs and event pumping, and checks the run
 * that names files by three letters counting up from aaa. Each test selects its files first, then
 * sets the answers and hooks it needs before clicking Command4, since the preview, the question
 * and the renames all happen within that click. The last name, the progress lines, the limit of
 * 17500 and a close part way are covered.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct AlphabeticRunTest : ::testing::Test, ModelFixture {
    void select(int count) {
        Names names;
        // Starting at 100001 keeps every number six digits wide, so text order and number order
        // agree and the last file listed is number `count`.
        for (int i = 1; i <= count; ++i) names.push_back("f" + std::to_string(100000 + i) + ".jpg");
        fs.add("/home/user", names);
        model.maindisp_Load();
        model.user_chooses_pattern(2);  // *.JPG
        model.user_clicks(ControlId::Command2);
        model.user_chooses_option(ControlId::Option2);
    }
};

struct Group {
    int files;
    std::string last;
};

void PrintTo(const Group& g, std::ostream* out) {
    *out << g.files << " files, last " << g.last;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LetterGroups : public AlphabeticRunTest, public ::testing::WithParamInterface<Group> {};

TEST_P(LetterGroups, LastPreviewIsTheGroupOfTheLastFile) {
    select(GetParam().files);
    model.user_edits_text(ControlId::Text2, "img");
    // Answering No stops after the preview, so the texts and the list can be checked with nothing
    // renamed.
    dialogs.answers = {Answer::No};
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(s().Text3.text, "imgaaa.JPG");
    EXPECT_EQ(s().Text4.text, "img" + GetParam().last + ".JPG");
    // The details end with the same last name.
    const auto& details = *dialogs.shown.at(0).details;
    ASSERT_EQ(details.size(), static_cast<std::size_t>(GetParam().files));
    EXPECT_EQ(details.row(details.size() - 1).new_name, "img" + GetParam().last + ".JPG");
    EXPECT_EQ(s().keta_len, 3);
    EXPECT_TRUE(fs.renames.empty());
    EXPECT_EQ(s().List2.items.size(), static_cast<std::size_t>(GetParam().files));
}

// File n gets n - 1 written in base 26 with a as 0. For 17500 that is 17499 = 25 * 676 + 23 * 26 +
// 1, so z, x, b. The pairs 26 and 27, and 676 and 677, stand on either side of a carry.
INSTANTIATE_TEST_SUITE_P(Table, LetterGroups,
                         ::testing::Values(Group{1, "aaa"}, Group{2, "aab"}, Group{26, "aaz"},
                                           Group{27, "aba"}, Group{676, "azz"}, Group{677, "baa"},
                                           Group{17500, "zxb"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and the file count keeps them distinct.
                             return std::to_string(info.param.files) + "_files_end_at_" +
                                    info.param.last;
                         });

TEST_F(AlphabeticRunTest, RenamesEveryFileAndShowsProgressFromTheSecond) {
    select(28);
    model.user_edits_text(ControlId::Text6, "7");  // plays no part
    model.user_chooses_option(ControlId::Option1);
    model.user_clicks(ControlId::keta_5);
    model.user_chooses_option(ControlId::Option2);
    std::vector<std::string> progress;
    // -1 tells a question that was never asked from one asked before any pump.
    int pumps_before_question = -1;
    dialogs.on_show = [&](const Message& m) {
        if (m.buttons == Buttons::YesNo) pumps_before_question = pump.runs;
    };
    pump.on_run = [&](int) { progress.push_back(s().Text1.text); };
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(pumps_before_question, 1);
    const auto names = fs.names("/home/user");
    ASSERT_EQ(names.size(), 28u);
    EXPECT_EQ(names.front(), "aaa.JPG");
    // Index 26 is the 27th file, the first one after the last letter wraps from z to a.
    EXPECT_EQ(names[26], "aba.JPG");
    EXPECT_EQ(names.back(), "abb.JPG");
    EXPECT_EQ(fs.folders["/home/user"]["aaa.JPG"], "content of f100001.jpg");
    ASSERT_EQ(progress.size(), 28u);  // the preview pump, then files 2 to 28
    EXPECT_EQ(progress[0], "");
    EXPECT_EQ(progress[1], "aab.JPG ←　f100002.jpg");
    EXPECT_EQ(dialogs.shown.back(), (Message{"変換が終了しました。", "変換終了"}));
    EXPECT_TRUE(s().List2.items.empty());
    EXPECT_FALSE(s().Text1.visible);
}

TEST_F(AlphabeticRunTest, OneFileGetsNoProgressLine) {
    select(1);
    std::vector<std::string> progress;
    pump.on_run = [&](int) { progress.push_back(s().Text1.text); };
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(fs.names("/home/user"), Names{"aaa.JPG"});
    // The single entry comes from the preview's pump, when the progress text is still empty.
    EXPECT_EQ(progress, Names{""});
}

TEST_F(AlphabeticRunTest, MoreThan17500FilesAreRefused) {
    // One file over the limit: the refusal comes before the preview, so no pump runs, Text3 stays
    // empty and the list is kept.
    select(17501);
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.texts(), Names{"ファイル数が多すぎます．\r\n17500以下にしてください．"});
    EXPECT_EQ(s().List2.items.size(), 17501u);
    EXPECT_TRUE(fs.renames.empty());
    EXPECT_EQ(s().Text3.text, "");
    EXPECT_EQ(pump.runs, 0);
}

TEST_F(AlphabeticRunTest, All17500FilesAreRenamed) {
    select(17500);
    model.user_clicks(ControlId::Command4);
    const auto names = fs.names("/home/user");
    EXPECT_EQ(names.size(), 17500u);
    EXPECT_EQ(names.back(), "zxb.JPG");
    EXPECT_EQ(fs.renames.size(), 17500u);
}

TEST_F(AlphabeticRunTest, CarryRoutineAdvancesFromThePositionGiven) {
    select(1);
    dialogs.answers = {Answer::No};
    model.user_clicks(ControlId::Command4);  // letters: a a a, keta_len 3
    model.shift_1(2);
    model.shift_1(2);
    // letters[1] is the rightmost letter, so position 2 is the middle one: two steps take it from
    // a to c and leave its neighbours alone.
    EXPECT_EQ(s().letters[3] + s().letters[2] + s().letters[1], "aca");
}

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

TEST_F(AlphabeticRunTest, CloseWhileThePreviewIsPaintedEndsBeforeTheQuestion) {
    select(3);
    // A close asked for during the pump is turned down while the click is still being handled. The
    // click then ends without its question and closes the main window itself, and the request made
    // from that hook is accepted.
    pump.on_run = [&](int) { EXPECT_FALSE(model.user_requests_close()); };
    windows.on_close_main = [&] { EXPECT_TRUE(model.user_requests_close()); };
    model.user_clicks(ControlId::Command4);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(fs.renames.empty());
    ASSERT_EQ(windows.calls.size(), 3u);
    EXPECT_EQ(windows.calls.back().second, WindowId::maindisp);
}

}  // namespace
}  // namespace kronabel::testing
