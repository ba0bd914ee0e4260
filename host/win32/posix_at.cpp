// The POSIX folder calls over the Win32 file API (see posix_at.h).
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#define DRAVONE_POSIX_AT_IMPLEMENTATION
#include "host/win32/posix_at.h"
#include "host/win32/win32_text.h"

namespace {

// A folder's descriptor is this base plus its slot number: slot 3 gives 0x40000003. One comparison
// with the base therefore tells folder descriptors from the run-time's file descriptors.
constexpr int kFolderBase = 0x40000000;  // far above any run-time descriptor
// Guards both vectors below. It is not recursive, so no function may call another that takes it
// while holding it.
std::mutex folders_lock;
std::vector<std::string> folders;  // open folders' paths; empty = free slot
// Decides whether a slot is taken. It grows in step with folders, so one index serves both.
std::vector<bool> folder_used;

// Takes the lowest free slot before growing the vectors, so the number of a closed folder comes
// back: with slots 0 to 2 taken, closing 0x40000001 makes the next folder 0x40000001 again.
int folder_add(const std::string& path) {
    std::lock_guard<std::mutex> guard(folders_lock);
    for (size_t i = 0; i < folders.size(); ++i)
        if (!folder_used[i]) {
            folders[i] = path;
            folder_used[i] = true;
            return kFolderBase + static_cast<int>(i);
        }
    folders.push_back(path);
    folder_used.push_back(true);
    return kFolderBase + static_cast<int>(folders.size() - 1);
}

// Copies the path out under the lock, so the caller can go on using it after another thread closes
// the folder or the vector moves.
bool folder_path(int fd, std::string* path) {
    std::lock_guard<std::mutex> guard(folders_lock);
    size_t i = static_cast<size_t>(fd - kFolderBase);
    // The tests run in this order so that folder_used is indexed only once the slot number is
    // known to be in range. A run-time descriptor or -1 stops at the first test.
    if (fd < kFolderBase || i >= folders.size() || !folder_used[i]) return false;
    *path = folders[i];
    return true;
}

bool is_folder_fd(int fd) { return fd >= kFolderBase; }

// Callers pass GetLastError() right after the failed call, before another Win32 call can replace
// it. Errors not listed become EIO.
void set_errno_from(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: errno = ENOENT; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: errno = EACCES; break;
    default: errno = EIO; break;
    }
}

// A name inside a folder: only plain names are given, never absolute paths.
bool join(int dir, const char* name, std::string* path) {
    std::string base;
    if (!folder_path(dir, &base)) {
        errno = EBADF;
        return false;
    }
    *path = base;
    // The separator is added only where it is needed: "C:\games" and "a" give "C:\games\a", while
    // "C:\" gives "C:\a". An empty base stays empty, so the name remains relative.
    if (!path->empty() && path->back() != '\\' && path->back() != '/') *path += '\\';
    *path += name;
    return true;
}

// The attributes of an entry itself (a link is not followed); 0 when missing.
bool entry_attributes(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data) {
    std::wstring w = win32_wide(path);
    if (!GetFileAttributesExW(w.c_str(), GetFileExInfoStandard, data)) {
        set_errno_from(GetLastError());
        return false;
    }
    return true;
}

// Looks at the entry first so that links and folders get their own errno; CreateFileW would report
// a folder only as access denied. A missing entry is no failure yet, since the flags may ask for
// it to be created.
int open_file(const std::string& path, int flags) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    bool exists = entry_attributes(path, &data);
    if (exists && (flags & O_NOFOLLOW) && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        errno = ELOOP;
        return -1;
    }
    if (exists && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return -1;
    }
    DWORD access = GENERIC_READ;
    // _O_RDONLY is 0 and cannot be tested as a bit, so reading is the default and the other two
    // modes replace it.
    int mode = flags & (_O_RDONLY | _O_WRONLY | _O_RDWR);
    if (mode == _O_WRONLY) access = GENERIC_WRITE;
    else if (mode == _O_RDWR) access = GENERIC_READ | GENERIC_WRITE;
    // The most specific combination is tested first. _O_CREAT with _O_EXCL becomes CREATE_NEW,
    // which fails with EEXIST on an existing file; _O_EXCL without _O_CREAT has no effect.
    DWORD disposition = OPEN_EXISTING;
    if ((flags & _O_CREAT) && (flags & _O_EXCL)) disposition = CREATE_NEW;
    else if ((flags & _O_CREAT) && (flags & _O_TRUNC)) disposition = CREATE_ALWAYS;
    else if (flags & _O_CREAT) disposition = OPEN_ALWAYS;
    else if (flags & _O_TRUNC) disposition = TRUNCATE_EXISTING;
    std::wstring w = win32_wide(path);
    // Full sharing lets other handles read, write, rename or delete the file while it is open,
    // closer to POSIX habits than the Win32 default. The reparse flag opens a link itself, not its
    // target.
    HANDLE h = CreateFileW(w.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        set_errno_from(GetLastError());
        return -1;
    }
    // Only plain files on a disk: never a device or a pipe.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        errno = EACCES;
        return -1;
    }
    // Binary mode keeps the run-time from translating line ends. The write modes need no flag
    // here, because the handle already carries its access rights.
    int crt_flags = _O_BINARY | (mode == _O_RDONLY ? _O_RDONLY : 0) | (flags & _O_APPEND);
    // On success the descriptor owns the handle and _close releases both; on failure the handle is
    // still ours and must be closed here.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), crt_flags);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return -1;
    }
    return fd;
}

