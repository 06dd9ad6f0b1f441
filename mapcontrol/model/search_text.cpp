/*
 * Builds MapX query conditions around host text and names the control's own layers. Literal
 * doubles each double quote so that the text stays within its quotes.
 */
#include "mapcontrol/model/search_text.h"

namespace quillon {
namespace {

// A double quote inside a MapX string literal is written twice.
std::wstring Literal(std::wstring_view text)
{
    std::wstring literal;
    for (wchar_t c : text) {
        if (c == L'"')
            literal += L'"';
        literal += c;
    }
    return literal;
}

} // namespace

bool IsControlLayer(std::wstring_view name)
{
    return name == L"Cars" || name == L"Tracks" || name == L"Trails" || name == L"ScaleBar";
}

std::wstring ContainsCondition(std::wstring_view field, std::wstring_view text)
{
    // Field Name and text Park give: Name like "%Park%".
    return std::wstring(field) + L" like \"%" + Literal(text) + L"%\"";
}

std::wstring EqualsCondition(std::wstring_view field, std::wstring_view text)
{
    return std::wstring(field) + L"=\"" + Literal(text) + L"\"";
}

} // namespace quillon
