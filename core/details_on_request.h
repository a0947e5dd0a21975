#pragma once

#include <functional>
#include <memory>

namespace kronabel {

class RunDetails;

// A question's details, made the first time they are asked for: most
// questions are answered without opening them, and those of a large run
// take a while to make. What makes them may refer to what stands only
// while the question shows: once it is answered, `close` lets it go, and
// details not made by then are never made. Copies share one making.
class DetailsOnRequest {
  public:
    DetailsOnRequest() = default;
    // Details made already.
    DetailsOnRequest(
        std::shared_ptr<const RunDetails> made);  // NOLINT(google-explicit-constructor)
    explicit DetailsOnRequest(std::function<RunDetails()> make);

    // Whether the question has details to open.
    explicit operator bool() const { return state_ != nullptr; }
    // The details, made now if they are not yet; none once closed unmade.
    std::shared_ptr<const RunDetails> get() const;
    const RunDetails& operator*() const { return *get(); }
    const RunDetails* operator->() const { return get().get(); }
    // The question is answered: what makes the details goes.
    void close() const;

  private:
    struct State {
        std::function<RunDetails()> make;
        std::shared_ptr<const RunDetails> made;
    };
    std::shared_ptr<State> state_;
};

}  // namespace kronabel