// Keeps no Win32 handle: the descriptor stands for the path text, which join extends at each later
// call.
int open_folder(const std::string& path, int flags) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!entry_attributes(path, &data)) return -1;
    if ((flags & O_NOFOLLOW) && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        errno = ELOOP;
        return -1;
    }
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return -1;
    }
    return folder_add(path);
}

}  // namespace

int dv_open(const char* path, int flags, ...) {
    if (flags & O_DIRECTORY) return open_folder(path, flags);
    return open_file(path, flags);
}

int dv_openat(int dir, const char* name, int flags, ...) {
    std::string path;
    if (!join(dir, name, &path)) return -1;
    // A folder reached through another folder's descriptor is never entered through a link: a
    // junction there gives ELOOP even if the caller did not ask for O_NOFOLLOW.
    if (flags & O_DIRECTORY) return open_folder(path, flags | O_NOFOLLOW);
    return open_file(path, flags);
}

// Files go straight to the run-time; only folders need the lock. Closing a folder twice gives
// EBADF as long as its slot has not been given out again.
int dv_close(int fd) {
    if (!is_folder_fd(fd)) return _close(fd);
    std::lock_guard<std::mutex> guard(folders_lock);
    size_t i = static_cast<size_t>(fd - kFolderBase);
    if (i >= folders.size() || !folder_used[i]) {
        errno = EBADF;
        return -1;
    }
    folder_used[i] = false;
    folders[i].clear();
    return 0;
}

int dv_fstatat(int dir, const char* name, struct stat* st, int) {
    std::string path;
    if (!join(dir, name, &path)) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!entry_attributes(path, &data)) return -1;
    std::memset(st, 0, sizeof *st);
    DWORD a = data.dwFileAttributes;
    // The link test comes first because a junction carries both attributes: 0x410 is reported as
    // S_IFLNK, not as a folder.
    st->st_mode = (a & FILE_ATTRIBUTE_REPARSE_POINT) ? S_IFLNK : (a & FILE_ATTRIBUTE_DIRECTORY) ? S_IFDIR : S_IFREG;
    st->st_size = static_cast<decltype(st->st_size)>(data.nFileSizeLow);
    return 0;
}

