// What every store promises, checked against the in-memory, the file and the browser one alike.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/store/LocalStorageStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreTestSupport.h"

using namespace rt;

namespace {

// The typed fixture needs only a static make(dir) from a kind; this one ignores the folder because
// its store is given no path.
struct MemoryKind {
    static std::unique_ptr<Store> make(const storetest::TempFolder&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteKind {
    static std::unique_ptr<Store> make(const storetest::TempFolder& dir) {
        return SqliteStore::open(dir / "progress.db");
    }
};

template <typename Kind>
class StoreContractTest : public testing::Test {
protected:
    // Declared before the store because make() takes it, and so destroyed after it: the store is
    // gone by the time the folder is removed.
    storetest::TempFolder dir;
    std::unique_ptr<Store> store = Kind::make(dir);
};

// Each test gets a new, empty area, so no key carries over into the next test.
struct LocalStorageKind {
    static std::unique_ptr<Store> make(const storetest::TempFolder& dir) {
        return LocalStorageStore::open(std::make_shared<storetest::MemoryArea>(), dir / "progress.db");
    }
};

using Kinds = testing::Types<MemoryKind, SqliteKind, LocalStorageKind>;
TYPED_TEST_SUITE(StoreContractTest, Kinds);

TYPED_TEST(StoreContractTest, MissingKeyReadsZeroAndDoesNotExist) {
    EXPECT_FALSE(this->store->exists("cash"));
    EXPECT_EQ(this->store->read("cash"), 0);
    this->store->commit(); // nothing pending: must not create anything
    EXPECT_FALSE(this->store->exists("cash"));
}

TYPED_TEST(StoreContractTest, ReadsSeeWritesAtOnceBeforeAndAfterCommit) {
    Store& s = *this->store;
    s.write("cash", 1500);
    s.write("zero", 0); // a written 0 exists, unlike a never written key
    // Both ends of the 32-bit range, so a store that narrows the value fails here.
    s.write("low", INT32_MIN);
    s.write("high", INT32_MAX);
    EXPECT_EQ(s.read("cash"), 1500);
    EXPECT_TRUE(s.exists("zero"));
    EXPECT_EQ(s.read("low"), INT32_MIN);
    EXPECT_EQ(s.read("high"), INT32_MAX);

    s.commit();
    EXPECT_EQ(s.read("cash"), 1500);
    EXPECT_TRUE(s.exists("zero"));

    // A pending write shadows the committed value, then replaces it.
    s.write("cash", -20);
    EXPECT_EQ(s.read("cash"), -20);
    s.commit();
    EXPECT_EQ(s.read("cash"), -20);
    // The second commit held only "cash", so keys without a pending write must survive a commit.
    EXPECT_EQ(s.read("high"), INT32_MAX);
}

TYPED_TEST(StoreContractTest, ObserverHearsEveryWriteInOrder) {
    std::vector<std::pair<std::string, int32_t>> heard;
    this->store->setWriteObserver([&](const std::string& k, int32_t v) { heard.emplace_back(k, v); });
    this->store->write("b", 2);
    this->store->write("a", 1);
    // "b" is written twice and ahead of "a", so merging writes per key or reporting them sorted
    // would give another list.
    this->store->write("b", 3);
    // Comparing after the flush also shows that flushing reports no write twice.
    this->store->flush();
    std::vector<std::pair<std::string, int32_t>> expected{{"b", 2}, {"a", 1}, {"b", 3}};
    EXPECT_EQ(heard, expected);
}

TEST(MemoryStoreTest, DiscardPendingKeepsOnlyWhatWasCommitted) {
    MemoryStore s;
    s.write("cash", 100);
    s.commit();
    // Overwrites a committed key while the next line adds a new one: the discard must restore the
    // first and drop the second.
    s.write("cash", 40);
    s.write("bus.unlocked", 1);
    s.discardPending();
    EXPECT_EQ(s.read("cash"), 100);
    EXPECT_FALSE(s.exists("bus.unlocked"));
}

} // namespace
