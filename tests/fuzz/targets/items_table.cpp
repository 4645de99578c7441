// The item table: entries, roles and the fallback table.
#include "content/items_table.h"
#include "fuzz_target.h"

void FuzzOne(const std::string& input) {
  const dh::content::ItemsTable table = dh::content::ParseItemsTable(input);
  for (const auto& item : table.Items)
    if (item) item->GetPrice(3);
}
