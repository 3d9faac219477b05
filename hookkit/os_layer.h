#pragma once
// The few operating-system services the transaction needs. The Windows layer
// (os_win.cpp) serves the DLLs; the Linux layer (os_posix.cpp) serves tests.

#include <cstddef>
#include <cstdint>

namespace hookkit {

class OsLayer {
 public:
  virtual ~OsLayer() = default;
  // Bytes readable from `address` on, at most `wanted`.
  virtual size_t ReadableBytes(uint64_t address, size_t wanted) = 0;
  // Reserves and commits `size` bytes of read+execute memory whose every
  // byte lies in [low, high], as close to `hint` as it finds; 0 if none is
  // free there. It is written through MakeWritable/RestoreProtection.
  virtual uint64_t AllocateCode(uint64_t hint, uint64_t low, uint64_t high, size_t size) = 0;
  // Makes [address, address+size) writable (keeping it executable) and
  // reports the protection to restore afterwards.
  virtual bool MakeWritable(uint64_t address, size_t size, uint32_t* oldProtection) = 0;
  virtual void RestoreProtection(uint64_t address, size_t size, uint32_t oldProtection) = 0;
  virtual void FlushCode(uint64_t address, size_t size) = 0;

  // Never 0; tells the thread that owns a transaction.
  virtual uint64_t CurrentThreadId() = 0;
  // Threads named to UpdateThread. The calling thread itself needs nothing.
  virtual bool IsCurrentThread(void* thread) = 0;
  virtual bool SuspendThread(void* thread) = 0;
  virtual void ResumeThread(void* thread) = 0;
  virtual bool GetThreadIp(void* thread, uint64_t* ip) = 0;
  virtual bool SetThreadIp(void* thread, uint64_t ip) = 0;
};

// The layer of the platform the kit was built for.
OsLayer& PlatformOs();

}  // namespace hookkit
