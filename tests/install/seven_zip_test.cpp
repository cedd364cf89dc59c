/*
 * Runs whole extractions of fixture archives into scratch folders and compares the returned code,
 * the files on disk and the events recorded by the listener with what is expected. A full run
 * tells of the count and the total, then of a start, a check and a done for each item, and at last
 * of the archive's end, so the events show how far a failed run came. ExtractFile is the usual way
 * in; a test that also needs systemError() keeps an extractor of its own. The DecodeAhead tests
 * leave the extractor out: they open a SevenZipArchive, start the decoder on it and take pieces
 * until the End piece or until they stop it.
 */
#include "install/seven_zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "install/decode_ahead.h"
#include "support/extract_fixtures.h"
#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::Exists;
using testing_support::ExtractFixture;
using testing_support::OpenForExtraction;
using testing_support::ReadFile;
using testing_support::RecordingListener;
using testing_support::ScratchFolder;
using testing_support::WriteFile;

// The files of tree.7z, as packed from extract-fixtures\tree.
const wchar_t* const kTreeFiles[] = {
    L"readme.txt",        L"zero.bin",     L"readonly.txt",
    L"a\\b\\c\\deep.txt", L"bin\\app.exe", L"\u63d2\u4ef6\\\u8bf4\u660e.txt",
};
// Parent folders are items of their own in the archive, so they are listed too: these six and the
// six files make the twelve items expected below.
const wchar_t* const kTreeFolders[] = {
    L"a", L"a\\b", L"a\\b\\c", L"bin", L"empty", L"\u63d2\u4ef6",
};

// Each call has an extractor of its own, so nothing carries over from one extraction to the next.
// The result is 0 on success, otherwise the number of an ExtractError.
int ExtractFile(const std::wstring& archive, const std::wstring& folder,
                ProgressCallback& listener) {
    SevenZipExtractor extractor;
    extractor.SetArchivePath(archive);
    return extractor.Extract(folder, listener);
}

// Joins the two halves of a FILETIME into one count of 100 ns steps. The cast comes before the
// shift because shifting a 32-bit value by 32 is undefined. One second is 10,000,000 steps, so a
// fraction of .1234567 shows up as the last seven digits.
std::uint64_t Ticks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

