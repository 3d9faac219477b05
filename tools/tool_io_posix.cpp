#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "tools/tool_io.h"

namespace toolio {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return fsync(fd) == 0;
}

// A file that this call created and could not fill is removed again.
bool WriteFile(const std::string& path, const std::string& bytes, int flags, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | flags, mode);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  if (close(fd) == 0 && written) return true;
  unlink(path.c_str());
  return false;
}

std::string Beside(const std::string& path) { return path + ".typeferry-new"; }

mode_t ModeFor(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
}

}  // namespace

std::vector<std::string> CommandArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

FileRead ReadWholeFile(const std::string& path, std::string* bytes) {
  struct stat info;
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

bool CreateNewFile(const std::string& path, const std::string& bytes) {
  return WriteFile(path, bytes, O_EXCL, 0644);
}

bool WriteBeside(const std::string& path, const std::string& bytes) {
  const mode_t mode = ModeFor(path);
  if (!WriteFile(Beside(path), bytes, O_TRUNC, mode)) return false;
  if (chmod(Beside(path).c_str(), mode) == 0) return true;
  unlink(Beside(path).c_str());
  return false;
}

bool PutInPlace(const std::string& path) {
  if (rename(Beside(path).c_str(), path.c_str()) == 0) return true;
  unlink(Beside(path).c_str());
  return false;
}

void DropBeside(const std::string& path) { unlink(Beside(path).c_str()); }

std::string OwnFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string self(path, static_cast<size_t>(n));
  return self.substr(0, self.find_last_of('/'));
}

bool ReplaceFileBytes(const std::string& path, const std::string& bytes) {
  return WriteBeside(path, bytes) && PutInPlace(path);
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

void PrepareOutput() {}

void WriteText(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace toolio
