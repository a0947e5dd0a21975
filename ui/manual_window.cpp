#include "manual_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "fonts.h"
#include "qt_text.h"
#include "twips.h"

namespace kronabel {

// clang-format off
namespace {
constexpr LabelLayout kTitle   {"Label1", 2280,  600, 4575,  495, kPGothic, 15.75, true,  true,  0x0000FF, -1, false, false};
constexpr LabelLayout kIntro   {"Label2",  480, 1200, 6735,  975, kPGothic, 12,    false, false, 0x000000, -1, false, false};
constexpr LabelLayout kHints   {"Label3",  480, 2160, 6615, 2295, kPGothic,  9.75, false, false, 0x0000FF, -1, false, false};
constexpr LabelLayout kWarning {"Label4", 1320, 4560, 4575,  495, nullptr,   0,    false, false, 0xFF0000, -1, false, false};

constexpr const char* kIntroText =
    "　　指定された拡張子を持つファイル名を、連続した番号または、\r\n"
    "　　連続したアルファベットを付けたファイル名に変更します。\r\n"
    "　　デジカメの写真整理には必項のツールです。";
constexpr const char* kHintsText =
    "【例えば】\r\n"
    "１）数字による連続番号　　　　　　 file001.jpeg file002.jpeg・・・・file999.jpeg \r\n"
    "２）アルファベットによる連続番号　fileaaa.txt fileaab.txt・・・・filezzz.txt\r\n"
    "　　・・・とこんな感じです。\r\n"
    "\r\n"
    "【操作方法は】\r\n"
    "・ファイル名は、８文字までを指定することが出来ます。\r\n"
    "・数字の連続番号の場合は、開始番号を指定することが出来ます。\r\n"
    "・連続番号の桁数は２から５桁までと、自動設定のいずれかを選択してください。\r\n"
    "・変更するファイルは、一括または個別に選択することも出来ます。\r\n"
    "・個別に選択または戻す場合は、直接ファイル名をマウスでクリックします。";
constexpr const char* kWarningText =
    "このプログラムは、ファイル名を書き換えます。\r\n"
    "すべて使用者の責任の元にご利用ください。";

// The grey outline that frames the other controls.
constexpr int kShapeLeft = 120, kShapeTop = 120, kShapeWidth = 7095, kShapeHeight = 5055;
}  // namespace
// clang-format on

ManualWindow::ManualWindow(QWidget* owner) : SmallWindow(owner, "howto_use", 7335, 5325) {
    setWindowTitle(QStringLiteral("Form1"));
    // From back to front.
    add_label(kTitle, QStringLiteral("Label1"));
    add_picture("Image1", 1080, 240, 825, 825);
    add_label(kIntro, QStringLiteral("Label2"));
    QLabel* hints = add_label(kHints, QStringLiteral("Label3"));
    // The second line of the examples is wider than the label in the
    // substitute face; set a little narrower (95 %), every line stands whole
    // on a line of its own at the laid-out size and height.
    QFont narrower = hints->font();
    narrower.setStretch(95);
    hints->setFont(narrower);
    add_label(kWarning, QStringLiteral("Label4"));
    QPushButton* back = add_button("Command1", QStringLiteral("戻　る"), 5640, 4680, 855, 375);

    // howto_use Load.
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("クロナベル"));
    setWindowTitle(QStringLiteral("　簡易マニュアル"));
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(lines(kIntroText));
    findChild<QLabel*>(QStringLiteral("Label3"))->setText(lines(kHintsText));
    findChild<QLabel*>(QStringLiteral("Label4"))->setText(lines(kWarningText));
    back->setFocus();
    centre();
}

void ManualWindow::paintEvent(QPaintEvent* event) {
    SmallWindow::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        twips_rect(kShapeLeft, kShapeTop, kShapeWidth, kShapeHeight).adjusted(1, 1, -1, -1));
}

}  // namespace kronabel
