// The update description's reading, the version order servers rely on, the
// installer name check and the digest, against the standard test vectors.
#include "app/core/update/plain_name.h"
#include "app/core/update/sha256.h"
#include "app/core/update/update_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kestrin::UpdateInfo;

// "更新" and "ä" as UTF-8 bytes: the file is read as UTF-8 whatever the
// code page.
const char kDescription[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<app><version>2.1</version><date>2026-12-01</date>\n"
                            "<appPath>http://127.0.0.1/pkg/Setup.exe</appPath>\n"
                            "<sha256>ABCDEF</sha256>\n"
                            "<updateInfo><Chinese><updateItem Text=\"\xe6\x9b\xb4\xe6\x96\xb0\"/>"
                            "<updateItem Text=\"two\"/></Chinese>\n"
                            "<English><updateItem Text=\"first \xc3\xa4\"/></English></updateInfo></app>";

// Parse expects ParseUpdateInfo to succeed and returns the filled UpdateInfo. The first test shows
// that language 0 selects the Chinese notes and language 1 the English ones.
UpdateInfo Parse(const std::string& text, int language)
{
    UpdateInfo info;
    EXPECT_TRUE(kestrin::ParseUpdateInfo(info, text.data(), text.size(), language));
    return info;
}

TEST(UpdateInfo, ReadsTheFieldsAndTheNotesOfTheLanguageAsUtf8)
{
    const UpdateInfo chinese = Parse(kDescription, 0);
    EXPECT_EQ(chinese.version.str(), L"2.1");
    EXPECT_EQ(chinese.date.str(), L"2026-12-01");
    EXPECT_EQ(chinese.appPath.str(), L"http://127.0.0.1/pkg/Setup.exe");
    EXPECT_TRUE(chinese.hasSha256);
    EXPECT_EQ(chinese.sha256.str(), L"ABCDEF");
    ASSERT_EQ(chinese.items.size(), 2u);
    // Each multi-byte UTF-8 sequence becomes a single wide character, so the text is decoded
    // rather than widened byte by byte.
    EXPECT_EQ(chinese.items[0].str(), L"\x66f4\x65b0");
    EXPECT_EQ(chinese.items[1].str(), L"two");

    const UpdateInfo english = Parse(kDescription, 1);
    ASSERT_EQ(english.items.size(), 1u);
    EXPECT_EQ(english.items[0].str(), L"first \x00e4");
}

TEST(UpdateInfo, MissingElementsGiveEmptyTextsAndNoDigest)
{
    // A document holding only a version still parses. Absent elements leave empty texts, hasSha256
    // false and no items.
    const UpdateInfo info = Parse("<app><version>1.0</version></app>", 0);
    EXPECT_EQ(info.version.str(), L"1.0");
    EXPECT_TRUE(info.appPath.IsEmpty());
    EXPECT_FALSE(info.hasSha256);
    EXPECT_TRUE(info.items.empty());
}

TEST(UpdateInfo, ADocumentThatDoesNotParseIsRefused)
{
    // The inputs are an empty buffer, an element closed by the wrong tag, and leading bytes that
    // are not markup. Each must make ParseUpdateInfo return false.
    for (const std::string& bad :
         {std::string(), std::string("<app><version>2.1</app>"), std::string("\xff\xfe<")}) {
        UpdateInfo info;
        EXPECT_FALSE(kestrin::ParseUpdateInfo(info, bad.data(), bad.size(), 0)) << bad;
    }
}

TEST(UpdateInfo, VersionsCompareAsTextIgnoringCase)
{
    struct Case
    {
        const wchar_t *downloaded, *current;
        bool newer;
    };
    // The comparison is textual, not numeric. "1.10" is not newer than "1.9" because '1' sorts
    // before '9' at the third character. "2.00" beats "2.0" as the longer text with the same
    // start. "2.0A" equals "2.0a" once case is ignored. An empty download is never newer, and any
    // text beats an empty current version.
    const Case cases[] = {
        {L"2.1", L"2.0", true},   {L"2.0", L"2.0", false},  {L"2.00", L"2.0", true},
        {L"1.10", L"1.9", false}, {L"2.0B", L"2.0a", true}, {L"2.0A", L"2.0a", false},
        {L"", L"1.0", false},     {L"1.0", L"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrin::IsNewerVersionText(c.downloaded, c.current), c.newer)
            << c.downloaded << " " << c.current;
}

TEST(UpdateInfo, OnlyPlainNamesNameTheInstaller)
{
    struct Case
    {
        const wchar_t* name;
        bool plain;
    };
    // A plain name is nonempty and holds no slash, backslash, drive colon or "..". Spaces and
    // single dots pass.
    const Case cases[] = {
        {L"Setup.exe", true},     {L"Setup 2.1.exe", true}, {L"", false},
        {L"..\\evil.exe", false}, {L"..", false},           {L"a\\b.exe", false},
        {L"C:evil.exe", false},   {L"a..b.exe", false},     {L"dir/Setup.exe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kestrin::IsPlainName(c.name), c.plain) << c.name;
    // LastPathPart keeps only what follows the last '/', so a backslash survives into the part and
    // IsPlainName must refuse it. A URL ending in '/' gives the empty text, which IsPlainName also
    // refuses.
    EXPECT_EQ(kestrin::LastPathPart(L"http://h/pkg/Setup.exe").str(), L"Setup.exe");
    EXPECT_EQ(kestrin::LastPathPart(L"http://h/pkg/..\\evil.exe").str(), L"..\\evil.exe");
    EXPECT_EQ(kestrin::LastPathPart(L"Setup.exe").str(), L"Setup.exe");
    EXPECT_EQ(kestrin::LastPathPart(L"http://h/").str(), L"");
}

// Digest feeds the data in pieces of the given size, with the last piece shorter. For example,
// 1000000 bytes in pieces of 10240 make 97 full calls and one of 6720 bytes.
std::string Digest(const std::string& data, std::size_t piece)
{
    kestrin::Sha256 sha;
    // Empty data makes no Update call, so Final alone must produce the empty-input digest.
    for (std::size_t at = 0; at < data.size(); at += piece)
        sha.Update(data.data() + at, std::min(piece, data.size() - at));
    return kestrin::HexDigest(sha.Final());
}

TEST(UpdateInfo, Sha256GivesTheStandardVectorsInAnyPieces)
{
    const std::string million(1000000, 'a');
    struct Case
    {
        std::string data;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Pieces of 1, 63 and 64 bytes land before and exactly on the 64-byte block boundary, while
    // 10240 hands many blocks over in one call.
    for (const Case& c : cases)
        for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{10240}})
            EXPECT_EQ(Digest(c.data, piece), c.digest) << c.data.size() << " bytes in pieces of " << piece;
}

TEST(UpdateInfo, ADigestMatchesOnlyItsOwnSixtyFourHexDigits)
{
    kestrin::Sha256 sha;
    sha.Update("abc", 3);
    const auto digest = sha.Final();
    EXPECT_TRUE(
        kestrin::DigestEquals(L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", digest));
    EXPECT_TRUE(
        kestrin::DigestEquals(L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD", digest));
    EXPECT_FALSE(
        kestrin::DigestEquals(L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ae", digest));
    // A prefix or an empty text is refused, so DigestEquals does not compare only the digits it is
    // given.
    EXPECT_FALSE(kestrin::DigestEquals(L"ba7816bf", digest));
    EXPECT_FALSE(kestrin::DigestEquals(L"", digest));
}

} // namespace
