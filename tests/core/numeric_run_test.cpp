/*
 * Takes the numbered renaming from selection to finished folder and checks the names, the messages
 * and the state left behind. A test fills a folder, loads the form, selects files and clicks
 * Command4; the model then fills the preview, asks, renames in selection order and resets. Queued
 * answers and the hooks on the pump and the dialogs let a test refuse the question or act while a
 * run is under way. Later tests cover companion files, which move along with a photo when kanren
 * is on, and the details attached to the question.
 */
#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

struct NumericRunTest : ::testing::Test, ModelFixture {
    // A folder of `count` files f0001.txt ... selected in list order.
    void select(int count, const std::string& folder = "/home/user") {
        Names names;
        for (int i = 1; i <= count; ++i) {
            char buf[16];
            // Four padded digits keep name order equal to number order up to 9999 files. The
            // buffer holds the longest positive int as well: f, ten digits, .txt and the ending
            // zero make 16.
            std::snprintf(buf, sizeof buf, "f%04d.txt", i);
            names.push_back(buf);
        }
        fs.add(folder, names);
        model.maindisp_Load();
        model.user_clicks(ControlId::Command2);
    }
};

// A fix of 0 leaves the automatic width on; first and last are the preview expected in Text3 and
// Text4.
struct Width {
    int files;
    int fix;
    std::string start;
    std::string first, last;
};

void PrintTo(const Width& w, std::ostream* out) {
    *out << w.files << " files, width " << w.fix << ", start \"" << w.start << '"';
}

class NumericWidth : public NumericRunTest, public ::testing::WithParamInterface<Width> {};

TEST_P(NumericWidth, PreviewsFirstAndLastNames) {
    const auto& w = GetParam();
    select(w.files);
    if (w.fix)
        model.user_clicks(w.fix == 2   ? ControlId::keta_2
                          : w.fix == 3 ? ControlId::keta_3
                          : w.fix == 4 ? ControlId::keta_4
                                       : ControlId::keta_5);
    model.user_edits_text(ControlId::Text6, w.start);
    model.user_edits_text(ControlId::Text2, "p");
    // Answering No leaves the preview in place; a finished run would clear it before it could be
    // read.
    dialogs.answers = {Answer::No};
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(s().Text3.text, w.first);
    EXPECT_EQ(s().Text4.text, w.last);
}

// In the automatic rows the width is one digit more than the last number has. Ten files from 5 end
// at 14, giving three digits and p014; two from 99999 end at 100000, giving seven and p0100000. A
// start of 0 counts from 1 like an empty one. Five files from 95 end at 99, which just fits a
// fixed width of two. The .TXT comes from the pattern, as the files end in .txt.
INSTANTIATE_TEST_SUITE_P(
    Table, NumericWidth,
    ::testing::Values(
        Width{1, 0, "", "p01.TXT", "p01.TXT"}, Width{9, 0, "", "p01.TXT", "p09.TXT"},
        Width{10, 0, "", "p001.TXT", "p010.TXT"}, Width{15, 0, "", "p001.TXT", "p015.TXT"},
        Width{99, 0, "", "p001.TXT", "p099.TXT"}, Width{100, 0, "", "p0001.TXT", "p0100.TXT"},
        Width{10, 0, "5", "p005.TXT", "p014.TXT"}, Width{99, 2, "", "p01.TXT", "p99.TXT"},
        Width{15, 3, "", "p001.TXT", "p015.TXT"}, Width{5, 2, "95", "p95.TXT", "p99.TXT"},
        Width{2, 0, "99999", "p0099999.TXT", "p0100000.TXT"},
        Width{3, 0, "0", "p01.TXT", "p03.TXT"}, Width{3, 5, "00000", "p00001.TXT", "p00003.TXT"}),
    [](const auto& info) {
        const Width& w = info.param;
        return std::to_string(w.files) + "_files_" +
               (w.fix ? "fixed_" + std::to_string(w.fix) : std::string("auto")) + "_from_" +
               (w.start.empty() ? "empty" : w.start);
    });

struct TooFew {
    int files;
    std::string start;
};

void PrintTo(const TooFew& t, std::ostream* out) {
    *out << t.files << " files, start \"" << t.start << '"';
}

class NumericTooFewDigits : public NumericRunTest, public ::testing::WithParamInterface<TooFew> {};

