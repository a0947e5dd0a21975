/*
 * Backs the details handle with one state shared by its copies: `get` runs the maker and keeps the
 * result, and either `get` or `close` then drops the maker.
 */
#include "details_on_request.h"

#include "run_preview.h"

namespace kronabel {

// A null pointer leaves no state, so the object tests false like a default-made one.
DetailsOnRequest::DetailsOnRequest(std::shared_ptr<const RunDetails> made)
    : state_(made ? std::make_shared<State>(State{nullptr, std::move(made)}) : nullptr) {}

DetailsOnRequest::DetailsOnRequest(std::function<RunDetails()> make)
    : state_(std::make_shared<State>(State{std::move(make), nullptr})) {}

std::shared_ptr<const RunDetails> DetailsOnRequest::get() const {
    if (!state_) return nullptr;
    if (!state_->made && state_->make) {
        state_->made = std::make_shared<const RunDetails>(state_->make());
        state_->make = nullptr;
    }
    return state_->made;
}

void DetailsOnRequest::close() const {
    if (state_) state_->make = nullptr;
}

}  // namespace kronabel
