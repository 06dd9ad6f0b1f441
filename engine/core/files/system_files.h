// Files of the operating system: Windows files in the deliverables, POSIX
// descriptors in the host build.
#pragma once

#include <cstdint>

namespace engine {

void* SystemFileOpen(const char* path);
void SystemFileClose(void* file);
bool SystemFileRead(void* file, void* buffer, std::uint32_t count, std::uint32_t* read);
// The new position, or -1.
std::int64_t SystemFileSeek(void* file, std::int64_t offset, int origin);
std::uint64_t SystemFileSize(void* file);

// The system's last error, kept across a clean-up that may overwrite it.
std::uint32_t SystemLastError();
void SetSystemLastError(std::uint32_t error);

// Keeps the system's last error across a clean-up.
class KeptSystemError
{
  public:
    KeptSystemError() : error_(SystemLastError()) {}
    ~KeptSystemError() { SetSystemLastError(error_); }
    KeptSystemError(const KeptSystemError&) = delete;
    KeptSystemError& operator=(const KeptSystemError&) = delete;

  private:
    std::uint32_t error_;
};

} // namespace engine
