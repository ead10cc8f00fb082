/* Preloaded by the tests of failed saves: below the folder named in VQ_FAIL_FOLDER, creating a
 * file fails with VQ_FAIL_OPEN (an errno value) and writing to one with VQ_FAIL_WRITE, as on a
 * locked or full disk. With VQ_FAIL_WRITE_PAST (bytes) set, only a write that would take a file
 * past that size fails, as on a disk with that much room left. It works for root too, whom
 * permission bits do not stop. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Lets a test see that the library is loaded. */
int vq_write_failure_loaded(void) { return 1; }

/* An unset variable gives 0, which callers take as no failure. The environment is read on each
   call, so a change made during the run takes effect at once. */
static int configured(const char* name)
{
    const char* value = getenv(name);
    return value ? atoi(value) : 0;
}

/* Compares text only, so the folder must be named in the same form as the paths and without a
   closing slash. */
static int below_folder(const char* path)
{
    const char* folder = getenv("VQ_FAIL_FOLDER");
    if (!folder || !*folder || !path)
        return 0;
    const size_t n = strlen(folder);
    /* The character after the match must end a path component: with "/tmp/a", both "/tmp/a" and
       "/tmp/a/x" count, but "/tmp/ab" does not. */
    return strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

/* A write knows only its descriptor, so the path comes from the link in /proc, which is absolute
   with symbolic links resolved. A pipe or socket gives no such path and does not match. */
static int fd_below_folder(int fd)
{
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    /* readlink adds no terminator, so one byte is kept free for it. */
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    return below_folder(path);
}

/* A relative path is taken against the working folder. */
static int creates_below_folder(int dirfd, const char* path, int flags)
{
    /* Opening an existing file for writing counts too, not only creating one. */
    if (!(flags & (O_CREAT | O_WRONLY | O_RDWR | O_TMPFILE)) || !path)
        return 0;
    /* An absolute path makes dirfd irrelevant, as in openat itself. */
    if (path[0] == '/')
        return below_folder(path);
    char base[4096], full[8192];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n <= 0)
            return 0;
        base[n] = '\0';
    }
    /* With base "/tmp/a" and path "x" this tests "/tmp/a/x". */
    snprintf(full, sizeof full, "%s/%s", base, path);
    return below_folder(full);
}

typedef int (*open_fn)(const char*, int, ...);
typedef int (*openat_fn)(int, const char*, int, ...);
typedef ssize_t (*write_fn)(int, const void*, size_t);
typedef ssize_t (*pwrite_fn)(int, const void*, size_t, off_t);
typedef ssize_t (*writev_fn)(int, const struct iovec*, int);

/* RTLD_NEXT finds the next definition after this library; calling the function by its own name
   would lead back into the replacement. The pointer is static, so the lookup is done once per
   function. */
#define REAL(name, type)          \
    static type real_##name;     \
    if (!real_##name)            \
    real_##name = (type)dlsym(RTLD_NEXT, #name)

/* Returns the errno value to report, or 0 to let the call through. The path is looked at only when
   a failure is configured. */
static int open_failure(int dirfd, const char* path, int flags)
{
    const int error = configured("VQ_FAIL_OPEN");
    return error && creates_below_folder(dirfd, path, flags) ? error : 0;
}

/* The failure is decided before the real call, so a refused open neither creates nor truncates
   anything. */
#define OPEN_LIKE(name)                                                       \
    int name(const char* path, int flags, ...)                               \
    {                                                                         \
        REAL(name, open_fn);                          \
        mode_t mode = 0;                                                      \
        if (flags & (O_CREAT | O_TMPFILE)) {                                  \
            va_list args;                                                     \
            va_start(args, flags);                                            \
            mode = va_arg(args, mode_t);                                      \
            va_end(args);                                                     \
        }                                                                     \
        const int error = open_failure(AT_FDCWD, path, flags);               \
        if (error) {                                                          \
            errno = error;                                                    \
            return -1;                                                        \
        }                                                                     \
        return real_##name(path, flags, mode);                                \
    }

/* Differs from OPEN_LIKE in passing dirfd on, so a relative path is judged against the folder the
   caller named. */
#define OPENAT_LIKE(name)                                                     \
    int name(int dirfd, const char* path, int flags, ...)                    \
    {                                                                         \
        REAL(name, openat_fn);                     \
        mode_t mode = 0;                                                      \
        if (flags & (O_CREAT | O_TMPFILE)) {                                  \
            va_list args;                                                     \
            va_start(args, flags);                                            \
            mode = va_arg(args, mode_t);                                      \
            va_end(args);                                                     \
        }                                                                     \
        const int error = open_failure(dirfd, path, flags);                  \
        if (error) {                                                          \
            errno = error;                                                    \
            return -1;                                                        \
        }                                                                     \
        return real_##name(dirfd, path, flags, mode);                         \
    }

/* Programs built for large files call the 64 names, so both spellings are replaced; otherwise
   their opens would slip past. */
OPEN_LIKE(open)
OPEN_LIKE(open64)
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

/* `end`: where the write would end in the file. */
static int write_failure(int fd, long long end)
{
    const int error = configured("VQ_FAIL_WRITE");
    /* The setting is tested first, which spares ordinary writes the /proc lookup. */
    if (!error || !fd_below_folder(fd))
        return 0;
    const char* room = getenv("VQ_FAIL_WRITE_PAST");
    /* With room for 100 bytes, a write ending at 100 passes and one ending at 101 fails. Without a
       limit, each write below the folder fails. */
    return !room || !*room || end > atoll(room) ? error : 0;
}

/* At position 90, a write of 20 bytes ends at 110. Seeking by 0 leaves the position alone, and a
   descriptor that cannot seek counts from 0. */
static long long ends_at(int fd, size_t size)
{
    const off_t at = lseek(fd, 0, SEEK_CUR);
    return (at < 0 ? 0 : (long long)at) + (long long)size;
}

/* A write over the limit fails whole; no part of it reaches the file. */
ssize_t write(int fd, const void* data, size_t size)
{
    REAL(write, write_fn);
    const int error = write_failure(fd, ends_at(fd, size));
    if (error) {
        errno = error;
        return -1;
    }
    return real_write(fd, data, size);
}

/* The end comes from the given offset, since this call ignores the file position. */
ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset)
{
    REAL(pwrite64, pwrite_fn);
    const int error = write_failure(fd, (long long)offset + (long long)size);
    if (error) {
        errno = error;
        return -1;
    }
    return real_pwrite64(fd, data, size, offset);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    REAL(pwrite, pwrite_fn);
    const int error = write_failure(fd, (long long)offset + (long long)size);
    if (error) {
        errno = error;
        return -1;
    }
    return real_pwrite(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count)
{
    REAL(writev, writev_fn);
    /* The parts land in the file as one run, so their total decides whether the write fits. */
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += parts[i].iov_len;
    const int error = write_failure(fd, ends_at(fd, size));
    if (error) {
        errno = error;
        return -1;
    }
    return real_writev(fd, parts, count);
}
