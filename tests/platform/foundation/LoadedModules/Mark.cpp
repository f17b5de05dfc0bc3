// Which of the modules built from this file is loaded.
extern "C" __attribute__((visibility("default"))) int quiveraLoadedModuleMark() { return LOADED_MODULE_MARK; }