TEST(SevenZipExtractor, ExtractsTheTreeWithItsNamesTimesAndAttributes) {
    ScratchFolder scratch;
    RecordingListener listener;
    const std::wstring root = scratch / L"product";
    ASSERT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), root, listener), 0);

    // Times before contents: a read could move the access time.
    UniqueFile readme(::CreateFileW((root + L"\\readme.txt").c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(readme);
    FILETIME created = {}, accessed = {}, written = {};
    ASSERT_TRUE(::GetFileTime(readme.get(), &created, &accessed, &written));
    readme.reset();
    EXPECT_EQ(Ticks(written), 132593079671234567ULL);   // 2021-03-04 05:06:07.1234567
    // A time this far in the future cannot come from the clock during the run, so it must have
    // been set from the archive.
    EXPECT_EQ(Ticks(accessed), 157154798450000000ULL);  // 2099-01-02 03:04:05

    for (const wchar_t* file : kTreeFiles) {
        EXPECT_EQ(ReadFile(root + L"\\" + file), ReadFile(ExtractFixture(L"tree\\") + file))
            << file;
    }
    // The size is pinned as a number as well, so two equally short files cannot pass.
    EXPECT_EQ(ReadFile(root + L"\\bin\\app.exe").size(), 3388895u);
    for (const wchar_t* folder : kTreeFolders) {
        const DWORD attributes = ::GetFileAttributesW((root + L"\\" + folder).c_str());
        // INVALID_FILE_ATTRIBUTES has all its bits set, the directory bit too, so without the
        // first test a missing folder would pass.
        EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES &&
                    (attributes & FILE_ATTRIBUTE_DIRECTORY))
            << folder;
    }
    EXPECT_TRUE(::GetFileAttributesW((root + L"\\readonly.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(::GetFileAttributesW((root + L"\\readme.txt").c_str()) & FILE_ATTRIBUTE_READONLY);

    // Every item once, with the folder given its backslash, and the events
    // of each item in their order between the count and the archive's end.
    EXPECT_EQ(listener.started.size(), 12u);
    for (const wchar_t* file : kTreeFiles)
        EXPECT_TRUE(Contains(listener.startedFiles, file));
    for (const wchar_t* folder : kTreeFolders) {
        EXPECT_TRUE(Contains(listener.startedFolders, folder));
    }
    for (const std::wstring& folder : listener.folders)
        EXPECT_EQ(folder, root + L"\\");
    ASSERT_GE(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0], L"count 12");
    // The unpacked sizes of the five files that hold data, 3392613 bytes together. Folders and the
    // empty file add nothing.
    EXPECT_EQ(listener.events[1], L"total " + std::to_wstring(3388895 + 3692 + 8 + 5 + 13));
    EXPECT_EQ(listener.events.back(), L"archive done");
    for (const std::wstring& item : listener.started) {
        // Gives the index of the first such event, or events.size() when there is none. A missing
        // start is then not less than done, and a missing done makes done - 1 point at the closing
        // event, which is no check; either way an expectation fails.
        auto at = [&](const std::wstring& event) {
            return std::find(listener.events.begin(), listener.events.end(), event) -
                   listener.events.begin();
        };
        const auto start = at(L"start " + item);
        const auto done = at(L"done " + item);
        EXPECT_LT(start, done) << item;
        // With the first item's start at index 2, its check is at 3 and its done at 4. Only the
        // beginning is compared, since the event goes on with a size.
        EXPECT_EQ(listener.events[done - 1].rfind(L"check " + item + L" ", 0), 0u) << item;
    }
    EXPECT_TRUE(Contains(listener.events, L"check bin\\app.exe 3388895"));
}

TEST(SevenZipExtractor, KeepsASlashEndedFolderAsItIs) {
    ScratchFolder scratch;
    RecordingListener listener;
    // Windows takes either slash as a separator, so the folder already has its ending. The
    // listener must be told "slash/" unchanged, without a backslash added.
    const std::wstring root = scratch / L"slash/";
    ASSERT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), root, listener), 0);
    for (const std::wstring& folder : listener.folders)
        EXPECT_EQ(folder, root);
    EXPECT_TRUE(Exists(scratch / L"slash\\a\\b\\c\\deep.txt"));
}

TEST(SevenZipExtractor, ReplacesFilesOfAnEarlierInstallationAndKeepsOthers) {
    ScratchFolder scratch;
    const std::wstring root = scratch / L"product\\";
    RecordingListener first;
    ASSERT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), root, first), 0);
    // The read-only file of the first extraction is there to be replaced.
    WriteFile(root + L"readme.txt", "an older readme");
    WriteFile(root + L"bin\\app.exe", "an older program");
    WriteFile(root + L"extra.txt", "the user's own");
    WriteFile(root + L"empty\\notes.txt", "also the user's");
    // Temporary files an interrupted run left behind, longer than the new
    // content, are written over whole.
    WriteFile(root + L"bin\\app.exe.tarn-part", std::string(4096, 'x'));
    // This file is what shows that old content is cut off. Apart from app.exe no file of the tree
    // is larger than 3692 bytes, so leftovers of these 4096 would trail the new text and fail the
    // comparison below.
    WriteFile(root + L"a\\b\\c\\deep.txt.tarn-part", std::string(4096, 'y'));

    RecordingListener again;
    ASSERT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), root, again), 0);
    for (const wchar_t* file : kTreeFiles) {
        EXPECT_EQ(ReadFile(root + file), ReadFile(ExtractFixture(L"tree\\") + file)) << file;
    }
    EXPECT_EQ(ReadFile(root + L"extra.txt"), "the user's own");
    EXPECT_EQ(ReadFile(root + L"empty\\notes.txt"), "also the user's");
    EXPECT_FALSE(Exists(root + L"bin\\app.exe.tarn-part"));
    EXPECT_FALSE(Exists(root + L"a\\b\\c\\deep.txt.tarn-part"));
    // Replacing files must not change which items are told of, nor their order.
    EXPECT_EQ(again.started, first.started);
    EXPECT_FALSE(Contains(again.started, L"extra.txt"));
}

