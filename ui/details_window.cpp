#include "details_window.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/messages.h"
#include "qt_text.h"

namespace kronabel {

namespace {

// How many of the rows with the most characters are measured for the
// widest: a few, since characters differ in width.
constexpr std::size_t kMeasured = 64;
// The share of the screen's free area the window opens at.
constexpr double kScreenShare = 0.7;

}  // namespace

DetailsModel::DetailsModel(std::shared_ptr<const RunDetails> details, QObject* parent)
    : QAbstractListModel(parent),
      details_(std::move(details)),
      longest_(details_->longest_rows(kMeasured)) {}

int DetailsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(details_->size());
}

QVariant DetailsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto k = static_cast<std::size_t>(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
        case Qt::AccessibleTextRole:
            return qs(details_->row_text(k));
        case Qt::ForegroundRole:
            if (details_->row(k).stop != Stop::None) return QColor(0xC0, 0, 0);
            return {};
        default:
            return {};
    }
}

int DetailsModel::widest(const QFontMetrics& metrics) const {
    int widest = 0;
    for (const std::size_t k : longest_)
        widest = std::max(widest, metrics.horizontalAdvance(qs(details_->row_text(k))));
    return widest;
}

DetailsWindow::DetailsWindow(QWidget* owner, std::shared_ptr<const RunDetails> details)
    : QDialog(owner), details_(std::move(details)) {
    setObjectName(QStringLiteral("details"));
    setWindowTitle(qs(text::kDetailsTitle));
    setModal(true);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    summary_ = new QLabel(qs(details_->summary()), this);
    summary_->setObjectName(QStringLiteral("details_summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);
    model_ = new DetailsModel(details_, this);
    rows_ = new QListView(this);
    rows_->setObjectName(QStringLiteral("details_rows"));
    rows_->setModel(model_);
    // One line a row, all of one height: the view lays out 32,767 rows
    // without asking each for its size, and scrolls sideways for a long one.
    rows_->setUniformItemSizes(true);
    rows_->setWordWrap(false);
    rows_->setTextElideMode(Qt::ElideNone);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(rows_, 1);
    summary_->setBuddy(rows_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(qs(text::kDetailsClose));
    // Its text only, as the message boxes' buttons.
    buttons->button(QDialogButtonBox::Close)->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The widest row decides the rows' width, so that the last part of a
    // long row can be scrolled to.
    const int row_width = model_->widest(rows_->fontMetrics()) + 2 * rows_->fontMetrics().height();
    rows_->setGridSize(QSize(row_width, rows_->fontMetrics().height() + 4));

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int width = std::min(static_cast<int>(free.width() * kScreenShare),
                               std::max(row_width + 60, free.width() / 3));
    resize(width, static_cast<int>(free.height() * kScreenShare));
}

void DetailsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) return;
    placed_ = true;
    const QModelIndex first =
        model_->index(details_->first_stop() ? static_cast<int>(*details_->first_stop()) : 0, 0);
    rows_->setCurrentIndex(first);
    rows_->scrollTo(first, QAbstractItemView::PositionAtCenter);
    rows_->setFocus();
}

void add_details_button(QMessageBox& box, const DetailsOnRequest& details) {
    auto* button = box.addButton(qs(text::kDetailsOpen), QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("details_button"));
    // The box answers every button of its own by closing; this one opens
    // the details over it instead.
    if (auto* row = box.findChild<QDialogButtonBox*>()) button->disconnect(row);
    QObject::connect(button, &QAbstractButton::clicked, &box, [&box, details] {
        DetailsWindow window(&box, details.get());
        window.exec();
    });
}

}  // namespace kronabel
