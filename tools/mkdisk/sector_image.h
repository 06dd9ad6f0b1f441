// An image file read and written by 512-byte sectors.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace mkdisk {

using Sector = std::array<std::uint8_t, 512>;

class SectorImage
{
  public:
    explicit SectorImage(const std::string& path)
        : file_(path, std::ios::in | std::ios::out | std::ios::binary)
    {
    }
    bool ok() const { return static_cast<bool>(file_); }

    // Sectors past the end read as zeros.
    Sector read(std::uint64_t sector)
    {
        Sector s{};
        file_.seekg(static_cast<std::streamoff>(sector * 512));
        file_.read(reinterpret_cast<char*>(s.data()), 512);
        file_.clear();
        return s;
    }

    void write(std::uint64_t sector, const Sector& s)
    {
        file_.seekp(static_cast<std::streamoff>(sector * 512));
        file_.write(reinterpret_cast<const char*>(s.data()), 512);
    }

  private:
    std::fstream file_;
};

} // namespace mkdisk
