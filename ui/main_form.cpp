#include "main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>

#include "core/width_menu.h"
#include "drive_box.h"
#include "file_list_view.h"
#include "folder_list.h"
#include "fonts.h"
#include "input_blocker.h"
#include "kronabel_icon.h"
#include "main_layout.h"
#include "option_widget.h"
#include "pattern_box.h"
#include "qt_text.h"
#include "twips.h"

namespace kronabel {

namespace {

QColor colour(int rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

void set_colours(QWidget* widget, const ControlLayout& c) {
    QPalette palette = widget->palette();
    if (c.fore >= 0)
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, colour(c.fore));
    if (c.back != kDefault) {
        const QColor back =
            c.back == kButtonFace ? palette.color(QPalette::Button) : colour(c.back);
        if (c.kind == Kind::Button) {
            palette.setColor(QPalette::Button, back);
        } else if (c.kind == Kind::Label) {
            palette.setColor(QPalette::Window, back);
            widget->setAutoFillBackground(true);
        } else {
            palette.setColor(QPalette::Base, back);
            palette.setColor(QPalette::Button, back);
        }
    }
    widget->setPalette(palette);
}

QString drive_text(const Drive& d) {
    const QString root = qs(display_name(d.root));
    return d.label.empty() || d.label == d.root.native()
               ? root
               : root + QStringLiteral("  [") + qs(d.label) + QStringLiteral("]");
}

}  // namespace

MainForm::MainForm(MainWindow& model, Drives& drives, InputBlocker& blocker)
    : model_(model), drives_(drives), blocker_(blocker) {
    setObjectName(QStringLiteral("maindisp"));
    setWindowTitle(QStringLiteral("Kronabel"));
    setWindowIcon(kronabel_icon());
    // A fixed border with a minimise button and no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    build_controls();
    build_menus();
    connect_events();
    progress_timer_.setSingleShot(true);
    connect(&progress_timer_, &QTimer::timeout, this, &MainForm::flush_progress);
    setFixedSize(kInnerWidthPx, kInnerHeightPx + menuBar()->sizeHint().height());
}

MainForm::~MainForm() {
    // The base class's destructor still moves the focus; this object is
    // gone by then.
    disconnect(qApp, nullptr, this, nullptr);
    model_.set_observer(nullptr);
}

QWidget* MainForm::control(ControlId id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

QAction* MainForm::menu_action(ControlId id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainForm::build_controls() {
    inner_ = new QWidget(this);
    inner_->setObjectName(QStringLiteral("inner"));
    inner_->setFixedSize(kInnerWidthPx, kInnerHeightPx);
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
                box->setEditText(text);
                w = box;
                break;
            }
            case Kind::List: {
                auto* view = new FileListView(inner_);
                auto* rows = new FileListModel(
                    c.id == ControlId::List1 ? s.List1.items : s.List2.items, view);
                (c.id == ControlId::List1 ? list1_ : list2_) = rows;
                view->setModel(rows);
                w = view;
                break;
            }
            case Kind::FolderList:
                w = new FolderList(inner_);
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
                auto* label = new QLabel(text, inner_);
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
        w->setGeometry(c.kind == Kind::Line ? QRect(px(c.left), px(c.top), px(c.width), 1)
                                            : twips_rect(c.left, c.top, c.width, c.height));
        if (c.font) w->setFont(face(c.font, c.points, c.bold, c.italic));
        set_colours(w, c);
        if (c.kind == Kind::Label || c.kind == Kind::Group || c.kind == Kind::Line) {
            w->setFocusPolicy(Qt::NoFocus);
            w->installEventFilter(this);  // a click on it is not a click on the window
        }
        controls_[c.id] = w;
    }

    for (const auto& [id, name] : kAccessibleNames) control(id)->setAccessibleName(qs(name));

    // The tab order by tab index; controls that cannot hold the focus are
    // passed over by Qt itself.
    std::vector<const ControlLayout*> order;
    for (const auto& c : kMainLayout)
        if (c.tab >= 0 && control(c.id)->focusPolicy() != Qt::NoFocus) order.push_back(&c);
    std::sort(order.begin(), order.end(),
              [](const ControlLayout* a, const ControlLayout* b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(control(order[i - 1]->id), control(order[i]->id));
}

void MainForm::build_menus() {
    const auto add = [this](QMenu* menu, ControlId id, const char* caption) {
        QAction* action = menu->addAction(qs(caption));
        actions_[id] = action;
        connect(action, &QAction::triggered, this, [this, id] {
            model_.user_clicks(id);
            for (const auto& item : kWidthItems) control_changed(item.item);
        });
        return action;
    };
    QMenu* file_menu = menuBar()->addMenu(QStringLiteral("ファイル"));
    file_menu->setObjectName(QStringLiteral("file_menu"));
    add(file_menu, ControlId::owari, "終了");

    settings_menu_ = menuBar()->addMenu(QStringLiteral("設定"));
    settings_menu_->setObjectName(QStringLiteral("set_dat"));
    QMenu* fixed = settings_menu_->addMenu(QStringLiteral("桁数固定"));
    fixed->setObjectName(QStringLiteral("keta_kotei"));
    actions_[ControlId::keta_kotei] = fixed->menuAction();
    for (const auto& item : kWidthItems)
        add(item.item == ControlId::keta_auto ? settings_menu_ : fixed, item.item, item.caption);

    QMenu* help_menu = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help_menu->setObjectName(QStringLiteral("help_menu"));
    add(help_menu, ControlId::how_to, "簡易マニュアル");
    add(help_menu, ControlId::howtouse, "使い方");
    add(help_menu, ControlId::version, "バージョン情報");
}

void MainForm::connect_events() {
    for (const auto id :
         {ControlId::Command1, ControlId::Command2, ControlId::Command3, ControlId::Command4})
        connect(static_cast<QPushButton*>(control(id)), &QPushButton::clicked, this,
                [this, id] { model_.user_clicks(id); });
    for (const auto id : {ControlId::Text2, ControlId::Text5, ControlId::Text6})
        connect(static_cast<QLineEdit*>(control(id)), &QLineEdit::textEdited, this,
                [this, id](const QString& text) {
                    model_.user_edits_text(id, utf8(text));
                    sync_text(id);
                });
    for (const auto id : {ControlId::Option1, ControlId::Option2})
        connect(qobject_cast<QRadioButton*>(control(id)), &QRadioButton::clicked, this, [this, id] {
            model_.user_chooses_option(id);
            control_changed(ControlId::Option1);
        });
    connect(static_cast<PatternBox*>(control(ControlId::Combo1)), &PatternBox::chosen, this,
            [this](int index) {
                model_.user_chooses_pattern(index);
                control_changed(ControlId::Combo1);
            });
    connect(static_cast<QComboBox*>(control(ControlId::Drive1)),
            qOverload<int>(&QComboBox::activated), this, [this](int index) {
                if (index >= 0 && static_cast<std::size_t>(index) < drive_items_.size())
                    model_.user_chooses_drive(drive_items_[static_cast<std::size_t>(index)]);
                sync_drives();
            });
    connect(static_cast<DriveBox*>(control(ControlId::Drive1)), &DriveBox::opening, this,
            &MainForm::refresh_drives);
    connect(static_cast<FolderList*>(control(ControlId::Dir1)), &FolderList::folder_opened, this,
            [this](const NativePath& folder) {
                model_.user_opens_folder(folder);
                sync_folders();
            });
    for (const auto id : {ControlId::List1, ControlId::List2})
        connect(qobject_cast<FileListView*>(control(id)), &FileListView::chosen, this,
                [this, id](int row) { model_.user_chooses_item(id, row); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (syncing_ || !now) return;
        for (const auto& [id, widget] : controls_)
            if (widget == now || widget->isAncestorOf(now)) return model_.user_focuses(id);
    });
}

void MainForm::load() {
    model_.set_observer(this);
    refresh_drives();
    model_.maindisp_Load();
    for (const auto& c : kMainLayout) control_changed(c.id);
    for (const auto& item : kWidthItems) control_changed(item.item);
    control_changed(ControlId::set_dat);
    control_changed(ControlId::maindisp);
    control(ControlId::Text2)->setFocus();
}

void MainForm::progress_changed() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int frame_ms =
        screen && screen->refreshRate() > 1 ? qRound(1000 / screen->refreshRate()) : 16;
    if (!progress_clock_.isValid() || progress_clock_.elapsed() >= frame_ms) {
        flush_progress();
    } else if (!progress_timer_.isActive()) {
        progress_timer_.start(frame_ms - static_cast<int>(progress_clock_.elapsed()));
    }
}

void MainForm::flush_progress() {
    progress_timer_.stop();
    progress_clock_.start();
    const bool was = syncing_;
    syncing_ = true;
    sync_text(ControlId::Text1);
    syncing_ = was;
}

void MainForm::place_window() {
    move(px(model_.state().window.left), px(model_.state().window.top));
}

void MainForm::sync_text(ControlId id) {
    const TextBox* box = &model_.text_box(id);
    QWidget* w = control(id);
    const QString text = qs(box->text);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != text) edit->setText(text);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        if (multi->toPlainText() != text) multi->setPlainText(text);
    }
    w->setEnabled(box->enabled);
    w->setVisible(box->visible);
}

