// Linked into every program of the sanitizer build only. The graphics drivers (Mesa's DRI and
// GLX modules, loaded by SDL and libepoxy) are unloaded when the window closes; their memory is
// still held by their own globals, but once the module is gone the leak checker can neither see
// those globals nor name the code that allocated, and reports every such block as a leak from an
// "<unknown module>". Keeping modules loaded until the process ends lets the leak checker see
// what still refers to that memory, so it reports only real leaks, with names.
extern "C" int dlclose(void*) { return 0; }
