/*
 * POSIX implementation of the tool_io operations: arguments, whole-file reads, identity checks,
 * atomic writes and a lock held for a whole run. A write first goes to a temporary named by
 * BesideName, next to a symbolic link's resolved target. WriteAll writes it in full and fsyncs it,
 * WriteTemporary gives it the old file's mode and owner, and only then is it moved onto the name:
 * by rename in PutInPlace, or by link in CreateNewFile, so that an existing name is never
 * overwritten. PutInPlace must follow WriteBeside for the same path in the same process, because
 * both derive the temporary name from the process id.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tools/tool_io.h"

namespace toolio {

namespace {

WriteResult Failure(WriteFailure failure, const std::string& text = "") {
  WriteResult result;
  result.failure = failure;
  result.systemText = text;
  return result;
}

// ENOENT or ENOTDIR means a folder on the path is missing or is not a folder, reported as
// NoFolder. Any errno except these and EISDIR keeps strerror's text.
WriteResult FromErrno(int error) {
  if (error == ENOENT || error == ENOTDIR) return Failure(WriteFailure::NoFolder);
  if (error == EISDIR) return Failure(WriteFailure::Folder);
  return Failure(WriteFailure::System, std::strerror(error));
}

// The file a path stands for: a symbolic link's target, so that a link is
// written through and stays a link. A link to nothing yet names the file it
// would create.
std::string Target(const std::string& path) {
  struct stat info;
  // A path that is not a link, or that lstat cannot examine, is returned unchanged.
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  // realpath resolves the whole chain but fails for a link whose target does not exist yet, which
  // falls through to readlink.
  if (char* real = realpath(path.c_str(), nullptr)) {
    const std::string resolved = real;
    std::free(real);
    return resolved;
  }
  // readlink gives one hop only. A relative target is joined to the link's folder, so a link
  // "out/a.txt" to "b.txt" gives "out/b.txt".
  char link[4096];
  const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
  if (n <= 0) return path;
  const std::string to(link, static_cast<size_t>(n));
  const size_t cut = path.find_last_of('/');
  return to[0] == '/' || cut == std::string::npos ? to : path.substr(0, cut + 1) + to;
}

bool WriteAll(int fd, const std::string& bytes, int* error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried. A zero-byte write counts as a full disk (ENOSPC), so the
    // loop cannot spin forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n == 0 ? ENOSPC : errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // fsync puts the bytes on disk before the caller renames or links the file, so the name never
  // points at unwritten data after a crash.
  if (fsync(fd) == 0) return true;
  *error = errno;
  return false;
}

// Writes `bytes` to `temp` with the permissions (and, where allowed, the
// owner) of `like`, a file that may not exist.
WriteResult WriteTemporary(const std::string& temp, const std::string& like,
                           const std::string& bytes) {
  struct stat info;
  const bool replacing = stat(like.c_str(), &info) == 0;
  // 07777 keeps the permission, setuid, setgid and sticky bits of the replaced file; a new file
  // gets 0644. The temporary starts at 0600 until fchmod sets the final mode.
  const mode_t mode = replacing ? (info.st_mode & 07777) : 0644;
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return FromErrno(errno);
  int error = 0;
  bool written = WriteAll(fd, bytes, &error);
  if (written && replacing && (info.st_uid != geteuid() || info.st_gid != getegid())) {
    // Another user's file keeps its owner when the system allows it; when
    // not, the new file is the writer's, with the old permissions.
    const int kept = fchown(fd, info.st_uid, info.st_gid);
    (void)kept;
  }
  if (written && fchmod(fd, mode) != 0) written = false, error = errno;
  if (close(fd) != 0 && written) written = false, error = errno;
  if (written) return WriteResult();
  // On any failure the temporary is removed, so only a successful write leaves it behind for
  // PutInPlace or link.
  unlink(temp.c_str());
  return FromErrno(error);
}

}  // namespace

std::vector<std::string> CommandArguments(int argc, char** argv) {
  // argv[0], the program's name, is dropped.
  return std::vector<std::string>(argv + 1, argv + argc);
}

FileRead ReadWholeFile(const std::string& path, std::string* bytes) {
  struct stat info;
  // Missing is reported only for ENOENT. Any other stat failure, and any file that is not regular
  // (a folder included), is Failed. Bytes are appended to whatever *bytes already holds.
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  if (!S_ISREG(info.st_mode)) return FileRead::Failed;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return FileRead::Failed;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok ? FileRead::Ok : FileRead::Failed;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // False when either path cannot be stat'ed, e.g. when it does not exist.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

WriteResult CheckReplaceable(const std::string& path) {
  const std::string target = Target(path);
  struct stat info;
  if (stat(target.c_str(), &info) != 0) {
    // A target that does not exist yet is replaceable.
    return errno == ENOENT ? WriteResult() : FromErrno(errno);
  }
  if (S_ISDIR(info.st_mode)) return Failure(WriteFailure::Folder);
  // A device, pipe or other non-regular file is refused as a System failure carrying EINVAL's
  // text.
  if (!S_ISREG(info.st_mode)) return Failure(WriteFailure::System, std::strerror(EINVAL));
  // No write permission for anyone is read-only even to root, who may write
  // anything.
  if ((info.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) {
    return Failure(WriteFailure::ReadOnly);
  }
  return WriteResult();
}

std::string BesideName(const std::string& path) {
  return Target(path) + ".typeferry-new-" + std::to_string(getpid());
}

WriteResult CreateNewFile(const std::string& path, const std::string& bytes) {
  struct stat info;
  // lstat, so even a dangling symbolic link counts as an existing name.
  if (lstat(path.c_str(), &info) == 0) return FromErrno(EEXIST);
  const std::string temp = BesideName(path);
  WriteResult written = WriteTemporary(temp, path, bytes);
  if (!written) return written;
  // link() gives the name only if it is still free.
  const int linked = link(temp.c_str(), path.c_str());
  const int error = errno;
  // The temporary is unlinked in both cases: on success the data lives on under the new name
  // alone.
  unlink(temp.c_str());
  return linked == 0 ? WriteResult() : FromErrno(error);
}

WriteResult WriteBeside(const std::string& path, const std::string& bytes) {
  const WriteResult replaceable = CheckReplaceable(path);
  if (!replaceable) return replaceable;
  return WriteTemporary(BesideName(path), Target(path), bytes);
}

WriteResult PutInPlace(const std::string& path) {
  const std::string temp = BesideName(path);
  // rename replaces the target in one step, so readers see either the old or the new file. On
  // failure the temporary is removed.
  if (rename(temp.c_str(), Target(path).c_str()) == 0) return WriteResult();
  const int error = errno;
  unlink(temp.c_str());
  return FromErrno(error);
}

void DropBeside(const std::string& path) { unlink(BesideName(path).c_str()); }

std::string OwnFolder() {
  char path[4096];
  // Reads the running executable's path from /proc/self/exe; "." when it cannot be read.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.find_last_of('/'));
}

WriteResult ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  const WriteResult written = WriteBeside(path, bytes);
  return written ? PutInPlace(path) : written;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::string ExclusiveLock::LockName(const std::string& path) {
  return Target(path) + ".typeferry-lock";
}

ExclusiveLock::Outcome ExclusiveLock::Take(const std::string& path, int waitSeconds,
                                           WriteResult* failure) {
  // The lock file is created if needed and is never removed.
  const int fd = open(LockName(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    *failure = FromErrno(errno);
    return Outcome::Failed;
  }
  // With waitSeconds 0, until is already now, so a busy lock gets one try and then TimedOut.
  // Otherwise the lock is polled every 50 ms, and EINTR counts as busy.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      *failure = FromErrno(errno);
      close(fd);
      return Outcome::Failed;
    }
    if (std::chrono::steady_clock::now() >= until) {
      close(fd);
      return Outcome::TimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The descriptor stays open: the flock is held until the destructor closes it or the process
  // ends.
  handle_ = fd;
  return Outcome::Locked;
}

ExclusiveLock::~ExclusiveLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

// Does nothing here; WriteText passes the bytes through as they are.
void PrepareOutput() {}

void WriteText(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  // The flush after each write keeps text on stdout and stderr in the order it was written.
  std::fflush(stream);
}

}  // namespace toolio
