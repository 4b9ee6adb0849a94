#pragma once
// unloadallforms: unloads every loaded window of the program, one after the other; an unload
// that fails or is refused is passed over. `except` (the window whose own unload is running)
// is left to finish by itself.
namespace platform::ui {
class Form;
}

void unloadAllForms(platform::ui::Form* except = nullptr);
