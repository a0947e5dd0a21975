#pragma once

#include <QLabel>

namespace kronabel {

// A count label: its caption, then the count and 個 on the next line,
// whatever the count's width (as on Windows). The label's text stays the
// caption as written; only its drawing breaks it after the caption's
// ideographic space.
class CountLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    // The text as drawn, "\n" where a line ends.
    QString shown_lines() const;
    // Makes the label at least as high as its two lines need in its font,
    // which at some scales is more than the layout gives.
    void fit_two_lines();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kronabel
