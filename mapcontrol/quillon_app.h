// The control module object: one for the library's life. It holds the
// current language text and readies the module for hosting MapX.
#pragma once

#include <string>

namespace quillon {

class CQuillonApp
{
  public:
    static CQuillonApp& Instance();

    // Before the first map host page: the class layer then reads this
    // module's resources and reports what its boundaries stop in the map's
    // error box, and control hosting is ready on this thread. Runs once;
    // false when hosting cannot be set up.
    bool InitInstance();

    // "chinese" until the host sets the map language.
    std::wstring language = L"chinese";

  private:
    CQuillonApp() = default;
    bool initialised_ = false;
    bool hosting_ = false;
};

} // namespace quillon
