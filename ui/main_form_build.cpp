// The main window's widgets and menus, built from the layout table.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "core/messages.h"
#include "core/width_menu.h"
#include "count_label.h"
#include "drive_box.h"
#include "file_list_view.h"
#include "folder_list.h"
#include "fonts.h"
#include "item_focus.h"
#include "layout/main_layout.h"
#include "main_form.h"
#include "name_tip.h"
#include "option_widget.h"
#include "pattern_box.h"
#include "photo_tip.h"
#include "qt_text.h"
#include "twips.h"

namespace kronabel {

namespace {

// Reads the number as 0xRRGGBB and ignores any higher bits, so the colour is opaque: 0xFFFF99
// gives 255, 255, 153.
QColor colour(int rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Works on a copy of the widget's palette, so roles not set here keep their colours. A negative
// fore leaves the text colours alone, and kDefault leaves the background alone.
void set_colours(QWidget* widget, const ControlLayout& c) {
    QPalette palette = widget->palette();
    if (c.fore >= 0)
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, colour(c.fore));
    if (c.back != kDefault) {
        // The button face is read from the palette before any background role is changed below.
        const QColor back =
            c.back == kButtonFace ? palette.color(QPalette::Button) : colour(c.back);
        if (c.kind == Kind::Button) {
            palette.setColor(QPalette::Button, back);
        } else if (c.kind == Kind::Label) {
            // A label does not paint its background by itself; without the auto fill the Window
            // colour would not show.
            palette.setColor(QPalette::Window, back);
            widget->setAutoFillBackground(true);
        } else {
            palette.setColor(QPalette::Base, back);
            palette.setColor(QPalette::Button, back);
        }
    }
    widget->setPalette(palette);
}

}  // namespace

// Runs in two stages: the loop makes one widget per table entry and records it in controls_, then
// the steps after it look widgets up by id. Those steps must stay below the loop, since widget()
// ends the program when an id has no widget of the right kind.
void MainForm::build_controls() {
    inner_ = new QWidget(this);
    inner_->setObjectName(QStringLiteral("inner"));
    inner_->setFixedSize(kInnerWidthPx, kInnerHeightPx);
    // A press on the bare inner area reaches eventFilter, which reports it to the model as a click
    // on maindisp.
    inner_->installEventFilter(this);
    setCentralWidget(inner_);
    const MainWindowState& s = model_.state();

    // Created from back to front, so that each lies over those after it in
    // the table.
    for (auto it = kMainLayout.rbegin(); it != kMainLayout.rend(); ++it) {
        const ControlLayout& c = *it;
        QWidget* w = nullptr;
        const QString text = qs(c.text);
        switch (c.kind) {
            case Kind::Button:
                w = new QPushButton(text, inner_);
                break;
            case Kind::TextBox:
            case Kind::CaptionBox: {
                auto* edit = new QLineEdit(text, inner_);
                if (c.kind == Kind::CaptionBox) edit->setFrame(false);
                if (c.id == ControlId::Text2) edit->setMaxLength(s.Text2.max_length);
                if (c.id == ControlId::Text6) edit->setMaxLength(s.Text6.max_length);
                edit->setReadOnly(c.id == ControlId::Text3 || c.id == ControlId::Text4);
                w = edit;
                break;
            }
            case Kind::Option:
                w = new OptionWidget(text, inner_);
                break;
            case Kind::Combo: {
                auto* box = new PatternBox(inner_);
                for (const auto& item : s.Combo1.items) box->addItem(qs(item));
                // Comes after the items, because the first item added to an empty combo box
                // becomes current and would replace the text.
                box->setEditText(text);
                w = box;
                break;
            }
            case Kind::List: {
                auto* view = new FileListView(inner_);
                // The rows read the window model's own list through a reference. Nothing is
                // copied, so that list must outlive the view, and each change to it has to be
                // announced through appended, removed or cleared.
                auto* rows = new FileListModel(
                    c.id == ControlId::List1 ? s.List1.items : s.List2.items, view);
                (c.id == ControlId::List1 ? list1_ : list2_) = rows;
                view->setModel(rows);
                w = view;
                break;
            }
            case Kind::FolderList:
                w = new FolderList(file_system_, inner_);
                break;
            case Kind::DriveList:
                w = new DriveBox(inner_);
                break;
            case Kind::Group:
                w = new QGroupBox(text, inner_);
                break;
            case Kind::MultiLine: {
                auto* edit = new QPlainTextEdit(inner_);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                edit->document()->setDocumentMargin(1);
                edit->hide();
                w = edit;
                break;
            }
            case Kind::Label: {
                const bool count = c.id == ControlId::Label1 || c.id == ControlId::Label2;
                auto* label = count ? new CountLabel(text, inner_) : new QLabel(text, inner_);
                // Otherwise Qt would guess the format, and a text that looks like markup would be
                // shown as rich text.
                label->setTextFormat(Qt::PlainText);
                // Labels break lines at their width; the folder label stays
                // on one line and sizes itself to its text.
                label->setWordWrap(c.id != ControlId::Label3);
                label->setAlignment(c.id == ControlId::Label8 ? Qt::AlignHCenter | Qt::AlignTop
                                                              : Qt::AlignLeft | Qt::AlignTop);
                w = label;
                break;
            }
            case Kind::Line: {
                auto* line = new QFrame(inner_);
                line->setFrameShape(QFrame::HLine);
                line->setFrameShadow(QFrame::Plain);
                line->setAttribute(Qt::WA_TransparentForMouseEvents);
                w = line;
                break;
            }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        // A line is one pixel high whatever height the table gives.
        w->setGeometry(c.kind == Kind::Line ? QRect(px(c.left), px(c.top), px(c.width), 1)
                                            : twips_rect(c.left, c.top, c.width, c.height));
        // At a ratio of 1.5, an edge at 5 would fall on device pixel 7.5. The adjustment is made
        // relative to inner_ and holds in the window because the constructor makes the menu bar a
        // whole number of device pixels high.
        if (c.kind == Kind::List || c.kind == Kind::FolderList)
            w->setGeometry(on_whole_device_pixels(w->geometry(), qApp->devicePixelRatio()));
        // An entry without a font name keeps the font the widget already has.
        if (c.font) w->setFont(face(c.font, c.points, c.bold, c.italic));
        if (auto* count = qobject_cast<CountLabel*>(w)) count->fit_two_lines();
        set_colours(w, c);
        if (auto* list = qobject_cast<FileListView*>(w)) list->keep_frame_whole();
        if (auto* folders = qobject_cast<FolderList*>(w)) folders->keep_frame_whole();
        // A plain label ignores a press, and Qt would hand it on to inner_, where it would count
        // as a click on maindisp. The filter ends it at the label.
        if (c.kind == Kind::Label || c.kind == Kind::Group || c.kind == Kind::Line) {
            w->setFocusPolicy(Qt::NoFocus);
            w->installEventFilter(this);  // a click on it is not a click on the window
        }
        controls_[c.id] = w;
    }

    // The result of control() is used unchecked, so this table may name only ids that have a
    // widget.
    for (const auto& [id, name] : kAccessibleNames) control(id)->setAccessibleName(qs(name));
    // A drop-down is announced by its value; its name comes from a label
    // that names it (never shown: the window has no such caption).
    for (const auto id : {ControlId::Combo1, ControlId::Drive1}) {
        auto* box = widget<QComboBox>(id);
        // Copies the accessible name, so this loop must follow the one that sets the names.
        auto* label = new QLabel(box->accessibleName(), inner_);
        label->setBuddy(box);
        label->hide();
        keep_current_only_while_focused(box->view());
    }
    // A name too long for its list shows whole in a tooltip, but not where
    // the photo tip shows it whole in its caption.
    for (const auto id : {ControlId::List1, ControlId::List2, ControlId::Dir1}) {
        auto* view = widget<QAbstractItemView>(id);
        // photo_tip_ is still null here and is set only by show_photos, so the callback looks at
        // it anew on each call.
        show_whole_names_in_tips(
            view, [this, view](int row) { return photo_tip_ && photo_tip_->showing(view, row); });
    }
    // Enter on a focused button presses it, as Space does.
    for (const auto id :
         {ControlId::Command1, ControlId::Command2, ControlId::Command3, ControlId::Command4})
        widget<QPushButton>(id)->setAutoDefault(true);

    // The tab order by tab index; controls that cannot hold the focus are
    // passed over by Qt itself.
    std::vector<const ControlLayout*> order;
    // A negative tab index keeps a control out of the order. The pointers refer to the table's own
    // entries, not to copies.
    for (const auto& c : kMainLayout)
        if (c.tab >= 0 && control(c.id)->focusPolicy() != Qt::NoFocus) order.push_back(&c);
    // The sort does not keep equal elements in order, so two controls sharing a tab index could
    // come out either way round.
    std::sort(order.begin(), order.end(),
              [](const ControlLayout* a, const ControlLayout* b) { return a->tab < b->tab; });
    // Links neighbours in pairs: tab indexes 0, 2 and 5 give 0 to 2, then 2 to 5. Gaps do no harm,
    // and fewer than two controls give no pass.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(control(order[i - 1]->id), control(order[i]->id));
}

// Items made through add run the model's operation for their id and are recorded in actions_,
// where menu_action finds them.
void MainForm::build_menus() {
    const auto add = [this](QMenu* menu, ControlId id, const char* caption) {
        QAction* action = menu->addAction(qs(caption));
        actions_[id] = action;
        // The id is captured by value because the handler outlives this call. Qt flips a checkable
        // item's mark before the signal arrives, whatever the model then decides, so the width
        // items are synced again after every click.
        connect(action, &QAction::triggered, this, [this, id] {
            model_.user_clicks(id);
            for (const auto& item : kWidthItems) control_changed(item.item);
        });
        return action;
    };
    QMenu* file_menu = menuBar()->addMenu(QStringLiteral("ファイル"));
    file_menu->setObjectName(QStringLiteral("file_menu"));
    add(file_menu, ControlId::modosu, text::kUndoItem)->setObjectName(QStringLiteral("modosu"));
    add(file_menu, ControlId::owari, "終了");

    settings_menu_ = menuBar()->addMenu(QStringLiteral("設定"));
    settings_menu_->setObjectName(QStringLiteral("set_dat"));
    QMenu* fixed = settings_menu_->addMenu(QStringLiteral("桁数固定"));
    fixed->setObjectName(QStringLiteral("keta_kotei"));
    // This entry is the submenu's own action, not one made by add, so no click on it is passed to
    // the model here.
    actions_[ControlId::keta_kotei] = fixed->menuAction();
    // The submenu is already in place, so keta_auto lands below it in the settings menu while the
    // other widths go inside.
    for (const auto& item : kWidthItems)
        add(item.item == ControlId::keta_auto ? settings_menu_ : fixed, item.item, item.caption);
    settings_menu_->addSeparator();
    add(settings_menu_, ControlId::satsuei_jun, text::kPhotoOrderItem)
        ->setObjectName(QStringLiteral("satsuei_jun"));
    add(settings_menu_, ControlId::kanren, text::kCompanionsItem)
        ->setObjectName(QStringLiteral("kanren"));

    QMenu* help_menu = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help_menu->setObjectName(QStringLiteral("help_menu"));
    // These three get no object name and are found by id through menu_action.
    add(help_menu, ControlId::how_to, "簡易マニュアル");
    add(help_menu, ControlId::howtouse, "使い方");
    add(help_menu, ControlId::version, "バージョン情報");
}

}  // namespace kronabel
