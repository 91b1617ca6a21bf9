// A window plugin as an older build made it: its entry has another number.
extern "C" __attribute__((visibility("default"))) void* orvex_make_window_adapter_0(const void*) { return nullptr; }
