// config.ini as a table: sections and keys found regardless of case, numbers
// read as the profile functions read them, every write recorded.
#pragma once

#include "app/dialogs/config/config_store.h"

#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace config_test {

// Values live in a map keyed by the lowercased "section/key", which gives lookups regardless of
// case.
class TableConfig : public kestrin::ConfigStore
{
  public:
    // Entries "section/key" to their value.
    TableConfig(std::initializer_list<std::pair<const std::wstring, std::wstring>> values)
    {
        // Only names are lowercased; values are kept exactly as given.
        for (const auto& [name, value] : values)
            values_[Lower(name)] = value;
    }

    ui::WideString GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) const override
    {
        const auto found = values_.find(Name(section, key));
        return found == values_.end() ? ui::WideString(def) : ui::WideString(found->second);
    }
    int GetInt(const wchar_t* section, const wchar_t* key, int def) const override
    {
        // wcstol in base 10 reads the leading digits: "12abc" gives 12, text with no digits gives
        // 0, and a missing key gives def.
        const auto found = values_.find(Name(section, key));
        return found == values_.end() ? def
                                      : static_cast<int>(std::wcstol(found->second.c_str(), nullptr, 10));
    }
    // The stored value is updated so later reads see it, and the write is recorded with the
    // section and key as the caller passed them, not lowercased.
    void Write(const wchar_t* value, const wchar_t* section, const wchar_t* key) override
    {
        values_[Name(section, key)] = value;
        writes.push_back(std::wstring(section) + L"/" + key + L"=" + value);
    }

    // "section/key=value", in the order written.
    std::vector<std::wstring> writes;

  private:
    // Each character is lowered on its own with towlower.
    static std::wstring Lower(std::wstring text)
    {
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
        return text;
    }
    static std::wstring Name(const wchar_t* section, const wchar_t* key)
    {
        return Lower(std::wstring(section) + L"/" + key);
    }

    std::map<std::wstring, std::wstring> values_;
};

} // namespace config_test
