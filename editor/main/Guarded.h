#pragma once
// Steps that the main window runs "with errors passed over": a failing step is skipped without a
// message and the next one runs.
namespace quorvel {

template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace quorvel