// Both rows end at 100, which needs three digits where two are fixed: 100 files from 1, or six
// from 95. The refusal comes before the question, so only one message is seen.
TEST_P(NumericTooFewDigits, RefusesAndChangesNothing) {
    select(GetParam().files);
    model.user_clicks(ControlId::keta_2);
    model.user_edits_text(ControlId::Text6, GetParam().start);
    model.set_text(ControlId::Text3, "old");
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.texts(), Names{"桁数が足りません"});
    EXPECT_EQ(s().Text3.text, "");
    EXPECT_EQ(s().Text4.text, "");
    EXPECT_EQ(s().keta_len, 2);
    EXPECT_EQ(s().List2.items.size(), static_cast<std::size_t>(GetParam().files));
    EXPECT_TRUE(fs.renames.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, NumericTooFewDigits,
                         ::testing::Values(TooFew{100, ""}, TooFew{6, "95"}), [](const auto& info) {
                             return std::to_string(info.param.files) + "_files_from_" +
                                    (info.param.start.empty() ? "1" : info.param.start);
                         });

TEST_F(NumericRunTest, WholeRunRenamesInListOrderAndResets) {
    fs.add("/home/user", {"c.jpg", "a.jpg", "b.JPG"});
    model.maindisp_Load();
    model.user_chooses_pattern(2);  // *.JPG
    pick({"c.jpg", "a.jpg", "b.JPG"});
    // The trailing spaces are trimmed when the run starts, so the number follows photo directly.
    model.user_edits_text(ControlId::Text2, "photo  ");
    model.user_clicks(ControlId::keta_3);
    std::vector<std::string> progress;
    // Runs once for each file after its progress text is set, so the three entries also record the
    // order of the files.
    pump.on_run = [&](int) { progress.push_back(s().Text1.text); };
    std::string progress_at_end;
    dialogs.on_show = [&](const Message& m) {
        // The last progress text must still show while the completion message is up; the reset
        // comes only after that.
        if (m.title == "変換終了") progress_at_end = s().Text1.text;
    };
    model.user_clicks(ControlId::Command4);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0], (Message{"変換を開始しても良いですか ?", "変換開始確認",
                                         Buttons::YesNo, Icon::Question, Answer::No}));
    EXPECT_EQ(dialogs.shown[1], (Message{"変換が終了しました。", "変換終了"}));
    EXPECT_EQ(fs.names("/home/user"), (Names{"photo001.JPG", "photo002.JPG", "photo003.JPG"}));
    // The content tells which file got the number: c.jpg was picked first, so it is 001 although
    // a.jpg sorts before it.
    EXPECT_EQ(fs.folders["/home/user"]["photo001.JPG"], "content of c.jpg");
    EXPECT_EQ(progress,
              (Names{"photo001.JPG ←　c.jpg", "photo002.JPG ←　a.jpg", "photo003.JPG ←　b.JPG"}));
    EXPECT_EQ(progress_at_end, "photo003.JPG ←　b.JPG");
    // One opening serves all three renames, and the folder is passed with a separator at its end.
    EXPECT_EQ(fs.opened_for_renaming, Names{"/home/user/"});
    // The run reset.
    for (const auto* box : {&s().Text1, &s().Text2, &s().Text3, &s().Text4, &s().Text6})
        EXPECT_EQ(box->text, "");
    EXPECT_FALSE(s().Text1.visible);
    // The lists stay empty instead of showing the renamed files, while the pattern, the width and
    // the option are kept for the next run.
    EXPECT_TRUE(s().List1.items.empty());
    EXPECT_TRUE(s().List2.items.empty());
    EXPECT_EQ(s().Label1.caption, "読込ファイル数　0　個");
    EXPECT_EQ(s().Label2.caption, "選択ファイル数　0　個");
    EXPECT_EQ(s().ext_pattern, "*.JPG");
    EXPECT_EQ(s().keta_fix, 3);
    EXPECT_TRUE(s().keta_3.checked);
    EXPECT_TRUE(s().Option1.value);
}

TEST_F(NumericRunTest, AnsweringNoKeepsEverything) {
    select(3);
    model.user_edits_text(ControlId::Text2, "x");
    dialogs.answers = {Answer::No};
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(s().Text3.text, "x01.TXT");
    EXPECT_EQ(s().Text4.text, "x03.TXT");
    EXPECT_EQ(s().List2.items.size(), 3u);
    EXPECT_EQ(s().Text2.text, "x");
    EXPECT_TRUE(fs.renames.empty());
    EXPECT_FALSE(s().Text1.visible);
}

