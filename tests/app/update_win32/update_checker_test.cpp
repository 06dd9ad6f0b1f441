// The update checker and its HTTP download against a server on 127.0.0.1:
// the result codes, what is left on disk, and the installer's checks.
#include "app/core/update/update_checker.h"
#include "loopback_http_server.h"
#include "update_files.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace update_test;

// Keeps every result code in the order it came, and only the last progress pair. An empty codes
// vector means the checker reported no result.
class RecordingListener : public kestrin::IUpdateListener
{
  public:
    std::vector<int> codes;
    std::uint32_t lastTotal = 0, lastDone = 0;
    int progressCalls = 0;
    void OnProgress(std::uint32_t total, std::uint32_t done) override
    {
        lastTotal = total;
        lastDone = done;
        ++progressCalls;
    }
    void OnResult(int code) override { codes.push_back(code); }
};

// SetUp writes an installed description at version 2.0 into a fresh folder, so every check in
// these tests compares the offered version against 2.0.
class UpdateChecker : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WriteFileBytes(folder + L"version.xml", Description("2.0", L"http://127.0.0.1/old.exe"));
    }
    void Offer(const std::string& description) { server.Serve("/app/version.xml", Reply{200, description}); }
    BOOL Check() { return checker.CheckForUpdate(server.Url("/app/version.xml").c_str()); }

    LoopbackHttpServer server;
    RecordingListener listener;
    const std::wstring folder = FreshFolder(L"checker");
    // Declared after listener and folder, so both are built before the checker is handed their
    // addresses.
    kestrin::CUpdateChecker checker{&listener, folder.c_str()};
};

TEST_F(UpdateChecker, ANewerVersionIsFoundAndItsDescriptionKept)
{
    const std::string offered = Description("2.1", server.Url("/pkg/Setup.exe"));
    Offer(offered);
    EXPECT_TRUE(Check());
    // A newer version reports no result code. The last progress call has done equal to total, and
    // both equal the description's byte count.
    EXPECT_TRUE(listener.codes.empty());
    EXPECT_EQ(checker.m_info.Chosen().version.str(), L"2.1");
    EXPECT_EQ(ReadFileBytes(folder + L"version_new.xml"), offered);
    EXPECT_EQ(listener.lastTotal, offered.size());
    EXPECT_EQ(listener.lastDone, offered.size());
}

TEST_F(UpdateChecker, VersionsNotNewerReportCodeZero)
{
    struct Case
    {
        const char* offered;
        bool newer;
    };
    // The expected outcomes match a character-by-character comparison: "2.00" sorts after "2.0",
    // while "10.0" sorts before it and so counts as not newer.
    for (const Case& c : {Case{"2.0", false}, Case{"2.00", true}, Case{"10.0", false}, Case{"2.1", true}}) {
        listener.codes.clear();
        Offer(Description(c.offered, L"http://127.0.0.1/x.exe"));
        EXPECT_EQ(Check() != FALSE, c.newer) << c.offered;
        EXPECT_EQ(listener.codes, c.newer ? std::vector<int>{} : std::vector<int>{0}) << c.offered;
    }
}

TEST_F(UpdateChecker, AMissingInstalledDescriptionIsNoNewerVersion)
{
    // Without the installed description, even 9.9 reports code 0, the same as a version that is
    // not newer.
    DeleteFileW((folder + L"version.xml").c_str());
    Offer(Description("9.9", L"http://127.0.0.1/x.exe"));
    EXPECT_FALSE(Check());
    EXPECT_EQ(listener.codes, std::vector<int>{0});
}

TEST_F(UpdateChecker, A404IsCodeFiveAndLeavesNoDescription)
{
    // Nothing is served at the description's path. The checker makes exactly one request, reports
    // code 5 and leaves no version_new.xml behind.
    EXPECT_FALSE(Check());
    EXPECT_EQ(listener.codes, std::vector<int>{5});
    EXPECT_EQ(server.Requests("/app/version.xml"), 1);
    EXPECT_FALSE(FileExists(folder + L"version_new.xml"));
}

