// SPDX-License-Identifier: MIT
// Linked into every executable of a sanitizer build.

// Leaks that start and end inside system libraries are not ours to mend:
// libdbus keeps a buffer of the accessibility bus's address for the life of
// the process, Qt 6.8's desktop services keep the watcher of their portal
// query (with what it owns) past the end of the run, and GTK's accessibility
// bridge, which the GTK platform theme starts, keeps two strings from GLib
// (whose frames end such stacks). On Debian 13 the same theme leaves what
// GTK had fontconfig and Mesa's GLX set up for it. Qt's Wayland platform
// leaves the compositor's objects (allocated in libwayland-client), its
// keyboard's compose state (libxkbcommon) and what Mesa's EGL made for it at
// exit; only a whole stack, as the Wayland tests record them, names the last.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libwayland-client.so\n"
           "leak:libxkbcommon.so\n"
           "leak:QWaylandEglClientBufferIntegration::initialize\n"
           "leak:QGenericUnixServices::QGenericUnixServices\n"
           "leak:libglib-2.0.so\n"
           "leak:libfontconfig.so\n"
           "leak:libGLX_mesa.so\n";
}

#ifdef PSYTEST_SYMBOLIZER
extern "C" const char *__asan_default_options()
{
    return "external_symbolizer_path=" PSYTEST_SYMBOLIZER;
}
#endif
