// Linked into every fuzz target that lays out text: the font configuration library and the font engine
// keep their caches for the process's life, which the leak checker would otherwise report at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:QFontEngineFT\n";
}
