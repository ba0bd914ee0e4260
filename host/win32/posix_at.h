// The POSIX folder calls the file code uses (openat and its relatives, folder
// descriptors, symbolic-link checks), over the Win32 file API, and the C
// library's file calls on UTF-8 names. Included ahead of
// every source of the Windows build that needs them (see CMakeLists.txt), so that
// the portable code compiles unchanged.
//
// A folder descriptor is a number from a table of open folders (their full
// paths); a file descriptor is a C run-time descriptor over a handle opened with
// every sharing right, so that a file still open can be renamed over another
// or deleted, as on POSIX systems. Names are UTF-8. A reparse point (symbolic
// link or junction) counts as a symbolic link and is never followed below a
// folder that was opened.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __cplusplus
// Every C++ header the sources use is read before the names below become
// macros, so that no member of the same name (a stream's close) is renamed.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>
#endif

#ifndef S_IFLNK
#define S_IFLNK 0xA000
#endif
#define O_DIRECTORY 0x01000000
#define O_NOFOLLOW 0x02000000
#define O_CLOEXEC 0x04000000
#define O_NONBLOCK 0x08000000
#define AT_SYMLINK_NOFOLLOW 0x100
#define F_DUPFD_CLOEXEC 1030
#define F_GETFL 3
#define F_SETFL 4
#define AT_FDCWD (-100)
#define AT_EACCESS 0x200

int dv_open(const char* path, int flags, ...);
int dv_openat(int dir, const char* name, int flags, ...);
int dv_close(int fd);
int dv_fstatat(int dir, const char* name, struct stat* st, int flags);
// Whether this process may open the entry with the access `mode` asks (R_OK,
// W_OK; W_OK on a folder: make files and folders in it), from its attributes,
// its volume and its access rights, without opening it. Fails with ENOSYS where
// those cannot tell (a network drive, rights that cannot be read): only trying
// tells then. `dir` may be AT_FDCWD for a path.
int dv_faccessat(int dir, const char* name, int mode, int flags);
int dv_fcntl(int fd, int command, ...);
DIR* dv_fdopendir(int fd);
int dv_mkdirat(int dir, const char* name, int mode);
int dv_mkdir(const char* path, int mode);
int dv_fsync(int fd);
int dv_renameat(int from_dir, const char* from, int to_dir, const char* to);
int dv_unlinkat(int dir, const char* name, int flags);
// rename() that replaces an existing file, as POSIX's does.
int dv_rename(const char* from, const char* to);
int dv_fchmod(int fd, int mode);
// fopen() and remove() on UTF-8 names, whatever the process's code page.
FILE* dv_fopen(const char* path, const char* mode);
int dv_remove(const char* path);

#ifndef DRAVONE_POSIX_AT_IMPLEMENTATION
#define open(...) dv_open(__VA_ARGS__)
#define openat(...) dv_openat(__VA_ARGS__)
#define close(fd) dv_close(fd)
#define fstatat dv_fstatat
#define faccessat dv_faccessat
#define fcntl(...) dv_fcntl(__VA_ARGS__)
#define fdopendir dv_fdopendir
#define mkdirat dv_mkdirat
#define mkdir(path, mode) dv_mkdir(path, mode)
#define fsync dv_fsync
#define renameat dv_renameat
#define unlinkat dv_unlinkat
#define fchmod dv_fchmod
#ifdef __cplusplus
namespace std {
using ::dv_fopen;
using ::dv_remove;
using ::dv_rename;
}
#endif
#define rename(from, to) dv_rename(from, to)
#define fopen(path, mode) dv_fopen(path, mode)
#define remove(path) dv_remove(path)
#endif
