#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <memory>

#include "core/details_on_request.h"
#include "core/run_preview.h"

class QLabel;
class QListView;
class QMessageBox;

namespace kronabel {

// The rows of a run's details as a list model: each row is built when the
// view draws it, so a run of any length opens at once.
class DetailsModel final : public QAbstractListModel {
  public:
    explicit DetailsModel(std::shared_ptr<const RunDetails> details, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The width of the widest row in the font given.
    int widest(const QFontMetrics& metrics) const;

  private:
    std::shared_ptr<const RunDetails> details_;
    // The rows with the most characters, the candidates for the widest.
    std::vector<std::size_t> longest_;
};

// The confirmation's details: the summary first, then every old → new pair
// in a list of one-line rows that scrolls. It opens at a useful share of
// the screen, can be resized, and shows the first row that would stop the
// run chosen and in the middle of the list.
class DetailsWindow final : public QDialog {
    Q_OBJECT
  public:
    DetailsWindow(QWidget* owner, std::shared_ptr<const RunDetails> details);
    QListView* rows() const { return rows_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::shared_ptr<const RunDetails> details_;
    DetailsModel* model_;
    QLabel* summary_;
    QListView* rows_;
    bool placed_ = false;
};

// Gives a message box a button that opens the details window over it; the
// box stays open with its own buttons.
void add_details_button(QMessageBox& box, const DetailsOnRequest& details);

}  // namespace kronabel
