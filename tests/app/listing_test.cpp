// The listing the program reads itself against the one the archiver prints: the same entries
// and exit codes as `WinRAR.exe lb`, run here on the same files, for the sample archives, an
// archive 7zz wrote with an encoded header, archives crafted with unusual and unsafe names, and
// the hostile headers the archiver's reader refuses. Then what a conversion refuses of a listing.
#include "app/archive_listing.h"
#include "durable/process.h"
#include "runtime/text.h"
#include "tests/support/temp_folder.h"

#include "craft7z.h"
#include "hostile7z.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::FromUnixPath;
using test::PutFile;

std::wstring FromUtf8(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           wide.data(), static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(length));
    return wide;
}

// What `lb` prints for `archive`, as the program's listing holds it.
app::ArchiveEntries ArchiverListing(const std::wstring& archive) {
    // Both the archiver path and the archive path are wrapped in quotes, so a space in either
    // stays part of that one argument.
    const std::wstring command =
        L"\"" + FromUnixPath(TEST_WINRAR) + L"\" lb -ibck \"" + archive + L"\"";
    durable::HiddenProcess archiver(command, durable::HiddenProcess::Output::Lines);
    app::ArchiveEntries listing;
    // The listing is built the way the program's reader builds it. Each printed line adds its byte
    // length plus one for its line break to utf8Bytes. A line ending in a backslash counts as a
    // folder, and every other line counts as a file.
    listing.exitCode = archiver.Run({}, [&](std::string_view line) {
        listing.utf8Bytes += line.size() + 1;
        std::wstring entry = FromUtf8(line);
        if (!entry.ends_with(L'\\'))
            ++listing.files;
        listing.entries.push_back(std::move(entry));
    });
    return listing;
}

// The archiver's own exit code is checked against the expected one before the comparison. That way
// a change in the archiver's behaviour fails separately from a difference in the program's reader.
void ExpectSameListing(const std::wstring& archive, DWORD expectedCode) {
    const app::ArchiveEntries printed = ArchiverListing(archive);
    const app::ArchiveEntries read = app::ListArchiveEntries(archive);
    EXPECT_EQ(printed.exitCode, expectedCode);
    EXPECT_EQ(read.exitCode, printed.exitCode);
    EXPECT_EQ(read.entries, printed.entries);
    EXPECT_EQ(read.files, printed.files);
    EXPECT_EQ(read.utf8Bytes, printed.utf8Bytes);
}

void PutBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
    PutFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST(ArchiveListing, SampleArchivesAndOneWithAnEncodedHeaderListAsTheArchiverDoes) {
    const std::wstring samples = FromUnixPath(TARNVIK_SAMPLES_DIR);
    // The list holds three 7z samples, a .pak and a .jpg. The expected code is picked from the
    // extension: .7z gives 0, .pak gives 3, and anything else gives 10.
    for (const wchar_t* archive :
         {L"\\1.07.7z", L"\\1.08.7z", L"\\9.07.7z", L"\\TexturePatch.pak", L"\\ht.jpg"}) {
        SCOPED_TRACE(runtime::ToUtf8(archive));
        const std::wstring path = samples + archive;
        const bool sevenZip = std::wstring_view(archive).ends_with(L".7z");
        ExpectSameListing(path, sevenZip                                        ? 0
                                : std::wstring_view(archive).ends_with(L".pak") ? 3
                                                                                : 10);
        if (sevenZip) {
            // Requiring more than 100 files keeps a match between two empty or cut-short listings
            // from passing.
            EXPECT_GT(app::ListArchiveEntries(path).files, 100u);
        }
    }
    SCOPED_TRACE("encoded header");
    // This archive's header is stored encoded, so its names can only be listed after that header
    // is decoded.
    ExpectSameListing(FromUnixPath(TEST_ENCODED_HEADER_ARCHIVE), 0);
    EXPECT_GT(app::ListArchiveEntries(FromUnixPath(TEST_ENCODED_HEADER_ARCHIVE)).files, 100u);
}

