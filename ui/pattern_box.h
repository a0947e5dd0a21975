#pragma once

#include <QComboBox>

namespace kronabel {

// The pattern box: a drop-down with an editable text field in which typing
// and Enter neither add an item nor choose a pattern. Only choosing an
// entry of its list does (signal `chosen`).
class PatternBox final : public QComboBox {
    Q_OBJECT
  public:
    explicit PatternBox(QWidget* parent = nullptr);

  signals:
    void chosen(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kronabel
