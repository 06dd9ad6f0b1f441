// Winsock comes before anything that includes windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "loopback_http_server.h"

#include <cstdio>

namespace update_test {

namespace {

constexpr int kPollMs = 50;

// A timeout makes select return 0, so callers loop and recheck m_stop. With kPollMs of 50 the
// timeval is {0, 50000}.
bool Readable(SOCKET socket, int ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval timeout{0, ms * 1000};
    return select(0, &set, nullptr, nullptr, &timeout) == 1;
}

// send may accept fewer bytes than asked, so the loop advances past each partial send. It returns
// false on an error or a zero-byte send.
bool SendAll(SOCKET socket, const char* data, std::size_t size)
{
    while (size > 0) {
        const int sent = send(socket, data, static_cast<int>(size), 0);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

// The zeroed address leaves the port 0, so the system picks a free one, which getsockname reads
// back. The thread starts last, after m_port is set. No call's result is checked.
LoopbackHttpServer::LoopbackHttpServer()
{
    InitializeCriticalSection(&m_lock);
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listener, 4);
    int length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = CreateThread(nullptr, 0, &LoopbackHttpServer::Run, this, 0, nullptr);
}

// m_stop is set first so every poll loop ends within about kPollMs. The thread is joined before
// the listener is closed and the lock deleted, since the thread uses both.
LoopbackHttpServer::~LoopbackHttpServer()
{
    InterlockedExchange(&m_stop, 1);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    closesocket(m_listener);
    WSACleanup();
    DeleteCriticalSection(&m_lock);
}

// Serve replaces any earlier reply for the same path. It may run while the thread answers, hence
// the lock.
void LoopbackHttpServer::Serve(const std::string& path, const Reply& reply)
{
    EnterCriticalSection(&m_lock);
    m_replies[path] = reply;
    LeaveCriticalSection(&m_lock);
}

std::wstring LoopbackHttpServer::Url(const std::string& path) const
{
    wchar_t url[64];
    std::swprintf(url, 64, L"http://127.0.0.1:%u", m_port);
    return url + std::wstring(path.begin(), path.end());
}

// The count includes unscripted requests that were answered 404.
int LoopbackHttpServer::Requests(const std::string& path) const
{
    EnterCriticalSection(&m_lock);
    const auto found = m_requests.find(path);
    const int count = found == m_requests.end() ? 0 : found->second;
    LeaveCriticalSection(&m_lock);
    return count;
}

int LoopbackHttpServer::AllRequests() const
{
    EnterCriticalSection(&m_lock);
    int count = 0;
    for (const auto& entry : m_requests)
        count += entry.second;
    LeaveCriticalSection(&m_lock);
    return count;
}

// Connections are served one at a time, so a stalled or held reply keeps later clients waiting in
// the backlog.
DWORD WINAPI LoopbackHttpServer::Run(void* self)
{
    auto* server = static_cast<LoopbackHttpServer*>(self);
    while (!server->m_stop) {
        if (!Readable(server->m_listener, kPollMs))
            continue;
        const SOCKET client = accept(server->m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        server->Answer(client);
        closesocket(client);
    }
    return 0;
}

void LoopbackHttpServer::Answer(UINT_PTR client)
{
    std::string request;
    char piece[1024];
    // Only the request head up to its blank line is read. If the peer closes first, nothing is
    // counted or answered.
    while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
        if (!Readable(client, kPollMs))
            continue;
        const int got = recv(client, piece, sizeof piece, 0);
        if (got <= 0)
            return;
        request.append(piece, static_cast<std::size_t>(got));
    }
    // The path is the request line's second word: "GET /info.xml HTTP/1.1" gives "/info.xml".
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);

    Reply reply;
    reply.status = 404;
    EnterCriticalSection(&m_lock);
    ++m_requests[path];
    const auto found = m_replies.find(path);
    if (found != m_replies.end())
        reply = found->second;
    LeaveCriticalSection(&m_lock);

    char head[256];
    std::snprintf(head, sizeof head, "HTTP/1.1 %d Scripted\r\nConnection: close\r\n", reply.status);
    std::string header = head;
    // With announceLength false, the client can find the body's end only from the closed
    // connection.
    if (reply.announceLength)
        header += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    header += "\r\n";
    // sendOnly is clipped to the body size, so its default of npos sends everything.
    const std::size_t body = reply.sendOnly < reply.body.size() ? reply.sendOnly : reply.body.size();
    if (!SendAll(client, header.data(), header.size()) || !SendAll(client, reply.body.data(), body))
        return;
    // After a cut without stall or release, Run's closesocket ends the connection early.
    if (reply.stall)
        Stall(client);
    else if (reply.release && body < reply.body.size() && WaitForRelease(reply.release))
        SendAll(client, reply.body.data() + body, reply.body.size() - body);
}

// This returns false when stopping, so an event that is never set cannot block the destructor.
bool LoopbackHttpServer::WaitForRelease(HANDLE release) const
{
    while (!m_stop)
        if (WaitForSingleObject(release, kPollMs) == WAIT_OBJECT_0)
            return true;
    return false;
}

// Client bytes are discarded until the client closes. A stop ends the loop without setting
// m_stalledClientLeft.
void LoopbackHttpServer::Stall(UINT_PTR client)
{
    while (!m_stop) {
        if (!Readable(client, kPollMs))
            continue;
        char byte;
        if (recv(client, &byte, 1, 0) <= 0) {
            InterlockedExchange(&m_stalledClientLeft, 1);
            return;
        }
    }
}

} // namespace update_test
