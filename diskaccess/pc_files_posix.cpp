/*
 * Serves the PcFiles interface with POSIX calls for host tests. Each wide path is first converted
 * to UTF-8; one that does not convert becomes empty, which Create refuses without trying to open.
 */
#include "diskaccess/pc_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dornick {
namespace {

// The host's code page is UTF-8.
bool Utf8(const std::wstring& text, std::string* out)
{
    out->clear();
    for (const wchar_t wc : text) {
        const auto c = static_cast<std::uint32_t>(wc);
        // A NUL, a value past U+10FFFF or a surrogate half makes the whole text fail rather than
        // be replaced.
        if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        if (c < 0x80) {
            out->push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out->push_back(static_cast<char>(0xC0 | c >> 6));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | c >> 12));
            out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | c >> 18));
            out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return true;
}

std::string PathOf(const std::wstring& path)
{
    std::string narrow;
    return Utf8(path, &narrow) ? narrow : std::string();
}

class PosixFiles : public PcFiles
{
  public:
    void* Create(const std::wstring& path) override
    {
        const std::string narrow = PathOf(path);
        // O_TRUNC empties an existing file, giving the replaced file the interface asks for.
        const int fd = narrow.empty() ? -1 : ::open(narrow.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd < 0 ? nullptr : reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
    }
    bool Write(void* file, const void* data, std::uint32_t bytes) override
    {
        const auto* in = static_cast<const char*>(data);
        while (bytes > 0) {
            // write may take fewer bytes than asked, so the loop resends the rest; an error or a
            // zero result fails the whole write.
            const ssize_t put = ::write(Fd(file), in, bytes);
            if (put <= 0)
                return false;
            in += put;
            bytes -= static_cast<std::uint32_t>(put);
        }
        return true;
    }
    bool Close(void* file) override { return ::close(Fd(file)) == 0; }
    // Delete reports nothing, so a failed unlink goes unnoticed.
    void Delete(const std::wstring& path) override { ::unlink(PathOf(path).c_str()); }
    bool IsDirectory(const std::wstring& path) override
    {
        struct stat st;
        return ::stat(PathOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    bool MakeFolder(const std::wstring& path) override { return ::mkdir(PathOf(path).c_str(), 0755) == 0; }

  private:
    // Handles are descriptors plus one, so that descriptor 0 is not null.
    static int Fd(void* file) { return static_cast<int>(reinterpret_cast<std::intptr_t>(file) - 1); }
};

} // namespace

PcFiles& SystemFiles()
{
    static PosixFiles files;
    return files;
}

bool NarrowText(const wchar_t* text, std::size_t capacity, std::string* narrow)
{
    // The converted size must stay below capacity, leaving room for a terminator.
    return text != nullptr && Utf8(text, narrow) && narrow->size() < capacity;
}

} // namespace dornick