TEST_F(NumericRunTest, EmptySelectionIsRefusedAndKeepsThePreview) {
    select(0);
    model.user_edits_text(ControlId::Text2, "a ");
    model.set_text(ControlId::Text3, "kept");
    model.user_focuses(ControlId::Text6);
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(dialogs.texts(), Names{"ファイルが選択されていません。"});
    EXPECT_EQ(s().focus, ControlId::Text2);
    EXPECT_EQ(s().Text3.text, "kept");
    // The name was trimmed in base_name although the run was refused and the box still shows the
    // space.
    EXPECT_EQ(s().base_name, "a");
    EXPECT_EQ(s().Text2.text, "a ");
}

TEST_F(NumericRunTest, EmptyBaseNameAndCaseOfThePattern) {
    select(2);
    model.user_clicks(ControlId::Command1);  // lower-case patterns: *.txt
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(fs.names("/home/user"), (Names{"01.txt", "02.txt"}));
}

TEST_F(NumericRunTest, RootFolderGetsNoSecondSeparator) {
    fs.add("/", {"a.txt"});
    model.maindisp_Load();
    model.user_opens_folder("/");
    model.user_clicks(ControlId::Command2);
    model.user_clicks(ControlId::Command4);
    // The root already ends in a separator, so none is added as it is for /home/user.
    EXPECT_EQ(fs.opened_for_renaming, Names{"/"});
    EXPECT_EQ(fs.names("/"), Names{"01.TXT"});
}

TEST_F(NumericRunTest, InputDuringARunIsNotDelivered) {
    select(3);
    // The run is interrupted by input that would start a second run, change the name, refill the
    // lists or close the form. Two messages, the question and the completion, and no window call
    // show that none of it took effect.
    pump.on_run = [&](int) {
        model.user_clicks(ControlId::Command4);
        model.user_edits_text(ControlId::Text2, "zz");
        model.user_chooses_pattern(2);
        model.user_clicks(ControlId::Command3);
        model.user_clicks(ControlId::owari);
    };
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(fs.names("/home/user"), (Names{"01.TXT", "02.TXT", "03.TXT"}));
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(windows.calls.empty());
}

TEST_F(NumericRunTest, CloseDuringARunStopsAfterTheCurrentFileThenCloses) {
    select(5);
    pump.on_run = [&](int n) {
        if (n == 2) {
            // The close is refused for now but remembered: the second file is finished, the rest
            // are left, and the model then closes the form itself.
            EXPECT_FALSE(model.user_requests_close());
        }
    };
    // By the time the main window is closed the run is over, so the same request is now granted.
    windows.on_close_main = [&] { EXPECT_TRUE(model.user_requests_close()); };
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(fs.names("/home/user"),
              (Names{"01.TXT", "02.TXT", "f0003.txt", "f0004.txt", "f0005.txt"}));
    EXPECT_EQ(dialogs.shown.size(), 1u);  // the question; no completion message
    EXPECT_TRUE(s().List2.items.empty());
    EXPECT_FALSE(s().Text1.visible);
    ASSERT_EQ(windows.calls.size(), 3u);
    EXPECT_EQ(windows.calls.back().second, WindowId::maindisp);
}

// A question's details are made only when they are opened before the
// answer: the folder is read for them then, once, and not at all for a
// question answered without them (it is read for the run's companions
// only, with those on). Once answered, they can no longer be made. The
// run is the same either way.
struct Opening {
    bool companions, opened;
    int folder_reads;
};

class DetailsOnOpening : public NumericRunTest, public ::testing::WithParamInterface<Opening> {};

TEST_P(DetailsOnOpening, AreMadeOnlyWhenOpened) {
    fs.add("/home/user", {"b.jpg", "a.jpg", "a.xmp"});
    model.maindisp_Load();
    model.user_chooses_pattern(2);  // *.JPG
    pick({"b.jpg", "a.jpg"});
    model.user_edits_text(ControlId::Text2, "p");
    if (GetParam().companions) model.user_clicks(ControlId::kanren);
    dialogs.open_details = GetParam().opened;
    model.user_clicks(ControlId::Command4);
    // With companions on, one reading serves both the run and the details, so opening them adds no
    // second one.
    EXPECT_EQ(fs.facts_read, GetParam().folder_reads);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    ASSERT_TRUE(dialogs.shown[0].details);
    if (GetParam().opened) {
        const std::string text = dialogs.shown[0].details->text();
        // Skips the summary line. Without a line break find gives npos, which plus one wraps to 0,
        // so the whole text would be compared.
        EXPECT_EQ(text.substr(text.find('\n') + 1),
                  GetParam().companions ? "b.jpg → p01.JPG\na.jpg → p02.JPG\n　　a.xmp → p02.xmp"
                                        : "b.jpg → p01.JPG\na.jpg → p02.JPG");
    } else {
        // The question is over, so asking for the details now gives nothing, though the holder
        // itself is set.
        EXPECT_EQ(dialogs.shown[0].details.get(), nullptr);
    }
    // a.jpg was picked second, so a.xmp becomes p02.xmp with it; with companions off it keeps its
    // name.
    const Names renamed = GetParam().companions ? Names{"p01.JPG", "p02.JPG", "p02.xmp"}
                                                : Names{"a.xmp", "p01.JPG", "p02.JPG"};
    EXPECT_EQ(fs.names("/home/user"), renamed);
}

