#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <functional>

#include "core/photo_reader.h"

class QAbstractItemView;
class QLabel;
class QWidget;

namespace kronabel {

struct DecodedPhoto;

// The photo under the pointer or the cursor of a file list, in a tip
// window beside the main window on the list's side: shown once the pointer has rested on a name, or
// the keyboard cursor moved to one; gone when the pointer leaves the list,
// the wheel turns, a key or button is pressed or a run begins. Pictures
// are decoded on a thread of the tip's own, and a picture that arrives
// after the pointer or cursor moved on is dropped. The caption gives the
// file's whole name first, then the date taken and the size; a name's
// tooltip gives way to it.
class PhotoTip final : public QObject {
    Q_OBJECT
  public:
    // The longest side of the picture shown, in pixels.
    static constexpr int kSide = 256;

    PhotoTip(PhotoReader& reader, QObject* parent = nullptr);
    ~PhotoTip() override;

    // Shows the photos of `view`'s rows; `file_of_row` names each row's
    // file (empty: none).
    void watch(QAbstractItemView* view, std::function<NativePath(int)> file_of_row);
    // While a run renames, no tip shows.
    void set_running(bool running);
    // Whether the tip shows the photo of `view`'s `row` now; its caption
    // then shows the row's whole name.
    bool showing(const QAbstractItemView* view, int row) const;
    // The tip window (for a test or a state dump to read).
    QWidget* window() const { return window_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Watched {
        QAbstractItemView* view;
        // Kept apart from the view: events still reach the filter while
        // the view is being destroyed, when it can no longer be asked.
        QWidget* viewport;
        std::function<NativePath(int)> file_of_row;
    };
    void request(QAbstractItemView* view, int row);
    void arrived(unsigned ticket, const DecodedPhoto& photo);
    void hide();
    const Watched* watched(const QObject* object) const;

    PhotoReader& reader_;
    std::vector<Watched> views_;
    QWidget* window_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* caption_ = nullptr;
    QTimer rest_;
    // What is asked for: the view and row, and the ticket of its decode.
    QPointer<QAbstractItemView> asked_view_;
    int asked_row_ = -1;
    QString asked_name_;
    unsigned ticket_ = 0;
    bool running_ = false;
    QThreadPool pool_;
};

}  // namespace kronabel