TEST(SevenZipExtractor, StopsAtAFileThatCannotBeDeletedAndKeepsEarlierItems) {
    ScratchFolder scratch;
    // A first extraction into another folder yields the archive order, against which the failing
    // run is measured.
    RecordingListener order;
    ASSERT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), scratch / L"clean", order), 0);
    // The last file in archive order, so that others come before it.
    const std::wstring held = order.startedFiles.back();
    const auto heldAt = std::find(order.started.begin(), order.started.end(), held);
    // With nothing before the held file, the check that earlier items are kept would be empty.
    ASSERT_NE(heldAt, order.started.begin());

    const std::wstring root = scratch / L"product\\";
    WriteFile(root + held, "held by a running program");
    // FILE_SHARE_DELETE is left out on purpose: while this handle is open Windows refuses to
    // delete the file, though others may still read and write it.
    UniqueFile holder(::CreateFileW((root + held).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);

    SevenZipExtractor extractor;
    extractor.SetArchivePath(ExtractFixture(L"tree.7z"));
    RecordingListener listener;
    EXPECT_EQ(extractor.Extract(root, listener), static_cast<int>(ExtractError::DeleteFailed));
    // Only a nonzero code is asked for, so the test does not depend on which error Windows gives.
    EXPECT_NE(extractor.systemError(), static_cast<DWORD>(ERROR_SUCCESS));
    holder.reset();

    EXPECT_EQ(ReadFile(root + held), "held by a running program");
    // The start is told before the old file is deleted, so the item that failed is the last one
    // started.
    EXPECT_EQ(listener.started.back(), held);
    EXPECT_FALSE(Contains(listener.events, L"archive done"));
    for (auto item = order.started.begin(); item != heldAt; ++item) {
        EXPECT_TRUE(Exists(root + *item)) << *item;
        // Folders have no content to compare; for them existing is enough.
        if (Contains(order.startedFiles, *item)) {
            EXPECT_EQ(ReadFile(root + *item), ReadFile(ExtractFixture(L"tree\\") + *item));
        }
    }
    // Since held is the last file, only folders can follow it, and there may be none.
    for (auto item = heldAt + 1; item != order.started.end(); ++item) {
        EXPECT_FALSE(Exists(root + *item)) << *item;
    }
}

TEST(SevenZipExtractor, FailsOnDamagedMissingAndUnreadableArchives) {
    // When only the data is encrypted the headers can still be read and the error can say so. When
    // the names are encrypted as well, the headers are out of reach and the archive counts as a
    // bad one.
    const struct {
        const wchar_t* archive;
        ExtractError expected;
    } rows[] = {
        {L"crc.7z", ExtractError::DataError},
        {L"damaged.7z", ExtractError::DataError},
        {L"truncated.7z", ExtractError::BadArchive},
        {L"empty.7z", ExtractError::BadArchive},
        {L"notarchive.7z", ExtractError::BadArchive},
        {L"encrypted.7z", ExtractError::Encrypted},
        {L"encrypted-names.7z", ExtractError::BadArchive},
        {L"missing.7z", ExtractError::OpenFailed},
    };
    for (const auto& row : rows) {
        ScratchFolder scratch;
        RecordingListener listener;
        EXPECT_EQ(ExtractFile(ExtractFixture(row.archive), scratch.path(), listener),
                  static_cast<int>(row.expected))
            << row.archive;
        EXPECT_FALSE(Contains(listener.events, L"archive done")) << row.archive;
    }
    // Extract returns the error as a plain int, so renumbering the enum would change what its
    // callers receive. This pins one value.
    EXPECT_EQ(static_cast<int>(ExtractError::OpenFailed), 110);
}