// A question answered No with the companions on leaves none of them to a
// later run with them off.
TEST_F(NumericRunTest, CompanionsOfAQuestionAnsweredNoDoNotMoveLater) {
    fs.add("/home/user", {"a.jpg", "a.xmp"});
    model.maindisp_Load();
    model.user_chooses_pattern(2);  // *.JPG
    pick({"a.jpg"});
    model.user_edits_text(ControlId::Text2, "p");
    model.user_clicks(ControlId::kanren);
    // Queued for the first question only; the second goes ahead.
    dialogs.answers = {Answer::No};
    model.user_clicks(ControlId::Command4);
    // The second click switches the companions off. The No has kept the selection and the name, so
    // Command4 can run at once.
    model.user_clicks(ControlId::kanren);
    model.user_clicks(ControlId::Command4);
    EXPECT_EQ(fs.names("/home/user"), (Names{"a.xmp", "p01.JPG"}));
}

INSTANTIATE_TEST_SUITE_P(Table, DetailsOnOpening,
                         ::testing::Values(Opening{false, false, 0}, Opening{false, true, 1},
                                           Opening{true, false, 1}, Opening{true, true, 1}));

}  // namespace
}  // namespace kronabel::testing

namespace kronabel::testing {
namespace {

// The confirmation carries the details of the run as the folder takes
// names: what the file system says of it (its case rule, whether it can be
// written, the names it refuses). Its text, buttons and default stay.
struct Details {
    const char* name;
    Names files, selection, refused;
    bool case_insensitive, writable;
    std::string expected;
};

void PrintTo(const Details& d, std::ostream* out) {
    *out << d.name;
}

class ConfirmationDetails : public NumericRunTest, public ::testing::WithParamInterface<Details> {};

TEST_P(ConfirmationDetails, CarryThePairsAsTheFolderTakesNames) {
    fs.folders.clear();
    fs.add("/home/user", GetParam().files);
    fs.refused = {GetParam().refused.begin(), GetParam().refused.end()};
    fs.case_insensitive = GetParam().case_insensitive;
    fs.writable = GetParam().writable;
    model.maindisp_Load();
    pick(GetParam().selection);
    model.user_edits_text(ControlId::Text2, "n");
    model.user_clicks(ControlId::keta_3);
    dialogs.answers.push_back(Answer::No);
    model.user_clicks(ControlId::Command4);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Message{"変換を開始しても良いですか ?", "変換開始確認",
                                         Buttons::YesNo, Icon::Question, Answer::No}));
    ASSERT_TRUE(dialogs.shown[0].details);
    EXPECT_EQ(dialogs.shown[0].details->text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmationDetails,
    ::testing::Values(
        Details{
            "exact_case",
            {"x.txt", "y.txt", "N002.TXT"},
            {"y.txt", "x.txt"},
            {},
            false,
            true,
            "2 個の名前を変えます。どの名前でも止まりません。\ny.txt → n001.TXT\nx.txt → n002.TXT"},
        Details{"any_case",
                {"x.txt", "y.txt", "N002.TXT"},
                {"y.txt", "x.txt"},
                {},
                true,
                true,
                "2 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 2 行目です。\n"
                "y.txt → n001.TXT\nx.txt → "
                "n002.TXT　（同じ名前のファイルがあるため、ここで止まります）"},
        Details{
            "refused",
            {"x.txt", "y.txt"},
            {"y.txt", "x.txt"},
            {"n001.TXT"},
            false,
            true,
            "2 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 1 行目です。\n"
            "y.txt → n001.TXT　（この名前は付けられないため、ここで止まります）\nx.txt → n002.TXT"},
        Details{"unwritable",
                {"x.txt"},
                {"x.txt"},
                {},
                false,
                false,
                "1 個の名前を変えます。このフォルダには書き込めないため、1 行目で止まります。\n"
                "x.txt → n001.TXT　（このフォルダには書き込めないため、ここで止まります）"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kronabel::testing
