// How the update check reports to its owner, on the update thread. An
// implementation only posts: the owner's windows belong to another thread.
#pragma once

#include <cstdint>

namespace kestrin {

// The names are the language keys of the texts shown for them.
enum UpdateResult : int {
    kVersionIsNew = 0,
    kConnectFailed = 1,
    kServAddrError = 2,
    kNotSupport = 3,
    kCreateFileFailed = 4,
    kDownloadFailed = 5,
};

class IUpdateListener
{
  public:
    virtual void OnProgress(std::uint32_t total, std::uint32_t done) = 0;
    virtual void OnResult(int code) = 0;

  protected:
    ~IUpdateListener() = default;
};

} // namespace kestrin