// Names in folder (ending with a backslash); none when it is missing.
std::vector<std::wstring> ListFolder(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &found);
    // Any failure to open the search ends here, so an empty result does not prove that the folder
    // exists.
    if (find == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileW has already filled in the first entry, so it is handled before the next one
    // is asked for.
    do {
        const std::wstring name = found.cFileName;
        // Windows lists these two in ordinary folders; if they were kept, an empty folder would
        // never look empty.
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
    return names;
}

TEST(SevenZipExtractor, RefusesNamesWindowsWouldNotKeepBeforeWritingAnything) {
    const struct {
        const wchar_t* archive;
        ExtractError expected;
    } rows[] = {
        // bin\nul.txt would open the null device; good items come first.
        {L"device.7z", ExtractError::UnsafePath},
        // Readme.txt and readme.txt are one file on Windows.
        {L"samecase.7z", ExtractError::SamePath},
        // "notes." would be written as "notes".
        {L"dotted.7z", ExtractError::UnsafePath},
    };
    for (const auto& row : rows) {
        ScratchFolder scratch;
        RecordingListener listener;
        const std::wstring root = scratch / L"product";
        EXPECT_EQ(ExtractFile(ExtractFixture(row.archive), root, listener),
                  static_cast<int>(row.expected))
            << row.archive;
        // Refused while the headers are counted: no event, no folder, no file.
        EXPECT_TRUE(listener.events.empty()) << row.archive;
        EXPECT_FALSE(Exists(root)) << row.archive;
        // Looks at the parent of root too, so a file written beside the target folder would be
        // noticed.
        EXPECT_TRUE(ListFolder(scratch.path()).empty()) << row.archive;
    }
}

TEST(SevenZipExtractor, AFileWithABadChecksumNeverTakesItsName) {
    ScratchFolder scratch;
    RecordingListener listener;
    ASSERT_EQ(ExtractFile(ExtractFixture(L"crc.7z"), scratch.path(), listener),
              static_cast<int>(ExtractError::DataError));
    // Neither the damaged content nor its temporary file stays behind.
    EXPECT_FALSE(Exists(scratch / L"data.txt"));
    EXPECT_FALSE(Exists(scratch / L"data.txt.tarn-part"));
    // The item is told of as started all the same: a wrong checksum shows only once all its data
    // has been decoded.
    EXPECT_EQ(listener.started, std::vector<std::wstring>{L"data.txt"});
    EXPECT_FALSE(Contains(listener.events, L"done data.txt"));
}

TEST(SevenZipExtractor, ListenerAnswersStopTheExtraction) {
    ScratchFolder scratch;
    RecordingListener stopped;
    // The third start is answered with a stop. The second item, index 1, is already in place by
    // then, and the third, index 2, must not be created.
    stopped.stopAt = 3;
    EXPECT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), scratch / L"stopped", stopped),
              static_cast<int>(ExtractError::Stopped));
    ASSERT_EQ(stopped.started.size(), 3u);
    EXPECT_TRUE(Exists(scratch / L"stopped\\" + stopped.started[1]));
    EXPECT_FALSE(Exists(scratch / L"stopped\\" + stopped.started[2]));

    RecordingListener refusing;
    // Refusing a check is a different answer from stopping and has an error of its own. The item
    // ends without a done, and no other is started after it.
    refusing.refuseCheckOf = L"readme.txt";
    EXPECT_EQ(ExtractFile(ExtractFixture(L"tree.7z"), scratch / L"refused", refusing),
              static_cast<int>(ExtractError::CheckRefused));
    EXPECT_EQ(refusing.started.back(), L"readme.txt");
    EXPECT_FALSE(Contains(refusing.events, L"done readme.txt"));
}

