#include "photo_tip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "photo_decode.h"

namespace kronabel {

namespace {

// How long the pointer rests on a name before its photo is asked for.
constexpr int kRestMs = 300;

}  // namespace

PhotoTip::PhotoTip(PhotoReader& reader, QObject* parent) : QObject(parent), reader_(reader) {
    // Clicks pass through the tip to what lies under it (the tip may
    // stand over the window's buttons while the cursor's photo shows).
    window_ =
        new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    window_->setObjectName(QStringLiteral("photo_tip"));
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setStyleSheet(QStringLiteral("background: #202020; color: white;"));
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    picture_ = new QLabel(window_);
    picture_->setObjectName(QStringLiteral("photo_picture"));
    picture_->setAlignment(Qt::AlignCenter);
    caption_ = new QLabel(window_);
    caption_->setObjectName(QStringLiteral("photo_caption"));
    caption_->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture_);
    layout->addWidget(caption_);
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMs);
    pool_.setMaxThreadCount(1);
}

PhotoTip::~PhotoTip() {
    // No decode outlives the tip that would receive it.
    pool_.clear();
    pool_.waitForDone();
    delete window_;
}

void PhotoTip::watch(QAbstractItemView* view, std::function<NativePath(int)> file_of_row) {
    views_.push_back(Watched{view, view->viewport(), std::move(file_of_row)});
    // A view destroyed before the tip is watched no longer.
    connect(view, &QObject::destroyed, this, [this, view] {
        std::erase_if(views_, [view](const Watched& w) { return w.view == view; });
        if (asked_view_ == view) asked_view_ = nullptr;
    });
    view->viewport()->installEventFilter(this);
    view->viewport()->setMouseTracking(true);
    view->installEventFilter(this);
    // The keyboard cursor: the view's current row while it has the focus.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, view](const QModelIndex& current) {
                if (!view->hasFocus()) return;
                if (current.isValid())
                    request(view, current.row());
                else
                    hide();
            });
}

const PhotoTip::Watched* PhotoTip::watched(const QObject* object) const {
    for (const auto& w : views_)
        if (w.view == object || w.viewport == object) return &w;
    return nullptr;
}

bool PhotoTip::eventFilter(QObject* object, QEvent* event) {
    const Watched* w = watched(object);
    if (!w) return false;
    switch (event->type()) {
        case QEvent::MouseMove: {
            if (object != w->viewport) break;
            const auto* move = static_cast<QMouseEvent*>(event);
            const int row = w->view->indexAt(move->position().toPoint()).row();
            if (row == asked_row_ && w->view == asked_view_) break;
            // Another row: what was shown or asked for is no longer wanted.
            hide();
            if (row < 0) break;
            QAbstractItemView* view = w->view;
            rest_.disconnect();
            connect(&rest_, &QTimer::timeout, this, [this, view, row] { request(view, row); });
            asked_view_ = view;
            asked_row_ = row;
            rest_.start();
        } break;
        case QEvent::Leave:
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        case QEvent::KeyPress:
            // The cursor's own moves ask again through the current row.
            if (object == w->view) hide();
            break;
        default:
            break;
    }
    return false;
}

void PhotoTip::hide() {
    ++ticket_;
    rest_.stop();
    asked_view_ = nullptr;
    asked_row_ = -1;
    asked_name_.clear();
    window_->hide();
}

void PhotoTip::set_running(bool running) {
    running_ = running;
    if (running) hide();
}

void PhotoTip::request(QAbstractItemView* view, int row) {
    if (running_) return;
    const Watched* w = watched(view);
    if (!w || row < 0) return;
    const NativePath file = w->file_of_row(row);
    const unsigned ticket = ++ticket_;
    window_->hide();
    rest_.stop();
    asked_view_ = view;
    asked_row_ = row;
    asked_name_ = view->model()->index(row, 0).data().toString();
    if (file.empty()) return;
    PhotoReader& reader = reader_;
    pool_.start([this, &reader, file, ticket] {
        DecodedPhoto photo = decode_photo(reader, file, kSide);
        QMetaObject::invokeMethod(
            this, [this, ticket, photo = std::move(photo)] { arrived(ticket, photo); },
            Qt::QueuedConnection);
    });
}

void PhotoTip::arrived(unsigned ticket, const DecodedPhoto& photo) {
    // A picture for a row the pointer or cursor has left is dropped.
    if (ticket != ticket_ || running_ || !asked_view_ || photo.image.isNull()) return;
    QAbstractItemView* view = asked_view_;
    const QRect row = view->visualRect(view->model()->index(asked_row_, 0));
    if (!row.isValid() || !view->isVisible()) return;
    picture_->setPixmap(QPixmap::fromImage(photo.image));
    // The whole name, which the list may cut short, above the date and size.
    const QString name = asked_name_.trimmed();
    caption_->setText(photo.caption.isEmpty() ? name : name + QLatin1Char('\n') + photo.caption);
    window_->setProperty("photo_name", asked_name_);
    window_->setProperty("photo_orientation", photo.orientation);
    window_->setProperty("photo_source",
                         photo.from_preview ? QStringLiteral("preview") : QStringLiteral("decode"));
    window_->adjustSize();
    // Level with the row, outside the window on the list's side (the left
    // list's photo to the window's left, the right list's to its right),
    // so that it covers none of the window's controls; where the screen
    // has no room there, just beside the list.
    const QPoint list_left = view->mapToGlobal(QPoint(0, 0));
    const QPoint row_top = view->viewport()->mapToGlobal(row.topLeft());
    const QSize size = window_->size();
    const QRect frame = view->window()->frameGeometry();
    const QRect screen = view->screen() ? view->screen()->availableGeometry() : QRect();
    const bool left_side = list_left.x() + view->width() / 2 < frame.center().x();
    int x = left_side ? frame.left() - size.width() - 4 : frame.right() + 5;
    if (screen.isValid() && (x < screen.left() || x + size.width() > screen.right() + 1))
        x = left_side ? list_left.x() + view->width() + 4 : list_left.x() - size.width() - 4;
    int y = row_top.y();
    if (screen.isValid()) {
        y = std::min(y, screen.bottom() - size.height());
        y = std::max(y, screen.top());
        x = std::max(x, screen.left());
    }
    window_->move(x, y);
    window_->show();
    // The caption shows the whole name: a name's tooltip is not shown too.
    // QToolTip::hideText() lets it stand a moment more; it goes now.
    QToolTip::hideText();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel")) top->hide();
}

bool PhotoTip::showing(const QAbstractItemView* view, int row) const {
    return window_->isVisible() && asked_view_ == view && asked_row_ == row;
}

}  // namespace kronabel
