/*
 * Keeps a per-thread stack of refusal watches chained through outer_; NoteOpenFailure records only
 * into the innermost watch, and only its first refusal code.
 */
#include "office/OpenRefusal.h"

namespace lv::office {
namespace {

thread_local OpenRefusalWatch* t_watch = nullptr;

}  // namespace

OpenRefusalWatch::OpenRefusalWatch() : outer_(t_watch) {
    t_watch = this;
}

OpenRefusalWatch::~OpenRefusalWatch() {
    t_watch = outer_;
}

void NoteOpenFailure(ErrorCode code) {
    const bool refused = code == ErrorCode::NotAPresentation ||
                         code == ErrorCode::PasswordProtected || code == ErrorCode::Damaged ||
                         code == ErrorCode::CannotOpen;
    if (refused && t_watch && !t_watch->refusal_)
        t_watch->refusal_ = code;
}

}  // namespace lv::office
