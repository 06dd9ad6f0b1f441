// Bookkeeping of the engine's 501 ports that needs no platform: the port
// plan, port states, last-error codes, the hand-out of free ports and the
// rule for timer type 1. The port manager guards it with its locks.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

constexpr std::uint32_t PLAY_MAX_PORT = 500;
constexpr std::uint32_t kPortCount = PLAY_MAX_PORT + 1;
constexpr std::uint32_t PLAY_INTERNAL_PORT = 50;
constexpr std::uint32_t kFirstFreePort = 101;

constexpr std::uint32_t PLAY_SDK_VERSION = 0x00031304;
constexpr std::uint32_t PLAY_FILE_HEAD_LENGTH = 128;

constexpr bool port_in_range(std::uint32_t port)
{
    return port <= PLAY_MAX_PORT;
}

enum PortState : std::uint32_t {
    PORT_STATE_FREE = 0,
    PORT_STATE_OPEN = 1,
    PORT_STATE_RESERVED = 2,
};

enum PlayLastError : std::uint32_t {
    PLAY_ERR_NONE = 0,
    PLAY_ERR_NO_OBJECT = 2,
    PLAY_ERR_ALLOC = 6,
    PLAY_ERR_THREAD = 8,
    PLAY_ERR_RENDER = 9,
};

// Port states; the caller holds the state lock.
class PortStateTable
{
  public:
    bool get(std::uint32_t port, std::uint32_t* state) const;
    bool set(std::uint32_t port, std::uint32_t state);
    // Takes the first port of 101..500 that is free, marks it reserved.
    bool reserve_free_port(std::uint32_t* port);

  private:
    std::array<std::uint32_t, kPortCount> states_{};
};

enum TimerType : std::uint32_t {
    TIMER_TYPE_1 = 1,
    TIMER_TYPE_2 = 2,
};

// At most 16 ports hold timer type 1; ports 0..15 start with it.
class TimerTypeHolders
{
  public:
    static constexpr int kMaxHolders = 16;

    static std::uint32_t initial_type(std::uint32_t port) { return port < 16 ? TIMER_TYPE_1 : TIMER_TYPE_2; }

    // Applies a request for `asked` to a port now holding `*type`; false when
    // type 1 is asked for and all 16 are taken (the port keeps its type).
    bool request(std::uint32_t* type, std::uint32_t asked);
    int holders() const { return holders_; }

  private:
    int holders_ = kMaxHolders;
};

} // namespace engine