TEST_F(UpdateChecker, AddressesThatAreNotHttpAreRefusedWithoutARequest)
{
    struct Case
    {
        const wchar_t* url;
        int code;
    };
    // A scheme other than http gives code 3, and text that is not an address, including the empty
    // string, gives code 2. All four are refused before any request reaches the server.
    for (const Case& c : {Case{L"ftp://127.0.0.1/app/version.xml", 3},
                          Case{L"https://127.0.0.1/version.xml", 3}, Case{L"not a url", 2}, Case{L"", 2}}) {
        listener.codes.clear();
        EXPECT_FALSE(checker.CheckForUpdate(c.url));
        EXPECT_EQ(listener.codes, std::vector<int>{c.code}) << c.url;
    }
    EXPECT_EQ(server.AllRequests(), 0);
    EXPECT_FALSE(FileExists(folder + L"version_new.xml"));
}

TEST_F(UpdateChecker, AServerThatDoesNotAnswerIsCodeOne)
{
    // A port nobody listens on: the server's own, closed by then.
    std::wstring url;
    {
        // The server is destroyed at the closing brace, so its port is already closed when the
        // check connects, which yields code 1.
        LoopbackHttpServer gone;
        url = gone.Url("/version.xml");
    }
    EXPECT_FALSE(checker.CheckForUpdate(url.c_str()));
    EXPECT_EQ(listener.codes, std::vector<int>{1});
    EXPECT_FALSE(FileExists(folder + L"version_new.xml"));
}

// Each call serves the package and a 2.1 description, then checks, downloads to Setup.exe in the
// folder and verifies. The && means verification runs only after a successful download.
class PackageCheck : public UpdateChecker
{
  protected:
    // Offers 2.1 with the package served as reply; downloads it.
    bool DownloadAndVerify(const Reply& package, const std::string& digest)
    {
        server.Serve("/pkg/Setup.exe", package);
        Offer(Description("2.1", server.Url("/pkg/Setup.exe"), digest));
        EXPECT_TRUE(Check());
        // A cut may end the transfer as a network error or as a short body.
        return checker.DownloadPackage((folder + L"Setup.exe").c_str()) &&
               checker.VerifyPackage((folder + L"Setup.exe").c_str());
    }

    // 30003 bytes, so a cut transfer ends before "end" arrives.
    const std::string bytes = std::string(30000, 'k') + "end";
};

TEST_F(PackageCheck, AWholePackageWithItsDigestOrWithoutOneIsAccepted)
{
    EXPECT_TRUE(DownloadAndVerify(Reply{200, bytes}, Sha256Hex(bytes)));
    EXPECT_EQ(ReadFileBytes(folder + L"Setup.exe"), bytes);
    // An empty digest leaves the sha256 element out, and the package is still accepted.
    EXPECT_TRUE(DownloadAndVerify(Reply{200, bytes}, ""));
    EXPECT_TRUE(listener.codes.empty());
}

TEST_F(PackageCheck, AWrongOrMalformedDigestIsRefused)
{
    std::string wrong = Sha256Hex(bytes);
    // Changes one hex character, so the digest keeps its form but no longer matches the bytes.
    wrong[10] = wrong[10] == '0' ? '1' : '0';
    for (const std::string& digest : {wrong, std::string("abc"), std::string(" ")})
        EXPECT_FALSE(DownloadAndVerify(Reply{200, bytes}, digest)) << digest;
}

TEST_F(PackageCheck, AConnectionCutBeforeItsLengthIsRefused)
{
    Reply cut{200, bytes};
    // Only 12000 of the 30003 bytes are sent, so the last progress call reports done below total.
    cut.sendOnly = 12000;
    EXPECT_FALSE(DownloadAndVerify(cut, ""));
    EXPECT_LT(listener.lastDone, listener.lastTotal);
}

} // namespace