void MainForm::sync_list_current(ControlId list) {
    qobject_cast<FileListView*>(control(list))->selectionModel()->clear();
}

void MainForm::refresh_drives() {
    drive_items_ = drives_.list();
    auto* box = static_cast<QComboBox*>(control(ControlId::Drive1));
    syncing_ = true;
    box->clear();
    for (const auto& d : drive_items_) box->addItem(drive_text(d));
    syncing_ = false;
    sync_drives();
}

void MainForm::sync_drives() {
    const Drive& drive = model_.state().Drive1.drive;
    auto it = std::find(drive_items_.begin(), drive_items_.end(), drive);
    auto* box = static_cast<QComboBox*>(control(ControlId::Drive1));
    if (it == drive_items_.end()) {
        drive_items_.push_back(drive);
        box->addItem(drive_text(drive));
        it = drive_items_.end() - 1;
    }
    syncing_ = true;
    box->setCurrentIndex(static_cast<int>(it - drive_items_.begin()));
    syncing_ = false;
}

void MainForm::sync_folders() {
    const NativePath& folder = model_.state().Dir1.path;
    static_cast<FolderList*>(control(ControlId::Dir1))
        ->show_folder(folder, drives_.drive_of(folder), drive_items_);
}

void MainForm::control_changed(ControlId id) {
    const MainWindowState& s = model_.state();
    syncing_ = true;
    switch (id) {
        case ControlId::Text1:
            if (model_.running())
                progress_changed();
            else
                flush_progress();
            break;
        case ControlId::Text2:
        case ControlId::Text3:
        case ControlId::Text4:
        case ControlId::Text5:
        case ControlId::Text6:
            sync_text(id);
            break;
        case ControlId::Label1:
        case ControlId::Label2:
        case ControlId::Label3:
        case ControlId::Label5:
        case ControlId::Label8: {
            const Label& label = model_.label(id);
            auto* w = static_cast<QLabel*>(control(id));
            w->setText(lines(label.caption));
            if (id == ControlId::Label3) w->adjustSize();  // one line, as wide as its text
            break;
        }
        case ControlId::Command1:
            static_cast<QPushButton*>(control(id))->setText(qs(s.Command1.caption));
            break;
        case ControlId::Combo1: {
            auto* box = static_cast<PatternBox*>(control(id));
            QStringList items;
            for (const auto& item : s.Combo1.items) items << qs(item);
            QStringList shown;
            for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
            if (shown != items) {
                box->clear();
                box->addItems(items);
            }
            box->setEditText(qs(s.Combo1.text));
            break;
        }
        case ControlId::Option1:
        case ControlId::Option2:
            static_cast<QRadioButton*>(control(ControlId::Option1))->setChecked(s.Option1.value);
            static_cast<QRadioButton*>(control(ControlId::Option2))->setChecked(s.Option2.value);
            break;
        case ControlId::Drive1:
            sync_drives();
            break;
        case ControlId::Dir1:
            sync_folders();
            break;
        case ControlId::set_dat:
            settings_menu_->menuAction()->setEnabled(s.set_dat.enabled);
            break;
        case ControlId::keta_2:
        case ControlId::keta_3:
        case ControlId::keta_4:
        case ControlId::keta_5:
        case ControlId::keta_auto: {
            // Only the checked item is checkable: an unchecked one shows no
            // mark at all, not an empty box.
            const bool checked = model_.menu_item(id).checked;
            actions_[id]->setCheckable(checked);
            actions_[id]->setChecked(checked);
        } break;
        case ControlId::maindisp:
            place_window();
            break;
        case ControlId::Line1:
            control(id)->setGeometry(px(s.Line1.x1), px(s.Line1.y1),
                                     px(s.Line1.x2) - px(s.Line1.x1), 1);
            break;
        default:
            break;
    }
    syncing_ = false;
}

