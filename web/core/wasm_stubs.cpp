// What the browser's C library lacks: folder change notices. Without them the
// DOS name lookup reads a folder afresh each time, which is what it does
// wherever notices cannot be had.
#include <cerrno>

extern "C" {
int inotify_init1(int)
{
    errno = ENOSYS;
    return -1;
}
int inotify_add_watch(int, const char*, unsigned)
{
    errno = ENOSYS;
    return -1;
}
}
