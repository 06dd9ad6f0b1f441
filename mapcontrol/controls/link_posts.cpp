#include "mapcontrol/controls/link_posts.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace quillon {
namespace {

struct Posted
{
    HWND target;
    std::unique_ptr<wchar_t[]> shown;
    std::unique_ptr<wchar_t[]> link;
};

std::unique_ptr<wchar_t[]> HeapCopy(const std::wstring& text)
{
    auto copy = std::make_unique<wchar_t[]>(text.size() + 1);
    std::copy(text.c_str(), text.c_str() + text.size() + 1, copy.get());
    return copy;
}

class PostedLinks
{
  public:
    void Add(Posted posted)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        posted_.push_back(std::move(posted));
    }
    // The entry of these parameters for target, out of the list.
    std::optional<Posted> Take(HWND target, WPARAM wp, LPARAM lp)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        const auto found = std::find_if(posted_.begin(), posted_.end(), [&](const Posted& posted) {
            return posted.target == target && reinterpret_cast<WPARAM>(posted.shown.get()) == wp &&
                   reinterpret_cast<LPARAM>(posted.link.get()) == lp;
        });
        if (found == posted_.end())
            return std::nullopt;
        Posted taken = std::move(*found);
        posted_.erase(found);
        return taken;
    }
    void DropAll(HWND target)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                     [&](const Posted& posted) { return posted.target == target; }),
                      posted_.end());
    }

  private:
    std::mutex lock_;
    std::vector<Posted> posted_;
};

PostedLinks& Links()
{
    static PostedLinks links;
    return links;
}

} // namespace

bool PostTipLink(HWND target, UINT message, const std::wstring& shown, const std::wstring& link)
{
    Posted posted{target, HeapCopy(shown), HeapCopy(link)};
    const WPARAM wp = reinterpret_cast<WPARAM>(posted.shown.get());
    const LPARAM lp = reinterpret_cast<LPARAM>(posted.link.get());
    // Kept before it is posted: the receiver may run at once on its thread.
    Links().Add(std::move(posted));
    if (PostMessageW(target, message, wp, lp))
        return true;
    Links().Take(target, wp, lp);
    return false;
}

std::optional<TipLinkTexts> TakeTipLink(HWND target, WPARAM wp, LPARAM lp)
{
    const std::optional<Posted> posted = Links().Take(target, wp, lp);
    if (!posted)
        return std::nullopt;
    return TipLinkTexts{posted->shown.get(), posted->link.get()};
}

void DropTipLinks(HWND target)
{
    Links().DropAll(target);
}

} // namespace quillon