TEST(SevenZipExtractor, AFileWhereAFolderBelongsFailsWithoutDeletingIt) {
    ScratchFolder scratch;
    WriteFile(scratch / L"product\\bin", "a file named like a folder");
    RecordingListener listener;
    // Any error will do. What matters is that bin, which the archive needs as a folder, is not
    // deleted to make room.
    EXPECT_NE(ExtractFile(ExtractFixture(L"tree.7z"), scratch / L"product", listener), 0);
    EXPECT_EQ(ReadFile(scratch / L"product\\bin"), "a file named like a folder");
}

TEST(DecodeAhead, HandsOverEveryByteThroughAQueueOfOnePiece) {
    UniqueFile file = OpenForExtraction(ExtractFixture(L"tree.7z"));
    ASSERT_TRUE(file);
    SevenZipArchive archive(file.get());
    ASSERT_EQ(archive.Open(), ExtractError::None);
    // Room for a single piece forces the decoding thread to wait for this loop again and again,
    // which tests the handing over at its tightest. The decoder is declared after the archive, so
    // it is destroyed first.
    DecodeAhead decoder(archive, 1);
    ASSERT_TRUE(decoder.Start());
    std::wstring item;
    std::string app;
    int items = 0;
    int pieces = 0;
    for (;;) {
        DecodedPiece piece = decoder.Next();
        if (piece.kind == DecodedPiece::Kind::End) {
            // A decoder that failed also ends its pieces, so the error has to be looked at to tell
            // a complete run from a broken one.
            EXPECT_EQ(piece.error, ExtractError::None);
            break;
        }
        if (piece.kind == DecodedPiece::Kind::Item) {
            // The data pieces that follow belong to this item until the next Item piece arrives.
            // Names have forward slashes here, while the listener is told backslashes.
            item = piece.item.path;
            ++items;
        } else if (item == L"bin/app.exe") {
            // Offsets count from the start of the item, so each must equal the bytes gathered so
            // far: no gap, no repeat and no swapped pieces.
            EXPECT_EQ(piece.offset, app.size());
            app.append(piece.bytes.begin(), piece.bytes.end());
            EXPECT_LE(piece.bytes.size(), 1u << 20);
            ++pieces;
            // Gives the buffer back to the decoder. This has to come last, since the bytes are
            // moved away and can no longer be copied or measured.
            decoder.Recycle(std::move(piece.bytes));
        }
    }
    // Folders and the empty file arrive as Item pieces too, only without data after them.
    EXPECT_EQ(items, 12);
    EXPECT_EQ(app, ReadFile(ExtractFixture(L"tree\\bin\\app.exe")));
    // 3.2 MiB arrive in pieces of at most 1 MiB.
    EXPECT_GE(pieces, 4);
}

TEST(DecodeAhead, EndsItsThreadWhenStoppedWhileWaitingForRoom) {
    UniqueFile file = OpenForExtraction(ExtractFixture(L"tree.7z"));
    ASSERT_TRUE(file);
    SevenZipArchive archive(file.get());
    ASSERT_EQ(archive.Open(), ExtractError::None);
    // The time is taken around the whole inner block, so the decoder's destructor is included.
    const auto start = std::chrono::steady_clock::now();
    {
        DecodeAhead decoder(archive, 1);
        ASSERT_TRUE(decoder.Start());
        // Taking one piece shows that the thread is running before it is stopped.
        EXPECT_EQ(decoder.Next().kind, DecodedPiece::Kind::Item);
        ::Sleep(100);  // the decoder fills the queue and waits for room
        // Called twice because a second Stop on an already stopped decoder must return as well.
        decoder.Stop();
        decoder.Stop();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace tarn
