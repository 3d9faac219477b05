#pragma once
// What the translator's commands need from the operating system. Paths,
// arguments and output are UTF-8 text on every platform.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace toolio {

std::vector<std::string> CommandArguments(int argc, char** argv);

enum class FileRead { Ok, Missing, Failed };
FileRead ReadWholeFile(const std::string& path, std::string* bytes);
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);

// Why a file could not be written. What the system said is kept in its own
// words ("No space left on device"), for the user to read.
enum class WriteFailure {
  None,
  Folder,     // the path is a folder
  ReadOnly,   // a read-only file: it is refused, not replaced
  NoFolder,   // the folder it would go in does not exist
  System,     // anything else: `systemText` says what
};
struct WriteResult {
  WriteFailure failure = WriteFailure::None;
  std::string systemText;
  bool ok() const { return failure == WriteFailure::None; }
  explicit operator bool() const { return ok(); }
};

// Whether two paths name one existing file, by identity (device and file
// number), not by name: another spelling, a link or a hard link of the same
// file count as the same.
bool SameFile(const std::string& a, const std::string& b);

// Whether a file may be replaced: a missing file or a writable regular one;
// a folder or a read-only file is refused. Nothing is written.
WriteResult CheckReplaceable(const std::string& path);

// Writes a file that must not exist yet: through a temporary file beside
// it, flushed and then given its name, so that a kill halfway never leaves a
// partial file under that name.
WriteResult CreateNewFile(const std::string& path, const std::string& bytes);
// Replaces a file at once: the bytes go to a file beside it, which is then
// renamed over it, so a failure leaves the old file whole.
WriteResult ReplaceFileBytes(const std::string& path, const std::string& bytes);
// Its two steps, for a command that replaces several files together: each
// new file is first written beside its target (PATH.typeferry-new-PID, the
// process id keeping two runs apart), then put in its place (a failure
// removes it); DropBeside removes one not put. A symbolic link is written
// through: the file it points to is replaced and the link stays. A replaced
// file keeps its permissions (its attributes under Windows); a read-only
// one is refused.
WriteResult WriteBeside(const std::string& path, const std::string& bytes);
WriteResult PutInPlace(const std::string& path);
void DropBeside(const std::string& path);
// The name WriteBeside writes to, for tests and messages.
std::string BesideName(const std::string& path);
bool RemoveFile(const std::string& path);

// An exclusive lock for a whole run, held on PATH.typeferry-lock beside the
// file (beside its target for a link): the file itself is replaced by a
// rename, so a lock on it would not outlast the first writer. flock natively,
// LockFileEx under Windows; the system drops it when the process ends,
// however it ends. The lock file stays, empty.
class ExclusiveLock {
 public:
  enum class Outcome { Locked, TimedOut, Failed };
  ExclusiveLock() = default;
  ~ExclusiveLock();
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  // Waits up to `waitSeconds` (0: one try) for the lock on `path`.
  Outcome Take(const std::string& path, int waitSeconds, WriteResult* failure);
  static std::string LockName(const std::string& path);

 private:
  intptr_t handle_ = -1;
};

// The folder of the running command itself (typeferry-patch finds its proxy/
// folder there).
std::string OwnFolder();

// Prepares standard output and error for UTF-8 text, lines ending in "\n"
// alone.
void PrepareOutput();
// Writes text to stdout or stderr at once: on a console as the characters
// it is, whatever the console's code page; elsewhere as UTF-8 bytes.
void WriteText(FILE* stream, const std::string& text);

}  // namespace toolio
