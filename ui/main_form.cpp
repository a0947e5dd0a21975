#include "main_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "core/width_menu.h"
#include "folder_drop.h"
#include "input_blocker.h"
#include "kronabel_icon.h"
#include "layout/main_layout.h"
#include "photo_tip.h"
#include "twips.h"

namespace kronabel {

MainForm::MainForm(MainWindow& model, Drives& drives, FileSystem& file_system,
                   InputBlocker& blocker)
    : model_(model),
      drives_(drives),
      file_system_(file_system),
      blocker_(blocker),
      progress_([this] {
          const bool was = syncing_;
          syncing_ = true;
          sync_text(ControlId::Text1);
          syncing_ = was;
      }) {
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
    // The inner area begins on a whole device pixel, so that the lists'
    // frames placed on whole device pixels there stay so in the window.
    const int bar = on_whole_device_pixels(QRect(0, 0, 1, menuBar()->sizeHint().height()),
                                           qApp->devicePixelRatio())
                        .height();
    if (bar != menuBar()->sizeHint().height()) menuBar()->setFixedHeight(bar);
    setFixedSize(kInnerWidthPx, kInnerHeightPx + bar);
    // A folder dropped from a file manager opens as if chosen in the lists.
    auto* drop = new FolderDrop(this, [this](const NativePath& folder) {
        model_.user_opens_folder_from_outside(folder);
        sync_drives();
        sync_folders();
    });
    drop->setParent(this);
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

void MainForm::load() {
    // Registered before Load runs, so that changes reported during it reach the widgets.
    model_.set_observer(this);
    refresh_drives();
    model_.maindisp_Load();
    // Brings each listed control up to date once, whether or not Load reported a change to it.
    for (const auto& c : kMainLayout) control_changed(c.id);
    for (const auto& item : kWidthItems) control_changed(item.item);
    control_changed(ControlId::set_dat);
    control_changed(ControlId::modosu);
    control_changed(ControlId::maindisp);
    control(ControlId::Text2)->setFocus();
}

void MainForm::flush_progress() {
    progress_.flush();
}

void MainForm::show_photos(PhotoReader& reader) {
    photo_tip_ = new PhotoTip(reader, this);
    for (const auto id : {ControlId::List1, ControlId::List2}) {
        // A row's file: the listed folder and the row's name, read when asked
        // for, as the rows then stand.
        photo_tip_->watch(widget<QAbstractItemView>(id), [this, id](int row) -> NativePath {
            const ListBox& list =
                id == ControlId::List1 ? model_.state().List1 : model_.state().List2;
            if (row < 0 || static_cast<std::size_t>(row) >= list.items.size()) return {};
            return model_.state().File1.path / list.items[static_cast<std::size_t>(row)];
        });
    }
}

void MainForm::place_window() {
    move(px(model_.state().window.left), px(model_.state().window.top));
}

void MainForm::closeEvent(QCloseEvent* event) {
    // The model decides whether the window may close; a refusal leaves it open.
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
