// Defined by no module: loading this one binds every function at once and fails.
extern "C" int quiveraFunctionNoModuleDefines();

extern "C" __attribute__((visibility("default"))) int quiveraLoadedModuleMark() {
    return quiveraFunctionNoModuleDefines();
}
