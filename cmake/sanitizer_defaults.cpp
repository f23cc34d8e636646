// Linked into every executable of a sanitizer build.

// Leaks that start and end inside system libraries are not ours to mend:
// libdbus keeps a buffer of the accessibility bus's address for the life of
// the process, and Qt 6.8's desktop services keep the watcher of their
// portal query (with what it owns) past the end of the run.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:QGenericUnixServices::QGenericUnixServices\n";
}
