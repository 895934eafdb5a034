#pragma once

namespace lv::diagnostics {

// Maps an alternate signal stack for the calling thread, with a guard page below it, and
// registers it with sigaltstack(); a thread-local owner unregisters and unmaps it when the
// thread ends. Does nothing (and returns true) when the thread already has one.
bool EnsureAlternateStack();

}  // namespace lv::diagnostics
