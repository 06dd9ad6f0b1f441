// A small HTTP server on 127.0.0.1 for the update tests: one connection at
// a time, each path answered as scripted (status, body, a Content-Length
// that need not match, a connection cut or a stall after some bytes).
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace update_test {

struct Reply
{
    int status = 200;
    std::string body;
    bool announceLength = true;               // Content-Length: the whole body's size
    std::size_t sendOnly = std::string::npos; // bytes of the body sent before the cut or stall
    bool stall = false;                       // keep the connection open, silent, after sendOnly bytes
    HANDLE release = nullptr;                 // or send the rest of the body once this event is set
};

class LoopbackHttpServer
{
  public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    void Serve(const std::string& path, const Reply& reply);
    std::wstring Url(const std::string& path) const;
    int Requests(const std::string& path) const;
    int AllRequests() const;
    // A stalled connection that the client closed.
    bool StalledClientLeft() const { return m_stalledClientLeft != 0; }

  private:
    static DWORD WINAPI Run(void* self);
    void Answer(UINT_PTR client);
    void Stall(UINT_PTR client);
    bool WaitForRelease(HANDLE release) const;

    UINT_PTR m_listener = ~UINT_PTR{0}; // a SOCKET
    unsigned short m_port = 0;
    HANDLE m_thread = nullptr;
    volatile LONG m_stop = 0, m_stalledClientLeft = 0;
    mutable CRITICAL_SECTION m_lock;
    std::map<std::string, Reply> m_replies;
    std::map<std::string, int> m_requests;
};

} // namespace update_test
