#include "gridcontrol/find/search_history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "tests/support/temp_dir.h"

namespace {

using gridcontrol::SearchHistory;
using testing_support::TempDir;

TEST(SearchHistory, RememberedTermsAreReadBack) {
    TempDir dir;
    const SearchHistory history(dir.Path(), "Suche.txt", "Key");
    EXPECT_EQ(history.Remember("zwei", history.Remember("eins", {})), (QStringList{"zwei", "eins"}));
    EXPECT_EQ(dir.Read("Suche.txt"), "zwei\r\neins\r\n");
    EXPECT_EQ(history.ReadTerms(), (QStringList{"zwei", "eins"}));
}

// The history lies beside the program, in a folder other users may write: a link planted under its name
// is replaced, never written through, and the file it points to stays as it was.
TEST(SearchHistory, WritesNoPlantedLink) {
    TempDir dir;
    dir.Write("victim", "secret");
    std::filesystem::create_symlink(dir.File("victim"), dir.File("Suche.txt"));
    SearchHistory(dir.Path(), "Suche.txt", "Key").Remember("neu", {});
    EXPECT_EQ(dir.Read("victim"), "secret");
}

// A FIFO under the history's name is no history, at once.
TEST(SearchHistory, AFifoReadsAsNoHistoryWithoutWaiting) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("Suche.txt").c_str(), 0600), 0);
    const SearchHistory history(dir.Path(), "Suche.txt", "Key");
    auto read = std::async(std::launch::async, [&] { return history.ReadTerms(); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        const int fd = open(dir.File("Suche.txt").c_str(), O_WRONLY | O_NONBLOCK);  // releases the reader
        if (fd >= 0) close(fd);
        read.wait();
        FAIL() << "reading waited";
    }
    EXPECT_TRUE(read.get().isEmpty());
}

}  // namespace