TEST(ArchiveListing, CraftedArchivesListAsTheArchiverDoes) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        std::vector<craft7z::File> files;
        DWORD code;
    };
    // The first case mixes forward and back slashes, a trailing slash and non-Latin names, and
    // still expects 0. Each name that reaches outside the folder or uses a drive, device, stream
    // or trailing dot expects 4. An unpaired UTF-16 surrogate expects 2.
    const Case cases[] = {
        {"names of every kind",
         {{u"Meteor.exe", "game"},
          {u"SFX", "", true},
          {u"SFX/a.efx", "a"},
          {u"SFX\\b.efx", ""},
          {u"深层/目录/文件.txt", "中文"},
          {u"trailing/", "", true},
          {u"Data", "", true},
          {u"Data/Backup/x.dat", "x"}},
         0},
        {"folders only", {{u"a", "", true}, {u"a/b", "", true}}, 0},
        {"nothing", {}, 0},
        {"parent step", {{u"ok.txt", "x"}, {u"a/../../evil.txt", "x"}}, 4},
        {"drive", {{u"C:evil.txt", "x"}}, 4},
        {"absolute", {{u"\\evil.txt", "x"}}, 4},
        {"device", {{u"dir/CON.txt", "x"}}, 4},
        {"stream", {{u"a.txt:hidden", "x"}}, 4},
        {"trailing dot", {{u"evil.", "x"}}, 4},
        {"unpaired surrogate",
         {{u"ok.txt", "x"}, {std::u16string(u"bad") + char16_t(0xD800), "x"}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file name, so each listing reads only that case's archive.
        PutBytes(L"crafted.7z", craft7z::make(c.files));
        ExpectSameListing(L"crafted.7z", c.code);
    }
    for (const hostile7z::Case& c : hostile7z::plain_cases()) {
        SCOPED_TRACE(c.name);
        PutBytes(L"hostile.7z", c.archive);
        // The expected code comes from each hostile case's status through exit_code_for. The test
        // therefore follows that mapping rather than fixed numbers.
        ExpectSameListing(L"hostile.7z", tarnvik::arc::exit_code_for(c.status));
    }
    SCOPED_TRACE("damaged and missing");
    const auto whole = craft7z::make({{u"a.txt", "alpha"}, {u"b.txt", "beta"}});
    auto flipped = whole;
    // Flipping the low bit of the last byte leaves the length unchanged but damages the content,
    // and the archiver reports 2.
    flipped.back() ^= 1;
    PutBytes(L"flipped.7z", flipped);
    ExpectSameListing(L"flipped.7z", 2);
    // Dropping the last three bytes gives a truncated archive, which also reports 2.
    PutBytes(L"cut.7z", std::vector<std::uint8_t>(whole.begin(), whole.end() - 3));
    ExpectSameListing(L"cut.7z", 2);
    // Nothing is ever written under this name, so both sides report 6 for an archive that does not
    // exist.
    ExpectSameListing(L"missing.7z", 6);
}

// What a conversion refuses of an archive the archiver would list: an entry outside the game
// folder or in its support folder, a listing no real game could have, and one without a file.
TEST(ArchiveListing, AConversionRefusesWhatItCannotTrust) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        std::vector<craft7z::File> files;
        DWORD code;
    };
    // An archive with no entries, or with folders only, is refused with 2 because it holds no
    // file. Naming the support folder as data or DATA is refused with 4 in either case, so that
    // check ignores letter case.
    const Case cases[] = {
        {"a game", {{u"Meteor.exe", "game"}, {u"SFX", "", true}, {u"SFX/a.efx", "a"}}, 0},
        {"no entry", {}, 2},
        {"folders only", {{u"SFX", "", true}, {u"SFX/sub", "", true}}, 2},
        {"into the support folder", {{u"Meteor.exe", "game"}, {u"data/Backup/x.dat", "x"}}, 4},
        {"the support folder itself", {{u"Meteor.exe", "game"}, {u"DATA", "", true}}, 4},
        {"unsafe", {{u"Meteor.exe", "game"}, {u"../x.dat", "x"}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutBytes(L"version.7z", craft7z::make(c.files));
        const app::Listing listing = app::ListForConversion(L"version.7z");
        EXPECT_EQ(listing.exitCode, c.code);
        if (c.code == 0) {
            // The accepted listing turns forward slashes into backslashes and ends each folder
            // with a backslash. Files counts only the two non-folder entries.
            EXPECT_EQ(listing.entries,
                      (std::vector<std::wstring>{L"Meteor.exe", L"SFX\\", L"SFX\\a.efx"}));
            EXPECT_EQ(listing.files, 2u);
        }
    }

    // Over 16 MiB of names: 4400 files whose paths are 4000 characters long.
    std::vector<craft7z::File> many;
    // Each path has 20 levels of 199 characters plus a slash, which is 4000 characters. Then come
    // 'f', a letter cycling through a to z, and 0 to 99 more characters. Even without that tail,
    // 4400 × 4002 = 17,608,800 characters is above 16 MiB (16,777,216).
    const std::u16string part(199, u'n');
    for (int i = 0; i < 4400; ++i) {
        std::u16string path;
        for (int level = 0; level < 20; ++level)
            path += part + u'/';
        path += u'f';
        path += char16_t(u'a' + i % 26);
        path.append(part, 0, static_cast<size_t>(i / 26 % 100));
        many.push_back({path, ""});
    }
    PutBytes(L"version.7z", craft7z::make(many));
    EXPECT_EQ(app::ListForConversion(L"version.7z").exitCode, 4u) << "an over-long listing";
}

// While a conversion holds its listing, the archive cannot change under it: the archiver still
// reads it, nobody writes, replaces or deletes it.
TEST(ArchiveListing, TheListedArchiveStaysAsListedWhileItIsHeld) {
    test::TempFolder folder;
    PutBytes(L"version.7z", craft7z::make({{u"Meteor.exe", "game"}}));
    PutBytes(L"other.7z", craft7z::make({{u"Meteor.exe", "game"}, {u"Extra.dat", "x"}}));
    {
        // The listing lives only inside this block. While it exists, copying over, replacing or
        // deleting the archive must all fail, yet reading it still gives the same entries.
        const app::Listing listing = app::ListForConversion(L"version.7z");
        ASSERT_EQ(listing.exitCode, 0u);
        EXPECT_EQ(ArchiverListing(L"version.7z").entries, listing.entries);
        EXPECT_FALSE(CopyFileW(L"other.7z", L"version.7z", FALSE));
        EXPECT_FALSE(MoveFileExW(L"other.7z", L"version.7z", MOVEFILE_REPLACE_EXISTING));
        EXPECT_FALSE(DeleteFileW(L"version.7z"));
        EXPECT_EQ(app::ListArchiveEntries(L"version.7z").entries, listing.entries);
    }
    // Once the listing is destroyed at the end of the block, the same replacement succeeds. So the
    // hold on the archive ends with the listing's lifetime.
    EXPECT_TRUE(MoveFileExW(L"other.7z", L"version.7z", MOVEFILE_REPLACE_EXISTING));
}

} // namespace