// Answers from the cheapest test to the dearest: existence, volume, read-only attribute, then the
// security check. ENOSYS means that no answer could be had, which is kept apart from the refusals
// EACCES and EROFS.
int dv_faccessat(int dir, const char* name, int mode, int) {
    std::string path;
    if (dir == AT_FDCWD) path = name;
    else if (!join(dir, name, &path)) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!entry_attributes(path, &data)) return -1;
    bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::wstring w = win32_wide(path);
    // The volume: a network drive's server decides at the open, beyond what
    // this system knows of its rights.
    std::vector<wchar_t> volume(w.size() + MAX_PATH + 1);
    if (w.empty() || !GetVolumePathNameW(w.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) {
        errno = ENOSYS;
        return -1;
    }
    UINT drive = GetDriveTypeW(volume.data());
    DWORD volume_flags = 0;
    if (drive == DRIVE_REMOTE || drive == DRIVE_UNKNOWN || drive == DRIVE_NO_ROOT_DIR ||
        !GetVolumeInformationW(volume.data(), nullptr, 0, nullptr, nullptr, &volume_flags, nullptr, 0)) {
        errno = ENOSYS;
        return -1;
    }
    if ((mode & W_OK) && (volume_flags & FILE_READ_ONLY_VOLUME)) {
        errno = EROFS;
        return -1;
    }
    // A read-only file refuses every open for writing (a folder's read-only
    // attribute means nothing to what may be made in it).
    if ((mode & W_OK) && !folder && (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return -1;
    }
    // The access rights: the entry's security (with its integrity label) against
    // this process's token, as the open is checked.
    DWORD wanted = 0;
    if (mode & R_OK) wanted |= folder ? FILE_LIST_DIRECTORY : FILE_GENERIC_READ;
    // AccessCheck grants only when all wanted bits are allowed, so a writable folder must permit
    // both new files and new subfolders.
    if (mode & W_OK) wanted |= folder ? FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY : FILE_GENERIC_WRITE;
    // With neither R_OK nor W_OK asked, the entry's existence is the answer.
    if (!wanted) return 0;
    const SECURITY_INFORMATION info =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION;
    DWORD size = 0;
    // This first call passes no buffer and is expected to fail; it only reports the size needed. A
    // size still 0 means the descriptor cannot be read, and ends in ENOSYS.
    GetFileSecurityW(w.c_str(), info, nullptr, 0, &size);
    std::vector<BYTE> security(size ? size : 1);
    HANDLE token = nullptr, impersonation = nullptr;
    bool answered = false;
    BOOL granted = FALSE;
    // AccessCheck accepts only an impersonation token, so the process's primary token is
    // duplicated. Any failed step leaves answered false.
    if (size && GetFileSecurityW(w.c_str(), info, security.data(), size, &size) &&
        OpenProcessToken(GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, &token) &&
        DuplicateToken(token, SecurityImpersonation, &impersonation)) {
        GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
        MapGenericMask(&wanted, &mapping);
        PRIVILEGE_SET privileges;
        DWORD privileges_size = sizeof privileges, access = 0;
        // The return value says whether the check ran; granted holds its verdict. Mixing them
        // would turn a failed check into a refusal.
        answered = AccessCheck(security.data(), impersonation, wanted, &mapping, &privileges, &privileges_size,
                               &access, &granted) != 0;
    }
    if (impersonation) CloseHandle(impersonation);
    if (token) CloseHandle(token);
    if (!answered) {
        errno = ENOSYS;
        return -1;
    }
    if (!granted) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

// A duplicate is a new slot with the same path, so each descriptor is closed on its own.
int dv_fcntl(int fd, int command, ...) {
    if (command == F_DUPFD_CLOEXEC) {
        std::string path;
        if (!folder_path(fd, &path)) {
            errno = EBADF;
            return -1;
        }
        return folder_add(path);
    }
    return 0;  // the file flags (non-blocking) mean nothing for a disk file here
}

DIR* dv_fdopendir(int fd) {
    std::string path;
    if (!folder_path(fd, &path)) {
        errno = EBADF;
        return nullptr;
    }
    DIR* d = opendir(path.c_str());
    // Closed only on success: after a failed opendir the caller still holds the descriptor.
    // folder_path has already released the lock that dv_close takes.
    if (d) dv_close(fd);  // the listing owns the descriptor from now on
    return d;
}

int dv_mkdirat(int dir, const char* name, int) {
    std::string path;
    if (!join(dir, name, &path)) return -1;
    return dv_mkdir(path.c_str(), 0);
}

int dv_mkdir(const char* path, int) {
    std::wstring w = win32_wide(path);
    if (CreateDirectoryW(w.c_str(), nullptr)) return 0;
    set_errno_from(GetLastError());
    return -1;
}

// A folder has no handle to flush and reports success. A file opened only for reading fails,
// because FlushFileBuffers needs write access.
int dv_fsync(int fd) {
    if (is_folder_fd(fd)) return 0;
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (FlushFileBuffers(h)) return 0;
    set_errno_from(GetLastError());
    return -1;
}

int dv_rename(const char* from, const char* to) {
    std::wstring wf = win32_wide(from), wt = win32_wide(to);
    // Replaces an existing target file, as POSIX rename does, and returns only once the move is on
    // disk. Copying is not allowed, so a file cannot be moved to another volume this way.
    if (MoveFileExW(wf.c_str(), wt.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
    set_errno_from(GetLastError());
    return -1;
}

int dv_renameat(int from_dir, const char* from, int to_dir, const char* to) {
    std::string a, b;
    // Both names are resolved before anything moves, so a bad descriptor on either side changes
    // nothing.
    if (!join(from_dir, from, &a) || !join(to_dir, to, &b)) return -1;
    return dv_rename(a.c_str(), b.c_str());
}

int dv_unlinkat(int dir, const char* name, int) {
    std::string path;
    if (!join(dir, name, &path)) return -1;
    std::wstring w = win32_wide(path);
    // Deletes files only; a folder is refused with EACCES.
    if (DeleteFileW(w.c_str())) return 0;
    set_errno_from(GetLastError());
    return -1;
}

// Permission bits are not carried over to Windows; success lets callers written for POSIX go on.
int dv_fchmod(int, int) { return 0; }

FILE* dv_fopen(const char* path, const char* mode) {
    std::wstring w = win32_wide(path), m = win32_wide(mode);
    // Stops an empty path or mode before _wfopen, which sets errno itself for other failures.
    if (w.empty() || m.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(w.c_str(), m.c_str());
}

int dv_remove(const char* path) {
    std::wstring w = win32_wide(path);
    if (DeleteFileW(w.c_str())) return 0;
    set_errno_from(GetLastError());
    return -1;
}
