// The settings dialog over the real main window: a language change asks
// "RestartTip", closes the main window, and the window's destroy starts the
// program again exactly once (the destroy hook stands in for the start of
// the process, which RestartProgram makes).
#include "app/core/settings.h"
#include "app/dialogs/config/config_dlg.h"
#include "main_window_fixture.h"

#include <fstream>
#include <iterator>

namespace {

using namespace main_window_test;

int g_starts = 0;

void CountStart(BOOL restart)
{
    if (restart)
        ++g_starts;
}

std::wstring ConfigPath()
{
    return kestrin::GetModuleFolder().str() + L"config.ini";
}

class ConfigRestart : public MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        std::ifstream in(ConfigPath().c_str(), std::ios::binary);
        saved_ = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::wstring folder = kestrin::GetModuleFolder().str() + L"config-restart";
        CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* key : {L"picture_path", L"video_path", L"avi_path"})
            kestrin::WriteConfigString(folder.c_str(), L"Path", key);
        kestrin::WriteConfigString(L"1", L"Map", L"map_type"); // the web map: no map file to check
        g_starts = 0;
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        std::ofstream(ConfigPath().c_str(), std::ios::binary) << saved_;
    }

    // The Other page, then the English language.
    static void ChooseEnglish(kestrin::CConfigDlg& config)
    {
        const LPARAM other_tab = MAKELPARAM(kestrin::CConfigDlg::kOtherPage * 100 + 50, 15);
        config.m_tab.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, other_tab);
        config.m_tab.SendMessage(WM_LBUTTONUP, 0, other_tab);
        config.m_rdoEnglish.SendMessage(BM_CLICK);
    }

  private:
    std::string saved_;
};

TEST_F(ConfigRestart, ALanguageChangeRestartsTheProgramOnce)
{
    Open();
    dialog->SetDestroyHook(&CountStart);
    const std::size_t boxes_before = boxes.texts.size();
    kestrin::CConfigDlg config; // the main window owns it
    ModalDriver driver(config, [&] { ChooseEnglish(config); });
    ASSERT_EQ(config.DoModal(), IDOK);
    ASSERT_EQ(boxes.texts.size(), boxes_before + 1);
    EXPECT_EQ(boxes.texts.back(), kestrin::LoadText(L"RestartTip").str());
    EXPECT_EQ(kestrin::GetConfigInt(L"Language", L"lang", 0), 1);
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsWindowVisible(); })) << "the posted close ends the window";
    EXPECT_EQ(g_starts, 0) << "not before the window is destroyed";
    dialog->DestroyWindow();
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(panels.mode, 1023);
}

// Its boxes are its own: the settings dialog waits under them, and OK
// cannot run again inside its own question.
TEST_F(ConfigRestart, TheSettingsBoxesAreOwnedByTheSettingsDialog)
{
    Open();
    kestrin::CConfigDlg config(dialog->Handle()); // as the title bar makes it
    bool owned_by_settings = false, settings_enabled = true;
    boxes.steps[Text(L"ResetPath")] = [&](HWND box) {
        owned_by_settings = GetWindow(box, GW_OWNER) == config.Handle();
        settings_enabled = config.IsWindowEnabled();
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ModalDriver driver(config, [&] { config.m_edtPicture.SetWindowText(L""); });
    EXPECT_EQ(config.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.stayed_open_after_ok);
    EXPECT_TRUE(owned_by_settings);
    EXPECT_FALSE(settings_enabled);
}

// The main window closes while the restart question is open: the question
// ends unanswered and nothing starts again.
TEST_F(ConfigRestart, AQuestionOpenWhenTheWindowClosesRestartsNothing)
{
    Open();
    dialog->SetDestroyHook(&CountStart);
    kestrin::CConfigDlg config(dialog->Handle()); // as the title bar makes it
    boxes.steps[Text(L"RestartTip")] = [this](HWND) { dialog->SendMessage(WM_CLOSE); };
    ModalDriver driver(config, [&] { ChooseEnglish(config); });
    EXPECT_EQ(config.DoModal(), IDOK);
    EXPECT_FALSE(dialog->IsWindowVisible());
    Pump(100);
    dialog->DestroyWindow();
    EXPECT_EQ(g_starts, 0);
}

} // namespace
