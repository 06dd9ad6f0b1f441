/*
 * Runs a worker's Run on its own thread, with log lines written at its start and end and an atomic
 * running flag that Run polls and RequestStop clears. Progress goes to the callback given to
 * Start. FeedPort and SleepWhileRunning are shared loops that check the flag between their steps.
 */
#include "app/core/transfers/transfer_worker.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <system_error>
#include <vector>

namespace kestrin {

TransferWorker::~TransferWorker()
{
    Join();
}

bool TransferWorker::Start(TransferProgressFn progress, void* user)
{
    if (IsRunning())
        return false;
    // An ended run's thread is still joinable, and assigning over a joinable std::thread
    // terminates the program, so it is joined first.
    Join();
    m_progress = progress;
    m_user = user;
    // Set before the thread starts so Run sees itself running from its very first check.
    m_running = 1;
    m_ended = false;
    try {
        m_thread = std::thread(&TransferWorker::ThreadBody, this);
    } catch (const std::system_error&) {
        m_running = 0;
        m_ended = true;
        return false;
    }
    return true;
}

void TransferWorker::RequestStop()
{
    m_running = 0;
}

void TransferWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TransferWorker::Stop()
{
    RequestStop();
    Join();
}

std::uint32_t TransferWorker::FeedPort(TransferFile& file, StreamPorts& ports, unsigned port,
                                       TransferFiles& files, unsigned block, std::uint32_t length,
                                       std::uint32_t count, std::uint32_t index)
{
    constexpr unsigned kFullBufferWaitMs = 5;
    std::vector<unsigned char> buffer(block);
    std::uint32_t done = 0;
    while (done < length && IsRunning()) {
        const unsigned got = file.Read(buffer.data(), std::min<std::uint32_t>(block, length - done));
        if (got == 0)
            break;
        while (!ports.InputData(port, buffer.data(), got)) {
            if (!IsRunning())
                return done;
            files.Sleep(kFullBufferWaitMs);
        }
        done += got;
        // The last block is not reported. Example: a length of 1200 in blocks of 512 reports 512
        // and 1024, but not 1200.
        if (done < length)
            Report(count, index, length, done);
    }
    return done;
}

void TransferWorker::ThreadBody()
{
    Log(m_logLines.function, "%s", m_logLines.started);
    Run();
    // Cleared after Run returns so IsRunning is false once the work is over; m_ended is set only
    // after the end line is logged.
    m_running = 0;
    Log(m_logLines.function, "%s", m_logLines.ended);
    m_ended = true;
}

void TransferWorker::Log(const char* function, const char* format, ...)
{
    if (!m_log)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts lines longer than 511 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_log->Write(function, text);
}

void TransferWorker::DebugOutput(const char* text)
{
    if (m_log)
        m_log->DebugOutput(text);
}

void TransferWorker::Report(std::uint32_t count, std::uint32_t index, std::uint32_t total, std::uint32_t done)
{
    if (m_progress)
        m_progress(count, index, total, done, m_user);
}

void TransferWorker::ReportFailed(std::uint32_t count, std::uint32_t index, std::uint32_t total)
{
    Report(count, index, total, kItemFailed);
}

} // namespace kestrin
