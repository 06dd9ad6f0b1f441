// The process-wide play-mode command over the engine library's exports.
#pragma once

namespace kestrin {

class CPlayModeCommand
{
  public:
    // Made on first use; never destroyed.
    static CPlayModeCommand* GetInstance();
    // 1 when every engine call of the mode succeeded, else 0.
    int Apply(int mode);

  private:
    CPlayModeCommand() = default;
};

} // namespace kestrin
