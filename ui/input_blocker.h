#pragma once

#include <QObject>

namespace kronabel {

// While active, drops the keyboard and mouse input meant for the program's
// windows, so that nothing the user does during a renaming run is
// delivered, then or later. Message boxes shown during the run still take
// input.
class InputBlocker final : public QObject {
    Q_OBJECT
  public:
    InputBlocker();
    ~InputBlocker() override;
    void set_active(bool active) { active_ = active; }
    bool active() const { return active_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool active_ = false;
};

}  // namespace kronabel
