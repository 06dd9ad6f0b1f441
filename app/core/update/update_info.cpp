/*
 * Parses update descriptions with pugixml and compares version texts. ParseUpdateInfo reads
 * children of the app element as UTF-8 and converts them to wide strings; IsNewerVersionText
 * compares two versions character by character.
 */
#include "app/core/update/update_info.h"

#include <pugixml.hpp>

#include <cwctype>

namespace kestrin {

namespace {

ui::WideString Wide(const char* utf8)
{
    return ui::WideString(pugi::as_wide(utf8));
}

ui::WideString ChildText(const pugi::xml_node& app, const char* name)
{
    return Wide(app.child(name).text().get());
}

} // namespace

bool ParseUpdateInfo(UpdateInfo& info, const void* data, std::size_t size, int language)
{
    pugi::xml_document document;
    if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8))
        return false;
    // A missing app element gives a null node whose children read as empty text, so parsing still
    // succeeds with empty fields.
    const pugi::xml_node app = document.child("app");
    info.version = ChildText(app, "version");
    info.date = ChildText(app, "date");
    info.appPath = ChildText(app, "appPath");
    const pugi::xml_node digest = app.child("sha256");
    // Records only that the element exists, not that its text is a valid digest.
    info.hasSha256 = !digest.empty();
    info.sha256 = Wide(digest.text().get());
    // Cleared, so notes from an earlier parse into the same info do not remain.
    info.items.clear();
    const char* path =
        language == 1 ? "/app/updateInfo/English/updateItem" : "/app/updateInfo/Chinese/updateItem";
    for (const pugi::xpath_node& item : document.select_nodes(path))
        info.items.push_back(Wide(item.node().attribute("Text").value()));
    return true;
}

bool IsNewerVersionText(const ui::WideString& downloaded, const ui::WideString& current)
{
    const std::wstring& a = downloaded.str();
    const std::wstring& b = current.str();
    for (std::size_t i = 0;; ++i) {
        // A position past a string's end counts as 0, so "1.2" is not newer than "1.2.1", and
        // "1.10" against "1.9" compares '1' with '9' and is not newer.
        const wint_t x = i < a.size() ? std::towlower(static_cast<wint_t>(a[i])) : 0;
        const wint_t y = i < b.size() ? std::towlower(static_cast<wint_t>(b[i])) : 0;
        if (x != y)
            return x > y;
        // Both texts ended equal, so the downloaded one is not newer.
        if (x == 0)
            return false;
    }
}

} // namespace kestrin
