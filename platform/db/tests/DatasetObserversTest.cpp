/*
 * Tests the notifications a Dataset sends to observers added with addObserver: which events each
 * operation raises and in what order, how disableControls holds them back, and how ObserverHandle
 * unregisters from either side. The fixture wires an ItemDatabase to the dataset and logs each
 * event as a string; take() returns the log and empties it, so every check sees only the events of
 * the steps just before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Dataset.h"
#include "platform/db/tests/DatasetTestDatabase.h"

using namespace apuracao::db;
using apuracao::db::testing::ItemDatabase;

namespace {

// Returns "?" only for a value outside the enumerators listed in the switch.
std::string nameOf(DatasetEvent event) {
  switch (event) {
    case DatasetEvent::Opened: return "opened";
    case DatasetEvent::Closed: return "closed";
    case DatasetEvent::Scrolled: return "scrolled";
    case DatasetEvent::FieldChanged: return "field";
    case DatasetEvent::StateChanged: return "state";
    case DatasetEvent::DataChanged: return "data";
    case DatasetEvent::UpdateRecord: return "update";
  }
  return "?";
}

// What a bound control would see, one entry per notification ("field:NOME").
class DatasetObserversTest : public ::testing::Test {
 protected:
  DatasetObserversTest() {
    items.wire(ds);
    // The observer stays registered while handle holds it; resetting the handle stops the calls.
    handle = ds.addObserver([this](DatasetEvent event, const Field* field) {
      seen.push_back(nameOf(event) + (field != nullptr ? ":" + field->name() : ""));
    });
  }
  std::vector<std::string> take() { return std::exchange(seen, {}); }

  ItemDatabase items;
  Dataset ds{items.db};
  std::vector<std::string> seen;
  ObserverHandle handle;
};

using Events = std::vector<std::string>;

}  // namespace

// A next() at the last record changes nothing and sends nothing. Two identical setText calls give
// a single field event; posting sends "update" before the state returns to browse. remove() and
// cancelUpdates() each send one "data".
TEST_F(DatasetObserversTest, ControlsHearOfOpeningScrollingEditingAndClosing) {
  ds.open();
  EXPECT_EQ(take(), Events{"opened"});
  ds.next();
  EXPECT_EQ(take(), Events{"scrolled"});
  ds.last();
  ds.next();  // already at the end: no record change
  EXPECT_EQ(take(), Events{"scrolled"});

  ds.edit();
  ds.fieldByName("NOME").setText("Borracha branca");
  ds.fieldByName("NOME").setText("Borracha branca");
  ds.post();
  EXPECT_EQ(take(), (Events{"state", "field:NOME", "update", "state"}));

  ds.append();
  ds.cancel();
  EXPECT_EQ(take(), (Events{"data", "state", "data", "state"}));
  ds.remove();
  EXPECT_EQ(take(), Events{"data"});
  ds.cancelUpdates();
  EXPECT_EQ(take(), Events{"data"});
  ds.close();
  EXPECT_EQ(take(), Events{"closed"});
}

// disableControls nests: two calls need two enableControls before notification resumes. Whatever
// changed meanwhile is reported as one "data" at the last enable, and nothing at all when nothing
// changed.
TEST_F(DatasetObserversTest, DisabledControlsGetOneDataChangeAtTheEnd) {
  ds.open();
  take();
  ds.disableControls();
  ds.disableControls();
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    ds.fieldByName("VALOR").setValue(1);
    ds.post();
  }
  ds.enableControls();
  EXPECT_TRUE(ds.controlsDisabled());
  EXPECT_TRUE(take().empty());
  ds.enableControls();
  EXPECT_EQ(take(), Events{"data"});
  ds.disableControls();
  ds.enableControls();  // nothing happened meanwhile
  EXPECT_TRUE(take().empty());
}

// Covers three unregistering orders: by the handle, by another observer during the same
// notification, and by the dataset being destroyed before the handle.
TEST_F(DatasetObserversTest, HandlesUnregisterWhicheverSideGoesFirst) {
  ds.open();
  take();
  handle.reset();
  ds.next();
  EXPECT_TRUE(take().empty());

  // An observer dropped by another during the same notification is not called.
  ObserverHandle second;
  int secondCalls = 0;
  // This observer is registered first, so it runs before the second and drops it before its turn.
  ObserverHandle first = ds.addObserver([&](DatasetEvent, const Field*) { second.reset(); });
  second = ds.addObserver([&](DatasetEvent, const Field*) { ++secondCalls; });
  ds.next();
  EXPECT_EQ(secondCalls, 0);

  // A handle that outlives its dataset lets go safely.
  ObserverHandle late;
  {
    Dataset shortLived;
    late = shortLived.addObserver([](DatasetEvent, const Field*) {});
    EXPECT_TRUE(late.isActive());
  }
  EXPECT_FALSE(late.isActive());
  late.reset();
}