// The view's current row is cleared before the rows change, so that no
// change of the rows moves it to a row the user did not choose.
void MainForm::rows_appended(ControlId list, std::size_t first, std::size_t count) {
    sync_list_current(list);
    syncing_ = true;
    (list == ControlId::List1 ? list1_ : list2_)->appended(first, count);
    syncing_ = false;
}

void MainForm::row_removed(ControlId list, std::size_t row) {
    sync_list_current(list);
    syncing_ = true;
    (list == ControlId::List1 ? list1_ : list2_)->removed(row);
    syncing_ = false;
}

void MainForm::list_cleared(ControlId list) {
    sync_list_current(list);
    syncing_ = true;
    (list == ControlId::List1 ? list1_ : list2_)->cleared();
    syncing_ = false;
}

void MainForm::focus_changed(ControlId id) {
    if (QWidget* w = control(id)) {
        syncing_ = true;
        w->setFocus();
        syncing_ = false;
    }
}

void MainForm::run_state_changed(bool running) {
    if (!running) flush_progress();
    blocker_.set_active(running);
}

void MainForm::closeEvent(QCloseEvent* event) {
    if (model_.user_requests_close())
        event->accept();
    else
        event->ignore();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QMainWindow::eventFilter(watched, event);
    if (watched == inner_) model_.user_clicks(ControlId::maindisp);
    return true;  // a label, the group box or the line: not the window
}

}  // namespace kronabel
