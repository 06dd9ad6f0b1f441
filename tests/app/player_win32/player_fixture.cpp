/*
 * Shared helpers of the player tests. They read the fake engine's journal and pick out or wait for
 * the lines of one call, and provide a grid view that records its calls as text lines. They also
 * provide a bench whose paths name three channel files, pass index-ready messages on to the
 * player, and build and print byte blobs.
 */
#include "player_fixture.h"

#include "app/core/app_messages.h"
#include "engine_journal.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace player_test {

std::string TakeJournal()
{
    // The buffer is sized by a first call with no buffer, plus one byte. The vector starts zeroed,
    // so that extra byte ends the string that buffer.data() is read up to.
    std::vector<char> buffer(FAKE_TakeJournal(nullptr, 0) + 1);
    FAKE_TakeJournal(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
    return buffer.data();
}

std::vector<std::string> Lines(const std::string& journal, const std::string& call)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < journal.size()) {
        const std::size_t end = journal.find('\n', at);
        const std::string line = journal.substr(at, end - at);
        // The "(" is matched too, so "PLAY_Open" does not pick "PLAY_OpenFile(…)" lines.
        if (line.compare(0, call.size() + 1, call + "(") == 0)
            lines.push_back(line);
        // A last line with no newline is kept: find gives npos, substr takes the rest, and at
        // moves to the end.
        at = end == std::string::npos ? journal.size() : end + 1;
    }
    return lines;
}

std::vector<std::string> WaitForLines(const std::string& call, std::size_t count)
{
    std::vector<std::string> found;
    // Polls every 10 ms for up to 5 s. The result may hold fewer lines than count on timeout, or
    // more if several arrive at once, so callers check its size.
    for (int waited = 0; waited < 5000 && found.size() < count; waited += 10) {
        const std::vector<std::string> more = Lines(TakeJournal(), call);
        found.insert(found.end(), more.begin(), more.end());
        Sleep(10);
    }
    return found;
}

void RecordingControl::SetWindowCount(int count)
{
    calls.push_back("SetWindowCount " + std::to_string(count));
}

void RecordingControl::SetPaneButton(int pane, int button, int state)
{
    calls.push_back("SetPaneButton " + std::to_string(pane) + " " + std::to_string(button) + " " +
                    std::to_string(state));
}

int RecordingControl::GetPaneButton(int pane, int button)
{
    // Only the sound button is answered, from sound_on. Every other button reads 0.
    return button == kestrin::kPaneSoundButton ? sound_on[pane] : 0;
}

void RecordingControl::SetSinglePane(bool on)
{
    calls.push_back(std::string("SetSinglePane ") + (on ? "1" : "0"));
}

void RecordingControl::SetPaneIdle(int pane, bool idle)
{
    calls.push_back("SetPaneIdle " + std::to_string(pane) + " " + (idle ? "1" : "0"));
}

void RecordingControl::SetZoomMode(int pane, int mode)
{
    calls.push_back("SetZoomMode " + std::to_string(pane) + " " + std::to_string(mode));
}

void RecordingControl::RefreshPane(int pane)
{
    calls.push_back("RefreshPane " + std::to_string(pane));
}

PlayerBench::PlayerBench()
{
    player.SetGridView(&grid);
    // Fills slots 1, 4 and 7 with "ch2_drive.tqv", "ch5_drive.tqv" and "ch8_drive.tqv" in the
    // scratch folder. The other paths stay empty.
    for (int c : {1, 4, 7})
        paths[c] = scratch.File((L"ch" + std::to_wstring(c + 1) + L"_drive.tqv").c_str()).c_str();
}

void PlayerBench::IndexBuilt(std::uint32_t port)
{
    ASSERT_EQ(FAKE_FireFileRef(port, 1), 1u);
    // The index-ready messages the fake engine posts are handed to the player, as the main window
    // would hand them on.
    Deliver(main.Take());
}

void PlayerBench::Deliver(const std::vector<MSG>& messages)
{
    for (const MSG& msg : messages)
        if (msg.message == kestrin::WM_FILE_INDEX_READY && msg.lParam != 0)
            player.OnFileIndexReady(static_cast<std::uint32_t>(msg.wParam),
                                    static_cast<unsigned>(msg.lParam));
}

std::vector<unsigned char> IndexBlob(unsigned char first)
{
    // 40 bytes counting up from first: IndexBlob(0x30) gives 0x30 to 0x57.
    std::vector<unsigned char> blob(40);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<unsigned char>(first + i);
    return blob;
}

std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string text;
    // Each byte becomes two lowercase hex digits, and pair has room for the digits and the
    // terminating zero: {0x30, 0xab} gives "30ab".
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        text += pair;
    }
    return text;
}

} // namespace player_test
