/*
 * Checks the preview of a rename run: which names change, which would stop the run, and how that
 * is worded. Each Case describes a folder and a run; details_of turns it into the facts and
 * callbacks that run_details takes, and the parameterised test compares the summary and rows with
 * the expected lines. Plain tests then check the counts, the first stop and the choice of the
 * longest rows. A second table checks folded_name, the folding used to compare names where case
 * does not count.
 */
#include <gtest/gtest.h>

#include "core/name_fold.h"
#include "core/native_name.h"
#include "core/run_preview.h"

namespace kronabel::testing {
namespace {

using Names = std::vector<std::string>;

// A folder's names ("name/" for a folder), the run's old and new names and
// how the folder takes names, with the details expected: the summary line,
// then one line a row.
struct Case {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    Names folder, selection, new_names;
    Names expected;
    // The cases are filled in by position, so one that needs a later field must spell out those
    // before it: a refused name is preceded by false and true, the defaults.
    bool case_insensitive = false;
    bool writable = true;
    Names refused = {};
    // Each holds the position of its photo in selection, then the companion's old and new name.
    std::vector<CompanionRename> companions = {};
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Builds the preview from a case alone, without touching a disk. A name in folder must not be
// empty, because its last character is read to look for the slash.
RunDetails details_of(const Case& c) {
    FolderFacts facts;
    facts.case_insensitive = c.case_insensitive;
    facts.writable = c.writable;
    // Copied, not referenced, because the slash is cut off before the name is stored.
    for (std::string n : c.folder) {
        const bool folder = n.back() == '/';
        if (folder) n.pop_back();
        facts.entries.push_back({native_name(n), folder});
    }
    std::vector<NativePath> selection;
    for (const std::string& n : c.selection) selection.push_back(native_name(n));
    // New names are asked for by position in selection; at() throws if a case lists fewer new
    // names than selected ones. The second callback stands for the file system refusing a name.
    return run_details(
        selection, facts, [&](std::size_t k) { return c.new_names.at(k); },
        [&](const NativePath& n) {
            return std::find(c.refused.begin(), c.refused.end(), display_name(n)) !=
                   c.refused.end();
        },
        c.companions);
}

class Details : public ::testing::TestWithParam<Case> {};

// Also pins how text() joins the lines: summary first, one line break between lines and none at
// the end.
TEST_P(Details, SummaryThenEveryPairWithItsMark) {
    const RunDetails details = details_of(GetParam());
    Names lines{details.summary()};
    for (std::size_t k = 0; k < details.size(); ++k) lines.push_back(details.row_text(k));
    EXPECT_EQ(lines, GetParam().expected);
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    EXPECT_EQ(details.text(), joined);
}

// The runs are judged in order, as if each rename before had been tried. A file that moves frees
// its name: n002.TXT goes to n001.TXT, so b.txt may become n002.TXT. A file that is stopped keeps
// it: a.txt cannot become n1.TXT, so b.txt cannot become a.txt, and two names stop. Rows after the
// first stop are still judged, with a shorter mark. A photo and its companions move or stop
// together, and companions count in the totals. The test of the counts below picks cases 0 and 5
// by index, so a case added before them shifts what it checks.
const Case kCases[] = {
    {"every_pair_in_run_order",
     {"x.txt", "y.txt", "z.txt"},
     {"z.txt", "x.txt", "y.txt"},
     {"n001.TXT", "n002.TXT", "n003.TXT"},
     {"3 個の名前を変えます。どの名前でも止まりません。", "z.txt → n001.TXT", "x.txt → n002.TXT",
      "y.txt → n003.TXT"}},
    {"a_name_another_file_has",
     {"x.txt", "y.txt", "n002.TXT", "n003.txt.bak"},
     {"x.txt", "y.txt"},
     {"n001.TXT", "n002.TXT"},
     {"2 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 2 行目です。",
      "x.txt → n001.TXT", "y.txt → n002.TXT　（同じ名前のファイルがあるため、ここで止まります）"}},
    {"a_name_freed_before_it_and_names_kept",
     {"a.txt", "n001.TXT", "n003.TXT"},
     {"n001.TXT", "a.txt", "n003.TXT"},
     {"n001.TXT", "n002.TXT", "n003.TXT"},
     {"3 個の名前を変えます。どの名前でも止まりません。", "n001.TXT → n001.TXT", "a.txt → n002.TXT",
      "n003.TXT → n003.TXT"}},
    {"a_name_an_earlier_rename_frees",
     {"n002.TXT", "b.txt"},
     {"n002.TXT", "b.txt"},
     {"n001.TXT", "n002.TXT"},
     {"2 個の名前を変えます。どの名前でも止まりません。", "n002.TXT → n001.TXT",
      "b.txt → n002.TXT"}},
    {"a_name_taken_by_a_file_renamed_only_later",
     {"a.txt", "n001.TXT"},
     {"a.txt", "n001.TXT"},
     {"n001.TXT", "n002.TXT"},
     {"2 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 1 行目です。",
      "a.txt → n001.TXT　（同じ名前のファイルがあるため、ここで止まります）",
      "n001.TXT → n002.TXT"}},
    {"only_the_first_stop_says_the_run_stops_there",
     {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "n002.TXT", "n003.TXT/", "n005.TXT"},
     {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"},
     {"n001.TXT", "n002.TXT", "n003.TXT", "n004.TXT", "n005.TXT"},
     {"5 個の名前を変えます。4 個の名前で止まります。最初に止まるのは 2 行目です。",
      "a.txt → n001.TXT", "b.txt → n002.TXT　（同じ名前のファイルがあるため、ここで止まります）",
      "c.txt → n003.TXT　（同じ名前のフォルダがあります）",
      "d.txt → n004.TXT　（この名前は付けられません）",
      "e.txt → n005.TXT　（同じ名前のファイルがあります）"},
     false,
     true,
     {"n004.TXT"}},
    {"a_name_a_stopped_rename_keeps",
     {"a.txt", "b.txt", "n1.TXT"},
     {"a.txt", "b.txt"},
     {"n1.TXT", "a.txt"},
     {"2 個の名前を変えます。2 個の名前で止まります。最初に止まるのは 1 行目です。",
      "a.txt → n1.TXT　（同じ名前のファイルがあるため、ここで止まります）",
      "b.txt → a.txt　（同じ名前のファイルがあります）"}},
    {"a_name_an_earlier_rename_of_the_run_takes",
     {"a.txt", "b.txt"},
     {"a.txt", "b.txt"},
     {"n1.TXT", "n1.TXT"},
     {"2 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 2 行目です。",
      "a.txt → n1.TXT", "b.txt → n1.TXT　（同じ名前のファイルがあるため、ここで止まります）"}},
    {"a_folder_in_the_way_is_a_folder",
     {"a.txt", "n001.TXT/"},
     {"a.txt"},
     {"n001.TXT"},
     {"1 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 1 行目です。",
      "a.txt → n001.TXT　（同じ名前のフォルダがあるため、ここで止まります）"}},
    {"a_name_the_file_system_refuses",
     {"a.txt", "b.txt"},
     {"a.txt", "b.txt"},
     {"n001.TXT", "n002.TXT"},
     {"2 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 2 行目です。",
      "a.txt → n001.TXT", "b.txt → n002.TXT　（この名前は付けられないため、ここで止まります）"},
     false,
     true,
     {"n002.TXT"}},
    {"a_hidden_file_in_the_way",
     {".n001.TXT", "a.txt"},
     {"a.txt"},
     {".n001.TXT"},
     {"1 個の名前を変えます。1 個の名前で止まります。最初に止まるのは 1 行目です。",
      "a.txt → .n001.TXT　（同じ名前のファイルがあるため、ここで止まります）"}},
    {"a_name_in_another_case_where_case_counts",
     {"IMG_2.JPG", "N02.jpg"},
     {"IMG_2.JPG"},
     {"n02.jpg"},
     {"1 個の名前を変えます。どの名前でも止まりません。", "IMG_2.JPG → n02.jpg"}},
    {"a_name_in_another_case_where_case_does_not_count",
     {"IMG_2.JPG", "N02.jpg", "ｐ1.JPG", "Яя.JPG", "Ä.JPG", "ā.JPG"},
     {"IMG_2.JPG", "a.JPG", "b.JPG", "c.JPG", "d.JPG"},
     {"n02.JPG", "Ｐ1.jpg", "яЯ.jpg", "ä.jpg", "Ā.jpg"},
     {"5 個の名前を変えます。5 個の名前で止まります。最初に止まるのは 1 行目です。",
      "IMG_2.JPG → n02.JPG　（同じ名前のファイルがあるため、ここで止まります）",
      "a.JPG → Ｐ1.jpg　（同じ名前のファイルがあります）",
      "b.JPG → яЯ.jpg　（同じ名前のファイルがあります）",
      "c.JPG → ä.jpg　（同じ名前のファイルがあります）",
      "d.JPG → Ā.jpg　（同じ名前のファイルがあります）"},
     true},
    {"a_case_change_of_the_file_itself_and_a_name_freed_in_another_case",
     {"IMG.JPG", "N002.JPG"},
     {"IMG.JPG", "N002.JPG", "x.jpg"},
     {"img.jpg", "n001.jpg", "n002.jpg"},
     {"3 個の名前を変えます。どの名前でも止まりません。", "IMG.JPG → img.jpg",
      "N002.JPG → n001.jpg", "x.jpg → n002.jpg"},
     true},
    {"a_folder_that_cannot_be_written_stops_at_the_first_name",
     {"a.txt", "b.txt", "n002.TXT"},
     {"a.txt", "b.txt"},
     {"n001.TXT", "n002.TXT"},
     {"2 個の名前を変えます。このフォルダには書き込めないため、1 行目で止まります。",
      "a.txt → n001.TXT　（このフォルダには書き込めないため、ここで止まります）",
      "b.txt → n002.TXT　（同じ名前のファイルがあります）"},
     false,
     false},
    {"companions_under_their_photo",
     {"IMG_1.JPG", "IMG_1.CR2", "IMG_1.JPG.xmp", "IMG_2.JPG"},
     {"IMG_1.JPG", "IMG_2.JPG"},
     {"p1.JPG", "p2.JPG"},
     {"4 個の名前を変えます。どの名前でも止まりません。", "IMG_1.JPG → p1.JPG",
      "　　IMG_1.CR2 → p1.CR2", "　　IMG_1.JPG.xmp → p1.JPG.xmp", "IMG_2.JPG → p2.JPG"},
     false,
     true,
     {},
     {{0, "IMG_1.CR2", "p1.CR2"}, {0, "IMG_1.JPG.xmp", "p1.JPG.xmp"}}},
    // A shot that stops frees none of its names: the next photo's name
    // and its companion's stay taken.
    {"a_companion_whose_name_is_taken_stops_its_shot",
     {"A.JPG", "A.CR2", "B.JPG", "B.CR2", "p1.CR2"},
     {"A.JPG", "B.JPG"},
     {"p1.JPG", "A.JPG"},
     {"4 個の名前を変えます。3 個の名前で止まります。最初に止まるのは 1 行目です。",
      "A.JPG → p1.JPG　（関連ファイルの名前が使えないため、ここで止まります）",
      "　　A.CR2 → p1.CR2　（同じ名前のファイルがあります）",
      "B.JPG → A.JPG　（同じ名前のファイルがあります）",
      "　　B.CR2 → A.CR2　（同じ名前のファイルがあります）"},
     false,
     true,
     {},
     {{0, "A.CR2", "p1.CR2"}, {1, "B.CR2", "A.CR2"}}},
    // A photo is marked for the file of its shot that stops it, by any
    // cause, unless its own name stops it.
    {"a_photo_stopped_by_its_shot",
     {"A.JPG", "B.JPG", "B.XMP", "C.JPG", "C.CR2", "D.JPG", "D.CR2", "p2.XMP/", "p4.JPG", "p4.CR2"},
     {"A.JPG", "B.JPG", "C.JPG", "D.JPG"},
     {"p1.JPG", "p2.JPG", "p3.JPG", "p4.JPG"},
     {"7 個の名前を変えます。4 個の名前で止まります。最初に止まるのは 2 行目です。",
      "A.JPG → p1.JPG", "B.JPG → p2.JPG　（関連ファイルの名前が使えないため、ここで止まります）",
      "　　B.XMP → p2.XMP　（同じ名前のフォルダがあります）",
      "C.JPG → p3.JPG　（関連ファイルの名前が使えません）",
      "　　C.CR2 → p3.CR2　（この名前は付けられません）",
      "D.JPG → p4.JPG　（同じ名前のファイルがあります）",
      "　　D.CR2 → p4.CR2　（同じ名前のファイルがあります）"},
     false,
     true,
     {"p3.CR2"},
     {{1, "B.XMP", "p2.XMP"}, {2, "C.CR2", "p3.CR2"}, {3, "D.CR2", "p4.CR2"}}},
    // A shot that moves frees its names for the shots after it.
    {"a_shot_frees_its_names",
     {"A.JPG", "A.CR2", "B.JPG", "B.CR2"},
     {"A.JPG", "B.JPG"},
     {"p1.JPG", "A.JPG"},
     {"4 個の名前を変えます。どの名前でも止まりません。", "A.JPG → p1.JPG", "　　A.CR2 → p1.CR2",
      "B.JPG → A.JPG", "　　B.CR2 → A.CR2"},
     false,
     true,
     {},
     {{0, "A.CR2", "p1.CR2"}, {1, "B.CR2", "A.CR2"}}},
};

// The prefix makes this suite Cases/Details, apart from the plain Details tests below.
INSTANTIATE_TEST_SUITE_P(Cases, Details, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Details, CountTheStopsAndFindTheFirst) {
    const RunDetails none = details_of(kCases[0]);
    EXPECT_EQ(none.stopping(), 0u);
    EXPECT_FALSE(none.first_stop());
    const RunDetails four = details_of(kCases[5]);
    EXPECT_EQ(four.stopping(), 4u);
    EXPECT_EQ(four.first_stop(), 1u);
    EXPECT_EQ(four.row(2).stop, Stop::FolderTaken);
    EXPECT_EQ(four.row(3).stop, Stop::Refused);
}

// The rows a window measures for its widest line: the most characters
// first, a mark counted in, never more rows than asked for or there are.
TEST(Details, LongestRowsAreTheLinesWithTheMostCharacters) {
    // A line is old name, arrow with its two spaces, new name and mark. Without marks the rows
    // have 14, 31, 14 and 24 characters. The third is the first stop, whose mark adds 26 and makes
    // it 40, so the order is 2, 1, 3, 0.
    const RunDetails details({{"a.txt", "n1.txt"},
                              {"a-much-longer-name.txt", "n2.txt"},
                              {"b.txt", "n3.txt", Stop::FileTaken},
                              {"medium-name.txt", "n4.txt"}});
    EXPECT_EQ(details.longest_rows(2), (std::vector<std::size_t>{2, 1}));
    // Asking for nine of four rows gives the four, with no filler.
    EXPECT_EQ(details.longest_rows(9), (std::vector<std::size_t>{2, 1, 3, 0}));
    EXPECT_TRUE(RunDetails().longest_rows(4).empty());
}

// Names as a case-insensitive file system compares them.
struct Fold {
    std::string name, folded;
};

// Puts quotes round the name, so its ends can be seen in a failure message.
void PrintTo(const Fold& f, std::ostream* out) {
    *out << '"' << f.name << '"';
}

class Folding : public ::testing::TestWithParam<Fold> {};

// Characters without a simple capital in the same block stay as they are, such as ß and ÿ, and so
// do signs next to or among the letters, such as ÷, @ and {. The same holds for full-width forms.
TEST_P(Folding, LettersUpperCaseTheRestAsItIs) {
    EXPECT_EQ(folded_name(GetParam().name), GetParam().folded);
}

// The last entry is not valid UTF-8: a stray byte and a character cut short must pass through
// unchanged, while the letter between them is still folded. Its literal is split because a hex
// escape takes in each hex digit that follows, so "\xffa" would be read as one escape. The tests
// are named by index, as these texts hold characters a test name may not have.
INSTANTIATE_TEST_SUITE_P(Table, Folding,
                         ::testing::Values(Fold{"img_0001.jpg", "IMG_0001.JPG"},
                                           Fold{"àöøþ÷ÿ", "ÀÖØÞ÷ÿ"}, Fold{"ßáùý", "ßÁÙÝ"},
                                           Fold{"@`az{[", "@`AZ{["},
                                           Fold{"āăįĳķĸĺňŉŋŷ", "ĀĂĮĲĶĸĹŇŉŊŶ"},
                                           Fold{"αρςσϋ", "ΑΡςΣΫ"}, Fold{"аяѐџѠ", "АЯЀЏѠ"},
                                           Fold{"ａｚ｀｛", "ＡＺ｀｛"},
                                           Fold{"写真１.jpg", "写真１.JPG"},
                                           Fold{"\xff"
                                                "a\xe3\x81",
                                                "\xff"
                                                "A\xe3\x81"}),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

}  // namespace
}  // namespace kronabel::testing
